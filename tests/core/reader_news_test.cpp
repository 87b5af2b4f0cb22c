// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a screen reader is told of its own accord: the words for what switched, for a window of
// things only shown, for a window that appeared; and when the core tells them: once a turn,
// after a press, before a message, the main window's text when the game first has the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FakePlatform.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/Translations.h"
#include "toolkit/core/Catalogue.h"
#include "toolkit/core/ReaderNews.h"

namespace {

using namespace toolkit;  // NOLINT(google-build-using-namespace)
using core::OnOff;
using core_testing::FakePlatform;
using core_testing::FakeWindow;

TEST(ReaderNewsWords, ListsSwitchesClearedWindowsAndWhatIsShown) {
  EXPECT_EQ(core::Fill("%2$s vor %1$s, %3$s", {"a", "b"}), "b vor a, %3$s");
  EXPECT_EQ(core::ListOf({}), "");
  EXPECT_EQ(core::ListOf({"a"}), "a");
  EXPECT_EQ(core::ListOf({"a", "b"}), "a und b");
  EXPECT_EQ(core::ListOf({"a", "b", "c", "d"}), "a, b, c und d");

  const std::vector<OnOff> seven = {{"Lampe 1", true},  {"Lampe 2", true},  {"Lampe 3", false},
                                    {"Lampe 4", false}, {"Lampe 5", false}, {"Lampe 6", false},
                                    {"Lampe 7", true}};
  EXPECT_EQ(core::SwitchedNews("Lampenring",
                               {{"Lampe 1", true}, {"Lampe 2", true}, {"Lampe 7", true}}, seven),
            "Lampe 1 an, Lampe 2 an und Lampe 7 an");
  EXPECT_EQ(core::SwitchedNews("Lampenring", {}, seven), "");
  std::vector<OnOff> dark = seven;
  for (OnOff& lamp : dark) lamp.on = false;
  // A press that happens to leave all dark is still told lamp by lamp; a clearing is told whole.
  EXPECT_EQ(core::SwitchedNews("Lampenring",
                               {{"Lampe 1", false}, {"Lampe 2", false}, {"Lampe 7", false}}, dark),
            "Lampe 1 aus, Lampe 2 aus und Lampe 7 aus");
  EXPECT_EQ(
      core::SwitchedNews(
          "Lampenring",
          {{"Lampe 1", false}, {"Lampe 2", false}, {"Lampe 3", false}, {"Lampe 4", false}}, dark),
      "Lampenring: alle aus");
  EXPECT_EQ(core::ShowsNews("Muster", seven), "Muster: Lampe 1, Lampe 2 und Lampe 7 an");
  EXPECT_EQ(core::ShowsNews("Muster", dark), "Muster: alle aus");
  EXPECT_EQ(core::AppearedNews("Muster"), "„Muster“ ist erschienen, F6 wechselt dorthin.");
}

// In another language the news are its own sentences (the names as the forms have translated
// them), the list of names ordered its way.
class ReaderNewsInLanguage : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage("de"); }
};

TEST_F(ReaderNewsInLanguage, IsThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* window;           // the pattern disc's name in it
    std::vector<OnOff> switched;  // three lamps, each switched by a press
    const char* switchedNews;
    const char* showsNews;
    const char* appearedNews;
  };
  const Case cases[] = {
      {"en",
       "Pattern",
       {{"Lamp 1", true}, {"Lamp 2", false}, {"Lamp 3", true}},
       "Lamp 1 on, Lamp 2 off and Lamp 3 on",
       "Pattern: Lamp 1 and Lamp 3 on",
       "“Pattern” has appeared, F6 switches to it."},
      {"pl",
       "Wzór",
       {{"Lampa 1", true}, {"Lampa 2", false}, {"Lampa 3", true}},
       "Lampa 1 zapalona, Lampa 2 zgaszona i Lampa 3 zapalona",
       "Wzór, zapalone lampy: Lampa 1 i Lampa 3",
       "Pojawił się „Wzór”, F6 przechodzi tam."},
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(core::SwitchedNews("Lampenring", c.switched, c.switched), c.switchedNews);
    EXPECT_EQ(core::ShowsNews(c.window, c.switched), c.showsNews);
    EXPECT_EQ(core::AppearedNews(c.window), c.appearedNews);
  }
}

// Three lamps that switch each other, a line of text; a second form of lamps only shown, which a
// button sets.
class TBoardForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TBoardForm"; }
  TShape *A = nullptr, *B = nullptr, *C = nullptr;
  std::function<void()> onPress;
  void Down(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
            int /*Y*/) {
    for (TShape* lamp : {A, B, C}) {
      lamp->Brush.Color = lamp->Brush.Color == clYellow ? clScrollBar : clYellow;
    }
    if (onPress) onPress();
  }

 protected:
  void Publish(TPublisher& p) override {
    p.Field("A", A);
    p.Field("B", B);
    p.Field("C", C);
    p.Method("Down", &TBoardForm::Down);
  }
};

class TShowsForm : public TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TShowsForm"; }
  TShape *X = nullptr, *Y = nullptr;

 protected:
  void Publish(TPublisher& p) override {
    p.Field("X", X);
    p.Field("Y", Y);
  }
};

