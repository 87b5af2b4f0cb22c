// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The controls a window definition can hold. Each takes mouse input anywhere in its box and paints
// itself GDI-like: exact colours, no antialiasing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Graphics.h"
#include "toolkit/core/Geometry.h"

namespace toolkit {

class TForm;

namespace backend {
class Painter;
}  // namespace backend
namespace core {
struct ShapeLayout;
}  // namespace core

enum TCursor : int { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHandPoint = -21 };

// What a screen reader is told a control is. By default a push button is a button, a label is
// text, and a shape is nothing (a picture).
enum class TAccessibleRole {
  arDefault,
  arNone,          // left out
  arButton,        // pressed to do something
  arToggleButton,  // pressed, and shows whether it is on
  arIndicator,     // shows whether something is on, and is not pressed
  arStaticText,
};

class TControl : public TComponent {
 public:
  ~TControl() override;

  [[nodiscard]] int GetLeft() const { return left_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  [[nodiscard]] int GetTop() const { return top_; }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  [[nodiscard]] int GetWidth() const { return width_; }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  [[nodiscard]] int GetHeight() const { return height_; }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The control's box in its form's client coordinates.
  [[nodiscard]] TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  [[nodiscard]] bool GetVisible() const { return visible_; }
  void SetVisible(bool value);
  [[nodiscard]] std::string GetHint() const { return hint_; }
  void SetHint(std::string value) { hint_ = std::move(value); }
  [[nodiscard]] bool GetShowHint() const { return show_hint_; }
  void SetShowHint(bool value) { show_hint_ = value; }
  [[nodiscard]] TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor value);
  // Takes the keyboard focus in its turn (Tab goes through a form's controls in the order they
  // were created), and Space or Return then press it as a left click does.
  [[nodiscard]] bool GetTabStop() const { return tab_stop_; }
  void SetTabStop(bool value) { tab_stop_ = value; }
  // Where the control comes among those of its form that have a tab order (-1: none): they take
  // the places of one another in the order of their numbers, for the keys and for readers alike,
  // and every other control keeps its place. A window definition whose stacking order is not
  // the order a player goes through it in (the pattern disc's lamps) says so with it.
  [[nodiscard]] int GetTabOrder() const { return tab_order_; }
  void SetTabOrder(int value) { tab_order_ = value; }
  // What a screen reader calls the control (its caption, where it has one and this is empty),
  // and what it is to the reader.
  [[nodiscard]] std::string GetAccessibleName() const { return accessible_name_; }
  void SetAccessibleName(std::string value) { accessible_name_ = std::move(value); }
  [[nodiscard]] TAccessibleRole GetAccessibleRole() const { return accessible_role_; }
  void SetAccessibleRole(TAccessibleRole value) { accessible_role_ = value; }

  Prop<TControl, int, &TControl::GetLeft, &TControl::SetLeft> Left{this};
  Prop<TControl, int, &TControl::GetTop, &TControl::SetTop> Top{this};
  Prop<TControl, int, &TControl::GetWidth, &TControl::SetWidth> Width{this};
  Prop<TControl, int, &TControl::GetHeight, &TControl::SetHeight> Height{this};
  Prop<TControl, bool, &TControl::GetVisible, &TControl::SetVisible> Visible{this};
  Prop<TControl, std::string, &TControl::GetHint, &TControl::SetHint> Hint{this};
  Prop<TControl, bool, &TControl::GetShowHint, &TControl::SetShowHint> ShowHint{this};
  Prop<TControl, TCursor, &TControl::GetCursor, &TControl::SetCursor> Cursor{this};
  Prop<TControl, bool, &TControl::GetTabStop, &TControl::SetTabStop> TabStop{this};
  Prop<TControl, int, &TControl::GetTabOrder, &TControl::SetTabOrder> TabOrder{this};
  Prop<TControl, std::string, &TControl::GetAccessibleName, &TControl::SetAccessibleName>
      AccessibleName{this};
  Prop<TControl, TAccessibleRole, &TControl::GetAccessibleRole, &TControl::SetAccessibleRole>
      AccessibleRole{this};

  // As a screen reader sees the control: its role with the default worked out, its name, and
  // whether it is on (a toggle or an indicator).
  [[nodiscard]] virtual TAccessibleRole ReaderRole() const;
  [[nodiscard]] virtual std::string ReaderName() const { return accessible_name_; }
  [[nodiscard]] virtual bool ReaderChecked() const { return false; }

  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;

  // Runs the click handler exactly as a click by the player would.
  virtual void Click();
  // Paints the control now, not at the next turn of the event loop.
  void Repaint();

