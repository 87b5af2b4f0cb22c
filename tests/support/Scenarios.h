// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Each end-to-end behaviour once, as what a player does and sees, for every build that shows the
// game on a screen: a test program instantiates the suite with its build's player,
//   INSTANTIATE_TYPED_TEST_SUITE_P(Build, Scenario, ThatBuildsPlayer);
// in one source of its own. What truly differs between the builds is a hook of the player
// (ScreenPlayer.h), never an `if` here.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/Layout.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "support/Screen.h"
#include "support/ScreenPlayer.h"

namespace testing_support {

template <class Player>
class Scenario : public testing::Test {};
TYPED_TEST_SUITE_P(Scenario);

// Where the pixels of one colour lie in a part of a window, in its client points: a text's ink,
// a button's face. Empty where there are none.
inline Rect BoxOf(ScreenPlayer& s, ScreenPlayer::Window window, const Rect& part,
                  std::uint32_t colour) {
  const Point at = s.At(window, {part.x, part.y});
  const int scale = s.Scale();
  const std::vector<std::uint32_t> pixels =
      s.TheScreen().Pixels({at.x, at.y, part.width * scale, part.height * scale});
  int left = part.width;
  int top = part.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y * scale) * static_cast<std::size_t>(part.width * scale) +
          static_cast<std::size_t>(x * scale);
      if (!s.Shows(pixels.at(i), colour)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {part.x + left, part.y + top, right - left + 1, bottom - top + 1};
}
inline Point Middle(const Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// ---------------------------------------------------------------------------------------------
// The game

TYPED_TEST_P(Scenario, StartsWithTheBoardAloneCentredInItsExactColours) {
  TypeParam s;
  Screen& x = s.TheScreen();
  const Rect board = x.Geometry(s.Board());
  EXPECT_EQ(board.width, 610);
  EXPECT_EQ(board.height, 560);
  EXPECT_EQ(board.x, (x.ScreenWidth() - 610) / 2);
  EXPECT_EQ(board.y, (x.ScreenHeight() - 560) / 2);
  EXPECT_FALSE(x.FindWindow(kPatternTitle).has_value()) << "the pattern disc stays hidden";

  struct Sample {
    const char* where;
    Point point;  // in the board's client area
    std::uint32_t rgb;
  };
  const Sample samples[] = {
      {"disc outline, left edge at the centre row", {9, 204}, kOutline},
      {"disc outline, 14th pixel", {22, 204}, kOutline},
      {"disc fill after the outline", {23, 204}, kBoardGreen},
      {"disc outline, bottom", {208, 402}, kOutline},
      {"the free disc", kBoardFreeDisc, kBoardGreen},
      {"Shape2 outline, first pixel", {49, 124}, kLampOutline},
      {"Shape2 outline, 14th pixel", {62, 124}, kLampOutline},
      {"Shape2 fill", {63, 124}, kLampOff},
      {"Shape2 box corner over the disc, not painted", {146, 172}, kBoardGreen},
  };
  for (const Sample& c : samples) EXPECT_EQ(s.Lamp(s.Board(), c.point), c.rgb) << c.where;
  for (const Point& lamp : kBoardLamps) EXPECT_EQ(s.Lamp(s.Board(), lamp), kLampOff);

  // The task text in exact black on the disc's green: no shade between.
  const Point text = s.At(s.Board(), {150, 208});
  int black = 0;
  for (const std::uint32_t pixel : x.Pixels({text.x, text.y, 126, 18})) {
    if (pixel == 0x000000U) ++black;
    ASSERT_TRUE(pixel == 0x000000U || pixel == kBoardGreen) << std::hex << pixel;
  }
  EXPECT_GT(black, 50);
}

TYPED_TEST_P(Scenario, APressSwitchesTheLampAndItsTwoNeighboursWithAnyButton) {
  TypeParam s;
  if (const std::string why = s.CannotUseButtons({2, 3}); !why.empty()) GTEST_SKIP() << why;
  s.ClickAt(s.Board(), kBoardLamps.at(2));  // Shape4: Shape3, Shape4 and Shape5
  EXPECT_TRUE(s.WaitForBoard(RingMask(2)));
  s.ClickAt(s.Board(), kBoardLamps.at(2), 3);  // the right button too
  EXPECT_TRUE(s.WaitForBoard(0U));
  s.ClickAt(s.Board(), kBoardLamps.at(6), 2);  // and the middle one
  EXPECT_TRUE(s.WaitForBoard(RingMask(6)));

  // A quick double click is two presses: the lamps come back as they were.
  const Point p = s.At(s.Board(), kBoardLamps.at(4));
  s.TheScreen().Click(p.x, p.y);
  s.TheScreen().Click(p.x, p.y);
  EXPECT_TRUE(s.WaitForBoard(RingMask(6)));
  EXPECT_TRUE(s.Running());
}

TYPED_TEST_P(Scenario, PlaysThroughBothStagesWithTheMessagesWhereTheyBelong) {
  TypeParam s;
  Screen& x = s.TheScreen();
  const Rect board = x.Geometry(s.Board());
  s.LightAll();

  // The all-lit message below the board, taking the input while it is open.
  const Screen::Window message = x.WaitForWindow(kMessageTitle);
  EXPECT_TRUE(WaitUntil([&] {
    const Point at = s.MessagePlace(message);
    return at.x == board.x + kAllLitMessage.x && at.y == board.y + kAllLitMessage.y;
  })) << "the message at "
      << s.MessagePlace(message).x << "," << s.MessagePlace(message).y;
  s.ClickAt(s.Board(), kBoardLamps.at(3));
  EXPECT_FALSE(WaitUntil([&] { return s.Pattern(s.Board(), kBoardLamps) != 0b1111111U; },
                         std::chrono::milliseconds(500)))
      << "the board took a press while the message was open";
  EXPECT_TRUE(s.CloseMessage("Return"));

  // The pattern stage: the board at the middle of the screen, the pattern disc left of it.
  const Screen::Window pattern = s.PatternWindow();
  const int half = x.ScreenWidth() / 2;
  EXPECT_TRUE(WaitUntil([&] { return x.Geometry(s.Board()).x == half; }));
  EXPECT_EQ(x.Geometry(s.Board()).y, board.y);
  // The pattern disc is put in its place after the board, and shown: not all at one instant.
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = x.Geometry(pattern);
    return now.x == half - kPatternDiscWidth && now.y == board.y;
  }));
  const Rect disc = x.Geometry(pattern);
  EXPECT_EQ(disc.width, kPatternDiscWidth);
  EXPECT_EQ(disc.height, kPatternDiscWidth);
  EXPECT_TRUE(s.WaitForBoard(0U));

  // Read the target off the screen and build it on the board. Until its first paint a window
  // just mapped shows what the screen had there before: the disc's own beige says it is drawn.
  ASSERT_TRUE(WaitUntil([&] { return s.Lamp(pattern, kPatternFreeDisc) == kPatternBeige; }));
  unsigned target = 0;
  ASSERT_TRUE(WaitUntil([&] { return (target = s.Pattern(pattern, kPatternLamps)) != 0; }));
  EXPECT_LE(std::bitset<7>(target).count(), 5U);
  const unsigned presses = PressesFor(target);
  const auto count = static_cast<int>(std::bitset<7>(presses).count());
  s.PressLamps(presses);
  // Graded below the pattern disc.
  const Screen::Window graded = x.WaitForWindow(kMessageTitle);
  EXPECT_TRUE(WaitUntil([&] {
    const Point at = s.MessagePlace(graded);
    return at.x == disc.x + GradedOffset(count).x && at.y == disc.y + GradedOffset(count).y;
  })) << count
      << " presses, the message at " << s.MessagePlace(graded).x << "," << s.MessagePlace(graded).y;
  EXPECT_TRUE(s.CloseMessage("Escape"));
  EXPECT_TRUE(s.WaitForBoard(0U)) << "a new pattern comes with a cleared board";
  EXPECT_NE(s.Pattern(pattern, kPatternLamps), 0U);

  // "neues Muster" in the middle of an attempt: one press whose triple is not the pattern, or it
  // would be solved.
  const unsigned next = s.Pattern(pattern, kPatternLamps);
  const int lamp = next == RingMask(3) ? 4 : 3;
  s.ClickAt(s.Board(), kBoardLamps.at(static_cast<std::size_t>(lamp)));
  EXPECT_TRUE(s.WaitForBoard(RingMask(lamp)));
  s.ClickAt(pattern, kNewPattern);
  EXPECT_TRUE(s.WaitForBoard(0U));

  // "Ende" ends the game in the pattern stage too, with the pattern disc still shown.
  s.ClickAt(s.Board(), kEnde);
  EXPECT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
}

