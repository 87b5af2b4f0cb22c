// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The bitmap a form's window is painted into, and the painter over it: the core's own painter
// over its pixels, with the text GDI draws into the same bitmap.
#include <algorithm>
#include <string>
#include <vector>

#include "Win32Backend.h"

namespace toolkit::win32 {

Canvas::Canvas() : dc_(CreateCompatibleDC(nullptr)) {}

Canvas::~Canvas() {
  if (original_ != nullptr) SelectObject(dc_, original_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void Canvas::Resize(TSize size) {
  if (size == size_ && (bitmap_ != nullptr || size.width <= 0 || size.height <= 0)) return;
  if (original_ != nullptr) SelectObject(dc_, original_);
  original_ = nullptr;
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  size_ = {std::max(size.width, 0), std::max(size.height, 0)};
  if (size_.width == 0 || size_.height == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size_.width;
  info.bmiHeader.biHeight = -size_.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) {
    size_ = {};
    return;
  }
  bits_ = static_cast<std::uint32_t*>(bits);
  original_ = SelectObject(dc_, bitmap_);
}

std::uint32_t* Canvas::Bits() {
  // GDI may still hold text it was asked to draw; the pixels written here must come after it.
  GdiFlush();
  return bits_;
}

CanvasPainter::CanvasPainter(Canvas& canvas) : PixelPainter(canvas.View()), dc_(canvas.Dc()) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

CanvasPainter::~CanvasPainter() {
  if (original_font_ != nullptr) SelectObject(dc_, original_font_);
  SelectClipRgn(dc_, nullptr);
  GdiFlush();
}

void CanvasPainter::SetClip(const TRect& clip) {
  PixelPainter::SetClip(clip);
  SelectClipRgn(dc_, nullptr);
  const TRect& inside = Clip();
  IntersectClipRect(dc_, inside.left, inside.top, inside.right, inside.bottom);
}

void CanvasPainter::DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                               std::string_view utf8) {
  if (Clip().Empty() || utf8.empty()) return;
  HGDIOBJ previous = SelectObject(dc_, FontFor(font));
  if (original_font_ == nullptr) original_font_ = previous;
  SetTextColor(dc_, ToCOLORREF(colour));
  const std::wstring text = Wide(utf8);
  // Each letter where the text's extent puts it (what the core lays lines out by): left to
  // itself, Wine draws the letters of a font without smoothing wider apart than it measures
  // them, and a line would run past its box.
  const int count = static_cast<int>(text.size());
  std::vector<int> ends(text.size());
  SIZE extent{};
  std::vector<int> advances;
  if (GetTextExtentExPointW(dc_, text.c_str(), count, 0, nullptr, ends.data(), &extent) != FALSE) {
    advances.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      advances[i] = ends[i] - (i == 0 ? 0 : ends[i - 1]);
  }
  ExtTextOutW(dc_, topLeft.x, topLeft.y, 0, nullptr, text.c_str(), static_cast<UINT>(count),
              advances.empty() ? nullptr : advances.data());
  // The core's own drawing goes straight into the pixels: whatever it draws next lies over the
  // text only once GDI has put the text there.
  GdiFlush();
}

}  // namespace toolkit::win32
