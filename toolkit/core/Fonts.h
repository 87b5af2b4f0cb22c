// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a stored font asks for, the same on every platform: its faces in the order to try them and
// its height in pixels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Graphics.h"

namespace toolkit::core {

// The character height in pixels: as stored, whatever its sign, or 12 for the default size.
[[nodiscard]] int FontPixelHeight(const TFontSpec& font);

// The faces to try, in order: the stored one unless it is "default", then Arial and the faces
// that stand in for it where it is not installed. A leading '@' asks Windows for the
// vertical-writing variant of a face; Latin text looks the same in both, so the face itself is
// what is tried.
[[nodiscard]] std::vector<std::string> FaceCandidates(std::string_view stored);

}  // namespace toolkit::core
