#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Draws the application icon, a small board: the green disc with its maroon rim and the ring of
# seven grey lamps, on a transparent 93x115 canvas. lampenring.png is what the program embeds;
# lampenring.ico (Windows) and the square theme icons in icons/ are made from it. The results are
# committed, so building needs no ImageMagick; run this again after changing the picture.
#   resources/make-icon.sh
set -euo pipefail
cd "$(dirname "$0")"
[[ ${1:-} == -h || ${1:-} == --help ]] && { sed -n '4,8p' "$(basename "$0")"; exit 0; }

# The board disc is 400 pixels across with its lamps 100 across; here the disc is 91 across, so
# everything is the board's geometry scaled by 91/400, measured from the disc's centre.
cx=46 cy=57 # ImageMagick's pixel centres are whole numbers: 46 is the middle of 93 columns
scale=0.2275
lamp_offsets=(-110,-80 -126,32 -54,112 66,112 130,16 98,-88 -6,-136)

draw=(-fill '#68C05F' -stroke '#800000' -strokewidth 3 -draw "circle $cx,$cy $cx,$((cy - 44))")
draw+=(-fill '#C8C8C8' -stroke '#E3E3E3' -strokewidth 2.5)
for offset in "${lamp_offsets[@]}"; do
  read -r x y < <(awk -v o="$offset" -v s=$scale -v cx=$cx -v cy=$cy \
    'BEGIN { split(o, d, ","); printf "%.2f %.2f\n", cx + d[1] * s, cy + d[2] * s }')
  draw+=(-draw "circle $x,$y $x,$(awk -v y="$y" 'BEGIN { printf "%.2f", y - 10 }')")
done

# PNG32: always 8-bit RGBA, whatever colours the picture happens to use.
convert -size 93x115 xc:none "${draw[@]}" -strip PNG32:lampenring.png
convert lampenring.png -strip lampenring.ico

# Icon themes want square pictures: pad to 128x128 without scaling, then scale that down.
mkdir -p icons
convert lampenring.png -background none -gravity center -extent 128x128 -strip \
  PNG32:icons/lampenring-128.png
for size in 48 32 16; do
  convert icons/lampenring-128.png -resize "${size}x${size}" -strip PNG32:"icons/lampenring-$size.png"
done
