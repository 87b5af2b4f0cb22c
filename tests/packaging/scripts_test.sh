#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The README's scripts answer --help and --dry-run at once and do nothing else: they run from a
# copy of scripts/ with every tool that installs, builds or starts something replaced by one
# that only notes its call, and must leave that copy as it was.
#   scripts_test.sh SOURCE_DIR
source "$(dirname "$0")/lib.sh"
require timeout
# Each script's own build folder, not the one the suite was started with.
unset BUILD_DIR
repo=$work/repo
mkdir -p "$repo" "$work/bin"
cp -r "$1/scripts" "$repo/"
for tool in apt apt-get sudo dpkg cmake ninja cpack ctest Xvfb xdotool import convert em++ g++ \
  python3; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
before=$(cd "$repo" && find . | LC_ALL=C sort)

while read -r script help_words dry_run_words; do
  for option in --help --dry-run; do
    rm -f "$work/calls"
    # The time-out only ends a script that waits for something; how fast they answer is not
    # this test's business.
    output=$(PATH=$work/bin:$PATH timeout 60 "$repo/scripts/$script" "$option" 2>&1)
    status=$?
    [[ $status == 0 ]] || fail "$script $option: exit code $status: $output"
    [[ -f $work/calls ]] && fail "$script $option ran: $(tr '\n' ';' <"$work/calls")"
    [[ $option == --help ]] && words=$help_words || words=$dry_run_words
    IFS=, read -ra words <<<"$words"
    for word in "${words[@]}"; do
      [[ $output == *"$word"* ]] || fail "$script $option does not say '$word': $output"
    done
  done
done <<'EOF'
play.sh scripts/play.sh,--dry-run setup:,would,build/lampenring
test.sh scripts/test.sh,--dry-run setup:,would,ctest
package.sh scripts/package.sh,--dry-run setup:,would,.deb
screenshot.sh scripts/screenshot.sh,--dry-run would,docs/screenshot.png
windows.sh scripts/windows.sh,--dry-run setup:,would,lampenring.exe,win64.exe
bench.sh scripts/bench.sh,--dry-run,--presses setup:,would,lampenring_bench
bench-windows.sh scripts/bench-windows.sh,--dry-run setup:,would,wine_bench
web.sh scripts/web.sh,--dry-run,--build-only setup:,would,build-web,127.0.0.1
bench-web.sh scripts/bench-web.sh,--dry-run setup:,would,web_bench
stress-tests.sh scripts/stress-tests.sh,--runs,--cores,--hogs would,ctest,cores
fresh-root.sh scripts/fresh-root.sh,--keep,MIRROR would,debootstrap,scripts/test.sh
EOF

# Each prints the whole of its opening comment, however long, and nothing of the code after it.
for script in "$repo"/scripts/*.sh; do
  [[ $(basename "$script") == lib.sh ]] && continue
  # After the shebang and the two SPDX lines, up to the line that sets the shell's options.
  expected=$(sed -n '4,/^set -euo pipefail/p' "$script" | sed '$d' | sed 's/^# \{0,1\}//')
  expect_eq "$(basename "$script") --help is its opening comment" "$expected" \
    "$(PATH=$work/bin:$PATH "$script" --help)"
done

expect_eq "files after the dry runs" "$before" "$(cd "$repo" && find . | LC_ALL=C sort)"
finish
