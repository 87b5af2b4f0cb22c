// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The screens as Windows has them: the primary one, the part of it that panels leave free, and
// all of them together; and the factor the game is drawn at on them.
#include "Win32Backend.h"
#include "toolkit/core/Scaling.h"

namespace toolkit::win32 {

namespace {

constexpr int kBaseDpi = 96;

TRect SystemRect(int x, int y, int width, int height) {
  const int left = GetSystemMetrics(x);
  const int top = GetSystemMetrics(y);
  return {left, top, left + GetSystemMetrics(width), top + GetSystemMetrics(height)};
}

// Down to the game's pixel a screen pixel lies in, also left of and above the primary screen.
int Down(int pixels, int factor) {
  return pixels >= 0 ? pixels / factor : -((-pixels + factor - 1) / factor);
}
int Up(int pixels, int factor) {
  return -Down(-pixels, factor);
}

// A user32 function that older Windows lack, found at run time so that the executable still
// starts there; user32 itself is loaded already.
template <class Function>
Function User32(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // GetProcAddress hands every function over as one type; the name says which it is.
  return reinterpret_cast<Function>(  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
      reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

void BecomeDpiAware() {
  // The manifest says so first (per monitor, v2), and Windows 10 from 1703 on takes it from
  // there; this call then fails, as the awareness is set already. Older Windows, and a start
  // that lost the manifest, are asked in the ways they know: Windows 8.1 per monitor (shcore,
  // loaded only here, not imported, so that the executable still starts on Windows 7), Vista
  // and 7 for the system's DPI. Wine 8 has the first call but refuses the v2 context (invalid
  // parameter), and takes shcore's.
  using Context = BOOL(WINAPI*)(HANDLE);
  if (const auto context = User32<Context>("SetProcessDpiAwarenessContext")) {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (context(FromInteger<HANDLE>(static_cast<INT_PTR>(-4))) != FALSE ||
        GetLastError() == ERROR_ACCESS_DENIED) {
      return;
    }
  }
  // From the system's folder only: a shcore.dll beside the game (in a downloads folder, say) must
  // never be the one loaded.
  if (HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    using Awareness = HRESULT(WINAPI*)(int);
    const auto awareness =
        reinterpret_cast<Awareness>(  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
            reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    constexpr int kPerMonitorDpiAware = 2;
    constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005L);
    if (awareness != nullptr) {
      const HRESULT result = awareness(kPerMonitorDpiAware);
      if (SUCCEEDED(result) || result == kAccessDenied) return;
    }
  }
  using Aware = BOOL(WINAPI*)();
  if (const auto aware = User32<Aware>("SetProcessDPIAware")) aware();
}

unsigned SystemDpi() {
  using ForSystem = UINT(WINAPI*)();
  if (const auto forSystem = User32<ForSystem>("GetDpiForSystem")) return forSystem();
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

unsigned WindowDpi(HWND window) {
  using ForWindow = UINT(WINAPI*)(HWND);
  static const auto forWindow = User32<ForWindow>("GetDpiForWindow");
  const UINT dpi = forWindow != nullptr ? forWindow(window) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

int FactorForDpi(unsigned dpi) {
  // As the Qt back end takes Xft.dpi: made whole (150 % stays 1), and never so large that the
  // board leaves the screen.
  return core::FittedFactor(core::WholeFactor(static_cast<double>(dpi) / kBaseDpi),
                            {PhysicalScreen().Width(), PhysicalScreen().Height()});
}

int Scale() {
  // The primary screen's, as the process starts: what the game computes of the screens is in
  // its pixels, and a window on a screen of another DPI follows that screen by itself.
  static const int factor = FactorForDpi(SystemDpi());
  return factor;
}

TPoint ToGamePixels(TPoint screen, int factor) {
  return {Down(screen.x, factor), Down(screen.y, factor)};
}

TRect ToGamePixels(const TRect& screen, int factor) {
  // Outward: a screen pixel of it at all is a game pixel of it.
  return {Down(screen.left, factor), Down(screen.top, factor), Up(screen.right, factor),
          Up(screen.bottom, factor)};
}

TRect PhysicalScreen() {
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TRect PhysicalWorkArea() {
  RECT area{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) == FALSE) return PhysicalScreen();
  return FromRECT(area);
}

TRect SystemScreen() {
  return ToGamePixels(PhysicalScreen(), Scale());
}

// Inward, so that what the game keeps within a work area stays within it on the screen too.
TRect InGamePixelsInward(const TRect& area, int factor) {
  return {Up(area.left, factor), Up(area.top, factor), Down(area.right, factor),
          Down(area.bottom, factor)};
}

TRect SystemWorkArea() {
  return InGamePixelsInward(PhysicalWorkArea(), Scale());
}

std::vector<core::Monitor> SystemMonitors() {
  std::vector<core::Monitor> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC /*dc*/, LPRECT /*rect*/, LPARAM found) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info) == FALSE) return TRUE;
        const int factor = Scale();
        FromInteger<std::vector<core::Monitor>*>(found)->push_back(
            {ToGamePixels(FromRECT(info.rcMonitor), factor),
             InGamePixelsInward(FromRECT(info.rcWork), factor),
             (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

TRect MonitorWorkArea(const TRect& window) {
  const int factor = Scale();
  const RECT physical{window.left * factor, window.top * factor, window.right * factor,
                      window.bottom * factor};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromRect(&physical, MONITOR_DEFAULTTONEAREST), &info) == FALSE) {
    return SystemWorkArea();
  }
  return InGamePixelsInward(FromRECT(info.rcWork), factor);
}

TRect SystemDesktop() {
  return ToGamePixels(
      SystemRect(SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN),
      Scale());
}

}  // namespace toolkit::win32
