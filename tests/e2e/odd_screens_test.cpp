// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Screens unlike a desktop's of today, as remote sessions and old X servers have them: where the
// game cannot draw it says so and ends; where it can, it plays, and says what the player will see
// missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/GameSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

TEST(OddScreens, OnAScreenOfAPaletteTheGameSaysItCannotDrawAndEndsWithOne) {
  XServer server(WindowManager::NoManager, 1280, 1024, {}, XServer::Odd{8});
  Process game({LAMPENRING_EXECUTABLE}, server.Env());
  EXPECT_EQ(game.WaitForExit(std::chrono::seconds(10)), 1);
  EXPECT_EQ(
      game.Output(),
      "lampenring: the screen shows 8 bits a pixel from a palette: the game needs a screen of "
      "true colour, 15 bits a pixel or more.\n");
}

// The labels' words, as the black of their pixels within the labels' boxes on the board.
std::vector<bool> Lettering(GameSession& s) {
  const Rect labels[] = {{150, 208, 126, 18}, {136, 232, 154, 18}, {184, 352, 67, 36}};
  std::vector<bool> black;
  for (const Rect& label : labels) {
    const Point at = s.At(s.Board(), {label.x, label.y});
    for (const std::uint32_t pixel : s.X().Pixels({at.x, at.y, label.width, label.height})) {
      black.push_back(pixel == 0U);
    }
  }
  return black;
}

// Remote and virtual sessions often have 16 bits a pixel: the words are as whole there as on
// a desktop of today, pixel for pixel (Qt once set unsmoothed glyphs into 16-bit pixels cut
// apart); the colours are as near as 16 bits come.
TEST(OddScreens, AtSixteenBitsAPixelTheWordsAreThoseOfTrueColour) {
  GameSession today;
  const std::vector<bool> whole = Lettering(today);
  GameSession::Desktop desktop;
  desktop.odd.depth = 16;
  GameSession sixteen(desktop);
  EXPECT_EQ(sixteen.Game().Output(), "");
  const std::vector<bool> seen = Lettering(sixteen);
  ASSERT_EQ(seen.size(), whole.size());
  int differ = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) differ += seen.at(i) != whole.at(i) ? 1 : 0;
  EXPECT_EQ(differ, 0) << "of " << std::count(whole.begin(), whole.end(), true)
                       << " black pixels of the words at 24 bits";
  sixteen.ClickAt(sixteen.Board(), kBoardLamps.at(0));
  EXPECT_TRUE(sixteen.WaitForBoard(RingMask(0))) << "and the game plays";
}

// On a display that answers it has no SHAPE (as some remote X servers do; none that is remote
// shares memory either).
TEST(OddScreens, WithoutShapesTheDiscsAreSquaresAndTheGameSaysWhyAndPlays) {
  GameSession::Desktop desktop;
  desktop.hidden = {"SHAPE", "MIT-SHM"};
  GameSession s(desktop);
  EXPECT_EQ(
      s.Game().Output(),
      "lampenring: the X server has no SHAPE extension: the discs show as squares, with white "
      "around them.\n");
  // The corner that a shape would have taken away shows the window's own white.
  EXPECT_EQ(s.Lamp(s.Board(), {2, 2}), 0xFFFFFFU);
  s.ClickAt(s.Board(), kBoardLamps.at(2));
  EXPECT_TRUE(s.WaitForBoard(RingMask(2)));
  s.ClickAt(s.Board(), kEnde);
  EXPECT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0);
}

}  // namespace
