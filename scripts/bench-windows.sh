#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds (Release, in build-bench) and runs the Windows benchmark: lampenring.exe under a
# warm Wine of its own against a bare Win32 window, its size and imports, and the lamp press inside
# the process, against their budgets. A few minutes; exits 1 when a budget fails. Not a test.
#   scripts/bench-windows.sh [--dry-run] [--runs N] [--presses N] [--game PATH] [--baseline PATH]
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --dry-run ]]; then
  # The benchmark's own build needs, and what the Wine tests run in (Wine, Xvfb, openbox).
  scripts/setup.sh bench --dry-run
  scripts/setup.sh test --dry-run
  echo "bench-windows: would build build-bench (Release) and run build-bench/bench/wine_bench"
  exit 0
fi
[[ ${1:-} == -h || ${1:-} == --help ]] && { sed -n '4,7p' "$0"; exit 0; }
scripts/setup.sh bench
scripts/setup.sh test
build_dir=${BUILD_DIR:-build-bench}
configure=(-DCMAKE_BUILD_TYPE=Release -DLAMPENRING_BENCH=ON -DLAMPENRING_WERROR=ON
           -DLAMPENRING_SANITIZE=OFF)
[[ -f $build_dir/CMakeCache.txt ]] || configure+=(-DLAMPENRING_TESTS=OFF)
cmake -S . -B "$build_dir" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$build_dir" --target wine_bench
exec "$build_dir/bench/wine_bench" "$@"
