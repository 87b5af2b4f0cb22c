#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The icon files: the 93x115 picture with real transparency, the theme icons made from it still
# show the same picture, and the Windows icon holds exactly the square theme icons of the sizes
# Windows asks for (make-icon.sh was run after the last change).
#   icon_test.sh SOURCE_DIR
source "$(dirname "$0")/lib.sh"
require file convert compare identify icotool
resources=$1/resources
png=$resources/lampenring.png

expect_eq "lampenring.png" "PNG image data, 93 x 115, 8-bit/color RGBA, non-interlaced" \
  "$(file -b "$png")"

# Transparent corners around an opaque board: green disc, maroon rim, a grey lamp.
while read -r x y want what; do
  expect_eq "lampenring.png at $x,$y ($what)" "$want" "$(png_pixel "$png" "$x" "$y")"
done <<'EOF'
0 0 00000000 corner
92 0 00000000 corner
0 114 00000000 corner
92 114 00000000 corner
46 57 68c05fff disc
46 13 800000ff rim
21 39 c8c8c8ff lamp
EOF

same_pixels() {  # same_pixels A B: every pixel equal, alpha included
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1)
  [[ $differing == 0 ]] || { echo "$2: $differing pixels differ from $1" >&2; return 1; }
}
# Each picture of the Windows icon is the theme icon of its size.
ico_sizes=(16 20 24 32 40 48 64 256)
icotool -x -o "$work" "$resources/lampenring.ico"
expect_eq "lampenring.ico: its sizes" "${ico_sizes[*]}" \
  "$(icotool -l "$resources/lampenring.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | xargs)"
for size in "${ico_sizes[@]}"; do
  expect "lampenring.ico: the $size picture is the theme icon's" same_pixels \
    "$resources/icons/lampenring-$size.png" "$(ls "$work"/lampenring_*_"${size}x${size}x32.png")"
done

for size in 16 20 24 32 40 48 64 128 256; do
  icon=$resources/icons/lampenring-$size.png
  expect_eq "theme icon $size" "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" \
    "$(file -b "$icon")"
  expect_eq "theme icon $size: corner" 00000000 "$(png_pixel "$icon" 0 0)"
  expect_eq "theme icon $size: centre" 68c05fff "$(png_pixel "$icon" $((size / 2)) $((size / 2)))"
done
# The largest theme icon is the picture itself, centred and not scaled.
expect "the 128x128 theme icon holds lampenring.png unscaled" \
  same_pixels "$png" "$resources/icons/lampenring-128.png[93x115+18+7]"

finish
