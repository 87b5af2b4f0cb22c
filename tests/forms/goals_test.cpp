// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The two goals: all seven lit opens the pattern stage; each matched pattern is graded by the
// presses it took. The message dialogs are real: the test reads them while open and closes them.
#include <gtest/gtest.h>

#include <QTest>
#include <bitset>
#include <set>

#include "src/Native.h"
#include "support/GameFixture.h"
#include "toolkit/Graphics.h"
#include "toolkit/SysUtils.h"

namespace {

using testing_support::CloseBy;
using testing_support::DialogCloser;
using testing_support::GameTest;
using testing_support::RingMask;
using toolkit::clScrollBar;
using toolkit::clYellow;

class GoalsTest : public GameTest {};

TEST_F(GoalsTest, AllLitShowsTheCountAtTheBoardAndStartsThePatternStage) {
  const int left = Board().GetLeft();
  const int top = Board().GetTop();
  const auto seen = EnterPatternStage();
  EXPECT_EQ(seen.title, "Information");
  EXPECT_EQ(seen.text, "Prima, mit 7 Klicks gelöst!");
  EXPECT_TRUE(seen.informationIcon);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.frameTopLeft, QPoint(left + 110, top + 405));

  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_EQ(unit1::KLICK, 0);
  EXPECT_FALSE(Board().Label1->GetVisible());
  EXPECT_FALSE(Board().Label2->GetVisible());
  EXPECT_TRUE(Board().Label3->GetVisible());
  const int half = toolkit::Screen->GetWidth() / 2;
  EXPECT_EQ(Board().GetLeft(), half);
  EXPECT_EQ(Board().GetTop(), top) << "the board's top does not change";
  EXPECT_EQ(Pattern().GetLeft(), half - 420);
  EXPECT_EQ(Pattern().GetTop(), top);
  const auto lit = std::bitset<7>(PatternPattern()).count();
  EXPECT_GE(lit, 1U);
  EXPECT_LE(lit, 5U);
}

TEST_F(GoalsTest, TheCountInTheMessageIsEveryPressSinceTheLastReset) {
  DialogCloser closer;
  ClickLamp(Board().Shape4);
  ClickLamp(Board().Shape4);  // back to all off, two presses counted
  for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
  ASSERT_EQ(closer.Seen().size(), 1U);
  EXPECT_EQ(closer.Seen().front().text, "Prima, mit 9 Klicks gelöst!");
}

TEST_F(GoalsTest, TheReleaseAfterTheCompletingPressDoesNotMatchTheFreshPattern) {
  DialogCloser closer;
  const auto lamps = Board().Lamps();
  for (int i = 0; i < 6; ++i) ClickLamp(lamps.at(i));
  // The completing press opens the message inside its handler; its release reaches the lamp
  // only after the stage has changed.
  Press(Board(), Centre(*lamps.at(6)));
  ASSERT_EQ(closer.Seen().size(), 1U);
  const unsigned pattern = PatternPattern();
  Release(Board(), Centre(*lamps.at(6)));
  EXPECT_EQ(closer.Seen().size(), 1U) << "no graded message for a cleared board";
  EXPECT_EQ(PatternPattern(), pattern);
  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_EQ(unit1::KLICK, 0);
}

struct GradeCase {
  int presses;
  std::string text;
  int offset;
};

TEST_F(GoalsTest, AMatchedPatternIsGradedByPresses) {
  EnterPatternStage();
  const GradeCase cases[] = {
      {1, "Gut gemacht, aber das war schon sehr einfach, oder?", 250},
      {2, "Super, du hast die Aufgabe mit 2 Klicks gelöst!", 250},
      {3, "Super, du hast die Aufgabe mit 3 Klicks gelöst!", 250},
      {4, "Gut, du hast die Aufgabe mit 4 Klicks gelöst!", 250},
      {6, "Gut, du hast die Aufgabe mit 6 Klicks gelöst!", 250},
      {7, "OK, du hast die Aufgabe mit 7 Klicks gelöst!", 250},
      {14, "OK, du hast die Aufgabe mit 14 Klicks gelöst!", 250},
      {15, "Mir scheint, da fehlt noch etwas Übung, aber du hast die Aufgabe mit 15 Klicks gelöst!",
       150},
      {40, "Mir scheint, da fehlt noch etwas Übung, aber du hast die Aufgabe mit 40 Klicks gelöst!",
       150},
  };
  for (const GradeCase& c : cases) {
    // An odd count solves three neighbours (one press); an even one two overlapping triples.
    const bool odd = c.presses % 2 == 1;
    const unsigned target = odd ? RingMask(0) : RingMask(0) ^ RingMask(1);
    SetTarget(target);
    ASSERT_EQ(BoardPattern(), 0U);
    // Extra presses in pairs on a lamp whose triple is never the target on its own.
    for (int i = 0; i < (c.presses - (odd ? 1 : 2)) / 2; ++i) {
      ClickLamp(Board().Shape5);
      ClickLamp(Board().Shape5);
    }
    DialogCloser closer;
    ClickLamp(Board().Shape2);
    if (!odd) ClickLamp(Board().Shape3);
    ASSERT_EQ(closer.Seen().size(), 1U) << c.presses;
    const auto& seen = closer.Seen().front();
    EXPECT_EQ(seen.title, "Information");
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.frameTopLeft, QPoint(Pattern().GetLeft() + c.offset, Pattern().GetTop() + 405))
        << c.presses;
    // Then a new pattern on a cleared board, and the count starts again.
    EXPECT_EQ(BoardPattern(), 0U);
    EXPECT_EQ(unit1::KLICK, 0);
    EXPECT_GE(std::bitset<7>(PatternPattern()).count(), 1U);
  }
}

