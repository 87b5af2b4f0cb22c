// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Hides another program's shown window of a given title, as any program on Windows may
// (ShowWindow with SW_HIDE); ends with 0 when it hid one, 1 when there was none. For the Wine
// end-to-end tests of a message taken away by another program.
//   hide_probe.exe TITLE
#include "OtherWindow.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const HWND window = OtherProgramsWindow(argv[1]);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_HIDE);
  return 0;
}
