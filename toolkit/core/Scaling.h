// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// How much larger than 96-DPI pixels a platform draws the game. A desktop takes a whole factor,
// so that every pixel of the game is an exact block of the screen's, and never more than the
// screen holds. A page takes any scale that fits: it draws every shape and letter at the
// device's own resolution, so that nothing is a stretched picture at any scale.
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

// Below this a game pixel is too small to be played; a screen too small for the game at it shows
// a part of it.
inline constexpr double kSmallestScale = 0.25;

// The scale a page draws the game at, as the device's pixels to one of the game's: `preferred`
// (the page's own, its device pixel ratio, which the browser's zoom raises) where `layout` fits
// on a screen of `deviceWidth` x `deviceHeight` device pixels at it, else the largest at which it
// does; never below kSmallestScale. Nothing to fit: `preferred`. A `preferred` that is no number
// or not above 0 counts as 1.
[[nodiscard]] double FittingScale(TSize layout, double deviceWidth, double deviceHeight,
                                  double preferred);

// The screen of `deviceWidth` x `deviceHeight` device pixels in the game's pixels at `scale`:
// only whole pixels of the game, so all of it lies on the device.
[[nodiscard]] TSize ScreenAtScale(double deviceWidth, double deviceHeight, double scale);

}  // namespace toolkit::core
