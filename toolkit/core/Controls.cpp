// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The controls: their properties, the click rule, and how each paints itself.
#include "toolkit/Controls.h"

#include <algorithm>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/core/Backend.h"
#include "toolkit/core/Raster.h"

namespace toolkit {

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TForm* AOwner) : TComponent(AOwner), form_(AOwner) {
  // The form is needed from the first moment: a null AOwner would be dereferenced here. The
  // derived part of the control does not exist yet, so a virtual call made on it from AddControl
  // would reach TControl's version.
  form_->AddControl(this);
}

TControl::~TControl() {
  form_->RemoveControl(this);
}

// A negative width or height becomes 0 before the comparison, so asking again for -5 on a control
// already 0 wide counts as no change and repaints nothing.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  // Invalidate reads the current bounds, so it is called twice: here for the place the control
  // leaves, and after the fields are set for the place it takes. Without the first call the old
  // picture would stay on the form.
  Invalidate();
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  Invalidate();
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  // Asks the form directly, because Invalidate does nothing for a hidden control: when value is
  // false, the area it leaves would not be painted over.
  form_->InvalidateRect(BoundsRect());
  if (ReaderRole() != TAccessibleRole::arNone) {
    form_->ReaderChanged(*this, backend::AccessibleChange::Shown);
  }
}

void TControl::SetCursor(TCursor value) {
  cursor_ = value;
  form_->CursorChanged(this);
}

void TControl::Invalidate() {
  if (visible_) form_->InvalidateRect(BoundsRect());
}

void TControl::Repaint() {
  if (visible_) form_->RepaintRect(BoundsRect());
}

// A plain control whose role was left at arDefault counts as arNone, so SetVisible reports nothing
// for it. TLabel and TButton put a role of their own in place of the default.
TAccessibleRole TControl::ReaderRole() const {
  const TAccessibleRole role = GetAccessibleRole();
  return role == TAccessibleRole::arDefault ? TAccessibleRole::arNone : role;
}

TAccessibleRole TLabel::ReaderRole() const {
  const TAccessibleRole role = GetAccessibleRole();
  return role == TAccessibleRole::arDefault ? TAccessibleRole::arStaticText : role;
}

// The caption stands in for an empty accessible name. It is also the name when the label shows
// lines_, since the lines change only the painting.
std::string TLabel::ReaderName() const {
  const std::string name = GetAccessibleName();
  return name.empty() ? caption_ : name;
}

TAccessibleRole TButton::ReaderRole() const {
  const TAccessibleRole role = GetAccessibleRole();
  return role == TAccessibleRole::arDefault ? TAccessibleRole::arButton : role;
}

std::string TButton::ReaderName() const {
  const std::string name = GetAccessibleName();
  return name.empty() ? caption_ : name;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Armed before the handler runs, and by the left button alone; MouseUp turns this into a click
  // or drops it.
  if (Button == mbLeft) click_armed_ = true;
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A left press and release inside the control is a click; it comes before the release.
  if (Button == mbLeft && click_armed_) {
    // Disarmed before Click, so that one press gives at most one click even if the handler leads
    // to another release here.
    click_armed_ = false;
    // X and Y count from the control's own corner, and the right and bottom edges are outside:
    // with a width of 10, 0 to 9 hit and 10 misses. OnMouseUp is read after Click returns, so a
    // click handler must not destroy the control.
    if (X >= 0 && Y >= 0 && X < width_ && Y < height_) Click();
  }
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::CancelPress(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Disarming first keeps the release below from counting as a click, even with the pointer
  // inside; OnMouseUp still hears of it.
  click_armed_ = false;
  MouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------------------------
// TShape

TShape::TShape(TForm* AOwner)
    : TControl(AOwner),
      Brush([this] {
        Invalidate();
        // A lamp's colour is whether it is on, for a screen reader too.
        if (AccessibleOnColor) Form()->ReaderChanged(*this, backend::AccessibleChange::State);
      }),
      Pen([this] { Invalidate(); }) {}

// Defined here and not in the header, since deleting what layout_ owns needs the complete type of
// core::ShapeLayout.
TShape::~TShape() = default;

void TShape::SetShape(TShapeType value) {
  if (value == shape_) return;
  shape_ = value;
  Invalidate();
}

void TShape::Paint(backend::Painter& painter, const TRect& area) const {
  const TRect box = BoundsRect();
  const TSize size = box.Size();
  const int pen = std::max(Pen.GetWidth(), 0);
  // The layout is kept between paintings and made anew when size, pen width or shape type differ.
  // Moving the shape or changing its colours reuses it, since neither goes into LayoutShape.
  if (!layout_ || !(layout_->box == size) || layout_->pen != pen || layout_->shape != shape_) {
    layout_ = std::make_unique<core::ShapeLayout>(core::LayoutShape(size, pen, shape_));
  }
  const TPixel colours[] = {kClearPixel, ColorToPixel(Pen.GetColor()),
                            ColorToPixel(Brush.GetColor())};
  painter.DrawShape(box, *layout_, colours, area);
}

// ---------------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(TForm* AOwner) : TControl(AOwner) {}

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
  Invalidate();
}

// A list that is not empty replaces the caption in Paint; an empty one brings the caption back.
void TLabel::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Invalidate();
}

