// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Keeping a placed window, a hint and the discs on the screen.
#include "toolkit/core/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "toolkit/core/Scaling.h"

namespace toolkit::core {

namespace {
int Nearest(int wanted, int size, int low, int high) {
  if (size >= high - low) return low;
  return std::clamp(wanted, low, high - size);
}
}  // namespace

TPoint PlaceOnScreen(TPoint wanted, TSize frame, const TRect& workArea) {
  if (workArea.Empty()) return wanted;
  return {Nearest(wanted.x, frame.width, workArea.left, workArea.right),
          Nearest(wanted.y, frame.height, workArea.top, workArea.bottom)};
}

TPoint PlaceHint(TPoint pointer, TSize size, const TRect& workArea) {
  TPoint at = pointer + TPoint{2, 16};
  if (workArea.Empty()) return at;
  at.x = std::clamp(at.x, workArea.left, std::max(workArea.left, workArea.right - size.width));
  if (at.y + size.height > workArea.bottom) at.y = pointer.y - 4 - size.height;
  return at;
}

namespace {

TRect Bounds(const std::vector<TRect>& rects) {
  TRect all;
  for (const TRect& r : rects) all = all.United(r);
  return all;
}

// The discs as a column, in the order of their left edges, top to bottom; empty if they do not
// stand in a row.
std::vector<TRect> AsColumn(const std::vector<TRect>& discs) {
  // By their left edges, the first given first where two share one: a few discs, put in place
  // one by one.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    auto at = order.end();
    while (at != order.begin() && discs[*(at - 1)].left > discs[i].left) --at;
    order.insert(at, i);
  }
  int width = 0;
  for (const TRect& d : discs) width = std::max(width, d.Width());
  std::vector<TRect> column(discs.size());
  int top = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TRect& disc = discs[order[i]];
    if (i > 0) {
      const TRect& before = discs[order[i - 1]];
      if (disc.left < before.right) return {};
      top += disc.left - before.right;
    }
    column[order[i]] = TRect::At({(width - disc.Width()) / 2, top}, disc.Size());
    top += disc.Height();
  }
  return column;
}

int Placed(double middle, int size, int screen) {
  const long wanted = std::lround(middle - size / 2.0);
  return static_cast<int>(std::clamp(wanted, 0L, static_cast<long>(std::max(screen - size, 0))));
}

}  // namespace

DiscLayout LayOutDiscs(const std::vector<TRect>& discs, ScreenFraction middle, double deviceWidth,
                       double deviceHeight, double preferred) {
  DiscLayout layout;
  std::vector<TRect> arranged = discs;
  const TRect row = Bounds(discs);
  layout.scale = FittingScale(row.Size(), deviceWidth, deviceHeight, preferred);
  if (discs.size() > 1) {
    const std::vector<TRect> column = AsColumn(discs);
    if (!column.empty()) {
      const double scale =
          FittingScale(Bounds(column).Size(), deviceWidth, deviceHeight, preferred);
      if (scale > layout.scale) {
        layout.scale = scale;
        layout.column = true;
        arranged = column;
      }
    }
  }
  layout.screen = ScreenAtScale(deviceWidth, deviceHeight, layout.scale);
  const TRect all = Bounds(arranged);
  const TPoint at{Placed(middle.x * layout.screen.width, all.Width(), layout.screen.width),
                  Placed(middle.y * layout.screen.height, all.Height(), layout.screen.height)};
  for (const TRect& disc : arranged) layout.topLefts.push_back(at + disc.TopLeft() - all.TopLeft());
  if (layout.screen.width > 0 && layout.screen.height > 0) {
    layout.middle = {(at.x + all.Width() / 2.0) / layout.screen.width,
                     (at.y + all.Height() / 2.0) / layout.screen.height};
  }
  return layout;
}

TPoint KeepInReach(TPoint topLeft, const TRect& disc, const TRect& screen) {
  if (screen.Empty()) return topLeft;
  const TPoint middle{(disc.left + disc.right) / 2, (disc.top + disc.bottom) / 2};
  const TPoint at = topLeft + middle;
  const TPoint kept{std::clamp(at.x, screen.left, screen.right - 1),
                    std::clamp(at.y, screen.top, screen.bottom - 1)};
  return topLeft + (kept - at);
}

}  // namespace toolkit::core
