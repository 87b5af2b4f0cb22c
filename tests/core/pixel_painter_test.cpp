// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core's painter over pixels in memory: exactly the colours asked for, nothing outside the
// clip or the picture, covered or left as it is and nothing between, rows `stride` apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/PixelPainter.h"

namespace {

using toolkit::TPixel;
using toolkit::TPoint;
using toolkit::TRect;
using toolkit::core::PixelBuffer;
using toolkit::core::PixelPainter;
using toolkit::core::PixelView;

// The painter's own text is the platform's; these tests need none.
class Painter final : public PixelPainter {
 public:
  using PixelPainter::PixelPainter;
  void DrawString(TPoint /*topLeft*/, const toolkit::TFontSpec& /*font*/, TPixel /*colour*/,
                  std::string_view /*utf8*/) override {}
};

// The picture as rows of characters, one a pixel: '.' for 0, else the colour's letter.
std::vector<std::string> Rows(const PixelBuffer& buffer) {
  std::vector<std::string> rows;
  for (int y = 0; y < buffer.Size().height; ++y) {
    std::string row;
    for (int x = 0; x < buffer.Size().width; ++x) {
      const std::uint32_t p = buffer.At({x, y});
      row += p == 0 ? '.' : p == 0x112233 ? 'a' : p == 0xABCDEF ? 'b' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(PixelPainterTest, FillsPixelsAndMasksStayInsideTheClipAndThePicture) {
  PixelBuffer buffer;
  buffer.Resize({6, 4});
  Painter painter(buffer.View());
  // The alpha of a fill's colour is not the picture's: only the colour goes in.
  painter.FillRect({-3, -3, 2, 9}, 0xFF112233);
  painter.SetClip({2, 1, 10, 3});
  painter.FillRect({0, 0, 6, 4}, 0x00ABCDEF);
  EXPECT_EQ(Rows(buffer), (std::vector<std::string>{"aa....", "aabbbb", "aabbbb", "aa...."}));

  painter.SetClip({0, 0, 6, 4});
  // Alpha 0 leaves what is below; anything else covers it.
  const std::vector<TPixel> pixels = {0xFF112233, 0x00FFFFFF, 0x01112233,
                                      0x80112233, 0xFF112233, 0x00000000};
  painter.DrawPixels({4, 2}, 3, 2, pixels.data());  // the third column falls off the picture
  EXPECT_EQ(Rows(buffer), (std::vector<std::string>{"aa....", "aabbbb", "aabbab", "aa..aa"}));

  painter.SetClip({0, 0, 3, 1});
  const std::vector<std::uint8_t> mask = {0, 255, 1, 0, 9, 0};
  painter.DrawMask({1, 0}, {3, 2}, mask.data(), 0xFFABCDEF);
  EXPECT_EQ(Rows(buffer), (std::vector<std::string>{"aab...", "aabbbb", "aabbab", "aa..aa"}))
      << "the mask's third column and its second row lie outside the clip";
}

TEST(PixelPainterTest, PaintsIntoSomeoneElsesRowsByTheirStride) {
  // A 3x2 picture in a bitmap of rows 5 pixels apart: the last two of each row are not its own.
  std::vector<std::uint32_t> bitmap(10, 7);
  Painter painter(PixelView{bitmap.data(), {3, 2}, 5});
  painter.FillRect({0, 0, 100, 100}, 0xFF000001);
  EXPECT_EQ(bitmap, (std::vector<std::uint32_t>{1, 1, 1, 7, 7, 1, 1, 1, 7, 7}));
  painter.SetClip({-10, -10, 100, 100});
  EXPECT_EQ(painter.Clip(), (TRect{0, 0, 3, 2}));
}

TEST(PixelPainterTest, APictureOfNoPixelsTakesEveryCallAndPaintsNothing) {
  PixelBuffer buffer;
  Painter painter(buffer.View());
  painter.SetClip({0, 0, 10, 10});
  EXPECT_TRUE(painter.Clip().Empty());
  painter.FillRect({0, 0, 10, 10}, 0xFF112233);
  const TPixel pixel = 0xFF112233;
  painter.DrawPixels({0, 0}, 1, 1, &pixel);
  buffer.Resize({2, 1});
  EXPECT_EQ(Rows(buffer), (std::vector<std::string>{".."}));
}

}  // namespace
