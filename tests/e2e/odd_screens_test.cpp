// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Screens unlike a desktop's of today, as remote sessions and old X servers have them: where the
// game cannot draw it says so and ends; where it can, it plays, and says what the player will see
// missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/GameSession.h"
#include "support/HidingProxy.h"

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

// The game on a display that answers it has no SHAPE (as some remote X servers do; none that is
// remote shares memory either), seen from the real server behind it.
class ShapelessSession : public ScreenPlayer {
 public:
  ShapelessSession()
      : proxy_(server_.Display(), {"SHAPE", "MIT-SHM"}),
        game_({LAMPENRING_EXECUTABLE}, Env()),
        x_(server_.Display()) {
    WaitForStart(game_, std::chrono::seconds(10));
  }
  XClient& X() override { return x_; }
  Process& Game() { return game_; }

 private:
  std::vector<std::string> Env() const {
    std::vector<std::string> env = server_.Env();
    env.push_back("DISPLAY=" + proxy_.Display());
    return env;
  }
  XServer server_;
  HidingProxy proxy_;
  Process game_;
  XClient x_;
};

TEST(OddScreens, WithoutShapesTheDiscsAreSquaresAndTheGameSaysWhyAndPlays) {
  ShapelessSession s;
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
