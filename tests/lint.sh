#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The code stays formatted and clang-tidy clean: every source file of the game and the toolkit.
#   tests/lint.sh BUILD_DIR
set -euo pipefail
build=$1
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files 'toolkit/*.cpp' 'toolkit/*.h' 'winapi/*' 'shell/*' 'unit1/*.cpp' \
  'unit1/*.h' 'unit2/*.cpp' 'unit2/*.h' 'main/*.cpp' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')
clang-format --dry-run --Werror "${sources[@]}"
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep -E '^(toolkit|winapi|shell|unit1|unit2|main)/.*\.cpp$')
# A back end this build does not compile (the Win32 one without MinGW, say) has no entry in the
# compile database to check it by: it is said, and left out.
mapfile -t units < <(for unit in "${units[@]}"; do
  if grep -Eq "\"file\"[[:space:]]*:[[:space:]]*\"[^\"]*/$unit\"" "$build/compile_commands.json"; then
    echo "$unit"
  else
    echo "lint: $unit is not built here; not checked by clang-tidy" >&2
  fi
done)
findings=$(printf '%s\n' "${units[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 | grep -E 'warning:|error:' || true)
if [[ -n $findings ]]; then
  echo "$findings"
  exit 1
fi
echo "lint: clean"
