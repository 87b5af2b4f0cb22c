// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
#include "toolkit/Controls.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Native.h"
#include "toolkit/Forms.h"

namespace toolkit {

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
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons.testFlag(Qt::LeftButton)) state |= ssLeft;
  if (buttons.testFlag(Qt::RightButton)) state |= ssRight;
  if (buttons.testFlag(Qt::MiddleButton)) state |= ssMiddle;
  if (buttons.testFlag(Qt::BackButton)) state |= ssExtra1;
  if ((buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton)) != 0) {
    state |= ssExtra2;
  }
  return state;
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TForm* AOwner, detail::ControlWidget* widget)
    : TComponent(AOwner), form_(AOwner), widget_(widget) {
  widget_->Attach(this);
}

TControl::~TControl() {
  delete widget_;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  const bool resized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  widget_->setGeometry(left_, top_, width_, height_);
  if (resized) {
    if (auto* shape = dynamic_cast<TShape*>(this)) detail::ShapeChanged(*shape);
  }
}

void TControl::SetVisible(bool value) {
  visible_ = value;
  widget_->setVisible(value);
}

void TControl::SetHint(std::string value) {
  hint_ = std::move(value);
  widget_->setToolTip(show_hint_ ? detail::ToQString(hint_) : QString());
}

void TControl::SetShowHint(bool value) {
  show_hint_ = value;
  widget_->setToolTip(show_hint_ ? detail::ToQString(hint_) : QString());
}

void TControl::SetCursor(TCursor value) {
  cursor_ = value;
  if (value == crDefault) {
    widget_->unsetCursor();
  } else {
    widget_->setCursor(ToCursorShape(value));
  }
}

void TControl::Invalidate() {
  widget_->update();
}

void TControl::Repaint() {
  widget_->repaint();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) click_armed_ = true;
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A left press and release inside the control is a click; it comes before the release.
  if (Button == mbLeft && click_armed_) {
    click_armed_ = false;
    if (X >= 0 && Y >= 0 && X < width_ && Y < height_) Click();
  }
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------------------------
// TShape, TLabel, TButton

TShape::TShape(TForm* AOwner)
    : TControl(AOwner, detail::NewShapeWidget(AOwner)),
      Brush([this] { detail::ShapeChanged(*this); }),
      Pen([this] { detail::ShapeChanged(*this); }) {}

void TShape::SetShape(TShapeType value) {
  if (value == shape_) return;
  shape_ = value;
  detail::ShapeChanged(*this);
}

TLabel::TLabel(TForm* AOwner) : TControl(AOwner, detail::NewLabelWidget(AOwner)) {}

void TLabel::SetCaption(std::string value) {
  caption_ = std::move(value);
  Invalidate();
}

void TLabel::SetColor(TColor value) {
  color_ = value;
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  Invalidate();
}

void TLabel::SetFont(TFontSpec value) {
  font_ = std::move(value);
  Widget()->setFont(detail::ToQFont(font_));
  Invalidate();
}

TButton::TButton(TForm* AOwner) : TControl(AOwner, detail::NewButtonWidget(AOwner)) {}

void TButton::SetCaption(std::string value) {
  caption_ = std::move(value);
  Invalidate();
}

void TButton::SetFont(TFontSpec value) {
  font_ = std::move(value);
  Widget()->setFont(detail::ToQFont(font_));
  Invalidate();
}

namespace detail {

// ---------------------------------------------------------------------------------------------
// Input

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent) {
  // Moves are reported with no button held too, as the handlers expect of a mouse.
  setMouseTracking(true);
}

QPoint ControlWidget::LocalPos(const QMouseEvent& event) const {
  const auto* form = static_cast<const FormWidget*>(window());
  const QPoint global = event.globalPosition().toPoint();
  return global - form->ClientOrigin() - pos();
}

void ControlWidget::Press(QMouseEvent& event, bool doubleClick) {
  event.accept();
  if (control_ == nullptr) return;
  pressed_ = true;
  update();
  const QPoint p = LocalPos(event);
  TShiftState shift = ToShiftState(event);
  if (doubleClick) shift |= ssDouble;
  control_->MouseDown(ToMouseButton(event.button()), shift, p.x(), p.y());
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
  Press(*event, false);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Press(*event, true);
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (control_ == nullptr) return;
  const QPoint p = LocalPos(*event);
  control_->MouseMove(ToShiftState(*event), p.x(), p.y());
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (control_ == nullptr) return;
  if (event->buttons() == Qt::NoButton) {
    pressed_ = false;
    update();
  }
  const QPoint p = LocalPos(*event);
  control_->MouseUp(ToMouseButton(event->button()), ToShiftState(*event), p.x(), p.y());
}

void ControlWidget::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  QWidget::enterEvent(event);
}

