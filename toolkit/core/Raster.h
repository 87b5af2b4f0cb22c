// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The GDI-like rasteriser of the shapes: which pixel of a box is pen, fill or left clear, as a
// pure function of the box, the pen's width and the kind of shape. Every back end paints the
// shapes from this one rule, so they are the same pixels everywhere.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/core/Geometry.h"

namespace toolkit::core {

enum class ShapePart : unsigned char { Clear, Pen, Fill };

// A shape's pixels as runs of one part, row by row, left to right: a few runs a row instead of a
// picture (which would be 640 KiB for the board's disc alone).
struct ShapeLayout {
  struct Run {
    int length;
    ShapePart part;
    friend bool operator==(const Run&, const Run&) = default;
  };
  TSize box;
  int pen = 0;
  TShapeType shape = TShapeType::stRectangle;
  std::vector<Run> runs;
  // Where each row's runs start in `runs`, and where the last row's end.
  std::vector<std::size_t> rowStarts;

  // What the pixel at x, y of the box is.
  [[nodiscard]] ShapePart At(int x, int y) const;
  // Row `y` from column `x0` on, `width` pixels of it, in the colours of the three parts.
  void PaintRow(TPixel* line, int y, int x0, int width, const TPixel (&colours)[3]) const;
};

// The layout of a shape in a box of `box` with a pen `pen` pixels wide. The ellipse's path runs
// through the centres of its rectangle's outermost pixels, the rectangle being the box inset by
// half the pen (the larger half at the left and top, as GDI's own shapes); a pixel is pen where
// its centre lies within half the pen's width of the path, fill where it lies further inside. A
// circle and a square take the centred square of the inset box's smaller side.
[[nodiscard]] ShapeLayout LayoutShape(TSize box, int pen, TShapeType shape);

}  // namespace toolkit::core
