// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core's own rules for the mouse and the screen, on the tests' platform: which control gets
// a press, a move and a release; hints and pointer shapes; a press cut off by a message; what a
// form paints; where it first shows.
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

// Two overlapping boxes, A below B, and a button; every handler writes what it got.
class TInputForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TInputForm"; }
  TShape* ShapeA = nullptr;
  TShape* ShapeB = nullptr;
  TLabel* Tip = nullptr;
  std::vector<std::string> log;
  std::function<void()> onPressA;

  void Down(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int X, int Y) {
    Write("down", Sender, static_cast<int>(Button), X, Y);
    if (Sender == ShapeA && onPressA) onPressA();
  }
  void Up(TObject* Sender, TMouseButton Button, TShiftState /*Shift*/, int X, int Y) {
    Write("up", Sender, static_cast<int>(Button), X, Y);
  }
  void Moved(TObject* Sender, TShiftState /*Shift*/, int X, int Y) {
    Write("move", Sender, -1, X, Y);
  }
  void Clicked(TObject* Sender) { Write("click", Sender, -1, 0, 0); }

 protected:
  void Publish(TPublisher& p) override {
    p.Field("ShapeA", ShapeA);
    p.Field("ShapeB", ShapeB);
    p.Field("Tip", Tip);
    p.Method("Down", &TInputForm::Down);
    p.Method("Up", &TInputForm::Up);
    p.Method("Moved", &TInputForm::Moved);
    p.Method("Clicked", &TInputForm::Clicked);
  }

 private:
  void Write(const char* what, TObject* sender, int button, int x, int y) {
    std::ostringstream out;
    out << what << " " << dynamic_cast<TComponent*>(sender)->GetName();
    if (button >= 0) out << " b" << button;
    if (std::string(what) != "click") out << " " << x << "," << y;
    log.push_back(out.str());
  }
};

const char* const kDefinition = R"({
  "class": "TInputForm",
  "properties": {"ClientWidth": 200, "ClientHeight": 100, "Color": "clWhite",
                 "Position": "poDesktopCenter"},
  "controls": [
    {"class": "TShape", "name": "ShapeA", "properties": {"Left": 10, "Top": 10, "Width": 50,
     "Height": 50, "Shape": "stCircle", "Brush": {"Color": "clYellow"},
     "Pen": {"Color": "clMaroon", "Width": 4}, "OnMouseDown": "Down", "OnMouseUp": "Up",
     "OnMouseMove": "Moved", "OnClick": "Clicked"}},
    {"class": "TShape", "name": "ShapeB", "properties": {"Left": 40, "Top": 10, "Width": 50,
     "Height": 50, "Brush": {"Color": "clRed"}, "OnMouseDown": "Down", "OnMouseUp": "Up",
     "OnMouseMove": "Moved"}},
    {"class": "TLabel", "name": "Tip", "properties": {"Left": 120, "Top": 10, "Width": 60,
     "Height": 20, "Caption": "hint", "Hint": "Ein Hinweis", "ShowHint": true,
     "Cursor": "crHandPoint", "Transparent": false, "Color": "clBlue"}},
    {"class": "TButton", "name": "Push", "properties": {"Left": 10, "Top": 70, "Width": 40,
     "Height": 20, "Caption": "push"}}
  ]})";

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform().Reset();
    core_testing::Definitions()["TInputForm"] = kDefinition;
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(form_);
    form_->Show();
    window_ = platform().windows.back();
  }
  void TearDown() override {
    Application->DestroyForms();
    form_ = nullptr;
  }
  static FakePlatform& platform() { return FakePlatform::Get(); }
  backend::WindowEvents& Events() { return window_->events; }
  void Down(TMouseButton b, TPoint p) { Events().MouseDown(b, 0, p); }
  void Up(TMouseButton b, TPoint p) { Events().MouseUp(b, 0, p); }
  void MoveTo(TPoint p) { Events().MouseMove(0, p); }
  std::vector<std::string> TakeLog() { return std::exchange(form_->log, {}); }

  TInputForm* form_ = nullptr;
  FakeWindow* window_ = nullptr;
};

