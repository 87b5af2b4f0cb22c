#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Windows installer as a new Windows user meets it, under the test run's Wine, on a system in
# each language of the game and on a Japanese one (Wine takes its UI language from LC_ALL): it is
# a 64-bit program (a 64-bit-only Wine cannot start a 32-bit one and still reports success) with
# its maker in its properties; walked page by page as a player does
# (tests/wine/probe/setup_probe.cpp) it speaks the system's language, or else English, its welcome
# page says which languages the game speaks, every text fits its page, the folder page asks for
# the space the installed apps then show, and the finish page has no box to start the game; so
# does the uninstaller. Silently it installs the game and
# its texts into Program Files, the Start-menu entries in that language and the entry of the
# installed apps with all its values; the entry starts the game, and the silent uninstall takes
# every one of them away again. While the game runs, neither an install, nor one over an
# installation, nor an uninstall changes anything: silently they end with exit code 32, and page
# by page they ask the player to close the game and go on once it is closed. A per-user install
# stands beside the all-users one, each removed alone; a chosen folder is the next install's too,
# and an install into another folder takes the earlier one away; and an install over an
# installation leaves nothing after its uninstall.
#   tests/wine/installer_test.sh WINE_SESSION SESSION_DIR INSTALLER.exe SETUP_PROBE.exe VERSION
set -euo pipefail
session_tool=$1
session=$2
installer=$3
probe=$4
version=$5
fail() { echo "installer_test: $*" >&2; exit 1; }
# A command that fails where no check expects it ends the test as set -e does, saying where.
trap 'echo "installer_test: line $LINENO: a command ended with exit code $?, and the test with it" >&2' ERR
wine_run() { "$session_tool" run "$session" "$@"; }
# Wine's programs in the language of a locale: de_DE.UTF-8 ...
in_language() { LC_ALL=$1 "$session_tool" run "$session" "${@:2}"; }
# The exit code of a Windows program run to its end.
exit_code() {
  local code=0
  wine_run "$@" >/dev/null 2>&1 || code=$?
  echo "$code"
}

