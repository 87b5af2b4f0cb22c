# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What the build asks of the platform it builds for: one back end, its folder toolkit/<name>/,
# and in that folder a Platform.cmake that defines whichever of the functions below its platform
# does otherwise than these defaults (docs/BACKENDS.md). The top-level CMakeLists.txt, resources/,
# tests/ and bench/ call them, and never ask which platform it is.
#
#   lampenring_platform_tests_by_default(<out>)  whether LAMPENRING_TESTS is on unless set
#   lampenring_platform_window_calls()           the target lr_winapi: the discs' window calls
#   lampenring_platform_program(<target>)        the game's program as the platform runs it:
#                                                its form, what may catch, where it installs
#   lampenring_platform_package()                (a macro, in resources/) its icons, resources
#                                                and packages
#   lampenring_platform_googletest()             (a macro) GoogleTest and its CMake module, in
#                                                tests/
#   lampenring_platform_tests()                  the core's and the forms' tests registered, in
#                                                tests/, once both programs are defined
#   lampenring_platform_bench()                  the benchmark's programs, in bench/
# and the variables
#   LAMPENRING_PLATFORM_FORM_TESTS  the back end's own form tests, beside tests/forms/*.cpp
#   LAMPENRING_PLATFORM_HOSTS_TESTS ON where this build also runs the other builds' tests and
#                                   the end-to-end ones (the Linux desktop's)

# The back end a system gets unless LAMPENRING_BACKEND names another, by CMAKE_SYSTEM_NAME.
set(lampenring_backend_of_Windows Win32)
set(lampenring_backend_of_Emscripten Web)
set(default_backend "${lampenring_backend_of_${CMAKE_SYSTEM_NAME}}")
if(default_backend STREQUAL "")
  set(default_backend Qt)
endif()
set(LAMPENRING_BACKEND ${default_backend} CACHE STRING
    "The toolkit's back end, a folder of toolkit/ (any case): Qt, Win32, Web, Headless")
string(TOLOWER "${LAMPENRING_BACKEND}" LAMPENRING_BACKEND_DIR)
set(LAMPENRING_BACKEND_SOURCE_DIR ${PROJECT_SOURCE_DIR}/toolkit/${LAMPENRING_BACKEND_DIR})
if(NOT EXISTS ${LAMPENRING_BACKEND_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "LAMPENRING_BACKEND is ${LAMPENRING_BACKEND}, and toolkit/ has no folder "
                      "${LAMPENRING_BACKEND_DIR}/ with a CMakeLists.txt")
endif()

set(LAMPENRING_PLATFORM_FORM_TESTS "")
set(LAMPENRING_PLATFORM_HOSTS_TESTS OFF)

# The tests need GoogleTest, which scripts/setup.sh test installs; a build to play the game
# (scripts/play.sh) leaves them out where it is missing, unless they are asked for.
function(lampenring_platform_tests_by_default out)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(STATUS "Tests left out: no GoogleTest (scripts/setup.sh test installs it)")
  endif()
  set(${out} ${GTest_FOUND} PARENT_SCOPE)
endfunction()

# winapi/: the discs' window calls, our stand-in on top of the toolkit.
function(lampenring_platform_window_calls)
  add_library(lr_winapi STATIC ${PROJECT_SOURCE_DIR}/winapi/winapi.cpp)
  target_link_libraries(lr_winapi PUBLIC lr_toolkit)
endfunction()

function(lampenring_platform_program target)
  install(TARGETS ${target} RUNTIME DESTINATION games)
endfunction()

macro(lampenring_platform_package)
endmacro()

macro(lampenring_platform_googletest)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endmacro()

# Every test a test of its own, as the program lists them.
function(lampenring_platform_tests)
  gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core TIMEOUT 120)
  gtest_discover_tests(form_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS forms TIMEOUT 300)
endfunction()

function(lampenring_platform_bench)
  message(FATAL_ERROR "The ${LAMPENRING_BACKEND} back end has no benchmark")
endfunction()

include(${LAMPENRING_BACKEND_SOURCE_DIR}/Platform.cmake)
