// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a message goes: at its point when it fits on the screen, else onto the screen by the
// least distance; where a hint goes; which monitor a window belongs to, and which one a window
// centred on the desktop starts on.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/core/Placement.h"

namespace {

using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TSize;
using toolkit::core::Monitor;
using toolkit::core::MonitorOf;
using toolkit::core::PlaceHint;
using toolkit::core::PlaceOnScreen;
using toolkit::core::StartMonitor;

struct PlaceCase {
  const char* what;
  TPoint wanted;
  TSize frame;
  TPoint placed;
};

TEST(PlacementTest, AFrameStaysAtItsPointIfItFitsElseMovesOntoTheWorkAreaByTheLeastDistance) {
  // A 1920 x 1080 screen with a 40-px panel at the bottom.
  const TRect work{0, 0, 1920, 1040};
  const TSize message{230, 110};
  const PlaceCase cases[] = {
      {"fits", {445, 637}, message, {445, 637}},
      {"touching the bottom edge still fits", {445, 930}, message, {445, 930}},
      {"the board dragged low: only its title bar would show", {770, 1065}, message, {770, 930}},
      {"off the right edge", {1800, 500}, message, {1690, 500}},
      {"off the left and top edges", {-300, -40}, message, {0, 0}},
      {"off two edges at once", {1850, 1100}, message, {1690, 930}},
      {"larger than the work area: its top-left on the work area's",
       {100, 100},
       {2000, 1200},
       {0, 0}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(PlaceOnScreen(c.wanted, c.frame, work), c.placed) << c.what;
  }
  // A work area that does not start at 0,0 (a panel on the left and at the top).
  EXPECT_EQ(PlaceOnScreen({10, 10}, message, {48, 24, 1920, 1080}), (TPoint{48, 24}));
}

TEST(PlacementTest, AHintGoesBelowRightOfThePointerKeptAcrossTheWorkAreaAndAboveAtTheBottom) {
  const TRect work{0, 0, 1920, 1040};
  const TSize hint{180, 19};
  const PlaceCase cases[] = {
      {"below and right of the pointer's tip", {500, 300}, hint, {502, 316}},
      {"past the right edge: pulled in", {1850, 300}, hint, {1740, 316}},
      {"at the left edge", {-10, 300}, hint, {0, 316}},
      {"past the bottom: above the pointer", {500, 1030}, hint, {502, 1007}},
      {"just fits above the bottom", {500, 1005}, hint, {502, 1021}},
      {"wider than the work area: at its left", {500, 300}, {2000, 19}, {0, 316}},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(PlaceHint(c.wanted, c.frame, work), c.placed) << c.what;
  // No work area known: at the pointer as it is.
  EXPECT_EQ(PlaceHint({500, 300}, hint, TRect{}), (TPoint{502, 316}));
}

// A monitor of 1920 x 1080 at a place, its task bar 40 px high along its bottom.
Monitor FullHd(int left, int top, bool primary = false) {
  return {{left, top, left + 1920, top + 1080}, {left, top, left + 1920, top + 1040}, primary};
}

TEST(PlacementTest, AWindowBelongsToTheMonitorHoldingMostOfItElseToTheNearest) {
  const std::vector<Monitor> two = {FullHd(0, 0, true), FullHd(1920, 0)};
  struct Case {
    const char* what;
    TRect window;
    int monitor;
  };
  const Case cases[] = {
      {"wholly on the second", {3120, 710, 3520, 1110}, 1},
      {"across the seam, most of it on the first", {1700, 100, 2100, 500}, 0},
      {"across the seam, most of it on the second", {1800, 100, 2200, 500}, 1},
      {"split in halves: the primary", {1720, 100, 2120, 500}, 0},
      {"right of the desktop: the nearest", {4000, 300, 4100, 400}, 1},
      {"above the first", {100, -500, 200, -400}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonitorOf(c.window, two), two.at(static_cast<std::size_t>(c.monitor))) << c.what;
  }
  // In an L of three, a window in the gap goes to the monitor whose edge is nearest.
  const std::vector<Monitor> l = {FullHd(0, 0, true), FullHd(1920, 0), FullHd(0, 1080)};
  EXPECT_EQ(MonitorOf({2900, 1500, 3000, 1600}, l), l.at(1));
  EXPECT_EQ(MonitorOf({2000, 1900, 2100, 2000}, l), l.at(2));
  // Nothing known of the monitors: no limit.
  EXPECT_TRUE(MonitorOf({0, 0, 10, 10}, {}).workArea.Empty());
}

TEST(PlacementTest, TheDesktopsCentreStartsOnTheMonitorHoldingItOrOnThePrimary) {
  struct Case {
    const char* what;
    std::vector<Monitor> monitors;
    int monitor;
  };
  const Case cases[] = {
      {"one monitor", {FullHd(0, 0, true)}, 0},
      {"two side by side: the centre on their edge", {FullHd(0, 0, true), FullHd(1920, 0)}, 0},
      {"the primary on the right", {FullHd(0, 0), FullHd(1920, 0, true)}, 1},
      {"one above the other", {FullHd(0, 0), FullHd(0, 1080, true)}, 1},
      {"three in a row: the middle one", {FullHd(0, 0, true), FullHd(1920, 0), FullHd(3840, 0)}, 1},
      {"a larger second monitor holds the centre",
       {FullHd(0, 0, true), {{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, false}},
       1},
      {"an L of three: the centre in the gap",
       {FullHd(0, 0, true), FullHd(1920, 0), FullHd(0, 1080)},
       0},
  };
  for (const Case& c : cases) {
    TRect desktop;
    for (const Monitor& m : c.monitors) desktop = desktop.United(m.rect);
    EXPECT_EQ(StartMonitor(c.monitors, desktop), c.monitors.at(static_cast<std::size_t>(c.monitor)))
        << c.what;
  }
  EXPECT_TRUE(StartMonitor({}, {0, 0, 100, 100}).rect.Empty());
}

}  // namespace
