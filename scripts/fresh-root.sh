#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 the Lampenring developers
# SPDX-License-Identifier: MIT
# Runs the README's two commands as a newcomer would on the barest Debian 12 there is: a minbase
# root made with debootstrap, given only a compiler, CMake and git, and a clean clone of this
# repository's HEAD. scripts/play.sh must build the game there; then, with GoogleTest added,
# scripts/test.sh must pass. Whatever else they need, scripts/setup.sh must install. Run it
# before a change to the set-up lands. As root (debootstrap, chroot); some GiB of disk, and the
# better part of an hour on two cores.
#   scripts/fresh-root.sh [--dry-run] [--keep] [ROOT] [-- scripts/test.sh arguments...]
#   ROOT: where the root goes (default: a new folder under /var/tmp, removed afterwards)
#   --keep: keep ROOT afterwards, and use it again if it is there (faster; no longer fresh)
#   MIRROR=http://... scripts/fresh-root.sh   (another Debian mirror)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
keep=false
root=
args=()
while (($#)); do
  case $1 in
    -h | --help) script_help; exit 0 ;;
    --dry-run) echo "fresh-root: would debootstrap a minbase Debian 12 root, clone HEAD into it," \
      "and run scripts/play.sh and scripts/test.sh there"; exit 0 ;;
    --keep) keep=true ;;
    --) shift; args=("$@"); break ;;
    *) root=$1 ;;
  esac
  shift
done
cd "$(dirname "$script_path")/.."
[[ $(id -u) -eq 0 ]] || { echo "fresh-root: run as root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || {
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
}
mirror=${MIRROR:-http://deb.debian.org/debian}
made=false
if [[ -z $root ]]; then
  root=$(mktemp -d /var/tmp/lampenring-root.XXXXXX)
  made=true
fi
cleanup() {
  local point
  for point in dev/pts dev proc; do
    if mountpoint -q "$root/$point"; then umount -l "$root/$point"; fi
  done
  if $made && ! $keep; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

# A compiler, CMake and git, and nothing more: the rest is setup.sh's. The test framework comes
# after the first start, which a player makes without it.
base=(g++ cmake ninja-build make git ca-certificates pkg-config python3 sudo)
framework=(googletest libgtest-dev)
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb CI=true \
    DEBIAN_FRONTEND=noninteractive "$@"
}
if [[ ! -x $root/usr/bin/cmake ]]; then
  echo "fresh-root: debootstrap into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  in_root apt-get update -qq
  in_root apt-get install -y -qq --no-install-recommends "${base[@]}" >/dev/null
fi
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t proc proc "$root/proc"

# A clean clone of what is committed, as CI takes it.
rm -rf "$root/root/lampenring"
git clone -q "$PWD" "$root/root/lampenring"

# The README's first command: it builds the game (and, with no desktop here, says so).
in_root apt-get remove -y -qq "${framework[@]}" >/dev/null 2>&1 || true
echo "fresh-root: scripts/play.sh in $root/root/lampenring, without a test framework"
said=$(in_root /bin/bash -c 'cd /root/lampenring && scripts/play.sh' 2>&1) && status=0 || status=$?
if [[ $status -ne 1 || $said != *"play: no desktop here"* ]]; then
  echo "$said"
  echo "fresh-root: scripts/play.sh did not build the game (exit code $status)" >&2
  exit 1
fi

# The second: every test.
in_root apt-get install -y -qq --no-install-recommends "${framework[@]}" >/dev/null
echo "fresh-root: scripts/test.sh in $root/root/lampenring"
in_root /bin/bash -c 'cd /root/lampenring && scripts/test.sh "$@"' test.sh "${args[@]}"
