#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test. Tests that need a screen start their own Xvfb (and
# openbox where stacking matters); the rest run on Qt's offscreen platform.
#   scripts/test.sh [--dry-run] [ctest arguments...]
#   BUILD_DIR=build-asan SANITIZE=1 scripts/test.sh   (the same under ASan, UBSan and LSan)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build}
script_start test "test: would build $build_dir and run ctest" "$@"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAMPENRING_WERROR=ON \
  -DLAMPENRING_SANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# A sanitized build's programs carry their sanitizer options (tests/sanitizer_defaults.cpp).
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
