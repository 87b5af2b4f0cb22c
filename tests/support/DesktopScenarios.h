// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of the desktops' builds alone (a page in a browser is a game of its
// own, and has no minimised window): a test program of such a build instantiates this suite
// beside Scenarios.h's,
//   INSTANTIATE_TYPED_TEST_SUITE_P(Build, DesktopScenario, ThatBuildsPlayer);
// where the player also has the game's process (Game()), X() and StartAgain().
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "support/Layout.h"
#include "support/Places.h"
#include "support/ScreenPlayer.h"
#include "support/X11Session.h"

namespace testing_support {

template <class Player>
class DesktopScenario : public testing::Test {};
TYPED_TEST_SUITE_P(DesktopScenario);

// One game per desktop: starting it again brings the running game's board back, here from
// minimised, instead of opening a second one exactly on top of it; once that has ended, the next
// start is a game of its own.
TYPED_TEST_P(DesktopScenario, ASecondStartBringsTheRunningGameForwardAndEnds) {
  TypeParam s;
  s.X().Iconify(s.Board());
  ASSERT_TRUE(WaitUntil([&] { return !s.X().Viewable(s.Board()); }));
  const std::unique_ptr<Process> again = s.StartAgain();
  EXPECT_EQ(again->WaitForExit(std::chrono::seconds(20)), 0) << again->Output();
  EXPECT_TRUE(WaitUntil([&] { return s.X().Viewable(s.Board()); })) << "the board is back";
  EXPECT_TRUE(s.Game().Running());
  s.ClickAt(s.Board(), kEnde);
  ASSERT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0);
  const std::unique_ptr<Process> next = s.StartAgain();
  EXPECT_TRUE(WaitUntil([&] { return s.X().FindWindow(kBoardTitle).has_value(); },
                        std::chrono::seconds(20)))
      << next->Output();
  EXPECT_TRUE(next->Running());
}

REGISTER_TYPED_TEST_SUITE_P(DesktopScenario, ASecondStartBringsTheRunningGameForwardAndEnds);

}  // namespace testing_support
