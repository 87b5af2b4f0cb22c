#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# CHANGELOG.md into Debian's changelog (resources/changelog.cmake): a fixture of three releases
# read back by dpkg-parsechangelog, the weekdays of its dates against date(1) over a century, and
# the mistakes in a changelog that must stop the build instead of shipping.
#   changelog_test.sh SOURCE_DIR
source "$(dirname "$0")/lib.sh"
require cmake dpkg-parsechangelog date
module=$1/resources/changelog.cmake
maintainer="Lampenring developers <dev@lampenring.example>"

# convert MD VERSION: the Debian changelog on stdout, the release date in $work/date.
convert() {
  cat >"$work/convert.cmake" <<CMAKE
include("$module")
lampenring_read_changelog("$1" "$2" date debian lampenring "$maintainer")
file(WRITE "$work/date" "\${date}")
file(WRITE "$work/debian" "\${debian}")
CMAKE
  cmake -P "$work/convert.cmake" && cat "$work/debian"
}
# entries FIELD: that field of every entry of $work/changelog, newest first, joined by '|'.
entries() {
  dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 | sed -n "s/^$1: //p" |
    paste -sd '|'
}

cat >"$work/good.md" <<'MD'
# Changelog

Newest first.

## 2.1.0 (2028-02-29)

- A lamp; and its neighbours
  switch together.


- Second item.

## 2.0.0 (2027-01-03)

A paragraph
over two lines.

Another one.

## 1.0.0 (2026-12-31)

The first release.
MD
if convert "$work/good.md" 2.1.0 >"$work/changelog" 2>"$work/cmake.log"; then
  expect_eq "release date" 2028-02-29 "$(cat "$work/date")"
  expect_eq "versions" "2.1.0|2.0.0|1.0.0" "$(entries Version)"
  expect_eq "dates" "Tue, 29 Feb 2028 00:00:00 +0000|Sun, 03 Jan 2027 00:00:00 +0000|$(
    )Thu, 31 Dec 2026 00:00:00 +0000" "$(entries Date)"
  expect_eq "maintainers" "$maintainer|$maintainer|$maintainer" "$(entries Maintainer)"
  parse_errors=$(dpkg-parsechangelog -l "$work/changelog" --all 2>&1 >/dev/null)
  [[ -z $parse_errors ]] || fail "dpkg-parsechangelog: $parse_errors"
  expected=$(
    cat <<DEB
lampenring (2.1.0) unstable; urgency=medium

  * A lamp; and its neighbours
    switch together.

  * Second item.

 -- $maintainer  Tue, 29 Feb 2028 00:00:00 +0000

lampenring (2.0.0) unstable; urgency=medium

  A paragraph
  over two lines.

  Another one.

 -- $maintainer  Sun, 03 Jan 2027 00:00:00 +0000

lampenring (1.0.0) unstable; urgency=medium

  The first release.

 -- $maintainer  Thu, 31 Dec 2026 00:00:00 +0000
DEB
  )
  expect_eq "Debian changelog" "$expected" "$(cat "$work/changelog")"
else
  cat "$work/cmake.log" >&2
  fail "a good changelog does not convert"
fi

# Weekdays: every 37th day from 1999 to 2101, across leap years, 2000 (one) and 2100 (none).
for ((day = 0; day <= 37300; day += 37)); do echo "@$((946080000 + day * 86400))"; done |
  LC_ALL=C date -u -f - '+%F %a' >"$work/weekdays.want"
cat >"$work/weekdays.cmake" <<CMAKE
include("$module")
file(STRINGS "$work/weekdays.want" lines)
foreach(line IN LISTS lines)
  string(SUBSTRING "\${line}" 0 10 iso)
  _lampenring_weekday("\${iso}" weekday)
  message("\${iso} \${weekday}")
endforeach()
CMAKE
cmake -P "$work/weekdays.cmake" >"$work/weekdays" 2>&1 || fail "weekdays: $(tail -n3 "$work/weekdays")"
[[ $(wc -l <"$work/weekdays.want") -gt 1000 ]] || fail "too few days: $(wc -l <"$work/weekdays.want")"
wrong=$(diff "$work/weekdays.want" "$work/weekdays" | grep '^[<>]' | head -n 10)
[[ -z $wrong ]] || fail "weekdays differ from date(1)'s (<) :"$'\n'"$wrong"

# Each mistake stops the conversion, saying what is wrong.
release() { printf '## %s (%s)\n\nText.\n\n' "$1" "$2"; }
while IFS='|' read -r what version said; do
  case $what in
    "newest is not VERSION") release 1.0.0 2026-12-31 ;;
    "older release above") release 1.0.0 2026-12-31 && release 1.1.0 2027-01-01 ;;
    "same date twice") release 1.1.0 2026-12-31 && release 1.0.0 2026-12-31 ;;
    "date not ISO") printf '## 1.0.0 (31.12.2026)\n\nText.\n' ;;
    "heading without date") printf '## 1.0.0\n\nText.\n' ;;
    "subheading") printf '## 1.0.0 (2026-12-31)\n\n### Fixed\n\n- Text.\n' ;;
    "line too long") printf '## 1.0.0 (2026-12-31)\n\n- %s\n' "$(printf 'x%.0s' {1..76})" ;;
    "empty section") printf '## 1.0.0 (2026-12-31)\n\n\n' ;;
    "no release") printf '# Changelog\n\nNothing yet.\n' ;;
  esac >"$work/bad.md"
  if convert "$work/bad.md" "$version" >/dev/null 2>"$work/cmake.log"; then
    fail "$what: converted anyway"
  elif ! tr -s ' \n' ' ' <"$work/cmake.log" | grep -qF "$said"; then
    fail "$what: the message does not say '$said': $(cat "$work/cmake.log")"
  fi
done <<'CASES'
newest is not VERSION|1.1.0|the newest release is 1.0.0
older release above|1.0.0|1.1.0 (2027-01-01) is not older than 1.0.0
same date twice|1.1.0|is not older than 1.1.0 (2026-12-31)
date not ISO|1.0.0|a release's heading is '## VERSION (YYYY-MM-DD)'
heading without date|1.0.0|a release's heading is '## VERSION (YYYY-MM-DD)'
subheading|1.0.0|only paragraphs and '- ' lists
line too long|1.0.0|wrap the line
empty section|1.0.0|the section of 1.0.0 says nothing
no release|1.0.0|no release in it
CASES
finish
