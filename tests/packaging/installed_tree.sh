# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sourced after lib.sh by the install and package checks: what a desktop, man-db and dpkg need of an
# installed tree, whether it came from cmake --install or out of the .deb.
#   check_installed_tree PREFIX VERSION   (PREFIX: the tree's usr/)

# man_warnings PAGE: what groff and man-db have to say about a page (nothing, for a good one).
man_warnings() {
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null
}

# desktop_key FILE KEY: the value of KEY in the [Desktop Entry] group.
desktop_key() {
  awk -v key="$2" -F= '/^\[/ { group = $0 } group == "[Desktop Entry]" && $1 == key {
                         sub(/^[^=]*=/, ""); print; exit }' "$1"
}

# catalogue_text LANG MSGID: the catalogue's words for MSGID in LANG (po/LANG.po), as GNU
# gettext's own runtime reads them from the catalogue msgfmt compiles.
catalogue_text() {
  local po
  po=$(dirname "${BASH_SOURCE[0]}")/../../po
  if [[ ! -f $catalogues/$1/LC_MESSAGES/lampenring.mo ]]; then
    mkdir -p "$catalogues/$1/LC_MESSAGES"
    msgfmt -o "$catalogues/$1/LC_MESSAGES/lampenring.mo" "$po/$1.po"
  fi
  LC_ALL=C.UTF-8 LANGUAGE=$1 TEXTDOMAINDIR=$catalogues gettext -d lampenring "$2"
}

# fonts_paragraph FILE: a copyright file's fields for resources/fonts/, up to its License line.
fonts_paragraph() {
  awk '/^Files: resources\/fonts\// { n = 1 } n; n && /^License:/ { exit }' "$1"
}

