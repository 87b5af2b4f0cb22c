#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What Windows gets, checked here: the manifest as configured is well-formed and asks for the
# invoking user's rights, common controls 6 and DPI awareness per monitor, made for Windows 10
# and 11; the resource script compiles with MinGW's windres and holds the icon (its pictures:
# icon_test.sh, and as the executable has them tests/wine/exe_test.sh), exactly that manifest
# and the version information with the maker.
#   windows_resources_test.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
require xmllint x86_64-w64-mingw32-windres cpp
manifest=$1/resources/lampenring.manifest
script=$1/resources/lampenring.rc

if xmllint --noout "$manifest"; then
  # value XPATH: the string value of the expression in the manifest
  value() { xmllint --xpath "string($1)" "$manifest"; }
  el() {  # el NAMESPACE NAME: an element of that name in that namespace
    echo "*[local-name()='$2' and namespace-uri()='$1']"
  }
  v1=urn:schemas-microsoft-com:asm.v1
  v3=urn:schemas-microsoft-com:asm.v3
  controls="/$(el $v1 assembly)/$(el $v1 dependency)/$(el $v1 dependentAssembly)/$(el $v1 assemblyIdentity)"
  level="/$(el $v1 assembly)/$(el $v3 trustInfo)/$(el $v3 security)/$(el $v3 requestedPrivileges)"
  level+="/$(el $v3 requestedExecutionLevel)"
  settings="/$(el $v1 assembly)/$(el $v3 application)/$(el $v3 windowsSettings)"
  compatibility=urn:schemas-microsoft-com:compatibility.v1
  os="/$(el $v1 assembly)/$(el $compatibility compatibility)/$(el $compatibility application)"
  os+="/$(el $compatibility supportedOS)"
  while IFS='|' read -r what xpath want; do
    expect_eq "manifest: $what" "$want" "$(value "$xpath")"
  done <<EOF
execution level|$level/@level|asInvoker
no UI access|$level/@uiAccess|false
common controls|$controls/@name|Microsoft.Windows.Common-Controls
common controls version|$controls/@version|6.0.0.0
common controls key|$controls/@publicKeyToken|6595b64144ccf1df
DPI awareness (Vista to 8.1)|$settings/$(el http://schemas.microsoft.com/SMI/2005/WindowsSettings dpiAware)|true/pm
made for Windows 10 and 11|$os/@Id|{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
DPI awareness (10 and later)|$settings/$(el http://schemas.microsoft.com/SMI/2016/WindowsSettings dpiAwareness)|PerMonitorV2, PerMonitor
EOF
  expect_eq "manifest: one dependency" 1 "$(value "count(//$(el $v1 dependentAssembly))")"
else
  fail "manifest is not well-formed XML: $manifest"
fi

# windres preprocesses with <target>-gcc unless told otherwise; plain cpp is enough for a
# script that includes no Windows headers.
windres=(x86_64-w64-mingw32-windres --preprocessor=cpp)
if "${windres[@]}" -i "$script" -O coff -o "$work/resources.o" &&
   "${windres[@]}" -i "$script" -O res -o "$work/resources.res"; then
  "${windres[@]}" -i "$work/resources.res" -O rc -o "$work/decompiled.rc"
  expect "the icon is lampenring.ico" grep -qE '^MAINICON ICON ".*/resources/lampenring.ico"$' \
    "$script"
  expect "an icon group" grep -q 'RT_GROUP_ICON' "$work/decompiled.rc"
  expect "a manifest resource (type 24, id 1)" \
    grep -qzE 'Type: 24[[:space:]]+Name: 1\.' "$work/decompiled.rc"
  # The .res holds resource data as it is: the manifest's bytes must be there, unchanged.
  offset=$(LC_ALL=C grep -aboF '<?xml' "$work/resources.res" | head -n1 | cut -d: -f1)
  if [[ -n $offset ]]; then
    expect "the manifest resource is the configured manifest" \
      cmp -s -n "$(stat -c %s "$manifest")" -i "$offset:0" "$work/resources.res" "$manifest"
  else
    fail "no XML in the compiled resources"
  fi
  expect "a VERSIONINFO of lampenring.exe" grep -q '"OriginalFilename", "lampenring.exe"' \
    "$work/decompiled.rc"
  expect "its maker" grep -q '"CompanyName", "The Lampenring developers"' "$work/decompiled.rc"
  expect "its copyright" \
    grep -q '"LegalCopyright", "Copyright (c) 2026 the Lampenring developers"' "$work/decompiled.rc"
else
  fail "the resource script does not compile: $script"
fi

finish
