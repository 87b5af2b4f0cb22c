#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds and starts Lampenring.
#   scripts/play.sh [--dry-run]   (--dry-run: say what would be installed and built, do nothing)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
script_start play "play: would build build/lampenring and start it" "$@"
cmake --preset linux >/dev/null
cmake --build build --target lampenring
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "play: no desktop here (DISPLAY is not set); the game needs one" >&2
  exit 1
fi
exec build/lampenring
