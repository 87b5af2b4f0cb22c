// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core's own rules for the keyboard, on the tests' platform: which control Tab, Shift+Tab
// and the arrows give the focus to, what Space and Return press, and the ring that shows the
// focus once the keys are in use and goes with a press of the mouse.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/FakePlatform.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"

namespace {

using namespace toolkit;  // NOLINT(google-build-using-namespace)
using core_testing::FakePlatform;
using core_testing::FakeWindow;

// Three round lamps in a row, a label that is pressed to end, a label that is only text, and a
// push button that starts hidden; the disc under them takes no focus.
class TKeysForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TKeysForm"; }
  TShape *Disc = nullptr, *Lamp1 = nullptr, *Lamp2 = nullptr, *Lamp3 = nullptr;
  TLabel *Quit = nullptr, *Text = nullptr;
  TButton* Hidden = nullptr;
  std::vector<std::string> log;
  std::function<void()> onDownLamp3;

  void Down(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int X, int Y) {
    Write("down", Sender, Button, X, Y);
    if (Sender == Lamp3 && onDownLamp3) onDownLamp3();
  }
  void Up(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int X, int Y) {
    Write("up", Sender, Button, X, Y);
  }
  void Clicked(TObject* Sender) {
    log.push_back("click " + dynamic_cast<TComponent*>(Sender)->GetName());
  }

 protected:
  void Publish(TPublisher& p) override {
    p.Field("Disc", Disc);
    p.Field("Lamp1", Lamp1);
    p.Field("Lamp2", Lamp2);
    p.Field("Lamp3", Lamp3);
    p.Field("Quit", Quit);
    p.Field("Text", Text);
    p.Field("Hidden", Hidden);
    p.Method("Down", &TKeysForm::Down);
    p.Method("Up", &TKeysForm::Up);
    p.Method("Clicked", &TKeysForm::Clicked);
  }

 private:
  void Write(const char* what, TObject* sender, TMouseButton button, int x, int y) {
    std::ostringstream out;
    out << what << " " << dynamic_cast<TComponent*>(sender)->GetName() << " b"
        << static_cast<int>(button) << " " << x << "," << y;
    log.push_back(out.str());
  }
};

const char* const kDefinition = R"({
  "class": "TKeysForm",
  "properties": {"ClientWidth": 300, "ClientHeight": 120, "Color": "clWhite",
                 "Caption": "Keys", "AccessibleName": "Tasten"},
  "controls": [
    {"class": "TShape", "name": "Disc", "properties": {"Left": 0, "Top": 0, "Width": 300,
     "Height": 120, "Brush": {"Color": "clGreen"}, "OnMouseDown": "Down"}},
    {"class": "TShape", "name": "Lamp1", "properties": {"Left": 10, "Top": 10, "Width": 40,
     "Height": 40, "Shape": "stCircle", "TabStop": true, "OnMouseDown": "Down",
     "OnMouseUp": "Up", "AccessibleRole": "arToggleButton", "AccessibleName": "Lampe 1",
     "AccessibleOnColor": "clYellow"}},
    {"class": "TShape", "name": "Lamp2", "properties": {"Left": 70, "Top": 10, "Width": 40,
     "Height": 40, "Shape": "stCircle", "TabStop": true, "OnMouseDown": "Down",
     "OnMouseUp": "Up"}},
    {"class": "TShape", "name": "Lamp3", "properties": {"Left": 130, "Top": 10, "Width": 40,
     "Height": 40, "Shape": "stCircle", "TabStop": true, "OnMouseDown": "Down",
     "OnMouseUp": "Up"}},
    {"class": "TLabel", "name": "Text", "properties": {"Left": 10, "Top": 70, "Width": 60,
     "Height": 20, "Caption": "text"}},
    {"class": "TLabel", "name": "Quit", "properties": {"Left": 200, "Top": 70, "Width": 60,
     "Height": 30, "Caption": "Ende", "TabStop": true, "OnClick": "Clicked",
     "AccessibleRole": "arButton"}},
    {"class": "TButton", "name": "Hidden", "properties": {"Left": 200, "Top": 10, "Width": 60,
     "Height": 25, "Caption": "hidden", "Visible": false, "OnClick": "Clicked"}}
  ]})";

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform().Reset();
    core_testing::Definitions()["TKeysForm"] = kDefinition;
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(form_);
    form_->Show();
    window_ = platform().windows.back();
    Events().FocusChanged(true);
    window_->PaintInvalidated();
  }
  void TearDown() override {
    Application->DestroyForms();
    form_ = nullptr;
  }
  static FakePlatform& platform() { return FakePlatform::Get(); }
  backend::WindowEvents& Events() { return window_->events; }
  bool Key(TKey key, TShiftState shift = 0, bool repeat = false) {
    return Events().KeyDown(key, shift, repeat);
  }
  [[nodiscard]] std::string Focused() const {
    return form_->ActiveControl() == nullptr ? "none" : form_->ActiveControl()->GetName();
  }
  std::vector<std::string> TakeLog() { return std::exchange(form_->log, {}); }
  // The pixels of the form as it shows them now.
  std::vector<TPixel> Shown() {
    window_->PaintInvalidated();
    const auto pixels = window_->pixels.Pixels();
    return {pixels.begin(), pixels.end()};
  }

  TKeysForm* form_ = nullptr;
  FakeWindow* window_ = nullptr;
};