check_installed_tree() {
  local prefix=$1 version=$2
  local listed expected catalogues language
  catalogues=$(mktemp -d)
  local languages
  languages=$(sed 's/#.*//' "$(dirname "${BASH_SOURCE[0]}")/../../po/LINGUAS" | xargs)
  listed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/installed-files.txt" | LC_ALL=C sort)
  [[ $listed == "$expected" ]] ||
    fail "installed files differ from installed-files.txt (< expected, > installed):" \
      "$(diff <(echo "$expected") <(echo "$listed") | grep '^[<>]')"

  # The menu entry: valid, and what it names is there.
  local desktop=$prefix/share/applications/de.lampenring.Lampenring.desktop
  if [[ -f $desktop ]]; then
    local said
    said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
    [[ -z $said ]] || fail "desktop-file-validate: $said"
    expect_eq "desktop entry: Name" Lampenring "$(desktop_key "$desktop" Name)"
    expect_eq "desktop entry: Categories" "Game;LogicGame;" "$(desktop_key "$desktop" Categories)"
    local comment="Schalte alle sieben Lampen im Ring an und baue Muster nach"
    expect_eq "desktop entry: German comment" "$comment" "$(desktop_key "$desktop" Comment)"
    # Every language of the catalogues, in their words.
    for language in $languages; do
      expect_eq "desktop entry: comment in $language" "$(catalogue_text "$language" "$comment")" \
        "$(desktop_key "$desktop" "Comment[$language]")"
      expect_eq "desktop entry: generic name in $language" \
        "$(catalogue_text "$language" Knobelspiel)" \
        "$(desktop_key "$desktop" "GenericName[$language]")"
    done
    local exec icon size
    exec=$(desktop_key "$desktop" Exec)
    [[ -x $prefix/games/${exec%% *} ]] || fail "desktop entry: Exec '$exec' is not in $prefix/games"
    icon=$(desktop_key "$desktop" Icon)
    for size in 16 32 48 128; do
      local png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
      if [[ -f $png ]]; then
        [[ $(file -b "$png") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
          fail "$png is not a ${size}x$size RGBA PNG: $(file -b "$png")"
      else
        fail "desktop entry: no ${size}x$size theme icon '$icon'"
      fi
    done
  fi

  # The software centre's entry: valid offline, pointing at that menu entry and this version.
  local metainfo=$prefix/share/metainfo/de.lampenring.Lampenring.metainfo.xml
  if [[ -f $metainfo ]]; then
    local said
    said=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
    expect_eq "metainfo: launchable" "$(basename "$desktop")" \
      "$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")"
    expect_eq "metainfo: binary" lampenring \
      "$(xmllint --xpath 'string(/component/provides/binary)' "$metainfo")"
    expect_eq "metainfo: release" "$version" \
      "$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")"
    local summary
    summary=$(xmllint --xpath 'string(/component/summary[not(@xml:lang)])' "$metainfo")
    for language in $languages; do
      expect_eq "metainfo: summary in $language" "$(catalogue_text "$language" "$summary")" \
        "$(xmllint --xpath "string(/component/summary[@xml:lang='$language'])" "$metainfo")"
      expect_eq "metainfo: paragraphs in $language" 2 \
        "$(xmllint --xpath "count(/component/description/p[@xml:lang='$language'])" "$metainfo")"
    done
  fi
  rm -rf "$catalogues"

  # Man pages: clean for groff, found by man-db where a German or any other reader looks.
  local page lang found
  for page in "$prefix"/share/man/man6/lampenring.6.gz "$prefix"/share/man/de/man6/lampenring.6.gz; do
    [[ -f $page ]] || continue
    local said
    said=$(man_warnings "$page")
    [[ -z $said ]] || fail "man --warnings $page: $said"
    zcat "$page" | grep -q "^\.TH LAMPENRING 6 .*\"Lampenring $version\"" ||
      fail "$page: its title line does not name version $version"
  done
  for lang in de en; do
    found=$(MANPATH=$prefix/share/man man -L "$lang" -w 6 lampenring 2>&1)
    if [[ $lang == de ]]; then
      expect_eq "man -L de finds" "$prefix/share/man/de/man6/lampenring.6.gz" "$found"
    else
      expect_eq "man -L en finds" "$prefix/share/man/man6/lampenring.6.gz" "$found"
    fi
  done
  zcat "$prefix/share/man/de/man6/lampenring.6.gz" 2>/dev/null | grep -q '^\.SH BEZEICHNUNG' ||
    fail "the German man page has no BEZEICHNUNG section"

  # The changelog as dpkg reads it, newest entry this version; the copyright file's licence
  # text is the project's LICENSE, word for word, each line after a space and " ." for an empty
  # one.
  local doc=$prefix/share/doc/lampenring
  if [[ -f $doc/changelog.gz ]]; then
    zcat "$doc/changelog.gz" >"$work/changelog"
    expect_eq "changelog.gz: newest version" "$version" \
      "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"
  fi
  if [[ -f $doc/copyright ]]; then
    expect_eq "copyright: licence of every file" "Files: *|License: Expat" \
      "$(grep -E '^(Files|License):' "$doc/copyright" | head -n2 | paste -sd '|')"
    local licence_text licence
    licence=$(dirname "${BASH_SOURCE[0]}")/../../LICENSE
    licence_text=$(awk '/^License: Expat$/ { n++; next } n == 2 && /^$/ { exit } n == 2' \
                   "$doc/copyright")
    [[ -n $licence_text &&
       $(sed -n '/^Permission/,$p' "$licence" | sed 's/^$/./; s/^/ /') == "$licence_text" ]] ||
      fail "copyright: the Expat text is not LICENSE's: $licence_text"
    # The faces inside the executable: their own paragraph, the holders .reuse/dep5 names, the
    # text of LICENSES/OFL-1.1.txt.
    local source
    source=$(dirname "${BASH_SOURCE[0]}")/../..
    expect_eq "copyright: the carried faces' files, holders and licence" \
      "$(fonts_paragraph "$source/.reuse/dep5")" "$(fonts_paragraph "$doc/copyright")"
    licence_text=$(awk '/^License: OFL-1.1$/ { n++; next } n == 2 && /^$/ { exit } n == 2' \
                   "$doc/copyright")
    [[ -n $licence_text &&
       $(sed 's/^$/./; s/^/ /' "$source/LICENSES/OFL-1.1.txt") == "$licence_text" ]] ||
      fail "copyright: the OFL text is not LICENSES/OFL-1.1.txt's: $licence_text"
  fi
}
