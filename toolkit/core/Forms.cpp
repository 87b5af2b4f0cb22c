// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Forms and the application: building a form from its definition, where it is, painting it from
// its controls, and which control gets the mouse.
#include "toolkit/Forms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeinfo>
#include <utility>

#include "toolkit/core/Definitions.h"
#include "toolkit/core/Handles.h"
#include "toolkit/core/Placement.h"
#include "toolkit/core/ReaderNews.h"

namespace toolkit {

bool RequireDerivedFormResource = false;
// Live as long as the process; making them touches nothing that could fail.
TApplication* Application = new TApplication();  // NOLINT(cert-err58-cpp)
TScreen* Screen = new TScreen();                 // NOLINT(cert-err58-cpp)

namespace {

std::map<THandle, TForm*>& HandleRegistry() {
  static std::map<THandle, TForm*> registry;
  return registry;
}

// How long the pointer rests on a control before its hint shows, and how long the hint stays.
constexpr int kHintPauseMs = 500;
constexpr int kHintHidePauseMs = 5000;

// Reports an error that stops the program before it could start, and ends the process with 1.
[[noreturn]] void FatalStartError(const std::string& message) {
  std::fprintf(stderr, "lampenring: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPublisher, EFormDefinitionError

std::string TPublisher::Key(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

const TPublisher::Handler* TPublisher::FindMethod(std::string_view name) const {
  const auto found = methods_.find(Key(name));
  return found == methods_.end() ? nullptr : &found->second;
}

EFormDefinitionError::EFormDefinitionError(const std::string& definition, const std::string& key,
                                           const std::string& problem)
    : std::runtime_error("window definition " + definition +
                         (key.empty() ? std::string() : ", key " + key) + ": " + problem),
      definition_(definition),
      key_(key) {}

// ---------------------------------------------------------------------------------------------
// TForm

TForm::TForm(TComponent* AOwner)
    : TComponent(AOwner), native_(backend::Platform().NewWindow(*this)) {}

TForm::~TForm() {
  HideHint();
  if (Application->keyboard_form_ == this) Application->keyboard_form_ = nullptr;
  if (window_focused_) --Application->keyboard_windows_;
  if (reader_press_call_ != 0) backend::Platform().Cancel(reader_press_call_);
  if (focus_tell_call_ != 0) backend::Platform().Cancel(focus_tell_call_);
  if (Application->active_form_ == this) Application->active_form_ = nullptr;
  // The controls go first, while the window they paint on still exists.
  DestroyComponents();
  for (auto it = HandleRegistry().begin(); it != HandleRegistry().end();) {
    it = it->second == this ? HandleRegistry().erase(it) : std::next(it);
  }
}

void TForm::AddControl(TControl* control) {
  controls_.push_back(control);
}

void TForm::RemoveControl(TControl* control) {
  told_on_.erase(control);
  std::erase(controls_, control);
  if (capture_ == control) capture_ = nullptr;
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) focused_ = nullptr;
  if (hinted_ == control) HideHint();
}

int TForm::GetLeft() const {
  return native_->FramePosition().x;
}
void TForm::SetLeft(int value) {
  native_->MoveFrame({value, native_->FramePosition().y});
}
int TForm::GetTop() const {
  return native_->FramePosition().y;
}
void TForm::SetTop(int value) {
  native_->MoveFrame({native_->FramePosition().x, value});
}

int TForm::GetWidth() const {
  return native_->FrameSize().width;
}
void TForm::SetWidth(int value) {
  const TSize client = native_->ClientSize();
  native_->SetClientSize({value - (native_->FrameSize().width - client.width), client.height});
}
int TForm::GetHeight() const {
  return native_->FrameSize().height;
}
void TForm::SetHeight(int value) {
  const TSize client = native_->ClientSize();
  native_->SetClientSize({client.width, value - (native_->FrameSize().height - client.height)});
}
int TForm::GetClientWidth() const {
  return native_->ClientSize().width;
}
void TForm::SetClientWidth(int value) {
  native_->SetClientSize({value, native_->ClientSize().height});
}
int TForm::GetClientHeight() const {
  return native_->ClientSize().height;
}
void TForm::SetClientHeight(int value) {
  native_->SetClientSize({native_->ClientSize().width, value});
}

void TForm::SetColor(TColor value) {
  color_ = value;
  InvalidateRect({0, 0, GetClientWidth(), GetClientHeight()});
}

void TForm::SetCaption(std::string value) {
  caption_ = std::move(value);
  native_->SetCaption(caption_);
}

bool TForm::GetVisible() const {
  return native_->Visible();
}
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    Hide();
  }
}

void TForm::SetFormStyle(TFormStyle value) {
  form_style_ = value;
  native_->SetStayOnTop(value == fsStayOnTop || value == fsSystemStayOnTop);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  border_style_ = value;
  native_->SetBorderless(value == bsNone);
}

THandle TForm::GetHandle() const {
  const THandle handle = native_->Handle();
  HandleRegistry()[handle] = const_cast<TForm*>(this);  // NOLINT: the registry finds forms
  return handle;
}

void TForm::PlaceOnFirstShow() {
  if (position_ != poDesktopCenter && position_ != poScreenCenter) return;
  backend::NativeApplication& platform = backend::Platform();
  // The desktop's centre as near as one monitor allows: a disc cut by the edge between two
  // monitors is not what a player calls centred.
  const TRect area = position_ == poDesktopCenter
                         ? core::StartMonitor(platform.Monitors(), platform.DesktopRect()).rect
                         : platform.ScreenRect();
  // Centred on its first showing only; afterwards the window stays where it was put.
  position_ = poDesignedPosition;
  const TSize frame = native_->FrameSize();
  native_->MoveFrame({area.left + (area.Width() - frame.width) / 2,
                      area.top + (area.Height() - frame.height) / 2});
}

void TForm::Show() {
  if (native_->Visible()) return;
  PlaceOnFirstShow();
  native_->SetVisible(true);
  // A window that appears beside another of the program's is news to a reader, who would not
  // know of it otherwise.
  const std::vector<TForm*> forms = Application->Forms();
  if (std::any_of(forms.begin(), forms.end(),
                  [this](const TForm* f) { return f != this && f->native_->Visible(); })) {
    appeared_news_ = true;
    Application->ScheduleReaderNews();
  }
}

void TForm::Hide() {
  HideHint();
  if (hovered_ != nullptr) hovered_->MouseLeave();
  hovered_ = nullptr;
  native_->SetVisible(false);
}

void TForm::Close() {
  Hide();
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::LoadFromResource() {
  const std::optional<std::string_view> definition = core::FindDefinition(ClassName());
  if (!definition) {
    if (!RequireDerivedFormResource) return;
    throw EFormDefinitionError(std::string(ClassName()), "",
                               "no stored window definition is embedded for this form class");
  }
  LoadDefinition(*definition, std::string(ClassName()));
}

// -- painting ---------------------------------------------------------------------------------

void TForm::InvalidateRect(const TRect& area) {
  if (!area.Empty()) native_->Invalidate(area);
}

void TForm::RepaintRect(const TRect& area) {
  if (!area.Empty()) native_->Repaint(area);
}

void TForm::Paint(backend::Painter& painter, const TRect& area) {
  // The form's colour, then its controls bottom up.
  painter.SetClip(area);
  painter.FillRect(area, ColorToPixel(color_));
  for (const TControl* control : controls_) {
    if (!control->GetVisible()) continue;
    const TRect part = area.Intersected(control->BoundsRect());
    if (part.Empty()) continue;
    painter.SetClip(part);
    control->Paint(painter, part);
  }
  PaintFocusRing(painter, area);
}

// -- the mouse --------------------------------------------------------------------------------

TRect TForm::MonitorWorkArea() const {
  TRect seen;
  for (const TControl* control : controls_) {
    if (control->GetVisible()) seen = seen.United(control->BoundsRect());
  }
  if (seen.Empty()) seen = TRect::At({0, 0}, native_->ClientSize());
  const TPoint origin = native_->ClientToScreen({0, 0});
  seen = {seen.left + origin.x, seen.top + origin.y, seen.right + origin.x, seen.bottom + origin.y};
  return backend::Platform().WorkAreaOf(seen);
}

TControl* TForm::ControlAtPos(TPoint client) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->GetVisible() && (*it)->BoundsRect().Contains(client)) return *it;
  }
  return nullptr;
}

