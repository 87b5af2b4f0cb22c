#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# lampenring.exe's properties as Windows reads them from the executable: its icon has a square
# picture for every size Windows asks for (the largest as PNG), and in each the disc is round and
# in the middle; its version information names the maker and the copyright; its manifest says it
# is made for Windows 10 and 11.
#   tests/wine/exe_test.sh lampenring.exe
source "$(dirname "$0")/../packaging/lib.sh"
require wrestool icotool convert identify strings xmllint
exe=$1

# The icon group as an .ico file, the way Explorer puts it together.
if wrestool -x --type=group_icon --name=MAINICON "$exe" -o "$work/exe.ico" &&
   [[ -s $work/exe.ico ]]; then
  sizes=$(icotool -l "$work/exe.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
    xargs)
  expect_eq "the icon's sizes" "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256" "$sizes"
  icotool -x -o "$work" "$work/exe.ico"
  expect_eq "the 256 picture is stored as PNG" 1 \
    "$(for n in $(wrestool -l --type=icon "$exe" | sed -n 's/.*--name=\([0-9]*\).*/\1/p'); do
         wrestool -x --raw --type=icon --name="$n" "$exe" | head -c 4 | od -An -c | tr -d ' \n'
         echo
       done | grep -c '^211PNG$')"
  for picture in "$work"/exe_*.png; do
    size=$(identify -format '%w' "$picture")
    what="the ${size}x$size picture"
    expect_eq "$what is square" "${size}x$size" "$(identify -format '%wx%h' "$picture")"
    # What is drawn (alpha at least half): its box, and how much of the box it fills.
    mask=(convert "$picture" -alpha extract -threshold 50%)
    read -r w h x y < <("${mask[@]}" -format '%@' info: | tr 'x+' '  ')
    fill=$("${mask[@]}" -crop "${w}x$h+$x+$y" +repage -format '%[fx:mean]' info:)
    # Round: as wide as high, in the middle, and a circle's share (pi/4) of its box, not a
    # square's; in the smallest a circle of few pixels, its edge half covered, fills less.
    low=0.74
    ((size < 32)) && low=0.62
    expect "$what: the disc is as wide as high (${w}x$h)" test $((w - h)) -le 1 -a $((h - w)) -le 1
    expect "$what: the disc fills the picture (${w}x$h)" test $((2 * w)) -ge "$size"
    left=$x right=$((size - x - w)) top=$y bottom=$((size - y - h))
    expect "$what: the disc in the middle ($left $right $top $bottom)" test \
      $((left - right)) -le 1 -a $((right - left)) -le 1 -a $((top - bottom)) -le 1 -a $((bottom - top)) -le 1
    expect "$what: the disc is round (it fills $fill of its box)" \
      awk -v f="$fill" -v low="$low" 'BEGIN { exit !(f > low && f < 0.84) }'
  done
else
  fail "no icon group MAINICON in $exe"
fi

# The version information's strings are UTF-16: each name, then its value.
properties=$(wrestool -x --raw --type=version "$exe" | strings -el)
while IFS='|' read -r name value; do
  expect_eq "the property $name" "$value" "$(grep -A1 -x "$name" <<<"$properties" | sed -n 2p)"
done <<'PROPERTIES'
CompanyName|The Lampenring developers
LegalCopyright|Copyright (c) 2026 the Lampenring developers
ProductName|Lampenring
OriginalFilename|lampenring.exe
PROPERTIES

wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
expect_eq "the manifest names Windows 10 and 11 as its system" "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" \
  "$(xmllint --xpath "string(//*[local-name()='compatibility']/*[local-name()='application']/*[local-name()='supportedOS']/@Id)" "$work/manifest.xml")"

finish
