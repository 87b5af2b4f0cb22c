#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Debian's own checker on the built package, as a distribution would run it: no error and no
# warning. Every tag it finds is printed, the informational, pedantic and experimental ones and
# those the package overrides too, so that the log shows what is left.
#   lintian_test.sh DEB
source "$(dirname "$0")/lib.sh"
require lintian
deb=$1
[[ -f $deb ]] || { echo "no package at $deb (deb_test.sh makes it)" >&2; exit 1; }

# lintian: 0 clean, 2 an error or a warning was found, anything else it could not check.
lintian --display-info --pedantic --display-experimental --show-overrides \
  --fail-on error,warning "$deb" >"$work/tags" 2>"$work/lintian.log"
status=$?
if [[ -s $work/tags ]]; then
  echo "lintian's tags for $(basename "$deb"):"
  grep -v '^N:' "$work/tags"
else
  echo "lintian's tags for $(basename "$deb"): none"
fi
case $status in
  0) ;;
  2) fail "lintian finds errors or warnings:" $'\n'"$(grep -E '^[EW]: ' "$work/tags")" ;;
  *) cat "$work/lintian.log" >&2; fail "lintian could not check the package (exit code $status)" ;;
esac
finish
