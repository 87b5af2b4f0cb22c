// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The discs' lettering as the player reads it off the screen. The labels' boxes are laid out for
// Arial; a system with Arial's metric twin (Liberation Sans, as Debian's desktops have it) draws
// every word whole inside its box. A system with neither (only DejaVu Sans, which is wider, as on
// a minimal system) gets the face the game carries, and the words end where they end with the
// system's twin instead of being cut off at the box's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/GameSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

// Every piece of text the player sees on the discs, with its box in its window's client
// coordinates: the labels clip their text to the box, the button centres it in its own.
struct Lettering {
  const char* what = nullptr;
  bool onPatternDisc = false;
  Rect box;
};
const Lettering kLettering[] = {
    {"the board's \"Schalte mit sieben\"", false, {150, 208, 126, 18}},
    {"the board's \"Klicks alle Lampen an!\"", false, {136, 232, 154, 18}},
    {"the board's \"Ende\"", false, {184, 352, 67, 36}},
    {"the pattern disc's \"Erstelle dieses Muster\"", true, {104, 176, 211, 25}},
    {"the pattern disc's \"auf der anderen\"", true, {134, 200, 149, 25}},
    {"the pattern disc's \"Scheibe!\"", true, {160, 224, 83, 25}},
    {"the pattern disc's button \"neues Muster\"", true, {144, 248, 139, 27}},
};

// The text's pixels inside a box, in the screen's pixels: all the lettering is black, and nothing
// else on the discs is.
struct Ink {
  int pixels = 0;
  int right = -1;   // the rightmost column holding one, from the box's left
  int bottom = -1;  // the lowest row holding one, from the box's top
};

Ink InkIn(GameSession& s, XClient::Window window, const Rect& box) {
  const Point at = s.At(window, {box.x, box.y});
  const int width = box.width * s.Scale();
  const int height = box.height * s.Scale();
  const std::vector<std::uint32_t> pixels = s.X().Pixels({at.x, at.y, width, height});
  Ink ink;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) != 0x000000U) {
        continue;
      }
      ++ink.pixels;
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// The lettering of one game, in the order of kLettering: the board's in the first stage, then,
// with all seven lamps lit and the message closed, the pattern disc's.
std::vector<Ink> ReadLettering(GameSession& s) {
  std::vector<Ink> read;
  for (const Lettering& l : kLettering) {
    if (!l.onPatternDisc) read.push_back(InkIn(s, s.Board(), l.box));
  }
  s.LightAll();
  s.X().WaitForWindow(kMessageTitle);
  EXPECT_TRUE(s.CloseMessage("Return"));
  // Away from the button, which shows where the pointer rests on it.
  s.X().MoveTo(0, 0);
  const XClient::Window pattern = s.WaitForPatternStage();
  EXPECT_TRUE(WaitUntil([&] { return !s.X().FindWindow(kMessageTitle).has_value(); }));
  for (const Lettering& l : kLettering) {
    if (l.onPatternDisc) read.push_back(InkIn(s, pattern, l.box));
  }
  return read;
}

// Whole words with room to spare: text reaching into the box's last column or row of the game's
// pixels is text the box cuts off.
void ExpectWholeWithRoomToSpare(const std::vector<Ink>& read, int scale, const std::string& run) {
  ASSERT_EQ(read.size(), std::size(kLettering));
  for (std::size_t i = 0; i < read.size(); ++i) {
    const Lettering& l = kLettering[i];
    const Ink& ink = read[i];
    EXPECT_GT(ink.pixels, 0) << l.what << " shows, " << run;
    EXPECT_LT(ink.right, (l.box.width - 1) * scale) << l.what << " ends inside its box, " << run;
    EXPECT_LT(ink.bottom, (l.box.height - 1) * scale)
        << l.what << " stays above its box's edge, " << run;
  }
}

