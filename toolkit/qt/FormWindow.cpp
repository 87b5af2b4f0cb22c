// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A form's window on Qt: its position as the window system has it, its input handed to the core,
// its paints done by the core, and the colour key turned into a window shape.
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

#include "QtBackend.h"
#include "X11.h"

namespace toolkit::qt {

namespace {

TMouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return mbLeft;
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    case Qt::BackButton:
      return mbExtra1;
    default:
      // The forward button and any further ones a mouse may have: they have no names of their
      // own here, and a press is a press whichever button made it.
      return mbExtra2;
  }
}

TShiftState ToShiftState(const QMouseEvent& event) {
  TShiftState state = 0;
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods.testFlag(Qt::ShiftModifier)) state |= ssShift;
  if (mods.testFlag(Qt::AltModifier)) state |= ssAlt;
  if (mods.testFlag(Qt::ControlModifier)) state |= ssCtrl;
  return state | ButtonState(event.buttons());
}

Qt::CursorShape ToCursorShape(TCursor cursor) {
  switch (cursor) {
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// Platforms without a screen have nothing to shape (and say so on every try).
bool Screenless() {
  static const bool screenless = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                 QGuiApplication::platformName() == QLatin1String("minimal");
  return screenless;
}

}  // namespace

FormWindow::FormWindow(backend::WindowEvents& events) : QWidget(nullptr), events_(events) {
  // Told of every configure notification, also those that only confirm a position Qt already
  // believed (Qt passes on only what differs from its belief).
  WatchConfigureNotifications([](std::uintptr_t window) {
    if (auto* form = dynamic_cast<FormWindow*>(QWidget::find(static_cast<WId>(window)))) {
      form->WindowSystemMoved();
    }
  });
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Painted completely by the core; nothing of the system palette shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Moves are reported with no button held too, as the handlers expect of a mouse.
  setMouseTracking(true);
  // The keys reach the form whenever its window is the active one.
  setFocusPolicy(Qt::StrongFocus);
  // The shape is brought up to date once the paints of one turn of the event loop are done.
  shape_timer_.setSingleShot(true);
  shape_timer_.setInterval(0);
  QObject::connect(&shape_timer_, &QTimer::timeout, this, [this] { FlushShapeUpdate(); });
  grab_release_.setSingleShot(true);
  grab_release_.setInterval(0);
  QObject::connect(&grab_release_, &QTimer::timeout, this, [this] {
    if (QWidget::mouseGrabber() == this && !pressed_) releaseMouse();
  });
}

FormWindow::~FormWindow() = default;

THandle FormWindow::Handle() {
  if (handle_ == 0) handle_ = static_cast<THandle>(winId());
  return handle_;
}

void FormWindow::SetVisible(bool visible) {
  // A keyed window is shaped before it is mapped, never unshaped on the screen.
  if (visible && shape_deferred_) UpdateShape(rect(), true);
  if (visible && !told_frame_ && windowFlags().testFlag(Qt::FramelessWindowHint)) {
    // Before it is mapped, or the window manager has already decided on a shadow.
    told_frame_ = true;
    X11DrawsItsOwnFrame(*this);
  }
  if (visible && left_out_ && !told_left_out_) {
    told_left_out_ = true;
    X11LeaveOutOfTaskbars(*this);
  }
  // Qt hands on the moves of a hidden window as it shows it: ours, not the window system's.
  moving_ = true;
  setVisible(visible);
  moving_ = false;
}

// -- position ---------------------------------------------------------------------------------

TPoint FormWindow::FramePosition() {
  if (dispatching_) return *dispatching_;
  if (requested_) return *requested_;
  if (ask_server_) {
    ask_server_ = false;
    const QPoint frame = X11FramePosition(*this).value_or(frameGeometry().topLeft());
    known_ = {frame.x(), frame.y()};
  }
  return known_;
}

void FormWindow::MoveFrame(TPoint topLeft) {
  if (requested_ == topLeft && dispatching_ == topLeft) return;
  requested_ = topLeft;
  if (dispatching_) dispatching_ = topLeft;
  moving_ = true;
  move(topLeft.x, topLeft.y);
  moving_ = false;
}

void FormWindow::WindowSystemMoved() {
  // The window system's word on where the window is (a window manager that placed, clamped or
  // refused it): the server is asked when that is next needed.
  requested_.reset();
  ask_server_ = true;
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Qt answers our own move at once; anything else comes from the window system.
  if (!moving_) WindowSystemMoved();
}

TPoint FormWindow::Observed(const QMouseEvent& event) {
  // On a scaled desktop a screen pixel is part of one of the game's: the one it lies in.
  const auto whole = [](QPointF p) {
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
  };
  const QPoint client = whole(event.position());
  const QPoint origin = whole(event.globalPosition()) - client;
  const QPoint inFrame = geometry().topLeft() - frameGeometry().topLeft();
  const TPoint frame{origin.x() - inFrame.x(), origin.y() - inFrame.y()};
  if (requested_ && *requested_ != frame) {
    // Still on its way, or refused: the server says which when next asked.
    ask_server_ = true;
  }
  requested_.reset();
  known_ = frame;
  return {client.x(), client.y()};
}

template <class Deliver>
void FormWindow::Dispatch(const QMouseEvent& event, Deliver deliver) {
  // The pointer's place on the screen and in the window, from one and the same event: where the
  // window stood when the pointer was there. While the event's handlers run, that is where the
  // form is, so a handler that moves it by the pointer's path moves it exactly, whatever moves
  // are still on their way.
  const TPoint client = Observed(event);
  const std::optional<TPoint> outer = dispatching_;
  dispatching_ = known_;
  deliver(client);
  dispatching_ = outer;
}

TSize FormWindow::FrameSize() const {
  const QSize size = frameGeometry().size();
  return {size.width(), size.height()};
}

TPoint FormWindow::ClientToScreen(TPoint client) {
  const QPoint inFrame = geometry().topLeft() - frameGeometry().topLeft();
  return FramePosition() + TPoint{inFrame.x(), inFrame.y()} + client;
}

// -- window manager hints ---------------------------------------------------------------------

void FormWindow::SetBorderless(bool borderless) {
  Qt::WindowFlags flags = windowFlags() | Qt::Window;
  flags.setFlag(Qt::FramelessWindowHint, borderless);
  if (flags == windowFlags()) return;
  if (QWindow* window = windowHandle()) {
    overrideWindowFlags(flags);
    window->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
}

void FormWindow::SetStayOnTop(bool on) {
  if (stay_on_top_ == on) return;
  stay_on_top_ = on;
  // Qt's own hint would destroy the native window at its next showing, and the handle with it.
  if (windowHandle() != nullptr && SetX11StayOnTop(*this, on)) return;
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (windowHandle() == nullptr) {
    setWindowFlags(flags);  // no native window yet: nothing is lost
  } else {
    overrideWindowFlags(flags);
    windowHandle()->setFlags(flags);
  }
}

void FormWindow::SetCaption(const std::string& utf8) {
  if (!listed_as_) setWindowTitle(ToQString(utf8));
}

void FormWindow::StandForApplication(const std::string& title) {
  listed_as_ = ToQString(title);
  setWindowTitle(*listed_as_);
}

void FormWindow::BelongTo(backend::NativeWindow& /*main*/) {
  // Told to the window manager as the window is first shown: only then it reads the state.
  left_out_ = true;
  if (isVisible() && !told_left_out_) {
    told_left_out_ = true;
    X11LeaveOutOfTaskbars(*this);
  }
}

void FormWindow::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (cursor == crDefault) {
    unsetCursor();
  } else {
    setCursor(ToCursorShape(cursor));
  }
}

void FormWindow::TakeKeyboard() {
  // Qt's own request, and the window manager asked as a pager asks: a window manager that keeps
  // programs from taking the focus lets a window of the program that has it already through.
  activateWindow();
  X11Activate(*this);
  // The widget that has the window's focus: without one, Qt leaves a window activated from
  // inside another's key event without any, and the keys would reach no form.
  setFocus(Qt::OtherFocusReason);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides: it hides its window, and the main form's closing ends the game.
  event->ignore();
  events_.CloseRequested();
}

// -- input ------------------------------------------------------------------------------------

void FormWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  pressed_ = true;
  Dispatch(*event, [&](TPoint client) {
    events_.MouseDown(ToMouseButton(event->button()), ToShiftState(*event), client);
  });
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends a double click in place of the second press.
  event->accept();
  pressed_ = true;
  Dispatch(*event, [&](TPoint client) {
    events_.MouseDown(ToMouseButton(event->button()), ToShiftState(*event) | ssDouble, client);
  });
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  Dispatch(*event, [&](TPoint client) { events_.MouseMove(ToShiftState(*event), client); });
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->buttons() == Qt::NoButton) {
    pressed_ = false;
    // Let go of a grab once Qt has finished with this release: let go of inside it, and Qt
    // drops the release of the next press.
    if (QWidget::mouseGrabber() == this) grab_release_.start();
  }
  Dispatch(*event, [&](TPoint client) {
    events_.MouseUp(ToMouseButton(event->button()), ToShiftState(*event), client);
  });
}

