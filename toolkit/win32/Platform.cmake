# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What the Windows build (the Win32 back end) does of its own: see cmake/Platform.cmake. Its
# tests run under Wine, from the Linux build (tests/wine).

# The Windows build's own form tests (the forms as MSAA and a change of DPI reach them): the
# Linux build's tests/wine finds the same files.
file(GLOB LAMPENRING_PLATFORM_FORM_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/wine/forms/*.cpp)

# GoogleTest comes as its sources, built here by the same compiler.
function(lampenring_platform_tests_by_default out)
  set(${out} ON PARENT_SCOPE)
endfunction()

# user32's own.
function(lampenring_platform_window_calls)
  add_library(lr_winapi INTERFACE)
  target_link_libraries(lr_winapi INTERFACE user32 lr_toolkit)
endfunction()

# A windowed program, without a console of its own; installed at the top of its folder.
function(lampenring_platform_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()

# The executable's icon, version and manifest; the installer and the zip.
macro(lampenring_platform_package)
  # CMake enables the RC language by itself on Windows along with CXX.
  target_sources(lampenring PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/lampenring.rc")
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/lampenring.rc"
    DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES OBJECT_DEPENDS "${LAMPENRING_ICO};${LAMPENRING_MANIFEST}")
  # The manifest is the resource script's; a second one from the linker would clash with it.
  if(MSVC)
    target_link_options(lampenring PRIVATE /MANIFEST:NO)
  endif()
  include(${PROJECT_SOURCE_DIR}/resources/windows/WindowsPackage.cmake)
endmacro()

# The core's and the form tests with GoogleTest built from Debian's sources; the Linux build
# runs them under Wine (tests/wine).
macro(lampenring_platform_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(LAMPENRING_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  add_subdirectory(${LAMPENRING_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
endmacro()

function(lampenring_platform_tests)
endfunction()

# The benchmark's Windows programs (scripts/bench-windows.sh runs them).
function(lampenring_platform_bench)
  # What the Windows game's start is held against: a bare Win32 window of the board's size.
  add_executable(win32_baseline WIN32 win32_baseline.cpp)
  target_link_libraries(win32_baseline PRIVATE user32 gdi32)
  # Press to three lamps painted, inside the process, over the real forms.
  add_executable(win32_press_bench win32_press_bench.cpp)
  target_link_libraries(win32_press_bench PRIVATE lr_game lr_toolkit_testing)
  lampenring_game_definitions(win32_press_bench)
endfunction()
