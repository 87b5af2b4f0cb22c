#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Windows installer as a new Windows user meets it, under the test run's Wine, on a system in
# each language of the game and on a Japanese one (Wine takes its UI language from LC_ALL): it
# is a 64-bit program (a 64-bit-only Wine cannot start a 32-bit one and still reports success);
# walked page by page as a player does (tests/wine/probe/setup_probe.cpp) it speaks the
# system's language, or else English, and every text fits its page, and so does the uninstaller's; silently
# it installs the game and its texts into Program Files, the Start-menu entries in that language
# and the entry of Apps & Features with all its values; the entry starts the game, and the
# silent uninstall takes every one of them away again, also after an install over an
# installation.
#   tests/wine/installer_test.sh WINE_SESSION SESSION_DIR INSTALLER.exe SETUP_PROBE.exe VERSION
set -euo pipefail
session_tool=$1
session=$2
installer=$3
probe=$4
version=$5
fail() { echo "installer_test: $*" >&2; exit 1; }
wine_run() { "$session_tool" run "$session" "$@"; }
# Wine's programs in the language of a locale: de_DE.UTF-8 ...
in_language() { LC_ALL=$1 "$session_tool" run "$session" "${@:2}"; }

prefix=$(grep '^WINEPREFIX=' "$session/session.env" | cut -d= -f2-)
display=$(grep '^DISPLAY=' "$session/session.env" | cut -d= -f2-)
[[ -d $prefix ]] || fail "no Wine session in $session"
programs="$prefix/drive_c/Program Files/Lampenring"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Lampenring"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lampenring'
windows_programs='C:\Program Files\Lampenring'
uninstaller="$windows_programs\\Uninstall.exe"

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
# Whether the game's board is on the screen (the window list read whole: grep -q would cut it).
board_shown() {
  [[ $(xwininfo -display "$display" -root -tree) == *'"Lampenring"'* ]]
}
# One value of the Apps & Features entry as `reg query` shows it: "TYPE DATA".
entry_value() {
  wine_run reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *\(REG_[A-Z]*\) *\(.*\)$/\1 \2/p"
}
# What the installation left: files and folders of the game and of its Start-menu entries, and
# the registry keys named for it.
leftovers() {
  find "$programs" "$menu" 2>/dev/null | tr '\n' ' '
  wine_run reg query "$key" >/dev/null 2>&1 && echo -n "$key "
  wine_run reg query 'HKLM\Software\Lampenring' >/dev/null 2>&1 && echo -n 'HKLM\Software\Lampenring '
  wine_run reg query 'HKCU\Software\Lampenring' >/dev/null 2>&1 && echo -n 'HKCU\Software\Lampenring '
  return 0
}
# Waits for the uninstaller, which copies itself away and returns at once, to have done.
all_gone() {
  eventually '[[ ! -e $programs && ! -e $menu ]]' && [[ -z $(leftovers) ]] ||
    fail "$1: left after the uninstall: $(leftovers)"
}

# A game a failed check left running would hold the test's output open.
trap 'wine_run taskkill /f /im lampenring.exe >/dev/null 2>&1 || true' EXIT

objdump_format=$(x86_64-w64-mingw32-objdump -f "$installer" | sed -n 's/.*file format //p')
[[ $objdump_format == pei-x86-64 ]] || fail "the installer is $objdump_format, not a 64-bit program"

