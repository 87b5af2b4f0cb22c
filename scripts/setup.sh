#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Installs what Lampenring needs and is not there yet (Debian 12, apt-get). As root, or through
# sudo. Quick when everything is already installed.
#   scripts/setup.sh play|test|bench|package|windows|web [--dry-run]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

purpose=${1:-play}
dry_run=false
[[ ${2:-} == --dry-run ]] && dry_run=true

# gettext: msgfmt compiles the catalogues of po/ into every build.
build=(cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev nlohmann-json3-dev gettext)
run=(fonts-liberation fonts-dejavu-core)
tests=(googletest libgtest-dev xvfb xauth openbox libx11-dev libxext-dev libxtst-dev x11-utils
       xdotool imagemagick strace desktop-file-utils appstream man-db binutils-mingw-w64-x86-64
       dpkg-dev file clang-format clang-tidy
       g++-mingw-w64-x86-64-posix libxml2-utils lintian reuse x11-xserver-utils dbus
       mutter kwin-x11 kwin-style-breeze metacity wine wine64 nsis zip fontconfig icoutils
       at-spi2-core python3-pyatspi orca speech-dispatcher locales
       emscripten llvm fonttools python3-brotli chromium chromium-driver libpng-dev
       firefox-esr webkit2gtk-driver)

case $purpose in
  play) wanted=("${build[@]}" "${run[@]}") ;;
  test) wanted=("${build[@]}" "${run[@]}" "${tests[@]}") ;;
  bench) wanted=("${build[@]}" "${run[@]}" xvfb x11-utils libx11-dev libxtst-dev libxext-dev
                 libbenchmark-dev) ;;
  package) wanted=("${build[@]}" "${run[@]}" dpkg-dev file) ;;
  # The cross-build for Windows (scripts/windows.sh): MinGW-w64, the JSON header, NSIS for the
  # installer; and Wine to start the exe here.
  windows) wanted=(cmake ninja-build nlohmann-json3-dev gettext g++-mingw-w64-x86-64-posix
                   binutils-mingw-w64-x86-64 nsis wine wine64 fonts-liberation) ;;
  # The page (scripts/web.sh): Emscripten; LLVM's own llvm-nm and llvm-cxxfilt, by which the
  # build finds the functions that may catch; and fonttools to cut the carried face down for it.
  web) wanted=(cmake ninja-build nlohmann-json3-dev gettext emscripten llvm fonttools
               python3-brotli) ;;
  -h|--help) script_help; exit 0 ;;
  *) echo "setup.sh: unknown purpose '$purpose' (play, test, bench, package, windows or web)" >&2
     exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  echo "setup: everything for '$purpose' is installed"
  exit 0
fi
echo "setup: installing ${missing[*]}"
$dry_run && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
