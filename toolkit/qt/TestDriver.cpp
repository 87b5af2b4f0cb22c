// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The test driver on Qt: input handed to Qt where its platform plugin hands it over, so that Qt
// itself makes the double clicks, grabs and modal blocking a player meets.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "QtBackend.h"
#include "X11.h"
#include "toolkit/testing/Driver.h"
#include "toolkit/testing/LinuxMemory.h"

namespace toolkit::qt {

namespace {

using testing::Button;
using testing::MouseKind;

Qt::MouseButton ToQt(Button button) {
  switch (button) {
    case Button::Left:
      return Qt::LeftButton;
    case Button::Right:
      return Qt::RightButton;
    case Button::Middle:
      return Qt::MiddleButton;
    case Button::Back:
      return Qt::BackButton;
    case Button::Forward:
      return Qt::ForwardButton;
    case Button::Extra:
      return Qt::ExtraButton3;
  }
  return Qt::NoButton;
}

// The key as Qt's platform plugins give it: Shift+Tab is Backtab.
Qt::Key ToQt(TKey key, TShiftState modifiers) {
  switch (key) {
    case TKey::Tab:
      return (modifiers & ssShift) != 0 ? Qt::Key_Backtab : Qt::Key_Tab;
    case TKey::Return:
      return Qt::Key_Return;
    case TKey::Escape:
      return Qt::Key_Escape;
    case TKey::Space:
      return Qt::Key_Space;
    case TKey::Left:
      return Qt::Key_Left;
    case TKey::Up:
      return Qt::Key_Up;
    case TKey::Right:
      return Qt::Key_Right;
    case TKey::Down:
      return Qt::Key_Down;
    case TKey::F6:
      return Qt::Key_F6;
    case TKey::Other:
      break;
  }
  return Qt::Key_A;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState modifiers) {
  Qt::KeyboardModifiers mods;
  if ((modifiers & ssShift) != 0) mods |= Qt::ShiftModifier;
  if ((modifiers & ssAlt) != 0) mods |= Qt::AltModifier;
  if ((modifiers & ssCtrl) != 0) mods |= Qt::ControlModifier;
  return mods;
}

FormWindow& WindowOf(TForm& form) {
  return dynamic_cast<FormWindow&>(form.Native());
}

QMessageBox* OpenBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box != nullptr && box->isVisible() ? box : nullptr;
}

QtMessageHandler qt_handler = nullptr;

// The offscreen platform says so on every dialog shown: it has no window manager to pass size
// hints to. Thousands of messages in the long tests would bury everything else.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Nor does it grab the mouse for a press that goes on through a message; Qt's own record of
  // the grab, which is what counts, is kept all the same.
  if (text == QLatin1String("This plugin does not support propagateSizeHints()") ||
      text == QLatin1String("This plugin does not support grabbing the mouse")) {
    return;
  }
  if (qt_handler != nullptr) qt_handler(type, context, text);
}