TYPED_TEST_P(Scenario, ThePressThatOpenedAMessageEndsWithIt) {
  TypeParam s;
  Screen& x = s.TheScreen();
  s.PressLamps(0b0111111U);
  ASSERT_TRUE(s.WaitForBoard(PressesLit(0b0111111U)));
  // The seventh lamp pressed and held: the message opens under the held button, which the
  // player lets go while it is open.
  const Point last = s.At(s.Board(), kBoardLamps.at(6));
  x.MoveTo(last.x, last.y);
  x.Press(1);
  x.WaitForWindow(kMessageTitle);
  x.Release(1);
  ASSERT_TRUE(s.CloseMessage("Return"));
  s.WaitForPatternStage();
  ASSERT_TRUE(s.WaitForBoard(0U));

  // Nothing goes on as if the lamp were still held: a press on the free disc is a press on the
  // disc (a drag), not another press of the lamp.
  const Rect before = x.Geometry(s.Board());
  s.Drag(s.Board(), kBoardFreeDisc, -40, 30);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = x.Geometry(s.Board());
    return now.x == before.x - 40 && now.y == before.y + 30;
  }));
  x.Sync();
  EXPECT_EQ(s.Pattern(s.Board(), kBoardLamps), 0U);
}

TYPED_TEST_P(Scenario, EndeEndsTheGameWithExitCodeZero) {
  TypeParam s;
  s.ClickAt(s.Board(), kEnde);
  EXPECT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
}

