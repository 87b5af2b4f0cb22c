// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real page (the web build's lampenring.html), served on 127.0.0.1 and seen from outside in
// headless Chromium: what a player sees on the screen and what their mouse and finger do.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Places.h"

namespace {

using testing_support::BrowserSession;
using testing_support::Point;
using testing_support::Screenshot;
using testing_support::StaticServer;
using testing_support::WebButton;

constexpr int kViewportWidth = 1280;
constexpr int kViewportHeight = 800;
// The board's client, 610 x 560, centred in the viewport.
constexpr Point kBoard = {(kViewportWidth - 610) / 2, (kViewportHeight - 560) / 2};

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.Navigate(server_.Url("lampenring.html"));
    ASSERT_TRUE(browser_.WaitFor("return window.lampenringFirstPaint || 0;").is_number())
        << "the board was never painted";
  }
  void TearDown() override {
    EXPECT_EQ(browser_.TakeErrors(), std::vector<std::string>{}) << "the page's scripts failed";
  }

  // A point of the board's client on the page, at a pixel's centre.
  static double X(Point p) { return kBoard.x + p.x + 0.5; }
  static double Y(Point p) { return kBoard.y + p.y + 0.5; }
  std::uint32_t BoardPixel(const Screenshot& shot, Point p) {
    return shot.At(kBoard.x + p.x, kBoard.y + p.y);
  }
  std::uint32_t Background() {
    // The page's own colour, as its style sheet gives it: rgb(r, g, b).
    const std::string css =
        browser_.Run("return getComputedStyle(document.body).backgroundColor;").get<std::string>();
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    EXPECT_EQ(std::sscanf(css.c_str(), "rgb(%u, %u, %u)", &r, &g, &b), 3) << css;
    return (r << 16U) | (g << 8U) | b;
  }
  // The lamps of the board lit on the screen, as a bit set: bit 0 for Shape2 ... bit 6 for Shape8.
  unsigned LitLamps() {
    const Screenshot shot = browser_.Shot();
    unsigned lit = 0;
    for (std::size_t i = 0; i < testing_support::kBoardLamps.size(); ++i) {
      const std::uint32_t rgb = BoardPixel(shot, testing_support::kBoardLamps.at(i));
      EXPECT_TRUE(rgb == testing_support::kLampOn || rgb == testing_support::kLampOff)
          << "lamp " << i << " shows " << std::hex << rgb;
      if (rgb == testing_support::kLampOn) lit |= 1U << i;
    }
    return lit;
  }

  StaticServer server_{LAMPENRING_WEB_DIR};
  BrowserSession browser_{{kViewportWidth, kViewportHeight, 1}};
};

TEST_F(PageTest, TheBoardIsAloneCentredAndInItsExactColours) {
  const Screenshot shot = browser_.Shot();
  ASSERT_EQ(shot.width, kViewportWidth);
  ASSERT_EQ(shot.height, kViewportHeight);
  // One canvas shows: the board. The pattern disc waits hidden.
  EXPECT_EQ(browser_.Run("return [...document.querySelectorAll('canvas')].filter("
                         "c => c.getClientRects().length > 0).length;"),
            1);
  EXPECT_EQ(browser_.Run("return document.title;"), "Lampenring");
  EXPECT_EQ(BoardPixel(shot, testing_support::kBoardFreeDisc), testing_support::kBoardGreen);
  EXPECT_EQ(BoardPixel(shot, {9, 204}), testing_support::kOutline) << "the disc's outline";
  for (const Point lamp : testing_support::kBoardLamps) {
    EXPECT_EQ(BoardPixel(shot, lamp), testing_support::kLampOff);
  }
  // What is white on the board is not there: the page shows through, exactly.
  const std::uint32_t page = Background();
  for (const auto& place : testing_support::kBoardShapePoints) {
    if (place.inside) continue;
    EXPECT_EQ(BoardPixel(shot, place.point), page) << place.where;
  }
  // The disc's edges lie where a centred board puts them, and nothing of it beyond.
  EXPECT_EQ(BoardPixel(shot, {8, 204}), page);
  EXPECT_EQ(BoardPixel(shot, {408, 204}), page);
  EXPECT_EQ(shot.At(kBoard.x - 1, kBoard.y + 204), page);
}

TEST_F(PageTest, APressWithAnyButtonOrAFingerSwitchesALampAndItsNeighbours) {
  EXPECT_EQ(LitLamps(), 0U);
  // Shape5 (bit 3) and its neighbours Shape4 and Shape6.
  const Point lamp = testing_support::kBoardLamps.at(3);
  browser_.Click(X(lamp), Y(lamp));
  EXPECT_EQ(LitLamps(), 0b0011100U);
  unsigned lit = 0b0011100U;
  for (const WebButton button :
       {WebButton::Right, WebButton::Middle, WebButton::Back, WebButton::Forward}) {
    browser_.Click(X(lamp), Y(lamp), button);
    lit ^= 0b0011100U;
    EXPECT_EQ(LitLamps(), lit) << "button " << static_cast<int>(button);
  }
  // Back and forward are the game's, not the browser's history.
  EXPECT_EQ(browser_.Run("return location.pathname;"), "/lampenring.html");
  browser_.Tap(X(lamp), Y(lamp));
  EXPECT_EQ(LitLamps(), lit ^ 0b0011100U) << "a finger's tap";
}

