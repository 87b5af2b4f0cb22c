// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The lamp ring: which lamps a press switches, how presses are counted, and that every pattern
// can be reached - all through mouse presses at points of the real board.
#include <gtest/gtest.h>

#include <set>

#include "support/GameFixture.h"
#include "toolkit/Graphics.h"

namespace {

using testing_support::Button;
using testing_support::Driver;
using testing_support::GameTest;
using testing_support::PressesFor;
using testing_support::RingMask;
using toolkit::clScrollBar;
using toolkit::clYellow;

class RingTest : public GameTest {};

struct RingCase {
  int lamp;  // 0 = Shape2
  std::set<int> switched;
};

TEST_F(RingTest, EachLampSwitchesItselfAndItsTwoRingNeighbours) {
  // Lamps by number, as the board names them: a press on Shape4 switches 3, 4 and 5.
  const RingCase cases[] = {
      {0, {2, 3, 8}}, {1, {2, 3, 4}}, {2, {3, 4, 5}}, {3, {4, 5, 6}},
      {4, {5, 6, 7}}, {5, {6, 7, 8}}, {6, {7, 8, 2}},
  };
  for (const RingCase& c : cases) {
    Board().Button2->Click();
    ClickLamp(Board().Lamps().at(c.lamp));
    for (int number = 2; number <= 8; ++number) {
      const toolkit::TColor expected = c.switched.count(number) != 0 ? clYellow : clScrollBar;
      EXPECT_EQ(Board().Lamps().at(number - 2)->Brush.GetColor(), expected)
          << "press on Shape" << c.lamp + 2 << ", lamp Shape" << number;
    }
    EXPECT_EQ(unit1::KLICK, 1);
  }
}

TEST_F(RingTest, PressingTwiceRestoresAndCountsTwoAlsoAsAFastDoubleClick) {
  for (int lamp = 0; lamp < 7; ++lamp) {
    Board().Button2->Click();
    PressToShow(0b0100101);
    const unsigned before = BoardPattern();
    const int count = unit1::KLICK;
    const toolkit::TPoint centre = Centre(*Board().Lamps().at(lamp));
    // Two clicks close together: the platform takes the second press for a double click.
    Driver().Press(Board(), centre, Button::Left, 1000);
    Driver().Release(Board(), centre, Button::Left, 20);
    Driver().Press(Board(), centre, Button::Left, 20);
    Driver().Release(Board(), centre, Button::Left, 20);
    EXPECT_EQ(BoardPattern(), before) << "lamp " << lamp;
    EXPECT_EQ(unit1::KLICK, count + 2) << "lamp " << lamp;
  }
}

TEST_F(RingTest, EveryMouseButtonSwitchesAndCounts) {
  const Button buttons[] = {Button::Left, Button::Right,   Button::Middle,
                            Button::Back, Button::Forward, Button::Extra};
  int presses = 0;
  unsigned expected = 0;
  for (Button button : buttons) {
    ClickLamp(Board().Shape5, button);
    ++presses;
    expected ^= RingMask(3);
    EXPECT_EQ(BoardPattern(), expected) << "button " << static_cast<int>(button);
    EXPECT_EQ(unit1::KLICK, presses) << "button " << static_cast<int>(button);
  }
}

TEST_F(RingTest, EveryPatternIsReachedByExactlyOneSetOfPresses) {
  std::set<unsigned> reached;
  for (unsigned presses = 0; presses < 127; ++presses) {
    Board().Button2->Click();
    for (int lamp = 0; lamp < 7; ++lamp) {
      if ((presses & (1U << static_cast<unsigned>(lamp))) != 0) {
        ClickLamp(Board().Lamps().at(lamp));
      }
    }
    reached.insert(BoardPattern());
  }
  // The one set left, every lamp pressed once, gives the one pattern left: all seven lit, which
  // wins the first stage.
  EXPECT_EQ(reached.size(), 127U);
  EXPECT_EQ(reached.count(127U), 0U);
  Board().Button2->Click();
  testing_support::DialogCloser closer;
  for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
  EXPECT_EQ(closer.Seen().size(), 1U);

  EXPECT_EQ(PressesFor(0b0000111), 0b0000010U) << "three neighbours: one press";
  EXPECT_EQ(__builtin_popcount(PressesFor(0b0000001)), 5) << "a single lamp: five presses";
}

TEST_F(RingTest, ResetClearsLampsAndCount) {
  PressToShow(0b1010110);
  ASSERT_GT(unit1::KLICK, 0);
  Board().Button2->Click();
  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_EQ(unit1::KLICK, 0);
}

TEST_F(RingTest, CountStopsAtItsLargestValue) {
  unit1::KLICK = std::numeric_limits<std::int32_t>::max() - 1;
  ClickLamp(Board().Shape2);
  EXPECT_EQ(unit1::KLICK, std::numeric_limits<std::int32_t>::max());
  ClickLamp(Board().Shape2);
  EXPECT_EQ(unit1::KLICK, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(BoardPattern(), 0U);
}

}  // namespace
