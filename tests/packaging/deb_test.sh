#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack and takes it apart: its control fields, its dependencies
# (which this machine's apt must be able to satisfy), its file list with owners and modes, and
# the unpacked tree (dpkg -x) checked like an installed one.
#   deb_test.sh BUILD_DIR VERSION OUTPUT_DIR   (OUTPUT_DIR keeps the .deb for apt_install_test.sh)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/installed_tree.sh"
require cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog apt-get desktop-file-validate \
  appstreamcli man xmllint file msgfmt gettext
build=$1 version=$2 out=$3
arch=$(dpkg --print-architecture)
deb=$out/lampenring_${version}_$arch.deb

rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack"
  finish
fi
rm -rf "$out/_CPack_Packages"
[[ -f $deb ]] || { fail "cpack made no $deb:" $(ls "$out"); finish; }

field() { dpkg-deb -f "$deb" "$1"; }
while read -r name want; do
  expect_eq "control field $name" "$want" "$(field "$name")"
done <<EOF
Package lampenring
Version $version
Architecture $arch
Section games
Priority optional
EOF
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer is not 'Name <address>': $(field Maintainer)"
[[ $(field Description | head -n1) == "puzzle game with seven lamps in a ring" ]] ||
  fail "Description's summary: $(field Description | head -n1)"

# Depends: what dpkg-shlibdeps found for the executable. The game carries the face its discs are
# lettered in and needs no font package; it recommends Debian's own copy of that face.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ ", $depends," != *", fonts-"* ]] || fail "Depends names a font package: $depends"
expect_eq "Recommends" fonts-liberation "$(field Recommends)"
# apt resolves every dependency here without changing anything (-s: simulate).
apt-get -s -q -o Debug::NoLocking=1 install "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get cannot satisfy the dependencies: $depends"; }

# Everything belongs to root; programs 0755, data 0644, directories 0755.
while read -r mode owner _ _ _ path _; do
  case $mode in
    d*) want=drwxr-xr-x ;;
    *) [[ $path == ./usr/games/* ]] && want=-rwxr-xr-x || want=-rw-r--r-- ;;
  esac
  [[ $mode == "$want" ]] || fail "$path: mode $mode, expected $want"
  [[ $owner == root/root ]] || fail "$path: owner $owner"
done < <(dpkg-deb -c "$deb")

root=$work/root
dpkg -x "$deb" "$root"
[[ $(ls -A "$root") == usr ]] || fail "the package installs outside /usr: $(ls -A "$root")"
check_installed_tree "$root/usr" "$version"
binary=$root/usr/games/lampenring
[[ $(file -b "$binary") == ELF*", stripped" ]] || fail "not a stripped ELF: $(file -b "$binary")"
missing_libs=$(ldd "$binary" | grep 'not found')
[[ -z $missing_libs ]] || fail "libraries not found: $missing_libs"
# The md5sums that dpkg --verify uses match the files.
dpkg-deb -e "$deb" "$work/control"
(cd "$root" && md5sum --quiet -c "$work/control/md5sums") || fail "md5sums do not match the files"

finish
