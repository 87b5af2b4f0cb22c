// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A desktop scaled by a whole factor (200 %: Xft.dpi 192 on a 3840 x 2160 screen) gets the discs
// that much larger, each of the game's pixels an exact block of the screen's; every other
// desktop, and a player who asks for 1:1, gets them as they are.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/GameSession.h"

// Last: Xlib's macros would otherwise reach into everything above.
#include <X11/Xlib.h>

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

constexpr int kScale = 2;
const GameSession::Desktop kDoubled = {WindowManager::Openbox, 3840, 2160, "Xft.dpi:\t192\n"};

TEST(HighDpi, AtTwiceTheDesktopsScaleEachPixelOfTheDiscIsAnExactBlockOfFour) {
  GameSession s(kDoubled);
  XClient& x = s.X();
  const Rect board = x.Geometry(s.Board());
  EXPECT_EQ(board.width, 610 * kScale);
  EXPECT_EQ(board.height, 560 * kScale);
  EXPECT_EQ(board.x, (3840 - board.width) / 2);
  EXPECT_EQ(board.y, (2160 - board.height) / 2);

  struct Sample {
    const char* where;
    Point client;
    std::uint32_t rgb;
  };
  const Sample samples[] = {
      {"the disc", kBoardFreeDisc, 0x68C05F},           {"its ring", {9, 204}, 0x800000},
      {"a lamp that is off", {98, 124}, kLampOff},      {"the lamp's ring", {49, 124}, 0xE3E3E3},
      {"the task text's ground", {152, 210}, 0x68C05F},
  };
  ASSERT_EQ(s.Scale(), kScale);
  for (const Sample& c : samples) {
    const Point p = s.At(s.Board(), c.client);
    const std::vector<std::uint32_t> block = x.Pixels({p.x, p.y, kScale, kScale});
    for (const std::uint32_t pixel : block) EXPECT_EQ(pixel, c.rgb) << c.where;
  }
  // Shape2's box, edges and all: every pixel of the game's is four equal ones of the screen's,
  // so the lamp's round edge is a staircase of 2 x 2 steps, not smoothed.
  const Point lamp = s.At(s.Board(), {48, 74});
  const std::vector<std::uint32_t> pixels = x.Pixels({lamp.x, lamp.y, 100 * kScale, 100 * kScale});
  int steps = 0;
  for (int y = 0; y < 100 * kScale; y += kScale) {
    for (int col = 0; col < 100 * kScale; col += kScale) {
      const auto at = [&](int dx, int dy) {
        return pixels.at(static_cast<std::size_t>((y + dy) * 100 * kScale + col + dx));
      };
      ASSERT_EQ(at(1, 0), at(0, 0)) << "block " << col / kScale << "," << y / kScale;
      ASSERT_EQ(at(0, 1), at(0, 0)) << "block " << col / kScale << "," << y / kScale;
      ASSERT_EQ(at(1, 1), at(0, 0)) << "block " << col / kScale << "," << y / kScale;
      if (col > 0 && at(0, 0) != at(-1, 0)) ++steps;
    }
  }
  EXPECT_GT(steps, 200) << "the lamp has its edges: fill, ring and the disc around it";
}

TEST(HighDpi, TheShapeIsTheShapeAtOneToOneScaledByTheFactor) {
  std::vector<bool> single;
  {
    GameSession s;
    const Rect board = s.X().Geometry(s.Board());
    ASSERT_EQ(board.width, 610);
    single = ShapeMask(s.X().Shape(s.Board()), board.width, board.height);
  }
  GameSession s({WindowManager::NoManager, 3840, 2160, kDoubled.resources});
  const Rect board = s.X().Geometry(s.Board());
  const std::vector<bool> doubled = ShapeMask(s.X().Shape(s.Board()), board.width, board.height);
  int differences = 0;
  for (int y = 0; y < board.height; ++y) {
    for (int col = 0; col < board.width; ++col) {
      const bool expected = single.at(static_cast<std::size_t>(y / kScale) * 610 +
                                      static_cast<std::size_t>(col / kScale));
      if (doubled.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(board.width) +
                     static_cast<std::size_t>(col)) != expected) {
        ++differences;
      }
    }
  }
  EXPECT_EQ(differences, 0);

  // A white corner lets the click through to the window below (with no window manager to keep
  // the board on top, the test puts it back above its own window).
  const XClient::Window below = s.X().CreateWindow(board, "Below");
  s.X().Activate(s.Board());
  ASSERT_TRUE(WaitUntil([&] { return s.X().TopLevelAt(board.x + 1, board.y + 1) == below; }))
      << "the window below shows through the corner";
  s.X().Click(board.x + 3, board.y + 3);
  EXPECT_TRUE(s.X().WaitForButtonPress(below));
}

