// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The form tests' entry: the back end's driver readies the platform before any test runs.
#include <gtest/gtest.h>

#include "toolkit/testing/Driver.h"

int main(int argc, char** argv) {
  static_cast<void>(toolkit::testing::TheDriver());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
