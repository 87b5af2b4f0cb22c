#!/bin/sh
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Runs a link of the page and fails it where Asyncify's list (asyncify-only.txt) holds a pattern
# that matches nothing: one left over from a function renamed or inlined would keep the list
# looking whole while it no longer says what it says. The program is removed again, so that the
# next build links anew.
#   strict-link.sh COMMAND...
log=$(mktemp) || exit 1
"$@" 2>"$log"
status=$?
cat "$log" >&2
if [ "$status" -eq 0 ] && grep -q 'onlylist contained a non-matching pattern' "$log"; then
  echo "error: Asyncify's list holds patterns that match nothing (above)" >&2
  status=1
  previous=
  for word in "$@"; do
    [ "$previous" = -o ] && rm -f "$word"
    previous=$word
  done
fi
rm -f "$log"
exit "$status"
