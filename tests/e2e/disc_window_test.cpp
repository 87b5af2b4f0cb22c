// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The discs as windows: a disc off the screen, the two discs dragged apart, kept above other
// windows by a real window manager, the task text's hint above the disc.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/GameSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

// Drawn and hit only where the disc is, dragged along the pointer's path, by the left button on
// the free disc alone: scenarios of every build (support/Scenarios.h). Here what a desktop
// without a window manager shows of it.

// Partly off the screen: positions are not clamped (the pointer itself stays on the screen).
TEST(DiscWindow, WithoutAWindowManagerADiscGoesPartlyOffTheScreen) {
  GameSession s;
  const Point grab = s.At(s.Board(), kBoardFreeDisc);
  s.Drag(s.Board(), kBoardFreeDisc, 60 - grab.x, 20 - grab.y, 1, 20);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == 60 - kBoardFreeDisc.x && now.y == 20 - kBoardFreeDisc.y;
  }));
  EXPECT_LT(s.X().Geometry(s.Board()).x, 0);
  EXPECT_LT(s.X().Geometry(s.Board()).y, 0);
  // And "Ende" is still where the disc shows it.
  s.ClickAt(s.Board(), kEnde);
  EXPECT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0);
}

TEST(DiscWindow, DraggingOneDiscNeverMovesTheOther) {
  GameSession s;
  s.LightAll();
  s.X().WaitForWindow(kMessageTitle);
  EXPECT_TRUE(s.CloseMessage("Return"));
  const XClient::Window pattern = s.WaitForPatternStage();
  const Rect board = s.X().Geometry(s.Board());
  const Rect disc = s.X().Geometry(pattern);

  s.Drag(pattern, kPatternFreeDisc, -120, 90);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(pattern);
    return now.x == disc.x - 120 && now.y == disc.y + 90;
  }));
  s.Drag(s.Board(), kBoardFreeDisc, 70, -50);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == board.x + 70 && now.y == board.y - 50;
  }));
  const Rect discAfter = s.X().Geometry(pattern);
  EXPECT_EQ(discAfter.x, disc.x - 120);
  EXPECT_EQ(discAfter.y, disc.y + 90);

  // Drags on the pattern disc's lamps, labels or "neues Muster" move nothing.
  const unsigned target = s.Pattern(pattern, kPatternLamps);
  s.Drag(pattern, kPatternLamps.at(3), 50, 50);
  s.Drag(pattern, {200, 188}, 50, 50);  // "Erstelle dieses Muster"
  s.Drag(pattern, kNewPattern, 50, 50, 3);
  // A right press on a board lamp whose triple is not the target (that would open a message).
  const std::size_t lamp = RingMask(5) == target ? 4 : 5;
  s.ClickAt(s.Board(), kBoardLamps.at(lamp), 3);
  s.X().Sync();
  EXPECT_TRUE(WaitUntil([&] { return s.Pattern(s.Board(), kBoardLamps) != 0; }));
  const Rect discLast = s.X().Geometry(pattern);
  EXPECT_EQ(discLast.x, disc.x - 120);
  EXPECT_EQ(discLast.y, disc.y + 90);
  EXPECT_EQ(s.Pattern(pattern, kPatternLamps), target) << "a right drag on the button is no click";
}