// The whole game with the keys alone: Tab through the lamps and Space on each lights them all,
// Return closes the message, Tab goes round the ring to build a pattern, F6 reaches the pattern
// disc's "neues Muster", Tab reaches "Ende" and Return on it ends the game. The focus shows as a
// ring only once a key is used.
TYPED_TEST_P(Scenario, AWholeGameIsPlayedWithTheKeysAlone) {
  TypeParam s;
  Screen& x = s.TheScreen();
  // Left of a lamp (0 for Shape2), between its light ring and the focus ring's outer edge.
  const auto ringLeftOf = [](int lamp) {
    const Point centre = kBoardLamps.at(static_cast<std::size_t>(lamp));
    return Point{centre.x - 54, centre.y};
  };
  const Point ringLeftOfShape2 = ringLeftOf(0);
  EXPECT_EQ(s.Lamp(s.Board(), ringLeftOfShape2), kBoardGreen) << "no ring for a mouse player";
  for (std::size_t lamp = 0; lamp < kBoardLamps.size(); ++lamp) {
    x.Key("Tab");
    if (lamp == 0) {
      EXPECT_TRUE(WaitUntil([&] { return s.Lamp(s.Board(), ringLeftOfShape2) == 0x000000U; }))
          << "the ring round the focused lamp";
    }
    x.Key("space");
    if (lamp + 1 < kBoardLamps.size()) {
      // Each press counted before the next: pressed once each, every lamp has switched an odd
      // number of times once all are through.
      const unsigned lit = PressesLit(static_cast<unsigned>((1U << (lamp + 1)) - 1));
      EXPECT_TRUE(s.WaitForBoard(lit)) << "after " << lamp + 1 << " presses";
    }
  }
  const Screen::Window message = x.WaitForWindow(kMessageTitle);
  EXPECT_TRUE(WaitUntil([&] {
    const Point at = s.MessagePlace(message);
    const Rect board = x.Geometry(s.Board());
    return at.x == board.x + kAllLitMessage.x && at.y == board.y + kAllLitMessage.y;
  }));
  EXPECT_TRUE(s.CloseMessage("Return"));
  const Screen::Window pattern = s.WaitForPatternStage();
  ASSERT_TRUE(s.WaitForBoard(0U));
  ASSERT_TRUE(s.WaitForBoardKeys()) << "the board has the keys again";

  // The focus is where it was, on Shape8: Tab goes round from there, the lamps in ring order
  // and "Ende" after them (7).
  int at = 6;
  const auto tabTo = [&](int to) {
    for (; at != to; at = (at + 1) % 8) x.Key("Tab");
  };
  unsigned target = 0;
  ASSERT_TRUE(WaitUntil([&] { return (target = s.Pattern(pattern, kPatternLamps)) != 0; }));
  const unsigned presses = PressesFor(target);
  for (int lamp = 0; lamp < 7; ++lamp) {
    if ((presses & (1U << static_cast<unsigned>(lamp))) == 0) continue;
    tabTo(lamp);
    x.Key("Return");
  }
  EXPECT_TRUE(WaitUntil([&] { return x.FindWindow(kMessageTitle).has_value(); }))
      << "the pattern built with the keys is graded";
  EXPECT_TRUE(s.CloseMessage("Return"));
  EXPECT_TRUE(s.WaitForBoard(0U)) << "a new pattern comes with a cleared board";
  ASSERT_TRUE(s.WaitForBoardKeys()) << "the board has the keys again";

  // F6 takes the keys to the pattern disc, whose window never takes the keyboard of itself:
  // "neues Muster" there, in the middle of an attempt, clears the board. F6 again goes back.
  // The attempt: the focused lamp's triple, unless that is the new pattern, which the press
  // would solve; the next lamp's triple is not.
  if (RingMask(at) == s.Pattern(pattern, kPatternLamps)) tabTo((at + 1) % 7);
  x.Key("space");
  EXPECT_TRUE(s.WaitForBoard(RingMask(at)));
  // As a player looks for the ring before a key: the game itself has the keys on the board.
  EXPECT_TRUE(WaitUntil([&] { return s.Lamp(s.Board(), ringLeftOf(at)) == 0x000000U; }))
      << "the ring round the focused lamp, Shape" << at + 2;
  x.Key("F6");
  // Left of "neues Muster", on the ring round it.
  EXPECT_TRUE(WaitUntil([&] {
    return s.Lamp(pattern, {140, 261}) == 0x000000U;
  })) << "the ring round neues Muster";
  x.Key("space");
  EXPECT_TRUE(s.WaitForBoard(0U)) << "neues Muster clears the board";
  x.Key("F6");
  // Tab goes on from the lamp to "Ende"; Return there ends the game.
  tabTo(7);
  x.Key("Return");
  EXPECT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
}