# locale, the language expected, the installer's and the uninstaller's titles in it, the
# Start-menu entry of the uninstaller
languages=(
  "de_DE.UTF-8|German|Installation von Lampenring|Deinstallation von Lampenring|Lampenring entfernen"
  "en_US.UTF-8|English|Lampenring Setup|Lampenring Uninstall|Uninstall Lampenring"
  "fr_FR.UTF-8|French|Installation de Lampenring|Désinstallation de Lampenring|Supprimer Lampenring"
  "es_ES.UTF-8|Spanish|Instalación de Lampenring|Desinstalación de Lampenring|Desinstalar Lampenring"
  "it_IT.UTF-8|Italian|Installazione di Lampenring|Disinstallazione di Lampenring|Disinstalla Lampenring"
  "nl_NL.UTF-8|Dutch|Lampenring-installatie|Lampenring-deïnstallatie|Lampenring verwijderen"
  "pl_PL.UTF-8|Polish|Instalator Lampenring|Deinstalator Lampenring|Odinstaluj Lampenring"
  "ja_JP.UTF-8|English|Lampenring Setup|Lampenring Uninstall|Uninstall Lampenring"
)
for entry in "${languages[@]}"; do
  IFS='|' read -r locale language setup_title uninstall_title uninstall_entry <<<"$entry"
  case_name="$locale ($language)"

  # Page by page, as a player goes through them: every text fits, in the system's language.
  walk=$(in_language "$locale" "$probe" Lampenring "$installer" 2>/dev/null) ||
    fail "$case_name: the installer's pages (setup_probe exit $?):"$'\n'"$walk"
  grep -q "^page 1 of \"$setup_title\"" <<<"$walk" ||
    fail "$case_name: the installer is not in $language:"$'\n'"$walk"
  [[ $(grep -c '^page [0-9]* of ' <<<"$walk") -ge 3 ]] ||
    fail "$case_name: fewer pages than welcome, folder and finish:"$'\n'"$walk"
  [[ -f $programs/lampenring.exe ]] || fail "$case_name: the walk through the pages installed nothing"
  walk=$(in_language "$locale" "$probe" Lampenring "$uninstaller" 2>/dev/null) ||
    fail "$case_name: the uninstaller's pages (setup_probe exit $?):"$'\n'"$walk"
  grep -q "^page 1 of \"$uninstall_title" <<<"$walk" ||
    fail "$case_name: the uninstaller is not in $language:"$'\n'"$walk"
  all_gone "$case_name, uninstalled page by page"

  # Silently: the files at the top of the folder, the uninstaller beside them.
  in_language "$locale" "$installer" /S || fail "$case_name: the silent install failed with exit code $?"
  installed=$(cd "$programs" && LC_ALL=C ls | xargs)
  [[ $installed == "LICENSE.txt LIESMICH.txt README.txt Uninstall.exe lampenring.exe" ]] ||
    fail "$case_name: installed into $programs: $installed"
  installed_menu=$(cd "$menu" && LC_ALL=C ls | xargs -d '\n' printf '%s|')
  expected_menu=$(printf '%s\n' Lampenring.lnk "$uninstall_entry.lnk" | LC_ALL=C sort |
    xargs -d '\n' printf '%s|')
  [[ $installed_menu == "$expected_menu" ]] ||
    fail "$case_name: the Start-menu folder holds $installed_menu not $expected_menu"

  # Apps & Features: the entry, each of its values.
  size_kib=$(find "$programs" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
  estimated=$(entry_value EstimatedSize)
  [[ $estimated == "REG_DWORD 0x"* ]] || fail "$case_name: EstimatedSize is '$estimated'"
  estimated_kib=$((${estimated#REG_DWORD }))
  ((estimated_kib >= size_kib - 4 && estimated_kib <= size_kib + 4)) ||
    fail "$case_name: EstimatedSize says $estimated_kib KiB, the folder holds $size_kib KiB"
  while IFS='|' read -r name expected; do
    actual=$(entry_value "$name")
    [[ $actual == "$expected" ]] || fail "$case_name: $name is '$actual', not '$expected'"
  done <<EOF
DisplayName|REG_SZ Lampenring
DisplayIcon|REG_SZ $windows_programs\\lampenring.exe
DisplayVersion|REG_SZ $version
Publisher|REG_SZ Lampenring
InstallLocation|REG_SZ $windows_programs
UninstallString|REG_SZ "$uninstaller"
QuietUninstallString|REG_SZ "$uninstaller" /S
NoModify|REG_DWORD 0x1
NoRepair|REG_DWORD 0x1
EOF

  # The entry starts the installed program: its board shows.
  wine_run start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Lampenring\Lampenring.lnk'
  eventually '[[ -n $(running "Program Files.Lampenring.lampenring.exe") ]]' ||
    fail "$case_name: the Start-menu entry did not start the installed lampenring.exe"
  eventually 'board_shown' ||
    fail "$case_name: the started game shows no board"
  wine_run taskkill /f /im lampenring.exe >/dev/null
  eventually '[[ -z $(running "Program Files.Lampenring.lampenring.exe") ]]' ||
    fail "$case_name: the started lampenring.exe did not end"

  # The quiet uninstall Apps & Features would run takes everything away.
  wine_run "$uninstaller" /S || fail "$case_name: the silent uninstall failed"
  all_gone "$case_name, uninstalled silently"
done

# Installed over an installation (an update): the earlier one goes first, and the uninstall of
# the new one still leaves nothing.
wine_run "$installer" /S || fail "the first of two installs failed"
wine_run "$installer" /S || fail "the install over an installation failed"
installed=$(cd "$programs" && LC_ALL=C ls | xargs)
[[ $installed == "LICENSE.txt LIESMICH.txt README.txt Uninstall.exe lampenring.exe" ]] ||
  fail "installed twice, $programs holds: $installed"
wine_run "$uninstaller" /S || fail "the silent uninstall after two installs failed"
all_gone "installed twice"
echo "installer_test: in German and English, page by page and silently, installs, starts" \
  "from the Start menu and uninstalls, leaving nothing"
