// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The window definitions built into the program, looked up by form class.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace toolkit::core {

// The stored definition of a form class, if the program holds one. Each program defines this
// function once, in a source the build generates from its definition files
// (toolkit/core/Definitions.cmake).
std::optional<std::string_view> FindDefinition(std::string_view formClass);

// Every stored definition the program holds, defined in the same source.
std::vector<std::string_view> AllDefinitions();

}  // namespace toolkit::core
