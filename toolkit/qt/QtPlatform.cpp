// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Qt back end's application: the event loop, the screen, text, hints, deferred calls, and the
// painter the core draws with.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "QtBackend.h"
#include "X11.h"
#include "toolkit/core/Placement.h"

namespace toolkit::qt {

namespace {

QColor ToQColor(TPixel pixel) {
  return QColor::fromRgb(pixel & 0x00FFFFFFU);
}

TRect Primary(QRect (QScreen::*area)() const) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? TRect{} : FromQRect((screen->*area)());
}

// The hint window: looks as Qt's own tooltips do, but shows and goes when the core says so, at
// once, whatever window is active.
class HintWindow final : public QLabel {
 public:
  HintWindow() : QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
    setObjectName(QStringLiteral("lampenring_hint"));
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }

  void ShowAt(const QString& text, QPoint pointer, const TRect& workArea) {
    setText(text);
    adjustSize();
    const TPoint at = core::PlaceHint({pointer.x(), pointer.y()}, {width(), height()}, workArea);
    move(at.x, at.y);
    show();
    raise();
  }
};

// A later start asked for the game: its windows come to the front as they were, un-minimised,
// and the one the player deals with next (an open message, else a disc) gets the focus.
void BringForward() {
  QWidget* focus = QApplication::activeModalWidget();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || window->windowType() == Qt::ToolTip) continue;
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    if (focus == nullptr && dynamic_cast<FormWindow*>(window) != nullptr) focus = window;
  }
  if (focus != nullptr) X11Activate(*focus);
}

class QtApplication final : public backend::NativeApplication {
 public:
  QtApplication() { StartQt(); }

  void Run() override { QApplication::exec(); }
  void Quit() override { QCoreApplication::quit(); }

  std::unique_ptr<backend::NativeWindow> NewWindow(backend::WindowEvents& events) override {
    return std::make_unique<FormWindow>(events);
  }

  TRect ScreenRect() override { return Primary(&QScreen::geometry); }
  TRect WorkArea() override { return Primary(&QScreen::availableGeometry); }
  TRect DesktopRect() override { return Primary(&QScreen::virtualGeometry); }
  // Qt's screens are the monitors (RandR's, or Xinerama's heads), in the game's pixels.
  std::vector<core::Monitor> Monitors() override {
    std::vector<core::Monitor> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
      monitors.push_back({FromQRect(screen->geometry()), FromQRect(screen->availableGeometry()),
                          screen == primary});
    }
    return monitors;
  }

  TShiftState ButtonsHeld() override { return ButtonState(QGuiApplication::mouseButtons()); }

  int ShowMessage(const backend::MessageRequest& request) override {
    return qt::ShowMessage(request);
  }

  TSize TextExtent(const TFontSpec& font, std::string_view utf8) override {
    const QFontMetrics metrics(FontFor(font));
    return {metrics.horizontalAdvance(ToQString(utf8)), metrics.height()};
  }

  void ShowHint(const std::string& utf8, TPoint pointer, const TRect& workArea) override {
    if (!hint_) hint_ = std::make_unique<HintWindow>();
    hint_->ShowAt(ToQString(utf8), QPoint(pointer.x, pointer.y), workArea);
  }
  void HideHint() override {
    if (hint_) hint_->hide();
  }

  int CallLater(int ms, std::function<void()> call) override {
    const int id = ++last_call_;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, call = std::move(call)] {
      // Forgotten before it runs: the call may ask for another, or cancel itself.
      const auto found = calls_.find(id);
      if (found == calls_.end()) return;
      found->second.release()->deleteLater();
      calls_.erase(found);
      call();
    });
    timer->start(ms);
    calls_.emplace(id, std::move(timer));
    return id;
  }
  void Cancel(int call) override { calls_.erase(call); }

  // An X11 desktop: its window manager and other clients see and handle the windows.
  [[nodiscard]] backend::Capabilities Declared() const override {
    backend::Capabilities can;
    can.desktopPositions = true;
    can.aboveOtherPrograms = true;
    can.outsideControl = true;
    can.singleInstance = true;
    can.console = true;
    can.screenReaders = true;
    return can;
  }
  backend::InstanceClaim ActivateRunningInstance(const std::string& name) override {
    return X11ClaimTheOneGame(name, BringForward);
  }

 private:
  int last_call_ = 0;
  std::map<int, std::unique_ptr<QTimer>> calls_;
  std::unique_ptr<HintWindow> hint_;
};

}  // namespace

TShiftState ButtonState(Qt::MouseButtons buttons) {
  TShiftState state = 0;
  if (buttons.testFlag(Qt::LeftButton)) state |= ssLeft;
  if (buttons.testFlag(Qt::RightButton)) state |= ssRight;
  if (buttons.testFlag(Qt::MiddleButton)) state |= ssMiddle;
  if (buttons.testFlag(Qt::BackButton)) state |= ssExtra1;
  // The forward button and any further ones a mouse may have have no names of their own here.
  if ((buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton)) != 0) {
    state |= ssExtra2;
  }
  return state;
}

void QtPainter::SetClip(const TRect& clip) {
  painter_.setClipRect(ToQRect(clip));
}

void QtPainter::FillRect(const TRect& area, TPixel colour) {
  painter_.fillRect(ToQRect(area), ToQColor(colour));
}

void QtPainter::DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) {
  // Covered or clear, nothing between: as premultiplied pixels these are the very same values.
  const QImage image(reinterpret_cast<const uchar*>(pixels), width, rows,
                     static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32_Premultiplied);
  painter_.drawImage(QPoint(topLeft.x, topLeft.y), image);
}

void QtPainter::DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                           std::string_view utf8) {
  const QFont& face = FontFor(font);
  const QString text = ToQString(utf8);
  constexpr int kUnbounded = 1 << 20;
  constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  QPaintDevice* device = painter_.device();
  if (device == nullptr || device->depth() == 32) {
    painter_.setPen(ToQColor(colour));
    painter_.setFont(face);
    painter_.drawText(QRect(topLeft.x, topLeft.y, kUnbounded, kUnbounded), kFlags, text);
    return;
  }
  // On a screen of 16 bits a pixel (remote sessions) the window's pixels are 16-bit, and Qt sets
  // unsmoothed glyphs into such pixels cut apart. Set into 32-bit pixels as everywhere else, the
  // words are whole; covered or clear, nothing between, they go onto the window as they are.
  const QFontMetrics metrics(face);
  const QRect bounds = metrics.boundingRect(QRect(0, 0, kUnbounded, kUnbounded), kFlags, text) |
                       QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
  const qreal ratio = device->devicePixelRatioF();
  QImage words((bounds.size() * ratio).grownBy(QMargins(0, 0, 1, 1)),
               QImage::Format_ARGB32_Premultiplied);
  words.setDevicePixelRatio(ratio);
  words.fill(Qt::transparent);
  {
    QPainter setter(&words);
    setter.setPen(ToQColor(colour));
    setter.setFont(face);
    setter.drawText(QRect(-bounds.left(), -bounds.top(), kUnbounded, kUnbounded), kFlags, text);
  }
  painter_.drawImage(QPoint(topLeft.x + bounds.left(), topLeft.y + bounds.top()), words);
}

}  // namespace toolkit::qt

namespace toolkit::backend {

NativeApplication& Platform() {
  // Lives until the process ends, as the windows do.
  static auto* const application = new qt::QtApplication();
  return *application;
}

}  // namespace toolkit::backend
