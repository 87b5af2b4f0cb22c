// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What an X display offers the game, asked of it before Qt starts on it.
#pragma once

#include <optional>

#include "toolkit/core/Geometry.h"

namespace toolkit::qt {

struct DisplayFacts {
  TSize screen;                  // the screen of DISPLAY, in its pixels
  int depth = 0;                 // bits a pixel of its root window
  bool trueColour = false;       // its pixels are colours, not places in a palette
  bool shape = false;            // windows can be given shapes (the SHAPE extension)
  std::optional<double> xftDpi;  // the desktop's Xft.dpi, where it sets one
};

// Nothing when no X display can be reached at DISPLAY.
[[nodiscard]] std::optional<DisplayFacts> AskTheDisplay();

}  // namespace toolkit::qt
