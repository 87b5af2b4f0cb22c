# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Linux desktop's packaging of the game (the Qt back end's, toolkit/qt/Platform.cmake), in
# resources/'s scope: the menu entry, the metainfo, the man pages, the documents and the Debian
# package.
include(GNUInstallDirs)

# The menu entry and the metainfo, German as written, with every language of po/ added by
# msgfmt (its desktop and XML modes, the metainfo by GNU gettext's AppStream rules). The
# metainfo's template takes its version and date first, under the name the rules know.
set(po_files "")
foreach(language IN LISTS LAMPENRING_LANGUAGES)
  list(APPEND po_files "${PROJECT_SOURCE_DIR}/po/${language}.po")
endforeach()
set(desktop "${CMAKE_CURRENT_BINARY_DIR}/${LAMPENRING_APP_ID}.desktop")
add_custom_command(OUTPUT "${desktop}"
  COMMAND ${LAMPENRING_MSGFMT} --desktop
          "--template=${CMAKE_CURRENT_SOURCE_DIR}/${LAMPENRING_APP_ID}.desktop.in"
          -d "${PROJECT_SOURCE_DIR}/po" -o "${desktop}"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${LAMPENRING_APP_ID}.desktop.in" ${po_files}
          "${PROJECT_SOURCE_DIR}/po/LINGUAS"
  COMMENT "The menu entry in every language" VERBATIM)
configure_file(${LAMPENRING_APP_ID}.metainfo.xml.in
               template/${LAMPENRING_APP_ID}.metainfo.xml @ONLY)
set(metainfo "${CMAKE_CURRENT_BINARY_DIR}/${LAMPENRING_APP_ID}.metainfo.xml")
add_custom_command(OUTPUT "${metainfo}"
  COMMAND ${LAMPENRING_MSGFMT} --xml
          "--template=${CMAKE_CURRENT_BINARY_DIR}/template/${LAMPENRING_APP_ID}.metainfo.xml"
          -d "${PROJECT_SOURCE_DIR}/po" -o "${metainfo}"
  DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/template/${LAMPENRING_APP_ID}.metainfo.xml" ${po_files}
          "${PROJECT_SOURCE_DIR}/po/LINGUAS"
  COMMENT "The metainfo in every language" VERBATIM)
add_custom_target(lampenring_desktop_files ALL DEPENDS "${desktop}" "${metainfo}")

# Man pages in section 6, German with the English one as the default beside it, compressed as
# Debian ships them (gzip -n: no name or time stamp, the same bytes on every build).
set(man_pages)
foreach(lang de en)
  configure_file(man/lampenring.${lang}.6.in man/${lang}/lampenring.6 @ONLY)
  set(page "${CMAKE_CURRENT_BINARY_DIR}/man/${lang}/lampenring.6")
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND gzip -9nkf "${page}"
    DEPENDS "${page}"
    COMMENT "Compressing the ${lang} man page" VERBATIM)
  list(APPEND man_pages "${page}.gz")
endforeach()
add_custom_target(lampenring_man_pages ALL DEPENDS ${man_pages})

# /usr/share/doc/lampenring as Debian wants it: the changelog in Debian's format (what a native
# package ships as changelog.gz), and the licence as a machine-readable copyright file.
set(doc_dir "${CMAKE_CURRENT_BINARY_DIR}/doc")
file(WRITE "${doc_dir}/changelog.new" "${LAMPENRING_DEBIAN_CHANGELOG}")
file(COPY_FILE "${doc_dir}/changelog.new" "${doc_dir}/changelog" ONLY_IF_DIFFERENT)
add_custom_command(OUTPUT "${doc_dir}/changelog.gz"
  COMMAND gzip -9nkf "${doc_dir}/changelog"
  DEPENDS "${doc_dir}/changelog"
  COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(lampenring_changelog ALL DEPENDS "${doc_dir}/changelog.gz")

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) ...'")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" start)
if(start EQUAL -1)
  message(FATAL_ERROR "LICENSE is not the MIT (Expat) licence this package declares")
endif()
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
# In a copyright file's licence text every line starts with a space, an empty one is " .".
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
# The faces the game carries (resources/fonts/, inside the executable) are under the SIL Open
# Font License, their holders as .reuse/dep5 names them, its text LICENSES/OFL-1.1.txt.
file(READ "${PROJECT_SOURCE_DIR}/.reuse/dep5" dep5)
if(NOT dep5 MATCHES
   "\nFiles: (resources/fonts/[^\n]+)\nCopyright: ([^\n]+(\n [^\n]+)*)\nLicense: OFL-1.1\n")
  message(FATAL_ERROR ".reuse/dep5 has no paragraph for resources/fonts/ under OFL-1.1")
endif()
set(font_files "${CMAKE_MATCH_1}")
set(font_holders "${CMAKE_MATCH_2}")
file(READ "${PROJECT_SOURCE_DIR}/LICENSES/OFL-1.1.txt" font_licence)
string(STRIP "${font_licence}" font_licence)
string(REPLACE "\n\n" "\n.\n" font_licence "${font_licence}")
string(REPLACE "\n" "\n " font_licence "${font_licence}")
string(JOIN "\n" copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  "Upstream-Name: Lampenring"
  ""
  "Files: *"
  "Copyright: ${copyright_holders}"
  "License: Expat"
  ""
  "Files: ${font_files}"
  "Copyright: ${font_holders}"
  "License: OFL-1.1"
  "Comment: Liberation Sans, embedded in the game for systems without Arial or a face"
  " with its metrics."
  ""
  "License: Expat"
  " ${licence}"
  ""
  "License: OFL-1.1"
  " ${font_licence}"
  "")
file(WRITE "${doc_dir}/copyright.new" "${copyright}")
file(COPY_FILE "${doc_dir}/copyright.new" "${doc_dir}/copyright" ONLY_IF_DIFFERENT)

install(FILES "${desktop}" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 128)
  install(FILES icons/lampenring-${size}.png RENAME lampenring.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/man/en/lampenring.6.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/man/de/lampenring.6.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man6)
install(FILES "${doc_dir}/changelog.gz" "${doc_dir}/copyright"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A stripped program still carries the compilers' names in .comment; Debian's packages leave
# that out, as dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/lampenring\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The Debian package: scripts/package.sh, or cpack in a build directory.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lampenring)
set(CPACK_PACKAGE_VENDOR "Lampenring")
set(CPACK_PACKAGE_CONTACT "${LAMPENRING_MAINTAINER}")
# Debian's descriptions are English, the summary without an article, the text in short lines.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game with seven lamps in a ring")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Two round discs float above every other window. A click on a lamp of the"
  "green disc switches that lamp and its two neighbours in the ring. First"
  "switch on all seven lamps, then copy the patterns that the beige disc"
  "shows, graded by the number of clicks."
  "."
  "The game speaks German, English, French, Spanish, Italian, Dutch and Polish,"
  "in the language of the player's desktop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps. The discs' lettering needs Arial's metrics: the game
# carries Liberation Sans for a system without them, and takes Debian's own where it is there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
include(CPack)
