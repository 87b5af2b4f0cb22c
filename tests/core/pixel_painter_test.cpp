// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core's painter over pixels in memory: exactly the colours asked for, nothing outside the
// clip or the picture, covered or left as it is and nothing between, rows `stride` apart; at a
// scale, the game's pixels to the nearest of the picture's, and shapes laid out at its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/PixelPainter.h"
#include "toolkit/core/Raster.h"

namespace {

using toolkit::TPixel;
using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TShapeType;
using toolkit::core::LayoutShape;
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

TEST(PixelPainterTest, AtAScaleTheGamesPixelsTakeTheNearestEdgesOfThePictures) {
  PixelBuffer buffer;
  buffer.Resize({6, 4});
  // 1.5 of the picture's pixels to one of the game's: game pixel 1 is the picture's 2 (1.5 to 3),
  // its pixel 3 ends at 4.5, which is 5.
  Painter painter(buffer.View(), 1.5);
  painter.SetClip({0, 0, 100, 100});
  EXPECT_EQ(painter.Clip(), (TRect{0, 0, 6, 4}));
  painter.FillRect({1, 1, 3, 2}, 0xFF112233);
  EXPECT_EQ(Rows(buffer), (std::vector<std::string>{"......", "......", "..aaa.", "......"}));
  painter.SetClip({0, 0, 2, 2});  // the picture's 0 to 3
  painter.FillRect({0, 0, 4, 4}, 0xFFABCDEF);
  EXPECT_EQ(Rows(buffer), (std::vector<std::string>{"bbb...", "bbb...", "bbbaa.", "......"}));

  // A picture handed over at a scale: each of its pixels over the picture's pixels it covers,
  // every one of them taken once.
  PixelBuffer twice;
  twice.Resize({5, 2});
  Painter doubling(twice.View(), 2);
  const std::vector<TPixel> pixels = {0xFF112233, 0x00FFFFFF, 0xFFABCDEF};
  doubling.DrawPixels({0, 0}, 3, 1, pixels.data());  // the third falls half off the picture
  EXPECT_EQ(Rows(twice), (std::vector<std::string>{"aa..b", "aa..b"}));
}

TEST(PixelPainterTest, AtAScaleAShapeIsLaidOutAtThePicturesOwnSizeNotStretched) {
  // A lamp of 10 x 10 with a pen of 2, drawn at 3: the shape of a 30 x 30 box with a pen of 6,
  // exactly as the rasteriser lays it out there, offset by the box's place.
  const TRect box{2, 1, 12, 11};
  const auto layout = LayoutShape(box.Size(), 2, TShapeType::stCircle);
  const TPixel colours[] = {0, 0xFF112233, 0xFFABCDEF};
  PixelBuffer buffer;
  buffer.Resize({40, 36});
  Painter painter(buffer.View(), 3);
  painter.DrawShape(box, layout, colours, {0, 0, 100, 100});
  const auto fine = LayoutShape({30, 30}, 6, TShapeType::stCircle);
  int differs = 0;
  int stretched = 0;
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 40; ++x) {
      const toolkit::core::ShapePart part = fine.At(x - 6, y - 3);
      const std::uint32_t want = part == toolkit::core::ShapePart::Pen    ? 0x112233U
                                 : part == toolkit::core::ShapePart::Fill ? 0xABCDEFU
                                                                          : 0U;
      if (buffer.At({x, y}) != want) ++differs;
      // What three times the game's own pixels would have been.
      const toolkit::core::ShapePart coarse = layout.At(x / 3 - 2, y / 3 - 1);
      if (coarse != part) ++stretched;
    }
  }
  EXPECT_EQ(differs, 0);
  EXPECT_GT(stretched, 0) << "the fine shape is another than the game's pixels made larger";

  // Only what lies in the area asked for is drawn: here the box's left half.
  PixelBuffer half;
  half.Resize({40, 36});
  Painter left(half.View(), 3);
  left.DrawShape(box, layout, colours, {0, 0, 7, 100});
  for (int y = 0; y < 36; ++y) {
    EXPECT_EQ(half.At({21, y}), 0U) << y;
    EXPECT_EQ(half.At({6, y}), buffer.At({6, y})) << y;
  }
}

}  // namespace
