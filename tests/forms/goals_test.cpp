// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The two goals: all seven lit opens the pattern stage; each matched pattern is graded by the
// presses it took. The message dialogs are real: the test reads them while open and closes them.
#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "support/GameFixture.h"
#include "toolkit/Graphics.h"
#include "toolkit/SysUtils.h"
#include "toolkit/core/Backend.h"

namespace {

using testing_support::AllLitText;
using testing_support::CloseBy;
using testing_support::DialogCloser;
using testing_support::Driver;
using testing_support::GameTest;
using testing_support::GradedText;
using testing_support::kAllLitMessage;
using testing_support::kPatternDiscWidth;
using testing_support::RingMask;
using toolkit::clScrollBar;
using toolkit::clYellow;
using toolkit::TPoint;

class GoalsTest : public GameTest {};

TEST_F(GoalsTest, AllLitShowsTheCountAtTheBoardAndStartsThePatternStage) {
  const int left = Board().GetLeft();
  const int top = Board().GetTop();
  const auto seen = EnterPatternStage();
  EXPECT_EQ(seen.title, "Information");
  EXPECT_EQ(seen.text, AllLitText(7));
  EXPECT_TRUE(seen.informationIcon);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_FALSE(seen.canMinimize);
  EXPECT_FALSE(seen.canMaximize);
  EXPECT_EQ(seen.frame.TopLeft(), (TPoint{left + kAllLitMessage.x, top + kAllLitMessage.y}));

  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_EQ(unit1::KLICK, 0);
  EXPECT_FALSE(Board().Label1->GetVisible());
  EXPECT_FALSE(Board().Label2->GetVisible());
  EXPECT_TRUE(Board().Label3->GetVisible());
  const int half = toolkit::Screen->GetWidth() / 2;
  EXPECT_EQ(Board().GetLeft(), half);
  EXPECT_EQ(Board().GetTop(), top) << "the board's top does not change";
  EXPECT_EQ(Pattern().GetLeft(), half - kPatternDiscWidth);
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
  EXPECT_EQ(closer.Seen().front().text, AllLitText(9));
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
  const char* grade;  // how the text begins
  int offset;
};

TEST_F(GoalsTest, AMatchedPatternIsGradedByPresses) {
  EnterPatternStage();
  const GradeCase cases[] = {
      {1, "Gut gemacht", 250}, {2, "Super", 250},        {3, "Super", 250},
      {4, "Gut,", 250},        {6, "Gut,", 250},         {7, "OK", 250},
      {14, "OK", 250},         {15, "Mir scheint", 150}, {40, "Mir scheint", 150},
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
    EXPECT_EQ(seen.text, GradedText(c.presses));
    EXPECT_EQ(seen.text.rfind(c.grade, 0), 0U) << seen.text;
    EXPECT_EQ(seen.frame.TopLeft(),
              (TPoint{Pattern().GetLeft() + c.offset, Pattern().GetTop() + 405}))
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
  EXPECT_EQ(closer.Seen().front().frame.TopLeft(), (TPoint{33 + 250, 44 + 405}));
}

TEST_F(GoalsTest, AMessageThatWouldLeaveTheScreenIsMovedOntoItByTheLeastDistance) {
  // The board dragged low: below it, the message would hang off the screen's bottom edge, with
  // nothing of it but a strip of title bar to be seen.
  const toolkit::TRect screen = toolkit::backend::Platform().WorkArea();
  Board().Left = 200;
  Board().Top = screen.bottom - 420;
  DialogCloser closer;
  for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
  ASSERT_EQ(closer.Seen().size(), 1U);
  const toolkit::TRect frame = closer.Seen().front().frame;
  EXPECT_EQ(frame.left, 200 + kAllLitMessage.x) << "it fits across: not moved sideways";
  EXPECT_EQ(frame.bottom, screen.bottom) << "raised just far enough to show all of it";
  EXPECT_GT(frame.Height(), 15);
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
    for (const testing_support::Button button :
         {testing_support::Button::Left, testing_support::Button::Right}) {
      Press(Pattern(), Centre(*control), button);
      Move(Pattern(), Centre(*control) + TPoint{30, 20});
      Release(Pattern(), Centre(*control) + TPoint{30, 20}, button);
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
