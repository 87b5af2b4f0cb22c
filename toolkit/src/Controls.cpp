#include "toolkit/Controls.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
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

// A shape's picture, rendered once per change of geometry or colour: the box, transparent where
// the shape does not paint. The circle is rasterised here rather than by QPainter so that every
// pixel follows one exact rule, whatever the paint engine's rounding.
class ShapeWidget final : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  // Rendered when next painted: a definition sets size and colours one by one.
  void Changed() {
    stale_ = true;
    update();
  }

 private:
  // What a pixel of the box shows. This depends on the geometry alone, so a lamp that only
  // changes colour is recoloured from it, without working out its circle again.
  enum Part : unsigned char { kClear, kPen, kFill };

  struct Geometry {
    int width = -1;
    int height = -1;
    int pen = -1;
    TShapeType shape = TShapeType::stRectangle;
    bool operator==(const Geometry&) const = default;
  };

  void Layout(const Geometry& g) {
    geometry_ = g;
    const int w = g.width;
    const int h = g.height;
    const int pen = g.pen;
    parts_.assign(
        static_cast<std::size_t>(std::max(w, 1)) * static_cast<std::size_t>(std::max(h, 1)),
        kClear);
    const auto at = [&](int x, int y) -> unsigned char& {
      return parts_[static_cast<std::size_t>(y) * static_cast<std::size_t>(std::max(w, 1)) +
                    static_cast<std::size_t>(x)];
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
          at(x, y) = inner ? kFill : kPen;
        }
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
    if (outerX <= 0 || outerY <= 0) return;
    const bool hasFill = innerX > 0 && innerY > 0;
    // Each sum below adds the same two quotients as a test written out per pixel would, only
    // computed once per column and once per row: the same doubles, so the same pixels.
    std::vector<double> outerCol(static_cast<std::size_t>(w));
    std::vector<double> innerCol(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
      const double dx = x + 0.5 - cx;
      outerCol[static_cast<std::size_t>(x)] = (dx * dx) / (outerX * outerX);
      innerCol[static_cast<std::size_t>(x)] = hasFill ? (dx * dx) / (innerX * innerX) : 0.0;
    }
    for (int y = 0; y < h; ++y) {
      const double dy = y + 0.5 - cy;
      const double outerRow = (dy * dy) / (outerY * outerY);
      const double innerRow = hasFill ? (dy * dy) / (innerY * innerY) : 0.0;
      for (int x = 0; x < w; ++x) {
        const auto i = static_cast<std::size_t>(x);
        if (outerCol[i] + outerRow >= 1.0) continue;
        at(x, y) = hasFill && innerCol[i] + innerRow < 1.0 ? kFill : kPen;
      }
    }
  }

  void Render() {
    stale_ = false;
    const auto& shape = static_cast<const TShape&>(*Control());
    const Geometry g{shape.GetWidth(), shape.GetHeight(), std::max(shape.Pen.GetWidth(), 0),
                     shape.GetShape()};
    if (!(g == geometry_)) Layout(g);
    const int w = std::max(g.width, 1);
    const int h = std::max(g.height, 1);
    if (picture_.width() != w || picture_.height() != h) {
      picture_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    }
    const QRgb colours[] = {0, ToQColor(shape.Pen.GetColor()).rgb(),
                            ToQColor(shape.Brush.GetColor()).rgb()};
    const unsigned char* part = parts_.data();
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
      for (int x = 0; x < w; ++x) line[x] = colours[*part++];
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (stale_) Render();
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), picture_, r);
  }

 private:
  QImage picture_;
  Geometry geometry_;
  std::vector<unsigned char> parts_;
  bool stale_ = true;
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
