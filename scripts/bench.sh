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
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-bench}
script_start bench "bench: would build $build_dir (Release) and run $build_dir/bench/lampenring_bench" "$@"
bench_build lampenring_bench
exec "$build_dir/bench/lampenring_bench" "$@"
