// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The shape of a keyed window from its pixels, and how it follows a changed area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/KeyShape.h"

namespace {

using toolkit::TPixel;
using toolkit::TRect;
using toolkit::core::KeyShape;

constexpr TPixel kKey = 0xFFFFFFFFU;
constexpr TPixel kInk = 0xFF68C05FU;

// Pixels from rows of text: '#' is ink, anything else the key.
std::vector<TPixel> Pixels(const std::vector<std::string>& rows) {
  std::vector<TPixel> pixels;
  for (const std::string& row : rows) {
    for (const char c : row) pixels.push_back(c == '#' ? kInk : kKey);
  }
  return pixels;
}

TEST(KeyShapeTest, TheShapeIsWhatIsNotTheKeyInBandsOfEqualRows) {
  KeyShape shape;
  shape.Reset({6, 4});
  const auto pixels = Pixels({"..##..", "..##..", "#....#", "######"});
  EXPECT_TRUE(shape.Update({0, 0, 6, 4}, pixels.data(), 6, kKey));
  const std::vector<TRect> expected = {{2, 0, 4, 2},  // two equal rows make one band
                                       {0, 2, 1, 3},
                                       {5, 2, 6, 3},
                                       {0, 3, 6, 4}};
  EXPECT_EQ(shape.Rects(), expected);
  EXPECT_TRUE(shape.Contains({2, 1}));
  EXPECT_FALSE(shape.Contains({1, 1}));
  EXPECT_EQ(shape.BoundingRect(), (TRect{0, 0, 6, 4}));
  EXPECT_FALSE(shape.Update({0, 0, 6, 4}, pixels.data(), 6, kKey)) << "the same pixels again";
}

TEST(KeyShapeTest, AnAreaUpdateKeepsWhatLiesOutsideIt) {
  KeyShape shape;
  shape.Reset({8, 1});
  const auto all = Pixels({"###..###"});
  shape.Update({0, 0, 8, 1}, all.data(), 8, kKey);
  // Columns 2 to 5 change: ink runs into the gap and joins both sides.
  const auto middle = Pixels({"####"});
  EXPECT_TRUE(shape.Update({2, 0, 6, 1}, middle.data(), 4, kKey));
  EXPECT_EQ(shape.Rects(), (std::vector<TRect>{{0, 0, 8, 1}}));
  // And away again, splitting it in three.
  const auto gaps = Pixels({".#.."});
  EXPECT_TRUE(shape.Update({2, 0, 6, 1}, gaps.data(), 4, kKey));
  EXPECT_EQ(shape.Rects(), (std::vector<TRect>{{0, 0, 2, 1}, {3, 0, 4, 1}, {6, 0, 8, 1}}));
}

TEST(KeyShapeTest, AWindowKeyedAwayCompletelyHasAnEmptyShape) {
  KeyShape shape;
  shape.Reset({3, 2});
  EXPECT_EQ(shape.Rects(), (std::vector<TRect>{{0, 0, 3, 2}})) << "whole until its pixels say";
  const auto white = Pixels({"...", "..."});
  EXPECT_TRUE(shape.Update({0, 0, 3, 2}, white.data(), 3, kKey));
  EXPECT_TRUE(shape.Empty());
  EXPECT_TRUE(shape.Rects().empty());
  // Only exactly the key is keyed: a shade off it is ink, and alpha does not count.
  const std::vector<TPixel> near = {0xFFFFFFFEU, 0x00FFFFFFU, 0xFFFEFFFFU};
  shape.Update({0, 0, 3, 1}, near.data(), 3, kKey);
  EXPECT_EQ(shape.Rects(), (std::vector<TRect>{{0, 0, 1, 1}, {2, 0, 3, 1}}));
}

}  // namespace
