# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What the Linux desktop's build (the Qt back end) does of its own: see cmake/Platform.cmake.

# This build also runs the Windows and the web build's tests, and the end-to-end ones.
set(LAMPENRING_PLATFORM_HOSTS_TESTS ON)

macro(lampenring_platform_package)
  include(${PROJECT_SOURCE_DIR}/resources/linux/LinuxPackage.cmake)
endmacro()

# The form tests on Qt's offscreen platform: no screen needed.
function(lampenring_platform_tests)
  gtest_discover_tests(core_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core TIMEOUT 120)
  gtest_discover_tests(form_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS forms TIMEOUT 300)
endfunction()

# The benchmark (bench/, scripts/bench.sh): the start and the press measured on Linux, and the
# Windows half built beside it.
function(lampenring_platform_bench)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  find_package(X11 REQUIRED)
  find_package(benchmark REQUIRED)

  # What a start costs in plain Qt: the yardstick the game's start is held against.
  add_executable(lampenring_baseline baseline.cpp)
  target_link_libraries(lampenring_baseline PRIVATE Qt6::Widgets)

  # Press and shape, inside the process, over the real forms.
  # It measures the Qt back end itself, and so reaches into it.
  add_executable(forms_bench forms_bench.cpp)
  target_link_libraries(forms_bench PRIVATE lr_game Qt6::Widgets Qt6::Test benchmark::benchmark)
  lampenring_game_definitions(forms_bench)

  # The driver: its own Xvfb, the starts watched from outside, the table and the budgets.
  add_executable(lampenring_bench lampenring_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/X11Session.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/Screen.cpp)
  target_include_directories(lampenring_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(lampenring_bench PRIVATE X11::X11 X11::Xext X11::Xtst lr_core)
  target_compile_definitions(lampenring_bench PRIVATE
    LAMPENRING_GAME="$<TARGET_FILE:lampenring>"
    LAMPENRING_BASELINE="$<TARGET_FILE:lampenring_baseline>"
    LAMPENRING_FORMS_BENCH="$<TARGET_FILE:forms_bench>")
  add_dependencies(lampenring_bench lampenring lampenring_baseline forms_bench)

  # The Windows half (scripts/bench-windows.sh): the game, the bare Win32 window and the press
  # benchmark cross-built (Release) into windows/, run under a Wine of the driver's own.
  find_program(LAMPENRING_BENCH_MINGW x86_64-w64-mingw32-g++-posix)
  find_program(LAMPENRING_BENCH_WINE wine)
  find_program(LAMPENRING_BENCH_STRIP x86_64-w64-mingw32-strip)
  find_program(LAMPENRING_BENCH_OBJDUMP x86_64-w64-mingw32-objdump)
  if(LAMPENRING_BENCH_MINGW AND LAMPENRING_BENCH_WINE AND LAMPENRING_BENCH_STRIP
     AND LAMPENRING_BENCH_OBJDUMP)
    include(ExternalProject)
    set(windows_dir "${CMAKE_CURRENT_BINARY_DIR}/windows")
    # The shipped exe (the preset "windows"), with the bench's own programs beside it.
    ExternalProject_Add(lampenring_windows_bench
      SOURCE_DIR "${PROJECT_SOURCE_DIR}"
      BINARY_DIR "${windows_dir}"
      CONFIGURE_COMMAND ${CMAKE_COMMAND} --preset windows -S <SOURCE_DIR> -B <BINARY_DIR>
                        -DLAMPENRING_BENCH=ON -DLAMPENRING_WINDOWS_PACKAGES=OFF
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
      BUILD_BYPRODUCTS "${windows_dir}/lampenring.exe" "${windows_dir}/bench/win32_baseline.exe"
                       "${windows_dir}/bench/win32_press_bench.exe")
    add_executable(wine_bench wine_bench.cpp ${PROJECT_SOURCE_DIR}/tests/wine/WineSession.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/X11Session.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/Screen.cpp)
    target_include_directories(wine_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(wine_bench PRIVATE X11::X11 X11::Xext X11::Xtst)
    target_compile_definitions(wine_bench PRIVATE
      LAMPENRING_WINDOWS_GAME="${windows_dir}/lampenring.exe"
      LAMPENRING_WINDOWS_BASELINE="${windows_dir}/bench/win32_baseline.exe"
      LAMPENRING_WINDOWS_PRESS_BENCH="${windows_dir}/bench/win32_press_bench.exe"
      LAMPENRING_MINGW_STRIP="${LAMPENRING_BENCH_STRIP}"
      LAMPENRING_MINGW_OBJDUMP="${LAMPENRING_BENCH_OBJDUMP}")
    add_dependencies(wine_bench lampenring_windows_bench)
  endif()
endfunction()
