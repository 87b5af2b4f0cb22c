#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The game code compiles against the real windows.h, whose macros share names with the game's
# own constants: what a Windows build will meet first.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++)
for unit in shell/shell.cpp unit1/unit1.cpp unit2/unit2.cpp main/main.cpp; do
  "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I. "$unit"
done
echo "windows: the game code compiles against windows.h"
