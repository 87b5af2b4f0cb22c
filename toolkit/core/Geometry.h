// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Points, sizes and rectangles in whole pixels, and the 32-bit pixel the painters take.
#pragma once

#include <algorithm>
#include <cstdint>

namespace toolkit {

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
  friend TPoint operator+(TPoint a, TPoint b) { return {a.x + b.x, a.y + b.y}; }
  friend TPoint operator-(TPoint a, TPoint b) { return {a.x - b.x, a.y - b.y}; }
};

struct TSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Left and top are inside, right and bottom just outside, as GDI's rectangles.
struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static TRect At(TPoint topLeft, TSize size) {
    return {topLeft.x, topLeft.y, topLeft.x + size.width, topLeft.y + size.height};
  }
  [[nodiscard]] int Width() const { return right - left; }
  [[nodiscard]] int Height() const { return bottom - top; }
  [[nodiscard]] TPoint TopLeft() const { return {left, top}; }
  [[nodiscard]] TSize Size() const { return {Width(), Height()}; }
  [[nodiscard]] bool Empty() const { return right <= left || bottom <= top; }
  [[nodiscard]] bool Contains(TPoint p) const {
    return p.x >= left && p.y >= top && p.x < right && p.y < bottom;
  }
  [[nodiscard]] TRect Intersected(const TRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  [[nodiscard]] TRect United(const TRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A painted pixel, 0xAARRGGBB: alpha 0xFF covers what is below, 0 leaves it.
using TPixel = std::uint32_t;
inline constexpr TPixel kClearPixel = 0;

}  // namespace toolkit
