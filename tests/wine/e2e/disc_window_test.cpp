// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The discs of the real lampenring.exe as windows under Wine and openbox: keyed by Windows itself
// on their white (neither drawn nor hit), dragged with the left button along the pointer's path.
#include <gtest/gtest.h>

#include <vector>

#include "wine/e2e/WindowsGame.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

TEST(WindowsDiscWindow, OnlyTheDiscIsDrawnAndHit) {
  WindowsGame game;
  XClient& x = game.X();
  const Rect board = x.Geometry(game.Board());
  // Something of the test's own right under the board, to catch what falls through; the board
  // stays above it, as it stays above every ordinary window. Larger than the board all round:
  // the window manager puts a frame around it and may shift it by that.
  const XClient::Window below =
      x.CreateWindow({board.x - 60, board.y - 60, board.width + 120, board.height + 120}, "Below");
  ASSERT_TRUE(WaitUntil([&] { return x.Viewable(below); }));

  const std::vector<Rect> shape = x.Shape(game.Board());
  for (const ShapePoint& c : kBoardShapePoints)
    EXPECT_EQ(InShape(shape, c.point.x, c.point.y), c.inside) << c.where;

  // The window below shows through the white and takes the click there; the disc takes its own.
  const Point corner = game.At(game.Board(), {1, 1});
  const Point right = game.At(game.Board(), {520, 105});
  EXPECT_TRUE(WaitUntil([&] { return x.Pixel(right.x, right.y) == 0x336699U; }))
      << "the white area is drawn";
  EXPECT_EQ(x.TopLevelAt(corner.x, corner.y), below);
  EXPECT_EQ(x.TopLevelAt(right.x, right.y), below);
  x.Click(corner.x, corner.y);
  EXPECT_TRUE(x.WaitForButtonPress(below));
  x.Click(right.x, right.y);
  EXPECT_TRUE(x.WaitForButtonPress(below));
  game.ClickAt(game.Board(), kBoardLamps.at(0));
  EXPECT_TRUE(game.WaitForBoard(RingMask(0))) << "the disc stays above and takes its presses";
  x.DestroyWindow(below);
}

TEST(WindowsDiscWindow, ALeftDragMovesTheDiscAlongThePointersPath) {
  WindowsGame game;
  XClient& x = game.X();
  const Rect before = x.Geometry(game.Board());
  const auto at = [&](int dx, int dy) {
    return WaitUntil([&] {
      const Rect now = x.Geometry(game.Board());
      return now.x == before.x + dx && now.y == before.y + dy;
    });
  };
  game.Drag(game.Board(), kBoardFreeDisc, 137, -61);
  EXPECT_TRUE(at(137, -61)) << "board at " << x.Geometry(game.Board()).x << ","
                            << x.Geometry(game.Board()).y;
  // A fast drag in one long jump, and back in a few: nothing drifts.
  game.Drag(game.Board(), kBoardFreeDisc, -300, 200, 1, 1);
  EXPECT_TRUE(at(137 - 300, -61 + 200));
  game.Drag(game.Board(), kBoardFreeDisc, 163, -139, 1, 3);
  EXPECT_TRUE(at(0, 0));

  // Other buttons and other controls do not drag.
  game.Drag(game.Board(), kBoardFreeDisc, 80, 40, 3);
  game.Drag(game.Board(), kBoardLamps.at(1), 80, 40);
  game.ClickAt(game.Board(), kBoardLamps.at(1), 3);  // the lamp pressed twice: back to off
  EXPECT_TRUE(game.WaitForBoard(0U)) << "the presses arrived";
  EXPECT_TRUE(at(0, 0));
}

}  // namespace
