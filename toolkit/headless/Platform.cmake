# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What the headless build does of its own (cmake/Platform.cmake): only its tests differ, named
# and labelled as its own, so that the Linux build that runs them beside Qt's
# (lampenring_backend_build in tests/CMakeLists.txt) keeps both apart.
function(lampenring_platform_tests)
  gtest_discover_tests(form_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "headless."
                       PROPERTIES LABELS headless TIMEOUT 300)
endfunction()
