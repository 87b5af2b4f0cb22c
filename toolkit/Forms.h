// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Forms, the application object and the screen. A form is built only from its stored window
// definition: the definition creates the controls, fills the form's published fields and binds
// events to the handlers the form publishes by name.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Graphics.h"
#include "toolkit/core/Backend.h"
#include "toolkit/core/Geometry.h"

namespace toolkit {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TPosition { poDesignedPosition, poDefault, poScreenCenter, poDesktopCenter };
enum class TFormStyle { fsNormal, fsStayOnTop, fsSystemStayOnTop };
using enum TFormBorderStyle;
using enum TPosition;
using enum TFormStyle;

// A window definition that cannot be used as it stands: names the definition and the key.
class EFormDefinitionError : public std::runtime_error {
 public:
  EFormDefinitionError(const std::string& definition, const std::string& key,
                       const std::string& problem);
  [[nodiscard]] const std::string& Definition() const { return definition_; }
  [[nodiscard]] const std::string& Key() const { return key_; }

 private:
  std::string definition_;
  std::string key_;
};

class TForm;

// What a form class offers its definition: the fields that receive its controls and the
// handlers that events may be bound to, each under its name.
class TPublisher {
 public:
  using Handler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent>;
  using FieldSetter = std::function<bool(TComponent*)>;  // false: the component has the wrong class

  explicit TPublisher(TForm* form) : form_(form) {}

  template <class C>
  void Field(const std::string& name, C*& field) {
    fields_[Key(name)] = {name, [&field](TComponent* component) {
                            field = dynamic_cast<C*>(component);
                            return field != nullptr;
                          }};
  }

  template <class F>
  void Method(const std::string& name, void (F::*method)(TObject*)) {
    auto* self = static_cast<F*>(form_);
    methods_[Key(name)] = TNotifyEvent([self, method](TObject* s) { (self->*method)(s); });
  }
  template <class F>
  void Method(const std::string& name,
              void (F::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
    auto* self = static_cast<F*>(form_);
    methods_[Key(name)] =
        TMouseEvent([self, method](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
          (self->*method)(s, b, sh, x, y);
        });
  }
  template <class F>
  void Method(const std::string& name, void (F::*method)(TObject*, TShiftState, int, int)) {
    auto* self = static_cast<F*>(form_);
    methods_[Key(name)] = TMouseMoveEvent(
        [self, method](TObject* s, TShiftState sh, int x, int y) { (self->*method)(s, sh, x, y); });
  }

  [[nodiscard]] const Handler* FindMethod(std::string_view name) const;
  struct FieldEntry {
    std::string name;
    FieldSetter set;
  };
  [[nodiscard]] const std::map<std::string, FieldEntry>& Fields() const { return fields_; }

 private:
  static std::string Key(std::string_view name);
  TForm* form_;
  std::map<std::string, FieldEntry> fields_;
  std::map<std::string, Handler> methods_;
};

class TForm : public TComponent, private backend::WindowEvents {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // The class name that names the form's stored definition ("TForm1").
  [[nodiscard]] virtual std::string_view ClassName() const = 0;

  [[nodiscard]] int GetLeft() const;
  void SetLeft(int value);
  [[nodiscard]] int GetTop() const;
  void SetTop(int value);
  [[nodiscard]] int GetWidth() const;
  void SetWidth(int value);
  [[nodiscard]] int GetHeight() const;
  void SetHeight(int value);
  [[nodiscard]] int GetClientWidth() const;
  void SetClientWidth(int value);
  [[nodiscard]] int GetClientHeight() const;
  void SetClientHeight(int value);
  [[nodiscard]] TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  [[nodiscard]] std::string GetCaption() const { return caption_; }
  void SetCaption(std::string value);
  [[nodiscard]] bool GetVisible() const;
  void SetVisible(bool value);
  [[nodiscard]] TFormStyle GetFormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle value);
  [[nodiscard]] TFormBorderStyle GetBorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle value);
  [[nodiscard]] TPosition GetPosition() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  // What a screen reader calls the form's window (the caption, where this is empty; the
  // application's title for the main form).
  [[nodiscard]] std::string GetAccessibleName() const { return accessible_name_; }
  void SetAccessibleName(std::string value) { accessible_name_ = std::move(value); }
  // Creates the native window on first use; it then stays the same for the form's whole life.
  [[nodiscard]] THandle GetHandle() const;

