# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What the web build (the web back end) does of its own: see cmake/Platform.cmake. Its tests run
# in Chromium, from the Linux build (tests/web).

# GoogleTest comes as its sources, built here by the same compiler.
function(lampenring_platform_tests_by_default out)
  set(${out} ON PARENT_SCOPE)
endfunction()

# The game catches in a few functions only: a definition's error on its way to the start's one
# line, an entropy source that is not there. With Emscripten's exceptions every call in a
# function that catches or passes an exception on goes out to JavaScript and back; allowed only
# in these (and in whatever the linker inlines them into: main), the forms load and the first
# picture comes a good deal sooner. Elsewhere an exception passes unseen, as it ends the program
# anyway. catching.txt names them as the source does; the build finds the linker's names for
# them in the core's objects, and stops where one is no longer there (resolve-names.py).
function(lampenring_catching_list out)
  set(list ${PROJECT_BINARY_DIR}/CMakeFiles/lampenring-catching.txt)
  set(names ${LAMPENRING_BACKEND_SOURCE_DIR}/catching.txt)
  set(resolver ${LAMPENRING_BACKEND_SOURCE_DIR}/resolve-names.py)
  find_program(LAMPENRING_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  find_program(LAMPENRING_CXXFILT NAMES llvm-cxxfilt REQUIRED)
  add_custom_command(OUTPUT ${list}
    COMMAND ${LAMPENRING_SYSTEM_PYTHON} ${resolver} ${list} ${names} ${CMAKE_NM}
            ${LAMPENRING_CXXFILT} $<TARGET_OBJECTS:lr_core_objects>
    DEPENDS ${resolver} ${names} $<TARGET_OBJECTS:lr_core_objects>
    COMMENT "The functions that may catch, by the linker's names" VERBATIM COMMAND_EXPAND_LISTS)
  add_custom_target(lampenring_catching DEPENDS ${list})
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# The game as a page (toolkit/web/): lampenring.html and what it loads, in the build's top; and
# the same page with Asyncify's own checks, in checked/: a wait on a path the list leaves out
# stops it at once, where the page itself would go wrong in silence (tests/web). Both are made
# by the one function below, the checked one with its assertions on.
function(lampenring_platform_program target)
  install(TARGETS ${target} RUNTIME DESTINATION games)
  lampenring_game_program(lampenring_checked)
  set_target_properties(lampenring_checked PROPERTIES OUTPUT_NAME lampenring
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/checked)
  target_link_options(lampenring_checked PRIVATE "SHELL:-s ASSERTIONS=1")
  lampenring_catching_list(catching)
  foreach(page ${target} lampenring_checked)
    lampenring_game_page(${page} ${catching})
  endforeach()
endfunction()

function(lampenring_game_page target catching)
  lampenring_web_page(${target} SITE
                      ASYNCIFY_ONLY ${LAMPENRING_BACKEND_SOURCE_DIR}/asyncify-only.txt)
  target_link_options(${target} PRIVATE "SHELL:-s EXCEPTION_CATCHING_ALLOWED=@${catching}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${catching})
  add_dependencies(${target} lampenring_catching)
endfunction()

# GoogleTest built from Debian's sources, without threads: a page's wasm has none (tests/web);
# and the tests catch what their code throws.
macro(lampenring_platform_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_compile_options(-fexceptions)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(LAMPENRING_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  add_subdirectory(${LAMPENRING_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
endmacro()

# The form tests as a page of their own, run in the browser by tests/web.
function(lampenring_platform_tests)
  lampenring_web_page(form_tests PRE_JS ${PROJECT_SOURCE_DIR}/tests/web/test-pre.js)
endfunction()
