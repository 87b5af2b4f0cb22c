# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# One compile database for clang-tidy over both builds: the Linux build's entries as they are,
# and those of the Windows build (cmake/mingw-w64-x86_64.cmake) for the sources only it compiles
# (the Win32 back end). clang takes MinGW's target from the compiler's name, but does not find
# GCC's C++ headers for it; the entries name them.
#   cmake -D LINUX_BUILD=<dir> -D WINDOWS_BUILD=<dir> -D OUTPUT=<dir> -P LintDatabase.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var LINUX_BUILD WINDOWS_BUILD OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LintDatabase.cmake: -D ${var}=... is missing")
  endif()
endforeach()
file(READ "${LINUX_BUILD}/compile_commands.json" linux)
file(READ "${WINDOWS_BUILD}/compile_commands.json" windows)

string(JSON linux_count LENGTH "${linux}")
set(linux_files "")
math(EXPR last "${linux_count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${linux}" ${i} file)
  list(APPEND linux_files "${file}")
endforeach()

set(merged "${linux}")
set(index ${linux_count})
set(includes "")
string(JSON windows_count LENGTH "${windows}")
math(EXPR last "${windows_count} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${windows}" ${i})
  string(JSON file GET "${entry}" file)
  if(file IN_LIST linux_files)
    continue()
  endif()
  string(JSON command GET "${entry}" command)
  if(includes STREQUAL "")
    # The compiler's own search path for C++, as it reports it.
    separate_arguments(words UNIX_COMMAND "${command}")
    list(GET words 0 compiler)
    execute_process(COMMAND "${compiler}" -xc++ -E -v -
                    INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE report)
    string(REGEX MATCH "#include <...> search starts here:\n(.*)\nEnd of search list" _ "${report}")
    string(REPLACE "\n" ";" dirs "${CMAKE_MATCH_1}")
    foreach(dir IN LISTS dirs)
      string(STRIP "${dir}" dir)
      if(dir MATCHES "/include/c\\+\\+")
        string(APPEND includes " -isystem ${dir}")
      endif()
    endforeach()
  endif()
  # After the compiler's name: the entry stays a command that compiler understands.
  string(REGEX REPLACE "^([^ ]+)" "\\1${includes}" command "${command}")
  string(REPLACE "\\" "\\\\" quoted "${command}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(JSON entry SET "${entry}" command "\"${quoted}\"")
  string(JSON merged SET "${merged}" ${index} "${entry}")
  math(EXPR index "${index} + 1")
endforeach()

file(MAKE_DIRECTORY "${OUTPUT}")
file(WRITE "${OUTPUT}/compile_commands.json.new" "${merged}\n")
file(COPY_FILE "${OUTPUT}/compile_commands.json.new" "${OUTPUT}/compile_commands.json"
     ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}/compile_commands.json.new")