// Keys and mouse together: a click gives the keys' focus to the lamp it pressed, without the ring;
// the keys then go on from there, the arrows the way they point on the screen (Right along the
// ring's bottom as along its top), Tab in ring order.
TYPED_TEST_P(Scenario, AClickGivesTheKeysToTheLampItPressedAndTheArrowsGoTheWayTheyPoint) {
  TypeParam s;
  Screen& x = s.TheScreen();
  // Left of a lamp (0 for Shape2), on the focus ring round it.
  const auto ringed = [&](int lamp) {
    const Point centre = kBoardLamps.at(static_cast<std::size_t>(lamp));
    return s.Lamp(s.Board(), {centre.x - 54, centre.y}) == 0x000000U;
  };
  s.ClickAt(s.Board(), kBoardLamps.at(2));  // Shape4, at the ring's bottom left
  ASSERT_TRUE(s.WaitForBoard(RingMask(2)));
  EXPECT_FALSE(ringed(2)) << "no ring after a click";
  ASSERT_TRUE(s.WaitForBoardKeys());
  // Space presses the lamp clicked, not one focused before.
  x.Key("space");
  EXPECT_TRUE(s.WaitForBoard(0U)) << "Space pressed the lamp the click gave the focus";
  EXPECT_TRUE(WaitUntil([&] { return ringed(2); })) << "the ring round it, once a key is used";
  struct Step {
    const char* key;
    int lamp;  // where the ring is after it
  };
  const Step steps[] = {
      {"Right", 3},  // along the bottom, to the right: Shape5
      {"Up", 4},     // up the right side: Shape6
      {"Right", 4},  // the ring's rightmost lamp: nothing further right
      {"Tab", 5},    // Tab in ring order: Shape7
      {"Left", 6},   // along the top, to the left: Shape8
      {"Down", 0},   // Shape2
  };
  for (const Step& step : steps) {
    x.Key(step.key);
    EXPECT_TRUE(WaitUntil([&] { return ringed(step.lamp); }))
        << "after " << step.key << " the ring round Shape" << step.lamp + 2;
  }
  EXPECT_EQ(s.Pattern(s.Board(), kBoardLamps), 0U) << "moving the focus presses nothing";
}

