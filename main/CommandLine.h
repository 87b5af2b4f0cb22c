// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What the game answers on its command line before it starts: --help and --version, and a wrong
// option, as GNU programs do.
#pragma once

#include <optional>

// The exit code when the command line was all there is to it (0 for --help and --version, 2 for
// an option the game does not know); nothing when the game is to start.
[[nodiscard]] std::optional<int> AnswerCommandLine(int argc, const char* const argv[]);
