// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// How much larger than 96-DPI pixels a platform draws the game: a whole factor, so that every
// pixel of the game is an exact block of the screen's, and never more than the screen holds.
#pragma once

#include "toolkit/core/Geometry.h"

namespace toolkit::core {

// A desktop's scale made whole as Qt rounds it (RoundPreferFloor): up from .75, else down; at
// least 1, and 1 for what is no number at all (NaN).
[[nodiscard]] int WholeFactor(double factor);

// The largest whole factor at which `content` still fits on `screen`; at least 1.
[[nodiscard]] int LargestFittingFactor(TSize content, TSize screen);

// The factor a platform draws at when the desktop asks for `asked` (already whole): that one, or
// the largest at which the largest designed window still fits on `screen`, whichever is less.
// The definitions are read only when more than 1 is asked for.
[[nodiscard]] int FittedFactor(int asked, TSize screen);

// The largest client area any of the program's window definitions asks for: what has to fit
// on the screen before any window is made.
[[nodiscard]] TSize LargestDesignedClient();

}  // namespace toolkit::core
