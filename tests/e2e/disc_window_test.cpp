// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The discs as windows: shaped by their white colour key, dragged with the left button, and
// kept above other windows by a real window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/GameSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

TEST(DiscWindow, OnlyTheDiscIsDrawnAndHit) {
  GameSession s;
  // Something of the test's own right under the board, to catch what falls through.
  const Rect board = s.X().Geometry(s.Board());
  const XClient::Window below = s.X().CreateWindow(board, "Below");
  const XClient::Window gameWindow = s.Board();
  const std::vector<Rect> shape = s.X().Shape(gameWindow);
  ASSERT_FALSE(shape.empty());
  for (const ShapePoint& c : kBoardShapePoints) {
    EXPECT_EQ(InShape(shape, c.point.x, c.point.y), c.inside) << c.where;
  }

  // The window below shows through the white and takes the click there.
  const Point corner = s.At(gameWindow, {1, 1});
  const Point right = s.At(gameWindow, {520, 105});
  ASSERT_TRUE(WaitUntil([&] { return s.X().Pixel(right.x, right.y) == 0x336699U; }))
      << "the white area is not drawn";
  // Stacking without a window manager: the test's window was mapped last and lies on top;
  // put it under the board again.
  s.X().Activate(gameWindow);
  EXPECT_EQ(s.X().TopLevelAt(corner.x, corner.y), below);
  EXPECT_EQ(s.X().TopLevelAt(right.x, right.y), below);
  s.X().Click(corner.x, corner.y);
  EXPECT_TRUE(s.X().WaitForButtonPress(below));
  s.X().Click(right.x, right.y);
  EXPECT_TRUE(s.X().WaitForButtonPress(below));
}

TEST(DiscWindow, ALeftDragMovesTheDiscAlongThePointersPath) {
  GameSession s;
  const Rect before = s.X().Geometry(s.Board());
  s.Drag(s.Board(), kBoardFreeDisc, 137, -61);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == before.x + 137 && now.y == before.y - 61;
  })) << "board at "
      << s.X().Geometry(s.Board()).x << "," << s.X().Geometry(s.Board()).y;

  // A fast drag in one long jump, and back: nothing drifts. The way back starts where the disc
  // has arrived, which a slow build reaches a while after the pointer.
  s.Drag(s.Board(), kBoardFreeDisc, -300, 200, 1, 1);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == before.x + 137 - 300 && now.y == before.y - 61 + 200;
  }));
  s.Drag(s.Board(), kBoardFreeDisc, 163, -139, 1, 3);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == before.x && now.y == before.y;
  }));

  // Partly off the screen: positions are not clamped. (The pointer itself stays on the screen.)
  const Point grab = s.At(s.Board(), kBoardFreeDisc);
  s.Drag(s.Board(), kBoardFreeDisc, 60 - grab.x, 20 - grab.y, 1, 20);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == 60 - kBoardFreeDisc.x && now.y == 20 - kBoardFreeDisc.y;
  }));
  EXPECT_LT(s.X().Geometry(s.Board()).x, 0);
  EXPECT_LT(s.X().Geometry(s.Board()).y, 0);
}

TEST(DiscWindow, OtherButtonsAndOtherControlsDoNotDrag) {
  GameSession s;
  const Rect start = s.X().Geometry(s.Board());
  const auto unmoved = [&] {
    s.X().Sync();
    const Rect now = s.X().Geometry(s.Board());
    return now.x == start.x && now.y == start.y;
  };
  s.Drag(s.Board(), kBoardFreeDisc, 80, 40, 3);  // right
  s.Drag(s.Board(), kBoardFreeDisc, 80, 40, 2);  // middle
  s.Drag(s.Board(), kBoardLamps.at(1), 80, 40);  // on a lamp
  s.Drag(s.Board(), {200, 215}, 80, 40);         // on the task text
  // Let the game catch up with every motion before judging that nothing moved.
  s.ClickAt(s.Board(), kBoardLamps.at(1), 3);
  EXPECT_TRUE(s.WaitForBoard(0U)) << "the lamp presses arrived";
  EXPECT_TRUE(unmoved());

  // The right button released while the left is still held ends the drag.
  const Point grab = s.At(s.Board(), kBoardFreeDisc);
  s.X().MoveTo(grab.x, grab.y);
  s.X().Press(1);
  s.X().MoveTo(grab.x + 30, grab.y + 10);
  ASSERT_TRUE(WaitUntil([&] { return s.X().Geometry(s.Board()).x == start.x + 30; }));
  s.X().Press(3);
  s.X().Release(3);
  s.X().MoveTo(grab.x + 130, grab.y + 110);
  s.X().Release(1);
  s.ClickAt(s.Board(), kBoardLamps.at(1));
  EXPECT_TRUE(s.WaitForBoard(0b0000111U));
  const Rect after = s.X().Geometry(s.Board());
  EXPECT_EQ(after.x, start.x + 30);
  EXPECT_EQ(after.y, start.y + 10);
}

TEST(DiscWindow, DraggingOneDiscNeverMovesTheOther) {
  GameSession s;
  for (const Point& lamp : kBoardLamps) s.ClickAt(s.Board(), lamp);
  s.X().WaitForWindow(kMessageTitle);
  EXPECT_TRUE(s.CloseMessage("Return"));
  const XClient::Window pattern = s.PatternWindow();
  ASSERT_TRUE(WaitUntil([&] { return s.X().Geometry(s.Board()).x == s.X().ScreenWidth() / 2; }));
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
