// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of the desktops' builds alone (a page in a browser is a game of its
// own, and has no minimised window): a test program of such a build instantiates this suite
// beside Scenarios.h's,
//   INSTANTIATE_TYPED_TEST_SUITE_P(Build, DesktopScenario, ThatBuildsPlayer);
// where the player also has the game's process (Game()), X(), StartAgain(), FindHint() and
// Squat(): what a running game is found by, held by a program of the test's own that is no game,
// while the object it returns lives. The desktop of two monitors is a suite of its own, for a
// player on TwoMonitors():
//   INSTANTIATE_TYPED_TEST_SUITE_P(Build, TwoMonitorScenario, ThatBuildsPlayerOnTwoMonitors);
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Layout.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "support/ScreenPlayer.h"
#include "support/X11Session.h"

namespace testing_support {

template <class Player>
class DesktopScenario : public testing::Test {};
TYPED_TEST_SUITE_P(DesktopScenario);

// How many boards the screen shows.
template <class Player>
std::size_t Boards(Player& s) {
  return s.X().FindWindows(kBoardTitle).size();
}

// "Ende" on the board the screen shows, and that game's end, with exit code 0.
template <class Player>
void EndTheGameShown(Player& s, Process& game) {
  const std::vector<Screen::Window> boards = s.X().FindWindows(kBoardTitle);
  ASSERT_EQ(boards.size(), 1U);
  s.ClickAt(boards.front(), kEnde);
  EXPECT_EQ(game.WaitForExit(std::chrono::seconds(20)), 0) << game.Output();
}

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

// Whatever the game shows comes back with a second start: an open message with the board, and
// in the pattern stage the pattern disc with the board, all of it minimised before.
TYPED_TEST_P(DesktopScenario, ASecondStartBringsBackTheMessageAndThePatternDiscWithTheBoard) {
  TypeParam s;
  const auto minimiseAndStartAgain = [&](std::chrono::milliseconds goes) {
    s.X().Iconify(s.Board());
    const bool gone = WaitUntil([&] { return !s.X().Viewable(s.Board()); }, goes);
    SCOPED_TRACE(gone ? "minimised" : "not minimised");
    const std::unique_ptr<Process> again = s.StartAgain();
    EXPECT_EQ(again->WaitForExit(std::chrono::seconds(20)), 0) << again->Output();
    return gone;
  };
  for (const Point& lamp : kBoardLamps) s.ClickAt(s.Board(), lamp);
  const Screen::Window message = s.X().WaitForWindow(kMessageTitle);
  ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(message); }));
  // A build may let the board be minimised with a message open (Windows hides the message with
  // the window it belongs to), or bring both back at once by itself (the Linux build, as a
  // message nobody can reach would leave the game waiting): a while to go, not more.
  minimiseAndStartAgain(std::chrono::seconds(2));
  EXPECT_TRUE(WaitUntil([&] { return s.X().Viewable(s.Board()) && s.X().Viewable(message); }))
      << "board viewable " << s.X().Viewable(s.Board()) << ", message viewable "
      << s.X().Viewable(message);
  ASSERT_TRUE(s.CloseMessage("Return")) << "the message takes its key";
  const Screen::Window pattern = s.PatternWindow();
  ASSERT_TRUE(WaitUntil([&] { return s.Lamp(pattern, kPatternFreeDisc) == kPatternBeige; }));
  EXPECT_TRUE(minimiseAndStartAgain(std::chrono::seconds(10)));
  EXPECT_TRUE(WaitUntil([&] { return s.X().Viewable(s.Board()) && s.X().Viewable(pattern); }))
      << "board viewable " << s.X().Viewable(s.Board()) << ", pattern disc viewable "
      << s.X().Viewable(pattern);
  EXPECT_TRUE(WaitUntil([&] { return s.Lamp(pattern, kPatternFreeDisc) == kPatternBeige; }))
      << "the pattern disc is drawn";
  s.ClickAt(s.Board(), kEnde);
  EXPECT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
}

// Twenty starts at the same instant, none running before: one of them is the game, and every
// other brings that one forward and ends with 0.
TYPED_TEST_P(DesktopScenario, TwentyStartsAtTheSameInstantLeaveOneBoard) {
  TypeParam s;
  s.ClickAt(s.Board(), kEnde);
  ASSERT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
  ASSERT_TRUE(WaitUntil([&] { return Boards(s) == 0; }));
  std::vector<std::unique_ptr<Process>> starts;
  for (int i = 0; i < 20; ++i) starts.push_back(s.StartAgain());
  const auto running = [&] {
    return std::count_if(starts.begin(), starts.end(),
                         [](const std::unique_ptr<Process>& start) { return start->Running(); });
  };
  EXPECT_TRUE(WaitUntil([&] { return running() <= 1; }, std::chrono::seconds(90)))
      << running() << " of the starts still run";
  ASSERT_EQ(running(), 1) << "no game was left";
  Process* game = nullptr;
  for (const std::unique_ptr<Process>& start : starts) {
    if (start->Running()) {
      game = start.get();
    } else {
      EXPECT_EQ(start->WaitForExit(std::chrono::seconds(0)), 0) << start->Output();
    }
  }
  EXPECT_TRUE(WaitUntil([&] { return Boards(s) == 1; })) << Boards(s) << " boards";
  EndTheGameShown(s, *game);
}

