#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# scripts/screenshot.sh against the real game: the picture shows both discs in the pattern
# stage (task labels gone, the board cleared, one to five lamps lit on the pattern) with the
# desktop around them transparent.
#   screenshot_test.sh SOURCE_DIR GAME
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xwininfo import convert
shot=$work/shot.png

if ! GAME=$2 "$1/scripts/screenshot.sh" "$shot" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  fail "scripts/screenshot.sh"
  finish
fi

# The picture starts 4 pixels left of the pattern disc and 4 above the board's disc, which is
# 420 pixels to the right of the pattern's window; the discs' offsets in their windows come
# from the window definitions (pattern disc at 10,8, board disc at 8,4).
expect_eq "size" 826x412 "$(identify -format %wx%h "$shot")"
pattern() { echo $(($1 - 6)) $(($2)); }     # a point of the pattern window, in the picture
board() { echo $(($1 + 414)) $(($2)); }     # a point of the board window, in the picture
picture() { echo "$1" "$2"; }
while read -r what want window x y; do
  read -r px py < <("$window" "$x" "$y")
  expect_eq "$what at $px,$py" "$want" "$(png_pixel "$shot" "$px" "$py")"
done <<'EOF'
corner 00000000 picture 0 0
corner 00000000 picture 825 411
between-the-discs 00000000 board 0 204
pattern-disc e3c49dff pattern 210 150
pattern-rim 800000ff pattern 210 12
board-disc 68c05fff board 208 204
board-rim 800000ff board 208 8
board-lamp-2-off c8c8c8ff board 98 124
board-lamp-3-off c8c8c8ff board 82 236
board-lamp-4-off c8c8c8ff board 154 316
board-lamp-5-off c8c8c8ff board 274 316
board-lamp-6-off c8c8c8ff board 338 220
board-lamp-7-off c8c8c8ff board 306 116
board-lamp-8-off c8c8c8ff board 202 68
EOF

# Pattern lamps: each off or on, one to five of them on.
lit=0
for lamp in 106,130 82,242 162,330 274,322 338,234 314,130 210,74; do
  read -r px py < <(pattern "${lamp%,*}" "${lamp#*,}")
  colour=$(png_pixel "$shot" "$px" "$py")
  case $colour in
    ffff00ff) lit=$((lit + 1)) ;;
    c8c8c8ff) ;;
    *) fail "pattern lamp at $px,$py is $colour, neither on nor off" ;;
  esac
done
((lit >= 1 && lit <= 5)) || fail "$lit pattern lamps are lit"

# The task ("Schalte mit sieben / Klicks alle Lampen an!") is gone from the board: no black
# text left where its two labels were.
read -r lx ly < <(board 136 208)
dark=$(convert "$shot" -crop "154x42+$lx+$ly" +repage -alpha off -fill white +opaque black \
         -format '%[fx:round((1 - mean) * w * h)]' info:)
expect_eq "black pixels where the task was" 0 "$dark"

finish
