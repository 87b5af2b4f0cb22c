// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The message box on Qt: a QMessageBox whose frame, as the player sees it, stands where the core
// puts it.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <vector>

#include "QtBackend.h"
#include "X11.h"
#include "toolkit/core/Placement.h"

namespace toolkit::qt {

namespace {

// Before a window is mapped nobody knows how large the window manager's frame will be, and some
// window managers put the client where the frame was asked for: once the window has settled, the
// box asks the server where its frame really is and moves by what is missing, until it is right.
class PlacedMessageBox final : public QMessageBox {
 public:
  PlacedMessageBox(QWidget* parent, TPoint wanted) : QMessageBox(parent), wanted_(wanted) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { Correct(); });
  }

  // Where the frame should go for the frame's size now known: the wanted point, moved onto the
  // work area if it would not all be on it there.
  [[nodiscard]] QPoint Target(QSize frame) const {
    const TPoint place =
        core::PlaceOnScreen(wanted_, {frame.width(), frame.height()},
                            FromQRect(QGuiApplication::primaryScreen() == nullptr
                                          ? QRect()
                                          : QGuiApplication::primaryScreen()->availableGeometry()));
    return {place.x, place.y};
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // The box takes its final size as it is shown, before its window is mapped: placed by that
    // size, it appears where it belongs (a window manager's frame is added once it has settled).
    QMessageBox::showEvent(event);
    move(Target(frameGeometry().size()));
    settle_.start();
  }
  void moveEvent(QMoveEvent* event) override {
    QMessageBox::moveEvent(event);
    if (isVisible()) settle_.start();
  }

 private:
  void Correct() {
    if (!isVisible() || corrections_ >= kMaxCorrections) return;
    const QRect believed = frameGeometry();
    const QRect actual = X11VisibleFrame(*this).value_or(believed);
    const QPoint target = Target(actual.size());
    if (actual.topLeft() == target) return;
    ++corrections_;
    move(believed.topLeft() + (target - actual.topLeft()));
    settle_.start();  // and look again once that has settled too
  }
  // Long enough for a window manager to answer a move, short enough not to be seen.
  static constexpr int kSettleMs = 30;
  static constexpr int kMaxCorrections = 6;
  TPoint wanted_;
  QTimer settle_;
  int corrections_ = 0;
};

QMessageBox::Icon Icon(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtInformation:
      return QMessageBox::Information;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int ShowMessage(const backend::MessageRequest& request) {
  auto* owner = dynamic_cast<FormWindow*>(request.owner);
  PlacedMessageBox box(owner, request.frameTopLeft);
  // A message has a title and a way to close it; nothing to minimise (which would take the discs
  // it belongs to along, with no task bar to bring them back) or to maximise. Above the discs,
  // which stay on top of everything else.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(ToQString(request.title));
  box.setIcon(Icon(request.type));
  box.setText(ToQString(request.text));
  std::vector<QAbstractButton*> buttons;
  for (std::size_t i = 0; i < request.buttons.size(); ++i) {
    const bool accept = static_cast<int>(i) == request.defaultButton;
    buttons.push_back(box.addButton(ToQString(request.buttons[i]),
                                    accept ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
  }
  if (request.defaultButton >= 0 && request.defaultButton < static_cast<int>(buttons.size())) {
    box.setDefaultButton(static_cast<QPushButton*>(buttons.at(request.defaultButton)));
  }
  if (request.escapeButton >= 0 && request.escapeButton < static_cast<int>(buttons.size())) {
    box.setEscapeButton(buttons.at(request.escapeButton));
  }
  box.exec();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* form = dynamic_cast<FormWindow*>(window)) form->KeepPressThroughModal();
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace toolkit::qt
