// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where a message goes: at its point when it fits on the screen, else onto the screen by the
// least distance; and where a hint goes.
#include <gtest/gtest.h>

#include "toolkit/core/Placement.h"

namespace {

using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TSize;
using toolkit::core::PlaceHint;
using toolkit::core::PlaceOnScreen;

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

}  // namespace