// A key held down presses once, as a held mouse button does, however long the keyboard repeats
// it: the lamps do not flicker, and the press is counted once. An odd number of repeats at the
// least: where they come exactly so many (the page's protocol), a press on each of them would
// leave the lamps as they were.
TYPED_TEST_P(Scenario, AKeyHeldDownPressesOnce) {
  TypeParam s;
  Screen& x = s.TheScreen();
  ASSERT_TRUE(s.WaitForBoardKeys());
  x.Key("Tab");
  x.HoldKey("space", 11);
  EXPECT_TRUE(s.WaitForBoard(RingMask(0))) << "Space held on Shape2 pressed it";
  x.Key("Down");
  x.HoldKey("Return", 11);
  // What came after the held keys has arrived once the second press shows: each pressed once.
  EXPECT_TRUE(s.WaitForBoard(RingMask(0) ^ RingMask(1))) << "Return held on Shape3 pressed it once";
  x.Key("Tab");
  x.Key("space");
  EXPECT_TRUE(s.WaitForBoard(RingMask(0) ^ RingMask(1) ^ RingMask(2)))
      << "a key pressed after them presses as before";
}

// The game in English, as a player whose desktop speaks English starts it: the task between the
// lamps, the messages under their English title where they belong and, where the build lets a
// program read them, in the catalogue's English words; "new pattern" and "End" pressed where the
// layout put them.
TYPED_TEST_P(Scenario, AWholeGameIsPlayedInEnglish) {
  TypeParam s(InLanguage{"en"});
  Screen& x = s.TheScreen();
  const Rect board = x.Geometry(s.Board());
  const Rect task = BoxOf(s, s.Board(), {120, 150, 180, 120}, 0x000000U);
  EXPECT_GT(task.width, 60) << "the task text between the lamps";
  s.LightAll();

  const Screen::Window message = x.WaitForWindow(s.MessageTitle());
  EXPECT_TRUE(WaitUntil([&] {
    const Point at = s.MessagePlace(message);
    return at.x == board.x + kAllLitMessage.x && at.y == board.y + kAllLitMessage.y;
  }));
  if (const std::optional<std::string> words = s.MessageWords(message)) {
    EXPECT_NE(words->find(AllLitText(7, "en")), std::string::npos) << *words;
  }
  ASSERT_TRUE(s.CloseMessage("Return"));

  const Screen::Window pattern = s.WaitForPatternStage();
  ASSERT_TRUE(s.WaitForBoard(0U));
  unsigned target = 0;
  ASSERT_TRUE(WaitUntil([&] { return (target = s.Pattern(pattern, kPatternLamps)) != 0; }));
  const Rect disc = x.Geometry(pattern);
  const unsigned presses = PressesFor(target);
  const auto count = static_cast<int>(std::bitset<7>(presses).count());
  s.PressLamps(presses);
  const Screen::Window graded = x.WaitForWindow(s.MessageTitle());
  EXPECT_TRUE(WaitUntil([&] {
    const Point at = s.MessagePlace(graded);
    return at.x == disc.x + GradedOffset(count).x && at.y == disc.y + GradedOffset(count).y;
  }));
  if (const std::optional<std::string> words = s.MessageWords(graded)) {
    EXPECT_NE(words->find(GradedText(count, "en")), std::string::npos) << *words;
  }
  ASSERT_TRUE(s.CloseMessage("Escape"));
  ASSERT_TRUE(s.WaitForBoard(0U));

  // "new pattern" where its light face is, below the task, in the middle of an attempt.
  const unsigned next = s.Pattern(pattern, kPatternLamps);
  const int lamp = next == RingMask(3) ? 4 : 3;
  s.ClickAt(s.Board(), kBoardLamps.at(static_cast<std::size_t>(lamp)));
  EXPECT_TRUE(s.WaitForBoard(RingMask(lamp)));
  const Rect button = BoxOf(s, pattern, {110, 200, 200, 90}, 0xE1E1E1U);
  ASSERT_GT(button.width, 40) << "the button's face on the pattern disc";
  s.ClickAt(pattern, Middle(button));
  EXPECT_TRUE(s.WaitForBoard(0U)) << "new pattern clears the board";

  // "End" where its letters are, below the ring.
  const Rect end = BoxOf(s, s.Board(), {140, 330, 140, 62}, 0x000000U);
  ASSERT_GT(end.width, 10) << "End below the ring";
  s.ClickAt(s.Board(), Middle(end));
  EXPECT_TRUE(s.EndsAsEndeEndsIt(std::chrono::seconds(10))) << s.Said();
}

