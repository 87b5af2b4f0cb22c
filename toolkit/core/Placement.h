// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a window goes that was asked for at a point: there, if all of it is then on the screen;
// and where a hint goes.
#pragma once

#include "toolkit/core/Geometry.h"

namespace toolkit::core {

// The top-left for a frame of `frame` wanted at `wanted`: `wanted` itself when the whole frame
// then lies inside `workArea`; else the nearest top-left at which it does (the least distance
// moved), and where the frame is larger than the work area, its top-left corner on the work
// area's, so that its title bar can be reached.
[[nodiscard]] TPoint PlaceOnScreen(TPoint wanted, TSize frame, const TRect& workArea);

// The top-left for a hint of `size` shown for the pointer at `pointer`: below and right of the
// pointer's tip, as hints go, kept across `workArea`, and above the pointer where it would run
// off the bottom.
[[nodiscard]] TPoint PlaceHint(TPoint pointer, TSize size, const TRect& workArea);

}  // namespace toolkit::core
