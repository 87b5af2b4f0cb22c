// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The painter over pixels in memory: see PixelPainter.h.
#include "toolkit/core/PixelPainter.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit::core {

namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFFU;

}  // namespace

void PixelBuffer::Resize(TSize size) {
  const TSize wanted{std::max(size.width, 0), std::max(size.height, 0)};
  if (wanted == size_) return;
  size_ = wanted;
  const std::size_t count = Count();
  pixels_ = count == 0 ? nullptr : std::make_unique<std::uint32_t[]>(count);
}

std::uint32_t PixelBuffer::At(TPoint p) const {
  const std::size_t index = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(size_.width) +
                            static_cast<std::size_t>(p.x);
  if (index >= Count()) throw std::out_of_range("PixelBuffer::At");
  return pixels_[index];
}

PixelPainter::PixelPainter(PixelView target)
    : target_(target),
      clip_{0, 0, target.pixels == nullptr ? 0 : target.size.width,
            target.pixels == nullptr ? 0 : target.size.height} {}

void PixelPainter::SetClip(const TRect& clip) {
  clip_ = target_.pixels == nullptr
              ? TRect{}
              : clip.Intersected({0, 0, target_.size.width, target_.size.height});
}

void PixelPainter::FillRect(const TRect& area, TPixel colour) {
  const TRect r = area.Intersected(clip_);
  if (r.Empty()) return;
  const std::uint32_t value = colour & kColourBits;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* line = target_.Row(y);
    std::fill(line + r.left, line + r.right, value);
  }
}

void PixelPainter::DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) {
  const TRect r = TRect::At(topLeft, {width, rows}).Intersected(clip_);
  if (r.Empty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    const TPixel* from =
        pixels + static_cast<std::ptrdiff_t>(y - topLeft.y) * width + (r.left - topLeft.x);
    std::uint32_t* to = target_.Row(y) + r.left;
    for (int x = 0; x < r.Width(); ++x) {
      // Covered or left as it is, nothing between.
      if ((from[x] >> 24U) != 0) to[x] = from[x] & kColourBits;
    }
  }
}

void PixelPainter::DrawMask(TPoint topLeft, TSize size, const std::uint8_t* mask, TPixel colour) {
  const TRect r = TRect::At(topLeft, size).Intersected(clip_);
  if (r.Empty()) return;
  const std::uint32_t value = colour & kColourBits;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint8_t* from =
        mask + static_cast<std::ptrdiff_t>(y - topLeft.y) * size.width + (r.left - topLeft.x);
    std::uint32_t* to = target_.Row(y) + r.left;
    for (int x = 0; x < r.Width(); ++x) {
      if (from[x] != 0) to[x] = value;
    }
  }
}

}  // namespace toolkit::core