// ---------------------------------------------------------------------------------------------
// The discs as windows

TYPED_TEST_P(Scenario, OnlyTheDiscIsDrawnAndHit) {
  TypeParam s;
  Screen& x = s.TheScreen();
  const Rect board = x.Geometry(s.Board());
  // Something of the test's own right under the board, to catch what falls through; larger than
  // the board all round, as a window manager may frame it and shift it by that.
  const Screen::Window below =
      x.CreateWindow({board.x - 60, board.y - 60, board.width + 120, board.height + 120}, "Below");
  ASSERT_TRUE(WaitUntil([&] { return x.Viewable(below); }));
  // The board above it, as above every ordinary window.
  x.Activate(s.Board());

  // What the pointer does at a point goes to the disc where it is drawn, else to the window below.
  for (const ShapePoint& c : kBoardShapePoints) {
    const Point p = s.At(s.Board(), c.point);
    EXPECT_EQ(x.TopLevelAt(p.x, p.y) == s.Board(), c.inside) << c.where;
  }
  // The window below shows through the white and takes the click there; the disc takes its own.
  const Point corner = s.At(s.Board(), {1, 1});
  const Point right = s.At(s.Board(), {520, 105});
  EXPECT_TRUE(WaitUntil([&] { return x.Pixel(right.x, right.y) == 0x336699U; }))
      << "the white area is drawn";
  EXPECT_EQ(x.TopLevelAt(corner.x, corner.y), below);
  EXPECT_EQ(x.TopLevelAt(right.x, right.y), below);
  x.Click(corner.x, corner.y);
  EXPECT_TRUE(x.WaitForButtonPress(below));
  x.Click(right.x, right.y);
  EXPECT_TRUE(x.WaitForButtonPress(below));
  s.ClickAt(s.Board(), kBoardLamps.at(0));
  EXPECT_TRUE(s.WaitForBoard(RingMask(0))) << "the disc takes its presses";
  x.DestroyWindow(below);
}