TEST_F(KeysTest, TabGoesThroughTheVisibleTabStopsInTheOrderTheyWereMadeAndRoundAgain) {
  EXPECT_EQ(Focused(), "none") << "no control has the focus before a key gives it";
  struct Step {
    TKey key;
    TShiftState shift;
    const char* focused;
  };
  const Step steps[] = {
      {TKey::Tab, 0, "Lamp1"},
      {TKey::Tab, 0, "Lamp2"},
      {TKey::Tab, 0, "Lamp3"},
      {TKey::Tab, 0, "Quit"},
      {TKey::Tab, 0, "Lamp1"},
      {TKey::Tab, ssShift, "Quit"},
      {TKey::Tab, ssShift, "Lamp3"},
      // The arrows go to the lamp that lies that way, and at the row's end stay there.
      {TKey::Right, 0, "Lamp3"},
      {TKey::Left, 0, "Lamp2"},
      {TKey::Left, 0, "Lamp1"},
      {TKey::Left, 0, "Lamp1"},
      {TKey::Down, 0, "Lamp1"},
      {TKey::Right, 0, "Lamp2"},
      {TKey::Up, 0, "Lamp2"},
      {TKey::Tab, 0, "Lamp3"},
      {TKey::Tab, 0, "Quit"},
      {TKey::Right, 0, "Quit"},
      {TKey::Left, 0, "Quit"},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Key(s.key, s.shift));
    EXPECT_EQ(Focused(), s.focused) << "after key " << static_cast<int>(s.key);
  }
  // Keys the form has no use for are the platform's; Ctrl+Tab and Alt+Tab too.
  EXPECT_FALSE(Key(TKey::Escape));
  EXPECT_FALSE(Key(TKey::Other));
  EXPECT_FALSE(Key(TKey::Tab, ssCtrl));
  EXPECT_FALSE(Key(TKey::Tab, ssAlt));
  EXPECT_EQ(Focused(), "Quit");
  // A control hidden while it has the focus gives it up; the next Tab starts from the first.
  form_->Quit->Visible = false;
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(Key(TKey::Tab));
  EXPECT_EQ(Focused(), "Lamp1");
  // A push button takes its turn of itself once it is shown.
  form_->Hidden->Visible = true;
  EXPECT_EQ(form_->TabOrder().back(), form_->Hidden);
}

