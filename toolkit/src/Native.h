// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Qt side of the toolkit. Nothing outside toolkit/ includes this header.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"

namespace toolkit::detail {

[[nodiscard]] QColor ToQColor(TColor color);
[[nodiscard]] QString ToQString(const std::string& utf8);
// The face painted for a stored font: the named face if installed, else the usual substitutes;
// sized in pixels and never smoothed, so every text pixel is an exact colour.
[[nodiscard]] QFont ToQFont(const TFontSpec& stored);

// The native side of one control: a child widget of its form's window, as large as the control's
// box, so that the topmost visible control at a point takes the press there.
class ControlWidget : public QWidget {
 public:
  explicit ControlWidget(QWidget* parent);
  void Attach(TControl* control) { control_ = control; }
  [[nodiscard]] TControl* Control() const { return control_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The pointer relative to the control, from its global position and the form's own idea of where
  // it is: a window that has just been moved is then never measured at its old place.
  [[nodiscard]] QPoint LocalPos(const QMouseEvent& event) const;
  [[nodiscard]] bool Hovered() const { return hovered_; }
  [[nodiscard]] bool Pressed() const { return pressed_; }

 private:
  void Press(QMouseEvent& event, bool doubleClick);
  TControl* control_ = nullptr;
  bool hovered_ = false;
  bool pressed_ = false;
};

ControlWidget* NewShapeWidget(TForm* form);
ControlWidget* NewLabelWidget(TForm* form);
ControlWidget* NewButtonWidget(TForm* form);

// Re-renders a shape's cached picture after its geometry or colours changed.
void ShapeChanged(TShape& shape);

// The native window of a form.
class FormWidget : public QWidget {
 public:
  explicit FormWidget(TForm* form);
  ~FormWidget() override;

  [[nodiscard]] TForm* Form() const { return form_; }
  // Where the form's window is, as the program last placed it (or the window manager moved it).
  [[nodiscard]] QPoint FramePos() const;
  void MoveFrame(QPoint pos);
  [[nodiscard]] QPoint ClientOrigin() const;
  void CentreOnDesktop();
  void SetStayOnTop(bool on);
  void SetBorderless(bool on);
  [[nodiscard]] THandle Handle();

  void SetColorKey(std::optional<QRgb> key);
  // The shape currently applied for the colour key (the whole window when there is no key).
  [[nodiscard]] QRegion KeyedShape();
  void setVisible(bool visible) override;
  // Recomputes the part of the shape that `area` covers from the window's own pixels.
  // `force` applies the shape even where it did not change.
  void UpdateShape(const QRect& area, bool force);

  static FormWidget* FromHandle(THandle handle);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetWindowMask(const QRegion& region);
  void ScheduleShapeUpdate(const QRegion& region);
  void FlushShapeUpdate();
  TForm* form_;
  mutable QPoint frame_pos_;
  // Something other than the program moved the window, or said so: the window system is asked
  // where it is when that is next needed, by when a window manager's takeover has settled.
  mutable bool position_unknown_ = false;
  QPoint last_reported_;
  int unmatched_reports_ = 0;
  // Positions the program asked for that the window system has not confirmed yet: their late
  // confirmations must not pull the window back to where it was.
  std::vector<QPoint> pending_moves_;
  std::optional<QRgb> key_;
  QRegion shape_;
  QRegion shape_dirty_;
  // Keyed while hidden: the shape is worked out when the window is shown or asked for.
  bool shape_deferred_ = false;
  bool shape_update_queued_ = false;
  QTimer shape_timer_;
  THandle handle_ = 0;
  bool stay_on_top_ = false;
};

// The region of `image` (placed at `origin`) whose pixels are not exactly `key`.
[[nodiscard]] QRegion RegionNotKey(const QImage& image, QRgb key, QPoint origin);

}  // namespace toolkit::detail
