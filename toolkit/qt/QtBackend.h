// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Qt back end's own declarations, shared by its files and its test driver. Nothing outside
// toolkit/qt/ includes this header.
//
// Implemented features (docs/BACKENDS.md):
//  [x] Windows: Qt widgets on X11 (XWayland in a Wayland session), frames where the window
//      manager puts them; borderless, stay-on-top, the colour key as an X11 SHAPE from pixels.
//  [x] The event loop: Qt's, deferred calls as QTimers; modal messages (QMessageBox) and hints.
//  [x] High DPI: a whole factor from Xft.dpi and Qt's settings, fitted to the screen.
//  [x] Screen readers: AT-SPI through Qt's accessibility, announcements as notifications.
//  [x] One game per user and display: an X selection (OneGame.cpp); a console for Tell.
//  [x] Monitors: Qt's screens (RandR's monitors, Xinerama's heads).
//  [ ] Wayland itself: positions, drags, stay-on-top and shapes need X11.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/Backend.h"
#include "toolkit/core/KeyShape.h"

namespace toolkit::qt {

// The screen's pixels to one of the game's: the desktop's scale, a whole number.
[[nodiscard]] inline int WholeRatio(const QWidget& widget) {
  return std::max(1, static_cast<int>(std::lround(widget.devicePixelRatioF())));
}

[[nodiscard]] inline QRect ToQRect(const TRect& r) {
  return {r.left, r.top, r.Width(), r.Height()};
}
[[nodiscard]] inline TRect FromQRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
[[nodiscard]] inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The buttons held, as the shift state names them.
[[nodiscard]] TShiftState ButtonState(Qt::MouseButtons buttons);

// The face painted for a stored font: the named face if installed, else the usual substitutes;
// sized in pixels and never smoothed, so every text pixel is an exact colour.
[[nodiscard]] const QFont& FontFor(const TFontSpec& stored);

// The core's drawing on a QPainter (a window's, or an image's for the shape).
class QtPainter final : public backend::Painter {
 public:
  explicit QtPainter(QPainter& painter) : painter_(painter) {}
  void SetClip(const TRect& clip) override;
  void FillRect(const TRect& area, TPixel colour) override;
  void DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) override;
  void DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                  std::string_view utf8) override;

 private:
  QPainter& painter_;
};

// The native window of a form: one widget, painted whole by the core, its input handed to the
// core, which finds the control at the point.
class FormWindow final : public QWidget, public backend::NativeWindow {
 public:
  explicit FormWindow(backend::WindowEvents& events);
  ~FormWindow() override;

  // backend::NativeWindow
  [[nodiscard]] THandle Handle() override;
  void SetVisible(bool visible) override;
  [[nodiscard]] bool Visible() const override { return isVisible(); }
  [[nodiscard]] TPoint FramePosition() override;
  void MoveFrame(TPoint topLeft) override;
  [[nodiscard]] TSize FrameSize() const override;
  [[nodiscard]] TPoint ClientToScreen(TPoint client) override;
  [[nodiscard]] TSize ClientSize() const override { return {width(), height()}; }
  void SetClientSize(TSize size) override { resize(size.width, size.height); }
  void SetCaption(const std::string& utf8) override;
  void SetBorderless(bool borderless) override;
  void SetStayOnTop(bool on) override;
  void SetColorKey(std::optional<TPixel> key) override;
  void Invalidate(const TRect& area) override { update(ToQRect(area)); }
  void Repaint(const TRect& area) override { repaint(ToQRect(area)); }
  void SetCursor(TCursor cursor) override;
  void StandForApplication(const std::string& title) override;
  void BelongTo(backend::NativeWindow& main) override;
  void AccessibleChanged(std::size_t id, backend::AccessibleChange change) override;
  void TakeKeyboard() override;
  void Announce(const std::string& text) override;
  // What readers were told last of their own accord (Accessibility.cpp): empty until then.
  [[nodiscard]] const QString& News() const { return news_; }

  // The form it shows (for its accessible interface, Accessibility.cpp).
  [[nodiscard]] backend::WindowEvents& Events() { return events_; }

  // The window system moved the window, or said where it is.
  void WindowSystemMoved();
  // For the test driver: the shape applied for the colour key (empty: no key).
  [[nodiscard]] const core::KeyShape* KeyedShape();
  [[nodiscard]] TCursor ShownCursor() const { return cursor_; }
  // Renders the area of the client as the window paints it.
  [[nodiscard]] QImage Render(const QRect& area);
  // The union of the areas painted since the last call.
  [[nodiscard]] QRect TakePainted();
  // Works the shape of the area out again from the window's pixels and applies it, as after a
  // change there (for the benchmark).
  void RecomputeShape(const QRect& area) { UpdateShape(area, true); }
  // After a modal window: the rest of a press begun here before it still comes here.
  void KeepPressThroughModal();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // What an input event tells of where the window is; its client point.
  [[nodiscard]] TPoint Observed(const QMouseEvent& event);
  template <class Deliver>
  void Dispatch(const QMouseEvent& event, Deliver deliver);
  void ScheduleShapeUpdate(const QRect& area);
  void FlushShapeUpdate();
  void UpdateShape(const QRect& area, bool force);
  void ApplyShape();

  backend::WindowEvents& events_;
  THandle handle_ = 0;
  // Where the frame is: while an input event is handled, where it was at that event (or where a
  // handler has just moved it); else our own last request until the window system says something
  // (an input event, or a move it reports), then that, or the server's answer.
  std::optional<TPoint> dispatching_;
  std::optional<TPoint> requested_;
  TPoint known_;
  bool ask_server_ = false;
  bool moving_ = false;
  bool stay_on_top_ = false;
  bool told_frame_ = false;           // the window manager knows the window draws its frame itself
  std::optional<QString> listed_as_;  // the application's title, shown instead of the caption
  bool left_out_ = false;             // no entry of its own in task bars
  bool told_left_out_ = false;
  bool pressed_ = false;  // a press began here and not all its buttons are up
  TCursor cursor_ = crDefault;
  std::optional<TPixel> key_;
  core::KeyShape shape_;
  // Keyed while hidden: the shape is worked out when the window is shown or asked for.
  bool shape_deferred_ = false;
  QRect shape_dirty_;
  QTimer shape_timer_;
  QTimer grab_release_;
  QRect painted_;
  QString news_;
  // The key last let go of and when: the press of a repeat comes at that very time.
  std::optional<std::pair<int, quint64>> released_;
};

// -- start-up (Startup.cpp) -------------------------------------------------------------------

// Creates the Qt application object, on X11 even inside a Wayland session (through XWayland)
// unless the user chose a platform. A display that cannot be reached ends the process with one
// clear line and exit code 1.
void StartQt();

// -- screen readers (Accessibility.cpp) -------------------------------------------------------

// From now on a screen reader learns of every form's window what the core tells of it.
void InstallAccessibility();

// -- the message box (Messages.cpp) -------------------------------------------------------------

int ShowMessage(const backend::MessageRequest& request);

}  // namespace toolkit::qt
