// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Every text fits, in every language the game speaks and in a pseudo-language that makes each
// text 40 % longer: read from the pixels the forms show, each text stays on the bare disc (off
// the lamps, the outline and the white), keeps off the others, and is shown whole. German keeps
// the boxes its definitions give.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "support/Pseudo.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Translations.h"
#include "toolkit/core/Catalogue.h"

namespace {

using testing_support::Driver;
using toolkit::TControl;
using toolkit::TForm;
using toolkit::TRect;
using toolkit::testing::Image;

// The languages the game speaks, the pseudo-language last.
std::vector<std::string> Languages() {
  testing_support::AddPseudoLanguage();
  std::vector<std::string> all = {std::string(toolkit::core::kSourceLanguage)};
  for (const toolkit::core::CatalogueData& data : toolkit::core::BuiltInCatalogues()) {
    all.emplace_back(data.language);
  }
  all.emplace_back(testing_support::kPseudoLanguage);
  return all;
}

// The forms as the program makes them, in a language, both shown.
class Forms {
 public:
  explicit Forms(const std::string& language) {
    toolkit::SetLanguage(language);
    toolkit::RequireDerivedFormResource = true;
    toolkit::Application->Initialize();
    toolkit::Application->CreateForm(unit1::Form1);
    toolkit::Application->CreateForm(unit2::Form2);
    unit1::Form1->Show();
    unit2::Form2->Show();
    EXPECT_TRUE(Driver().WaitExposed(*unit1::Form1));
    EXPECT_TRUE(Driver().WaitExposed(*unit2::Form2));
  }
  ~Forms() {
    toolkit::Application->DestroyForms();
    unit1::Form1 = nullptr;
    unit2::Form2 = nullptr;
    toolkit::SetLanguage(toolkit::core::kSourceLanguage);
  }
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;
};

bool IsText(const TControl* control) {
  return dynamic_cast<const toolkit::TLabel*>(control) != nullptr ||
         dynamic_cast<const toolkit::TButton*>(control) != nullptr;
}

std::vector<TControl*> TextsOf(const TForm& form) {
  std::vector<TControl*> texts;
  for (TControl* control : form.Controls()) {
    if (control->GetVisible() && IsText(control)) texts.push_back(control);
  }
  return texts;
}

std::string Words(const TControl* control) {
  if (const auto* label = dynamic_cast<const toolkit::TLabel*>(control)) return label->GetCaption();
  return dynamic_cast<const toolkit::TButton*>(control)->GetCaption();
}

Image Look(TForm& form) {
  Driver().ProcessEvents();
  return Driver().Pixels(form);
}

using Pixels = std::set<std::size_t>;

// Where two pictures of a form differ.
Pixels Differences(const Image& a, const Image& b) {
  Pixels differ;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    if (a.pixels.at(i) != b.pixels.at(i)) differ.insert(i);
  }
  return differ;
}

// The text's ink: its exact black (every text of the game is black).
Pixels Ink(const Image& image) {
  Pixels ink;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    if (image.pixels.at(i) == 0x000000U) ink.insert(i);
  }
  return ink;
}

std::string Where(const Image& image, std::size_t i) {
  const auto width = static_cast<std::size_t>(image.width);
  return std::to_string(i % width) + "," + std::to_string(i / width);
}

// A picture for a person to look at when something did not fit, where the run says so
// (LAMPENRING_FIT_PICTURES=<folder>): a PPM, which any viewer opens.
void Keep(const Image& image, const std::string& name) {
  const char* folder = std::getenv("LAMPENRING_FIT_PICTURES");  // NOLINT(concurrency-mt-unsafe)
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (const std::uint32_t pixel : image.pixels) {
    out.put(static_cast<char>((pixel >> 16U) & 0xFFU));
    out.put(static_cast<char>((pixel >> 8U) & 0xFFU));
    out.put(static_cast<char>(pixel & 0xFFU));
  }
}

