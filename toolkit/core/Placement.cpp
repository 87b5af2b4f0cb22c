// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Keeping a placed window, and a hint, on the screen, and on the monitor it belongs to.
#include "toolkit/core/Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

}  // namespace toolkit::core
