// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The faces the Qt back end draws text in. The labels are laid out for Arial; where the system
// has neither Arial nor a face with its metrics (a minimal system, a build from source), the
// faces the game carries stand in, so that no label is cut off by a wider face.
#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <cstdio>
#include <deque>
#include <utility>

#include "QtBackend.h"
#include "toolkit/core/Fonts.h"

namespace toolkit::qt {

namespace {

// Qt fills its font database from fontconfig the first time any text is measured or drawn, which
// is what the caller is about to do; asking it for a family after that is a lookup in a table.
bool SystemHasArialMetrics() {
  for (const std::string_view face : core::kArialMetricFaces) {
    if (!QFontDatabase::styles(ToQString(face)).isEmpty()) return true;
  }
  return false;
}

// Embedded by toolkit/qt/CMakeLists.txt from resources/fonts/: the regular face for the pattern
// disc's button, the bold one for every label.
void AddCarriedFaces() {
  for (const char* path :
       {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
    const QResource face(QString::fromLatin1(path));
    if (QFontDatabase::addApplicationFontFromData(face.uncompressedData()) < 0) {
      std::fprintf(stderr, "lampenring: the face %s the game carries could not be loaded\n", path);
    }
  }
}

}  // namespace

const QFont& FontFor(const TFontSpec& stored) {
  // A handful of fonts in all; each is worked out once. A deque, for the references handed out
  // stay good as it grows.
  static std::deque<std::pair<TFontSpec, QFont>> fonts;
  for (const auto& [made, font] : fonts) {
    if (made == stored) return font;
  }
  // Before the first font is made, so that no face is ever looked up without them.
  static bool looked = false;
  if (!looked) {
    looked = true;
    if (!SystemHasArialMetrics()) AddCarriedFaces();
  }
  QStringList families;
  for (const std::string& face : core::FaceCandidates(stored.Name)) families << ToQString(face);
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(core::FontPixelHeight(stored));
  font.setBold(stored.Bold);
  font.setItalic(stored.Italic);
  font.setUnderline(stored.Underline);
  font.setStrikeOut(stored.StrikeOut);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  fonts.emplace_back(stored, font);
  return fonts.back().second;
}

}  // namespace toolkit::qt