prefix=$(grep '^WINEPREFIX=' "$session/session.env" | cut -d= -f2-)
display=$(grep '^DISPLAY=' "$session/session.env" | cut -d= -f2-)
[[ -d $prefix ]] || fail "no Wine session in $session"
programs="$prefix/drive_c/Program Files/Lampenring"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Lampenring"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lampenring'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lampenring'
windows_programs='C:\Program Files\Lampenring'
uninstaller="$windows_programs\\Uninstall.exe"
# What the player's running game holds: its mutex, named with the player's SID (Wine's one user,
# whose key in HKEY_USERS it is).
sid=$(wine_run reg query HKU 2>/dev/null | tr -d '\r' | grep -o 'S-1-5-21-[0-9-]*[0-9]' | head -n1)
[[ -n $sid ]] || fail "HKEY_USERS names no user's SID"
game_mutex="Local\\Lampenring-$sid"
in_use=32
# The player's own folders, where a per-user install goes.
windows_folder() { wine_run cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
windows_user_programs="$(windows_folder LOCALAPPDATA)\\Programs\\Lampenring"
user_programs=$(wine_run winepath -u "$windows_user_programs" 2>/dev/null | tr -d '\r')
user_menu=$(wine_run winepath -u "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Lampenring" 2>/dev/null | tr -d '\r')
[[ $user_programs == "$prefix"/* && $user_menu == "$prefix"/* ]] ||
  fail "the player's folders: $user_programs, $user_menu"
chosen='C:\Spiele\Lampenring'
chosen_unix="$prefix/drive_c/Spiele/Lampenring"
# A folder whose name has no space, for the installation a game runs from.
here='C:\Lampenring'
here_unix="$prefix/drive_c/Lampenring"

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
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && echo "$pid"
  done
  return 0
}
# Whether the game's board is on the screen (the window list read whole: grep -q would cut it).
board_shown() {
  [[ $(xwininfo -display "$display" -root -tree) == *'"Lampenring"'* ]]
}
# One value of an entry of the installed apps as `reg query` shows it: "TYPE DATA".
entry_value() {
  wine_run reg query "${2:-$key}" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *\(REG_[A-Z]*\) *\(.*\)$/\1 \2/p"
}
# What the installations left: files and folders of the game and of its Start-menu entries, and
# the registry keys named for it.
leftovers() {
  find "$programs" "$menu" "$user_programs" "$user_menu" "$chosen_unix" "$here_unix" 2>/dev/null |
    tr '\n' ' '
  local k
  for k in "$key" "$user_key" 'HKLM\Software\Lampenring' 'HKCU\Software\Lampenring'; do
    wine_run reg query "$k" >/dev/null 2>&1 && echo -n "$k "
  done
  return 0
}
# Waits for the uninstaller, which copies itself away and returns at once, to have done.
all_gone() {
  eventually '[[ -z $(leftovers) ]]' || fail "$1: left after the uninstall: $(leftovers)"
}
# The game's files in a folder, as they are: names, sizes and contents.
snapshot() {
  (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) 2>/dev/null
}
# Starts the installed game from the Start menu of all users and waits for its board; the
# game's folder as a pattern of its path (Program Files.Lampenring, say).
start_game() {
  wine_run start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Lampenring\Lampenring.lnk'
  local folder=${2:-Program Files.Lampenring}
  eventually '[[ -n $(running "$folder.lampenring.exe") ]]' ||
    fail "$1: the Start-menu entry did not start the installed lampenring.exe"
  eventually 'board_shown' || fail "$1: the started game shows no board"
}
end_game() {
  wine_run taskkill /f /im lampenring.exe >/dev/null 2>&1 || true
  eventually '[[ -z $(running "lampenring.exe") ]]' || fail "$1: lampenring.exe did not end"
}
# A walk through a wizard, its output kept; the probe's exit code is the walk's.
walk_through() {
  local locale=$1
  shift
  in_language "$locale" "$probe" "$@" 2>/dev/null | tr -d '\r'
}

# A game a failed check left running would hold the test's output open.
trap 'wine_run taskkill /f /im lampenring.exe >/dev/null 2>&1 || true' EXIT

objdump_format=$(x86_64-w64-mingw32-objdump -f "$installer" | sed -n 's/.*file format //p')
[[ $objdump_format == pei-x86-64 ]] || fail "the installer is $objdump_format, not a 64-bit program"
# Its properties: who makes it (the version information's strings are UTF-16).
property() { wrestool -x --raw --type=16 "$1" | strings -el | grep -A1 -x "$2" | sed -n 2p; }
[[ $(property "$installer" CompanyName) == "The Lampenring developers" ]] ||
  fail "the installer's CompanyName is '$(property "$installer" CompanyName)'"
[[ $(property "$installer" LegalCopyright) == "Copyright (c) 2026 the Lampenring developers" ]] ||
  fail "the installer's LegalCopyright is '$(property "$installer" LegalCopyright)'"

# locale, the language expected, the installer's and the uninstaller's titles in it, the
# Start-menu entry of the uninstaller, the welcome page's words on the game's languages
languages=(
  "de_DE.UTF-8|German|Installation von Lampenring|Deinstallation von Lampenring|Lampenring entfernen|Das Spiel spricht die Sprache von Windows, wenn sie Deutsch, Englisch, Französisch, Spanisch, Italienisch, Niederländisch oder Polnisch ist, sonst Deutsch."
  "en_US.UTF-8|English|Lampenring Setup|Lampenring Uninstall|Uninstall Lampenring|The game speaks the language of Windows where that is English, German, French, Spanish, Italian, Dutch or Polish, and German otherwise."
  "fr_FR.UTF-8|French|Installation de Lampenring|Désinstallation de Lampenring|Supprimer Lampenring|Le jeu parle la langue de Windows si c'est le français, l'allemand, l'anglais, l'espagnol, l'italien, le néerlandais ou le polonais, et sinon l'allemand."
  "es_ES.UTF-8|Spanish|Instalación de Lampenring|Desinstalación de Lampenring|Desinstalar Lampenring|El juego habla el idioma de Windows si es español, alemán, inglés, francés, italiano, neerlandés o polaco, y si no, alemán."
  "it_IT.UTF-8|Italian|Installazione di Lampenring|Disinstallazione di Lampenring|Disinstalla Lampenring|Il gioco parla la lingua di Windows se è l'italiano, il tedesco, l'inglese, il francese, lo spagnolo, l'olandese o il polacco, altrimenti il tedesco."
  "nl_NL.UTF-8|Dutch|Lampenring-installatie|Lampenring-deïnstallatie|Lampenring verwijderen|Het spel spreekt de taal van Windows als dat Nederlands, Duits, Engels, Frans, Spaans, Italiaans of Pools is, en anders Duits."
  "pl_PL.UTF-8|Polish|Instalator Lampenring|Deinstalator Lampenring|Odinstaluj Lampenring|Gra mówi w języku systemu Windows, jeśli jest to polski, niemiecki, angielski, francuski, hiszpański, włoski lub niderlandzki, a w innym przypadku po niemiecku."
  "ja_JP.UTF-8|English|Lampenring Setup|Lampenring Uninstall|Uninstall Lampenring|The game speaks the language of Windows where that is English, German, French, Spanish, Italian, Dutch or Polish, and German otherwise."
)
for entry in "${languages[@]}"; do
  IFS='|' read -r locale language setup_title uninstall_title uninstall_entry speaks <<<"$entry"
  case_name="$locale ($language)"

  # Page by page, as a player goes through them: every text fits, in the system's language.
  walk=$(walk_through "$locale" Lampenring "$installer") ||
    fail "$case_name: the installer's pages (setup_probe exit $?):"$'\n'"$walk"
  grep -q "^page 1 of \"$setup_title\"" <<<"$walk" ||
    fail "$case_name: the installer is not in $language:"$'\n'"$walk"
  # Welcome, for whom (Wine's user is an administrator), folder, finish.
  [[ $(grep -c '^page [0-9]* of ' <<<"$walk") -ge 4 ]] ||
    fail "$case_name: fewer pages than welcome, for whom, folder and finish:"$'\n'"$walk"
  [[ $walk == *"$speaks"* ]] ||
    fail "$case_name: the welcome page does not say '$speaks':"$'\n'"$walk"
  # NSIS's box to start the game, as each language words it.
  ! grep -qiE 'Button .*(ausführen|Run Lampenring|Lancer Lampenring|Ejecutar Lampenring|Esegui Lampenring|Lampenring &?starten|Uruchom Lampenring)' <<<"$walk" ||
    fail "$case_name: the finish page offers to start the game:"$'\n'"$walk"
  # The space the folder page asks for ("Space required: 755.0 KB", or in MB from 1024 KB on;
  # French says "Ko" and "Mo") is what the installed apps show.
  asked=$(sed -n 's/.*: [^:]*: \([0-9.]\+\) \?\([KM]\)[Bo]$/\1 \2/p' <<<"$walk" | head -n1)
  [[ -n $asked ]] || fail "$case_name: the folder page says no space:"$'\n'"$walk"
  [[ -f $programs/lampenring.exe ]] || fail "$case_name: the walk through the pages installed nothing"
  shown=$(entry_value EstimatedSize)
  awk -v asked="$asked" -v shown=$((${shown#REG_DWORD })) 'BEGIN {
    split(asked, a, " "); kib = a[2] == "M" ? a[1] * 1024 : a[1]
    exit !(shown >= kib - (a[2] == "M" ? 52 : 0.5) && shown <= kib + (a[2] == "M" ? 52 : 0.5)) }' ||
    fail "$case_name: the installed apps show $shown KiB, the folder page asked for $asked""B"
  walk=$(walk_through "$locale" Lampenring "$uninstaller") ||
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

  # The installed apps: the entry, each of its values, the size the folder holds.
  size_kib=$(find "$programs" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
  estimated=$(entry_value EstimatedSize)
  [[ $estimated == "REG_DWORD 0x"* ]] || fail "$case_name: EstimatedSize is '$estimated'"
  estimated_kib=$((${estimated#REG_DWORD }))
  ((estimated_kib >= size_kib - 4 && estimated_kib <= size_kib + 6)) ||
    fail "$case_name: EstimatedSize says $estimated_kib KiB, the folder holds $size_kib KiB"
  while IFS='|' read -r name expected; do
    actual=$(entry_value "$name")
    [[ $actual == "$expected" ]] || fail "$case_name: $name is '$actual', not '$expected'"
  done <<EOF
DisplayName|REG_SZ Lampenring
DisplayIcon|REG_SZ $windows_programs\\lampenring.exe
DisplayVersion|REG_SZ $version
Publisher|REG_SZ The Lampenring developers
InstallLocation|REG_SZ $windows_programs
UninstallString|REG_SZ "$uninstaller" /AllUsers
QuietUninstallString|REG_SZ "$uninstaller" /AllUsers /S
NoModify|REG_DWORD 0x1
NoRepair|REG_DWORD 0x1
EOF

  # The entry starts the installed program: its board shows.
  start_game "$case_name"
  end_game "$case_name"

  # The quiet uninstall the installed apps would run takes everything away.
  wine_run "$uninstaller" /AllUsers /S || fail "$case_name: the silent uninstall failed"
  all_gone "$case_name, uninstalled silently"
done

# -- while the game runs --------------------------------------------------------------------------

# In a folder whose name has no space: an uninstaller is told to run in place (_?=, so that its
# exit code is the uninstall's) by a last argument that must not be quoted.
wine_run "$installer" /S "/D=$here" || fail "the install before the game runs failed"
# A copy of the game from elsewhere (as from the zip), for an install where none is yet.
mkdir -p "$prefix/drive_c/Zip"
cp "$here_unix/lampenring.exe" "$prefix/drive_c/Zip/lampenring.exe"
start_game "the installed game" "C:.Lampenring"
before=$(snapshot "$here_unix")
entry_before=$(entry_value UninstallString)
code=$(exit_code "$here\Uninstall.exe" /AllUsers /S "_?=$here")
[[ $code == "$in_use" ]] || fail "the silent uninstall while the game runs ended with $code, not $in_use"
code=$(exit_code "$installer" /S)
[[ $code == "$in_use" ]] || fail "the silent install over a running game ended with $code, not $in_use"
[[ $(snapshot "$here_unix") == "$before" && $(entry_value UninstallString) == "$entry_before" &&
   -d $menu ]] || fail "the game running, the installation changed: $(leftovers)"
# Page by page the uninstaller asks the player to close the game, and goes on once it is.
asked="$session/asked.txt"
LC_ALL=en_US.UTF-8 "$session_tool" run "$session" "$probe" --retry-when-closed "$game_mutex" \
  Lampenring "$here\Uninstall.exe" /AllUsers >"$asked" 2>/dev/null &
walker=$!
eventually 'grep -q "^box: Lampenring is running. Close the game" "$asked"' ||
  { kill "$walker"; fail "the uninstaller did not ask for the game to be closed:"$'\n'"$(cat "$asked")"; }
end_game "the asked-for close"
# Its texts are not judged here: the game's discs, above every window, stand over the wizard's
# until the game is closed (exit 1 says a text looked cut); the walk itself must get through.
walked=0
wait "$walker" || walked=$?
((walked <= 1)) ||
  fail "the uninstall after the game was closed (setup_probe exit $walked):"$'\n'"$(cat "$asked")"
all_gone "uninstalled once the game was closed"
# No install begins while a game runs, from wherever it was started.
wine_run start 'C:\Zip\lampenring.exe'
eventually 'board_shown' || fail "the game from the zip's folder shows no board"
code=$(exit_code "$installer" /S)
[[ $code == "$in_use" ]] || fail "the silent install beside a running game ended with $code, not $in_use"
[[ -z $(leftovers) ]] || fail "an install beside a running game left: $(leftovers)"
end_game "the game from the zip's folder"
rm -rf "$prefix/drive_c/Zip"

# -- for the player alone, beside an installation for all users ----------------------------------

wine_run "$installer" /S || fail "the install for all users failed"
wine_run "$installer" /S /CurrentUser || fail "the install for the player alone failed"
installed=$(cd "$user_programs" && LC_ALL=C ls | xargs)
[[ $installed == "LICENSE.txt LIESMICH.txt README.txt Uninstall.exe lampenring.exe" ]] ||
  fail "installed for the player into $user_programs: $installed"
[[ -f $user_menu/Lampenring.lnk && -f $programs/lampenring.exe && -f $menu/Lampenring.lnk ]] ||
  fail "the two installations side by side: $(leftovers)"
[[ $(entry_value InstallLocation "$user_key") == "REG_SZ $windows_user_programs" &&
   $(entry_value UninstallString "$user_key") == "REG_SZ \"$windows_user_programs\\Uninstall.exe\" /CurrentUser" &&
   $(entry_value InstallLocation) == "REG_SZ $windows_programs" ]] ||
  fail "the entries: $(entry_value UninstallString "$user_key"), $(entry_value UninstallString)"
# Each goes alone, by its own entry's quiet uninstall.
wine_run "$windows_user_programs\\Uninstall.exe" /CurrentUser /S || fail "the player's uninstall failed"
eventually '[[ ! -e $user_programs && ! -e $user_menu ]]' ||
  fail "the player's installation is still there: $(leftovers)"
[[ -f $programs/lampenring.exe && $(entry_value InstallLocation) == "REG_SZ $windows_programs" ]] ||
  fail "the player's uninstall took the one for all users with it"
wine_run "$uninstaller" /AllUsers /S || fail "the uninstall for all users failed"
all_gone "both installations uninstalled"

# -- a folder of the player's choice, and an install over an installation ------------------------

wine_run "$installer" /S "/D=$chosen" || fail "the install into $chosen failed"
wine_run "$installer" /S || fail "the install over the one in $chosen failed"
[[ -f $chosen_unix/lampenring.exe && -f $chosen_unix/Uninstall.exe && ! -e $programs ]] ||
  fail "the second install did not keep to $chosen: $(leftovers)"
[[ $(entry_value InstallLocation) == "REG_SZ $chosen" ]] || fail "the entry says $(entry_value InstallLocation)"
# Into another folder: the earlier installation goes, with all of it.
wine_run "$installer" /S "/D=$here" || fail "the install moved to $here failed"
eventually '[[ ! -e $chosen_unix ]]' || fail "the installation in $chosen stayed: $(leftovers)"
[[ -f $here_unix/lampenring.exe && -f $here_unix/Uninstall.exe &&
   $(entry_value InstallLocation) == "REG_SZ $here" ]] ||
  fail "moved to $here: $(leftovers), the entry says $(entry_value InstallLocation)"
wine_run "$here\\Uninstall.exe" /AllUsers /S || fail "the uninstall from $here failed"
all_gone "installed into $chosen, then $here"

# Installed over an installation (an update): the earlier one goes first, and the uninstall of
# the new one still leaves nothing.
wine_run "$installer" /S || fail "the first of two installs failed"
wine_run "$installer" /S || fail "the install over an installation failed"
installed=$(cd "$programs" && LC_ALL=C ls | xargs)
[[ $installed == "LICENSE.txt LIESMICH.txt README.txt Uninstall.exe lampenring.exe" ]] ||
  fail "installed twice, $programs holds: $installed"
wine_run "$uninstaller" /AllUsers /S || fail "the silent uninstall after two installs failed"
all_gone "installed twice"
echo "installer_test: in the game's seven languages and, on a Japanese system, in English, page" \
  "by page and silently, installs, starts" \
  "from the Start menu and uninstalls, leaving nothing; nothing changes while the game runs;" \
  "for the player beside all users; the chosen folder kept"
