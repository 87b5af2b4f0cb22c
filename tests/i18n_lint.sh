#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The catalogues are whole, by GNU gettext's own tools: the template po/lampenring.pot is what
# xgettext makes of the sources now (po/Extract.cmake); every language of po/LINGUAS translates
# every text of it, none untranslated or fuzzy (msgcmp), and msgfmt --check finds nothing; and
# xgettext finds no string of the game's sources that reads like words (a letter beyond ASCII,
# or words of letters with spaces between) left out of the catalogue, but the ones po/untranslated
# names with its reasons.
#   tests/i18n_lint.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
say() { echo "i18n lint: $*" >&2; failed=1; }

# The template as the sources make it (Extract.cmake leaves a file alone where only its date
# would change).
cp po/lampenring.pot "$work/made.pot"
cmake -D SOURCE_DIR="$PWD" -D OUTPUT="$work/made.pot" -D WORK="$work/extract" -P po/Extract.cmake
if ! cmp -s "$work/made.pot" po/lampenring.pot; then
  say "po/lampenring.pot is not what the sources make now (cmake --build BUILD --target update-po):"
  diff po/lampenring.pot "$work/made.pot" | grep '^[<>] msgid' >&2 || true
fi

for language in $(sed 's/#.*//' po/LINGUAS); do
  said=$(msgfmt --check --check-accelerators=\& -o /dev/null "po/$language.po" 2>&1) ||
    say "msgfmt --check po/$language.po: $said"
  [[ -z $said ]] || say "msgfmt --check po/$language.po: $said"
  said=$(msgcmp "po/$language.po" po/lampenring.pot 2>&1) ||
    say "po/$language.po does not translate every text of the template: $said"
done

# Every string literal of the sources the template is made from, as xgettext finds them, less
# those the template holds.
mapfile -t cxx < <(git ls-files 'main/*.cpp' 'unit1/*.cpp' 'unit2/*.cpp' 'shell/*.cpp' \
  'winapi/*.cpp' 'toolkit/*.cpp' 'toolkit/*.h' | grep -v 'TestDriver\.cpp$')
xgettext --extract-all --no-location --no-wrap --from-code=UTF-8 --language=C++ \
  -o "$work/all.pot" "${cxx[@]}" 2>/dev/null
mapfile -t js < <(git ls-files 'toolkit/web/*.js' 'resources/web/*.js' | grep -v 'Driver\.js$')
xgettext --extract-all --no-location --no-wrap --from-code=UTF-8 --language=JavaScript \
  --join-existing -o "$work/all.pot" "${js[@]}" 2>/dev/null
# (It warns of the texts with a count, which --extract-all takes as texts without one.)
msgcomm --no-wrap --unique -o "$work/either.pot" "$work/all.pot" po/lampenring.pot 2>/dev/null || true
msgcomm --no-wrap --more-than=1 -o "$work/left.pot" "$work/either.pot" "$work/all.pot" \
  2>/dev/null || true
left=""
if [[ -s $work/left.pot ]]; then
  left=$(msgen --no-wrap "$work/left.pot" 2>/dev/null |
    msgexec -i - sh -c '[ -n "$MSGEXEC_MSGID" ] && printf "%s\n" "$MSGEXEC_MSGID"; true' |
    LC_ALL=C grep -E '[^[:print:][:space:]]|[A-Za-z]{2,} [a-z]{3,}' |
    grep -v -x -F -f <(grep -v '^#' po/untranslated) || true)
fi
[[ -z $left ]] || say "strings that read like words, left out of the catalogue (mark them, or"\
  "name them in po/untranslated with the reason):"$'\n'"$left"

((failed == 0)) && echo "i18n lint: the catalogues are whole"
exit "$failed"
