// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real page (the web build's lampenring.html), served on 127.0.0.1 and seen from outside in
// headless Chromium: what a player sees on the screen and what their mouse and finger do.
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
