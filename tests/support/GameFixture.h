// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real game forms on the toolkit's back end, pressed at points of their windows as a mouse
// would press them, with the message dialogs really opened and closed by the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Layout.h"
#include "support/Ring.h"
#include "toolkit/Forms.h"
#include "toolkit/testing/Driver.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"

namespace testing_support {

using toolkit::TPoint;
using toolkit::testing::Button;
using toolkit::testing::CloseBy;

toolkit::testing::Driver& Driver();

// Runs `poll` at every turn of the event loop, modal loops included, while it lives.
class EveryTurn {
 public:
  explicit EveryTurn(std::function<void()> poll);
  ~EveryTurn();
  EveryTurn(const EveryTurn&) = delete;
  EveryTurn& operator=(const EveryTurn&) = delete;

 private:
  void Schedule();
  std::function<void()> poll_;
  int call_ = 0;
  bool busy_ = false;
};

// Watches for message dialogs while it lives: records each one and closes it the given way.
class DialogCloser {
 public:
  explicit DialogCloser(CloseBy how = CloseBy::Return);
  [[nodiscard]] const std::vector<toolkit::testing::OpenMessage>& Seen() const { return seen_; }
  // Runs while the dialog is open, before it is closed.
  std::function<void()> whileOpen;

 private:
  void Poll();
  CloseBy how_;
  std::vector<toolkit::testing::OpenMessage> seen_;
  EveryTurn poll_;
};

// Both forms created as the program creates them; the board shown, the pattern disc hidden.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The language the forms are built in.
  [[nodiscard]] virtual std::string TestLanguage() const { return "de"; }

  static unit1::TForm1& Board() { return *unit1::Form1; }
  static unit2::TForm2& Pattern() { return *unit2::Form2; }

  // Mouse input at a client point of a form's window: hit-tested by the toolkit like a real one.
  static void Press(toolkit::TForm& form, TPoint point, Button button = Button::Left);
  static void Release(toolkit::TForm& form, TPoint point, Button button = Button::Left);
  static void Move(toolkit::TForm& form, TPoint point);
  static void Click(toolkit::TForm& form, TPoint point, Button button = Button::Left);
  // The centre of a control's box, in its window's client coordinates.
  static TPoint Centre(const toolkit::TControl& control);
  // Presses and releases the centre of a board lamp.
  static void ClickLamp(toolkit::TShape* lamp, Button button = Button::Left);

  // The board lamps lit, as a bit set: bit 0 for Shape2 ... bit 6 for Shape8.
  static unsigned BoardPattern();
  static unsigned PatternPattern();
  // Lights exactly these board lamps by pressing them (each press switches three).
  static void PressToShow(unsigned pattern);
  // Sets the target the pattern disc shows, as the generator might have drawn it.
  static void SetTarget(unsigned pattern);

  // From the first stage to the pattern stage: all seven lit with seven presses, the message
  // closed. Returns what the message showed.
  toolkit::testing::OpenMessage EnterPatternStage();

 private:
  // A message that no part of the test closes would block the test until the run's time-out;
  // this one fails the test and closes it instead.
  std::unique_ptr<EveryTurn> strayMessages_;
};

}  // namespace testing_support
