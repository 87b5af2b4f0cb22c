// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real lampenring.exe on a Windows desktop of more DPI (LogPixels 120, 144, 192): the discs
// drawn at the DPI's whole factor (1 at 125 % and 150 %, 2 at 200 %), each of the game's pixels an
// exact block of the screen's, pressed, dragged and clicked through where they are drawn; the
// message where the game's point puts it, at the system's own size. A session of its own, on a
// screen that holds twice the board (the test run's is 1280 x 1024).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Layout.h"
#include "support/Ring.h"
#include "wine/e2e/WindowsGame.h"

namespace testing_support {
namespace {

constexpr WineScreen kLargeScreen = {2560, 1600, 96};

struct Dpi {
  int dpi;
  int factor;
};
constexpr Dpi kDpis[] = {{96, 1}, {120, 1}, {144, 1}, {192, 2}};

const WineEnvironment& SessionAt(int dpi) {
  const WineEnvironment& session = PrivateWineSession(kLargeScreen);
  SetWineDpi(session, dpi);
  return session;
}

std::string At(const Dpi& d) {
  return "at " + std::to_string(d.dpi) + " DPI";
}

TEST(WineHighDpi, TheDiscsAreDrawnAtTheWholeFactorEachPixelAnExactBlock) {
  for (const Dpi& d : kDpis) {
    WindowsGame s(SessionAt(d.dpi));
    XClient& x = s.X();
    const int f = d.factor;
    const Rect board = x.Geometry(s.Board());
    EXPECT_EQ(board.width, 610 * f) << At(d);
    EXPECT_EQ(board.height, 560 * f) << At(d);
    ASSERT_EQ(s.Scale(), f) << At(d);
    // Centred by the game in its own pixels: the screen's middle to the factor's block.
    EXPECT_NEAR(board.x, (kLargeScreen.width - board.width) / 2, f) << At(d);
    EXPECT_NEAR(board.y, (kLargeScreen.height - board.height) / 2, f) << At(d);

    struct Sample {
      const char* where;
      Point client;
      std::uint32_t rgb;
    };
    const Sample samples[] = {
        {"the disc", kBoardFreeDisc, kBoardGreen},
        {"its ring", {9, 204}, kOutline},
        {"a lamp that is off", kBoardLamps.at(0), kLampOff},
        {"the lamp's ring", {49, 124}, kLampOutline},
        {"the task text's ground", {152, 210}, kBoardGreen},
    };
    for (const Sample& c : samples) {
      const Point p = s.At(s.Board(), c.client);
      for (const std::uint32_t pixel : x.Pixels({p.x, p.y, f, f})) {
        EXPECT_EQ(pixel, c.rgb) << c.where << " " << At(d);
      }
    }
    // Shape2's box with its edges and the task text's first letters: each of the game's pixels
    // f x f equal ones of the screen's, so that the round edges are staircases of f steps and
    // the text is the 96-DPI text, blown up.
    for (const Rect& area : {Rect{48, 74, 100, 100}, Rect{150, 208, 60, 18}}) {
      const Point corner = s.At(s.Board(), {area.x, area.y});
      const int wide = area.width * f;
      const std::vector<std::uint32_t> pixels =
          x.Pixels({corner.x, corner.y, wide, area.height * f});
      int changes = 0;
      int broken = 0;
      for (int row = 0; row < area.height * f; ++row) {
        for (int col = 0; col < wide; ++col) {
          const auto at = [&](int c, int r) {
            return pixels.at(static_cast<std::size_t>(r * wide + c));
          };
          if (at(col, row) != at(col - col % f, row - row % f)) ++broken;
          if (col > 0 && col % f == 0 && at(col, row) != at(col - 1, row)) ++changes;
        }
      }
      EXPECT_EQ(broken, 0) << "screen pixels unlike their block's first, from " << area.x << ","
                           << area.y << " " << At(d);
      EXPECT_GT(changes, 100) << "the area has its edges " << At(d);
    }

    // A white corner lets the click through to the window below, the disc takes its own.
    const XClient::Window below = x.CreateWindow(
        {board.x - 60, board.y - 60, board.width + 120, board.height + 120}, "Below");
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(below); })) << At(d);
    x.Activate(s.Board());
    const Point corner = s.At(s.Board(), {1, 1});
    EXPECT_TRUE(WaitUntil([&] {
      return x.TopLevelAt(corner.x + f - 1, corner.y + f - 1) == below;
    })) << "the window below shows through the corner "
        << At(d);
    x.Click(corner.x + f - 1, corner.y + f - 1);
    EXPECT_TRUE(x.WaitForButtonPress(below)) << At(d);
    const Point lamp = s.At(s.Board(), kBoardLamps.at(0));
    EXPECT_EQ(x.TopLevelAt(lamp.x, lamp.y), s.Board()) << At(d);
    x.DestroyWindow(below);
  }
}

