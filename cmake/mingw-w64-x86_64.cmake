# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs are linked statically, so that they need no DLL beyond the system's own, and
# the build sees nothing of the Linux host: no /usr/include (glibc's headers would mix in), no
# host libraries, packages or pkg-config files. The one host header the build needs, nlohmann's
# JSON, reaches it through a directory of the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LAMPENRING_MINGW_TRIPLE x86_64-w64-mingw32)
set(LAMPENRING_MINGW_SYSROOT /usr/${LAMPENRING_MINGW_TRIPLE})

# The posix flavour: std::thread and std::mutex work (the win32 flavour of GCC 12 lacks them).
set(CMAKE_C_COMPILER ${LAMPENRING_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LAMPENRING_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LAMPENRING_MINGW_TRIPLE}-windres)
# CMake guesses the binutils from the compiler's name, and the "-posix" at its end defeats the
# guess: it would fall back to the host's ar and strip, which cannot handle PE objects.
foreach(tool AR RANLIB STRIP OBJCOPY OBJDUMP NM READELF ADDR2LINE DLLTOOL LINKER)
  string(TOLOWER ${tool} name)
  if(name STREQUAL "linker")
    set(name ld)
  endif()
  find_program(CMAKE_${tool} ${LAMPENRING_MINGW_TRIPLE}-${name} REQUIRED)
endforeach()

# Everything that belongs to the target comes from MinGW's tree; programs run on the host.
set(CMAKE_FIND_ROOT_PATH ${LAMPENRING_MINGW_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${LAMPENRING_MINGW_SYSROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# libstdc++, libgcc and winpthread go into the executable: nothing of ours to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# nlohmann/json is header-only; Debian puts it in /usr/include, which this build must not see.
# A copy of just that header tree and its CMake package, in the build tree, under a root of its
# own: find_package(nlohmann_json) and #include <nlohmann/json.hpp> work as on Linux. The test
# projects CMake makes while it probes the compiler do not need it.
get_property(lampenring_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT lampenring_in_try_compile)
  set(LAMPENRING_MINGW_EXTRA_ROOT ${CMAKE_BINARY_DIR}/mingw-extra-root)
  if(EXISTS /usr/include/nlohmann/json.hpp)
    file(COPY /usr/include/nlohmann DESTINATION ${LAMPENRING_MINGW_EXTRA_ROOT}/include)
    file(COPY /usr/share/cmake/nlohmann_json DESTINATION ${LAMPENRING_MINGW_EXTRA_ROOT}/share/cmake)
    list(APPEND CMAKE_FIND_ROOT_PATH ${LAMPENRING_MINGW_EXTRA_ROOT})
  endif()
endif()