TEST(HighDpi, PressesDragsAndMessagesGoByTheGamesPixels) {
  GameSession s(kDoubled);
  XClient& x = s.X();
  Rect board = x.Geometry(s.Board());
  // A press on Shape5, at the last screen pixel of one of its game pixels.
  const Point press = s.At(s.Board(), kBoardLamps.at(3));
  x.Click(press.x + 1, press.y + 1);
  EXPECT_TRUE(s.WaitForBoard(RingMask(3)));

  // A drag moves the board by the pointer's path.
  const Point grab = s.At(s.Board(), kBoardFreeDisc);
  x.MoveTo(grab.x, grab.y);
  x.Press(1);
  for (int step = 1; step <= 10; ++step) x.MoveTo(grab.x - 12 * step, grab.y - 8 * step);
  x.Release(1);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = x.Geometry(s.Board());
    return now.x == board.x - 120 && now.y == board.y - 80;
  })) << "the board at "
      << x.Geometry(s.Board()).x << "," << x.Geometry(s.Board()).y;
  board = x.Geometry(s.Board());

  // All lit: the message's frame where the game's pixels put it, and the board at the middle.
  s.PressLamps(0b1110111U, RingMask(3));
  const XClient::Window message = x.WaitForWindow(kMessageTitle);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect seen = x.VisibleFrame(message);
    return seen.x == board.x + kScale * kAllLitMessage.x &&
           seen.y == board.y + kScale * kAllLitMessage.y;
  })) << "the message's frame at "
      << x.VisibleFrame(message).x << "," << x.VisibleFrame(message).y << ", the board at "
      << board.x << "," << board.y;
  EXPECT_TRUE(s.CloseMessage("Return"));
  EXPECT_TRUE(WaitUntil([&] { return x.Geometry(s.Board()).x == 3840 / 2; }))
      << "the board's left at " << x.Geometry(s.Board()).x;
}

// Where the X server has the pointer, in root coordinates: the game could keep the grabbed point
// under it by moving the pointer instead of the window.
Point PointerOn(const XServer& server) {
  Display* display = XOpenDisplay(server.Display().c_str());
  if (display == nullptr) return {-1, -1};
  ::Window root = 0;
  ::Window child = 0;
  Point root_point{-1, -1};
  Point in_window{};
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_point.x, &root_point.y,
                &in_window.x, &in_window.y, &mask);
  XCloseDisplay(display);
  return root_point;
}

// A quick drag as a hand makes it: ten steps of 12, 8 of the screen's pixels, 40 ms apart, so the
// game takes each step on its own, with the window already moved by the one before (steps sent
// at once reach it as one motion). At 2x a step is 6, 4 of the game's pixels.
TEST(HighDpi, AQuickDragInStepsMovesTheBoardByThePointersPathAtEitherScale) {
  struct Case {
    const char* what = nullptr;
    GameSession::Desktop desktop;
    int scale = 1;
  };
  const Case cases[] = {
      {"at 1x", {WindowManager::Openbox, 1280, 1024, {}}, 1},
      {"at 2x", kDoubled, kScale},
  };
  for (const Case& c : cases) {
    GameSession s(c.desktop);
    XClient& x = s.X();
    ASSERT_EQ(s.Scale(), c.scale) << c.what;
    const Rect before = x.Geometry(s.Board());
    const Point grab = s.At(s.Board(), kBoardFreeDisc);
    ASSERT_EQ(x.Pixel(grab.x, grab.y), kBoardGreen) << c.what << ": the grab is on the free green";
    x.MoveTo(grab.x, grab.y);
    x.Press(1);
    for (int step = 1; step <= 10; ++step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      x.MoveTo(grab.x + 12 * step, grab.y + 8 * step);
    }
    x.Release(1);
    EXPECT_TRUE(WaitUntil([&] {
      const Rect now = x.Geometry(s.Board());
      return now.x == before.x + 120 && now.y == before.y + 80;
    })) << c.what
        << ": the board moved by " << x.Geometry(s.Board()).x - before.x << ","
        << x.Geometry(s.Board()).y - before.y << ", not 120,80";

    // The grabbed point of the disc is under the pointer still, to the screen's pixel.
    const Point pointer = PointerOn(s.Server());
    EXPECT_EQ(pointer.x, grab.x + 120) << c.what;
    EXPECT_EQ(pointer.y, grab.y + 80) << c.what;
    const Point grabbed = s.At(s.Board(), kBoardFreeDisc);
    EXPECT_EQ(grabbed.x, pointer.x) << c.what;
    EXPECT_EQ(grabbed.y, pointer.y) << c.what;
    EXPECT_TRUE(WaitUntil([&] { return x.Pixel(pointer.x, pointer.y) == kBoardGreen; }))
        << c.what << ": the disc is drawn where it went";
  }
}

