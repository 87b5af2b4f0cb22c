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

# The page's icons in the sizes browsers ask of a web app (its manifest): 192 pixels, drawn at
# that size, not scaled up, and as the game draws, without smoothing, so that a few colours hold
# the picture and the file stays small; and every larger size as one SVG of the same picture.
for size in 192; do
  read -r c r ring lamp_ring lamp s < <(awk -v n=$size -v scale=$scale 'BEGIN { k = n / 128;
    printf "%.2f %.2f %.2f %.2f %.2f %.4f\n", n / 2, 44 * k, 3 * k, 2.5 * k, 10 * k, scale * k }')
  web=(-fill '#68C05F' -stroke '#800000' -strokewidth "$ring"
       -draw "circle $c,$c $c,$(awk -v c="$c" -v r="$r" 'BEGIN { printf "%.2f", c - r }')")
  web+=(-fill '#C8C8C8' -stroke '#E3E3E3' -strokewidth "$lamp_ring")
  for offset in "${lamp_offsets[@]}"; do
    read -r x y < <(awk -v o="$offset" -v s="$s" -v c="$c" \
      'BEGIN { split(o, d, ","); printf "%.2f %.2f\n", c + d[1] * s, c + d[2] * s }')
    web+=(-draw "circle $x,$y $x,$(awk -v y="$y" -v l="$lamp" 'BEGIN { printf "%.2f", y - l }')")
  done
  convert -size "${size}x${size}" xc:none +antialias "${web[@]}" -strip PNG8:"icons/lampenring-$size.png"
done

svg=icons/lampenring.svg
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 128 128" shape-rendering="crispEdges">'
  echo '<circle cx="64" cy="64" r="44" fill="#68C05F" stroke="#800000" stroke-width="3"/>'
  for offset in "${lamp_offsets[@]}"; do
    awk -v o="$offset" -v s=$scale 'BEGIN { split(o, d, ",");
      printf "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"10\" fill=\"#C8C8C8\" stroke=\"#E3E3E3\" stroke-width=\"2.5\"/>\n",
             64 + d[1] * s, 64 + d[2] * s }'
  done
  echo '</svg>'
} > "$svg"
