// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real lampenring.exe under Wine, played through XTest and read back from the X server: the
// start, the lamp ring, both stages with their messages where they belong, and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <string>
#include <vector>

#include "wine/e2e/WindowsGame.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

struct PixelCase {
  const char* where;
  Point point;  // client coordinates of the board
  std::uint32_t rgb;
};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The pictures a window offers task bars (_NET_WM_ICON), each as its ARGB pixels by size.
struct Icon {
  long width = 0;
  long height = 0;
  std::vector<std::uint32_t> argb;
};

std::vector<Icon> TaskBarIcons(const std::string& displayName, unsigned long window) {
  std::vector<Icon> icons;
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return icons;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 20,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Format 32 comes as longs, whatever their size.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i + 2 <= count;) {
      Icon icon{static_cast<long>(values[i]), static_cast<long>(values[i + 1]), {}};
      const unsigned long size = static_cast<unsigned long>(icon.width * icon.height);
      if (i + 2 + size > count) break;
      for (unsigned long p = 0; p < size; ++p) {
        icon.argb.push_back(static_cast<std::uint32_t>(values[i + 2 + p]));
      }
      icons.push_back(icon);
      i += 2 + size;
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return icons;
}

TEST(WindowsGame, StartsWithTheBoardAloneCentredOnTopInItsExactColours) {
  WindowsGame game;
  XClient& x = game.X();
  const Rect board = x.Geometry(game.Board());
  EXPECT_EQ(board.width, 610);
  EXPECT_EQ(board.height, 560);
  EXPECT_EQ(board.x, (x.ScreenWidth() - 610) / 2);
  EXPECT_EQ(board.y, (x.ScreenHeight() - 560) / 2);
  EXPECT_FALSE(x.FindWindow(kPatternTitle).has_value()) << "the pattern disc stays hidden";
  EXPECT_TRUE(Contains(x.NetWmState(game.Board()), "_NET_WM_STATE_ABOVE"));

  const PixelCase cases[] = {
      {"disc outline, left edge at the centre row", {9, 204}, 0x800000},
      {"disc outline, 14th pixel", {22, 204}, 0x800000},
      {"disc fill after the outline", {23, 204}, kBoardGreen},
      {"disc outline, bottom", {208, 402}, 0x800000},
      {"the free disc", kBoardFreeDisc, kBoardGreen},
      {"Shape2 outline, first pixel", {49, 124}, 0xE3E3E3},
      {"Shape2 outline, 14th pixel", {62, 124}, 0xE3E3E3},
      {"Shape2 fill", {63, 124}, kLampOff},
      {"Shape2 box corner over the disc, not painted", {146, 172}, kBoardGreen},
  };
  for (const PixelCase& c : cases) {
    const Point p = game.At(game.Board(), c.point);
    EXPECT_EQ(x.Pixel(p.x, p.y), c.rgb) << c.where;
  }
  EXPECT_EQ(game.Pattern(game.Board(), kBoardLamps), 0U);
  for (const Point& lamp : kBoardLamps) EXPECT_EQ(game.Lamp(game.Board(), lamp), kLampOff);

  // The task text in exact black on the disc's green: no shade between.
  const std::vector<std::uint32_t> text = x.Pixels({board.x + 150, board.y + 208, 126, 18});
  int black = 0;
  for (const std::uint32_t pixel : text) {
    if (pixel == 0x000000U) ++black;
    ASSERT_TRUE(pixel == 0x000000U || pixel == kBoardGreen) << std::hex << pixel;
  }
  EXPECT_GT(black, 50);

  // The task bar shows the game's own icon (the executable's resource): the board in small, its
  // green and its grey lamps exact.
  const std::vector<Icon> icons = TaskBarIcons(CurrentWineSession().Display(), game.Board());
  const auto icon32 = std::find_if(icons.begin(), icons.end(),
                                   [](const Icon& i) { return i.width == 32 && i.height == 32; });
  ASSERT_NE(icon32, icons.end()) << icons.size() << " icons";
  EXPECT_GE(std::count(icon32->argb.begin(), icon32->argb.end(), 0xFF68C05FU), 20);
  EXPECT_GE(std::count(icon32->argb.begin(), icon32->argb.end(), 0xFFC8C8C8U), 10);
}

TEST(WindowsGame, APressSwitchesTheLampAndItsTwoNeighboursWithAnyButton) {
  WindowsGame game;
  game.ClickAt(game.Board(), kBoardLamps.at(2));  // Shape4: Shape3, Shape4 and Shape5
  EXPECT_TRUE(game.WaitForBoard(RingMask(2)));
  game.ClickAt(game.Board(), kBoardLamps.at(2), 3);  // the right button too
  EXPECT_TRUE(game.WaitForBoard(0U));
  game.ClickAt(game.Board(), kBoardLamps.at(6), 2);  // and the middle one
  EXPECT_TRUE(game.WaitForBoard(RingMask(6)));

  // A quick double click is two presses: the lamps come back as they were.
  const Point p = game.At(game.Board(), kBoardLamps.at(4));
  game.X().Click(p.x, p.y);
  game.X().Click(p.x, p.y);
  EXPECT_TRUE(game.WaitForBoard(RingMask(6)));
  EXPECT_TRUE(game.Game().Running());
}

