// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A borderless window of a given title, place, size and colour; a left click on it ends the
// program with the given exit code, or with an access violation for "crash". For the Wine
// harness's tests, seen from the X server.
//   wine_probe.exe TITLE X Y WIDTH HEIGHT RRGGBB EXITCODE|crash
#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace {

// The exit code of a program whose crash returned: neither its own nor the exception's.
constexpr int kCarriedOn = 70;

COLORREF colour = 0;
int exitCode = 0;
bool crash = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(colour);
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (crash) {
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        // Only a debugger that lets the crash go on as if handled comes back here.
        exitCode = kCarriedOn;
      }
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(exitCode);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  // The C run-time splits the command line already (-municode: wide).
  const int argc = __argc;
  wchar_t** argv = __wargv;
  if (argv == nullptr || argc != 8) return 2;
  const unsigned long rgb = std::wcstoul(argv[6], nullptr, 16);
  colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  crash = std::wcscmp(argv[7], L"crash") == 0;
  exitCode = _wtoi(argv[7]);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"LampenringWineProbe";
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, argv[1], WS_POPUP, _wtoi(argv[2]),
                                _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) return 3;
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