  [[nodiscard]] TForm* Form() const { return form_; }

  // Input, as its form delivers it; positions relative to this control.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The end of a press whose release the control will not see (a message took it): a release
  // where the pointer last was, and no click.
  void CancelPress(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The pointer came onto the control, or left it.
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Whether the control looks otherwise while the pointer is over it, and so must hear that it
  // left.
  [[nodiscard]] virtual bool ShowsHover() const { return false; }
  // Paints the part of the control inside `area` (client coordinates of its form): a part of its
  // box, never empty, to which the painter is clipped.
  virtual void Paint(backend::Painter& painter, const TRect& area) const = 0;

 protected:
  // Every control lives on a form, which owns it and stacks it above those created before it.
  explicit TControl(TForm* AOwner);
  // Paints the control again at the next turn of the event loop.
  void Invalidate();

 private:
  TForm* form_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool show_hint_ = false;
  bool click_armed_ = false;

 protected:
  bool tab_stop_ = false;

 private:
  int tab_order_ = -1;
  std::string accessible_name_;
  TAccessibleRole accessible_role_ = TAccessibleRole::arDefault;
  std::string hint_;
  TCursor cursor_ = crDefault;
};

enum class TShapeType { stRectangle, stSquare, stEllipse, stCircle };

class TShape : public TControl {
 public:
  explicit TShape(TForm* AOwner);
  ~TShape() override;
  TBrush Brush;
  TPen Pen;
  [[nodiscard]] TShapeType GetShape() const { return shape_; }
  void SetShape(TShapeType value);
  Prop<TShape, TShapeType, &TShape::GetShape, &TShape::SetShape> Shape{this};
  // A shape that stands for something on or off (a lamp) is on to a screen reader while its
  // brush has this colour.
  std::optional<TColor> AccessibleOnColor;

  [[nodiscard]] bool ReaderChecked() const override {
    return AccessibleOnColor.has_value() && Brush.GetColor() == *AccessibleOnColor;
  }

  void Paint(backend::Painter& painter, const TRect& area) const override;

 private:
  TShapeType shape_ = TShapeType::stRectangle;
  // Which pixel of the box is pen, fill or left clear: worked out again only when the geometry
  // changes, so a lamp that only changes colour is painted from the same layout.
  mutable std::unique_ptr<core::ShapeLayout> layout_;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TForm* AOwner);
  [[nodiscard]] std::string GetCaption() const { return caption_; }
  void SetCaption(std::string value);
  [[nodiscard]] TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  [[nodiscard]] bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool value);
  [[nodiscard]] const TFontSpec& GetFont() const { return font_; }
  void SetFont(TFontSpec value);

  Prop<TLabel, std::string, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
  Prop<TLabel, TColor, &TLabel::GetColor, &TLabel::SetColor> Color{this};
  Prop<TLabel, bool, &TLabel::GetTransparent, &TLabel::SetTransparent> Transparent{this};

  // The caption as its form laid it out in lines, each centred in the box: a translated text
  // that its stored box did not hold (toolkit/core/TextFit.h). Empty: the caption in one line
  // at the box's top-left, as stored.
  [[nodiscard]] const std::vector<std::string>& GetLines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);

  [[nodiscard]] TAccessibleRole ReaderRole() const override;
  [[nodiscard]] std::string ReaderName() const override;
  void Paint(backend::Painter& painter, const TRect& area) const override;

 private:
  std::string caption_;
  std::vector<std::string> lines_;
  TColor color_ = clDefault;
  bool transparent_ = true;
  TFontSpec font_;
};

class TButton : public TControl {
 public:
  explicit TButton(TForm* AOwner);
  [[nodiscard]] std::string GetCaption() const { return caption_; }
  void SetCaption(std::string value);
  [[nodiscard]] const TFontSpec& GetFont() const { return font_; }
  void SetFont(TFontSpec value);

  Prop<TButton, std::string, &TButton::GetCaption, &TButton::SetCaption> Caption{this};

  // The caption in lines, centred in the box, as the form laid a translated one out; empty:
  // one line, as stored.
  [[nodiscard]] const std::vector<std::string>& GetLines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);

  [[nodiscard]] TAccessibleRole ReaderRole() const override;
  [[nodiscard]] std::string ReaderName() const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  [[nodiscard]] bool ShowsHover() const override { return true; }
  void Paint(backend::Painter& painter, const TRect& area) const override;

 private:
  std::string caption_;
  std::vector<std::string> lines_;
  TFontSpec font_;
  bool hot_ = false;   // the pointer is over it
  bool held_ = false;  // a press on it has not been let go
};

}  // namespace toolkit
