// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Bringing the windowing system up, once per process.
#pragma once

#include <string>

namespace toolkit::detail {

// Creates the Qt application object on first use, with 96-DPI device pixels whatever the
// desktop's scale, and on X11 even inside a Wayland session (through XWayland) unless the user
// chose a platform. A display that cannot be reached ends the process with one clear line.
void EnsureQApplication();

// Reports an error that stops the program before it could start, and ends the process with 1.
[[noreturn]] void FatalStartError(const std::string& message);

}  // namespace toolkit::detail
