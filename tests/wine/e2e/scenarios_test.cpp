// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of every build (support/Scenarios.h), played on the Windows build: the
// real lampenring.exe in the test run's Wine session, as the Linux build is played under openbox.
#include "support/Scenarios.h"
#include "support/DesktopScenarios.h"
#include "wine/e2e/WindowsGame.h"

namespace testing_support {
namespace {

// In a session of its own, whose X server has two monitors.
class WindowsGameOnTwoMonitors : public WindowsGame {
 public:
  WindowsGameOnTwoMonitors()
      : WindowsGame(PrivateWineSession(
            WineScreen{.width = 3840, .height = 1080, .monitors = TwoMonitors()})) {}
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Wine, Scenario, WindowsGame);
INSTANTIATE_TYPED_TEST_SUITE_P(Wine, DesktopScenario, WindowsGame);
INSTANTIATE_TYPED_TEST_SUITE_P(Wine, TwoMonitorScenario, WindowsGameOnTwoMonitors);

}  // namespace testing_support
