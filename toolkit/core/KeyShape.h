// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The shape of a colour-keyed window, worked out from its own pixels: every pixel that is not
// exactly the key belongs to it. For platforms whose windows cannot take a colour key themselves
// and are shaped instead (X11's SHAPE).
#pragma once

#include <utility>
#include <vector>

#include "toolkit/core/Geometry.h"

namespace toolkit::core {

class KeyShape {
 public:
  // A window of `size`, all of it in the shape until its pixels say otherwise.
  void Reset(TSize size);
  // Takes the pixels of `area` (in the window, clipped to it): `pixels` holds its rows, `stride`
  // pixels apart. True if the shape changed.
  bool Update(const TRect& area, const TPixel* pixels, int stride, TPixel key);
  [[nodiscard]] bool Contains(TPoint p) const;
  [[nodiscard]] bool Empty() const;
  [[nodiscard]] TRect BoundingRect() const;
  // The shape as rectangles sorted top to bottom, left to right, rows with the same runs merged
  // into one band of rectangles of the same top and bottom (as X11 and Qt keep a region).
  [[nodiscard]] std::vector<TRect> Rects() const;
  [[nodiscard]] TSize Size() const { return size_; }

 private:
  using Spans = std::vector<std::pair<int, int>>;  // [from, to) of each run in a row
  TSize size_;
  std::vector<Spans> rows_;
};

}  // namespace toolkit::core