std::string Lamp(const char* name, int left, bool shown) {
  return std::string(R"({"class": "TShape", "name": ")") + name + R"(", "properties": {"Left": )" +
         std::to_string(left) +
         R"(, "Width": 40, "Height": 40, "TabStop": true, "AccessibleName": "Lampe )" + name +
         R"(", "AccessibleRole": ")" + (shown ? "arIndicator" : "arToggleButton") +
         R"(", "AccessibleOnColor": "clYellow", "Brush": {"Color": "clScrollBar"})" +
         (shown ? "" : R"(, "OnMouseDown": "Down")") + "}}";
}

class ReaderNewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform().Reset();
    core_testing::Definitions()["TBoardForm"] =
        R"({"class": "TBoardForm", "properties": {"ClientWidth": 200, "ClientHeight": 100,
            "AccessibleName": "Brett"}, "controls": [)" +
        Lamp("A", 0, false) + "," + Lamp("B", 50, false) + "," + Lamp("C", 100, false) +
        R"(, {"class": "TLabel", "name": "Task", "properties": {"Top": 60, "Caption":
            "Schalte alle an!"}}]})";
    core_testing::Definitions()["TShowsForm"] =
        R"({"class": "TShowsForm", "properties": {"ClientWidth": 100, "ClientHeight": 50,
            "AccessibleName": "Muster"}, "controls": [)" +
        Lamp("X", 0, true) + "," + Lamp("Y", 50, true) + "]}";
    RequireDerivedFormResource = true;
    Application->Initialize();
    Application->CreateForm(board_);
    Application->CreateForm(shows_);
    boardWindow_ = platform().windows.at(platform().windows.size() - 2);
    showsWindow_ = platform().windows.back();
    board_->Show();
  }
  void TearDown() override { Application->DestroyForms(); }
  static FakePlatform& platform() { return FakePlatform::Get(); }
  std::vector<std::string> Told() { return std::exchange(boardWindow_->announced, {}); }

  TBoardForm* board_ = nullptr;
  TShowsForm* shows_ = nullptr;
  FakeWindow* boardWindow_ = nullptr;
  FakeWindow* showsWindow_ = nullptr;
};

TEST_F(ReaderNewsTest, TheTaskIsTheWindowsDescriptionAndEachPressIsToldOnceWhatItSwitched) {
  // The task is what the window says, read with its name: nothing to tell of it besides.
  EXPECT_EQ(boardWindow_->events.ReaderDescription(), "Schalte alle an!");
  boardWindow_->events.FocusChanged(true);
  platform().Advance(0);
  EXPECT_TRUE(Told().empty());

  boardWindow_->events.MouseDown(mbLeft, 0, {10, 10});
  boardWindow_->events.MouseUp(mbLeft, 0, {10, 10});
  platform().Advance(0);
  EXPECT_EQ(Told(), std::vector<std::string>{"Lampe A an, Lampe B an und Lampe C an."});
  // Two presses in one turn switch the lamps back: nothing to tell.
  board_->A->Brush.Color = clScrollBar;
  board_->A->Brush.Color = clYellow;
  platform().Advance(0);
  EXPECT_TRUE(Told().empty());
  // Switched by the game, not by a press: a clearing.
  for (TShape* lamp : {board_->A, board_->B, board_->C}) lamp->Brush.Color = clScrollBar;
  platform().Advance(0);
  EXPECT_EQ(Told(), std::vector<std::string>{"Brett: alle aus."});
}

TEST_F(ReaderNewsTest, APressIsToldBeforeTheMessageItOpensAndTheAppearedWindowAfterIt) {
  std::vector<std::string> toldBeforeMessage;
  platform().onMessage = [&](const backend::MessageRequest&) {
    toldBeforeMessage = Told();
    return 0;
  };
  board_->onPress = [this] {
    MessageDlgPos("Prima", mtInformation, mbOK, 0, 0, 0);
    for (TShape* lamp : {board_->A, board_->B, board_->C}) lamp->Brush.Color = clScrollBar;
    shows_->Show();
    shows_->Y->Brush.Color = clYellow;
  };
  boardWindow_->events.MouseDown(mbLeft, 0, {60, 10});
  boardWindow_->events.MouseUp(mbLeft, 0, {60, 10});
  EXPECT_EQ(toldBeforeMessage, std::vector<std::string>{"Lampe A an, Lampe B an und Lampe C an."});
  platform().Advance(0);
  EXPECT_EQ(Told(),
            std::vector<std::string>{
                "Brett: alle aus. „Muster“ ist erschienen, F6 wechselt dorthin. Muster: "
                "Lampe Y an."})
      << "in the board's window, which has the keys";
  EXPECT_TRUE(showsWindow_->announced.empty());

  // A new pattern, even the same one again, is told whole, where the keys are now.
  boardWindow_->events.KeyDown(TKey::F6, 0, false);
  shows_->Y->Brush.Color = clScrollBar;
  shows_->Y->Brush.Color = clYellow;
  platform().Advance(0);
  EXPECT_EQ(showsWindow_->announced, std::vector<std::string>{"Muster: Lampe Y an."});
  // Nothing of a hidden window.
  shows_->Hide();
  shows_->X->Brush.Color = clYellow;
  platform().Advance(0);
  EXPECT_TRUE(Told().empty());
}

}  // namespace
