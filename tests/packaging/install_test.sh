#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# cmake --install into a private root: exactly the expected files, each valid for its consumer.
#   install_test.sh BUILD_DIR VERSION
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/installed_tree.sh"
require desktop-file-validate appstreamcli man xmllint file zcat dpkg-parsechangelog msgfmt gettext
build=$1 version=$2

if DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  check_installed_tree "$work/root/usr" "$version"
else
  cat "$work/install.log" >&2
  fail "cmake --install $build"
fi
finish
