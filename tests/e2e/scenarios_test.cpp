// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of every build (support/Scenarios.h), played on the Linux build: the
// real lampenring in a private Xvfb under openbox, as the Windows build is played under Wine.
#include "support/Scenarios.h"
#include "support/DesktopScenarios.h"
#include "support/GameSession.h"

namespace testing_support {
namespace {

class UnderOpenbox : public GameSession {
 public:
  UnderOpenbox() : GameSession(WindowManager::Openbox) {}
  explicit UnderOpenbox(const InLanguage& language)
      : GameSession(WindowManager::Openbox, language) {}
};

class OnTwoMonitors : public GameSession {
 public:
  OnTwoMonitors()
      : GameSession(Desktop{.windowManager = WindowManager::Openbox,
                            .width = 3840,
                            .height = 1080,
                            .monitors = TwoMonitors()}) {}
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(X11, Scenario, UnderOpenbox);
INSTANTIATE_TYPED_TEST_SUITE_P(X11, DesktopScenario, UnderOpenbox);
INSTANTIATE_TYPED_TEST_SUITE_P(X11, TwoMonitorScenario, OnTwoMonitors);

}  // namespace testing_support