TEST_F(InputTest, APressGoesToTheTopmostControlAndKeepsItUntilTheLastButtonIsUp) {
  // 45,20 lies in both boxes: B was created later and lies above A.
  Down(mbLeft, {45, 20});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down ShapeB b0 5,10"}));
  Up(mbLeft, {45, 20});
  TakeLog();
  // Pressed on A, moved over B and off the window: A gets it all, in its own coordinates.
  Down(mbLeft, {20, 20});
  MoveTo({70, 30});
  Down(mbRight, {70, 30});
  MoveTo({250, -20});
  Up(mbLeft, {250, -20});
  MoveTo({240, -10});
  Up(mbRight, {70, 30});
  MoveTo({70, 30});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down ShapeA b0 10,10", "move ShapeA 60,20",
                                                 "down ShapeA b1 60,20", "move ShapeA 240,-30",
                                                 // released outside its box: no click
                                                 "up ShapeA b0 240,-30", "move ShapeA 230,-20",
                                                 "up ShapeA b1 60,20",
                                                 // free again: a move goes where the pointer is
                                                 "move ShapeB 30,20"}));
}

TEST_F(InputTest, AClickIsALeftPressAndReleaseInsideTheControl) {
  Down(mbLeft, {20, 20});
  Up(mbLeft, {25, 25});
  Down(mbRight, {20, 20});
  Up(mbRight, {20, 20});
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"down ShapeA b0 10,10", "click ShapeA", "up ShapeA b0 15,15",
                                      "down ShapeA b1 10,10", "up ShapeA b1 10,10"}));
  // A release whose press the form never saw goes to the control under the pointer.
  Up(mbLeft, {20, 20});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"up ShapeA b0 10,10"}));
  // Nothing at the point: nobody.
  Down(mbLeft, {150, 80});
  Up(mbLeft, {150, 80});
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InputTest, HiddenControlsAreNeitherHitNorPainted) {
  form_->ShapeB->Visible = false;
  EXPECT_EQ(form_->ControlAtPos({45, 20}), form_->ShapeA);
  window_->PaintInvalidated();
  window_->Repaint({0, 0, 200, 100});
  EXPECT_EQ(window_->Pixel({75, 20}), 0xFFFFFFU) << "B's box shows the form's white";
  form_->ShapeB->Visible = true;
  window_->PaintInvalidated();
  EXPECT_EQ(window_->Pixel({75, 20}), 0xFF0000U) << "B paints red";
}

TEST_F(InputTest, AFormPaintsItsColourThenItsControlsBottomUp) {
  window_->Repaint({0, 0, 200, 100});
  EXPECT_EQ(window_->Pixel({0, 0}), 0xFFFFFFU);
  EXPECT_EQ(window_->Pixel({10, 10}), 0xFFFFFFU) << "A's box corner: not painted";
  EXPECT_EQ(window_->Pixel({11, 35}), 0x800000U) << "A's pen, at the left of its circle";
  EXPECT_EQ(window_->Pixel({20, 35}), 0xFFFF00U) << "A's fill";
  EXPECT_EQ(window_->Pixel({45, 35}), 0xFF0000U) << "B over A";
  EXPECT_EQ(window_->Pixel({175, 25}), 0x0000FFU) << "the label's own background...";
  EXPECT_EQ(window_->Pixel({121, 11}), 0x000000U) << "...and its text at its top-left";
  // A change of colour paints the control again, where it is, and nothing else.
  window_->invalidated = {};
  form_->ShapeA->Brush.Color = clLime;
  EXPECT_EQ(window_->invalidated, (TRect{10, 10, 60, 60}));
  window_->PaintInvalidated();
  EXPECT_EQ(window_->Pixel({20, 35}), 0x00FF00U);
}

TEST_F(InputTest, AHintShowsOnceThePointerRestsAndGoesWhenItLeaves) {
  MoveTo({130, 15});
  EXPECT_EQ(window_->cursor, crHandPoint);
  platform().Advance(400);
  EXPECT_FALSE(platform().hint) << "not before the pointer has rested a while";
  platform().Advance(200);
  ASSERT_TRUE(platform().hint);
  EXPECT_EQ(*platform().hint, "Ein Hinweis");
  EXPECT_EQ(platform().hintAt, (window_->position + TPoint{130, 15}));
  MoveTo({150, 80});
  EXPECT_FALSE(platform().hint) << "off the label";
  EXPECT_EQ(window_->cursor, crDefault);
  // Back on it: shown again, and gone by itself after a while.
  MoveTo({125, 12});
  platform().Advance(600);
  EXPECT_TRUE(platform().hint);
  platform().Advance(6000);
  EXPECT_FALSE(platform().hint);
  // A press hides it, and a pointer that leaves the window before the pause is up gets none.
  MoveTo({150, 80});
  MoveTo({130, 15});
  platform().Advance(600);
  ASSERT_TRUE(platform().hint);
  Down(mbLeft, {130, 15});
  EXPECT_FALSE(platform().hint);
  Up(mbLeft, {130, 15});
  MoveTo({150, 80});
  MoveTo({130, 15});
  Events().MouseLeave();
  platform().Advance(1000);
  EXPECT_FALSE(platform().hint);
}