void ControlWidget::leaveEvent(QEvent* event) {
  hovered_ = false;
  QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Painting

namespace {

// A shape, painted from its layout: the box, transparent where the shape does not paint. The
// circle is rasterised here rather than by QPainter so that every pixel follows one exact rule,
// whatever the paint engine's rounding.
class ShapeWidget final : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  // Painted afresh from its layout; the layout is worked out again when the geometry changed.
  void Changed() { update(); }

 private:
  // What a pixel of the box shows. This depends on the geometry alone: a lamp that only changes
  // colour is painted from the same layout, without working out its circle again.
  enum Part : unsigned char { kClear, kPen, kFill };

  struct Geometry {
    int width = -1;
    int height = -1;
    int pen = -1;
    TShapeType shape = TShapeType::stRectangle;
    bool operator==(const Geometry&) const = default;
  };

  // Pixels of one part in a row, left to right. Kept as runs rather than as a picture: a few
  // runs a row instead of four bytes a pixel (640 KiB for the board's disc alone).
  struct Run {
    int length;
    Part part;
  };

  void Layout(const Geometry& g) {
    geometry_ = g;
    runs_.clear();
    row_starts_.assign(1, 0);
    const int w = g.width;
    const int h = g.height;
    const int pen = g.pen;
    std::vector<Part> row(static_cast<std::size_t>(std::max(w, 0)));
    const auto keep = [&] {
      for (std::size_t x = 0; x < row.size();) {
        std::size_t end = x + 1;
        while (end < row.size() && row[end] == row[x]) ++end;
        runs_.push_back({static_cast<int>(end - x), row[x]});
        x = end;
      }
      row_starts_.push_back(runs_.size());
    };
    // The box inset by half the pen: the larger half at the left and top, as GDI's own shapes.
    int left = pen / 2;
    int top = pen / 2;
    int right = w - (pen - 1) / 2;
    int bottom = h - (pen - 1) / 2;
    if (pen == 0) {
      left = top = 0;
      right = w;
      bottom = h;
    }
    if (g.shape == TShapeType::stRectangle) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const bool inner = x >= pen && x < w - pen && y >= pen && y < h - pen;
          row[static_cast<std::size_t>(x)] = inner ? kFill : kPen;
        }
        keep();
      }
      return;
    }
    if (g.shape == TShapeType::stCircle && right - left != bottom - top) {
      const int side = std::min(right - left, bottom - top);
      left += (right - left - side) / 2;
      top += (bottom - top - side) / 2;
      right = left + side;
      bottom = top + side;
    }
    // The ellipse's path runs through the centres of its rectangle's outermost pixels; the pen is
    // centred on it. A pixel belongs to the pen where its centre lies within half the pen's width
    // of the path, to the fill where it lies further inside.
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double rx = (right - left - 1) / 2.0;
    const double ry = (bottom - top - 1) / 2.0;
    const double half = pen / 2.0;
    const double outerX = rx + half;
    const double outerY = ry + half;
    const double innerX = rx - half;
    const double innerY = ry - half;
    const bool hasOutline = outerX > 0 && outerY > 0;
    const bool hasFill = innerX > 0 && innerY > 0;
    // Each sum below adds the same two quotients as a test written out per pixel would, only
    // computed once per column and once per row: the same doubles, so the same pixels.
    std::vector<double> outerCol(row.size());
    std::vector<double> innerCol(row.size());
    for (int x = 0; x < w && hasOutline; ++x) {
      const double dx = x + 0.5 - cx;
      outerCol[static_cast<std::size_t>(x)] = (dx * dx) / (outerX * outerX);
      innerCol[static_cast<std::size_t>(x)] = hasFill ? (dx * dx) / (innerX * innerX) : 0.0;
    }
    // A column's quotient grows with its distance from the centre, and so does the sum with the
    // row's (IEEE arithmetic rounds monotonically): the pixels inside an ellipse make one run of
    // each row, found by bisection from the column nearest the centre. Nothing else changes: each
    // column asked is decided by the very test above.
    const int middle = w > 0 ? std::clamp(static_cast<int>(std::floor(cx)), 0, w - 1) : 0;
    const auto inside = [&](const std::vector<double>& col, double rowTerm, int& from, int& to) {
      const auto in = [&](int x) { return col[static_cast<std::size_t>(x)] + rowTerm < 1.0; };
      if (w == 0 || !in(middle)) return false;
      int lo = 0;
      int hi = middle;
      while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (in(mid)) {
          hi = mid;
        } else {
          lo = mid + 1;
        }
      }
      from = lo;
      lo = middle;
      hi = w - 1;
      while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (in(mid)) {
          lo = mid;
        } else {
          hi = mid - 1;
        }
      }
      to = lo + 1;
      return true;
    };
    const auto add = [&](int length, Part part) {
      if (length > 0) runs_.push_back({length, part});
    };
    for (int y = 0; y < h; ++y) {
      const double dy = y + 0.5 - cy;
      int from = 0;
      int to = 0;
      if (hasOutline && inside(outerCol, (dy * dy) / (outerY * outerY), from, to)) {
        int fillFrom = to;
        int fillTo = to;
        if (hasFill && inside(innerCol, (dy * dy) / (innerY * innerY), fillFrom, fillTo)) {
          fillFrom = std::clamp(fillFrom, from, to);
          fillTo = std::clamp(fillTo, fillFrom, to);
        } else {
          fillFrom = fillTo = to;
        }
        add(from, kClear);
        add(fillFrom - from, kPen);
        add(fillTo - fillFrom, kFill);
        add(to - fillTo, kPen);
        add(w - to, kClear);
      } else {
        add(w, kClear);
      }
      row_starts_.push_back(runs_.size());
    }
  }

  // Row `y` of the shape from column `x0` on, `width` pixels of it, into `line`.
  void PaintRow(QRgb* line, int y, int x0, int width, const QRgb (&colours)[3]) const {
    int x = 0;
    const int x1 = x0 + width;
    for (std::size_t i = row_starts_[static_cast<std::size_t>(y)];
         i < row_starts_[static_cast<std::size_t>(y) + 1] && x < x1; ++i) {
      const int from = std::max(x, x0);
      const int to = std::min(x + runs_[i].length, x1);
      if (to > from) std::fill(line + (from - x0), line + (to - x0), colours[runs_[i].part]);
      x += runs_[i].length;
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const auto& shape = static_cast<const TShape&>(*Control());
    const Geometry g{shape.GetWidth(), shape.GetHeight(), std::max(shape.Pen.GetWidth(), 0),
                     shape.GetShape()};
    if (!(g == geometry_)) Layout(g);
    const QRect r = event->rect() & QRect(0, 0, g.width, g.height);
    if (r.isEmpty()) return;
    const QRgb colours[] = {0, ToQColor(shape.Pen.GetColor()).rgb(),
                            ToQColor(shape.Brush.GetColor()).rgb()};
    // A band of rows at a time, so that painting the large disc needs no picture of its size.
    constexpr int kBandRows = 32;
    QImage band(r.width(), std::min(kBandRows, r.height()), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(this);
    for (int top = r.top(); top <= r.bottom(); top += kBandRows) {
      const int rows = std::min(kBandRows, r.bottom() + 1 - top);
      for (int i = 0; i < rows; ++i) {
        PaintRow(reinterpret_cast<QRgb*>(band.scanLine(i)), top + i, r.left(), r.width(), colours);
      }
      painter.drawImage(QPoint(r.left(), top), band, QRect(0, 0, r.width(), rows));
    }
  }

 private:
  Geometry geometry_;
  std::vector<Run> runs_;
  // Where each row's runs start in runs_, and where the last row's end.
  std::vector<std::size_t> row_starts_;
};

class LabelWidget final : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    const auto& label = static_cast<const TLabel&>(*Control());
    QPainter painter(this);
    if (!label.GetTransparent()) {
      const TColor back =
          label.GetColor() == clDefault ? label.Form()->GetColor() : label.GetColor();
      painter.fillRect(rect(), ToQColor(back));
    }
    const TColor text = label.GetFont().Color == clDefault ? clWindowText : label.GetFont().Color;
    painter.setPen(ToQColor(text));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     ToQString(label.GetCaption()));
  }
};