TEST(WindowsGame, PlaysThroughBothStagesWithTheMessagesWhereTheyBelong) {
  WindowsGame game;
  XClient& x = game.X();
  const Rect board = x.Geometry(game.Board());
  const Point offset = MessageClientOffset();
  for (const Point& lamp : kBoardLamps) game.ClickAt(game.Board(), lamp);

  // The all-lit message: Windows' own box, its frame below the board, taking the input.
  const XClient::Window message = x.WaitForWindow(kMessageTitle);
  const Rect box = x.Geometry(message);
  EXPECT_EQ(box.x, board.x + 110 + offset.x);
  EXPECT_EQ(box.y, board.y + 405 + offset.y);
  game.ClickAt(game.Board(), kBoardLamps.at(3));
  EXPECT_FALSE(WaitUntil([&] { return game.Pattern(game.Board(), kBoardLamps) != 0b1111111U; },
                         std::chrono::milliseconds(500)))
      << "the board took a press while the message was open";
  EXPECT_TRUE(game.CloseMessage("Return"));

  // The pattern stage: the board at the middle of the screen, the pattern disc left of it.
  const XClient::Window pattern = game.PatternWindow();
  const int half = x.ScreenWidth() / 2;
  EXPECT_TRUE(WaitUntil([&] { return x.Geometry(game.Board()).x == half; }));
  EXPECT_EQ(x.Geometry(game.Board()).y, board.y);
  const Rect disc = x.Geometry(pattern);
  EXPECT_EQ(disc.x, half - 420);
  EXPECT_EQ(disc.y, board.y);
  EXPECT_EQ(disc.width, 420);
  EXPECT_EQ(disc.height, 420);
  EXPECT_TRUE(Contains(x.NetWmState(pattern), "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(game.WaitForBoard(0U));
  ASSERT_TRUE(WaitUntil([&] { return game.Lamp(pattern, kPatternFreeDisc) == kPatternBeige; }));
  unsigned target = 0;
  ASSERT_TRUE(WaitUntil([&] { return (target = game.Pattern(pattern, kPatternLamps)) != 0; }));
  EXPECT_LE(std::bitset<7>(target).count(), 5U);

  // Built on the board, the pattern is graded below the pattern disc.
  const unsigned presses = PressesFor(target);
  for (unsigned lamp = 0; lamp < 7; ++lamp) {
    if ((presses & (1U << lamp)) != 0) game.ClickAt(game.Board(), kBoardLamps.at(lamp));
  }
  const XClient::Window graded = x.WaitForWindow(kMessageTitle);
  const Rect gradedBox = x.Geometry(graded);
  EXPECT_EQ(gradedBox.x, disc.x + 250 + offset.x);
  EXPECT_EQ(gradedBox.y, disc.y + 405 + offset.y);
  EXPECT_TRUE(game.CloseMessage("Escape"));
  EXPECT_TRUE(game.WaitForBoard(0U)) << "a new pattern comes with a cleared board";
  EXPECT_NE(game.Pattern(pattern, kPatternLamps), 0U);

  // "neues Muster" in the middle of an attempt: one press whose triple is not the pattern.
  const unsigned next = game.Pattern(pattern, kPatternLamps);
  const int lamp = next == RingMask(3) ? 4 : 3;
  game.ClickAt(game.Board(), kBoardLamps.at(lamp));
  EXPECT_TRUE(game.WaitForBoard(RingMask(lamp)));
  game.ClickAt(pattern, kNewPattern);
  EXPECT_TRUE(game.WaitForBoard(0U));

  // "Ende" ends the game in the pattern stage too, with the pattern disc still shown.
  game.ClickAt(game.Board(), kEnde);
  EXPECT_EQ(game.Game().WaitForExit(std::chrono::seconds(10)), 0) << game.Game().Output();
}

TEST(WindowsGame, ThePressThatOpenedAMessageEndsWithIt) {
  WindowsGame game;
  XClient& x = game.X();
  for (std::size_t i = 0; i + 1 < kBoardLamps.size(); ++i) {
    game.ClickAt(game.Board(), kBoardLamps.at(i));
  }
  // The seventh lamp pressed and held: the message opens under the held button, which the
  // player lets go while it is open.
  const Point last = game.At(game.Board(), kBoardLamps.at(6));
  x.MoveTo(last.x, last.y);
  x.Press(1);
  x.WaitForWindow(kMessageTitle);
  x.Release(1);
  ASSERT_TRUE(game.CloseMessage("Return"));
  const XClient::Window pattern = game.PatternWindow();
  ASSERT_TRUE(WaitUntil([&] { return game.Lamp(pattern, kPatternFreeDisc) == kPatternBeige; }));
  ASSERT_TRUE(game.WaitForBoard(0U));

  // Nothing goes on as if the lamp were still held: a press on the free disc is a press on the
  // disc (a drag), not another press of the lamp.
  const Rect before = x.Geometry(game.Board());
  game.Drag(game.Board(), kBoardFreeDisc, -40, 30);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = x.Geometry(game.Board());
    return now.x == before.x - 40 && now.y == before.y + 30;
  }));
  x.Sync();
  EXPECT_EQ(game.Pattern(game.Board(), kBoardLamps), 0U);
}

TEST(WindowsGame, EndeEndsTheGameWithExitCodeZero) {
  WindowsGame game;
  game.ClickAt(game.Board(), kEnde);
  EXPECT_EQ(game.Game().WaitForExit(std::chrono::seconds(10)), 0) << game.Game().Output();
}

}  // namespace