TEST_F(KeysTest, SpaceAndReturnPressTheFocusedControlAsALeftClickOnItsMiddleDoes) {
  EXPECT_FALSE(Key(TKey::Space)) << "nothing has the focus yet";
  Key(TKey::Tab);
  Key(TKey::Tab);
  EXPECT_TRUE(Key(TKey::Space));
  EXPECT_TRUE(Key(TKey::Return));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Lamp2 b0 20,20", "up Lamp2 b0 20,20",
                                                 "down Lamp2 b0 20,20", "up Lamp2 b0 20,20"}));
  Key(TKey::Tab, ssShift);
  Key(TKey::Tab, ssShift);
  EXPECT_EQ(Focused(), "Quit");
  EXPECT_TRUE(Key(TKey::Return));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click Quit"}));

  // A press that opens a message: the message runs inside the press, and the release follows
  // once it is closed, as for a press of the mouse that the message ended.
  form_->onDownLamp3 = [] { MessageDlgPos("Prima", mtInformation, mbOK, 0, 0, 0); };
  bool keyDuringMessage = true;
  platform().onMessage = [&](const backend::MessageRequest&) {
    keyDuringMessage = Key(TKey::Tab);
    return 0;
  };
  Key(TKey::Left);  // from Quit, the only label: it stays
  Key(TKey::Tab);
  Key(TKey::Tab);
  Key(TKey::Tab);
  ASSERT_EQ(Focused(), "Lamp3");
  EXPECT_TRUE(Key(TKey::Space));
  EXPECT_EQ(platform().messages.size(), 1U);
  EXPECT_FALSE(keyDuringMessage) << "while a message is open, the form takes no key";
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Lamp3 b0 20,20", "up Lamp3 b0 20,20"}));
  EXPECT_EQ(Focused(), "Lamp3");
}

TEST_F(KeysTest, TheRingShowsOnlyOnceAKeyIsUsedAndGoesWithAPressOfTheMouse) {
  const std::vector<TPixel> mouse = Shown();
  Key(TKey::Tab);
  const std::vector<TPixel> ringed = Shown();
  ASSERT_NE(ringed, mouse) << "the ring shows round the focused lamp";
  // Only in the ring's area, only black, and round: not at its box's corners.
  const TRect area = TForm::FocusRingArea(*form_->Lamp1);
  int ring = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 300; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * 300 + x);
      if (ringed.at(i) == mouse.at(i)) continue;
      ++ring;
      EXPECT_TRUE(area.Contains({x, y})) << x << "," << y;
      EXPECT_EQ(ringed.at(i) & 0xFFFFFFU, 0x000000U) << x << "," << y;
    }
  }
  EXPECT_GT(ring, 100);
  EXPECT_EQ(window_->Pixel({area.left, area.top}),
            mouse.at(static_cast<std::size_t>(area.top * 300 + area.left)))
      << "the corner of the ring's area is left as it was";
  // Not while the window lacks the keyboard focus.
  Events().FocusChanged(false);
  EXPECT_EQ(Shown(), mouse);
  Events().FocusChanged(true);
  EXPECT_EQ(Shown(), ringed);
  // A press of the mouse: the pixels are a mouse player's again, the focus stays where it was.
  Events().MouseDown(mbLeft, 0, {5, 100});
  Events().MouseUp(mbLeft, 0, {5, 100});
  EXPECT_EQ(Shown(), mouse);
  EXPECT_EQ(Focused(), "Lamp1");
  // A label gets a square ring.
  Key(TKey::Tab, ssShift);
  const std::vector<TPixel> quit = Shown();
  const TRect square = TForm::FocusRingArea(*form_->Quit);
  EXPECT_EQ(quit.at(static_cast<std::size_t>(square.top * 300 + square.left)) & 0xFFFFFFU, 0U);
}

