# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sourced by the packaging checks. A check that fails says why and the script goes on, so that
# one run shows every problem; `finish` turns any failure into exit code 1.
set -uo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect WHAT COMMAND...: the command must succeed.
expect() {
  local what=$1
  shift
  "$@" || fail "$what"
}
# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
  [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"
}
finish() {
  if ((failures > 0)); then
    echo "$(basename "$0"): $failures failed" >&2
    exit 1
  fi
  echo "$(basename "$0"): ok"
}
# The exit code ctest reads as "skipped".
readonly SKIP=77

# require TOOL...: without them the check cannot run at all (scripts/setup.sh test installs them).
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/setup.sh test)" >&2; exit 1; }
  done
}

work=$(mktemp -d)
cleanups=()
on_exit() {
  local step
  for step in "${cleanups[@]}"; do eval "$step"; done
  rm -rf "$work"
}
trap on_exit EXIT

# A private X server; sets DISPLAY. -displayfd: the server picks a free display and writes its
# number once it takes clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  local pid=$! i
  cleanups+=("kill $pid 2>/dev/null; wait $pid 2>/dev/null")
  for ((i = 0; i < 100; i++)); do
    [[ $(wc -l <"$work/display") -ge 1 ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}

# The id of the visible window of that title, waiting up to 10 s; empty if none came.
wait_for_window() {
  local i id
  for ((i = 0; i < 100; i++)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# png_pixel FILE X Y: the pixel as RRGGBBAA (lower case hex).
png_pixel() {
  convert "$1" -alpha on -crop "1x1+$2+$3" +repage -depth 8 rgba:- | od -An -tx1 | tr -d ' \n'
}

# window_icon WINDOW OUT.png: the window's _NET_WM_ICON (the first picture in it) as a PNG.
# The property is width, height, then one ARGB value per pixel.
window_icon() {
  local values
  values=$(xprop -id "$1" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p' | tr -d ' ' |
           tr ',' '\n')
  [[ -n $values ]] || return 1
  local width height
  { read -r width; read -r height; } <<<"$values"
  tail -n +3 <<<"$values" | head -n $((width * height)) |
    LC_ALL=C awk '{ v = $1; a = int(v / 16777216); v -= a * 16777216; r = int(v / 65536)
                    v -= r * 65536; g = int(v / 256); printf "%c%c%c%c", r, g, v - g * 256, a }' |
    convert -size "${width}x$height" -depth 8 rgba:- PNG32:"$2"
}

# same_picture A B: the same size and the same pixels, give or take the rounding of a round trip
# through premultiplied alpha in half-transparent pixels.
same_picture() {
  local differing
  [[ $(identify -format %wx%h "$1") == "$(identify -format %wx%h "$2")" ]] ||
    { echo "$2 is $(identify -format %wx%h "$2"), $1 is $(identify -format %wx%h "$1")" >&2; return 1; }
  differing=$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1)
  [[ $differing == 0 ]] || { echo "$2: $differing pixels differ from $1" >&2; return 1; }
}
