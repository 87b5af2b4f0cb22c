#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The package as a player meets it: apt installs it, the menu entry's Exec command starts the
# game on a (private) X server, man finds its pages, and apt purges it again without a trace,
# together with whatever it pulled in. It changes the machine, so it runs only in CI (CI=true)
# and as root; elsewhere it is skipped.
#   apt_install_test.sh DEB SOURCE_DIR
source "$(dirname "$0")/lib.sh"
deb=$1 icon=$2/resources/lampenring.png
if [[ ${CI:-} != true || $(id -u) -ne 0 ]]; then
  echo "skipped: installs a package into this machine; runs only with CI=true as root"
  exit $SKIP
fi
require apt-get dpkg-query Xvfb xdotool xprop convert compare identify man
[[ -f $deb ]] || { echo "no package at $deb (deb_test.sh makes it)" >&2; exit 1; }
if dpkg-query -W -f='${Status}' lampenring 2>/dev/null | grep -q 'ok installed'; then
  echo "lampenring is installed already; this check installs and removes it itself" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '/^ii/ { print $2 }' | sort; }
installed_packages >"$work/before"
purge() {
  local added
  added=$(installed_packages | comm -13 "$work/before" - | tr '\n' ' ')
  [[ -z $added ]] || apt-get purge -y -qq $added >"$work/purge.log" 2>&1
}
cleanups+=(purge)

# Not a path apt could mistake for a package name, and readable for its unprivileged fetcher.
cp "$deb" "$work/" && chmod 755 "$work" && chmod 644 "$work/$(basename "$deb")"
if ! apt-get install -y -q "$work/$(basename "$deb")" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "apt-get install $deb"
  finish
fi
dpkg-query -L lampenring >"$work/files"

for doc in copyright changelog.gz; do
  grep -qx "/usr/share/doc/lampenring/$doc" "$work/files" || fail "the package has no $doc"
done

# Start it the way the menu does: the Exec line, found through the PATH this system gives a
# player's session (login.defs, /etc/profile), the one with /usr/games in it.
user_path=$(sed -n 's/^ENV_PATH[[:space:]]\+PATH=//p' /etc/login.defs)
[[ :$user_path: == *:/usr/games:* ]] || fail "the players' PATH in /etc/login.defs: '$user_path'"
entry=/usr/share/applications/de.lampenring.Lampenring.desktop
exec_line=$(awk -F= '$1 == "Exec" { sub(/^[^=]*=/, ""); print; exit }' "$entry")
start_xvfb
mkdir -m 700 "$work/runtime"
env -i PATH="$user_path" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime" \
  sh -c "exec $exec_line" >"$work/game.log" 2>&1 &
game=$!
cleanups=("kill $game 2>/dev/null; wait $game 2>/dev/null" "${cleanups[@]}")
if board=$(wait_for_window Lampenring); then
  [[ $(readlink -f /proc/$game/exe) == /usr/games/lampenring ]] ||
    fail "Exec=$exec_line started $(readlink -f /proc/$game/exe), not /usr/games/lampenring"
  { window_icon "$board" "$work/icon.png" && same_picture "$icon" "$work/icon.png"; } ||
    fail "the installed game's window has not the game's icon"
else
  cat "$work/game.log" >&2
  fail "Exec=$exec_line showed no board window"
fi
kill "$game" 2>/dev/null

expect_eq "man finds the page" /usr/share/man/man6/lampenring.6.gz "$(man -w 6 lampenring 2>&1)"
expect_eq "man -L de finds the German page" /usr/share/man/de/man6/lampenring.6.gz \
  "$(man -L de -w 6 lampenring 2>&1)"

if apt-get purge -y -q lampenring >"$work/remove.log" 2>&1; then
  dpkg-query -W -f='${Status}' lampenring 2>/dev/null | grep -q 'ok installed' &&
    fail "lampenring is still installed after purge"
  while read -r path; do
    [[ -f $path || -L $path ]] && fail "left behind: $path"
  done <"$work/files"
else
  cat "$work/remove.log" >&2
  fail "apt-get purge lampenring"
fi
purge || fail "purging what the installation pulled in"
expect_eq "installed packages after the purge" "$(cat "$work/before")" "$(installed_packages)"

finish
