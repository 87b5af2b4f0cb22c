// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The shapes' pixels: which pixel of a box is pen, fill or clear, worked out by hand from the
// drawing rule for the boxes the game uses and for the other kinds of shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/Raster.h"

namespace {

using toolkit::TShapeType;
using toolkit::core::LayoutShape;
using toolkit::core::ShapeLayout;
using toolkit::core::ShapePart;

// A row as text, one letter a run: "1. 14p 71f 14p" is one clear pixel, 14 of pen, 71 of fill...
std::string Row(const ShapeLayout& layout, int y) {
  std::string text;
  ShapePart part = ShapePart::Clear;
  int length = 0;
  const auto flush = [&] {
    if (length == 0) return;
    if (!text.empty()) text += ' ';
    text += std::to_string(length) + (part == ShapePart::Clear ? "."
                                      : part == ShapePart::Pen ? "p"
                                                               : "f");
  };
  for (int x = 0; x < layout.box.width; ++x) {
    const ShapePart at = layout.At(x, y);
    if (at != part || length == 0) {
      flush();
      part = at;
      length = 0;
    }
    ++length;
  }
  flush();
  return text;
}

struct RowCase {
  const char* what;
  toolkit::TSize box;
  int pen;
  TShapeType shape;
  int row;
  const char* expected;
};

TEST(RasterTest, RowsFollowTheRuleForEachKindOfShape) {
  // The lamp: a 100 x 100 box, a 14-px pen. Its ellipse rectangle is 7,7 - 94,94, the path through
  // the centres of that rectangle's outer pixels a circle of radius 43 about 50.5; the pen covers
  // the pixel centres within 7 of it.
  const RowCase cases[] = {
      {"lamp, middle row", {100, 100}, 14, TShapeType::stCircle, 50, "1. 14p 71f 14p"},
      {"lamp, top row: the path's band just misses it",
       {100, 100},
       14,
       TShapeType::stCircle,
       0,
       "100."},
      {"lamp, first painted row", {100, 100}, 14, TShapeType::stCircle, 1, "41. 19p 40."},
      {"lamp, last row", {100, 100}, 14, TShapeType::stCircle, 99, "41. 19p 40."},
      {"the 400-px disc, middle row", {400, 400}, 14, TShapeType::stCircle, 200, "1. 14p 371f 14p"},
      {"a circle in a wide box is centred",
       {120, 100},
       14,
       TShapeType::stCircle,
       50,
       "11. 14p 71f 14p 10."},
      {"an ellipse fills the wide box",
       {120, 100},
       14,
       TShapeType::stEllipse,
       50,
       "1. 14p 91f 14p"},
      {"no pen: all fill", {10, 10}, 0, TShapeType::stCircle, 5, "1. 8f 1."},
      {"rectangle, top edge", {10, 6}, 2, TShapeType::stRectangle, 1, "10p"},
      {"rectangle, inside", {10, 6}, 2, TShapeType::stRectangle, 2, "2p 6f 2p"},
      {"square in a wide box, its top edge", {10, 6}, 1, TShapeType::stSquare, 0, "2. 6p 2."},
      {"square in a wide box, inside", {10, 6}, 1, TShapeType::stSquare, 3, "2. 1p 4f 1p 2."},
  };
  for (const RowCase& c : cases) {
    const ShapeLayout layout = LayoutShape(c.box, c.pen, c.shape);
    EXPECT_EQ(Row(layout, c.row), c.expected) << c.what;
  }
}

TEST(RasterTest, APaintedRowShowsEachPartInItsColourAndLeavesTheRestClear) {
  const ShapeLayout lamp = LayoutShape({100, 100}, 14, TShapeType::stCircle);
  const toolkit::TPixel colours[] = {0, 0xFFE3E3E3U, 0xFFC8C8C8U};
  std::vector<toolkit::TPixel> line(20, 0x12345678U);
  // Columns 10 to 29 of the middle row: pen up to column 14, fill from 15.
  lamp.PaintRow(line.data(), 50, 10, 20, colours);
  EXPECT_EQ(line.at(0), 0xFFE3E3E3U);
  EXPECT_EQ(line.at(4), 0xFFE3E3E3U);
  EXPECT_EQ(line.at(5), 0xFFC8C8C8U);
  EXPECT_EQ(line.at(19), 0xFFC8C8C8U);
  lamp.PaintRow(line.data(), 0, 10, 20, colours);
  EXPECT_EQ(line.at(7), 0U) << "clear where the shape does not paint";
}

TEST(RasterTest, EveryBoxPenAndShapeGivesWholeRows) {
  // Odd boxes and pens larger than the box: every row still covers the box exactly.
  for (const TShapeType shape : {TShapeType::stRectangle, TShapeType::stSquare,
                                 TShapeType::stEllipse, TShapeType::stCircle}) {
    for (int w = 0; w <= 24; w += 3) {
      for (int h = 0; h <= 24; h += 4) {
        for (int pen = 0; pen <= 30; pen += 5) {
          const ShapeLayout layout = LayoutShape({w, h}, pen, shape);
          ASSERT_EQ(layout.rowStarts.size(), static_cast<std::size_t>(h) + 1);
          for (int y = 0; y < h; ++y) {
            int sum = 0;
            for (std::size_t i = layout.rowStarts.at(y); i < layout.rowStarts.at(y + 1); ++i) {
              ASSERT_GT(layout.runs.at(i).length, 0);
              sum += layout.runs.at(i).length;
            }
            ASSERT_EQ(sum, w) << "box " << w << "x" << h << ", pen " << pen << ", row " << y;
          }
        }
      }
    }
  }
}

}  // namespace
