#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Windows zip as a player unpacks it: the game and its three texts at the top and nothing
# else, the texts as Notepad reads them (UTF-8 with a byte order mark, CRLF) and about the game,
# and the game started from the unpacked folder under the test run's Wine shows its board.
#   tests/wine/zip_test.sh WINE_SESSION SESSION_DIR lampenring-VERSION-win64.zip
set -euo pipefail
session_tool=$1
session=$2
zip=$(realpath "$3")
fail() { echo "zip_test: $*" >&2; exit 1; }

[[ $(basename "$zip") =~ ^lampenring-[0-9]+\.[0-9]+\.[0-9]+-win64\.zip$ ]] ||
  fail "the zip is named $(basename "$zip")"
listing=$(cmake -E tar tf "$zip" | LC_ALL=C sort | xargs)
[[ $listing == "LICENSE.txt LIESMICH.txt README.txt lampenring.exe" ]] ||
  fail "the zip holds: $listing"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
# file, a line every text of it must have
texts=(
  "LICENSE.txt|Copyright (c) 2026 the Lampenring developers"
  "LICENSE.txt|Permission is hereby granted, free of charge"
  "LIESMICH.txt|Lampenring"
  "LIESMICH.txt|Ein Klick auf eine"
  "LIESMICH.txt|Apps & Features"
  "README.txt|Lampenring"
  "README.txt|A click on a lamp"
  "README.txt|Apps & features"
)
for entry in "${texts[@]}"; do
  IFS='|' read -r name words <<<"$entry"
  file=$unpacked/$name
  [[ $(head -c 3 "$file" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    fail "$name does not begin with UTF-8's byte order mark"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$name is not UTF-8"
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  [[ $lines -gt 0 && $crlf == "$lines" ]] || fail "$name: $crlf of its $lines lines end in CRLF"
  [[ $(tr -cd '\r' <"$file" | wc -c) == "$lines" ]] || fail "$name has a CR inside a line"
  grep -qF "$words" "$file" || fail "$name does not say '$words'"
done
grep -q 'ü' "$unpacked/LIESMICH.txt" || fail "LIESMICH.txt has lost its umlauts"

# The game from the unpacked folder: static, it needs nothing beside it.
display=$(grep '^DISPLAY=' "$session/session.env" | cut -d= -f2-)
"$session_tool" run "$session" "$unpacked/lampenring.exe" >/dev/null 2>&1 &
game=$!
shown=no
for _ in $(seq 200); do
  # The window list read whole: grep -q would cut it off.
  if [[ $(xwininfo -display "$display" -root -tree) == *'"Lampenring"'* ]]; then
    shown=yes
    break
  fi
  if ! kill -0 "$game" 2>/dev/null; then break; fi
  sleep 0.1
done
"$session_tool" run "$session" taskkill /f /im lampenring.exe >/dev/null 2>&1 || true
wait "$game" || true
[[ $shown == yes ]] || fail "lampenring.exe from the zip showed no board"
echo "zip_test: four files at the top, the texts CRLF UTF-8 with BOM, the game starts from it"
