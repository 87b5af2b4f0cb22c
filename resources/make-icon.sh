#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Draws the application icon, a small board: the green disc with its maroon rim and the ring of
# seven grey lamps. lampenring.png, on a transparent 93x115 canvas, is what the program embeds;
# the square icons in icons/ are the same drawing, and lampenring.ico (Windows) holds the square
# ones Windows asks for, so that the disc stays round in every square slot. The results are
# committed, so building needs no ImageMagick; run this again after changing the picture.
#   resources/make-icon.sh
set -euo pipefail
cd "$(dirname "$0")"
[[ ${1:-} == -h || ${1:-} == --help ]] && { sed -n '4,9p' "$(basename "$0")"; exit 0; }

# The board disc is 400 pixels across with its lamps 100 across; in the 93x115 picture the disc
# is 91 across, so everything is the board's geometry scaled by 91/400, measured from the disc's
# centre, and `factor` times that for a larger picture.
lamp_offsets=(-110,-80 -126,32 -54,112 66,112 130,16 98,-88 -6,-136)

# The drawing for ImageMagick, centred at cx,cy (ImageMagick's pixel centres are whole numbers:
# 46 is the middle of 93 columns).
drawing() {
  local cx=$1 cy=$2 factor=$3
  awk -v cx="$cx" -v cy="$cy" -v k="$factor" -v offsets="${lamp_offsets[*]}" 'BEGIN {
    s = 0.2275 * k
    printf "-fill\n#68C05F\n-stroke\n#800000\n-strokewidth\n%g\n", 3 * k
    printf "-draw\ncircle %g,%g %g,%g\n", cx, cy, cx, cy - 44 * k
    printf "-fill\n#C8C8C8\n-stroke\n#E3E3E3\n-strokewidth\n%g\n", 2.5 * k
    n = split(offsets, o, " ")
    for (i = 1; i <= n; i++) {
      split(o[i], d, ",")
      x = cx + d[1] * s; y = cy + d[2] * s
      printf "-draw\ncircle %.2f,%.2f %.2f,%.2f\n", x, y, x, y - 10 * k
    }
  }'
}
draw() {  # draw WIDTH HEIGHT CX CY FACTOR OUTPUT
  local args
  mapfile -t args < <(drawing "$3" "$4" "$5")
  # PNG32: always 8-bit RGBA, whatever colours the picture happens to use.
  convert -size "$1x$2" xc:none "${args[@]}" -strip PNG32:"$6"
}

draw 93 115 46 57 1 lampenring.png

mkdir -p icons
# Icon themes want square pictures: the picture itself on 128x128, unscaled; the largest, for
# Windows' large icons, drawn at twice the size; the small ones scaled down from that.
convert lampenring.png -background none -gravity center -extent 128x128 -strip \
  PNG32:icons/lampenring-128.png
draw 256 256 127.5 127.5 2 icons/lampenring-256.png
for size in 64 48 40 32 24 20 16; do
  convert icons/lampenring-256.png -resize "${size}x${size}" -strip PNG32:"icons/lampenring-$size.png"
done

# What Windows picks from: every size of its title bars, task bar and Explorer views at 100 to
# 250 %, the 256 one as PNG inside, as Windows Vista and later read it (icoutils' icotool; the
# others as bitmaps, which every Windows reads).
ico_pngs=()
for size in 16 20 24 32 40 48 64; do ico_pngs+=("icons/lampenring-$size.png"); done
icotool -c -o lampenring.ico "${ico_pngs[@]}" -r icons/lampenring-256.png

# The page's icons in the sizes browsers ask of a web app (its manifest): 192 pixels, drawn at
# that size, not scaled up, and as the game draws, without smoothing, so that a few colours hold
# the picture and the file stays small; and every larger size as one SVG of the same picture.
mapfile -t args < <(drawing 96 96 1.5)
convert -size 192x192 xc:none +antialias "${args[@]}" -strip PNG8:icons/lampenring-192.png

svg=icons/lampenring.svg
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 128 128" shape-rendering="crispEdges">'
  echo '<circle cx="64" cy="64" r="44" fill="#68C05F" stroke="#800000" stroke-width="3"/>'
  for offset in "${lamp_offsets[@]}"; do
    awk -v o="$offset" 'BEGIN { split(o, d, ",");
      printf "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"10\" fill=\"#C8C8C8\" stroke=\"#E3E3E3\" stroke-width=\"2.5\"/>\n",
             64 + d[1] * 0.2275, 64 + d[2] * 0.2275 }'
  done
  echo '</svg>'
} > "$svg"