// What a screen reader is told: the form's name, the controls that have a role with their
// names, states and places, the focus; a reader's press is a press; changes are told.
TEST_F(KeysTest, AScreenReaderGetsNamesRolesStatesAndPressesAsTheKeysDo) {
  using backend::AccessibleChange;
  using backend::AccessibleItem;
  EXPECT_EQ(Events().ReaderName(), "Tasten");
  const auto items = [&] {
    std::vector<std::string> seen;
    for (const AccessibleItem& i : Events().ReaderItems()) {
      std::ostringstream out;
      out << i.name << " role" << static_cast<int>(i.role) << (i.checked ? " on" : "")
          << (i.focusable ? " focusable" : "") << (i.focused ? " focused" : "") << " "
          << i.bounds.left << "," << i.bounds.top;
      seen.push_back(out.str());
    }
    return seen;
  };
  // The disc and the lamps without a role are pictures: left out. The hidden button too.
  EXPECT_EQ(items(), (std::vector<std::string>{"Lampe 1 role3 focusable 10,10", "text role5 10,70",
                                               "Ende role2 focusable 200,70"}));
  window_->readerChanges.clear();  // what the definition's loading told
  form_->Lamp1->Brush.Color = clYellow;
  Key(TKey::Tab);
  EXPECT_EQ(items().front(), "Lampe 1 role3 on focusable focused 10,10");
  // Each change told once, under the lamp's id (its place among the form's controls).
  const std::vector<std::pair<std::size_t, AccessibleChange>> told = {{1, AccessibleChange::State},
                                                                      {1, AccessibleChange::Focus}};
  EXPECT_EQ(window_->readerChanges, told);
  window_->readerChanges.clear();
  // A press through the reader is the press of Space; only what can be pressed is.
  const auto press = [&](std::size_t id, bool taken) {
    const std::size_t before = form_->log.size();
    EXPECT_EQ(Events().ReaderPress(id), taken) << "item " << id;
    // The reader has its answer before the press: at the next turn of the event loop.
    EXPECT_EQ(form_->log.size(), before);
    platform().Advance(0);
  };
  press(1, true);
  press(4, false);  // the text: nothing, and the reader is told so
  press(5, true);   // Ende
  press(99, false);
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"down Lamp1 b0 20,20", "up Lamp1 b0 20,20", "click Quit"}));
  // What is hidden goes, and the reader is told.
  form_->Quit->Visible = false;
  EXPECT_EQ(items().size(), 2U);
  EXPECT_EQ(window_->readerChanges.back(),
            (std::pair<std::size_t, AccessibleChange>{5, AccessibleChange::Shown}));
}

// F6 hands the keys on to the game's next shown window (and Shift+F6 back), whichever window the
// platform gives the keyboard: the pattern disc can be reached although its window never takes
// the keyboard. Its first tab stop has the focus there, with the ring.
class TOtherForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TOtherForm"; }
  TButton* Next = nullptr;
  int clicks = 0;
  void Clicked(TObject* /*Sender*/) { ++clicks; }

 protected:
  void Publish(TPublisher& p) override {
    p.Field("Next", Next);
    p.Method("Clicked", &TOtherForm::Clicked);
  }
};

TEST_F(KeysTest, F6HandsTheKeysOnToTheNextShownWindowOfTheGame) {
  core_testing::Definitions()["TOtherForm"] = R"({"class": "TOtherForm",
    "properties": {"ClientWidth": 100, "ClientHeight": 50, "Color": "clWhite"},
    "controls": [{"class": "TButton", "name": "Next", "properties": {"Left": 10, "Top": 10,
      "Width": 80, "Height": 25, "Caption": "neues Muster", "OnClick": "Clicked"}}]})";
  TOtherForm* other = nullptr;
  Application->CreateForm(other);
  FakeWindow* otherWindow = platform().windows.back();
  EXPECT_FALSE(Key(TKey::F6)) << "no other window shown: F6 is the platform's";
  other->Show();
  Key(TKey::Tab);
  EXPECT_TRUE(Key(TKey::F6));
  EXPECT_EQ(other->ActiveControl(), other->Next);
  EXPECT_TRUE(other->FocusRingShown());
  EXPECT_FALSE(form_->FocusRingShown()) << "one ring, where the keys go";
  // The keys still arrive at the board's window, and go to the other form.
  EXPECT_TRUE(Key(TKey::Space));
  EXPECT_EQ(other->clicks, 1);
  EXPECT_TRUE(TakeLog().empty());
  // Back with F6 (round), where the focus was.
  EXPECT_TRUE(Key(TKey::F6, ssShift));
  EXPECT_EQ(Focused(), "Lamp1");
  EXPECT_TRUE(form_->FocusRingShown());
  // A click on the other window gives it the keyboard the platform's way: the keys are its own.
  Events().FocusChanged(false);
  otherWindow->events.FocusChanged(true);
  EXPECT_TRUE(otherWindow->events.KeyDown(TKey::Return, 0, false));
  EXPECT_EQ(other->clicks, 2);
  // No window of the game has the keyboard (a message has it): no ring anywhere.
  otherWindow->events.FocusChanged(false);
  EXPECT_FALSE(other->FocusRingShown());
  EXPECT_FALSE(form_->FocusRingShown());
}

