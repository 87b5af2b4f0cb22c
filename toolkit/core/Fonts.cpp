// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The faces and pixel heights of stored fonts.
#include "toolkit/core/Fonts.h"

namespace toolkit::core {

int FontPixelHeight(const TFontSpec& font) {
  if (font.Height == 0) return 12;
  return font.Height < 0 ? -font.Height : font.Height;
}

std::vector<std::string> FaceCandidates(std::string_view stored) {
  if (!stored.empty() && stored.front() == '@') stored.remove_prefix(1);
  std::vector<std::string> faces;
  if (stored != "default" && !stored.empty()) faces.emplace_back(stored);
  for (const std::string_view like : kArialMetricFaces) faces.emplace_back(like);
  faces.emplace_back("DejaVu Sans");
  return faces;
}

}  // namespace toolkit::core