// A push button in the flat style of current Windows: light face, thin border, blue when the
// pointer is over it or it is held down. None of its shades is white.
class ButtonWidget final : public ControlWidget {
 public:
  explicit ButtonWidget(QWidget* parent) : ControlWidget(parent) { setAttribute(Qt::WA_Hover); }

 protected:
  void enterEvent(QEnterEvent* event) override {
    ControlWidget::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent* event) override {
    ControlWidget::leaveEvent(event);
    update();
  }
  void paintEvent(QPaintEvent* /*event*/) override {
    const auto& button = static_cast<const TButton&>(*Control());
    QPainter painter(this);
    const bool down = Pressed() && Hovered();
    const QColor face = down ? QColor(0xCC, 0xE4, 0xF7)
                             : (Hovered() ? QColor(0xE5, 0xF1, 0xFB) : QColor(0xE1, 0xE1, 0xE1));
    const QColor border = down ? QColor(0x00, 0x54, 0x99)
                               : (Hovered() ? QColor(0x00, 0x78, 0xD7) : QColor(0xAD, 0xAD, 0xAD));
    painter.fillRect(rect(), border);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), face);
    const TColor text = button.GetFont().Color == clDefault ? clBtnText : button.GetFont().Color;
    painter.setPen(ToQColor(text));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, ToQString(button.GetCaption()));
  }
};

}  // namespace

ControlWidget* NewShapeWidget(TForm* form) {
  return new ShapeWidget(form->Widget());
}
ControlWidget* NewLabelWidget(TForm* form) {
  return new LabelWidget(form->Widget());
}
ControlWidget* NewButtonWidget(TForm* form) {
  return new ButtonWidget(form->Widget());
}

void ShapeChanged(TShape& shape) {
  static_cast<ShapeWidget*>(shape.Widget())->Changed();
}

}  // namespace detail
}  // namespace toolkit
