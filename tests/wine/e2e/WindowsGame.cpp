// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What the Windows player asks of the X server beyond XClient.
#include "wine/e2e/WindowsGame.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xlib.h>

namespace testing_support {

bool HasKeyboard(const std::string& displayName, unsigned long window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  XCloseDisplay(display);
  return focus == window;
}

}  // namespace testing_support
