// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The factor or scale the game is drawn at, and what has to fit on the screen.
#include "toolkit/core/Scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "toolkit/core/Definitions.h"
#include "toolkit/core/Json.h"

namespace toolkit::core {

int WholeFactor(double factor) {
  if (std::isnan(factor) || factor < 1) return 1;
  // Far beyond any screen: counted as the largest int, which no screen holds either.
  if (factor >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  const double whole = std::floor(factor);
  return static_cast<int>(factor - whole >= 0.75 ? whole + 1 : whole);
}

int LargestFittingFactor(TSize content, TSize screen) {
  if (content.width <= 0 || content.height <= 0) return 1;
  return std::max(1, std::min(screen.width / content.width, screen.height / content.height));
}

int FittedFactor(int asked, TSize screen) {
  if (asked <= 1) return 1;
  return std::min(asked, LargestFittingFactor(LargestDesignedClient(), screen));
}

TSize LargestDesignedClient() {
  TSize largest;
  for (const std::string_view definition : AllDefinitions()) {
    // The loader judges a definition when its form is made; here only sizes are wanted.
    const std::optional<JsonValue> form = ParseJson(definition);
    const JsonValue* properties = form ? form->Find("properties") : nullptr;
    if (properties == nullptr) continue;
    const auto number = [&](const char* name) {
      const JsonValue* found = properties->Find(name);
      return found != nullptr && found->IsWhole() && found->Whole() >= 0 &&
                     found->Whole() <= std::numeric_limits<int>::max()
                 ? static_cast<int>(found->Whole())
                 : 0;
    };
    largest.width = std::max(largest.width, number("ClientWidth"));
    largest.height = std::max(largest.height, number("ClientHeight"));
  }
  return largest;
}

double FittingScale(TSize layout, double deviceWidth, double deviceHeight, double preferred) {
  if (!(preferred > 0) || !std::isfinite(preferred)) preferred = 1;
  // A device of no room (or of no number) holds nothing.
  const auto room = [](double device) { return device > 0 ? device : 0.0; };
  double scale = preferred;
  if (layout.width > 0) scale = std::min(scale, room(deviceWidth) / layout.width);
  if (layout.height > 0) scale = std::min(scale, room(deviceHeight) / layout.height);
  return std::max(scale, kSmallestScale);
}

TSize ScreenAtScale(double deviceWidth, double deviceHeight, double scale) {
  if (!(scale > 0)) return {};
  // A layout that fits exactly is not lost to the last bit of a division.
  const auto whole = [&](double device) {
    const double pixels = std::floor((device > 0 ? device : 0.0) / scale + 1e-9);
    return pixels < std::numeric_limits<int>::max() ? static_cast<int>(pixels)
                                                    : std::numeric_limits<int>::max();
  };
  return {whole(deviceWidth), whole(deviceHeight)};
}

}  // namespace toolkit::core
