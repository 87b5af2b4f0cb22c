// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core on a desktop of several monitors: a form that asks for the desktop's centre starts
// wholly on one monitor, and a message or a hint is kept in the work area of the monitor that
// holds the disc it belongs to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FakePlatform.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"

namespace {

using namespace toolkit;  // NOLINT(google-build-using-namespace)
using core_testing::FakePlatform;
using toolkit::core::Monitor;

// A disc at the left of a wider white window, as the board is: what the player sees of it is
// the disc alone.
class TDiscForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TDiscForm"; }
};

const char* const kDefinition = R"({
  "class": "TDiscForm",
  "properties": {"ClientWidth": 600, "ClientHeight": 500, "Color": "clWhite",
                 "Position": "poDesktopCenter"},
  "controls": [
    {"class": "TShape", "name": "Disc", "properties": {"Left": 0, "Top": 0, "Width": 400,
     "Height": 400, "Shape": "stCircle", "Brush": {"Color": "clGreen"}}},
    {"class": "TLabel", "name": "Tip", "properties": {"Left": 100, "Top": 100, "Width": 60,
     "Height": 20, "Caption": "hint", "Hint": "Ein Hinweis", "ShowHint": true}},
    {"class": "TShape", "name": "Away", "properties": {"Left": 500, "Top": 0, "Width": 10,
     "Height": 10, "Visible": false}}
  ]})";

// Monitors of 1920 x 1080, each with its own 40-px task bar along the bottom.
Monitor FullHd(int left, int top, bool primary = false) {
  return {{left, top, left + 1920, top + 1080}, {left, top, left + 1920, top + 1040}, primary};
}

class MonitorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform().Reset();
    core_testing::Definitions()["TDiscForm"] = kDefinition;
    RequireDerivedFormResource = true;
    Application->Initialize();
  }
  void TearDown() override { Application->DestroyForms(); }
  static FakePlatform& platform() { return FakePlatform::Get(); }
  // A disc form, shown.
  static TDiscForm* Shown() {
    TDiscForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    return form;
  }
  // The work area the next message asked for at `at` is kept in.
  static TRect MessageArea(TPoint at) {
    TRect area;
    platform().onMessage = [&area](const backend::MessageRequest& request) {
      area = request.workArea;
      return 0;
    };
    MessageDlgPos("Prima", mtInformation, mbOK, 0, at.x, at.y);
    return area;
  }
};

TEST_F(MonitorsTest, AFormCentredOnTheDesktopStartsWhollyOnOneMonitor) {
  struct Case {
    const char* what;
    std::vector<Monitor> monitors;
    TPoint topLeft;
  };
  const Case cases[] = {
      // Centred on the desktop it would stand across their edge, at 1620.
      {"two side by side: on the primary",
       {FullHd(0, 0, true), FullHd(1920, 0)},
       {(1920 - 600) / 2, (1080 - 500) / 2}},
      {"three in a row: on the middle one, at the desktop's centre",
       {FullHd(0, 0, true), FullHd(1920, 0), FullHd(3840, 0)},
       {1920 + (1920 - 600) / 2, (1080 - 500) / 2}},
  };
  for (const Case& c : cases) {
    platform().monitors = c.monitors;
    TDiscForm* form = Shown();
    EXPECT_EQ((TPoint{form->GetLeft(), form->GetTop()}), c.topLeft) << c.what;
    Application->DestroyForms();
  }
}

TEST_F(MonitorsTest, AMessageIsKeptOnTheMonitorOfTheDiscItIsAskedFor) {
  const std::vector<Monitor> two = {FullHd(0, 0, true), FullHd(1920, 0)};
  platform().monitors = two;
  TDiscForm* board = Shown();
  TDiscForm* pattern = Shown();
  pattern->Hide();

  // Wholly on the second monitor, and low: the message below the disc belongs there.
  board->Left = 3120;
  board->Top = 710;
  EXPECT_EQ(MessageArea({3230, 1115}), two.at(1).workArea);
  // Across the edge: most of the window on the second monitor, but most of the disc on the
  // first, which is the one the player sees it on.
  board->Left = 1920 - 250;
  EXPECT_EQ(MessageArea({1920 - 140, 1115}), two.at(0).workArea);
  board->Left = 1920 - 150;
  EXPECT_EQ(MessageArea({1920 - 40, 1115}), two.at(1).workArea);

  // Asked for on the pattern disc, which stands on the first monitor, while the board that was
  // pressed stands on the second: the pattern disc's monitor.
  board->Left = 3000;
  board->Top = 200;
  pattern->Show();
  pattern->Left = 500;
  pattern->Top = 200;
  EXPECT_EQ(MessageArea({750, 605}), two.at(0).workArea);
  // On no disc: the monitor at the point.
  EXPECT_EQ(MessageArea({2500, 900}), two.at(1).workArea);
}

TEST_F(MonitorsTest, AHintIsKeptOnTheMonitorOfItsDisc) {
  const std::vector<Monitor> two = {FullHd(0, 0, true), FullHd(1920, 0)};
  platform().monitors = two;
  TDiscForm* board = Shown();
  board->Left = 3120;
  board->Top = 300;
  backend::WindowEvents& events = platform().windows.back()->events;
  events.MouseMove(0, {130, 110});
  platform().Advance(600);
  ASSERT_TRUE(platform().hint);
  EXPECT_EQ(platform().hintAt, (TPoint{3250, 410}));
  EXPECT_EQ(platform().hintArea, two.at(1).workArea);
}

}  // namespace
