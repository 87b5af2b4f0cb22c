// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a start costs on Windows with nothing of Lampenring in it: one borderless window of the
// board's size, centred on the desktop, with one painted circle and one bold 13-pixel label, in
// plain user32 and gdi32. The benchmark holds the Windows game's start against this (under Wine
// too), so that the system's own start-up and its fonts do not count against the game. On a
// screen of more DPI it is drawn as large as the game draws its board there (192 DPI: twice), so
// that the larger picture counts against neither.
#include <windows.h>

namespace {

constexpr int kWidth = 610;
constexpr int kHeight = 560;
constexpr wchar_t kLabel[] = L"Schalte mit sieben";

HFONT labelFont = nullptr;
int factor = 1;

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  const int f = factor;
  HPEN pen = CreatePen(PS_SOLID, 14 * f, RGB(0x80, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(104, 192, 95));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Ellipse(dc, 15 * f, 11 * f, (15 + 386) * f, (11 + 386) * f);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);

  HGDIOBJ oldFont = SelectObject(dc, labelFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT label{150 * f, 208 * f, (150 + 126) * f, (208 + 18) * f};
  DrawTextW(dc, kLabel, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*show*/) {
  // Aware of the screen's DPI, as the game is, and scaled by its whole factor (150 % stays 1).
  SetProcessDPIAware();
  HDC screen = GetDC(nullptr);
  factor = (GetDeviceCaps(screen, LOGPIXELSX) + 24) / 96;
  ReleaseDC(nullptr, screen);
  if (factor < 1) factor = 1;
  const int width = kWidth * factor;
  const int height = kHeight * factor;
  // Pixel for pixel as drawn: no antialiasing, so that the colours on the screen are exact.
  labelFont = CreateFontW(-13 * factor, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, L"Arial");

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.lpszClassName = L"LampenringBaseline";
  RegisterClassW(&windowClass);

  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Baseline", WS_POPUP, x, y, width,
                                height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(labelFont);
  return static_cast<int>(message.wParam);
}
