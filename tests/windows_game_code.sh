#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What a Windows build will meet first: the game code against the real windows.h, whose macros
# share names with the game's own constants, and the toolkit's core with MinGW's headers alone
# (the JSON header reaches it through a directory of its own, never the host's /usr/include).
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++)
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I.)
for unit in shell/shell.cpp unit1/unit1.cpp unit2/unit2.cpp main/main.cpp; do
  "$compiler" "${flags[@]}" "$unit"
done
echo "windows: the game code compiles against windows.h"

json=$(mktemp -d)
trap 'rm -rf "$json"' EXIT
cp -r /usr/include/nlohmann "$json/"
for unit in toolkit/core/*.cpp; do
  "$compiler" "${flags[@]}" -isystem "$json" "$unit"
done
echo "windows: the toolkit's core compiles with MinGW"
