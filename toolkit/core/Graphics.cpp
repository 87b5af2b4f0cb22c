// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Colours: the system colours' shades and the colour names; pens and brushes.
#include "toolkit/Graphics.h"

#include <array>
#include <optional>

#include "toolkit/core/Names.h"

namespace toolkit {

namespace {

// The classic Windows shades of the system colours, by index. Where Windows paints pure white
// (the window background, highlight text, ...) the table holds the next shade below it: white is
// the colour key of the disc windows, and a system colour must never punch a hole into one.
constexpr std::array<TColor, 31> kSystemShades = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 background (desktop)
    0xD1B499,  // 2 active caption
    0xDBCDBF,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFEFEFE,  // 5 window (white on Windows)
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xD77800,  // 13 highlight
    0xFEFEFE,  // 14 highlight text (white on Windows)
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFEFEFE,  // 20 button highlight (white on Windows)
    0x696969,  // 21 3-D dark shadow
    0xE3E3E3,  // 22 3-D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0xF0F0F0,  // 25 (unused index)
    0xCC6600,  // 26 hot light
    0xEAD1B9,  // 27 gradient active caption
    0xF2E4D7,  // 28 gradient inactive caption
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) != 0) {
    const TColor index = color & 0xFFU;
    return index < kSystemShades.size() ? kSystemShades.at(index) : kSystemShades.at(15);
  }
  if (color == clDefault || color == clNone) return kSystemShades.at(8);
  return color & 0x00FFFFFFU;
}

bool IdentToColor(const std::string& ident, TColor& color) {
  const std::optional<TColor> found = core::kColors.Find(ident);
  if (found) color = *found;
  return found.has_value();
}

TPixel ColorToPixel(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return 0xFF000000U | ((rgb & 0xFFU) << 16U) | (rgb & 0xFF00U) | ((rgb >> 16U) & 0xFFU);
}

void TBrush::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  if (changed_) changed_();
}

void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  if (changed_) changed_();
}

void TPen::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  if (changed_) changed_();
}

}  // namespace toolkit