// What one text paints, seen as the difference it makes: the form with it and without it.
Pixels Painted(TForm& form, TControl* text, const Image& whole) {
  text->Visible = false;
  const Image without = Look(form);
  text->Visible = true;
  return Differences(whole, without);
}

// The text's ink as it shows in its box, and as it shows in a box grown round it that cuts
// nothing off, the other texts hidden: the same ink, or its box cuts it.
bool ShownWhole(TForm& form, TControl* text, std::string& why) {
  const std::vector<TControl*> others = TextsOf(form);
  for (TControl* other : others) {
    if (other != text) other->Visible = false;
  }
  const Image inBox = Look(form);
  const TRect box = text->BoundsRect();
  // Grown so that the text stands where it stood: a button centres it both ways, a laid-out
  // label across (from its top), a label as stored from its top-left.
  constexpr int kMore = 40;
  const bool centredAcross = dynamic_cast<toolkit::TButton*>(text) != nullptr ||
                             !dynamic_cast<toolkit::TLabel*>(text)->GetLines().empty();
  const bool centredDown = dynamic_cast<toolkit::TButton*>(text) != nullptr;
  text->SetBounds(box.left - (centredAcross ? kMore : 0), box.top - (centredDown ? kMore : 0),
                  box.Width() + (centredAcross ? 2 : 1) * kMore,
                  box.Height() + (centredDown ? 2 : 1) * kMore);
  const Image grown = Look(form);
  text->SetBounds(box.left, box.top, box.Width(), box.Height());
  for (TControl* other : others) other->Visible = true;
  const Pixels shown = Ink(inBox);
  const Pixels whole = Ink(grown);
  if (shown == whole) return true;
  std::size_t first = 0;
  TRect reach{grown.width, grown.height, 0, 0};
  for (const std::size_t i : whole) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(grown.width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(grown.width));
    reach = {std::min(reach.left, x), std::min(reach.top, y), std::max(reach.right, x + 1),
             std::max(reach.bottom, y + 1)};
    if (first == 0 && shown.count(i) == 0) first = i;
  }
  why = std::to_string(whole.size()) + " pixels of ink in a larger box, " +
        std::to_string(shown.size()) + " in its own box " + std::to_string(box.left) + "," +
        std::to_string(box.top) + " " + std::to_string(box.Width()) + "x" +
        std::to_string(box.Height()) + ", its ink reaching " + std::to_string(reach.left) + "," +
        std::to_string(reach.top) + " to " + std::to_string(reach.right) + "," +
        std::to_string(reach.bottom) + "; the first cut off at " + Where(grown, first);
  return false;
}

// Where each text of German, the game's own layout, paints off the bare disc: the stored
// "neues Muster" reaches over a lamp's ring by a corner. No other language may go further.
using OffDisc = std::map<std::string, Pixels>;

// The bare disc (every text hidden) in its own colour, where a text may paint: the colour at the
// middle of the disc, the ring's free centre.
void ExpectEveryTextFits(TForm& form, const std::string& language, const std::string& name,
                         OffDisc& german) {
  const std::vector<TControl*> texts = TextsOf(form);
  const Image whole = Look(form);
  for (TControl* text : texts) text->Visible = false;
  const Image bare = Look(form);
  for (TControl* text : texts) text->Visible = true;
  const TRect discBox = form.Controls().front()->BoundsRect();
  const std::uint32_t disc =
      bare.At({(discBox.left + discBox.right) / 2, (discBox.top + discBox.bottom) / 2});

  bool fits = true;
  std::vector<Pixels> painted;
  for (TControl* text : texts) {
    const std::string what = name + "." + text->GetName() + " \"" + Words(text) + "\"";
    painted.push_back(Painted(form, text, whole));
    const Pixels& mine = painted.back();
    EXPECT_FALSE(mine.empty()) << what << " shows nothing";
    const std::string key = name + "." + text->GetName();
    const bool source = language == toolkit::core::kSourceLanguage;
    std::size_t off = 0;
    std::size_t first = 0;
    for (const std::size_t i : mine) {
      if (bare.pixels.at(i) == disc) continue;
      if (source) {
        german[key].insert(i);
        continue;
      }
      if (german[key].count(i) != 0) continue;
      if (off++ == 0) first = i;
    }
    if (off > 0) {
      fits = false;
      ADD_FAILURE() << what << " paints " << off << " pixels off the bare disc (on a lamp, the "
                    << "outline or the white), the first at " << Where(whole, first);
    }
    std::string why;
    if (!ShownWhole(form, text, why)) {
      fits = false;
      ADD_FAILURE() << what << " is cut: " << why;
    }
  }
  for (std::size_t a = 0; a < texts.size(); ++a) {
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      std::size_t shared = 0;
      for (const std::size_t i : painted.at(a)) shared += painted.at(b).count(i);
      if (shared == 0) continue;
      fits = false;
      ADD_FAILURE() << name << "." << texts.at(a)->GetName() << " and " << texts.at(b)->GetName()
                    << " paint " << shared << " pixels of each other's";
    }
  }
  if (!fits) Keep(whole, language + "-" + name);
}