class QtDriver final : public testing::Driver {
 public:
  // Form tests need no screen: Qt's offscreen platform, unless the run asks for another.
  QtDriver() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qt_handler = qInstallMessageHandler(QuietOffscreen);
  }

  void Mouse(TForm& form, const testing::MouseInput& input) override {
    Send(WindowOf(form).windowHandle(), QPoint(input.client.x, input.client.y), input);
  }

  void Key(TForm& form, TKey key, TShiftState modifiers) override {
    FormWindow& window = WindowOf(form);
    // The offscreen platform activates every window it shows, also one shown without
    // activating, as the pattern disc is; on a desktop it would never have taken the keyboard.
    if (!window.isActiveWindow()) {
      window.activateWindow();
      QCoreApplication::processEvents();
    }
    // To the widget with the focus in the window, which is the form's own, as the platform
    // hands a key over; each event at a time of its own, as no hand is quicker than the clock:
    // a press at the very time of the release before it is the keyboard's repeat of a held key
    // (FormWindow::event), and QTest's key events share their milliseconds.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, ToQt(key, modifiers), ModifiersOf(modifiers));
      key_time_ += 10;
      event.setTimestamp(key_time_);
      QCoreApplication::sendEvent(&window, &event);
    }
    QCoreApplication::processEvents();
  }

  void ProcessEvents() override {
    // A turn for what the last one queued: paints, then the shape they ask for.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }

  bool WaitExposed(TForm& form) override {
    return QTest::qWaitForWindowExposed(WindowOf(form).windowHandle());
  }

  bool RunUntilQuit(std::chrono::milliseconds timeout) override {
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
      timedOut = true;
      QCoreApplication::exit(2);
    });
    guard.start(static_cast<int>(timeout.count()));
    QApplication::exec();
    return !timedOut;
  }

  testing::Image Pixels(TForm& form) override {
    FormWindow& window = WindowOf(form);
    const QImage image = window.Render(window.rect());
    testing::Image result{image.width(), image.height(), {}};
    result.pixels.reserve(static_cast<std::size_t>(image.width()) *
                          static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) result.pixels.push_back(line[x] & 0xFFFFFFU);
    }
    return result;
  }

  std::vector<TRect> Shape(TForm& form) override {
    FormWindow& window = WindowOf(form);
    if (const core::KeyShape* shape = window.KeyedShape()) return shape->Rects();
    return {FromQRect(window.rect())};
  }

  TPoint NativeFramePosition(TForm& form) override {
    FormWindow& window = WindowOf(form);
    const QPoint frame = X11FramePosition(window).value_or(window.windowHandle()->framePosition());
    return {frame.x(), frame.y()};
  }

  TCursor Cursor(TForm& form) override { return WindowOf(form).ShownCursor(); }

  TRect TakePaintedArea(TForm& form) override { return FromQRect(WindowOf(form).TakePainted()); }

  std::optional<testing::OpenMessage> Message() override {
    QMessageBox* box = OpenBox();
    if (box == nullptr) return std::nullopt;
    testing::OpenMessage message;
    message.title = box->windowTitle().toStdString();
    message.text = box->text().toStdString();
    // In the game's pixels, as everything the tests compare it with.
    const int ratio = WholeRatio(*box);
    const std::optional<QRect> visible = X11VisibleFrame(*box);
    message.frame = FromQRect(visible ? QRect(visible->topLeft() / ratio, visible->size() / ratio)
                                      : box->frameGeometry());
    message.informationIcon = box->icon() == QMessageBox::Information;
    message.buttons = static_cast<int>(box->buttons().size());
    message.canMinimize = box->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    message.canMaximize = box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    // The box's label breaks its words at its width; at that width it needs this height.
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      const QRect room = label->contentsRect();
      const QFontMetrics metrics(label->font());
      const int flags = static_cast<int>(Qt::TextWordWrap) | static_cast<int>(label->alignment());
      const QRect needs = metrics.boundingRect(room, flags, label->text());
      message.textWhole =
          label->isVisible() && needs.width() <= room.width() && needs.height() <= room.height();
    }
    return message;
  }

  void CloseMessage(testing::CloseBy how) override {
    QMessageBox* box = OpenBox();
    if (box == nullptr) return;
    switch (how) {
      case testing::CloseBy::Return:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case testing::CloseBy::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
      case testing::CloseBy::OkButton: {
        if (box->buttons().isEmpty()) break;
        QAbstractButton* ok = box->buttons().front();
        const QPoint at = ok->mapTo(box, ok->rect().center());
        Send(box->windowHandle(), at, {MouseKind::Press, {}, Button::Left, 0, 1000});
        Send(box->windowHandle(), at, {MouseKind::Release, {}, Button::Left, 0, 50});
        break;
      }
      case testing::CloseBy::WindowClose:
        box->close();
        break;
    }
  }

  std::optional<std::string> ShownHint() override {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* hint = qobject_cast<QLabel*>(window);
      if (hint != nullptr && hint->objectName() == QLatin1String("lampenring_hint") &&
          hint->isVisible()) {
        return hint->text().toStdString();
      }
    }
    return std::nullopt;
  }

  testing::ResolvedFont Resolve(const TFontSpec& font) override {
    const QFontInfo info(FontFor(font));
    return {info.family().toStdString(), info.pixelSize(), info.bold()};
  }

  bool ResetPeakMemory() override { return testing::ResetLinuxPeakMemory(); }
  long PeakMemoryKiB() override { return testing::LinuxPeakMemoryKiB(); }

 private:
  void Send(QWindow* window, QPoint local, const testing::MouseInput& input) {
    const Qt::MouseButton button = ToQt(input.button);
    QEvent::Type type = QEvent::MouseMove;
    if (input.kind == MouseKind::Press) {
      held_ |= button;
      type = QEvent::MouseButtonPress;
    } else if (input.kind == MouseKind::Release) {
      held_ &= ~button;
      type = QEvent::MouseButtonRelease;
    }
    const Qt::KeyboardModifiers mods = ModifiersOf(input.modifiers);
    // One clock with QTest's, whose key clicks the messages get: Qt wants time to go forward.
    timestamp_ = std::max(timestamp_, static_cast<int>(QTest::lastMouseTimestamp)) + input.msLater;
    QTest::lastMouseTimestamp = timestamp_;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), held_,
                        input.kind == MouseKind::Move ? Qt::NoButton : button, type, mods,
                        timestamp_);
    QCoreApplication::processEvents();
  }

  Qt::MouseButtons held_;
  int timestamp_ = 0;
  quint64 key_time_ = 0;
};

}  // namespace

}  // namespace toolkit::qt

namespace toolkit::testing {

Driver& TheDriver() {
  static qt::QtDriver driver;
  return driver;
}

}  // namespace toolkit::testing