// The board that a process shows, if it shows one: told apart by the process its client names.
template <class Player>
std::optional<Screen::Window> BoardOf(Player& s, pid_t pid) {
  for (const Screen::Window board : s.X().FindWindows(kBoardTitle)) {
    if (s.X().WindowPid(board) == pid) return board;
  }
  return std::nullopt;
}

// A game that is stopped (SIGSTOP: a debugger, a job control's Ctrl+Z) cannot answer: the next
// start waits a short while for its answer, then is a game of its own. Once the stopped one goes
// on, a start finds a game that answers again, and ends without a board of its own.
TYPED_TEST_P(DesktopScenario, AStoppedGameLeavesTheNextStartAGameOfItsOwn) {
  TypeParam s;
  const pid_t stopped = s.Game().Pid();
  ASSERT_EQ(kill(stopped, SIGSTOP), 0);
  const auto since = std::chrono::steady_clock::now();
  const std::unique_ptr<Process> second = s.StartAgain();
  // A stopped process ends only when something kills it. If something does, the failure says
  // when and how: the screen shows one board whether the stopped game went or the second start
  // showed none.
  std::string stoppedEnd;
  const auto watchStopped = [&] {
    if (!stoppedEnd.empty() || s.Running()) return;
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - since);
    stoppedEnd = "within " + std::to_string(after.count()) + " ms of the second start, exit code " +
                 std::to_string(s.Game().WaitForExit(std::chrono::seconds(0)).value_or(-1));
  };
  // The second start's own board, by its process: counted, the boards would take a stopped game
  // that went for a second start that showed nothing.
  EXPECT_TRUE(WaitUntil(
      [&] {
        watchStopped();
        return BoardOf(s, second->Pid()).has_value();
      },
      std::chrono::seconds(60)))
      << "the start beside a stopped game shows no board of its own; it said: " << second->Output()
      << "\nwindows:\n"
      << s.X().Tree();
  EXPECT_TRUE(second->Running()) << second->Output();
  watchStopped();
  ASSERT_TRUE(stoppedEnd.empty()) << "the stopped game was ended while it was stopped, "
                                  << stoppedEnd << "; it said: " << s.Said();
  EXPECT_TRUE(BoardOf(s, stopped).has_value()) << "the stopped game's board stays";
  ASSERT_EQ(kill(stopped, SIGCONT), 0);
  const std::unique_ptr<Process> third = s.StartAgain();
  EXPECT_EQ(third->WaitForExit(std::chrono::seconds(30)), 0) << third->Output();
  EXPECT_EQ(Boards(s), 2U);
  EXPECT_TRUE(s.Game().Running());
  EXPECT_TRUE(second->Running());
}

// What a running game is found by, held by a program that is no game and never answers: the
// start waits a short while, then is the game, and a later start finds that one.
TYPED_TEST_P(DesktopScenario, AProgramHoldingTheGamesNameLeavesTheStartAGameOfItsOwn) {
  TypeParam s;
  s.ClickAt(s.Board(), kEnde);
  ASSERT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
  ASSERT_TRUE(WaitUntil([&] { return Boards(s) == 0; }));
  const std::shared_ptr<void> squatter = s.Squat();
  const std::unique_ptr<Process> first = s.StartAgain();
  EXPECT_TRUE(WaitUntil([&] { return Boards(s) == 1; }, std::chrono::seconds(60)))
      << "the start shows no board: " << first->Output();
  ASSERT_TRUE(first->Running()) << first->Output();
  const std::unique_ptr<Process> second = s.StartAgain();
  EXPECT_EQ(second->WaitForExit(std::chrono::seconds(30)), 0) << second->Output();
  EXPECT_EQ(Boards(s), 1U);
  EndTheGameShown(s, *first);
}

REGISTER_TYPED_TEST_SUITE_P(DesktopScenario, ASecondStartBringsTheRunningGameForwardAndEnds,
                            ASecondStartBringsBackTheMessageAndThePatternDiscWithTheBoard,
                            TwentyStartsAtTheSameInstantLeaveOneBoard,
                            AStoppedGameLeavesTheNextStartAGameOfItsOwn,
                            AProgramHoldingTheGamesNameLeavesTheStartAGameOfItsOwn);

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