// Every press a reader's is accepted is carried out, in order and once each, however quickly
// they come; one that comes while a message is open is refused, and those accepted before the
// message go on once it is closed.
TEST_F(KeysTest, AReadersPressesAreQueuedInOrderAndRefusedWhileAMessageIsOpen) {
  EXPECT_TRUE(Events().ReaderPress(1));
  EXPECT_TRUE(Events().ReaderPress(5));
  EXPECT_TRUE(Events().ReaderPress(1));
  EXPECT_TRUE(TakeLog().empty()) << "the reader has its answers first";
  platform().Advance(0);
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"down Lamp1 b0 20,20", "up Lamp1 b0 20,20", "click Quit",
                                      "down Lamp1 b0 20,20", "up Lamp1 b0 20,20"}));

  // The first press opens a message; the second was accepted before it and waits for it; one
  // that comes while it is open is refused.
  form_->Lamp3->TabStop = true;
  form_->Lamp3->AccessibleRole = TAccessibleRole::arToggleButton;
  form_->onDownLamp3 = [] { MessageDlgPos("Prima", mtInformation, mbOK, 0, 0, 0); };
  std::vector<std::string> seenInMessage;
  bool refusedInMessage = false;
  platform().onMessage = [&](const backend::MessageRequest&) {
    refusedInMessage = !Events().ReaderPress(1);
    platform().Advance(0);  // the message's own loop turns
    seenInMessage = form_->log;
    return 0;
  };
  EXPECT_TRUE(Events().ReaderPress(3));
  EXPECT_TRUE(Events().ReaderPress(5));
  platform().Advance(0);
  EXPECT_TRUE(refusedInMessage) << "a press while the message is open is refused";
  EXPECT_EQ(seenInMessage, (std::vector<std::string>{"down Lamp3 b0 20,20"}))
      << "nothing is pressed while the message is open";
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"down Lamp3 b0 20,20", "up Lamp3 b0 20,20", "click Quit"}));
}

// Held down, Space and Return press once: the keyboard's repeats do nothing. Tab and the arrows
// repeat as they would.
TEST_F(KeysTest, AKeyHeldDownPressesOnceAndTabAndTheArrowsRepeat) {
  Key(TKey::Tab);
  for (const TKey key : {TKey::Space, TKey::Return}) {
    EXPECT_TRUE(Key(key));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Key(key, 0, true)) << "a repeat is the game's key";
  }
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down Lamp1 b0 20,20", "up Lamp1 b0 20,20",
                                                 "down Lamp1 b0 20,20", "up Lamp1 b0 20,20"}));
  Key(TKey::Tab, 0, true);
  EXPECT_EQ(Focused(), "Lamp2");
  Key(TKey::Right, 0, true);
  EXPECT_EQ(Focused(), "Lamp3");
  // F6 held does not flip the keys to and fro.
  EXPECT_TRUE(Key(TKey::F6, 0, true));
  EXPECT_EQ(window_->keyboardTaken, 0);
}

// A click gives the keys' focus to the control it pressed, if that takes the focus at all; the
// ring stays hidden until a key is used, and then shows where the click put the focus.
TEST_F(KeysTest, AClickMovesTheFocusToTheControlItPressedWithoutTheRing) {
  const std::vector<TPixel> mouse = Shown();
  Key(TKey::Tab);
  ASSERT_EQ(Focused(), "Lamp1");
  Events().MouseDown(mbLeft, 0, {150, 30});  // Lamp3
  Events().MouseUp(mbLeft, 0, {150, 30});
  EXPECT_EQ(Focused(), "Lamp3");
  EXPECT_EQ(Shown(), mouse) << "no ring after a click";
  Events().MouseDown(mbRight, 0, {220, 80});  // Quit, with any button
  Events().MouseUp(mbRight, 0, {220, 80});
  EXPECT_EQ(Focused(), "Quit");
  Events().MouseDown(mbLeft, 0, {30, 80});  // the text takes no focus: it stays
  Events().MouseUp(mbLeft, 0, {30, 80});
  EXPECT_EQ(Focused(), "Quit");
  TakeLog();
  Key(TKey::Return);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click Quit"}))
      << "the keys press what was clicked";
  EXPECT_TRUE(form_->FocusRingShown());
}