void TForm::CursorChanged(const TControl* control) {
  if (control == hovered_) native_->SetCursor(control->GetCursor());
}

void TForm::Hover(TControl* control) {
  if (control == hovered_) return;
  HideHint();
  if (hovered_ != nullptr) hovered_->MouseLeave();
  hovered_ = control;
  native_->SetCursor(control == nullptr ? crDefault : control->GetCursor());
  if (control != nullptr) control->MouseEnter();
  if (control != nullptr && control->GetShowHint() && !control->GetHint().empty() && !Pressed()) {
    // The hint comes once the pointer has rested on the control for a moment, where it then is.
    hinted_ = control;
    hint_call_ = backend::Platform().CallLater(kHintPauseMs, [this] {
      hint_call_ = 0;
      if (hinted_ == nullptr) return;
      backend::Platform().ShowHint(hinted_->GetHint(), native_->ClientToScreen(last_pointer_),
                                   MonitorWorkArea());
      hint_call_ = backend::Platform().CallLater(kHintHidePauseMs, [this] {
        hint_call_ = 0;
        HideHint();
      });
    });
  }
  WatchLeave();
}

void TForm::HideHint() {
  if (hint_call_ != 0) backend::Platform().Cancel(hint_call_);
  hint_call_ = 0;
  if (hinted_ != nullptr) backend::Platform().HideHint();
  hinted_ = nullptr;
  WatchLeave();
}

