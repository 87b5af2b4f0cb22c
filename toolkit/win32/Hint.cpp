// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The hint window: the words a control has for the pointer resting on it, in a small window of
// the system's hint colours that the mouse goes through.
#include <string>

#include "Win32Backend.h"
#include "toolkit/core/Placement.h"

namespace toolkit::win32 {

namespace {

constexpr wchar_t kHintClass[] = L"LampenringHint";
constexpr int kHintMargin = 3;
HWND hint_window = nullptr;

// The margin round the words at the system's DPI, as the words are.
int Margin() {
  constexpr int kBaseDpi = 96;
  return MulDiv(kHintMargin, static_cast<int>(SystemDpi()), kBaseDpi);
}

HFONT HintFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CALLBACK HintProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // A hint is looked at, never clicked: the mouse reaches whatever lies below it.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
      FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
      HGDIOBJ font = SelectObject(dc, HintFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
      const std::wstring text = TextOf(window);
      const int margin = Margin();
      RECT inside{client.left + margin, client.top + margin - 1, client.right - margin,
                  client.bottom - margin};
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, font);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void ShowHintWindow(std::wstring_view words, TPoint pointer, const TRect& workArea) {
  if (hint_window == nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = HintProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kHintClass;
    RegisterClassExW(&windowClass);
    hint_window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kHintClass, L"",
                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (hint_window == nullptr) return;
  }
  const std::wstring text(words);
  SetWindowTextW(hint_window, text.c_str());
  HDC dc = MeasuringDc();
  HGDIOBJ font = SelectObject(dc, HintFont());
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, font);
  const int width = extent.cx + 2 * Margin();
  const int height = extent.cy + 2 * Margin();
  // The words at the system's own size, which is its DPI's; the place the game's, by the pointer
  // in its pixels, on the screen at the factor.
  const int factor = Scale();
  const TSize inGamePixels{(width + factor - 1) / factor, (height + factor - 1) / factor};
  const TPoint place = core::PlaceHint(pointer, inGamePixels, workArea);
  const TPoint at{place.x * factor, place.y * factor};
  SetWindowPos(hint_window, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
  InvalidateRect(hint_window, nullptr, FALSE);
  ShowWindow(hint_window, SW_SHOWNOACTIVATE);
}

void HideHintWindow() {
  if (hint_window != nullptr) ShowWindow(hint_window, SW_HIDE);
}

HWND ShownHintWindow() {
  return hint_window != nullptr && IsWindowVisible(hint_window) != FALSE ? hint_window : nullptr;
}

}  // namespace toolkit::win32
