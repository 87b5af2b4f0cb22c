// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
#include "toolkit/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <utility>

#include "Native.h"
#include "Platform.h"
#include "X11.h"
#include "toolkit/Forms.h"

QT_BEGIN_NAMESPACE
// The widget that took the first press of the buttons now held, Qt's implicit pointer grab.
// QtWidgets exports it; no public call reads or sets it.
extern Q_WIDGETS_EXPORT QWidget* qt_button_down;
QT_END_NAMESPACE

namespace toolkit {

namespace {

// A message box whose frame, not its client area, stands at the requested point. Before a
// window is mapped nobody knows how large the window manager's frame will be, and some window
// managers put the client where the frame was asked for: once the window has settled, the box
// asks the server where its frame really is and moves by what is missing, until it is right.
class PlacedMessageBox final : public QMessageBox {
 public:
  PlacedMessageBox(QWidget* parent, QPoint frameTopLeft)
      : QMessageBox(parent), target_(frameTopLeft) {
    move(target_);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    QObject::connect(&settle_, &QTimer::timeout, this, [this] { Correct(); });
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    settle_.start();
  }
  void moveEvent(QMoveEvent* event) override {
    QMessageBox::moveEvent(event);
    if (isVisible()) settle_.start();
  }

 private:
  void Correct() {
    if (!isVisible() || corrections_ >= kMaxCorrections) return;
    const QPoint believed = frameGeometry().topLeft();
    const QPoint actual = detail::X11FramePosition(*this).value_or(believed);
    if (actual == target_) return;
    ++corrections_;
    move(believed + (target_ - actual));
    settle_.start();  // and look again once that has settled too
  }
  // Long enough for a window manager to answer a move, short enough not to be seen.
  static constexpr int kSettleMs = 30;
  static constexpr int kMaxCorrections = 6;
  QPoint target_;
  QTimer settle_;
  int corrections_ = 0;
};

QString Title(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QStringLiteral("Warnung");
    case mtError:
      return QStringLiteral("Fehler");
    case mtConfirmation:
      return QStringLiteral("Bestätigung");
    case mtInformation:
      return QStringLiteral("Information");
    case mtCustom:
      break;
  }
  return QStringLiteral("lampenring");
}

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

// The window that opens the dialog is the one the player is using, else the main form.
QWidget* Opener() {
  if (auto* active = dynamic_cast<detail::FormWidget*>(QApplication::activeWindow())) {
    return active;
  }
  TForm* main = Application->MainForm();
  return main == nullptr ? nullptr : main->Widget();
}

}  // namespace

int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                  long /*HelpCtx*/, int X, int Y) {
  detail::EnsureQApplication();
  PlacedMessageBox box(Opener(), QPoint(X, Y));
  // Above the discs, which stay on top of everything else.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(Title(DlgType));
  box.setIcon(Icon(DlgType));
  box.setText(detail::ToQString(Msg));
  const std::pair<TMsgDlgBtn, std::pair<const char*, int>> kinds[] = {
      {mbYes, {"&Ja", mrYes}},        {mbNo, {"&Nein", mrNo}},
      {mbOK, {"OK", mrOk}},           {mbCancel, {"Abbrechen", mrCancel}},
      {mbAbort, {"Abbrechen", 3}},    {mbRetry, {"&Wiederholen", 4}},
      {mbIgnore, {"&Ignorieren", 5}}, {mbAll, {"&Alle", 8}},
      {mbHelp, {"&Hilfe", 9}},        {mbClose, {"&Schließen", mrClose}},
  };
  std::vector<std::pair<QAbstractButton*, int>> results;
  for (const auto& [flag, kind] : kinds) {
    if ((Buttons & flag) == 0) continue;
    const QMessageBox::ButtonRole role =
        flag == mbOK || flag == mbYes ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
    QPushButton* button = box.addButton(QString::fromUtf8(kind.first), role);
    results.emplace_back(button, kind.second);
    if (results.size() == 1) box.setDefaultButton(button);
  }
  if (results.empty()) {
    results.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
  }
  if (results.size() == 1) box.setEscapeButton(results.front().first);
  // A modal window makes Qt forget which control the held buttons belong to, and from then on it
  // drops their moves and releases: a disc pressed in between would go on dragging with no button
  // down. The control gets the pointer back once the message is gone.
  const QPointer<QWidget> pressed = qt_button_down;
  box.exec();
  if (pressed != nullptr && qt_button_down == nullptr &&
      QGuiApplication::mouseButtons() != Qt::NoButton) {
    qt_button_down = pressed;
  }
  for (const auto& [button, result] : results) {
    if (box.clickedButton() == button) return result;
  }
  return mrCancel;
}

}  // namespace toolkit
