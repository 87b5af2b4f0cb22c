#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds and packs Lampenring as a Debian package: build-package/lampenring_*.deb,
# its dependencies found by dpkg-shlibdeps. Install it with apt install ./build-package/...deb.
#   scripts/package.sh [--dry-run]   (--dry-run: say what would be installed and built, do nothing)
#   BUILD_DIR=build-deb scripts/package.sh   (another build directory)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-package}
script_start package \
  "package: would build $build_dir (Release, no tests) and pack $build_dir/lampenring_*.deb" "$@"
# Built with the flags Debian builds its packages with, hardening included (as dpkg-buildflags
# gives them to debian/rules), so that lintian finds the program hardened.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLAMPENRING_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build_dir"
rm -f "$build_dir"/lampenring_*.deb
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir" >/dev/null
rm -rf "$build_dir/_CPack_Packages"
deb=$(ls "$build_dir"/lampenring_*.deb)
echo "package: $deb"
echo "install: apt install ./$deb    remove: apt remove lampenring"
