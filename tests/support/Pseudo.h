// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The pseudo-language of the form tests: every text of the catalogues' template as German has
// it, 40 % longer and with marked letters (po/pseudo.py), built into the form tests alone
// (tests/CMakeLists.txt), as localisation testing lengthens texts to see whether they still fit.
#pragma once

#include <span>

#include "toolkit/core/Catalogue.h"

namespace testing_support {

inline constexpr const char* kPseudoLanguage = "qps";

// Defined in the source the build generates from the pseudo-language's catalogue.
std::span<const toolkit::core::CatalogueData> PseudoCatalogues();

// Makes the pseudo-language known to the program, once.
inline void AddPseudoLanguage() {
  static const bool added = [] {
    for (const toolkit::core::CatalogueData& data : PseudoCatalogues()) {
      toolkit::core::AddCatalogue(data);
    }
    return true;
  }();
  static_cast<void>(added);
}

}  // namespace testing_support
