// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The painter over pixels in memory: see PixelPainter.h.
#include "toolkit/core/PixelPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace toolkit::core {

namespace {

// Draws fills, pixel blocks, shapes and masks into a 32-bit picture. Game coordinates are first
// turned into picture pixels, then cut to the clip, which never reaches outside the target and is
// empty when there are no pixels; the drawing loops rely on that and check no bounds themselves.
// Source alpha only decides whether a pixel is written, and this mask drops it from the stored
// value. The layout cache and the row buffer are static and unlocked, shared by all painters, so
// painting belongs on one thread at a time.
constexpr std::uint32_t kColourBits = 0x00FFFFFFU;

// The shapes laid out at a scale's sizes, the last few kept: a board and a pattern disc are
// drawn from a handful of boxes, each laid out once as long as the scale stays.
const ShapeLayout& LaidOut(TSize box, int pen, TShapeType shape) {
  constexpr std::size_t kKept = 16;
  static std::array<ShapeLayout, kKept> kept;
  static std::size_t next = 0;
  for (const ShapeLayout& layout : kept) {
    // An empty rowStarts marks a slot not yet used, since LayoutShape always puts at least one
    // entry there.
    if (!layout.rowStarts.empty() && layout.box == box && layout.pen == pen &&
        layout.shape == shape) {
      return layout;
    }
  }
  // The slot laid out longest ago is replaced; a hit does not renew it. The returned reference
  // holds that layout only until its slot comes round again, so use it at once and don't keep it.
  ShapeLayout& fresh = kept.at(next);
  next = (next + 1) % kKept;
  fresh = LayoutShape(box, pen, shape);
  return fresh;
}

}  // namespace

void PixelBuffer::Resize(TSize size) {
  const TSize wanted{std::max(size.width, 0), std::max(size.height, 0)};
  if (wanted == size_) return;
  size_ = wanted;
  const std::size_t count = Count();
  // make_unique zeroes the array, which makes the picture black.
  pixels_ = count == 0 ? nullptr : std::make_unique<std::uint32_t[]>(count);
}

std::uint32_t PixelBuffer::At(TPoint p) const {
  const std::size_t index = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(size_.width) +
                            static_cast<std::size_t>(p.x);
  if (index >= Count()) throw std::out_of_range("PixelBuffer::At");
  return pixels_[index];
}

// A scale that is zero, negative or NaN becomes 1.
PixelPainter::PixelPainter(PixelView target, double scale)
    : target_(target),
      scale_(scale > 0 ? scale : 1),
      clip_{0, 0, target.pixels == nullptr ? 0 : target.size.width,
            target.pixels == nullptr ? 0 : target.size.height} {}

int ToPicture(int game, double scale) {
  if (scale == 1) return game;
  // Halves round away from zero: at 1.5, 1 becomes 2 and 3 becomes 5.
  return static_cast<int>(std::lround(game * scale));
}

int PixelPainter::ToPicture(int game) const {
  return core::ToPicture(game, scale_);
}

TPoint PixelPainter::ToPicture(TPoint game) const {
  return {ToPicture(game.x), ToPicture(game.y)};
}

TRect PixelPainter::ToPicture(const TRect& game) const {
  // Edges are rounded, not sizes, so neighbouring rectangles still meet without gap or overlap. At
  // 1.5, [0, 1) becomes [0, 2) and [1, 2) becomes [2, 3).
  return {ToPicture(game.left), ToPicture(game.top), ToPicture(game.right), ToPicture(game.bottom)};
}

void PixelPainter::SetClip(const TRect& clip) {
  // Replaces the previous clip rather than narrowing it.
  clip_ = target_.pixels == nullptr
              ? TRect{}
              : ToPicture(clip).Intersected({0, 0, target_.size.width, target_.size.height});
}

void PixelPainter::FillRect(const TRect& area, TPixel colour) {
  FillPicture(ToPicture(area), colour);
}

void PixelPainter::FillPicture(const TRect& area, TPixel colour) {
  const TRect r = area.Intersected(clip_);
  if (r.Empty()) return;
  const std::uint32_t value = colour & kColourBits;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* line = target_.Row(y);
    std::fill(line + r.left, line + r.right, value);
  }
}

void PixelPainter::DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) {
  const TRect r = ToPicture(TRect::At(topLeft, {width, rows})).Intersected(clip_);
  if (r.Empty()) return;
  if (scale_ == 1) {
    for (int y = r.top; y < r.bottom; ++y) {
      const TPixel* from =
          pixels + static_cast<std::ptrdiff_t>(y - topLeft.y) * width + (r.left - topLeft.x);
      std::uint32_t* to = target_.Row(y) + r.left;
      for (int x = 0; x < r.Width(); ++x) {
        // Covered or left as it is, nothing between.
        if ((from[x] >> 24U) != 0) to[x] = from[x] & kColourBits;
      }
    }
    return;
  }
  // The game pixel that a pixel of the picture lies in: the last whose left edge is at or
  // before it.
  const auto game = [this](int picture) {
    auto g = static_cast<int>(std::floor((picture + 0.5) / scale_));
    // Rounded edges can put the guess one too far. At 1.5, picture pixel 1 gives 1, but game pixel
    // 1 starts at 2, so the answer is 0.
    if (ToPicture(g) > picture) --g;
    return g;
  };
  for (int y = r.top; y < r.bottom; ++y) {
    const int row = std::clamp(game(y) - topLeft.y, 0, rows - 1);
    const TPixel* from = pixels + static_cast<std::ptrdiff_t>(row) * width;
    std::uint32_t* to = target_.Row(y);
    for (int x = r.left; x < r.right; ++x) {
      const TPixel p = from[std::clamp(game(x) - topLeft.x, 0, width - 1)];
      if ((p >> 24U) != 0) to[x] = p & kColourBits;
    }
  }
}

void PixelPainter::DrawShape(const TRect& box, const ShapeLayout& layout,
                             const TPixel (&colours)[3], const TRect& area) {
  if (scale_ == 1) {
    Painter::DrawShape(box, layout, colours, area);
    return;
  }
  const TRect picture = ToPicture(box);
  // A pen that exists stays at least one pixel wide at small scales.
  const int pen =
      layout.pen > 0 ? std::max(1, static_cast<int>(std::lround(layout.pen * scale_))) : 0;
  // The size depends on the position as well: at 1.5 a box 3 wide is 5 pixels wide from 0 but 4
  // from 1, so one shape may take several cached layouts.
  const ShapeLayout& fine = LaidOut(picture.Size(), pen, layout.shape);
  // Cutting to `picture` is required, as PaintRow indexes the layout's rows unchecked.
  const TRect r = ToPicture(area).Intersected(picture).Intersected(clip_);
  if (r.Empty()) return;
  static std::vector<TPixel> row;
  row.resize(static_cast<std::size_t>(r.Width()));
  for (int y = r.top; y < r.bottom; ++y) {
    // The runs of a row span the whole box, so every entry is overwritten and nothing stays from
    // the row before.
    fine.PaintRow(row.data(), y - picture.top, r.left - picture.left, r.Width(), colours);
    std::uint32_t* to = target_.Row(y) + r.left;
    for (int x = 0; x < r.Width(); ++x) {
      if ((row[static_cast<std::size_t>(x)] >> 24U) != 0) {
        to[x] = row[static_cast<std::size_t>(x)] & kColourBits;
      }
    }
  }
}

void PixelPainter::DrawMask(TPoint topLeft, TSize size, const std::uint8_t* mask, TPixel colour) {
  // `topLeft` is already in picture pixels and must not be scaled again.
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