TEST(WineHighDpi, PressesAndDragsGoByTheGamesPixels) {
  for (const Dpi& d : kDpis) {
    WindowsGame s(SessionAt(d.dpi));
    XClient& x = s.X();
    const int f = d.factor;
    // A press on Shape5, at the last screen pixel of one of its game pixels.
    const Point press = s.At(s.Board(), kBoardLamps.at(3));
    x.Click(press.x + f - 1, press.y + f - 1);
    EXPECT_TRUE(s.WaitForBoard(RingMask(3))) << At(d);

    // A drag moves the board by the pointer's path, the grabbed point staying under it.
    const Rect before = x.Geometry(s.Board());
    s.Drag(s.Board(), kBoardFreeDisc, -120, -80);
    EXPECT_TRUE(WaitUntil([&] {
      const Rect now = x.Geometry(s.Board());
      return now.x == before.x - 120 && now.y == before.y - 80;
    })) << "the board moved by "
        << x.Geometry(s.Board()).x - before.x << "," << x.Geometry(s.Board()).y - before.y << " "
        << At(d);
    const Point grabbed = s.At(s.Board(), kBoardFreeDisc);
    EXPECT_TRUE(WaitUntil([&] { return x.Pixel(grabbed.x, grabbed.y) == kBoardGreen; }))
        << "the disc is drawn where it went " << At(d);
  }
}

TEST(WineHighDpi, TheMessageStandsAtTheFactorTimesItsPointAtTheSystemsOwnSize) {
  std::vector<Rect> messages;
  for (const Dpi& d : kDpis) {
    WindowsGame s(SessionAt(d.dpi));
    XClient& x = s.X();
    const Rect board = x.Geometry(s.Board());
    s.LightAll();
    std::optional<XClient::Window> found;
    ASSERT_TRUE(WaitUntil([&] { return (found = x.FindWindow(kMessageTitle)).has_value(); }))
        << "no message " << At(d) << "\n"
        << x.Tree();
    const XClient::Window message = *found;
    EXPECT_TRUE(WaitUntil([&] {
      const Point at = s.MessagePlace(message);
      return at.x == board.x + d.factor * kAllLitMessage.x &&
             at.y == board.y + d.factor * kAllLitMessage.y;
    })) << "the message's frame at "
        << s.MessagePlace(message).x << "," << s.MessagePlace(message).y << ", the board at "
        << board.x << "," << board.y << " " << At(d);
    messages.push_back(x.Geometry(message));
    EXPECT_TRUE(s.CloseMessage("Return")) << At(d);
  }
  ASSERT_EQ(messages.size(), std::size(kDpis));
  // The system draws its box at its own DPI, whatever the game's factor: larger at each step.
  for (std::size_t i = 1; i < messages.size(); ++i) {
    EXPECT_GE(messages.at(i).width, messages.at(i - 1).width) << At(kDpis[i]);
    EXPECT_GT(messages.at(i).height, messages.at(i - 1).height) << At(kDpis[i]);
  }
  EXPECT_GE(messages.back().height, messages.front().height * 3 / 2) << "twice the DPI";
}

TEST(WineHighDpi, TheHintStandsAtTheFactorTimesItsPointAtTheSystemsOwnSize) {
  const std::string words = "Es gibt mehrere Wege zum Ziel!";  // the task text's hint
  std::vector<Rect> hints;
  for (const Dpi& d : kDpis) {
    WindowsGame s(SessionAt(d.dpi));
    XClient& x = s.X();
    const int f = d.factor;
    // Onto the task text, and a moment later a little further, as a hand comes to rest.
    const Point p = s.At(s.Board(), {213, 217});
    x.MoveTo(p.x - 2 * f, p.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.MoveTo(p.x, p.y);
    std::optional<XClient::Window> hint;
    ASSERT_TRUE(WaitUntil([&] { return (hint = x.FindWindow(words)).has_value(); }))
        << "no hint " << At(d) << "\n"
        << x.Tree();
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(*hint); })) << At(d);
    // Below and right of the pointer by the game's offset of (2, 16), in the game's pixels.
    const Rect g = x.Geometry(*hint);
    EXPECT_EQ(g.x, p.x + 2 * f) << At(d);
    EXPECT_EQ(g.y, p.y + 16 * f) << At(d);
    hints.push_back(g);
  }
  ASSERT_EQ(hints.size(), std::size(kDpis));
  for (std::size_t i = 1; i < hints.size(); ++i) {
    EXPECT_GT(hints.at(i).width, hints.at(i - 1).width) << At(kDpis[i]);
    EXPECT_GE(hints.at(i).height, hints.at(i - 1).height) << At(kDpis[i]);
  }
  EXPECT_GE(hints.back().height, hints.front().height * 3 / 2) << "twice the DPI";
}

// Wine sends no WM_DPICHANGED (one DPI for every screen); the board's own handling of it is
// tested inside the process, by the form test that sends it as Windows would, here on a screen
// that holds twice the board.
TEST(WineHighDpi, TheBoardRescalesWhenWindowsSaysItsScreensDpiChanged) {
  const auto tests =
      StartWine(SessionAt(96), LAMPENRING_WINDOWS_FORM_TESTS, {"--gtest_filter=DpiChangeTest.*"});
  EXPECT_EQ(tests->WaitForExit(std::chrono::seconds(60)), 0) << tests->Output();
  EXPECT_NE(tests->Output().find("[  PASSED  ] 1 test."), std::string::npos) << tests->Output();
}

}  // namespace
}  // namespace testing_support
