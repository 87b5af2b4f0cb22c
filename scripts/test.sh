#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test. Tests that need a screen start their own Xvfb (and
# openbox where stacking matters); the rest run on Qt's offscreen platform. The build is the
# preset "linux-tests" of CMakePresets.json (with the Windows and the web build as they ship,
# "windows-tests" and "web-tests"), or "linux-asan" with SANITIZE.
#   scripts/test.sh [--dry-run] [ctest arguments...]
#   SANITIZE=ON scripts/test.sh   (build-asan: the same under ASan, UBSan and LSan)
#   BUILD_DIR=dir scripts/test.sh (another build directory)
#   LAMPENRING_TEST_TIME_SCALE=3 scripts/test.sh   (every wait of the tests 3 times as long, for
#                                 a slow machine; a sanitized build waits 3 times as long anyway)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
preset=linux-tests
[[ ${SANITIZE:-OFF} =~ ^(ON|on|1|true|TRUE|yes)$ ]] && preset=linux-asan
default_dir=build
[[ $preset == linux-asan ]] && default_dir=build-asan
build_dir=${BUILD_DIR:-$default_dir}
script_start test "test: would build $build_dir (the preset $preset) and run ctest" "$@"
cmake --preset "$preset" -B "$build_dir" >/dev/null
cmake --build "$build_dir"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# A sanitized build's programs carry their sanitizer options (tests/sanitizer_defaults.cpp).
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
