#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up and cross-builds Lampenring for 64-bit Windows with MinGW-w64 (Release, in
# build-windows): lampenring.exe, its installer lampenring-<version>-win64.exe and a zip.
#   scripts/windows.sh [--dry-run]   (--dry-run: say what would be installed and built, do nothing)
#   BUILD_DIR=dir scripts/windows.sh         (another build directory)
#   SOURCE_DIR=path scripts/windows.sh       (another CMake project, built the same way; both
#                                             paths absolute or relative to the repository)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-windows}
source_dir=${SOURCE_DIR:-.}
script_start windows "windows: would cross-build $build_dir/lampenring.exe (Release, MinGW-w64,\
 static) and pack $build_dir/lampenring-*-win64.exe and .zip" "$@"
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
# The tests run on Linux (scripts/test.sh, the Windows build's under Wine); this build makes only
# what a Windows player gets.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DLAMPENRING_TESTS=OFF -DLAMPENRING_WERROR=ON >/dev/null
cmake --build "$build_dir"
rm -f "$build_dir"/lampenring-*-win64.exe "$build_dir"/lampenring-*-win64.zip
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir" >/dev/null
rm -rf "$build_dir/_CPack_Packages"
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