namespace {

// Lines, each centred across `box`, one below the other from `top`.
void DrawCentredLines(backend::Painter& painter, const TRect& box, int top, const TFontSpec& font,
                      TPixel colour, const std::vector<std::string>& lines) {
  int y = top;
  for (const std::string& line : lines) {
    const TSize extent = backend::Platform().TextExtent(font, line);
    painter.DrawString({box.left + (box.Width() - extent.width) / 2, y}, font, colour, line);
    y += extent.height;
  }
}

int LinesHeight(const TFontSpec& font, const std::vector<std::string>& lines) {
  // Adds up the same extents by which DrawCentredLines steps down, so that the block it measures
  // is the block that is drawn.
  int height = 0;
  for (const std::string& line : lines) height += backend::Platform().TextExtent(font, line).height;
  return height;
}

}  // namespace

void TLabel::Paint(backend::Painter& painter, const TRect& /*area*/) const {
  const TRect box = BoundsRect();
  if (!transparent_) {
    // A label without a colour of its own takes the form's at each painting, not a copy made
    // earlier.
    const TColor back = color_ == clDefault ? Form()->GetColor() : color_;
    painter.FillRect(box, ColorToPixel(back));
  }
  const TColor text = font_.Color == clDefault ? clWindowText : font_.Color;
  if (lines_.empty()) {
    painter.DrawString(box.TopLeft(), font_, ColorToPixel(text), caption_);
  } else {
    DrawCentredLines(painter, box, box.top, font_, ColorToPixel(text), lines_);
  }
}

// ---------------------------------------------------------------------------------------------
// TButton: a push button in the flat style of current Windows, light face and thin border, blue
// while the pointer is over it or it is held down. None of its shades is white.

TButton::TButton(TForm* AOwner) : TControl(AOwner) {
  tab_stop_ = true;  // a push button is there to be pressed, with the keys as well
}

void TButton::SetCaption(std::string value) {
  caption_ = std::move(value);
  Invalidate();
}

void TButton::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Invalidate();
}

void TButton::SetFont(TFontSpec value) {
  font_ = std::move(value);
  Invalidate();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Set for whichever button is pressed, while the click in TControl answers to the left one
  // alone.
  held_ = true;
  Invalidate();
  TControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // With two buttons down, releasing one leaves the other in Shift, and the button goes on looking
  // held until the last is up.
  if ((Shift & backend::kMouseButtonFlags) == 0) {
    held_ = false;
    Invalidate();
  }
  TControl::MouseUp(Button, Shift, X, Y);
}

void TButton::MouseEnter() {
  hot_ = true;
  Invalidate();
}

void TButton::MouseLeave() {
  hot_ = false;
  Invalidate();
}

void TButton::Paint(backend::Painter& painter, const TRect& /*area*/) const {
  const TRect box = BoundsRect();
  // Dragging the pointer off a held button shows the plain face again, and coming back shows it
  // pressed, because held_ outlasts MouseLeave.
  const bool down = held_ && hot_;
  const TPixel face = down ? 0xFFCCE4F7U : (hot_ ? 0xFFE5F1FBU : 0xFFE1E1E1U);
  const TPixel border = down ? 0xFF005499U : (hot_ ? 0xFF0078D7U : 0xFFADADADU);
  // The whole box is filled in the border's colour and the face laid over it one pixel in, which
  // leaves a border one pixel wide.
  painter.FillRect(box, border);
  painter.FillRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, face);
  const TColor text = font_.Color == clDefault ? clBtnText : font_.Color;
  if (!lines_.empty()) {
    // The lines are centred as one block: 30 pixels of text in a box 40 high start 5 below its
    // top.
    const int height = LinesHeight(font_, lines_);
    DrawCentredLines(painter, box, box.top + (box.Height() - height) / 2, font_, ColorToPixel(text),
                     lines_);
    return;
  }
  const TSize extent = backend::Platform().TextExtent(font_, caption_);
  painter.DrawString(
      {box.left + (box.Width() - extent.width) / 2, box.top + (box.Height() - extent.height) / 2},
      font_, ColorToPixel(text), caption_);
}

}  // namespace toolkit