  Prop<TForm, int, &TForm::GetLeft, &TForm::SetLeft> Left{this};
  Prop<TForm, int, &TForm::GetTop, &TForm::SetTop> Top{this};
  Prop<TForm, int, &TForm::GetWidth, &TForm::SetWidth> Width{this};
  Prop<TForm, int, &TForm::GetHeight, &TForm::SetHeight> Height{this};
  Prop<TForm, int, &TForm::GetClientWidth, &TForm::SetClientWidth> ClientWidth{this};
  Prop<TForm, int, &TForm::GetClientHeight, &TForm::SetClientHeight> ClientHeight{this};
  Prop<TForm, TColor, &TForm::GetColor, &TForm::SetColor> Color{this};
  Prop<TForm, std::string, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
  Prop<TForm, bool, &TForm::GetVisible, &TForm::SetVisible> Visible{this};
  Prop<TForm, TFormStyle, &TForm::GetFormStyle, &TForm::SetFormStyle> FormStyle{this};
  Prop<TForm, TFormBorderStyle, &TForm::GetBorderStyle, &TForm::SetBorderStyle> BorderStyle{this};
  Prop<TForm, TPosition, &TForm::GetPosition, &TForm::SetPosition> Position{this};
  Prop<TForm, std::string, &TForm::GetAccessibleName, &TForm::SetAccessibleName> AccessibleName{
      this};
  Prop<TForm, THandle, &TForm::GetHandle, nullptr> Handle{this};

  TNotifyEvent OnCreate;

  void Show();
  void Hide();
  void Close();

  // The work area of the monitor that holds what the player sees of the form (its shown
  // controls: a disc, not the white around it that the colour key takes away), where its
  // messages and hints are kept.
  [[nodiscard]] TRect MonitorWorkArea() const;

  // The topmost visible control whose box holds the client point, or none.
  [[nodiscard]] TControl* ControlAtPos(TPoint client) const;
  // The controls in stacking order, bottom first (which is the order they were created in).
  [[nodiscard]] const std::vector<TControl*>& Controls() const { return controls_; }
  // The controls in the order a player goes through them: as created, but those with a tab
  // order in its order, among the places they take.
  [[nodiscard]] std::vector<TControl*> ReadingOrder() const;
  // The control with the keyboard focus, the one Space or Return press; none until a key or a
  // click has given it to one (or the definition named one).
  [[nodiscard]] TControl* ActiveControl() const;
  // The control the keys start on when they first come to the form (F6), before Tab or a
  // click chose another.
  void SetActiveControl(TControl* control) { focused_ = control; }
  // The controls that take the focus in turn: visible, with TabStop, in reading order.
  [[nodiscard]] std::vector<TControl*> TabOrder() const;
  // Whether the ring round the active control shows: the player uses the keys, and they are
  // this form's.
  [[nodiscard]] bool FocusRingShown() const;
  // The area the focus ring around a control covers (client coordinates).
  [[nodiscard]] static TRect FocusRingArea(const TControl& control);

  // Builds the form from a definition given as JSON text and runs its creation handler; `source`
  // names the definition in errors. CreateForm does this with the embedded definition.
  void LoadDefinition(std::string_view json, const std::string& source);

  // The form's window on the platform, for the toolkit's own use.
  [[nodiscard]] backend::NativeWindow& Native() const { return *native_; }
  // A press that the form will not see the end of (a modal message took it) ends here: the
  // control that holds the pointer gets the releases of the buttons no longer held.
  void EndPressesNoLongerHeld();
  // Tells the platform's screen readers that something of a control changed.
  void ReaderChanged(const TControl& control, backend::AccessibleChange change);
  // After a modal message: reader presses accepted before it was opened go on.
  void ReaderPressesResume();
  // What a reader is told the form says (its text shown), as one line: its visible static
  // texts in reading order.
  [[nodiscard]] std::string ReaderDescription() const override;

 protected:
  // A form class publishes its control fields and handlers here.
  virtual void Publish(TPublisher& /*publisher*/) {}

 private:
  friend class TApplication;
  friend class TControl;
  void LoadFromResource();
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  void InvalidateRect(const TRect& area);
  void RepaintRect(const TRect& area);
  void CursorChanged(const TControl* control);
  void PlaceOnFirstShow();
  // backend::WindowEvents
  void Paint(backend::Painter& painter, const TRect& area) override;
  void MouseDown(TMouseButton button, TShiftState shift, TPoint client) override;
  void MouseMove(TShiftState shift, TPoint client) override;
  void MouseUp(TMouseButton button, TShiftState shift, TPoint client) override;
  void MouseLeave() override;
  void CloseRequested() override;
  bool KeyDown(TKey key, TShiftState shift, bool repeat) override;
  void FocusChanged(bool focused) override;
  std::string ReaderName() override;
  std::vector<backend::AccessibleItem> ReaderItems() override;
  bool ReaderPress(std::size_t id) override;
  [[nodiscard]] TControl* Pressable(std::size_t id) const;
  void ReaderPressNext();
  // What a reader is told of its own accord (ReaderNews.h): what changed of the form's on/off
  // controls since it was last told, that it appeared. Gathered, and told at the next turn.
  void NoteReaderNews(const TControl& control);
  [[nodiscard]] std::string TakeReaderNews();

