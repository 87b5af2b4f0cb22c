// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What the shared scenarios do not play, in the engines of Firefox and Safari (Chromium's own
// are in page_test.cpp and site_test.cpp): a finger's press and drag, and the page opened from
// its folder on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "web/e2e/GamePage.h"

namespace testing_support {

void PrintTo(Engine engine, std::ostream* out) {
  *out << Name(engine);
}

namespace {

class EngineTest : public testing::TestWithParam<Engine> {};

TEST_P(EngineTest, AFingerPressesALampAndDragsTheBoard) {
  if (GetParam() == Engine::WebKitGTK) {
    GTEST_SKIP() << "WebKitGTK has no touch emulation: its driver's touch actions reach the page "
                    "as a mouse's";
  }
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser({1280, 800, 1, 1, GetParam()});
  GamePage page(browser);
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(page.WaitForBoard());
  const BoardPlace board = *page.Board();
  const auto at = [&](Point p) {
    return std::pair{board.x + (p.x + 0.5) * board.scale, board.y + (p.y + 0.5) * board.scale};
  };
  const auto [lx, ly] = at(kBoardLamps.at(4));
  browser.Tap(lx, ly);
  EXPECT_TRUE(page.WaitForLit(RingMask(4))) << "a finger's tap";
  // Ten steps of 15,10 pixels, up and to the left, the grabbed point kept under the finger.
  const auto [gx, gy] = at(kBoardFreeDisc);
  std::vector<std::pair<double, double>> path;
  for (int step = 0; step <= 10; ++step) path.emplace_back(gx - 15 * step, gy - 10 * step);
  browser.Drag(path, std::chrono::milliseconds(20), PointerKind::Touch);
  EXPECT_TRUE(WaitUntil([&] {
    const std::optional<BoardPlace> now = page.Board();
    return now && now->x == board.x - 150 && now->y == board.y - 100;
  })) << "the board at "
      << page.Board()->x << "," << page.Board()->y;
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// A player who downloaded the folder and opened its page from disk.
TEST_P(EngineTest, OpenedFromItsFolderThePagePlays) {
  BrowserSession browser({1280, 800, 1, 1, GetParam()});
  GamePage page(browser);
  browser.Navigate("file://" LAMPENRING_WEB_DIR "/lampenring.html");
  ASSERT_TRUE(page.WaitForBoard()) << "said: " << page.WaitForNotice(std::chrono::seconds(1));
  EXPECT_EQ(page.Lit(), 0U);
  page.Press(kBoardLamps.at(5));
  EXPECT_TRUE(page.WaitForLit(RingMask(5)));
  EXPECT_FALSE(page.LoadingLineShown());
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

std::vector<Engine> Engines() {
  std::vector<Engine> engines;
#ifdef LAMPENRING_TEST_FIREFOX
  engines.push_back(Engine::Firefox);
#endif
#ifdef LAMPENRING_TEST_WEBKITGTK
  engines.push_back(Engine::WebKitGTK);
#endif
  return engines;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EngineTest);
INSTANTIATE_TEST_SUITE_P(In, EngineTest, testing::ValuesIn(Engines()),
                         [](const testing::TestParamInfo<Engine>& info) {
                           return Name(info.param);
                         });

}  // namespace
}  // namespace testing_support
