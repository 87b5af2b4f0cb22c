#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The real game on a private X server: its board window carries the icon from resources/, so
# the picture is embedded in the executable and set for the application.
#   window_icon_test.sh GAME SOURCE_DIR
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop convert compare identify
game=$1 icon=$2/resources/lampenring.png

start_xvfb
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
pid=$!
cleanups=("kill $pid 2>/dev/null; wait $pid 2>/dev/null" "${cleanups[@]}")
if board=$(wait_for_window Lampenring); then
  if window_icon "$board" "$work/icon.png"; then
    expect "the board's window icon is lampenring.png" same_picture "$icon" "$work/icon.png"
  else
    fail "the board window has no _NET_WM_ICON"
  fi
else
  cat "$work/game.log" >&2
  fail "no board window"
fi
finish