TEST(HighDpi, NoScalingWhereTheFactorIsLessThanTwoOrThePlayerAsksForOneToOne) {
  struct Case {
    const char* what;
    std::string resources;
    std::vector<std::string> env;
    int width;
  };
  const Case cases[] = {
      {"150 %: rounded down to one", "Xft.dpi:\t144\n", {}, 610},
      {"200 %, but the player asks for 1:1",
       "Xft.dpi:\t192\n",
       {"QT_ENABLE_HIGHDPI_SCALING=0"},
       610},
      {"a factor forced by QT_SCALE_FACTOR", "", {"QT_SCALE_FACTOR=2"}, 1220},
      {"a forced factor of 1.5, rounded down", "", {"QT_SCALE_FACTOR=1.5"}, 610},
      {"a forced factor of 2.5, rounded down", "", {"QT_SCALE_FACTOR=2.5"}, 1220},
      {"a screen's factor of 2.5, rounded down", "", {"QT_SCREEN_SCALE_FACTORS=2.5"}, 1220},
      {"a Wayland session at 200 %: XWayland's windows are scaled by the compositor",
       "Xft.dpi:\t192\n",
       {"WAYLAND_DISPLAY=wayland-lampenring-none"},
       610},
  };
  for (const Case& c : cases) {
    GameSession s({WindowManager::NoManager, 3840, 2160, c.resources}, c.env);
    const Rect board = s.X().Geometry(s.Board());
    EXPECT_EQ(board.width, c.width) << c.what;
    EXPECT_EQ(board.height, c.width == 610 ? 560 : 1120) << c.what;
    // The lamps answer where they are drawn.
    s.ClickAt(s.Board(), kBoardLamps.at(6));
    EXPECT_TRUE(s.WaitForBoard(RingMask(6))) << c.what;
  }
}

// Whatever a setting asks for, the discs are drawn at a whole factor from 1 up to the largest at
// which the board still fits the screen (3x on 3840 x 2160); a setting that asked for more, or
// for what is no scale at all, is told in one line of what was used. Absurd factors once took
// gigabytes and seconds, or left a process without a window.
TEST(HighDpi, AbsurdScalesAreKeptToAWholeFactorThatFitsAndSaidSo) {
  struct Case {
    std::string resources;
    std::vector<std::string> env;
    int factor;
    std::string line;  // empty: nothing is said
  };
  const std::string larger = " would make the game larger than the screen (3840x2160); drawn at 3x";
  const Case cases[] = {
      {"", {"QT_SCALE_FACTOR=1000"}, 3, "QT_SCALE_FACTOR=1000" + larger},
      {"", {"QT_SCALE_FACTOR=1e9"}, 3, "QT_SCALE_FACTOR=1e9" + larger},
      {"", {"QT_SCALE_FACTOR=inf"}, 1, "QT_SCALE_FACTOR=inf is not a scale; drawn at 1x"},
      {"", {"QT_SCALE_FACTOR=-2"}, 1, "QT_SCALE_FACTOR=-2 is not a scale; drawn at 1x"},
      {"",
       {"QT_SCREEN_SCALE_FACTORS=DP-1=nan"},
       1,
       "QT_SCREEN_SCALE_FACTORS=DP-1=nan is not a scale; drawn at 1x"},
      {"Xft.dpi:\t1e9\n", {}, 3, "Xft.dpi 1e+09" + larger},
      {"Xft.dpi:\t192\n", {"QT_SCALE_FACTOR=2"}, 3, "QT_SCALE_FACTOR=2 with Xft.dpi 192" + larger},
      {"Xft.dpi:\t288\n", {}, 3, ""},
  };
  for (const Case& c : cases) {
    const std::string what = c.resources + testing::PrintToString(c.env);
    GameSession s({WindowManager::NoManager, 3840, 2160, c.resources}, c.env);
    const Rect board = s.X().Geometry(s.Board());
    EXPECT_EQ(board.width, 610 * c.factor) << what;
    EXPECT_EQ(board.height, 560 * c.factor) << what;
    s.ClickAt(s.Board(), kBoardLamps.at(6));
    EXPECT_TRUE(s.WaitForBoard(RingMask(6))) << what;
    EXPECT_EQ(s.Game().Output(), c.line.empty() ? "" : "lampenring: " + c.line + "\n") << what;
  }
}

}  // namespace
