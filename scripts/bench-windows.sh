#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds (Release, in build-bench) and runs the Windows benchmark: lampenring.exe under a
# warm Wine of its own against a bare Win32 window, its size and imports, and the lamp press inside
# the process, against their budgets. A few minutes; exits 1 when a budget fails. Not a test.
#   scripts/bench-windows.sh [--dry-run] [--runs N] [--presses N] [--game PATH] [--baseline PATH]
#                            (BUILD_DIR picks another build directory)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-bench}
# The benchmark's own build needs, and what the Wine tests run in (Wine, Xvfb, openbox).
script_start "bench test" \
  "bench-windows: would build $build_dir (Release) and run $build_dir/bench/wine_bench" "$@"
bench_build wine_bench
exec "$build_dir/bench/wine_bench" "$@"
