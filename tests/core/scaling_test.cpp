// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The whole factor a desktop draws the game at, the scale a page draws it at, and what has to fit
// on the screen at them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/FakePlatform.h"
#include "toolkit/core/Scaling.h"

namespace {

using toolkit::TSize;
using toolkit::core::FittedFactor;
using toolkit::core::FittingScale;
using toolkit::core::LargestDesignedClient;
using toolkit::core::LargestFittingFactor;
using toolkit::core::ScreenAtScale;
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

TEST(ScalingTest, APageTakesItsOwnScaleWhereTheLayoutFitsElseTheLargestThatDoes) {
  struct Case {
    const char* what;
    TSize layout;
    double width;  // the viewport in device pixels
    double height;
    double preferred;
    double scale;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"a desktop at 100 % holds the board: its own pixels", {400, 400}, 1280, 800, 1, 1},
      {"at 150 % it grows with the zoom", {400, 400}, 1920, 1200, 1.5, 1.5},
      {"a phone: as wide as the screen", {400, 400}, 750, 1334, 2, 1.875},
      {"lying on its side: as high", {400, 400}, 1334, 750, 2, 1.875},
      {"two discs in a row on 800 x 600", {818, 404}, 800, 600, 1, 800.0 / 818},
      {"fitting exactly", {400, 400}, 800, 800, 2, 2},
      {"nothing to fit", {0, 0}, 10, 10, 3, 3},
      {"no room at all: the smallest", {400, 400}, 0, 0, 1, 0.25},
      {"a viewport of no number: the smallest", {400, 400}, nan, 800, 1, 0.25},
      {"a ratio of no number counts as 1", {400, 400}, 1280, 800, nan, 1},
      {"nor does one of 0", {400, 400}, 1280, 800, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FittingScale(c.layout, c.width, c.height, c.preferred), c.scale) << c.what;
  }
}

TEST(ScalingTest, TheScreenAtAScaleHoldsWhatWasFittedToIt) {
  // What was fitted to the width at its scale is as wide as the screen, not a pixel less.
  for (const int layout : {818, 400, 333, 610, 421}) {
    for (const double device : {640.0, 750.0, 800.0, 1170.0, 1279.5, 2532.0}) {
      const double scale = FittingScale({layout, 1}, device, 1e6, 100);
      EXPECT_GE(ScreenAtScale(device, 1e6, scale).width, layout) << layout << " on " << device;
      EXPECT_LE(ScreenAtScale(device, 1e6, scale).width * scale, device + 1e-6);
    }
  }
  EXPECT_EQ(ScreenAtScale(1280, 800, 1), (TSize{1280, 800}));
  EXPECT_EQ(ScreenAtScale(1279.5, 799.5, 1.5), (TSize{853, 533}));
  EXPECT_EQ(ScreenAtScale(1280, 800, 0), (TSize{0, 0}));
  EXPECT_EQ(ScreenAtScale(-5, 800, 1), (TSize{0, 800}));
}

}  // namespace