// The window is to watch for the pointer's leave only while a leave changes something: a hint
// on its way or shown, a control that looks otherwise under the pointer. Anywhere else a leave
// changes nothing, and a platform that must look again and again for it (Wine) does not look.
TEST_F(InputTest, TheWindowWatchesForTheLeaveOnlyWhileALeaveChangesSomething) {
  enum Act { kMove, kWait, kPress, kRelease, kLeave };
  struct Step {
    const char* what;
    Act act;
    TPoint at;  // where the pointer moves, presses or lets go; for kWait, x milliseconds
    bool watching;
  };
  const Step steps[] = {
      {"on a shape", kMove, {20, 20}, false},
      {"on the label, its hint on its way", kMove, {130, 15}, true},
      {"its hint shown", kWait, {600, 0}, true},
      {"its hint gone by itself", kWait, {6000, 0}, false},
      {"on the button, which shows the pointer over it", kMove, {20, 80}, true},
      {"on the bare form", kMove, {195, 95}, false},
      {"on the label again", kMove, {125, 12}, true},
      {"pressed there, which hides its hint", kPress, {125, 12}, false},
      {"let go", kRelease, {125, 12}, false},
      {"on the button again", kMove, {30, 75}, true},
      {"off the window", kLeave, {}, false},
  };
  for (const Step& step : steps) {
    switch (step.act) {
      case kMove:
        MoveTo(step.at);
        break;
      case kWait:
        platform().Advance(step.at.x);
        break;
      case kPress:
        Down(mbLeft, step.at);
        break;
      case kRelease:
        Up(mbLeft, step.at);
        break;
      case kLeave:
        Events().MouseLeave();
        break;
    }
    EXPECT_EQ(window_->watchingLeave, step.watching) << step.what;
  }
}

TEST_F(InputTest, AMessageOpenedByAPressTakesNoInputAndEndsThePressIfItsButtonWentUp) {
  form_->onPressA = [] { MessageDlgPos("Fertig", mtInformation, mbOK, 0, 5, 6); };
  platform().onMessage = [this](const backend::MessageRequest& request) {
    EXPECT_EQ(request.title, "Information");
    EXPECT_EQ(request.text, "Fertig");
    EXPECT_EQ(request.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(request.frameTopLeft, (TPoint{5, 6}));
    EXPECT_EQ(request.owner, &form_->Native());
    // The player goes on clicking the window while the message is open, and lets go.
    Down(mbLeft, {45, 20});
    MoveTo({70, 30});
    Up(mbLeft, {45, 20});
    platform().held = 0;
    return 0;
  };
  platform().held = ssLeft;
  Down(mbLeft, {20, 20});
  // The release went to the message: the pressed control gets it once the message is gone,
  // where the pointer last was, and it is no click.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down ShapeA b0 10,10", "up ShapeA b0 10,10"}));
  MoveTo({30, 30});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"move ShapeA 20,20"}))
      << "a move is a move again, not a drag";
}

TEST_F(InputTest, APressStillHeldThroughAMessageStaysWithItsControl) {
  form_->onPressA = [first = true]() mutable {
    if (std::exchange(first, false)) MessageDlgPos("Fertig", mtInformation, mbOK, 0, 5, 6);
  };
  platform().held = ssRight;
  Down(mbRight, {20, 20});
  TakeLog();
  // Still held after the message: the next press and the releases go where the first one did.
  Down(mbLeft, {45, 20});
  Up(mbLeft, {45, 20});
  Up(mbRight, {45, 20});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"down ShapeA b0 35,10", "click ShapeA",
                                                 "up ShapeA b0 35,10", "up ShapeA b1 35,10"}));
}

TEST_F(InputTest, AFormIsCentredOnItsFirstShowingAndTheMainFormsCloseEndsTheLoop) {
  EXPECT_EQ(window_->position, (TPoint{(1280 - 200) / 2, (1024 - 100) / 2}));
  form_->Left = 3;
  form_->Hide();
  form_->Show();
  EXPECT_EQ(form_->GetLeft(), 3) << "only the first showing centres";
  EXPECT_TRUE(window_->visible);
  form_->Close();
  EXPECT_FALSE(window_->visible);
  EXPECT_EQ(platform().quits, 1);
}

}  // namespace
