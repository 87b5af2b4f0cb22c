# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Building for a web browser with Debian's Emscripten (package emscripten, 3.1.6):
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten-wasm32.cmake
# Emscripten's own toolchain file does the compiler and the sysroot; this one adds what Debian's
# Emscripten needs beside Node.js 20, and the JSON header through a directory of its own, as for
# MinGW: the build sees nothing of the host's /usr/include.
set(LAMPENRING_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's installation")

# Node.js 20 rejects the --experimental-wasm-threads that Emscripten's file gives it, and reads
# a wasm file only without its experimental fetch; programs built here (the core tests) run so.
find_program(LAMPENRING_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${LAMPENRING_NODE};--no-experimental-fetch"
    CACHE STRING "How the build's programs run on the host")

include(${LAMPENRING_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The optimiser (acorn and terser) comes as Debian's node packages, in /usr/share/nodejs.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Emscripten leaves catching exceptions out unless asked: every program may catch (the runtime's
# part), the code that catches is compiled for it where it is (toolkit/web/CMakeLists.txt, the
# tests). Elsewhere a function that could be passed by an exception costs a trip through
# JavaScript for each call, and with Asyncify also its stack's bookkeeping.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# The page as small as it gets: what it transfers is what a player waits for.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Oz -DNDEBUG -flto")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-Oz -flto")
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")
endif()

get_property(lampenring_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT lampenring_in_try_compile)
  set(LAMPENRING_WEB_EXTRA_ROOT ${CMAKE_BINARY_DIR}/web-extra-root)
  if(EXISTS /usr/include/nlohmann/json.hpp)
    file(COPY /usr/include/nlohmann DESTINATION ${LAMPENRING_WEB_EXTRA_ROOT}/include)
    file(COPY /usr/share/cmake/nlohmann_json DESTINATION ${LAMPENRING_WEB_EXTRA_ROOT}/share/cmake)
    list(APPEND CMAKE_FIND_ROOT_PATH ${LAMPENRING_WEB_EXTRA_ROOT})
  endif()
endif()
