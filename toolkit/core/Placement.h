// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a window goes that was asked for at a point: there, if all of it is then on the screen.
#pragma once

#include "toolkit/core/Geometry.h"

namespace toolkit::core {

// The top-left for a frame of `frame` wanted at `wanted`: `wanted` itself when the whole frame
// then lies inside `workArea`; else the nearest top-left at which it does (the least distance
// moved), and where the frame is larger than the work area, its top-left corner on the work
// area's, so that its title bar can be reached.
[[nodiscard]] TPoint PlaceOnScreen(TPoint wanted, TSize frame, const TRect& workArea);

}  // namespace toolkit::core
