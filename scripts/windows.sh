#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up and cross-builds Lampenring for 64-bit Windows with MinGW-w64 (the preset "windows" of
# CMakePresets.json, in build-windows): lampenring.exe, its installer
# lampenring-<version>-win64.exe and a zip. The tests under Wine play this very build.
#   scripts/windows.sh [--dry-run]   (--dry-run: say what would be installed and built, do nothing)
#   BUILD_DIR=dir scripts/windows.sh         (another build directory)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-windows}
script_start windows "windows: would cross-build $build_dir/lampenring.exe (the preset windows:\
 Release, MinGW-w64, static) and pack $build_dir/lampenring-*-win64.exe and .zip" "$@"
cmake --preset windows -B "$build_dir" >/dev/null
cmake --build "$build_dir"
exe=$build_dir/lampenring.exe
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
x86_64-w64-mingw32-strip -o "$stripped" "$exe"
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | sort -f | xargs)
echo "windows: $exe ($(($(stat -c %s "$stripped") / 1024)) KiB stripped; imports $imports)"
echo "windows: $(ls "$build_dir"/lampenring-*-win64.exe) (installer, German or English as" \
  "Windows speaks; /S installs silently)"
zip=$(ls "$build_dir"/lampenring-*-win64.zip)
echo "windows: $zip (at its top: $(cmake -E tar tf "$zip" | xargs))"
