// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a window goes that was asked for at a point: there, if all of it is then on the screen;
// where a hint goes; which of the desktop's monitors a window belongs to; and where a window
// manager that also scales the screen (a page's) keeps the discs of the game's windows.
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

// A place on a screen as a part of its width and of its height (0.5, 0.5: its middle).
struct ScreenFraction {
  double x = 0.5;
  double y = 0.5;
  friend bool operator==(const ScreenFraction&, const ScreenFraction&) = default;
};

// The discs (the shown parts of windows) as a window manager that scales its screen lays them
// out, each wholly on it.
struct DiscLayout {
  double scale = 1;  // the device's pixels to one of the game's (FittingScale)
  TSize screen;      // the screen at that scale, in the game's pixels (ScreenAtScale)
  bool column = false;
  // Each disc's top-left on that screen, in the order they were given.
  std::vector<TPoint> topLefts;
  // Where the middle of all of them lies on it.
  ScreenFraction middle;
};

// Lays out `discs` (in the game's pixels, as the program placed them relative to each other) on
// a screen of `deviceWidth` x `deviceHeight` device pixels: at the largest scale up to
// `preferred` at which all of them fit, keeping how they stand to each other. Discs that stand
// side by side in a row (none reaching over the next one's left edge) are put one above the
// other, the leftmost on top, centred on one line and as far apart as in the row, where that
// column fits at a larger scale than the row. The middle of them all is put at `middle` of the
// screen, and from there moved by the least distance that puts all of them on it.
[[nodiscard]] DiscLayout LayOutDiscs(const std::vector<TRect>& discs, ScreenFraction middle,
                                     double deviceWidth, double deviceHeight, double preferred);

// The top-left for a window at `topLeft` whose disc is `disc` (in its client's coordinates)
// that keeps the middle of the disc on `screen`, moved by the least distance: wherever it is
// dragged or however small the screen gets, at least a quarter of the disc stays in reach.
[[nodiscard]] TPoint KeepInReach(TPoint topLeft, const TRect& disc, const TRect& screen);

}  // namespace toolkit::core