TEST_F(PageTest, AWhiteCornerLetsTheClickThroughToThePageBelow) {
  browser_.Run(
      "window.__hits = [];"
      "document.addEventListener('pointerdown', e => window.__hits.push(e.target.tagName), true);");
  const Point corner = {9, 5};  // the disc's box, outside the disc
  const Point lamp = testing_support::kBoardLamps.at(0);
  browser_.Click(X(corner), Y(corner));
  browser_.Click(X(lamp), Y(lamp));
  EXPECT_EQ(browser_.Run("return window.__hits;"), (nlohmann::json{"BODY", "CANVAS"}))
      << "the corner's click reaches the page, the lamp's the board";
  EXPECT_EQ(LitLamps(), 0b1000011U) << "only the lamp's press switched lamps";
}

TEST_F(PageTest, ADragMovesTheBoardAlongThePointersPathWithTheMouseAndWithAFinger) {
  const auto boardAt = [&] {
    const nlohmann::json r = browser_.Run(
        "const r = document.querySelector('canvas').getBoundingClientRect(); return [r.left, "
        "r.top];");
    return std::pair{r[0].get<double>(), r[1].get<double>()};
  };
  const Point grab = testing_support::kBoardFreeDisc;
  // Ten steps of 12,8 pixels, 20 ms apart, the grabbed point kept under the pointer.
  std::vector<std::pair<double, double>> path;
  for (int step = 0; step <= 10; ++step) path.emplace_back(X(grab) + 12 * step, Y(grab) + 8 * step);
  browser_.Drag(path);
  EXPECT_EQ(boardAt(), (std::pair<double, double>{kBoard.x + 120, kBoard.y + 80}));
  // A finger, back and further up.
  path.clear();
  for (int step = 0; step <= 10; ++step) {
    path.emplace_back(X(grab) + 120 - 15 * step, Y(grab) + 80 - 10 * step);
  }
  browser_.Drag(path, std::chrono::milliseconds(20), testing_support::PointerKind::Touch);
  EXPECT_EQ(boardAt(), (std::pair<double, double>{kBoard.x - 30, kBoard.y - 20}));
  // A press with another button over the disc moves nothing.
  browser_.MouseMove(X(grab) - 30, Y(grab) - 20);
  browser_.MouseDown(WebButton::Right);
  browser_.MouseMove(X(grab) + 70, Y(grab) + 30);
  browser_.MouseUp(WebButton::Right);
  EXPECT_EQ(boardAt(), (std::pair<double, double>{kBoard.x - 30, kBoard.y - 20}));
}

// A browser that cannot run the game says so in one sentence, in German, instead of a blank page.
TEST(UnfitBrowserTest, ABrowserWithoutWebAssemblyGetsOneSentence) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser;
  browser.DevTools("Page.addScriptToEvaluateOnNewDocument",
                   {{"source", "delete window.WebAssembly;"}});
  browser.Navigate(server.Url("lampenring.html"));
  const nlohmann::json said = browser.WaitFor(
      "const p = document.getElementById('lampenring-notice');"
      "return p && !p.hidden ? p.textContent : '';");
  EXPECT_EQ(said,
            "Lampenring läuft nur in einem Browser mit WebAssembly; dieser Browser kann es "
            "nicht.");
  EXPECT_EQ(browser.Run("return document.querySelectorAll('canvas').length;"), 0);
  EXPECT_EQ(browser.Run("return document.documentElement.lang;"), "de");
  // Without JavaScript the page's <noscript> says the same of JavaScript.
  EXPECT_NE(browser.Run("return document.querySelector('noscript').textContent;")
                .get<std::string>()
                .find("JavaScript"),
            std::string::npos);
}

// At a device pixel ratio of 2 the game is drawn by the whole factor: each of its pixels a block
// of 2 x 2 of the screen's, exactly, the board centred in the viewport as at 1x.
TEST(HighDensityPageTest, EveryPixelOfTheGameIsABlockOfTheDevicesAtTwiceTheDensity) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser({kViewportWidth, kViewportHeight, 2});
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(browser.WaitFor("return window.lampenringFirstPaint || 0;").is_number());
  const Screenshot shot = browser.Shot();
  ASSERT_EQ(shot.width, 2 * kViewportWidth);
  const auto block = [&](Point p) {
    const int x = 2 * (kBoard.x + p.x);
    const int y = 2 * (kBoard.y + p.y);
    const std::uint32_t rgb = shot.At(x, y);
    EXPECT_EQ(shot.At(x + 1, y), rgb);
    EXPECT_EQ(shot.At(x, y + 1), rgb);
    EXPECT_EQ(shot.At(x + 1, y + 1), rgb);
    return rgb;
  };
  EXPECT_EQ(block(testing_support::kBoardFreeDisc), testing_support::kBoardGreen);
  EXPECT_EQ(block({9, 204}), testing_support::kOutline);
  EXPECT_EQ(block({22, 204}), testing_support::kOutline) << "the ring's 14th pixel";
  EXPECT_EQ(block({23, 204}), testing_support::kBoardGreen);
  for (const Point lamp : testing_support::kBoardLamps) {
    EXPECT_EQ(block(lamp), testing_support::kLampOff);
  }
  // A press lands on the game pixel under the pointer.
  const Point lamp = testing_support::kBoardLamps.at(3);
  browser.Click(kBoard.x + lamp.x + 0.5, kBoard.y + lamp.y + 0.5);
  const Screenshot after = browser.Shot();
  EXPECT_EQ(after.At(2 * (kBoard.x + lamp.x), 2 * (kBoard.y + lamp.y)), testing_support::kLampOn);
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
