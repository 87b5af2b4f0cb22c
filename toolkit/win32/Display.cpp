// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The screens as Windows has them: the primary one, the part of it that panels leave free, and
// all of them together.
#include "Win32Backend.h"

namespace toolkit::win32 {

namespace {

TRect SystemRect(int x, int y, int width, int height) {
  const int left = GetSystemMetrics(x);
  const int top = GetSystemMetrics(y);
  return {left, top, left + GetSystemMetrics(width), top + GetSystemMetrics(height)};
}

}  // namespace

TRect SystemScreen() {
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TRect SystemWorkArea() {
  RECT area{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) == FALSE) return SystemScreen();
  return FromRECT(area);
}

TRect SystemDesktop() {
  return SystemRect(SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN);
}

}  // namespace toolkit::win32
