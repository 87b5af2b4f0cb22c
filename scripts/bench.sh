#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds (Release, in build-bench) and runs the benchmark: the game's start, footprint,
# lamp press (inside the process, and seen on the screen at 1x and 2x) and window shape against
# their budgets, beside a bare Qt program. Takes a few minutes; exits 1 when a budget fails. Not
# part of the tests.
#   scripts/bench.sh [--dry-run] [--runs N] [--idle-runs N] [--idle-seconds S] [--repetitions N]
#                    [--presses N] [--no-forms] [--game PATH] [--baseline PATH]
#                    (build-bench/bench/lampenring_bench; BUILD_DIR picks another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-bench}
if [[ ${1:-} == --dry-run ]]; then
  scripts/setup.sh bench --dry-run
  echo "bench: would build $build_dir (Release) and run $build_dir/bench/lampenring_bench"
  exit 0
fi
[[ ${1:-} == -h || ${1:-} == --help ]] && { sed -n '4,10p' "$0"; exit 0; }
scripts/setup.sh bench
# Timed as shipped: optimised, and never with the sanitizers a test build may have left on.
configure=(-DCMAKE_BUILD_TYPE=Release -DLAMPENRING_BENCH=ON -DLAMPENRING_WERROR=ON
           -DLAMPENRING_SANITIZE=OFF)
# The benchmark needs no test framework: a new build directory leaves the tests out. One that is
# already configured keeps its own choice.
[[ -f $build_dir/CMakeCache.txt ]] || configure+=(-DLAMPENRING_TESTS=OFF)
cmake -S . -B "$build_dir" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$build_dir" --target lampenring_bench
exec "$build_dir/bench/lampenring_bench" "$@"