void TForm::WatchLeave() {
  // Anything else under the pointer stays as it is when the pointer goes.
  const bool needed = hinted_ != nullptr || (hovered_ != nullptr && hovered_->ShowsHover());
  if (needed == watching_leave_) return;
  watching_leave_ = needed;
  native_->WatchLeave(needed);
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, TPoint client) {
  if (Application->ModalMessageOpen()) return;
  HideHint();
  ShowFocusRing(false);
  last_pointer_ = client;
  Application->active_form_ = this;
  if (!Pressed()) {
    // The first press of a button: what lies there takes it and all that follows until the last
    // button is up, also when that is the bare window.
    capture_ = ControlAtPos(client);
    Hover(capture_);
    // The keys go where the player clicked, as on a desktop: to this window, and to the control
    // pressed if it takes the focus; the ring stays hidden until a key is used.
    if (Application->keyboard_form_ != this) TakeKeys();
    if (capture_ != nullptr && capture_->GetTabStop() && capture_ != focused_) Focus(capture_);
  }
  captured_buttons_ |= backend::ButtonFlag(button);
  TControl* target = capture_;
  if (target == nullptr) return;
  const TPoint at = client - target->BoundsRect().TopLeft();
  target->MouseDown(button, shift, at.x, at.y);
}

void TForm::MouseMove(TShiftState shift, TPoint client) {
  if (Application->ModalMessageOpen()) return;
  last_pointer_ = client;
  TControl* under = ControlAtPos(client);
  Hover(under);
  TControl* target = Pressed() ? capture_ : under;
  if (target == nullptr) return;
  const TPoint at = client - target->BoundsRect().TopLeft();
  target->MouseMove(shift, at.x, at.y);
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, TPoint client) {
  if (Application->ModalMessageOpen()) return;
  last_pointer_ = client;
  TControl* target = capture_;
  if (Pressed()) {
    // Let go before the handler runs: a message it opens must find no press of this form.
    captured_buttons_ &= ~backend::ButtonFlag(button);
    if (!Pressed()) capture_ = nullptr;
  } else {
    // A release without its press here (it went to a message, say) goes where the pointer is.
    target = ControlAtPos(client);
  }
  if (target != nullptr) {
    const TPoint at = client - target->BoundsRect().TopLeft();
    target->MouseUp(button, shift, at.x, at.y);
  }
  if (!Pressed()) Hover(ControlAtPos(client));
}

void TForm::MouseLeave() {
  if (!Pressed()) Hover(nullptr);
}

void TForm::CloseRequested() {
  Close();
}

// -- the keyboard -----------------------------------------------------------------------------

TControl* TForm::ActiveControl() const {
  return focused_ != nullptr && focused_->GetVisible() && focused_->GetTabStop() ? focused_
                                                                                 : nullptr;
}

