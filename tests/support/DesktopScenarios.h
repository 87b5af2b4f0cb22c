// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of the desktops' builds alone (a page in a browser is a game of its
// own, and has no minimised window): a test program of such a build instantiates this suite
// beside Scenarios.h's,
//   INSTANTIATE_TYPED_TEST_SUITE_P(Build, DesktopScenario, ThatBuildsPlayer);
// where the player also has the game's process (Game()), X(), StartAgain() and FindHint(). The
// desktop of two monitors is a suite of its own, for a player on TwoMonitors():
//   INSTANTIATE_TYPED_TEST_SUITE_P(Build, TwoMonitorScenario, ThatBuildsPlayerOnTwoMonitors);
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Two monitors of 1920 x 1080 side by side, the left one the primary, as a desk has them.
inline std::vector<Rect> TwoMonitors() {
  return {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
}

template <class Player>
class TwoMonitorScenario : public testing::Test {};
TYPED_TEST_SUITE_P(TwoMonitorScenario);

// The board starts wholly on the primary monitor (centred on the desktop it would stand across
// the edge between the two); moved to the second monitor, low, its hint comes by the pointer and
// its message stays on that monitor, moved up just enough to show whole.
TYPED_TEST_P(TwoMonitorScenario, TheBoardStartsOnOneMonitorAndItsHintAndMessageStayOnItsOwn) {
  TypeParam s;
  XClient& x = s.X();
  const Rect second = TwoMonitors().at(1);
  const Rect start = x.Geometry(s.Board());
  EXPECT_EQ(start.x, (1920 - 610) / 2);
  EXPECT_EQ(start.y, (1080 - 560) / 2);

  // Low on the second monitor: the message below the disc would run off its bottom.
  const Point target{3100, 600};
  s.Drag(s.Board(), kBoardFreeDisc, target.x - start.x, target.y - start.y);
  ASSERT_TRUE(WaitUntil([&] {
    const Rect now = x.Geometry(s.Board());
    return now.x == target.x && now.y == target.y;
  })) << "the board at "
      << x.Geometry(s.Board()).x << "," << x.Geometry(s.Board()).y;

  // Onto the task text, and a moment later a little further, as a hand comes to rest.
  const Point text = s.At(s.Board(), {213, 217});
  x.MoveTo(text.x - 2, text.y);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x.MoveTo(text.x, text.y);
  std::optional<XClient::Window> hint;
  ASSERT_TRUE(WaitUntil([&] { return (hint = s.FindHint()).has_value(); })) << x.Tree();
  ASSERT_TRUE(WaitUntil([&] { return x.Viewable(*hint); }));
  const Rect tip = x.Geometry(*hint);
  EXPECT_EQ(tip.x, text.x + 2) << "below and right of the pointer, on its monitor";
  EXPECT_EQ(tip.y, text.y + 16);
  const Point away = s.At(s.Board(), kBoardFreeDisc);
  x.MoveTo(away.x, away.y);

  for (const Point& lamp : kBoardLamps) s.ClickAt(s.Board(), lamp);
  const XClient::Window message = x.WaitForWindow(kMessageTitle);
  // Where the build says its frame stands, and the part of it the server shows.
  const auto place = [&] {
    const Point at = s.MessagePlace(message);
    const Rect seen = x.Geometry(message);
    return std::to_string(at.x) + "," + std::to_string(at.y) + ", showing " +
           std::to_string(seen.x) + "," + std::to_string(seen.y) + " " +
           std::to_string(seen.width) + "x" + std::to_string(seen.height);
  };
  EXPECT_TRUE(WaitUntil([&] {
    const Point at = s.MessagePlace(message);
    const Rect seen = x.Geometry(message);
    // The frame's bottom edge is the monitor's, below the client by at most a border.
    const int below = second.y + second.height - (seen.y + seen.height);
    return at.x == target.x + kAllLitMessage.x && below >= 0 && below <= 16 &&
           seen.x + seen.width <= second.x + second.width;
  })) << "the message at "
      << place();
  EXPECT_TRUE(s.CloseMessage("Return"));
}

REGISTER_TYPED_TEST_SUITE_P(TwoMonitorScenario,
                            TheBoardStartsOnOneMonitorAndItsHintAndMessageStayOnItsOwn);

}  // namespace testing_support
