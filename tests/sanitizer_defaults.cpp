// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The sanitizer build's options, compiled into each of its programs (the game and the tests), so
// that whatever runs them - the whole suite, ctest on one test, a test binary or the game by
// hand - judges the same way. The runtimes read these first; options in the environment win.
//
// Every finding stops its process with an error: AddressSanitizer's by default, UBSan's by
// halt_on_error (the build has -fno-sanitize-recover as well), LeakSanitizer's when a process
// exits. Known leaks of the libraries below Qt are in tests/lsan.supp.

// The runtimes look these names up; they are theirs, not ours.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" {
const char* __asan_default_options() {
  return "detect_leaks=1:check_initialization_order=1";
}
const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}
const char* __lsan_default_options() {
  return "suppressions=" LAMPENRING_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
