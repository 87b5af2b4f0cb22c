// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a page does once the game has ended, where a desktop's program would have exited: its
// button starts another game in the same page. On the page with Asyncify's own checks, so that a
// wait of the second game on a path the list leaves out fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Places.h"

namespace {

using testing_support::BrowserSession;
using testing_support::Point;
using testing_support::StaticServer;

TEST(EndedPageTest, ItsButtonStartsAnotherGameThatPlaysAndEndsAsTheFirst) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser({1280, 800, 1});
  browser.Navigate(server.Url("checked/lampenring.html"));
  ASSERT_TRUE(browser.WaitFor("return window.__lampenringFirstPaint || 0;").is_number());
  // The board's client on the page, and whether the page says the game has ended.
  const auto board = [&] {
    const nlohmann::json at = browser.Run(
        "const c = document.querySelector('canvas.lampenring-form');"
        "if (!c || c.hidden) return null;"
        "const r = c.getBoundingClientRect(); return [r.left, r.top];");
    return at.is_null() ? Point{-1, -1} : Point{at[0].get<int>(), at[1].get<int>()};
  };
  const auto click = [&](Point p) {
    const Point at = board();
    ASSERT_NE(at.x, -1) << "no board";
    browser.Click(at.x + p.x + 0.5, at.y + p.y + 0.5);
  };
  const auto ended = [&] {
    return browser.WaitFor(
               "const e = document.getElementById('lampenring-ended');"
               "return e && !e.hidden;") == true;
  };
  const Point first = board();
  click(testing_support::kEnde);
  ASSERT_TRUE(ended());
  EXPECT_EQ(browser.Run("return document.querySelectorAll('canvas').length;"), 0);

  browser.Run("window.__before = true; document.getElementById('lampenring-again').click();");
  ASSERT_TRUE(browser.WaitFor("return !window.__before && window.__lampenringFirstPaint || 0;")
                  .is_number());
  EXPECT_EQ(browser.Run("return [...document.querySelectorAll('canvas')].filter("
                        "c => c.getClientRects().length > 0).length;"),
            1)
      << "the board again, alone";
  const Point again = board();
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  // It plays: a lamp switches with its neighbours, and "Ende" ends it again.
  const Point lamp = testing_support::kBoardLamps.at(0);
  click(lamp);
  const testing_support::Screenshot shot = browser.Shot();
  EXPECT_EQ(shot.At(again.x + lamp.x, again.y + lamp.y), testing_support::kLampOn);
  click(testing_support::kEnde);
  EXPECT_TRUE(ended());
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