// A fontconfig setup of its own for the game: this system's rules, but of the fonts only DejaVu
// (and a cache of its own, so that nothing of the system's is written to).
class MinimalFonts {
 public:
  MinimalFonts() {
    char pattern[] = "/tmp/lampenring-fonts-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot create a directory");
    dir_ = pattern;
    std::ofstream conf(dir_ + "/fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n"
         << "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         << "<fontconfig>\n"
         << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
         << "  <cachedir>" << dir_ << "/cache</cachedir>\n"
         << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
         << "</fontconfig>\n";
  }
  ~MinimalFonts() { std::filesystem::remove_all(dir_); }
  MinimalFonts(const MinimalFonts&) = delete;
  MinimalFonts& operator=(const MinimalFonts&) = delete;

  // A home of its own too: fontconfig reads the user's configuration and font folders from it.
  [[nodiscard]] std::vector<std::string> Env() const {
    return {"FONTCONFIG_FILE=" + dir_ + "/fonts.conf", "HOME=" + dir_,
            "XDG_CONFIG_HOME=" + dir_ + "/config", "XDG_DATA_HOME=" + dir_ + "/data",
            "XDG_CACHE_HOME=" + dir_ + "/cache"};
  }

 private:
  std::string dir_;
};

// What fontconfig picks for bold Arial under these settings, and whether it is Arial or a face
// with its metrics.
std::string MatchForArial(const std::vector<std::string>& env) {
  Process match({"/usr/bin/fc-match", "--format=%{family}", "Arial:bold"}, env);
  match.WaitForExit(std::chrono::seconds(30));
  return match.Output();
}
bool IsArialOrATwin(const std::string& family) {
  const char* const twins[] = {"Arial", "Liberation Sans", "Arimo", "Albany"};
  return std::any_of(std::begin(twins), std::end(twins),
                     [&](const char* twin) { return family.rfind(twin, 0) == 0; });
}

TEST(Lettering, WithArialsTwinOnTheSystemEveryWordIsWholeInsideItsBoxAtEveryScale) {
  const std::string arial = MatchForArial({});
  ASSERT_TRUE(IsArialOrATwin(arial))
      << "fontconfig's Arial here: " << arial << " (scripts/setup.sh installs Liberation Sans)";
  struct Case {
    const char* what;
    int scale;
    std::vector<std::string> env;
  };
  // Text is set afresh at each scale, hinted to the screen's pixels: its width is not simply
  // that many times the width at 1:1.
  const Case cases[] = {{"at 1:1", 1, {}}, {"at twice the scale", 2, {"QT_SCALE_FACTOR=2"}}};
  for (const Case& c : cases) {
    GameSession s({WindowManager::NoManager, 3840, 2160, {}}, c.env);
    ASSERT_EQ(s.Scale(), c.scale) << c.what;
    ExpectWholeWithRoomToSpare(ReadLettering(s), c.scale,
                               std::string("with the system's faces ") + c.what);
  }
}

TEST(Lettering, WithoutArialOrATwinTheCarriedFaceSetsTheWordsAsTheSystemsTwinDoes) {
  std::vector<Ink> usual;
  {
    GameSession s;
    usual = ReadLettering(s);
  }
  const MinimalFonts fonts;
  const std::string arial = MatchForArial(fonts.Env());
  ASSERT_FALSE(IsArialOrATwin(arial)) << "fontconfig's Arial with DejaVu alone: " << arial;
  GameSession s(false, fonts.Env());
  const std::vector<Ink> carried = ReadLettering(s);
  ExpectWholeWithRoomToSpare(carried, 1, "with DejaVu alone on the system");
  ASSERT_EQ(carried.size(), usual.size());
  for (std::size_t i = 0; i < carried.size(); ++i) {
    const char* what = kLettering[i].what;
    // The same metrics: the words end in the same column. The outlines differ by a little from
    // one version of the face to another, the weight not at all: a regular face for a bold one
    // would have a good third fewer pixels.
    EXPECT_EQ(carried[i].right, usual[i].right) << what;
    EXPECT_NEAR(carried[i].pixels, usual[i].pixels, usual[i].pixels / 10.0) << what;
  }
}

}  // namespace
