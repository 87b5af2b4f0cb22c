// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The discs of the real lampenring.exe as windows under Wine and openbox: keyed by Windows itself
// on their white (neither drawn nor hit), dragged with the left button along the pointer's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "wine/e2e/WindowsGame.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

bool InShape(const std::vector<Rect>& shape, Point p) {
  return std::any_of(shape.begin(), shape.end(),
                     [&](const Rect& r) { return r.Contains(p.x, p.y); });
}

struct ShapeCase {
  const char* where;
  Point point;  // client coordinates of the board
  bool inside;
};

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

  // Wine shapes the X window from the key; its shape may reach beyond the window, where it
  // means nothing.
  std::vector<Rect> shape;
  for (const Rect& r : x.Shape(game.Board())) {
    const int right = std::min(r.x + r.width, board.width);
    const int bottom = std::min(r.y + r.height, board.height);
    if (right > r.x && bottom > r.y) shape.push_back({r.x, r.y, right - r.x, bottom - r.y});
  }
  const ShapeCase cases[] = {
      {"white window corner", {1, 1}, false},
      {"disc box corner", {9, 5}, false},
      {"right of the disc, where the hidden buttons lie", {520, 105}, false},
      {"below the disc", {208, 500}, false},
      {"the disc's outline", {9, 204}, true},
      {"the free disc", kBoardFreeDisc, true},
      {"a lamp box's corner over the disc", {146, 172}, true},
      {"a lamp", kBoardLamps.at(0), true},
      {"the task text", {200, 215}, true},
      {"Ende", kEnde, true},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(InShape(shape, c.point), c.inside) << c.where;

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