TYPED_TEST_P(Scenario, ALeftDragMovesTheDiscAlongThePointersPath) {
  TypeParam s;
  Screen& x = s.TheScreen();
  const Rect before = x.Geometry(s.Board());
  const auto movedBy = [&](int dx, int dy) {
    return WaitUntil([&] {
      const Rect now = x.Geometry(s.Board());
      return now.x == before.x + dx && now.y == before.y + dy;
    });
  };
  const auto at = [&] {
    const Rect now = x.Geometry(s.Board());
    return "board at " + std::to_string(now.x - before.x) + "," + std::to_string(now.y - before.y) +
           " from its start";
  };
  s.Drag(s.Board(), kBoardFreeDisc, 137, -61);
  EXPECT_TRUE(movedBy(137, -61)) << at();
  // A fast drag in one long jump, and back in a few: nothing drifts. The way back starts where
  // the disc has arrived, which a slow build reaches a while after the pointer.
  s.Drag(s.Board(), kBoardFreeDisc, -300, 200, 1, 1);
  EXPECT_TRUE(movedBy(137 - 300, -61 + 200)) << at();
  s.Drag(s.Board(), kBoardFreeDisc, 163, -139, 1, 3);
  EXPECT_TRUE(movedBy(0, 0)) << at();
}

TYPED_TEST_P(Scenario, OtherButtonsAndOtherControlsDoNotDrag) {
  TypeParam s;
  if (const std::string why = s.CannotUseButtons({2, 3}); !why.empty()) GTEST_SKIP() << why;
  Screen& x = s.TheScreen();
  const Rect start = x.Geometry(s.Board());
  // One drag after the other, as a hand makes them: openbox, which takes each press first (to
  // focus and raise), can mix up the buttons of drags that follow each other within a few
  // milliseconds, as no hand can.
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  s.Drag(s.Board(), kBoardFreeDisc, 80, 40, 3);  // right
  pause();
  s.Drag(s.Board(), kBoardFreeDisc, 80, 40, 2);  // middle
  pause();
  s.Drag(s.Board(), kBoardLamps.at(1), 80, 40);  // on a lamp
  pause();
  s.Drag(s.Board(), {200, 215}, 80, 40);  // on the task text
  // Let the game catch up with every motion before judging that nothing moved.
  s.ClickAt(s.Board(), kBoardLamps.at(1), 3);
  EXPECT_TRUE(s.WaitForBoard(0U)) << "the lamp presses arrived";
  x.Sync();
  EXPECT_EQ(x.Geometry(s.Board()).x, start.x);
  EXPECT_EQ(x.Geometry(s.Board()).y, start.y);

  // The right button released while the left is still held ends the drag.
  const Point grab = s.At(s.Board(), kBoardFreeDisc);
  x.MoveTo(grab.x, grab.y);
  x.Press(1);
  x.MoveTo(grab.x + 30, grab.y + 10);
  ASSERT_TRUE(WaitUntil([&] { return x.Geometry(s.Board()).x == start.x + 30; }));
  x.Press(3);
  x.Release(3);
  x.MoveTo(grab.x + 130, grab.y + 110);
  x.Release(1);
  s.ClickAt(s.Board(), kBoardLamps.at(1));
  EXPECT_TRUE(s.WaitForBoard(RingMask(1)));
  const Rect after = x.Geometry(s.Board());
  EXPECT_EQ(after.x, start.x + 30);
  EXPECT_EQ(after.y, start.y + 10);
}

REGISTER_TYPED_TEST_SUITE_P(Scenario, StartsWithTheBoardAloneCentredInItsExactColours,
                            APressSwitchesTheLampAndItsTwoNeighboursWithAnyButton,
                            PlaysThroughBothStagesWithTheMessagesWhereTheyBelong,
                            ThePressThatOpenedAMessageEndsWithIt, EndeEndsTheGameWithExitCodeZero,
                            AWholeGameIsPlayedWithTheKeysAlone, AWholeGameIsPlayedInEnglish,
                            AClickGivesTheKeysToTheLampItPressedAndTheArrowsGoTheWayTheyPoint,
                            AKeyHeldDownPressesOnce, OnlyTheDiscIsDrawnAndHit,
                            ALeftDragMovesTheDiscAlongThePointersPath,
                            OtherButtonsAndOtherControlsDoNotDrag);

}  // namespace testing_support
