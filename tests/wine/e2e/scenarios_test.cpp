// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of every build (support/Scenarios.h), played on the Windows build: the
// real lampenring.exe in the test run's Wine session, as the Linux build is played under openbox.
#include "support/Scenarios.h"
#include "support/DesktopScenarios.h"
#include "wine/e2e/WindowsGame.h"

namespace testing_support {

INSTANTIATE_TYPED_TEST_SUITE_P(Wine, Scenario, WindowsGame);
INSTANTIATE_TYPED_TEST_SUITE_P(Wine, DesktopScenario, WindowsGame);

}  // namespace testing_support
