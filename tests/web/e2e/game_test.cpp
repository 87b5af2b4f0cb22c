// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A whole game on the page with Asyncify's own checks (checked/lampenring.html): both stages,
// their messages where they belong and closed by the player's keys, a new pattern, "Ende" and a
// new game. Every wait of the game passes its check only if the list of what Asyncify instruments
// (toolkit/web/asyncify-only.txt) holds its whole path; a path left out stops the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Layout.h"
#include "support/Places.h"
#include "support/Ring.h"

namespace {

using testing_support::BrowserSession;
using testing_support::Point;
using testing_support::StaticServer;

struct Place {
  double x = 0;
  double y = 0;
};

class GameTest : public ::testing::Test {
 protected:
  // Where the page shows the n-th window (0 the board, 1 the pattern disc), nothing if hidden.
  std::optional<Place> Window(int n) {
    const nlohmann::json at = browser_.Run(
        "const c = document.querySelectorAll('canvas.lampenring-form')[arguments[0]];"
        "if (!c || c.hidden) return null;"
        "const r = c.getBoundingClientRect(); return [r.left, r.top];",
        {n});
    if (at.is_null()) return std::nullopt;
    return Place{at[0].get<double>(), at[1].get<double>()};
  }
  void Click(int window, Point p) {
    const std::optional<Place> at = Window(window);
    ASSERT_TRUE(at) << "window " << window << " is not shown";
    browser_.Click(at->x + p.x + 0.5, at->y + p.y + 0.5);
  }
  // The open message: its title, text and top-left on the page.
  nlohmann::json Message() {
    return browser_.WaitFor(
        "const d = document.querySelector('dialog[open]'); if (!d) return null;"
        "const r = d.getBoundingClientRect();"
        "return {title: d.querySelector('h1').textContent, text: d.querySelector('p').textContent,"
        "        left: r.left, top: r.top};",
        std::chrono::seconds(5));
  }
  bool MessageOpen() { return browser_.Run("return !!document.querySelector('dialog[open]');"); }
  unsigned Lit(int window, const std::array<Point, 7>& lamps) {
    const std::optional<Place> at = Window(window);
    if (!at) return 0;
    const testing_support::Screenshot shot = browser_.Shot();
    unsigned lit = 0;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      const auto x = static_cast<int>(at->x) + lamps.at(i).x;
      const auto y = static_cast<int>(at->y) + lamps.at(i).y;
      if (shot.At(x, y) == testing_support::kLampOn) lit |= 1U << i;
    }
    return lit;
  }

  // What the page's scripts reported as errors, one a line.
  std::string Errors() {
    std::string all;
    for (const std::string& e : browser_.TakeErrors()) all += e + "\n";
    return all;
  }

  StaticServer server_{LAMPENRING_WEB_DIR};
  BrowserSession browser_{{1280, 800, 1}};
};

TEST_F(GameTest, BothStagesEndeAndAnotherGameWithEveryWaitOnAsyncifysList) {
  browser_.Navigate(server_.Url("checked/lampenring.html"));
  ASSERT_TRUE(browser_.WaitFor("return window.lampenringFirstPaint || 0;").is_number());
  const Place board = *Window(0);
  EXPECT_FALSE(Window(1)) << "the pattern disc waits hidden";

  // First stage: every lamp once lights all seven; the message opens inside the last press.
  for (const Point lamp : testing_support::kBoardLamps) Click(0, lamp);
  nlohmann::json message = Message();
  ASSERT_TRUE(message.is_object()) << "no message after all seven were lit";
  EXPECT_EQ(message["title"], testing_support::kMessageTitle);
  EXPECT_EQ(message["text"], testing_support::AllLitText(7));
  EXPECT_EQ(message["left"], board.x + testing_support::kAllLitMessage.x);
  EXPECT_EQ(message["top"], board.y + testing_support::kAllLitMessage.y);
  browser_.Key("Enter");
  EXPECT_FALSE(MessageOpen());

  // The pattern stage: the board cleared, the pattern disc beside it.
  ASSERT_TRUE(Window(1)) << "no pattern disc; the page said: " << Errors();
  EXPECT_EQ(Lit(0, testing_support::kBoardLamps), 0U);
  const unsigned pattern = Lit(1, testing_support::kPatternLamps);
  EXPECT_NE(pattern, 0U);
  const unsigned presses = testing_support::PressesFor(pattern);
  int klick = 0;
  for (std::size_t i = 0; i < testing_support::kBoardLamps.size(); ++i) {
    if ((presses & (1U << i)) == 0) continue;
    Click(0, testing_support::kBoardLamps.at(i));
    ++klick;
  }
  // The match is seen as the last press is let go: the graded message, below the pattern disc.
  message = Message();
  ASSERT_TRUE(message.is_object()) << "no message for the matched pattern " << pattern;
  EXPECT_EQ(message["text"], testing_support::GradedText(klick));
  const Place disc = *Window(1);
  EXPECT_EQ(message["left"], disc.x + testing_support::GradedOffset(klick).x);
  EXPECT_EQ(message["top"], disc.y + testing_support::GradedOffset(klick).y);
  browser_.Key("Escape");
  EXPECT_FALSE(MessageOpen());

  // "neues Muster", then "Ende": the discs go, the page says the game is over.
  Click(1, testing_support::kNewPattern);
  EXPECT_NE(Lit(1, testing_support::kPatternLamps), 0U);
  Click(0, testing_support::kEnde);
  EXPECT_EQ(browser_.WaitFor("const e = document.getElementById('lampenring-ended');"
                             "return e && !e.hidden;"),
            true);
  EXPECT_EQ(browser_.Run("return document.querySelectorAll('canvas').length;"), 0);
  EXPECT_EQ(browser_.TakeErrors(), std::vector<std::string>{});

  // Another game, from the page's button: the board again, alone.
  browser_.Run("window.__before = true; document.getElementById('lampenring-again').click();");
  ASSERT_TRUE(
      browser_.WaitFor("return !window.__before && window.lampenringFirstPaint || 0;").is_number());
  EXPECT_TRUE(Window(0));
  EXPECT_FALSE(Window(1));
  EXPECT_EQ(browser_.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
