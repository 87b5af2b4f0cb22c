# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Windows packages of a Windows build (cross-built with cmake/mingw-w64-x86_64.cmake, or
# native): an NSIS installer (Debian: nsis) that puts Lampenring into Program Files, the Start
# menu and Apps & Features, with an uninstaller that takes all of it away again, and a plain zip
# of what is installed. `cpack` in the build directory makes lampenring-<version>-win64.exe and
# .zip. Both hold lampenring.exe with LICENSE.txt, LIESMICH.txt and README.txt beside it, at the
# top: nothing for a player to look for in a folder of its own.
if(NOT WIN32)
  return()
endif()

set(lampenring_windows_dir "${CMAKE_CURRENT_LIST_DIR}")
get_filename_component(lampenring_windows_resources "${lampenring_windows_dir}" DIRECTORY)
get_filename_component(lampenring_windows_root "${lampenring_windows_resources}" DIRECTORY)

# The player's texts as Notepad reads them, the old one too: CRLF, and UTF-8 marked as such by
# its byte order mark (the umlauts would come out in the ANSI code page without it).
string(ASCII 239 187 191 lampenring_windows_bom)
set(lampenring_windows_texts)
foreach(text LICENSE.txt LIESMICH.txt README.txt)
  if(text STREQUAL "LICENSE.txt")
    set(source "${lampenring_windows_root}/LICENSES/MIT.txt")
  else()
    set(source "${lampenring_windows_dir}/${text}.in")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" content)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/windows/${text}")
  file(CONFIGURE OUTPUT "${output}" CONTENT "${lampenring_windows_bom}${content}" @ONLY
       NEWLINE_STYLE CRLF)
  list(APPEND lampenring_windows_texts "${output}")
endforeach()
install(FILES ${lampenring_windows_texts} DESTINATION .)

# The installer replaces, and the uninstaller removes, an installation's files only once it can
# do so with all of them (NSIS.template.in): each one's check, for the folder in $R9.
set(CPACK_NSIS_LAMPENRING_FILES_FREE "")
foreach(file lampenring.exe LICENSE.txt LIESMICH.txt README.txt)
  # No quotes nor backslashes: CPack writes the value into its configuration as it is.
  string(APPEND CPACK_NSIS_LAMPENRING_FILES_FREE "    !insertmacro FILE_FREE ${file}\n")
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Lampenring)
# The publisher the installed apps name, and the installer's properties with the game's.
set(CPACK_PACKAGE_VENDOR "${LAMPENRING_PUBLISHER}")
set(CPACK_NSIS_LAMPENRING_COPYRIGHT "${LAMPENRING_COPYRIGHT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lampenring, ein Knobelspiel mit sieben Lampen")
set(CPACK_PACKAGE_FILE_NAME "lampenring-${PROJECT_VERSION}-win64")
set(CPACK_STRIP_FILES ON)
# The installer's script is ours (NSIS.template.in): CPack's own says its own words in English
# whatever the language of the pages around them.
set(CPACK_MODULE_PATH "${lampenring_windows_dir}")
set(CPACK_NSIS_MUI_ICON "${lampenring_windows_resources}/lampenring.ico")
set(CPACK_NSIS_MUI_UNIICON "${lampenring_windows_resources}/lampenring.ico")
# The zip's files at its top, not in a folder named for the version.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

include(CPack)

# The packages as part of the build, for the Linux build's tests under Wine (tests/wine): made
# again whenever the game is, by `cpack` as scripts/windows.sh runs it.
option(LAMPENRING_WINDOWS_PACKAGES "Make the installer and the zip with every build" OFF)
if(LAMPENRING_WINDOWS_PACKAGES)
  set(lampenring_windows_packages
      "${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.exe"
      "${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip")
  add_custom_command(OUTPUT ${lampenring_windows_packages}
    COMMAND ${CMAKE_CPACK_COMMAND} --config "${PROJECT_BINARY_DIR}/CPackConfig.cmake"
            -B "${PROJECT_BINARY_DIR}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${PROJECT_BINARY_DIR}/_CPack_Packages"
    DEPENDS lampenring "${lampenring_windows_resources}/lampenring.ico"
            "${lampenring_windows_dir}/NSIS.template.in" ${lampenring_windows_texts}
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    COMMENT "Packing the Windows installer and zip" VERBATIM)
  add_custom_target(lampenring_windows_packages ALL DEPENDS ${lampenring_windows_packages})
endif()