void FormWindow::KeepPressThroughModal() {
  if (!pressed_) return;
  if (QGuiApplication::mouseButtons() == Qt::NoButton) {
    pressed_ = false;
    return;
  }
  // A modal window makes Qt forget which widget took the press of the buttons still held, and
  // without one it drops their moves and releases. Grabbing the mouse for the rest of the press
  // lets them through to the core, which still knows the control they belong to.
  grabMouse();
}

void FormWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  events_.MouseLeave();
}

// -- the keyboard -----------------------------------------------------------------------------

namespace {

TKey ToKey(int key) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return TKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return TKey::Return;
    case Qt::Key_Escape:
      return TKey::Escape;
    case Qt::Key_Space:
      return TKey::Space;
    case Qt::Key_Left:
      return TKey::Left;
    case Qt::Key_Up:
      return TKey::Up;
    case Qt::Key_Right:
      return TKey::Right;
    case Qt::Key_Down:
      return TKey::Down;
    case Qt::Key_F6:
      return TKey::F6;
    default:
      return TKey::Other;
  }
}

}  // namespace

bool FormWindow::event(QEvent* event) {
  // Every key goes to the form first, Tab included, which Qt would otherwise keep for moving
  // between widgets of its own; what the form has no use for is Qt's.
  if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    released_ = {key->key(), key->timestamp()};
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // X repeats a held key as a release and a press at one and the same time of the server's;
    // Qt says so only when it finds the press queued already as it takes the release.
    const bool repeat = key->isAutoRepeat() ||
                        (released_ && key->timestamp() != 0 && released_->first == key->key() &&
                         released_->second == key->timestamp());
    released_.reset();
    TShiftState shift = 0;
    if (key->modifiers().testFlag(Qt::ShiftModifier) || key->key() == Qt::Key_Backtab) {
      shift |= ssShift;
    }
    if (key->modifiers().testFlag(Qt::AltModifier)) shift |= ssAlt;
    if (key->modifiers().testFlag(Qt::ControlModifier)) shift |= ssCtrl;
    if (events_.KeyDown(ToKey(key->key()), shift, repeat)) {
      key->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void FormWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  events_.FocusChanged(true);
}

void FormWindow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  events_.FocusChanged(false);
}

