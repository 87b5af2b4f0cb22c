// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a message goes: at its point when it fits on the screen, else onto the screen by the
// least distance; where a hint goes; which monitor a window belongs to, and which one a window
// centred on the desktop starts on; and where a page keeps the discs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/Placement.h"

namespace {

using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TSize;
using toolkit::core::DiscLayout;
using toolkit::core::KeepInReach;
using toolkit::core::LayOutDiscs;
using toolkit::core::Monitor;
using toolkit::core::MonitorOf;
using toolkit::core::PlaceHint;
using toolkit::core::PlaceOnScreen;
using toolkit::core::ScreenFraction;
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

// The two discs of the pattern stage as the game places them on a screen `width` wide, the
// board's top at `top`: the pattern disc (of a 420-pixel window, the disc at 10, 8) left of the
// board's (of a window at the middle, the disc at 8, 4).
std::vector<TRect> PatternStage(int width, int top) {
  return {TRect::At({width / 2 - 420 + 10, top + 8}, {400, 400}),
          TRect::At({width / 2 + 8, top + 4}, {400, 400})};
}

ScreenFraction MiddleOf(const std::vector<TRect>& discs, TSize screen) {
  TRect all;
  for (const TRect& d : discs) all = all.United(d);
  return {(all.left + all.right) / 2.0 / screen.width,
          (all.top + all.bottom) / 2.0 / screen.height};
}

TEST(PlacementTest, DiscsThatFitWhereTheyStandStayThereAtThePagesOwnScale) {
  const std::vector<TRect> discs = PatternStage(1280, 120);
  const DiscLayout layout = LayOutDiscs(discs, MiddleOf(discs, {1280, 800}), 1280, 800, 1);
  EXPECT_EQ(layout.scale, 1);
  EXPECT_FALSE(layout.column);
  EXPECT_EQ(layout.screen, (TSize{1280, 800}));
  ASSERT_EQ(layout.topLefts.size(), 2U);
  EXPECT_EQ(layout.topLefts[0], discs[0].TopLeft());
  EXPECT_EQ(layout.topLefts[1], discs[1].TopLeft());
  // Laid out again from where it went: the same places, as a resize to the same size finds them.
  const DiscLayout again = LayOutDiscs(discs, layout.middle, 1280, 800, 1);
  EXPECT_EQ(again.topLefts, layout.topLefts);
}

TEST(PlacementTest, DiscsPartlyOffTheScreenAreMovedOntoItTogetherByTheLeastDistance) {
  // The board was dragged low in the first stage: the pattern stage starts with both discs
  // hanging off the bottom edge.
  const std::vector<TRect> low = PatternStage(1280, 700);
  const DiscLayout layout = LayOutDiscs(low, MiddleOf(low, {1280, 800}), 1280, 800, 1);
  EXPECT_EQ(layout.scale, 1);
  const int up = 700 + 408 - 800;
  EXPECT_EQ(layout.topLefts[0], (low[0].TopLeft() - TPoint{0, up}));
  EXPECT_EQ(layout.topLefts[1], (low[1].TopLeft() - TPoint{0, up}));
}

TEST(PlacementTest, APageTooSmallForTheDiscsShowsThemAtTheLargestScaleAllOnItARowOrAColumn) {
  struct Case {
    const char* what;
    double width;  // the viewport in device pixels
    double height;
    double ratio;
    double scale;
    bool column;
  };
  const Case cases[] = {
      {"800 x 600: a row, a little smaller", 800, 600, 1, 800.0 / 818, false},
      {"500 x 400", 500, 400, 1, 500.0 / 818, false},
      {"a phone upright: a column, as wide as the screen", 750, 1334, 2, 1334.0 / 818, true},
      {"a taller phone", 1170, 2532, 3, 1170.0 / 400, true},
      {"the phone on its side: a row", 2532, 1170, 3, 1170.0 / 404, false},
      {"a tablet upright: the row fits at its own scale", 1640, 2360, 2, 2, false},
      {"1280 x 800 at 1.5", 1920, 1200, 1.5, 1.5, false},
  };
  for (const Case& c : cases) {
    // Placed as the game places them on the screen it was shown at before.
    const TSize before{static_cast<int>(c.width / c.ratio), static_cast<int>(c.height / c.ratio)};
    const std::vector<TRect> discs = PatternStage(before.width, (before.height - 560) / 2);
    const DiscLayout layout =
        LayOutDiscs(discs, MiddleOf(discs, before), c.width, c.height, c.ratio);
    EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.what;
    EXPECT_EQ(layout.column, c.column) << c.what;
    ASSERT_EQ(layout.topLefts.size(), 2U);
    const TRect shown[] = {TRect::At(layout.topLefts[0], discs[0].Size()),
                           TRect::At(layout.topLefts[1], discs[1].Size())};
    for (const TRect& disc : shown) {
      EXPECT_EQ(disc.Intersected({0, 0, layout.screen.width, layout.screen.height}), disc)
          << c.what << ": a disc not wholly on the screen";
    }
    EXPECT_TRUE(shown[0].Intersected(shown[1]).Empty()) << c.what << ": the discs overlap";
    const TPoint apart = layout.topLefts[1] - layout.topLefts[0];
    // In a row as the game put them; in a column the left one on top, as far apart.
    EXPECT_EQ(apart, (c.column ? TPoint{0, 418} : TPoint{418, -4})) << c.what;
  }
}

TEST(PlacementTest, OnlyDiscsSideBySideBecomeAColumnAndOneDiscIsLaidOutAlone) {
  // Overlapping across: no row, so no column either, however narrow the page.
  const std::vector<TRect> overlapping = {TRect::At({0, 0}, {400, 400}),
                                          TRect::At({300, 500}, {400, 400})};
  const DiscLayout kept = LayOutDiscs(overlapping, {0.5, 0.5}, 750, 1334, 2);
  EXPECT_FALSE(kept.column);
  EXPECT_EQ(kept.topLefts[1] - kept.topLefts[0], (TPoint{300, 500}));
  EXPECT_DOUBLE_EQ(kept.scale, 750.0 / 700);
  // One disc on a phone, its middle wanted left of the screen's: as wide as the screen, on it.
  const DiscLayout alone =
      LayOutDiscs({TRect::At({-109, 57}, {400, 400})}, {0.24, 0.39}, 750, 1334, 2);
  EXPECT_DOUBLE_EQ(alone.scale, 1.875);
  EXPECT_EQ(alone.screen, (TSize{400, 711}));
  EXPECT_EQ(alone.topLefts.front(), (TPoint{0, 77}));
  EXPECT_DOUBLE_EQ(alone.middle.x, 0.5);
}

TEST(PlacementTest, ADiscKeepsItsMiddleOnTheScreenWhereverItIsPut) {
  // The board's window and its disc, on a 1280 x 800 page.
  const TRect disc{8, 4, 408, 404};
  const TRect screen{0, 0, 1280, 800};
  const PlaceCase cases[] = {
      {"on the screen: where it is", {335, 120}, {}, {335, 120}},
      {"half off the left edge: still", {-208, 300}, {}, {-208, 300}},
      {"carried far past the right edge", {1485, 870}, {}, {1279 - 208, 799 - 204}},
      {"past the top-left corner", {-900, -900}, {}, {-208, -204}},
      {"past the bottom", {300, 5000}, {}, {300, 799 - 204}},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(KeepInReach(c.wanted, disc, screen), c.placed) << c.what;
  EXPECT_EQ(KeepInReach({-5000, 0}, disc, TRect{}), (TPoint{-5000, 0})) << "no screen known";
}

}  // namespace