TEST_F(GoalsTest, MessagesFollowTheWindowsWhereverTheyWereMoved) {
  EnterPatternStage();
  Pattern().Left = 33;
  Pattern().Top = 44;
  SetTarget(RingMask(3));
  DialogCloser closer;
  ClickLamp(Board().Shape5);
  ASSERT_EQ(closer.Seen().size(), 1U);
  EXPECT_EQ(closer.Seen().front().frameTopLeft, QPoint(33 + 250, 44 + 405));
}

TEST_F(GoalsTest, InThePatternStageAllLitIsNothingSpecial) {
  EnterPatternStage();
  SetTarget(RingMask(0));
  DialogCloser closer;
  // Every lamp pressed once, Shape2 last, so that no step on the way shows the target.
  for (toolkit::TShape* lamp : Board().Lamps()) {
    if (lamp != Board().Shape2) ClickLamp(lamp);
  }
  ClickLamp(Board().Shape2);
  EXPECT_EQ(BoardPattern(), 0b1111111U);
  EXPECT_TRUE(closer.Seen().empty());
}

TEST_F(GoalsTest, NewPatternMidAttemptClearsTheBoardAndTheCount) {
  EnterPatternStage();
  // One lit lamp: no one or two presses show it, so the attempt stays open.
  SetTarget(0b0000001U);
  ClickLamp(Board().Shape3);
  ClickLamp(Board().Shape6);
  ASSERT_EQ(unit1::KLICK, 2);
  Click(Pattern(), Centre(*Pattern().Button1));
  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_EQ(unit1::KLICK, 0);
  const auto lit = std::bitset<7>(PatternPattern()).count();
  EXPECT_GE(lit, 1U);
  EXPECT_LE(lit, 5U);
}

TEST_F(GoalsTest, APressWhileAMessageIsOpenChangesNothing) {
  for (const CloseBy how :
       {CloseBy::Return, CloseBy::Escape, CloseBy::OkButton, CloseBy::WindowClose}) {
    Board().Button2->Click();
    if (Pattern().GetVisible()) SetTarget(RingMask(2));
    DialogCloser closer(how);
    unsigned during = 0;
    int countDuring = 0;
    closer.whileOpen = [&] {
      Click(Board(), Centre(*Board().Shape6));
      Click(Pattern(), Centre(*Pattern().Button1));
      during = BoardPattern();
      countDuring = unit1::KLICK;
    };
    if (Pattern().GetVisible()) {
      ClickLamp(Board().Shape4);
      EXPECT_EQ(during, RingMask(2)) << static_cast<int>(how);
      EXPECT_EQ(countDuring, 1);
    } else {
      for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
      EXPECT_EQ(during, 0b1111111U);
      EXPECT_EQ(countDuring, 7);
    }
    ASSERT_EQ(closer.Seen().size(), 1U) << "closed by " << static_cast<int>(how);
    EXPECT_EQ(BoardPattern(), 0U);
  }
}

TEST_F(GoalsTest, PressesOnThePatternDiscsLampsAndLabelsChangeNothing) {
  EnterPatternStage();
  const unsigned pattern = PatternPattern();
  const int left = Pattern().GetLeft();
  for (toolkit::TControl* control : std::initializer_list<toolkit::TControl*>{
           Pattern().Shape2, Pattern().Shape5, Pattern().Label1, Pattern().Label3}) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      Press(Pattern(), Centre(*control), button);
      Move(Pattern(), Centre(*control) + QPoint(30, 20));
      Release(Pattern(), Centre(*control) + QPoint(30, 20), button);
    }
  }
  EXPECT_EQ(PatternPattern(), pattern);
  EXPECT_EQ(Pattern().GetLeft(), left) << "only the disc itself drags";
}

TEST(PatternGeneratorTest, PatternsHaveOneToFiveLampsAndEveryLampTakesItsTurn) {
  // Statistics over many draws of the real generator on the real pattern disc.
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(unit1::Form1);
  toolkit::Application->CreateForm(unit2::Form2);
  toolkit::RandSeed(20261231);
  std::set<std::size_t> sizes;
  unsigned everLit = 0;
  int repeats = 0;
  unsigned previous = 0;
  for (int draw = 0; draw < 5000; ++draw) {
    unit2::Form2->Button1->Click();
    unsigned pattern = 0;
    const auto lamps = unit2::Form2->Lamps();
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      const toolkit::TColor c = lamps.at(i)->Brush.GetColor();
      ASSERT_TRUE(c == clYellow || c == clScrollBar);
      if (c == clYellow) pattern |= 1U << i;
    }
    const std::size_t lit = std::bitset<7>(pattern).count();
    ASSERT_GE(lit, 1U);
    ASSERT_LE(lit, 5U);
    sizes.insert(lit);
    everLit |= pattern;
    if (pattern == previous) ++repeats;
    previous = pattern;
  }
  EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2, 3, 4, 5})) << "from one pick to five distinct";
  EXPECT_EQ(everLit, 0b1111111U);
  EXPECT_GT(repeats, 0) << "the same pattern may come twice in a row";
  toolkit::Application->DestroyForms();
  unit1::Form1 = nullptr;
  unit2::Form2 = nullptr;
}

TEST(RandomTest, RandomStaysInItsRange) {
  toolkit::RandSeed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = toolkit::Random(5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 5U);
  EXPECT_EQ(toolkit::Random(0), 0);
  EXPECT_EQ(toolkit::Random(-3), 0);
  EXPECT_EQ(toolkit::IntToStr(-42), "-42");
  EXPECT_EQ(toolkit::IntToStr(2147483647), "2147483647");
}

}  // namespace
