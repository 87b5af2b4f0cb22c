// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The whole factor a platform draws the game at, and what has to fit on the screen at it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/FakePlatform.h"
#include "toolkit/core/Scaling.h"

namespace {

using toolkit::TSize;
using toolkit::core::FittedFactor;
using toolkit::core::LargestDesignedClient;
using toolkit::core::LargestFittingFactor;
using toolkit::core::WholeFactor;

TEST(ScalingTest, AFactorIsMadeWholeAsQtRoundsTheDesktopsScale) {
  struct Case {
    double factor;
    int whole;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1, 1},
      {1.5, 1},
      {1.74, 1},
      {1.75, 2},
      {2, 2},
      {2.5, 2},
      {2.75, 3},
      {0.5, 1},
      {0, 1},
      {-3, 1},
      {std::nan(""), 1},
      {1e9, 1000000000},
      {inf, std::numeric_limits<int>::max()},
      {-inf, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeFactor(c.factor), c.whole) << c.factor;
}

TEST(ScalingTest, TheLargestFittingFactorKeepsTheWholeContentOnTheScreen) {
  struct Case {
    TSize screen;
    int factor;
  };
  const Case cases[] = {
      {{3840, 2160}, 3},  // 1830 x 1680 fits, 2440 x 2240 does not
      {{1920, 1080}, 1},  // twice the board is taller than the screen
      {{1920, 1200}, 2}, {{7680, 4320}, 7},
      {{800, 600}, 1},  // even once it does not fit: never less than 1
      {{0, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LargestFittingFactor({610, 560}, c.screen), c.factor)
        << c.screen.width << "x" << c.screen.height;
  }
  EXPECT_EQ(LargestFittingFactor({0, 0}, {1920, 1080}), 1) << "nothing to fit";
}

TEST(ScalingTest, TheLargestDesignedClientIsTakenOverEveryDefinition) {
  auto& definitions = core_testing::Definitions();
  definitions.clear();
  EXPECT_EQ(LargestDesignedClient(), (TSize{0, 0}));
  definitions["TWide"] =
      R"({"class": "TWide", "properties": {"ClientWidth": 610, "ClientHeight": 100}})";
  definitions["TTall"] =
      R"({"class": "TTall", "properties": {"ClientWidth": 420, "ClientHeight": 560}})";
  // A broken one is the loader's to report when its form is made; it asks for nothing here.
  definitions["TBroken"] = R"({"class": "TBroken", "properties": {"ClientWidth": )";
  definitions["TText"] = R"({"class": "TText", "properties": {"ClientWidth": "9999"}})";
  EXPECT_EQ(LargestDesignedClient(), (TSize{610, 560}));
  definitions.clear();
}

TEST(ScalingTest, TheFittedFactorIsTheAskedOneKeptToTheLargestThatFits) {
  auto& definitions = core_testing::Definitions();
  definitions.clear();
  definitions["TBoard"] =
      R"({"class": "TBoard", "properties": {"ClientWidth": 610, "ClientHeight": 560}})";
  struct Case {
    int asked;
    TSize screen;
    int factor;
  };
  const Case cases[] = {
      {1, {3840, 2160}, 1},
      {2, {3840, 2160}, 2},
      {3, {3840, 2160}, 3},
      {4, {3840, 2160}, 3},  // four times the board is taller than the screen
      {2, {1920, 1080}, 1},  // twice it is
      {2, {1920, 1200}, 2},
      {1000, {3840, 2160}, 3},
      {0, {3840, 2160}, 1},
      {-5, {3840, 2160}, 1},
      {1, {100, 100}, 1},  // 1 is never taken back, even where the board does not fit
      {std::numeric_limits<int>::max(), {7680, 4320}, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedFactor(c.asked, c.screen), c.factor)
        << c.asked << " on " << c.screen.width << "x" << c.screen.height;
  }
  definitions.clear();
}

}  // namespace