std::vector<TControl*> TForm::ReadingOrder() const {
  std::vector<TControl*> order = controls_;
  std::vector<std::size_t> places;
  std::vector<TControl*> numbered;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]->GetTabOrder() < 0) continue;
    places.push_back(i);
    numbered.push_back(controls_[i]);
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](const TControl* a, const TControl* b) {
    return a->GetTabOrder() < b->GetTabOrder();
  });
  for (std::size_t i = 0; i < places.size(); ++i) order[places[i]] = numbered[i];
  return order;
}

std::vector<TControl*> TForm::TabOrder() const {
  std::vector<TControl*> order;
  for (TControl* control : ReadingOrder()) {
    if (control->GetVisible() && control->GetTabStop()) order.push_back(control);
  }
  return order;
}

TRect TForm::FocusRingArea(const TControl& control) {
  // Clear of what the control draws, with a pixel of its ground between.
  constexpr int kOutside = 5;
  const TRect box = control.BoundsRect();
  return {box.left - kOutside, box.top - kOutside, box.right + kOutside, box.bottom + kOutside};
}

bool TForm::HasKeyboard() const {
  return Application->keyboard_windows_ > 0 && Application->KeyboardForm() == this;
}

bool TForm::FocusRingShown() const {
  return Application->keys_in_use_ && HasKeyboard() && ActiveControl() != nullptr;
}

void TForm::ShowFocusRing(bool shown) {
  if (Application->keys_in_use_ == shown) return;
  Application->keys_in_use_ = shown;
  for (TForm* form : Application->Forms()) {
    if (TControl* active = form->ActiveControl()) form->InvalidateRect(FocusRingArea(*active));
  }
}

void TForm::Focus(TControl* control) {
  if (TControl* before = ActiveControl()) InvalidateRect(FocusRingArea(*before));
  focused_ = control;
  if (control == nullptr) return;
  InvalidateRect(FocusRingArea(*control));
  ReaderChanged(*control, backend::AccessibleChange::Focus);
}

void TForm::FocusChanged(bool focused) {
  if (focused == window_focused_) return;
  window_focused_ = focused;
  Application->keyboard_windows_ += focused ? 1 : -1;
  // The window the platform gives the keyboard is the one the keys are for, until F6 hands
  // them on.
  TForm* before = Application->KeyboardForm();
  if (focused) Application->keyboard_form_ = this;
  for (TForm* form : {before, this}) {
    if (form == nullptr) continue;
    if (TControl* active = form->ActiveControl()) form->InvalidateRect(FocusRingArea(*active));
  }
  // Told again now that the window has the keyboard: a reader passes over the focus of a window
  // that is not the active one, as this one was when F6 or a click gave its control the focus.
  // At the next turn, after the platform has told of the window's own focus, which a reader
  // would otherwise take for the later news.
  if (focused && HasKeyboard() && ActiveControl() != nullptr && focus_tell_call_ == 0) {
    focus_tell_call_ = backend::Platform().CallLater(0, [this] {
      focus_tell_call_ = 0;
      if (TControl* active = HasKeyboard() ? ActiveControl() : nullptr) {
        ReaderChanged(*active, backend::AccessibleChange::Focus);
      }
    });
  }
}