TEST(DiscWindow, TheDiscsStayAboveAWindowActivatedAfterThem) {
  GameSession s(/*windowManager=*/true);
  const auto state = s.X().NetWmState(s.Board());
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE"), state.end());
  const Rect board = s.X().FrameGeometry(s.Board());
  EXPECT_EQ(board.width, 610) << "no decorations around the disc";
  const XClient::Window other =
      s.X().CreateWindow({board.x + 100, board.y + 100, 400, 300}, "Other");
  s.X().Activate(other);
  // The window manager has stacked it by now: a press on it reaches it.
  const Point free = s.At(other, {390, 290});
  s.X().Click(free.x, free.y);
  ASSERT_TRUE(s.X().WaitForButtonPress(other));

  const auto above = [&] {
    const auto order = s.X().StackingOrder();
    const auto boardAt = std::find(order.begin(), order.end(), s.X().TopLevelOf(s.Board()));
    const auto otherAt = std::find(order.begin(), order.end(), s.X().TopLevelOf(other));
    return boardAt != order.end() && otherAt != order.end() && boardAt > otherAt;
  };
  EXPECT_TRUE(above());
  const Point lamp = s.At(s.Board(), kBoardLamps.at(3));
  EXPECT_EQ(s.X().TopLevelAt(lamp.x, lamp.y), s.Board());
  s.X().Click(lamp.x, lamp.y);
  EXPECT_TRUE(s.WaitForBoard(0b0011100U)) << "the press on the disc reached the game";

  // The message opens above the discs, its frame at its point even with a window manager.
  s.ClickAt(s.Board(), kBoardLamps.at(3));
  ASSERT_TRUE(s.WaitForBoard(0U));
  const Rect placed = s.X().FrameGeometry(s.Board());
  for (const Point& l : kBoardLamps) s.ClickAt(s.Board(), l);
  const bool opened = WaitUntil([&] { return s.X().FindWindow(kMessageTitle).has_value(); });
  ASSERT_TRUE(opened) << "board shows " << s.Pattern(s.Board(), kBoardLamps) << "\n"
                      << s.Game().Output();
  const XClient::Window message = s.X().WaitForWindow(kMessageTitle);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect f = s.X().FrameGeometry(message);
    return f.x == placed.x + kAllLitMessage.x && f.y == placed.y + kAllLitMessage.y;
  })) << "frame at "
      << s.X().FrameGeometry(message).x << "," << s.X().FrameGeometry(message).y << " board frame "
      << placed.x << "," << placed.y << "\n"
      << s.Game().Output();
  const Rect messageFrame = s.X().FrameGeometry(message);
  const int mx = messageFrame.x + messageFrame.width / 2;
  const int my = messageFrame.y + 5;
  EXPECT_EQ(s.X().TopLevelOf(*s.X().TopLevelAt(mx, my)), s.X().TopLevelOf(message))
      << "the message lies above the board";
  EXPECT_TRUE(s.CloseMessage("Return"));
  const XClient::Window pattern = s.PatternWindow();
  EXPECT_TRUE(WaitUntil([&] { return s.X().Viewable(pattern); }));
  s.X().Activate(other);
  EXPECT_TRUE(WaitUntil(above));
}

TEST(DiscWindow, TheTaskTextsHintShowsAboveTheDiscAlsoWhileAnotherWindowIsActive) {
  GameSession s(/*windowManager=*/true);
  const Rect board = s.X().FrameGeometry(s.Board());
  const XClient::Window other =
      s.X().CreateWindow({board.x + 300, board.y + 300, 400, 300}, "Other");
  s.X().Activate(other);
  for (const Point& label : {Point{213, 217}, Point{213, 241}}) {  // Label1, Label2
    // Onto the text, and a moment later a little further, as a hand comes to rest: Qt gives no
    // hint to a pointer that enters a control and never moves over it.
    const Point p = s.At(s.Board(), label);
    s.X().MoveTo(p.x - 2, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.X().MoveTo(p.x, p.y);
    std::optional<XClient::Window> tip;
    ASSERT_TRUE(WaitUntil([&] {
      return (tip = s.X().FindWindowOfType("_NET_WM_WINDOW_TYPE_TOOLTIP")).has_value();
    })) << "no hint while the pointer rests on the task text\n"
        << s.X().Tree();
    const Rect g = s.X().Geometry(*tip);
    const bool overTheDisc = g.x >= board.x && g.x + 3 < board.x + board.width && g.y >= board.y &&
                             g.y + 3 < board.y + board.height;
    ASSERT_TRUE(overTheDisc) << "the hint at " << g.x << "," << g.y;
    const std::optional<XClient::Window> top = s.X().TopLevelAt(g.x + 3, g.y + 3);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(s.X().TopLevelOf(*top), *tip) << "the hint shows above the disc";
    // Away from the text, the hint goes again.
    const Point away = s.At(s.Board(), kBoardFreeDisc);
    s.X().MoveTo(away.x, away.y);
    EXPECT_TRUE(WaitUntil(
        [&] { return !s.X().FindWindowOfType("_NET_WM_WINDOW_TYPE_TOOLTIP").has_value(); }));
  }
}

}  // namespace
