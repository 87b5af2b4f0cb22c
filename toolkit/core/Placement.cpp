// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Keeping a placed window, and a hint, on the screen.
#include "toolkit/core/Placement.h"

#include <algorithm>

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

}  // namespace toolkit::core