void TForm::PaintFocusRing(backend::Painter& painter, const TRect& area) const {
  if (!FocusRingShown()) return;
  const TControl& control = *ActiveControl();
  const TRect ring = FocusRingArea(control);
  const TRect part = area.Intersected(ring);
  if (part.Empty()) return;
  painter.SetClip(part);
  // Black, never the colour key: on a keyed window it shows wherever it falls, on the disc or
  // beside it.
  const TPixel ink = ColorToPixel(clBlack);
  constexpr int kWidth = 2;
  const auto* shape = dynamic_cast<const TShape*>(&control);
  if (shape == nullptr ||
      (shape->GetShape() != TShapeType::stCircle && shape->GetShape() != TShapeType::stEllipse)) {
    painter.FillRect({ring.left, ring.top, ring.right, ring.top + kWidth}, ink);
    painter.FillRect({ring.left, ring.bottom - kWidth, ring.right, ring.bottom}, ink);
    painter.FillRect({ring.left, ring.top, ring.left + kWidth, ring.bottom}, ink);
    painter.FillRect({ring.right - kWidth, ring.top, ring.right, ring.bottom}, ink);
    return;
  }
  // A round control gets a round ring: every pixel whose middle lies between the two circles
  // around the box's middle that touch the ring's area.
  const double cx = (ring.left + ring.right) / 2.0;
  const double cy = (ring.top + ring.bottom) / 2.0;
  const double outer = std::min(ring.Width(), ring.Height()) / 2.0;
  const double inner = outer - kWidth;
  for (int y = part.top; y < part.bottom; ++y) {
    const double dy = y + 0.5 - cy;
    if (dy * dy >= outer * outer) continue;
    const double outerHalf = std::sqrt(outer * outer - dy * dy);
    const double innerHalf = dy * dy < inner * inner ? std::sqrt(inner * inner - dy * dy) : 0.0;
    // The row's two spans of ring, left and right of the middle (one where the ring is cut by
    // its top or bottom).
    const auto span = [&](double from, double to) {
      const int left = std::max(part.left, static_cast<int>(std::ceil(from - 0.5)));
      const int right = std::min(part.right, static_cast<int>(std::ceil(to - 0.5)));
      if (left < right) painter.FillRect({left, y, right, y + 1}, ink);
    };
    if (innerHalf == 0.0) {
      span(cx - outerHalf, cx + outerHalf);
    } else {
      span(cx - outerHalf, cx - innerHalf);
      span(cx + innerHalf, cx + outerHalf);
    }
  }
}

// -- screen readers ---------------------------------------------------------------------------

std::string TForm::ReaderName() {
  if (Application->MainForm() == this && !Application->Title.empty()) return Application->Title;
  return accessible_name_.empty() ? caption_ : accessible_name_;
}

std::vector<backend::AccessibleItem> TForm::ReaderItems() {
  std::vector<backend::AccessibleItem> items;
  const TControl* active = HasKeyboard() ? ActiveControl() : nullptr;
  for (const TControl* control : ReadingOrder()) {
    const TAccessibleRole role = control->ReaderRole();
    if (!control->GetVisible() || role == TAccessibleRole::arNone) continue;
    const auto id = static_cast<std::size_t>(
        std::find(controls_.begin(), controls_.end(), control) - controls_.begin());
    items.push_back({id, role, control->ReaderName(), control->BoundsRect(),
                     control->ReaderChecked(), control->GetTabStop(), control == active,
                     !Application->ModalMessageOpen() && Pressable(id) != nullptr});
  }
  return items;
}

