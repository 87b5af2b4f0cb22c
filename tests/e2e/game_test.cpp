// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real game in a real X server, played through XTest and read back from the screen.
#include <gtest/gtest.h>

#include "support/GameSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

TEST(GameEndToEnd, StartsWithTheBoardAloneCentredAndALampPressSwitchesItsTriple) {
  GameSession s;
  const Rect board = s.X().Geometry(s.Board());
  EXPECT_EQ(board.width, 610);
  EXPECT_EQ(board.height, 560);
  EXPECT_EQ(board.x, (s.X().ScreenWidth() - 610) / 2);
  EXPECT_EQ(board.y, (s.X().ScreenHeight() - 560) / 2);
  EXPECT_FALSE(s.X().FindWindow(kPatternTitle).has_value()) << "the pattern disc stays hidden";
  EXPECT_EQ(s.Pattern(s.Board(), kBoardLamps), 0U);

  s.ClickAt(s.Board(), kBoardLamps.at(2));  // Shape4: Shape3, Shape4 and Shape5
  EXPECT_TRUE(s.WaitForBoard(0b0001110U));
  s.ClickAt(s.Board(), kBoardLamps.at(2), 3);  // the right button too
  EXPECT_TRUE(s.WaitForBoard(0U));

  // A quick double click is two presses: the lamps come back as they were.
  s.ClickAt(s.Board(), kBoardLamps.at(0));
  EXPECT_TRUE(s.WaitForBoard(0b1000011U));
  const Point p = s.At(s.Board(), kBoardLamps.at(4));
  s.X().Click(p.x, p.y);
  s.X().Click(p.x, p.y);
  EXPECT_TRUE(s.WaitForBoard(0b1000011U));
  EXPECT_TRUE(s.Game().Running());
}

TEST(GameEndToEnd, EndeEndsTheGameWithExitCodeZero) {
  GameSession s;
  s.ClickAt(s.Board(), kEnde);
  EXPECT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0) << s.Game().Output();
}

// One game per display: starting it again, from a menu or a terminal, brings the running game's
// board back (here from minimised) instead of opening a second one exactly on top of it.
TEST(GameEndToEnd, ASecondStartBringsTheRunningGameForwardAndEnds) {
  GameSession s(WindowManager::Openbox);
  s.X().Iconify(s.Board());
  ASSERT_TRUE(WaitUntil([&] { return !s.X().Viewable(s.Board()); }));
  Process again({LAMPENRING_EXECUTABLE}, s.Server().Env());
  EXPECT_EQ(again.WaitForExit(std::chrono::seconds(10)), 0) << again.Output();
  EXPECT_EQ(again.Output(), "");
  EXPECT_TRUE(WaitUntil([&] { return s.X().Viewable(s.Board()); })) << "the board is back";
  EXPECT_TRUE(s.Game().Running());
  // Once it has ended, the next start is a game of its own.
  s.ClickAt(s.Board(), kEnde);
  ASSERT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0);
  Process next({LAMPENRING_EXECUTABLE}, s.Server().Env());
  EXPECT_TRUE(WaitUntil([&] { return s.X().FindWindow(kBoardTitle).has_value(); }))
      << next.Output();
  EXPECT_TRUE(next.Running());
}

TEST(GameEndToEnd, PlaysFromTheStartThroughThePatternStage) {
  GameSession s;
  const Rect board = s.X().Geometry(s.Board());
  for (const Point& lamp : kBoardLamps) s.ClickAt(s.Board(), lamp);

  const XClient::Window message = s.X().WaitForWindow(kMessageTitle);
  const Rect frame = s.X().FrameGeometry(message);
  EXPECT_EQ(frame.x, board.x + kAllLitMessage.x);
  EXPECT_EQ(frame.y, board.y + kAllLitMessage.y);
  EXPECT_TRUE(s.CloseMessage("Return"));

  const XClient::Window pattern = s.PatternWindow();
  ASSERT_TRUE(WaitUntil([&] { return !s.X().FindWindow(kMessageTitle).has_value(); }));
  const int half = s.X().ScreenWidth() / 2;
  EXPECT_TRUE(WaitUntil([&] { return s.X().Geometry(s.Board()).x == half; }));
  const Rect moved = s.X().Geometry(s.Board());
  EXPECT_EQ(moved.y, board.y);
  // The pattern disc is put in its place after the board, and shown: not all at one instant.
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(pattern);
    return now.x == half - kPatternDiscWidth && now.y == board.y;
  }));
  const Rect disc = s.X().Geometry(pattern);
  EXPECT_EQ(disc.x, half - kPatternDiscWidth);
  EXPECT_EQ(disc.y, board.y);
  EXPECT_EQ(disc.width, kPatternDiscWidth);
  EXPECT_TRUE(s.WaitForBoard(0U));

  // Read the target off the screen and build it on the board. Until its first paint a window just
  // mapped shows what the screen had there before, here the board with all seven lit: the
  // disc's own beige says the pattern is drawn.
  ASSERT_TRUE(WaitUntil([&] { return s.Lamp(pattern, kPatternFreeDisc) == 0xE3C49DU; }));
  unsigned target = 0;
  ASSERT_TRUE(WaitUntil([&] { return (target = s.Pattern(pattern, kPatternLamps)) != 0; }));
  const unsigned presses = PressesFor(target);
  int count = 0;
  for (unsigned lamp = 0; lamp < 7; ++lamp) {
    if ((presses & (1U << lamp)) != 0) {
      s.ClickAt(s.Board(), kBoardLamps.at(lamp));
      ++count;
    }
  }
  const XClient::Window graded = s.X().WaitForWindow(kMessageTitle);
  const Rect gradedFrame = s.X().FrameGeometry(graded);
  EXPECT_EQ(gradedFrame.x, disc.x + GradedOffset(count).x) << count << " presses";
  EXPECT_EQ(gradedFrame.y, disc.y + GradedOffset(count).y);
  EXPECT_TRUE(s.CloseMessage("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !s.X().FindWindow(kMessageTitle).has_value(); }));
  EXPECT_TRUE(s.WaitForBoard(0U)) << "a new pattern comes with a cleared board";
  EXPECT_NE(s.Pattern(pattern, kPatternLamps), 0U);

  // "neues Muster" in the middle of an attempt: one press whose triple is not the pattern, or it
  // would be solved.
  const unsigned next = s.Pattern(pattern, kPatternLamps);
  const unsigned triple = next == 0b0011100U ? 0b0111000U : 0b0011100U;
  s.ClickAt(s.Board(), kBoardLamps.at(triple == 0b0011100U ? 3 : 4));
  EXPECT_TRUE(s.WaitForBoard(triple));
  s.ClickAt(pattern, kNewPattern);
  EXPECT_TRUE(s.WaitForBoard(0U));

  // "Ende" ends the game in the pattern stage too, with the pattern disc still shown.
  s.ClickAt(s.Board(), kEnde);
  EXPECT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0) << s.Game().Output();
}

}  // namespace
