// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The names a window definition may use for the toolkit's values: one table per enumeration,
// holding every value the headers declare, so that what a header offers can also be stored.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "toolkit/Classes.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"

namespace toolkit::core {

// Pairs the names of enumeration values with the values themselves and looks a value up by its
// name. Each enumeration has its own constant table, and Find walks that table from the front,
// comparing whole names with case. The tables are built at compile time and never change, so
// lookups share no mutable state and need no set-up.
template <class E, std::size_t N>
struct NameTable {
  // N is written out at each table and must match its list: too small does not compile, too large
  // leaves value-initialised entries with empty names at the end. The views point at string
  // literals, which live as long as the program.
  std::array<std::pair<std::string_view, E>, N> entries;

  [[nodiscard]] std::optional<E> Find(std::string_view name) const {
    for (const auto& [n, value] : entries) {
      if (n == name) return value;
    }
    // An unknown name gives an empty optional, which differs from a found value that happens to be
    // zero, so callers should test the optional and not the value.
    return std::nullopt;
  }
};

// The three opening braces are for the NameTable, its std::array and the array inside that.
inline constexpr NameTable<TFormBorderStyle, 4> kBorderStyles{{{
    {"bsNone", bsNone},
    {"bsSingle", bsSingle},
    {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog},
}}};

inline constexpr NameTable<TPosition, 4> kPositions{{{
    {"poDesignedPosition", poDesignedPosition},
    {"poDefault", poDefault},
    {"poScreenCenter", poScreenCenter},
    {"poDesktopCenter", poDesktopCenter},
}}};

inline constexpr NameTable<TFormStyle, 3> kFormStyles{{{
    {"fsNormal", fsNormal},
    {"fsStayOnTop", fsStayOnTop},
    {"fsSystemStayOnTop", fsSystemStayOnTop},
}}};

// A shape added here also needs a case in LayoutShape, whose switch has no default: without one
// the layout would have no rows.
inline constexpr NameTable<TShapeType, 4> kShapeTypes{{{
    {"stRectangle", TShapeType::stRectangle},
    {"stSquare", TShapeType::stSquare},
    {"stEllipse", TShapeType::stEllipse},
    {"stCircle", TShapeType::stCircle},
}}};

inline constexpr NameTable<TAccessibleRole, 6> kAccessibleRoles{{{
    {"arDefault", TAccessibleRole::arDefault},
    {"arNone", TAccessibleRole::arNone},
    {"arButton", TAccessibleRole::arButton},
    {"arToggleButton", TAccessibleRole::arToggleButton},
    {"arIndicator", TAccessibleRole::arIndicator},
    {"arStaticText", TAccessibleRole::arStaticText},
}}};

inline constexpr NameTable<TCursor, 5> kCursors{{{
    {"crDefault", crDefault},
    {"crArrow", crArrow},
    {"crCross", crCross},
    {"crIBeam", crIBeam},
    {"crHandPoint", crHandPoint},
}}};

inline constexpr NameTable<TMouseButton, 5> kMouseButtons{{{
    {"mbLeft", mbLeft},
    {"mbRight", mbRight},
    {"mbMiddle", mbMiddle},
    {"mbExtra1", mbExtra1},
    {"mbExtra2", mbExtra2},
}}};

inline constexpr NameTable<TFontPitch, 3> kFontPitches{{{
    {"fpDefault", TFontPitch::fpDefault},
    {"fpVariable", TFontPitch::fpVariable},
    {"fpFixed", TFontPitch::fpFixed},
}}};

inline constexpr NameTable<TFontQuality, 5> kFontQualities{{{
    {"fqDefault", TFontQuality::fqDefault},
    {"fqDraft", TFontQuality::fqDraft},
    {"fqProof", TFontQuality::fqProof},
    {"fqNonAntialiased", TFontQuality::fqNonAntialiased},
    {"fqAntialiased", TFontQuality::fqAntialiased},
}}};

// Case counts here too: "ansi_charset" is not found.
inline constexpr NameTable<TFontCharSet, 3> kFontCharSets{{{
    {"ANSI_CHARSET", TFontCharSet::ANSI_CHARSET},
    {"DEFAULT_CHARSET", TFontCharSet::DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", TFontCharSet::SYMBOL_CHARSET},
}}};

// These names share the prefix of kFormStyles, but the tables are separate, so "fsBold" is never
// found as a form style. One lookup gives one style; several styles take a lookup each.
inline constexpr NameTable<TFontStyle, 4> kFontStyles{{{
    {"fsBold", TFontStyle::fsBold},
    {"fsItalic", TFontStyle::fsItalic},
    {"fsUnderline", TFontStyle::fsUnderline},
    {"fsStrikeOut", TFontStyle::fsStrikeOut},
}}};

// The colour names, the plain ones and the system colours the toolkit resolves.
inline constexpr NameTable<TColor, 26> kColors{{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnText", clBtnText},
    {"cl3DLight", cl3DLight},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clDefault", clDefault},
    {"clNone", clNone},
}}};

}  // namespace toolkit::core
