// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The shapes' pixels, worked out once per geometry.
#include "toolkit/core/Raster.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/Backend.h"

namespace toolkit::core {

namespace {

class Builder {
 public:
  explicit Builder(ShapeLayout& layout) : layout_(layout) {
    layout_.runs.clear();
    layout_.rowStarts.assign(1, 0);
  }
  void Add(int length, ShapePart part) {
    if (length <= 0) return;
    if (!layout_.runs.empty() && layout_.runs.size() > layout_.rowStarts.back() &&
        layout_.runs.back().part == part) {
      layout_.runs.back().length += length;
      return;
    }
    layout_.runs.push_back({length, part});
  }
  void EndRow() { layout_.rowStarts.push_back(layout_.runs.size()); }

 private:
  ShapeLayout& layout_;
};

// A rectangle (or square) `r` of the box: a pen band as wide as the pen along its inside edge.
void LayoutRectangle(Builder& b, TSize box, int pen, const TRect& r) {
  for (int y = 0; y < box.height; ++y) {
    if (y < r.top || y >= r.bottom) {
      b.Add(box.width, ShapePart::Clear);
    } else if (y < r.top + pen || y >= r.bottom - pen) {
      b.Add(r.left, ShapePart::Clear);
      b.Add(r.Width(), ShapePart::Pen);
      b.Add(box.width - r.right, ShapePart::Clear);
    } else {
      const int band = std::min(pen, r.Width());
      b.Add(r.left, ShapePart::Clear);
      b.Add(band, ShapePart::Pen);
      b.Add(r.Width() - 2 * band, ShapePart::Fill);
      b.Add(std::min(band, r.Width() - band), ShapePart::Pen);
      b.Add(box.width - r.right, ShapePart::Clear);
    }
    b.EndRow();
  }
}

TRect CentredSquare(const TRect& r) {
  const int side = std::min(r.Width(), r.Height());
  const int left = r.left + (r.Width() - side) / 2;
  const int top = r.top + (r.Height() - side) / 2;
  return {left, top, left + side, top + side};
}

void LayoutEllipse(Builder& b, TSize box, int pen, const TRect& r) {
  const int w = box.width;
  const double cx = (r.left + r.right) / 2.0;
  const double cy = (r.top + r.bottom) / 2.0;
  const double rx = (r.Width() - 1) / 2.0;
  const double ry = (r.Height() - 1) / 2.0;
  const double half = pen / 2.0;
  const double outerX = rx + half;
  const double outerY = ry + half;
  const double innerX = rx - half;
  const double innerY = ry - half;
  const bool hasOutline = outerX > 0 && outerY > 0;
  const bool hasFill = innerX > 0 && innerY > 0;
  // A pixel is inside an ellipse where (dx/ax)^2 + (dy/ay)^2 < 1: one quotient per column and one
  // per row, the same doubles as a test written out per pixel, so the same pixels.
  std::vector<double> outerCol(static_cast<std::size_t>(std::max(w, 0)));
  std::vector<double> innerCol(outerCol.size());
  for (int x = 0; x < w && hasOutline; ++x) {
    const double dx = x + 0.5 - cx;
    outerCol[static_cast<std::size_t>(x)] = (dx * dx) / (outerX * outerX);
    innerCol[static_cast<std::size_t>(x)] = hasFill ? (dx * dx) / (innerX * innerX) : 0.0;
  }
  // A column's quotient grows with its distance from the centre, and so does the sum (IEEE
  // arithmetic rounds monotonically): the pixels inside an ellipse make one run of each row,
  // found by bisection from the column nearest the centre, each column asked by the test above.
  const int middle = w > 0 ? std::clamp(static_cast<int>(std::floor(cx)), 0, w - 1) : 0;
  const auto inside = [&](const std::vector<double>& col, double rowTerm, int& from, int& to) {
    const auto in = [&](int x) { return col[static_cast<std::size_t>(x)] + rowTerm < 1.0; };
    if (w == 0 || !in(middle)) return false;
    int lo = 0;
    int hi = middle;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (in(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    from = lo;
    lo = middle;
    hi = w - 1;
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (in(mid)) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    to = lo + 1;
    return true;
  };
  for (int y = 0; y < box.height; ++y) {
    const double dy = y + 0.5 - cy;
    int from = 0;
    int to = 0;
    if (hasOutline && inside(outerCol, (dy * dy) / (outerY * outerY), from, to)) {
      int fillFrom = to;
      int fillTo = to;
      if (hasFill && inside(innerCol, (dy * dy) / (innerY * innerY), fillFrom, fillTo)) {
        fillFrom = std::clamp(fillFrom, from, to);
        fillTo = std::clamp(fillTo, fillFrom, to);
      } else {
        fillFrom = fillTo = to;
      }
      b.Add(from, ShapePart::Clear);
      b.Add(fillFrom - from, ShapePart::Pen);
      b.Add(fillTo - fillFrom, ShapePart::Fill);
      b.Add(to - fillTo, ShapePart::Pen);
      b.Add(w - to, ShapePart::Clear);
    } else {
      b.Add(w, ShapePart::Clear);
    }
    b.EndRow();
  }
}

}  // namespace

ShapeLayout LayoutShape(TSize box, int pen, TShapeType shape) {
  box.width = std::max(box.width, 0);
  box.height = std::max(box.height, 0);
  pen = std::max(pen, 0);
  ShapeLayout layout;
  layout.box = box;
  layout.pen = pen;
  layout.shape = shape;
  Builder b(layout);
  const TRect whole{0, 0, box.width, box.height};
  switch (shape) {
    case TShapeType::stRectangle:
      LayoutRectangle(b, box, pen, whole);
      break;
    case TShapeType::stSquare:
      LayoutRectangle(b, box, pen, CentredSquare(whole));
      break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: {
      // The box inset by half the pen: the larger half at the left and top, as GDI's.
      TRect r{pen / 2, pen / 2, box.width - (pen - 1) / 2, box.height - (pen - 1) / 2};
      if (pen == 0) r = whole;
      if (shape == TShapeType::stCircle && r.Width() != r.Height()) r = CentredSquare(r);
      LayoutEllipse(b, box, pen, r);
      break;
    }
  }
  return layout;
}

ShapePart ShapeLayout::At(int x, int y) const {
  if (y < 0 || y >= box.height || x < 0 || x >= box.width) return ShapePart::Clear;
  int from = 0;
  for (std::size_t i = rowStarts.at(static_cast<std::size_t>(y));
       i < rowStarts.at(static_cast<std::size_t>(y) + 1); ++i) {
    if (x < from + runs[i].length) return runs[i].part;
    from += runs[i].length;
  }
  return ShapePart::Clear;
}

void ShapeLayout::PaintRow(TPixel* line, int y, int x0, int width,
                           const TPixel (&colours)[3]) const {
  int x = 0;
  const int x1 = x0 + width;
  for (std::size_t i = rowStarts[static_cast<std::size_t>(y)];
       i < rowStarts[static_cast<std::size_t>(y) + 1] && x < x1; ++i) {
    const int from = std::max(x, x0);
    const int to = std::min(x + runs[i].length, x1);
    if (to > from) {
      std::fill(line + (from - x0), line + (to - x0), colours[static_cast<int>(runs[i].part)]);
    }
    x += runs[i].length;
  }
}

}  // namespace toolkit::core

namespace toolkit::backend {

void Painter::DrawShape(const TRect& box, const core::ShapeLayout& layout,
                        const TPixel (&colours)[3], const TRect& area) {
  const TRect part = area.Intersected(box);
  if (part.Empty()) return;
  // A band of rows at a time, so that painting the large disc needs no picture of its size.
  constexpr int kBandRows = 32;
  static std::vector<TPixel> band;
  band.resize(static_cast<std::size_t>(part.Width()) * std::min(kBandRows, part.Height()));
  for (int top = part.top; top < part.bottom; top += kBandRows) {
    const int rows = std::min(kBandRows, part.bottom - top);
    for (int i = 0; i < rows; ++i) {
      layout.PaintRow(band.data() + static_cast<std::ptrdiff_t>(i) * part.Width(),
                      top + i - box.top, part.left - box.left, part.Width(), colours);
    }
    DrawPixels({part.left, top}, part.Width(), rows, band.data());
  }
}

}  // namespace toolkit::backend
