// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
#include "toolkit/Graphics.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <utility>

#include "Native.h"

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

constexpr std::array<std::pair<const char*, TColor>, 26> kColorNames = {{
    {"clBlack", 0x000000},          {"clMaroon", 0x000080},
    {"clGreen", 0x008000},          {"clOlive", 0x008080},
    {"clNavy", 0x800000},           {"clPurple", 0x800080},
    {"clTeal", 0x808000},           {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},         {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},           {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},           {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},           {"clWhite", 0xFFFFFF},
    {"clScrollBar", clScrollBar},   {"clWindow", clWindow},
    {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
    {"clBtnText", clBtnText},       {"cl3DLight", cl3DLight},
    {"clInfoBk", clInfoBk},         {"clInfoText", clInfoText},
    {"clDefault", clDefault},       {"clNone", 0x1FFFFFFF},
}};

}  // namespace

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) != 0) {
    const TColor index = color & 0xFFU;
    return index < kSystemShades.size() ? kSystemShades.at(index) : kSystemShades.at(15);
  }
  if (color == clDefault) return kSystemShades.at(8);
  return color & 0x00FFFFFFU;
}

bool IdentToColor(const std::string& ident, TColor& color) {
  for (const auto& [name, value] : kColorNames) {
    if (ident == name) {
      color = value;
      return true;
    }
  }
  return false;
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

namespace detail {

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return {static_cast<int>(rgb & 0xFFU), static_cast<int>((rgb >> 8U) & 0xFFU),
          static_cast<int>((rgb >> 16U) & 0xFFU)};
}

QString ToQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont ToQFont(const TFontSpec& stored) {
  // A leading '@' asks Windows for the vertical-writing variant of a face; Latin text looks the
  // same in both, so the face itself is what counts here.
  QString name = ToQString(stored.Name);
  if (name.startsWith(u'@')) name.remove(0, 1);
  QStringList families;
  if (name != QLatin1String("default")) families << name;
  families << QStringLiteral("Arial") << QStringLiteral("Liberation Sans")
           << QStringLiteral("DejaVu Sans");
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(stored.Height == 0 ? 12 : (stored.Height < 0 ? -stored.Height : stored.Height));
  font.setBold(stored.Bold);
  font.setItalic(stored.Italic);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace detail
}  // namespace toolkit
