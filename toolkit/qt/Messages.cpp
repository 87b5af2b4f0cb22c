// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The message box on Qt: a QMessageBox whose frame, as the player sees it, stands where the core
// puts it.
#include <QAbstractButton>
#include <QApplication>
#include <QHideEvent>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QtBackend.h"
#include "X11.h"
#include "toolkit/core/Placement.h"

namespace toolkit::qt {

namespace {

// A message box whose frame, as the player sees it, stands where the core puts it. Window
// managers that say how large their frame will be are asked before the box is mapped, and the box
// is placed by its client, which they leave where it was asked for. Once it has settled, the box
// asks the server where its visible frame really is, and moves by what is missing, until it is
// right or as often as it makes sense.
class PlacedMessageBox final : public QMessageBox {
 public:
  PlacedMessageBox(QWidget* parent, TPoint wanted, const TRect& workArea)
      : QMessageBox(parent), wanted_(wanted), work_area_(workArea) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { Correct(); });
    restore_.setSingleShot(true);
    restore_.setInterval(0);
    QObject::connect(&restore_, &QTimer::timeout, this, [this] { Restore(); });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // The box takes its final size as it is shown, before its window is mapped.
    QMessageBox::showEvent(event);
    // Before the window manager first sees the box: it belongs to the game, which has an entry of
    // its own, and it can only be moved and closed.
    X11LeaveOutOfTaskbars(*this);
    X11OfferOnlyMoveAndClose(*this);
    watch_ = std::make_unique<X11Watch>(*this, [this] { close(); });
    if (const std::optional<QMargins> extents = X11RequestFrameExtents(*this)) {
      // In the game's pixels, near enough; the screen's pixels are put right once it is shown.
      const QMargins frame = *extents / WholeRatio(*this);
      setGeometry(QRect(Target(size().grownBy(frame)) + QPoint(frame.left(), frame.top()), size()));
    } else {
      move(Target(frameGeometry().size()));  // by what Qt knows of the frame
    }
    settle_.start();
  }
  void hideEvent(QHideEvent* event) override {
    watch_.reset();
    QMessageBox::hideEvent(event);
  }
  void moveEvent(QMoveEvent* event) override {
    QMessageBox::moveEvent(event);
    if (isVisible()) settle_.start();
  }
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    // Some window managers offer a minimise button on every dialog, and take the discs the
    // message belongs to along; with no task bar nothing would bring them back, and the game
    // would wait for a message nobody can see. They come back at once.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) restore_.start();
  }

 private:
  // Where the frame goes for a frame of that size: the wanted point, moved onto the work area if
  // it would not all be on it there.
  [[nodiscard]] QPoint Target(QSize frame) const {
    const TPoint place = core::PlaceOnScreen(wanted_, {frame.width(), frame.height()}, work_area_);
    return {place.x, place.y};
  }

  void Restore() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != this && window->isVisible() && window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      }
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWindow();
  }

  void Correct() {
    if (!isVisible() || !X11WindowManagerRunning()) return;
    // Until the window manager has framed the box, what it shows is not known; on a busy desktop
    // that can take a while.
    const std::optional<QMargins> extents = X11FrameExtents(*this);
    const std::optional<QRect> visible = X11VisibleFrame(*this);
    if (!extents || !visible) {
      if (waits_++ < kMaxWaits) settle_.start();
      return;
    }
    // In the screen's pixels: on a scaled desktop the frame's edge is an exact multiple of the
    // scale from the point, which no position in the game's pixels of the client may give.
    const int ratio = WholeRatio(*this);
    const QPoint target = Target(visible->size() / ratio) * ratio;
    if (visible->topLeft() == target || corrections_ >= kMaxCorrections) return;
    ++corrections_;
    // Moved by what is missing, from where the server has it: Qt would drop a move to where it
    // believes the box already is.
    X11MoveClient(*this, visible->topLeft() + QPoint(extents->left(), extents->top()) +
                             (target - visible->topLeft()));
    settle_.start();  // and look again once that has settled too
  }
  // Long enough for a window manager to answer a move, short enough not to be seen.
  static constexpr int kSettleMs = 30;
  static constexpr int kMaxCorrections = 12;
  static constexpr int kMaxWaits = 100;
  TPoint wanted_;
  TRect work_area_;
  QTimer settle_;
  QTimer restore_;
  int corrections_ = 0;
  int waits_ = 0;
  // Closed as by its close button when another program takes it away: the game goes on.
  std::unique_ptr<X11Watch> watch_;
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
  PlacedMessageBox box(owner, request.frameTopLeft, request.workArea);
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
