// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The faces a stored font is tried in and its height in pixels: what both builds draw text with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/core/Fonts.h"

namespace {

using toolkit::TFontSpec;
using toolkit::core::FaceCandidates;
using toolkit::core::FontPixelHeight;

TEST(FontsTest, AStoredFaceIsTriedFirstThenArialAndItsMetricTwinsThenDejaVu) {
  struct Case {
    const char* stored;
    std::vector<std::string> faces;
  };
  const std::vector<std::string> likes = {"Arial",      "Liberation Sans", "Arimo",
                                          "Albany AMT", "Albany",          "DejaVu Sans"};
  const auto with = [&](const std::string& first) {
    std::vector<std::string> faces{first};
    faces.insert(faces.end(), likes.begin(), likes.end());
    return faces;
  };
  const Case cases[] = {
      {"Tahoma", with("Tahoma")},
      {"@MS Gothic", with("MS Gothic")},  // the vertical variant's face itself
      {"default", likes},
      {"", likes},
      {"@", likes},
      {"Arial", with("Arial")},
  };
  for (const Case& c : cases) EXPECT_EQ(FaceCandidates(c.stored), c.faces) << c.stored;
}

TEST(FontsTest, TheCarriedFaceIsTriedBeforeTheLastResort) {
  // Carried where the system has none of Arial's twins, it is the one the candidates reach.
  const std::vector<std::string> faces = FaceCandidates("@Arial Unicode MS");
  const auto carried = std::find(faces.begin(), faces.end(), toolkit::core::kCarriedFace);
  ASSERT_NE(carried, faces.end());
  EXPECT_LT(carried - faces.begin(),
            std::find(faces.begin(), faces.end(), "DejaVu Sans") - faces.begin());
}

TEST(FontsTest, TheHeightIsInPixelsWhateverItsSignAndTwelveByDefault) {
  const int cases[][2] = {{-13, 13}, {13, 13}, {0, 12}, {-1, 1}};
  for (const auto& [stored, pixels] : cases) {
    TFontSpec font;
    font.Height = stored;
    EXPECT_EQ(FontPixelHeight(font), pixels) << stored;
  }
}

}  // namespace
