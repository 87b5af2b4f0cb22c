#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Takes the README's screenshot from the real game in a private Xvfb: all seven lamps pressed, the
# message closed with Return, then both discs cut from the screen, the desktop around them clear.
#   scripts/screenshot.sh [--dry-run] [OUTPUT.png]   (default: docs/screenshot.png)
#   BUILD_DIR=build-res scripts/screenshot.sh        (the game of another build directory)
#   GAME=path/to/lampenring scripts/screenshot.sh    (that executable as it is, nothing built)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
[[ ${1:-} == -h || ${1:-} == --help ]] && { script_help; exit 0; }
dry_run=false
[[ ${1:-} == --dry-run ]] && { dry_run=true; shift; }
# OUTPUT and GAME as the caller means them, before moving to the top of the tree.
[[ -n ${1:-} ]] && output=$(realpath -m -- "$1")
[[ -n ${GAME:-} ]] && GAME=$(realpath -m -- "$GAME")
cd "$(dirname "$0")/.."
output=${output:-docs/screenshot.png}
build_dir=${BUILD_DIR:-build}
game=${GAME:-$build_dir/lampenring}

missing=()
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if $dry_run; then
  ((${#missing[@]} == 0)) || echo "screenshot: missing ${missing[*]} (scripts/setup.sh test installs them)"
  [[ -n ${GAME:-} ]] || echo "screenshot: would build $game if needed"
  echo "screenshot: would play $game in a private Xvfb and write $output"
  exit 0
fi
if ((${#missing[@]} > 0)); then
  echo "screenshot: missing ${missing[*]}; scripts/setup.sh test installs them" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb_pid='' game_pid=''
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

build() {
  [[ -f $build_dir/CMakeCache.txt ]] ||
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo || return
  cmake --build "$build_dir" --target lampenring
}
if [[ -z ${GAME:-} ]] && ! build >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "screenshot: building $game failed" >&2
  exit 1
fi

# -displayfd: the server picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ $(wc -l <"$work/display") -ge 1 ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
mkdir -m 700 "$work/runtime"

XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
game_pid=$!

# The visible window of that title (WM_NAME); waits up to 10 s.
wait_for_window() {
  local id
  for ((i = 0; i < 100; i++)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "screenshot: no window '$1' appeared; the game said:" >&2
  cat "$work/game.log" >&2
  return 1
}
# "X Y" of a window's top-left corner on the screen.
window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                           END { print x, y }'
}

board=$(wait_for_window Lampenring)
read -r bx by < <(window_origin "$board")
# The lamps' centres in the board's client area: pressing each once lights all seven.
for lamp in 98,124 82,236 154,316 274,316 338,220 306,116 202,68; do
  xdotool mousemove $((bx + ${lamp%,*})) $((by + ${lamp#*,})) click 1
  sleep 0.1
done
message=$(wait_for_window Information)
xdotool windowfocus --sync "$message" key Return
pattern=$(wait_for_window Form2)
# The board moves to the middle of the screen once the message is gone.
screen_width=$(xwininfo -root | awk '/^ *Width:/ { print $2 }')
for ((i = 0; i < 100; i++)); do
  read -r bx by < <(window_origin "$board")
  ((bx == screen_width / 2)) && ! xdotool search --onlyvisible --name '^Information$' >/dev/null &&
    break
  sleep 0.1
done
((bx == screen_width / 2)) || { echo "screenshot: the board did not move aside" >&2; exit 1; }
read -r px py < <(window_origin "$pattern")
sleep 0.5  # the last repaint

# The two discs (400 across: the pattern's at 10,8 of its window, the board's at 8,4 of its own)
# with a margin of 4; the desktop around them becomes transparent.
left=$((px + 10 - 4)) top=$(((py + 8 < by + 4 ? py + 8 : by + 4) - 4))
right=$((bx + 408 + 4)) bottom=$(((py + 408 > by + 404 ? py + 408 : by + 404) + 4))
width=$((right - left)) height=$((bottom - top))
import -window root "$work/screen.png"
mkdir -p "$(dirname "$output")"
convert "$work/screen.png" -crop "${width}x${height}+${left}+${top}" +repage \
  -alpha set -fill none -draw 'color 0,0 floodfill' -strip PNG32:"$output"
echo "screenshot: wrote $output (${width}x${height})"
