// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

#include "src/Native.h"
#include "toolkit/Graphics.h"

namespace testing_support {

using toolkit::TForm;

DialogCloser::DialogCloser(CloseBy how) : how_(how) {
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

DialogCloser::~DialogCloser() {
  timer_.stop();
}

void DialogCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  SeenDialog seen;
  seen.title = box->windowTitle().toStdString();
  seen.text = box->text().toStdString();
  seen.frameTopLeft = box->frameGeometry().topLeft();
  seen.informationIcon = box->icon() == QMessageBox::Information;
  seen.buttons = static_cast<int>(box->buttons().size());
  seen_.push_back(seen);
  if (whileOpen) whileOpen();
  switch (how_) {
    case CloseBy::Return:
      QTest::keyClick(box, Qt::Key_Return);
      break;
    case CloseBy::Escape:
      QTest::keyClick(box, Qt::Key_Escape);
      break;
    case CloseBy::OkButton:
      if (!box->buttons().isEmpty()) QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
      break;
    case CloseBy::WindowClose:
      box->close();
      break;
  }
}

void GameTest::SetUp() {
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(unit1::Form1);
  toolkit::Application->CreateForm(unit2::Form2);
  Board().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Board().Widget()->windowHandle()));
  // Tests close their messages at once (a DialogCloser, the storm's own poll); one still open
  // after a few seconds is one that the test did not expect, such as a pattern matched by chance.
  strayMessages_ = std::make_unique<QTimer>();
  strayMessages_->setInterval(100);
  QObject::connect(
      strayMessages_.get(), &QTimer::timeout,
      [open = std::make_shared<QElapsedTimer>(), seen = std::make_shared<QPointer<QMessageBox>>()] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        if (*seen != box) {
          *seen = box;
          open->start();
          return;
        }
        if (open->elapsed() < 5000) return;
        ADD_FAILURE() << "a message nobody closed: \"" << box->text().toStdString() << "\"";
        box->reject();
      });
  strayMessages_->start();
}

void GameTest::TearDown() {
  strayMessages_.reset();
  toolkit::Application->DestroyForms();
  unit1::Form1 = nullptr;
  unit2::Form2 = nullptr;
  unit1::Drag = {};
  unit2::Drag = {};
}

namespace {
QWindow* WindowOf(TForm& form) {
  return form.Widget()->windowHandle();
}
}  // namespace

void GameTest::Press(TForm& form, QPoint point, Qt::MouseButton button) {
  QTest::mousePress(WindowOf(form), button, Qt::NoModifier, point);
}

void GameTest::Release(TForm& form, QPoint point, Qt::MouseButton button) {
  QTest::mouseRelease(WindowOf(form), button, Qt::NoModifier, point);
}

void GameTest::Move(TForm& form, QPoint point, Qt::MouseButtons /*held*/) {
  QTest::mouseMove(WindowOf(form), point);
}

void GameTest::Click(TForm& form, QPoint point, Qt::MouseButton button) {
  Press(form, point, button);
  Release(form, point, button);
}

QPoint GameTest::Centre(const toolkit::TControl& control) {
  return {control.GetLeft() + control.GetWidth() / 2, control.GetTop() + control.GetHeight() / 2};
}

void GameTest::ClickLamp(toolkit::TShape* lamp, Qt::MouseButton button) {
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

SeenDialog GameTest::EnterPatternStage() {
  DialogCloser closer;
  for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
  EXPECT_EQ(closer.Seen().size(), 1U);
  EXPECT_TRUE(Pattern().GetVisible());
  return closer.Seen().empty() ? SeenDialog{} : closer.Seen().front();
}

std::vector<std::string> GameTest::LampColours(const TForm& form) {
  std::vector<std::string> colours;
  const auto* board = dynamic_cast<const unit1::TForm1*>(&form);
  const auto lamps =
      board != nullptr ? board->Lamps() : dynamic_cast<const unit2::TForm2&>(form).Lamps();
  for (toolkit::TShape* lamp : lamps) {
    const toolkit::TColor c = lamp->Brush.GetColor();
    colours.emplace_back(c == toolkit::clYellow ? "on" : (c == toolkit::clScrollBar ? "off" : "?"));
  }
  return colours;
}

}  // namespace testing_support
