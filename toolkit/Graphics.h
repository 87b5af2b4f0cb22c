// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Colours, pens, brushes and fonts. Colours keep the 32-bit values of the Windows colour format
// (0x00BBGGRR, system colours 0x80000000 | index) so that game logic compares exact values; a
// system colour becomes a shade only when something is painted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/Classes.h"
#include "toolkit/core/Geometry.h"

namespace toolkit {

using TColor = std::uint32_t;

inline constexpr TColor clSystemColor = 0x80000000U;
inline constexpr TColor clBlack = 0x00000000U;
inline constexpr TColor clMaroon = 0x00000080U;
inline constexpr TColor clGreen = 0x00008000U;
inline constexpr TColor clOlive = 0x00008080U;
inline constexpr TColor clNavy = 0x00800000U;
inline constexpr TColor clPurple = 0x00800080U;
inline constexpr TColor clTeal = 0x00808000U;
inline constexpr TColor clGray = 0x00808080U;
inline constexpr TColor clSilver = 0x00C0C0C0U;
inline constexpr TColor clRed = 0x000000FFU;
inline constexpr TColor clLime = 0x0000FF00U;
inline constexpr TColor clYellow = 0x0000FFFFU;
inline constexpr TColor clBlue = 0x00FF0000U;
inline constexpr TColor clFuchsia = 0x00FF00FFU;
inline constexpr TColor clAqua = 0x00FFFF00U;
inline constexpr TColor clWhite = 0x00FFFFFFU;
inline constexpr TColor clScrollBar = clSystemColor | 0U;
inline constexpr TColor clWindow = clSystemColor | 5U;
inline constexpr TColor clWindowText = clSystemColor | 8U;
inline constexpr TColor clBtnFace = clSystemColor | 15U;
inline constexpr TColor clBtnText = clSystemColor | 18U;
inline constexpr TColor cl3DLight = clSystemColor | 22U;
inline constexpr TColor clInfoBk = clSystemColor | 24U;
inline constexpr TColor clInfoText = clSystemColor | 23U;
// "The parent's or the class's default": a label's default text colour, for example.
inline constexpr TColor clDefault = 0x20000000U;
// No colour at all; painted as the default.
inline constexpr TColor clNone = 0x1FFFFFFFU;

// Resolves a colour to the plain 0x00BBGGRR shade painted for it. A system colour never resolves
// to exactly white, since white is the transparency key of the disc windows.
[[nodiscard]] TColor ColorToRGB(TColor color);

// Looks a colour identifier ("clYellow") up; false if there is none of that name.
bool IdentToColor(const std::string& ident, TColor& color);

// The pixel painted for a colour: its shade, opaque.
[[nodiscard]] TPixel ColorToPixel(TColor color);

class TBrush {
 public:
  explicit TBrush(std::function<void()> changed) : changed_(std::move(changed)) {}
  [[nodiscard]] TColor GetColor() const { return color_; }
  void SetColor(TColor color);
  Prop<TBrush, TColor, &TBrush::GetColor, &TBrush::SetColor> Color{this};

 private:
  TColor color_ = clWhite;
  std::function<void()> changed_;
};

class TPen {
 public:
  explicit TPen(std::function<void()> changed) : changed_(std::move(changed)) {}
  [[nodiscard]] TColor GetColor() const { return color_; }
  void SetColor(TColor color);
  [[nodiscard]] int GetWidth() const { return width_; }
  void SetWidth(int width);
  Prop<TPen, TColor, &TPen::GetColor, &TPen::SetColor> Color{this};
  Prop<TPen, int, &TPen::GetWidth, &TPen::SetWidth> Width{this};

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  std::function<void()> changed_;
};

enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased };
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
// The Windows character set numbers.
enum class TFontCharSet : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2 };
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A font as a window definition states it; the painting side picks the real face.
struct TFontSpec {
  std::string Name = "default";
  int Height = 0;  // negative: character height in pixels, as stored; 0: the default size
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = clDefault;
  TFontCharSet CharSet = TFontCharSet::DEFAULT_CHARSET;
  TFontPitch Pitch = TFontPitch::fpDefault;
  TFontQuality Quality = TFontQuality::fqDefault;
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

}  // namespace toolkit
