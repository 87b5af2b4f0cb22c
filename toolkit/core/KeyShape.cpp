// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A keyed window's shape, kept as the runs of each row.
#include "toolkit/core/KeyShape.h"

#include <algorithm>

namespace toolkit::core {

// Keeps, for each row of a window, the sorted half-open runs [from, to) of pixels that differ from
// the key colour. Reset must come first to size the rows; Update then replaces the part of each
// row that an area covers, and the other methods only read the rows. Runs in a row never touch or
// overlap, so two rows with the same pixels compare equal, which both Update's change test and the
// merging in Rects rely on.
void KeyShape::Reset(TSize size) {
  size_ = {std::max(size.width, 0), std::max(size.height, 0)};
  rows_.assign(static_cast<std::size_t>(size_.height),
               size_.width > 0 ? Spans{{0, size_.width}} : Spans{});
}

bool KeyShape::Update(const TRect& area, const TPixel* pixels, int stride, TPixel key) {
  // Clipping does not move `pixels`: its first pixel stays the unclipped area's corner. With
  // area.left = -3, a.left is 0 and each row starts three pixels in.
  const TRect a = area.Intersected({0, 0, size_.width, size_.height});
  if (a.Empty()) return false;
  // Alpha is forced to opaque here and in the comparisons, so only the colour bits decide.
  const TPixel wanted = key | 0xFF000000U;
  bool changed = false;
  Spans row;
  for (int y = a.top; y < a.bottom; ++y) {
    const TPixel* line =
        pixels + static_cast<std::ptrdiff_t>(y - area.top) * stride + (a.left - area.left);
    Spans& old = rows_[static_cast<std::size_t>(y)];
    row.clear();
    // What lies left of the area stays, cut at its edge...
    for (const auto& [from, to] : old) {
      if (from < a.left) row.emplace_back(from, std::min(to, a.left));
    }
    // ...the area itself as its pixels are now...
    int x = 0;
    const int width = a.Width();
    while (x < width) {
      while (x < width && (line[x] | 0xFF000000U) == wanted) ++x;
      const int start = x;
      while (x < width && (line[x] | 0xFF000000U) != wanted) ++x;
      if (x > start) {
        const int from = a.left + start;
        // Joins a run that reaches the edge. In a row [0, 10) with area 3 to 6 and the key at 4
        // alone, [0, 3) grows to [0, 4), and [5, 6) later grows to [5, 10).
        if (!row.empty() && row.back().second == from) {
          row.back().second = a.left + x;
        } else {
          row.emplace_back(from, a.left + x);
        }
      }
    }
    // ...and what lies right of it stays.
    for (const auto& [from, to] : old) {
      if (to <= a.right) continue;
      const int start = std::max(from, a.right);
      if (!row.empty() && row.back().second == start) {
        row.back().second = to;
      } else {
        row.emplace_back(start, to);
      }
    }
    if (row != old) {
      // The swap hands the old storage to `row`, which the next row clears and reuses.
      old.swap(row);
      changed = true;
    }
  }
  return changed;
}

bool KeyShape::Contains(TPoint p) const {
  if (p.y < 0 || p.y >= size_.height) return false;
  const Spans& row = rows_[static_cast<std::size_t>(p.y)];
  return std::any_of(row.begin(), row.end(),
                     [&](const auto& span) { return p.x >= span.first && p.x < span.second; });
}

bool KeyShape::Empty() const {
  return std::all_of(rows_.begin(), rows_.end(), [](const Spans& row) { return row.empty(); });
}

TRect KeyShape::BoundingRect() const {
  TRect box;
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    for (const auto& [from, to] : rows_[y]) {
      box = box.United({from, static_cast<int>(y), to, static_cast<int>(y) + 1});
    }
  }
  return box;
}

std::vector<TRect> KeyShape::Rects() const {
  std::vector<TRect> rects;
  std::size_t y = 0;
  while (y < rows_.size()) {
    std::size_t end = y + 1;
    while (end < rows_.size() && rows_[end] == rows_[y]) ++end;
    for (const auto& [from, to] : rows_[y]) {
      rects.push_back({from, static_cast<int>(y), to, static_cast<int>(end)});
    }
    // Rows y to end - 1 are done; a band without runs adds no rectangle.
    y = end;
  }
  return rects;
}

}  // namespace toolkit::core
