// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Keeping a placed window, a hint and the discs on the screen, and on the monitor they belong
// to.
#include "toolkit/core/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "toolkit/core/Scaling.h"

namespace toolkit::core {

namespace {

int Nearest(int wanted, int size, int low, int high) {
  if (size >= high - low) return low;
  return std::clamp(wanted, low, high - size);
}

std::int64_t Area(const TRect& rect) {
  return rect.Empty() ? 0 : std::int64_t{rect.Width()} * rect.Height();
}

// How far apart two rectangles are, squared; 0 where they touch or overlap.
std::int64_t Distance(const TRect& a, const TRect& b) {
  const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
  const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

// The primary monitor, else the first; none for an empty list.
const Monitor* Primary(const std::vector<Monitor>& monitors) {
  const auto primary =
      std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
  if (primary != monitors.end()) return &*primary;
  return monitors.empty() ? nullptr : &monitors.front();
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

Monitor MonitorOf(const TRect& window, const std::vector<Monitor>& monitors) {
  const Monitor* best = nullptr;
  std::int64_t bestShared = 0;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (const Monitor& monitor : monitors) {
    const std::int64_t shared = Area(window.Intersected(monitor.rect));
    const std::int64_t distance = shared > 0 ? 0 : Distance(window, monitor.rect);
    const bool better = shared > bestShared || (shared == bestShared && distance < bestDistance);
    const bool equal = shared == bestShared && distance == bestDistance;
    if (best == nullptr || better || (equal && monitor.primary)) {
      best = &monitor;
      bestShared = shared;
      bestDistance = distance;
    }
  }
  return best != nullptr ? *best : Monitor{};
}

Monitor StartMonitor(const std::vector<Monitor>& monitors, const TRect& desktop) {
  // Twice the centre, so that the middle of an odd number of pixels stays whole.
  const std::int64_t x = std::int64_t{desktop.left} + desktop.right;
  const std::int64_t y = std::int64_t{desktop.top} + desktop.bottom;
  const auto holds = [&](const Monitor& m) {
    return 2 * std::int64_t{m.rect.left} < x && x < 2 * std::int64_t{m.rect.right} &&
           2 * std::int64_t{m.rect.top} < y && y < 2 * std::int64_t{m.rect.bottom};
  };
  const Monitor* primary = Primary(monitors);
  if (primary == nullptr) return {};
  // Mirrored monitors hold it alike: the primary one first.
  if (holds(*primary)) return *primary;
  const auto holding = std::find_if(monitors.begin(), monitors.end(), holds);
  return holding != monitors.end() ? *holding : *primary;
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