// A definition that names its controls' tab order and the control the keys start on: the keys
// and readers go through them in that order, among the places they take.
class TPatternForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TPatternForm"; }
  void Clicked(TObject* /*Sender*/) { ++clicks; }
  int clicks = 0;

 protected:
  void Publish(TPublisher& p) override { p.Method("Clicked", &TPatternForm::Clicked); }
};

TEST_F(KeysTest, TabOrderPutsControlsInTheirPlacesAndF6StartsOnTheActiveControl) {
  core_testing::Definitions()["TPatternForm"] = R"({"class": "TPatternForm",
    "properties": {"ClientWidth": 200, "ClientHeight": 100, "Color": "clWhite",
                   "AccessibleName": "Muster", "ActiveControl": "New"},
    "controls": [
      {"class": "TShape", "name": "C", "properties": {"Left": 110, "Width": 40, "Height": 40,
       "TabStop": true, "TabOrder": 2, "AccessibleRole": "arIndicator", "AccessibleName": "c"}},
      {"class": "TShape", "name": "B", "properties": {"Left": 60, "Width": 40, "Height": 40,
       "TabStop": true, "TabOrder": 1, "AccessibleRole": "arIndicator", "AccessibleName": "b"}},
      {"class": "TLabel", "name": "Text", "properties": {"Top": 50, "Caption": "Erstelle"}},
      {"class": "TShape", "name": "A", "properties": {"Left": 10, "Width": 40, "Height": 40,
       "TabStop": true, "TabOrder": 0, "AccessibleRole": "arIndicator", "AccessibleName": "a"}},
      {"class": "TButton", "name": "New", "properties": {"Top": 60, "Left": 100, "Width": 80,
       "Height": 25, "Caption": "neu", "TabOrder": 3, "OnClick": "Clicked"}}]})";
  TPatternForm* other = nullptr;
  Application->CreateForm(other);
  FakeWindow* otherWindow = platform().windows.back();
  other->Show();
  std::vector<std::string> read;
  for (const backend::AccessibleItem& item : otherWindow->events.ReaderItems()) {
    read.push_back(item.name);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"a", "b", "Erstelle", "c", "neu"}))
      << "the numbered ones in the places the numbered ones take";
  Key(TKey::Tab);
  EXPECT_TRUE(Key(TKey::F6));
  EXPECT_EQ(other->ActiveControl()->GetName(), "New") << "F6 comes to the active control";
  EXPECT_EQ(otherWindow->keyboardTaken, 1) << "and the platform's focus with it";
  const char* const tabs[] = {"A", "B", "C", "New", "A"};
  for (const char* name : tabs) {
    Key(TKey::Tab);
    EXPECT_EQ(other->ActiveControl()->GetName(), name);
  }
  // Only shown, pressed with the keys they do nothing; the button still clicks.
  EXPECT_FALSE(otherWindow->events.ReaderPress(5)) << "a reader cannot press what is only shown";
  Key(TKey::Space);
  Key(TKey::Tab, ssShift);
  Key(TKey::Space);
  EXPECT_EQ(other->clicks, 1);
  // A click on the board takes the keys back, with the platform's focus.
  Events().FocusChanged(false);
  Events().MouseDown(mbLeft, 0, {20, 20});
  Events().MouseUp(mbLeft, 0, {20, 20});
  EXPECT_EQ(window_->keyboardTaken, 1);
  EXPECT_EQ(Focused(), "Lamp1");
}

}  // namespace
