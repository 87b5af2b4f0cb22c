// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core's painter over a window's pixels in memory: clip, fills and pixels written straight
// into them, exactly, for every platform that shows a window from a picture of its own (a DIB, a
// canvas's image data, a test's array). Text is the platform's: it alone has the faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Raster.h"

namespace toolkit::core {

// Pixels that belong to someone else (a bitmap of the system's), 0x00RRGGBB each, top row first,
// `stride` pixels from one row to the next.
struct PixelView {
  std::uint32_t* pixels = nullptr;
  TSize size;
  int stride = 0;

  [[nodiscard]] std::uint32_t* Row(int y) const {
    return pixels + static_cast<std::ptrdiff_t>(y) * stride;
  }
};

// A window's pixels of its own: what a platform keeps when no system bitmap holds them.
class PixelBuffer {
 public:
  // That size, all black; what it held is gone unless the size stays.
  void Resize(TSize size);
  [[nodiscard]] TSize Size() const { return size_; }
  [[nodiscard]] PixelView View() { return {pixels_.get(), size_, size_.width}; }
  // Throws std::out_of_range outside the buffer's rows (as a vector's at()).
  [[nodiscard]] std::uint32_t At(TPoint p) const;
  [[nodiscard]] std::span<const std::uint32_t> Pixels() const { return {pixels_.get(), Count()}; }

 private:
  [[nodiscard]] std::size_t Count() const {
    return static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height);
  }

  TSize size_;
  // Not a vector: its fill goes element by element where the compiler inlines nothing (the web
  // build at -Oz), a good part of a millisecond for a board; a new array is cleared as one block.
  std::unique_ptr<std::uint32_t[]> pixels_;
};

// A game coordinate at `scale` in a picture's pixels: the nearest of them.
[[nodiscard]] int ToPicture(int game, double scale);

// Every pixel is 0x00RRGGBB in the picture: a painter's alpha says only whether it is written.
// The painter takes the game's coordinates and draws them `scale` times as large: at 1 exactly
// the pixels named; at any other scale every shape is laid out again at the picture's own
// resolution, and the platform's text is asked for at that size, so that nothing is a stretched
// picture. A game pixel's edges lie at the nearest of the picture's (ToPicture).
class PixelPainter : public backend::Painter {
 public:
  explicit PixelPainter(PixelView target, double scale = 1);

  void SetClip(const TRect& clip) override;
  void FillRect(const TRect& area, TPixel colour) override;
  // At another scale than 1 each pixel of the picture takes the game pixel it lies in.
  void DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) override;
  void DrawShape(const TRect& box, const ShapeLayout& layout, const TPixel (&colours)[3],
                 const TRect& area) override;

  // For a platform's text, in the picture's own pixels: a coverage mask of `size` (one byte a
  // pixel, row by row, 0 for none) laid at `topLeft`, every covered pixel in `colour`, nothing
  // between covered and not; and a fill.
  void DrawMask(TPoint topLeft, TSize size, const std::uint8_t* mask, TPixel colour);
  void FillPicture(const TRect& area, TPixel colour);

  // The clip in the picture's pixels.
  [[nodiscard]] const TRect& Clip() const { return clip_; }
  [[nodiscard]] const PixelView& Target() const { return target_; }
  [[nodiscard]] double Scale() const { return scale_; }
  // A game coordinate in the picture's pixels.
  [[nodiscard]] int ToPicture(int game) const;
  [[nodiscard]] TPoint ToPicture(TPoint game) const;
  [[nodiscard]] TRect ToPicture(const TRect& game) const;

 private:
  PixelView target_;
  double scale_;
  TRect clip_;
};

}  // namespace toolkit::core
