# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# The Windows packages of a Windows build (cross-built with cmake/mingw-w64-x86_64.cmake, or
# native): an NSIS installer (Debian: nsis) that puts Lampenring into Program Files and the
# Start menu, with an uninstaller that takes both away again, and a plain zip of what is
# installed. `cpack` in the build directory makes lampenring-<version>-win64.exe and .zip.
#   LAMPENRING_WINDOWS_EXE_DIR: where lampenring.exe is installed, relative to the install
#   directory (default bin, as the install rule has it).
if(NOT WIN32)
  return()
endif()

if(NOT DEFINED LAMPENRING_WINDOWS_EXE_DIR)
  set(LAMPENRING_WINDOWS_EXE_DIR bin)
endif()
set(lampenring_windows_dir "${CMAKE_CURRENT_LIST_DIR}")
get_filename_component(lampenring_windows_resources "${lampenring_windows_dir}" DIRECTORY)
get_filename_component(lampenring_windows_root "${lampenring_windows_resources}" DIRECTORY)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Lampenring)
set(CPACK_PACKAGE_VENDOR Lampenring)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lampenring, ein Knobelspiel mit sieben Lampen")
set(CPACK_PACKAGE_FILE_NAME "lampenring-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Lampenring)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Lampenring)
# Without it CPack would ship the licence text of CMake itself.
set(CPACK_RESOURCE_FILE_LICENSE "${lampenring_windows_root}/LICENSES/MIT.txt")
set(CPACK_STRIP_FILES ON)

# The Start-menu entry "Lampenring" (and "Uninstall" beside it, from CPack's template).
set(CPACK_PACKAGE_EXECUTABLES lampenring Lampenring)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY "${LAMPENRING_WINDOWS_EXE_DIR}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Lampenring)
set(CPACK_NSIS_DISPLAY_NAME Lampenring)
set(CPACK_NSIS_MUI_ICON "${lampenring_windows_resources}/lampenring.ico")
set(CPACK_NSIS_MUI_UNIICON "${lampenring_windows_resources}/lampenring.ico")
# The icon "Apps & features" shows: the one inside the executable.
if(LAMPENRING_WINDOWS_EXE_DIR STREQUAL ".")
  set(lampenring_windows_exe_path lampenring.exe)
else()
  string(REPLACE "/" "\\\\" lampenring_windows_exe_path "${LAMPENRING_WINDOWS_EXE_DIR}/lampenring.exe")
endif()
set(CPACK_NSIS_INSTALLED_ICON_NAME "${lampenring_windows_exe_path}")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN lampenring.exe)
# MIT asks for no consent, the game for no PATH entry; an older installation goes first.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer: NSIS makes 32-bit ones unless told, and a 64-bit-only Wine (Debian's
# wine64 without wine32) cannot start those at all (and reports exit code 0).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")

# The zip holds the installed files in a folder named for the version (CPack's default).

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
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    COMMENT "Packing the Windows installer and zip" VERBATIM)
  add_custom_target(lampenring_windows_packages ALL DEPENDS ${lampenring_windows_packages})
endif()