  void Focus(TControl* control);
  // The ring shows once the player uses the keys, and goes again with a press of the mouse.
  void ShowFocusRing(bool shown);
  // The keys are this form's: the platform gave the keyboard to one of the game's windows, and
  // it is this form's (or F6 handed it on to this one).
  [[nodiscard]] bool HasKeyboard() const;
  bool Key(TKey key, TShiftState shift, bool repeat);
  // The arrow's move from the focused control: to the one of its two neighbours in `among`
  // (a ring, in tab order) that lies that way on the screen; none where neither does.
  [[nodiscard]] TControl* ArrowTarget(const std::vector<TControl*>& among, TKey key) const;
  // The keys are this form's from now on, and the platform's focus with them.
  void TakeKeys();
  bool HandKeyboardOn(bool back);
  void PaintFocusRing(backend::Painter& painter, const TRect& area) const;
  // Presses the control as a left click on its middle does.
  void PressWithKeys(TControl& control);
  void Hover(TControl* control);
  void HideHint();
  // Tells the window whether a leave of the pointer would change anything now.
  void WatchLeave();

  std::unique_ptr<backend::NativeWindow> native_;
  std::vector<TControl*> controls_;
  // While buttons are held: the control that took the first press of them (none: the bare
  // window). It gets every press, move and release until the last of them is let go, wherever
  // the pointer is.
  [[nodiscard]] bool Pressed() const { return captured_buttons_ != 0; }
  TControl* capture_ = nullptr;
  TShiftState captured_buttons_ = 0;
  TControl* hovered_ = nullptr;
  TControl* hinted_ = nullptr;
  TControl* focused_ = nullptr;
  bool window_focused_ = false;
  // Reader presses accepted and not yet carried out, in the order they came; one a turn.
  std::deque<std::size_t> reader_presses_;
  int reader_press_call_ = 0;
  int focus_tell_call_ = 0;
  // What readers were last told of each on/off control; the form's news since then.
  std::map<const TControl*, bool> told_on_;
  bool shows_news_ = false;
  bool appeared_news_ = false;
  int hint_call_ = 0;
  bool watching_leave_ = false;
  TPoint last_pointer_;
  TColor color_ = clBtnFace;
  std::string caption_;
  std::string accessible_name_;
  TFormStyle form_style_ = fsNormal;
  TFormBorderStyle border_style_ = bsSizeable;
  TPosition position_ = poDesignedPosition;
};

// Set before the first form is created: a form class with no stored definition is then an error.
extern bool RequireDerivedFormResource;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // The game's name, set before the first form is created: task bars and window switchers list
  // the main form under it (its caption stays its own), and the other forms not at all.
  std::string Title;
  // Set before Initialize: the game runs once per desktop; a second start brings the running
  // game's windows to the front and ends with exit code 0.
  bool SingleInstanceEnabled = false;

  void Initialize();
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>(this);
    reference = form.get();
    T* raw = Own(std::move(form));
    AddForm(raw);
  }
  // Shows the main form and runs the event loop until the main form closes.
  void Run();
  [[nodiscard]] TForm* MainForm() const { return main_form_; }
  // Ends the event loop as the closing main form does.
  void Terminate();
  // Destroys every form, the main form included; the next form created is the main form again.
  void DestroyForms();
  // While a modal message is open, no form takes input.
  [[nodiscard]] bool ModalMessageOpen() const { return modal_depth_ > 0; }
  // The forms, in the order they were created.
  [[nodiscard]] std::vector<TForm*> Forms() const;
  // Tells readers now what is gathered for them (ReaderNews.h), before a message takes the
  // reader's attention.
  void TellReaderNews();

  // The form the player pressed last, the one a message belongs to.
  [[nodiscard]] TForm* ActiveForm() const {
    return active_form_ != nullptr ? active_form_ : main_form_;
  }

 private:
  friend class TForm;
  friend int MessageDlgPos(const std::string&, TMsgDlgType, TMsgDlgButtons, long, int, int);
  void AddForm(TForm* form);
  TForm* main_form_ = nullptr;
  TForm* active_form_ = nullptr;
  int modal_depth_ = 0;
  // The player goes by the keys: the focus ring shows (as browsers do with :focus-visible).
  bool keys_in_use_ = false;
  // How many of the forms' windows have the keyboard (none while a message has it), and the
  // form the keys are for.
  int keyboard_windows_ = 0;
  TForm* keyboard_form_ = nullptr;
  // Readers' news waiting for the next turn.
  int news_call_ = 0;
  void ScheduleReaderNews();
  [[nodiscard]] TForm* KeyboardForm() const { return keyboard_form_; }
};

extern TApplication* Application;

class TScreen {
 public:
  [[nodiscard]] int GetWidth() const;
  [[nodiscard]] int GetHeight() const;
  Prop<TScreen, int, &TScreen::GetWidth, nullptr> Width{this};
  Prop<TScreen, int, &TScreen::GetHeight, nullptr> Height{this};
};

extern TScreen* Screen;

}  // namespace toolkit