TEST(FitTest, EveryTextOfEveryLanguageStaysOnItsDiscOffTheLampsAndWhole) {
  OffDisc german;
  for (const std::string& language : Languages()) {
    SCOPED_TRACE("in " + language);
    const Forms forms(language);
    ASSERT_EQ(toolkit::Language(), language);
    ExpectEveryTextFits(*unit1::Form1, language, "board", german);
    ExpectEveryTextFits(*unit2::Form2, language, "pattern", german);
  }
}

TEST(FitTest, GermanKeepsTheBoxesItsDefinitionsGive) {
  const Forms forms("de");
  struct Box {
    const TControl* text;
    TRect box;
  };
  const Box boxes[] = {
      {unit1::Form1->Label1, {150, 208, 276, 226}},  {unit1::Form1->Label2, {136, 232, 290, 250}},
      {unit1::Form1->Label3, {184, 352, 251, 388}},  {unit2::Form2->Label1, {104, 176, 315, 201}},
      {unit2::Form2->Label2, {134, 200, 283, 225}},  {unit2::Form2->Label3, {160, 224, 243, 249}},
      {unit2::Form2->Button1, {144, 248, 283, 275}},
  };
  for (const Box& b : boxes) EXPECT_EQ(b.text->BoundsRect(), b.box) << b.text->GetName();
  EXPECT_EQ(unit1::Form1->Label1->GetFont().Height, -13);
  EXPECT_EQ(unit1::Form1->Label3->GetFont().Height, -27);
  EXPECT_EQ(unit2::Form2->Button1->GetFont().Height, -21);
}

// A message's text is shown whole, however long it is in a language: the longest the game shows,
// with the largest count, put where the game puts it.
TEST(FitTest, TheLongestMessageOfEveryLanguageIsShownWhole) {
  for (const std::string& language : Languages()) {
    SCOPED_TRACE("in " + language);
    const Forms forms(language);
    const std::string text = testing_support::GradedText(2147483647, language);
    testing_support::DialogCloser closer;
    toolkit::MessageDlgPos(text, toolkit::mtInformation, toolkit::mbOK, 0,
                           unit2::Form2->GetLeft() + testing_support::kPracticeMessage.x,
                           unit2::Form2->GetTop() + testing_support::kPracticeMessage.y);
    ASSERT_EQ(closer.Seen().size(), 1U);
    const toolkit::testing::OpenMessage& seen = closer.Seen().front();
    EXPECT_EQ(seen.title, testing_support::MessageTitle(language));
    EXPECT_EQ(seen.text, text);
    const TRect screen = {0, 0, toolkit::Screen->GetWidth(), toolkit::Screen->GetHeight()};
    EXPECT_EQ(seen.frame.Intersected(screen), seen.frame) << "the message is on the screen";
    EXPECT_TRUE(seen.textWhole) << "the message's words have all the room they need";
  }
}

}  // namespace
