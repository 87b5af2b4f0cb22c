// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a stored font asks for, the same on every platform: its faces in the order to try them and
// its height in pixels.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Graphics.h"

namespace toolkit::core {

// Arial and the faces made to its very metrics (fontconfig's own list of them): the labels are
// laid out for Arial, and text in any of these takes the same room. In a wider face they would
// be cut off.
inline constexpr std::array<std::string_view, 5> kArialMetricFaces = {
    "Arial", "Liberation Sans", "Arimo", "Albany AMT", "Albany"};

// The face the game carries (resources/fonts/), for a system that has none of the above.
inline constexpr std::string_view kCarriedFace = "Liberation Sans";

// The character height in pixels: as stored, whatever its sign, or 12 for the default size.
[[nodiscard]] int FontPixelHeight(const TFontSpec& font);

// The faces to try, in order: the stored one unless it is "default", then Arial and the faces
// with its metrics, then DejaVu Sans, which is on almost every Linux system, as a last resort.
// A leading '@' asks Windows for the vertical-writing variant of a face; Latin text looks the
// same in both, so the face itself is what is tried.
[[nodiscard]] std::vector<std::string> FaceCandidates(std::string_view stored);

}  // namespace toolkit::core
