// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real game forms on Qt's offscreen platform, pressed at points of their windows as a mouse
// would press them, with the message dialogs really opened and closed by the test.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Ring.h"
#include "toolkit/Forms.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"

namespace testing_support {

// A message dialog as the test saw it while it was open.
struct SeenDialog {
  std::string title;
  std::string text;
  QPoint frameTopLeft;
  bool informationIcon = false;
  int buttons = 0;
};

enum class CloseBy { Return, Escape, OkButton, WindowClose };

// Watches for modal message dialogs while it lives: records each one and closes it the given way.
class DialogCloser {
 public:
  explicit DialogCloser(CloseBy how = CloseBy::Return);
  ~DialogCloser();
  DialogCloser(const DialogCloser&) = delete;
  DialogCloser& operator=(const DialogCloser&) = delete;
  [[nodiscard]] const std::vector<SeenDialog>& Seen() const { return seen_; }
  // Runs while the dialog is open, before it is closed.
  std::function<void()> whileOpen;

 private:
  void Poll();
  CloseBy how_;
  QTimer timer_;
  std::vector<SeenDialog> seen_;
};

// Both forms created as the program creates them; the board shown, the pattern disc hidden.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static unit1::TForm1& Board() { return *unit1::Form1; }
  static unit2::TForm2& Pattern() { return *unit2::Form2; }

  // Mouse input at a client point of a form's window: hit-tested by the toolkit like a real one.
  static void Press(toolkit::TForm& form, QPoint point, Qt::MouseButton button = Qt::LeftButton);
  static void Release(toolkit::TForm& form, QPoint point, Qt::MouseButton button = Qt::LeftButton);
  static void Move(toolkit::TForm& form, QPoint point, Qt::MouseButtons held = Qt::LeftButton);
  static void Click(toolkit::TForm& form, QPoint point, Qt::MouseButton button = Qt::LeftButton);
  // The centre of a control's box, in its window's client coordinates.
  static QPoint Centre(const toolkit::TControl& control);
  // Presses and releases the centre of a board lamp.
  static void ClickLamp(toolkit::TShape* lamp, Qt::MouseButton button = Qt::LeftButton);

  // The board lamps lit, as a bit set: bit 0 for Shape2 ... bit 6 for Shape8.
  static unsigned BoardPattern();
  static unsigned PatternPattern();
  // Lights exactly these board lamps by pressing them (each press switches three).
  static void PressToShow(unsigned pattern);
  // Sets the target the pattern disc shows, as the generator might have drawn it.
  static void SetTarget(unsigned pattern);

  // From the first stage to the pattern stage: all seven lit with seven presses, the message
  // closed. Returns what the message said.
  SeenDialog EnterPatternStage();

  static std::vector<std::string> LampColours(const toolkit::TForm& form);

 private:
  // A message that no part of the test closes would block the test until the run's time-out;
  // this one fails the test and closes it instead.
  std::unique_ptr<QTimer> strayMessages_;
};

}  // namespace testing_support