// -- painting and the shape -------------------------------------------------------------------

void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QtPainter target(painter);
  events_.Paint(target, FromQRect(event->rect()));
  painted_ |= event->rect();
  if (key_) ScheduleShapeUpdate(event->rect());
}

QImage FormWindow::Render(const QRect& area) {
  QImage pixels(area.size(), QImage::Format_RGB32);
  QPainter painter(&pixels);
  painter.translate(-area.topLeft());
  QtPainter target(painter);
  events_.Paint(target, FromQRect(area));
  return pixels;
}

QRect FormWindow::TakePainted() {
  return std::exchange(painted_, QRect());
}

void FormWindow::SetColorKey(std::optional<TPixel> key) {
  key_ = key;
  shape_dirty_ = QRect();
  shape_deferred_ = false;
  shape_.Reset({width(), height()});
  if (!key_) {
    if (QWindow* window = windowHandle()) window->setMask(QRegion());
    return;
  }
  // A hidden window is shaped when it is shown: a window that starts hidden (the pattern disc)
  // costs nothing at start-up.
  shape_deferred_ = !isVisible();
  if (!shape_deferred_) UpdateShape(rect(), true);
}

const core::KeyShape* FormWindow::KeyedShape() {
  if (!key_) return nullptr;
  if (shape_deferred_) UpdateShape(rect(), true);
  return &shape_;
}

void FormWindow::ScheduleShapeUpdate(const QRect& area) {
  shape_dirty_ |= area;
  if (!shape_timer_.isActive()) shape_timer_.start();
}

void FormWindow::FlushShapeUpdate() {
  const QRect area = std::exchange(shape_dirty_, QRect());
  if (key_ && !area.isEmpty()) UpdateShape(area, false);
}

void FormWindow::UpdateShape(const QRect& area, bool force) {
  if (!key_) return;
  QRect clipped = area & rect();
  if (shape_deferred_ || shape_.Size() != TSize{width(), height()}) {
    // Nothing of the shape is known yet: all of it is worked out, whatever area was asked for.
    shape_deferred_ = false;
    shape_.Reset({width(), height()});
    clipped = rect();
    force = true;
  }
  // A band of rows at a time: the whole window at once would take as much memory again as its
  // backing store, at the very moment the first frame is painted.
  constexpr int kBandRows = 64;
  bool changed = false;
  for (int top = clipped.top(); top <= clipped.bottom(); top += kBandRows) {
    const QRect band(clipped.left(), top, clipped.width(),
                     std::min(kBandRows, clipped.bottom() + 1 - top));
    const QImage pixels = Render(band);
    changed = shape_.Update(FromQRect(band), reinterpret_cast<const TPixel*>(pixels.constBits()),
                            static_cast<int>(pixels.bytesPerLine() / 4), *key_) ||
              changed;
  }
  if (changed || force) ApplyShape();
}

// The shape goes to the native window alone: Qt would clip every paint to it as a widget mask,
// and the window system clips what is shown anyway.
void FormWindow::ApplyShape() {
  if (Screenless()) return;
  QWindow* window = windowHandle();
  if (window == nullptr) return;
  const std::vector<TRect> rects = shape_.Rects();
  if (rects.empty()) {
    // An empty mask would mean "no mask" to Qt; a window keyed away completely keeps one pixel
    // outside its own area instead, which shows nothing and takes no input.
    window->setMask(QRegion(-1, -1, 1, 1));
    return;
  }
  std::vector<QRect> qrects;
  qrects.reserve(rects.size());
  for (const TRect& r : rects) qrects.push_back(ToQRect(r));
  QRegion region;
  region.setRects(qrects.data(), static_cast<int>(qrects.size()));
  window->setMask(region);
}

}  // namespace toolkit::qt
