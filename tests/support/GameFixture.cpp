// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The form tests' fixture: the game's forms, driven through the back end's test driver.
#include "support/GameFixture.h"

#include <chrono>

#include "toolkit/Graphics.h"
#include "toolkit/Translations.h"
#include "toolkit/core/Backend.h"

namespace testing_support {

using toolkit::TForm;

toolkit::testing::Driver& Driver() {
  return toolkit::testing::TheDriver();
}

EveryTurn::EveryTurn(std::function<void()> poll) : poll_(std::move(poll)) {
  Schedule();
}

EveryTurn::~EveryTurn() {
  if (call_ != 0) toolkit::backend::Platform().Cancel(call_);
}

void EveryTurn::Schedule() {
  call_ = toolkit::backend::Platform().CallLater(0, [this] {
    call_ = 0;
    Schedule();
    // What the poll does may let the event loop run (a click, say): not into the poll again.
    if (busy_) return;
    busy_ = true;
    poll_();
    busy_ = false;
  });
}

DialogCloser::DialogCloser(CloseBy how) : how_(how), poll_([this] { Poll(); }) {}

void DialogCloser::Poll() {
  const std::optional<toolkit::testing::OpenMessage> message = Driver().Message();
  if (!message) return;
  seen_.push_back(*message);
  if (whileOpen) whileOpen();
  Driver().CloseMessage(how_);
}

void GameTest::SetUp() {
  toolkit::RequireDerivedFormResource = true;
  // The game's own German, whatever languages the machine running the tests prefers.
  toolkit::SetLanguage(TestLanguage());
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(unit1::Form1);
  toolkit::Application->CreateForm(unit2::Form2);
  Board().Show();
  ASSERT_TRUE(Driver().WaitExposed(Board()));
  // Tests close their messages at once (a DialogCloser, the storm's own poll); one still open
  // after a few seconds is one that the test did not expect, such as a pattern matched by chance.
  strayMessages_ = std::make_unique<EveryTurn>(
      [open = std::chrono::steady_clock::time_point(), seen = std::string()]() mutable {
        const auto message = Driver().Message();
        if (!message) {
          seen.clear();
          return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (seen != message->text) {
          seen = message->text;
          open = now;
          return;
        }
        if (now - open < std::chrono::seconds(5)) return;
        ADD_FAILURE() << "a message nobody closed: \"" << message->text << "\"";
        Driver().CloseMessage(CloseBy::WindowClose);
      });
}

void GameTest::TearDown() {
  strayMessages_.reset();
  toolkit::Application->DestroyForms();
  unit1::Form1 = nullptr;
  unit2::Form2 = nullptr;
  unit1::Drag = {};
  unit2::Drag = {};
}

void GameTest::Press(TForm& form, TPoint point, Button button) {
  Driver().Press(form, point, button);
}

void GameTest::Release(TForm& form, TPoint point, Button button) {
  Driver().Release(form, point, button);
}

void GameTest::Move(TForm& form, TPoint point) {
  Driver().Move(form, point);
}

void GameTest::Click(TForm& form, TPoint point, Button button) {
  Press(form, point, button);
  Release(form, point, button);
}

TPoint GameTest::Centre(const toolkit::TControl& control) {
  return {control.GetLeft() + control.GetWidth() / 2, control.GetTop() + control.GetHeight() / 2};
}

void GameTest::ClickLamp(toolkit::TShape* lamp, Button button) {
  Click(*lamp->Form(), Centre(*lamp), button);
}

namespace {
unsigned PatternOf(const std::array<toolkit::TShape*, 7>& lamps) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    if (lamps.at(i)->Brush.GetColor() == toolkit::clYellow) bits |= 1U << i;
  }
  return bits;
}
}  // namespace

unsigned GameTest::BoardPattern() {
  return PatternOf(Board().Lamps());
}
unsigned GameTest::PatternPattern() {
  return PatternOf(Pattern().Lamps());
}

void GameTest::PressToShow(unsigned pattern) {
  const unsigned presses = PressesFor(pattern ^ BoardPattern());
  const auto lamps = Board().Lamps();
  for (int lamp = 0; lamp < 7; ++lamp) {
    if ((presses & (1U << static_cast<unsigned>(lamp))) != 0) ClickLamp(lamps.at(lamp));
  }
}

void GameTest::SetTarget(unsigned pattern) {
  const auto lamps = Pattern().Lamps();
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    lamps.at(i)->Brush.Color =
        (pattern & (1U << i)) != 0 ? toolkit::clYellow : toolkit::clScrollBar;
  }
}

toolkit::testing::OpenMessage GameTest::EnterPatternStage() {
  DialogCloser closer;
  for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
  EXPECT_EQ(closer.Seen().size(), 1U);
  EXPECT_TRUE(Pattern().GetVisible());
  return closer.Seen().empty() ? toolkit::testing::OpenMessage{} : closer.Seen().front();
}

}  // namespace testing_support