std::string TForm::ReaderDescription() const {
  std::string text;
  for (const TControl* control : ReadingOrder()) {
    if (!control->GetVisible() || control->ReaderRole() != TAccessibleRole::arStaticText) continue;
    const std::string name = control->ReaderName();
    if (name.empty()) continue;
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

TControl* TForm::Pressable(std::size_t id) const {
  if (id >= controls_.size()) return nullptr;
  TControl* control = controls_[id];
  const TAccessibleRole role = control->ReaderRole();
  if (!control->GetVisible() ||
      (role != TAccessibleRole::arButton && role != TAccessibleRole::arToggleButton)) {
    return nullptr;
  }
  return control;
}

bool TForm::ReaderPress(std::size_t id) {
  // While a message is open the discs take no press, of a reader neither.
  if (Application->ModalMessageOpen() || Pressable(id) == nullptr) return false;
  // Pressed at a later turn of the event loop: the reader has its answer first, also when the
  // press opens a message that runs until the player closes it. Every press accepted is carried
  // out, in order, each in a turn of its own, however quickly they came.
  reader_presses_.push_back(id);
  ReaderPressesResume();
  return true;
}

void TForm::ReaderPressesResume() {
  if (reader_presses_.empty() || reader_press_call_ != 0) return;
  reader_press_call_ = backend::Platform().CallLater(0, [this] {
    reader_press_call_ = 0;
    ReaderPressNext();
  });
}

void TForm::ReaderPressNext() {
  // A message opened by the press before: the rest waits for it to close (ReaderPressesResume).
  if (reader_presses_.empty() || Application->ModalMessageOpen()) return;
  const std::size_t id = reader_presses_.front();
  reader_presses_.pop_front();
  // The next one's turn is asked for first: a message this press opens runs the loop, and the
  // next waits for it to close.
  ReaderPressesResume();
  if (TControl* control = Pressable(id)) PressWithKeys(*control);
}

void TForm::ReaderChanged(const TControl& control, backend::AccessibleChange change) {
  const auto found = std::find(controls_.begin(), controls_.end(), &control);
  if (found == controls_.end()) return;
  native_->AccessibleChanged(static_cast<std::size_t>(found - controls_.begin()), change);
  if (change == backend::AccessibleChange::State) NoteReaderNews(control);
}

void TForm::NoteReaderNews(const TControl& control) {
  const TAccessibleRole role = control.ReaderRole();
  if (role == TAccessibleRole::arIndicator) shows_news_ = true;
  if (role != TAccessibleRole::arIndicator && role != TAccessibleRole::arToggleButton) return;
  Application->ScheduleReaderNews();
}

std::string TForm::TakeReaderNews() {
  const bool shows = std::exchange(shows_news_, false);
  const bool appeared = std::exchange(appeared_news_, false);
  std::vector<core::OnOff> switched;
  std::vector<core::OnOff> toggles;
  std::vector<core::OnOff> indicators;
  for (const TControl* control : ReadingOrder()) {
    const TAccessibleRole role = control->ReaderRole();
    if (role != TAccessibleRole::arIndicator && role != TAccessibleRole::arToggleButton) continue;
    const bool on = control->ReaderChecked();
    const core::OnOff item{control->ReaderName(), on};
    const auto [told, first] = told_on_.try_emplace(control, on);
    if (role == TAccessibleRole::arIndicator) {
      indicators.push_back(item);
    } else {
      toggles.push_back(item);
      if (!first && told->second != on) switched.push_back(item);
    }
    told->second = on;
  }
  if (!native_->Visible()) return {};
  std::vector<std::string> said;
  if (appeared) said.push_back(core::AppearedNews(ReaderName()));
  said.push_back(core::SwitchedNews(ReaderName(), switched, toggles));
  if ((shows || appeared) && !indicators.empty()) {
    said.push_back(core::ShowsNews(ReaderName(), indicators));
  }
  std::string text;
  for (const std::string& sentence : said) {
    if (sentence.empty()) continue;
    if (!text.empty()) text += ' ';
    text += sentence;
    // One sentence after the other, each closed, so that a reader pauses between them.
    if (text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
  }
  return text;
}

void TForm::PressWithKeys(TControl& control) {
  Application->active_form_ = this;
  HideHint();
  const TPoint middle{control.GetWidth() / 2, control.GetHeight() / 2};
  control.MouseDown(mbLeft, ssLeft, middle.x, middle.y);
  // A message the press opened has closed again by now; the release comes all the same, as it
  // does for a press of the mouse that a message ended.
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end()) return;
  control.MouseUp(mbLeft, 0, middle.x, middle.y);
}

bool TForm::KeyDown(TKey key, TShiftState shift, bool repeat) {
  if (Application->ModalMessageOpen()) return false;
  // The keys go to the form that has them, whichever of the game's windows the platform gave
  // them to.
  TForm* target = Application->KeyboardForm();
  if (target == nullptr) target = this;
  if (key == TKey::F6) return repeat || target->HandKeyboardOn((shift & ssShift) != 0);
  return target->Key(key, shift, repeat);
}

void TForm::TakeKeys() {
  TForm* before = Application->keyboard_form_;
  Application->keyboard_form_ = this;
  for (TForm* form : {before, this}) {
    if (form == nullptr) continue;
    if (TControl* active = form->ActiveControl()) form->InvalidateRect(FocusRingArea(*active));
  }
  // The platform's focus follows, and readers with it; its word on the focus comes later.
  if (!window_focused_) native_->TakeKeyboard();
}

bool TForm::HandKeyboardOn(bool back) {
  // To the next of the shown forms, round from the last to the first: the keys can reach every
  // disc, also one that the platform would not give the keyboard to.
  std::vector<TForm*> shown;
  for (TForm* form : Application->Forms()) {
    if (form->native_->Visible()) shown.push_back(form);
  }
  const auto here = std::find(shown.begin(), shown.end(), this);
  if (shown.size() < 2 || here == shown.end()) return false;
  const std::size_t at = static_cast<std::size_t>(here - shown.begin());
  TForm* next = shown.at(back ? (at + shown.size() - 1) % shown.size() : (at + 1) % shown.size());
  ShowFocusRing(true);
  next->TakeKeys();
  if (next->ActiveControl() == nullptr) {
    const std::vector<TControl*> order = next->TabOrder();
    if (!order.empty()) next->Focus(order.front());
  } else {
    next->Focus(next->ActiveControl());
  }
  return true;
}

TControl* TForm::ArrowTarget(const std::vector<TControl*>& among, TKey key) const {
  TControl* active = ActiveControl();
  const auto here = std::find(among.begin(), among.end(), active);
  if (here == among.end() || among.size() < 2) return nullptr;
  const std::size_t at = static_cast<std::size_t>(here - among.begin());
  const std::size_t n = among.size();
  const auto middle = [](const TControl& c) {
    const TRect box = c.BoundsRect();
    return TPoint{box.left + box.right, box.top + box.bottom};  // twice the middle: whole numbers
  };
  const TPoint from = middle(*active);
  const TPoint way = key == TKey::Left    ? TPoint{-1, 0}
                     : key == TKey::Right ? TPoint{1, 0}
                     : key == TKey::Up    ? TPoint{0, -1}
                                          : TPoint{0, 1};
  // The neighbour whose direction is nearest to the arrow's, of those that lie that way at all;
  // of two as near, the closer one (the ring's own neighbour, in a row), then the next in turn.
  TControl* best = nullptr;
  double bestAim = 0;
  double bestDistance = 0;
  for (TControl* neighbour : {among[(at + 1) % n], among[(at + n - 1) % n]}) {
    const TPoint to = middle(*neighbour);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double distance = std::hypot(dx, dy);
    const double along = dx * way.x + dy * way.y;
    if (along <= 0 || distance == 0) continue;
    const double aim = along / distance;
    if (best == nullptr || aim > bestAim + 1e-9 ||
        (aim > bestAim - 1e-9 && distance < bestDistance)) {
      best = neighbour;
      bestAim = aim;
      bestDistance = distance;
    }
  }
  return best;
}

bool TForm::Key(TKey key, TShiftState shift, bool repeat) {
  const std::vector<TControl*> order = TabOrder();
  TControl* active = ActiveControl();
  const auto at = [&](const std::vector<TControl*>& among) {
    const auto found = std::find(among.begin(), among.end(), active);
    return found == among.end() ? -1 : static_cast<int>(found - among.begin());
  };
  // The next or previous of `among`, round from the last to the first; the first (or the last)
  // where none of them has the focus yet.
  const auto step = [&](const std::vector<TControl*>& among, bool back) {
    const int count = static_cast<int>(among.size());
    const int now = at(among);
    const int next = now < 0 ? (back ? count - 1 : 0) : (now + (back ? count - 1 : 1)) % count;
    ShowFocusRing(true);
    Focus(among.at(static_cast<std::size_t>(next)));
    return true;
  };
  switch (key) {
    case TKey::Tab:
      if (order.empty() || (shift & (ssAlt | ssCtrl)) != 0) return false;
      return step(order, (shift & ssShift) != 0);
    case TKey::Left:
    case TKey::Up:
    case TKey::Right:
    case TKey::Down: {
      if (order.empty()) return false;
      // Round the controls of the focused one's kind, as they stand on the disc (the ring of
      // lamps), to the neighbour that lies the way the arrow points: Right goes right on the
      // top of the ring and on its bottom alike; at the ring's far end that way it stays.
      std::vector<TControl*> kind;
      for (TControl* control : order) {
        if (active == nullptr || typeid(*control) == typeid(*active)) kind.push_back(control);
      }
      if (active == nullptr || std::find(kind.begin(), kind.end(), active) == kind.end()) {
        return step(kind, key == TKey::Left || key == TKey::Up);
      }
      ShowFocusRing(true);
      if (TControl* next = ArrowTarget(kind, key)) Focus(next);
      return true;
    }
    case TKey::Space:
    case TKey::Return:
      if (active == nullptr) return false;
      // A key held down presses once, as a held mouse button does: its repeats are the game's
      // and do nothing.
      if (repeat) return true;
      ShowFocusRing(true);
      PressWithKeys(*active);
      return true;
    default:
      return false;
  }
}

void TForm::EndPressesNoLongerHeld() {
  if (!Pressed()) return;
  const TShiftState held = backend::Platform().ButtonsHeld() & backend::kMouseButtonFlags;
  for (const TMouseButton button : {mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2}) {
    const TShiftState flag = backend::ButtonFlag(button);
    if ((captured_buttons_ & flag) == 0 || (held & flag) != 0) continue;
    TControl* target = capture_;
    captured_buttons_ &= ~flag;
    if (!Pressed()) capture_ = nullptr;
    if (target == nullptr) continue;
    const TPoint at = last_pointer_ - target->BoundsRect().TopLeft();
    target->CancelPress(button, held, at.x, at.y);
  }
}

// ---------------------------------------------------------------------------------------------
// TApplication, TScreen

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  backend::NativeApplication& platform = backend::Platform();
  if (!SingleInstanceEnabled) return;
  const backend::InstanceClaim claim = platform.ActivateRunningInstance(Title);
  // Nothing of this run has been made yet that would need to be taken down.
  switch (claim.outcome) {
    case backend::InstanceClaim::Outcome::ThisRun:
      return;
    case backend::InstanceClaim::Outcome::CameForward:
      std::exit(0);
    case backend::InstanceClaim::Outcome::Failed:
      FatalStartError(claim.why);
  }
}

void TApplication::AddForm(TForm* form) {
  if (main_form_ == nullptr) {
    main_form_ = form;
    if (!Title.empty()) form->Native().StandForApplication(Title);
  } else {
    form->Native().BelongTo(main_form_->Native());
  }
  try {
    form->LoadFromResource();
  } catch (const EFormDefinitionError& error) {
    FatalStartError(error.what());
  }
}

void TApplication::ScheduleReaderNews() {
  if (news_call_ != 0) return;
  news_call_ = backend::Platform().CallLater(0, [this] {
    news_call_ = 0;
    TellReaderNews();
  });
}

void TApplication::TellReaderNews() {
  if (news_call_ != 0) backend::Platform().Cancel(news_call_);
  news_call_ = 0;
  std::string text;
  for (TForm* form : Forms()) {
    const std::string news = form->TakeReaderNews();
    if (news.empty()) continue;
    if (!text.empty()) text += ' ';
    text += news;
  }
  if (text.empty()) return;
  // Told where the keys are: readers listen best to the window they are in.
  TForm* teller =
      keyboard_form_ != nullptr && keyboard_form_->native_->Visible() ? keyboard_form_ : main_form_;
  if (teller != nullptr) teller->native_->Announce(text);
}

void TApplication::Run() {
  if (main_form_ == nullptr) return;
  main_form_->Show();
  backend::Platform().Run();
  // The windows are destroyed with the application, before the process ends.
  DestroyForms();
}

void TApplication::Terminate() {
  backend::Platform().Quit();
}

void TApplication::DestroyForms() {
  main_form_ = nullptr;
  active_form_ = nullptr;
  if (news_call_ != 0) backend::Platform().Cancel(news_call_);
  news_call_ = 0;
  DestroyComponents();
}

std::vector<TForm*> TApplication::Forms() const {
  std::vector<TForm*> forms;
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* form = dynamic_cast<TForm*>(Components(i))) forms.push_back(form);
  }
  return forms;
}

int TScreen::GetWidth() const {
  return backend::Platform().ScreenRect().Width();
}

int TScreen::GetHeight() const {
  return backend::Platform().ScreenRect().Height();
}

namespace core {

TForm* FormOfHandle(THandle handle) {
  const auto found = HandleRegistry().find(handle);
  return found == HandleRegistry().end() ? nullptr : found->second;
}

bool SetWindowColorKey(THandle handle, std::optional<TColor> key) {
  TForm* form = FormOfHandle(handle);
  if (form == nullptr) return false;
  form->Native().SetColorKey(key ? std::optional<TPixel>(ColorToPixel(*key)) : std::nullopt);
  return true;
}

}  // namespace core
}  // namespace toolkit
