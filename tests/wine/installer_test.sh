#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Windows installer as a new Windows user meets it, under the test run's Wine: it is a
# 64-bit program (a 64-bit-only Wine cannot start a 32-bit one and still reports success), it
# installs silently into Program Files with a Start-menu entry and an uninstaller, the entry
# starts the game, and the silent uninstall takes all of it away again.
#   tests/wine/installer_test.sh WINE_SESSION SESSION_DIR INSTALLER.exe
set -euo pipefail
session_tool=$1
session=$2
installer=$3
fail() { echo "installer_test: $*" >&2; exit 1; }
wine_run() { "$session_tool" run "$session" "$@"; }

prefix=$(grep '^WINEPREFIX=' "$session/session.env" | cut -d= -f2-)
[[ -d $prefix ]] || fail "no Wine session in $session"
programs="$prefix/drive_c/Program Files/Lampenring"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Lampenring"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lampenring'

# Waits up to ten seconds for a shell condition.
eventually() {
  for _ in $(seq 100); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}
# The Windows processes of the session named like $1.
running() {
  for pid in $(pgrep -f "$1" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && echo "$pid"
  done
  return 0
}

objdump_format=$(x86_64-w64-mingw32-objdump -f "$installer" | sed -n 's/.*file format //p')
[[ $objdump_format == pei-x86-64 ]] || fail "the installer is $objdump_format, not a 64-bit program"

wine_run "$installer" /S || fail "the silent install failed with exit code $?"
exe=$(find "$programs" -iname lampenring.exe -print -quit 2>/dev/null)
[[ -n $exe ]] || fail "no lampenring.exe under $programs"
[[ -f $programs/Uninstall.exe ]] || fail "no uninstaller in $programs"
[[ -f $menu/Lampenring.lnk ]] || fail "no Start-menu entry Lampenring.lnk in $menu"
[[ -f $menu/Uninstall.lnk ]] || fail "no Start-menu entry for the uninstaller"
wine_run reg query "$key" /v DisplayName | grep -q 'Lampenring' ||
  fail "no entry in the installed programs"

# The entry starts the installed program.
wine_run start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Lampenring\Lampenring.lnk'
eventually '[[ -n $(running "Program Files.Lampenring.*lampenring.exe") ]]' ||
  fail "the Start-menu entry did not start the installed lampenring.exe"
wine_run taskkill /f /im lampenring.exe >/dev/null
eventually '[[ -z $(running "Program Files.Lampenring.*lampenring.exe") ]]' ||
  fail "the started lampenring.exe did not end"

# The uninstaller copies itself away and returns at once; what it removes goes a little later.
wine_run 'C:\Program Files\Lampenring\Uninstall.exe' /S || fail "the silent uninstall failed"
eventually '[[ ! -e $programs && ! -e $menu ]]' ||
  fail "left after the uninstall: $(find "$programs" "$menu" 2>/dev/null | tr '\n' ' ')"
if wine_run reg query "$key" >/dev/null 2>&1; then fail "the installed programs still list it"; fi
echo "installer_test: installs, starts from the Start menu and uninstalls silently"
