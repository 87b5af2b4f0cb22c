// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a window goes that was asked for at a point: there, if all of it is then on the screen;
// where a hint goes; and which of the desktop's monitors a window belongs to.
#pragma once

#include <vector>

#include "toolkit/core/Geometry.h"

namespace toolkit::core {

// One monitor of the desktop: all of it, and the part of it that windows may use (what task
// bars and panels leave free).
struct Monitor {
  TRect rect;
  TRect workArea;
  bool primary = false;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The top-left for a frame of `frame` wanted at `wanted`: `wanted` itself when the whole frame
// then lies inside `workArea`; else the nearest top-left at which it does (the least distance
// moved), and where the frame is larger than the work area, its top-left corner on the work
// area's, so that its title bar can be reached.
[[nodiscard]] TPoint PlaceOnScreen(TPoint wanted, TSize frame, const TRect& workArea);

// The top-left for a hint of `size` shown for the pointer at `pointer`: below and right of the
// pointer's tip, as hints go, kept across `workArea`, and above the pointer where it would run
// off the bottom.
[[nodiscard]] TPoint PlaceHint(TPoint pointer, TSize size, const TRect& workArea);

// The monitor a window belongs to: the one that holds the largest part of `window`, and where
// none holds any of it, the one nearest to it (as Windows' MonitorFromRect decides). Between
// equals the primary one, else the first. No monitors at all: a monitor of empty rectangles,
// which the placements above take as no limit.
[[nodiscard]] Monitor MonitorOf(const TRect& window, const std::vector<Monitor>& monitors);

// The monitor a window that asks for the desktop's centre is centred on, so that no edge between
// two monitors runs through it: the one that holds the desktop's centre; where that lies on such
// an edge (two monitors of one size side by side) or on none of them (a gap in an L of three),
// the primary one.
[[nodiscard]] Monitor StartMonitor(const std::vector<Monitor>& monitors, const TRect& desktop);

}  // namespace toolkit::core
