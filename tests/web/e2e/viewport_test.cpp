// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real page on screens of every kind, played as a player there plays it (a finger on phones
// and tablets, the mouse elsewhere): phones upright and on their side, tablets, small windows,
// desktops at 100 % and at 125 % and 150 %, and the browser's zoom. At the start of each stage
// every shown disc and every message lie wholly in the viewport, as seen on the screenshot, and a
// lamp is as large as the page's rule says; a disc dragged past any edge stays in reach, and so
// it does once the viewport shrinks or turns; keys and a screen reader reach only what the player
// can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Layout.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "support/Screen.h"

namespace {

using testing_support::BrowserSession;
using testing_support::Point;
using testing_support::Screenshot;
using testing_support::StaticServer;

// A viewport: its CSS pixels at the browser's zoom of 1, the device's pixels to each of them,
// and the zoom a player has set.
struct Viewport {
  const char* name;
  int width;
  int height;
  double ratio;
  double zoom;
  bool touch;
};

const Viewport kViewports[] = {
    {"Phone320x568At2", 320, 568, 2, 1, true},
    {"Phone375x667At2", 375, 667, 2, 1, true},
    {"Phone390x844At3", 390, 844, 3, 1, true},
    {"PhoneOnItsSide844x390At3", 844, 390, 3, 1, true},
    {"Tablet820x1180At2", 820, 1180, 2, 1, true},
    {"TabletOnItsSide1180x820At2", 1180, 820, 2, 1, true},
    {"Window500x400", 500, 400, 1, 1, false},
    {"Desktop800x600", 800, 600, 1, 1, false},
    {"Desktop1024x768", 1024, 768, 1, 1, false},
    {"Desktop1280x800", 1280, 800, 1, 1, false},
    {"Desktop1280x800At125", 1280, 800, 1.25, 1, false},
    {"Desktop1280x800At150", 1280, 800, 1.5, 1, false},
    {"Zoom150", 1280, 800, 1, 1.5, false},
    {"Zoom200", 1280, 800, 1, 2, false},
};

// The page's rule, as a player can tell it: the game as large as the page's own scale (its
// device pixel ratio, which the zoom raises), or smaller where the stage's discs would not fit.
// The first stage's one disc is 400 of the game's pixels across; the pattern stage's two stand
// side by side (818 x 404 in all), or one above the other (400 x 818) where that makes them
// larger.
double StageScale(double ratio, double width, double height, bool patternStage,
                  bool* column = nullptr) {
  const auto fit = [&](double w, double h) { return std::min({ratio, width / w, height / h}); };
  if (!patternStage) return fit(400, 400);
  const double row = fit(818, 404);
  const double above = fit(400, 818);
  if (column != nullptr) *column = above > row * 1.001;
  return std::max(row, above);
}

// A part of a window's client in the game's pixels: left and top inside, right and bottom just
// outside.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

// A window of the game on the page: its client's top-left in the device's pixels, and the
// device's pixels to one of the game's.
struct Shown {
  double x = 0;
  double y = 0;
  double scale = 1;
  // A point of the client (in the game's pixels) on the screen, at the middle of its pixel.
  [[nodiscard]] Point At(Point client) const {
    return {static_cast<int>(std::floor(x + (client.x + 0.5) * scale)),
            static_cast<int>(std::floor(y + (client.y + 0.5) * scale))};
  }
};

class ViewportTest : public ::testing::TestWithParam<Viewport> {
 protected:
  void SetUp() override {
    browser_.Navigate(server_.Url("lampenring.html"));
    ASSERT_TRUE(browser_.WaitFor("return window.__lampenringFirstPaint || 0;").is_number())
        << "the board was never painted";
    ratio_ = browser_.Run("return devicePixelRatio;").get<double>();
    Measure();
  }
  void TearDown() override {
    EXPECT_EQ(browser_.TakeErrors(), std::vector<std::string>{}) << "the page's scripts failed";
  }

  // The viewport in the device's pixels, as the screenshot has it.
  void Measure() {
    const nlohmann::json size = browser_.Run("return [innerWidth, innerHeight];");
    device_ = {size[0].get<double>() * ratio_, size[1].get<double>() * ratio_};
  }

  // The board (0) or the pattern disc (1) as the page shows it; nothing while it is hidden.
  std::optional<Shown> Window(int which) {
    const nlohmann::json r = browser_.Run(
        "const c = document.querySelectorAll('canvas.lampenring-form')[arguments[0]];"
        "if (!c || c.hidden) return null;"
        "const r = c.getBoundingClientRect(); return [r.left, r.top, c.width];",
        {which});
    if (r.is_null()) return std::nullopt;
    const double clientWidth = which == 0 ? 610 : 420;
    return Shown{r[0].get<double>() * ratio_, r[1].get<double>() * ratio_,
                 r[2].get<double>() / clientWidth};
  }

  // A press on a client point of a window, by a finger or the mouse as the viewport's player
  // has it.
  void Press(const Shown& window, Point client) {
    const Point p = window.At(client);
    if (GetParam().touch) {
      browser_.Tap(p.x / ratio_, p.y / ratio_);
    } else {
      browser_.Click(p.x / ratio_, p.y / ratio_);
    }
  }

  // The lamps lit on a window as the screenshot shows them, bit 0 for Shape2.
  unsigned Lit(const Screenshot& shot, const Shown& window,
               const std::array<Point, 7>& lamps) const {
    unsigned bits = 0;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      if (Pixel(shot, window.At(lamps.at(i))) == testing_support::kLampOn) bits |= 1U << i;
    }
    return bits;
  }
  static std::uint32_t Pixel(const Screenshot& shot, Point p) {
    if (p.x < 0 || p.y < 0 || p.x >= shot.width || p.y >= shot.height) return 0xFFFFFFFFU;
    return shot.At(p.x, p.y);
  }

  // The open message's box on the page (CSS pixels), or nothing.
  std::optional<std::array<double, 4>> Message() {
    const nlohmann::json r = browser_.Run(
        "const d = document.querySelector('dialog[open]'); if (!d) return null;"
        "const r = d.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];");
    if (r.is_null()) return std::nullopt;
    return std::array<double, 4>{r[0].get<double>(), r[1].get<double>(), r[2].get<double>(),
                                 r[3].get<double>()};
  }

  // The scale the window is drawn at is the rule's.
  static void ExpectScale(const Shown& window, double scale, const std::string& what) {
    EXPECT_NEAR(window.scale, scale, 0.005 * scale) << what;
  }

  // All of a disc (its box in the client, in the game's pixels) lies in the viewport: its box
  // on the page within it, and its maroon ring seen on the screen at its four outermost points.
  void ExpectDiscInSight(const Screenshot& shot, const Shown& window, const Box& box,
                         const std::string& what) const {
    const double s = window.scale;
    const double left = window.x + box.left * s;
    const double top = window.y + box.top * s;
    const double right = window.x + box.right * s;
    const double bottom = window.y + box.bottom * s;
    // The box holds a pixel of white round its circle, and a window stands at a whole pixel of
    // the device.
    const double slack = s + 1;
    EXPECT_GE(left, -slack) << what;
    EXPECT_GE(top, -slack) << what;
    EXPECT_LE(right, device_.first + slack) << what;
    EXPECT_LE(bottom, device_.second + slack) << what;
    const auto at = [](double x, double y) {
      return Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
    };
    const double mx = (left + right) / 2;
    const double my = (top + bottom) / 2;
    const double in = 4 * s;  // within the ring of 14 of the game's pixels
    const Point ring[] = {at(left + in, my), at(right - in, my), at(mx, top + in),
                          at(mx, bottom - in)};
    for (const Point& p : ring) {
      EXPECT_EQ(Pixel(shot, p), testing_support::kOutline)
          << what << ": the ring at " << p.x << "," << p.y << " is not on the screen";
    }
  }

  // A lamp is 100 of the game's pixels across at the scale: measured on the screen along its
  // middle row, from its light ring's one edge to the other.
  void ExpectLampAcross(const Screenshot& shot, const Shown& window, Point lamp, double scale,
                        const std::string& what) const {
    const Point middle = window.At(lamp);
    const auto isLamp = [&](int x) {
      const std::uint32_t p = Pixel(shot, {x, middle.y});
      return p == testing_support::kLampOutline || p == testing_support::kLampOff ||
             p == testing_support::kLampOn;
    };
    ASSERT_TRUE(isLamp(middle.x)) << what << ": no lamp at its middle";
    int from = middle.x;
    int to = middle.x;
    while (isLamp(from - 1)) --from;
    while (isLamp(to + 1)) ++to;
    const double across = to - from + 1;
    EXPECT_NEAR(across, 100 * scale, 2 + scale) << what;
  }

  // The message lies wholly in the viewport: its box on the page, and its own light parts seen
  // on the screen inside its corners.
  void ExpectMessageInSight(const std::string& what) {
    const std::optional<std::array<double, 4>> box = Message();
    ASSERT_TRUE(box) << what << ": no message";
    const auto [left, top, right, bottom] = *box;
    EXPECT_GE(left, 0) << what;
    EXPECT_GE(top, 0) << what;
    EXPECT_LE(right, device_.first / ratio_ + 0.01) << what;
    EXPECT_LE(bottom, device_.second / ratio_ + 0.01) << what;
    const Screenshot shot = browser_.Shot();
    const auto at = [&](double x, double y) {
      return Point{static_cast<int>(std::floor(x * ratio_)),
                   static_cast<int>(std::floor(y * ratio_))};
    };
    // Three CSS pixels in from each corner: the white title bar, the grey of the button row.
    EXPECT_EQ(Pixel(shot, at(left + 3, top + 3)), 0xFFFFFFU) << what << ": its top-left";
    EXPECT_EQ(Pixel(shot, at(right - 3, bottom - 3)), 0xF0F0F0U) << what << ": its bottom-right";
  }

  // A drag from one point of the screen to another (the device's pixels) in steps, by a finger
  // or the mouse, through the browser's own input: held, a pointer may be carried past the
  // viewport's edge, as a real one is.
  void Drag(Point from, Point to) {
    constexpr int kSteps = 12;
    const auto along = [&](int i) {
      return nlohmann::json{{"x", (from.x + (to.x - from.x) * i / kSteps + 0.5) / ratio_},
                            {"y", (from.y + (to.y - from.y) * i / kSteps + 0.5) / ratio_}};
    };
    if (GetParam().touch) {
      const auto touch = [&](const char* type, const nlohmann::json& points) {
        browser_.DevTools("Input.dispatchTouchEvent", {{"type", type}, {"touchPoints", points}});
      };
      touch("touchStart", nlohmann::json::array({along(0)}));
      for (int i = 1; i <= kSteps; ++i) touch("touchMove", nlohmann::json::array({along(i)}));
      touch("touchEnd", nlohmann::json::array());
      return;
    }
    const auto mouse = [&](const char* type, int i, const char* button, int buttons) {
      nlohmann::json event = along(i);
      event["type"] = type;
      event["button"] = button;
      event["buttons"] = buttons;
      event["clickCount"] = 1;
      browser_.DevTools("Input.dispatchMouseEvent", event);
    };
    mouse("mouseMoved", 0, "none", 0);
    mouse("mousePressed", 0, "left", 1);
    for (int i = 1; i <= kSteps; ++i) mouse("mouseMoved", i, "left", 1);
    mouse("mouseReleased", kSteps, "left", 0);
  }

  // A phone or tablet turned; a window made smaller, to three fifths of its size.
  void TurnOrShrink() {
    const Viewport& v = GetParam();
    Resize(v.touch ? v.height : v.width * 3 / 5, v.touch ? v.width : v.height * 3 / 5);
  }
  void Resize(int width, int height) {
    browser_.SetViewport(width, height);
    // The window's device pixels are the same at any zoom; the page has fewer CSS pixels of them.
    const Viewport& v = GetParam();
    ASSERT_TRUE(testing_support::WaitUntil([&] {
      Measure();
      return std::abs(device_.first - width * v.ratio) < 2 * v.ratio * v.zoom &&
             std::abs(device_.second - height * v.ratio) < 2 * v.ratio * v.zoom;
    })) << "the viewport is "
        << device_.first << " x " << device_.second << " device pixels";
  }

  void CloseMessage() {
    ASSERT_TRUE(
        browser_.WaitFor("const d = document.querySelector('dialog[open]');"
                         "return !!d && d.contains(document.activeElement);"));
    browser_.Key("Enter");
    ASSERT_TRUE(browser_.WaitFor("return !document.querySelector('dialog[open]');"));
  }

  // Lights all seven lamps, one press each, and closes the message that says so once it was
  // seen wholly in the viewport.
  void PlayTheFirstStage() {
    const std::optional<Shown> board = Window(0);
    ASSERT_TRUE(board);
    for (const Point& lamp : testing_support::kBoardLamps) Press(*board, lamp);
    ASSERT_TRUE(browser_.WaitFor("return !!document.querySelector('dialog[open]');"))
        << "no message after seven presses";
    ExpectMessageInSight("the first stage's message");
    CloseMessage();
    ASSERT_TRUE(testing_support::WaitUntil([&] {
      const std::optional<Shown> pattern = Window(1);
      return pattern && Pixel(browser_.Shot(), pattern->At(testing_support::kPatternFreeDisc)) ==
                            testing_support::kPatternBeige;
    })) << "the pattern disc never showed";
  }

  // The board's disc, and the pattern disc's, in their windows.
  static constexpr Box kBoardDisc{8, 4, 408, 404};
  static constexpr Box kPatternDisc{10, 8, 410, 408};

  StaticServer server_{LAMPENRING_WEB_DIR};
  BrowserSession browser_{{GetParam().width, GetParam().height, GetParam().ratio, GetParam().zoom}};
  double ratio_ = 1;
  std::pair<double, double> device_;
};

TEST_P(ViewportTest, EachStageStartsWithItsDiscsAndMessagesWhollyInSightAtTheRulesScale) {
  const double first = StageScale(ratio_, device_.first, device_.second, false);
  const std::optional<Shown> board = Window(0);
  ASSERT_TRUE(board);
  ExpectScale(*board, first, "the first stage");
  const Screenshot start = browser_.Shot();
  ExpectDiscInSight(start, *board, kBoardDisc, "the board at the start");
  ExpectLampAcross(start, *board, testing_support::kBoardLamps.at(0), first, "a lamp at the start");
  ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage());

  bool column = false;
  const double second = StageScale(ratio_, device_.first, device_.second, true, &column);
  const std::optional<Shown> stageBoard = Window(0);
  const std::optional<Shown> pattern = Window(1);
  ASSERT_TRUE(stageBoard && pattern);
  ExpectScale(*stageBoard, second, "the pattern stage's board");
  ExpectScale(*pattern, second, "the pattern disc");
  const Screenshot shot = browser_.Shot();
  ExpectDiscInSight(shot, *stageBoard, kBoardDisc, "the board in the pattern stage");
  ExpectDiscInSight(shot, *pattern, kPatternDisc, "the pattern disc");
  ExpectLampAcross(shot, *stageBoard, testing_support::kBoardLamps.at(0), second,
                   "a lamp of the board in the pattern stage");
  ExpectLampAcross(shot, *pattern, testing_support::kPatternLamps.at(0), second,
                   "a lamp of the pattern disc");
  // Side by side as the game puts them, the pattern disc on the left at the board's top; or
  // where one above the other makes them larger, the pattern disc on top.
  const double s = second;
  if (column) {
    EXPECT_LE(pattern->y + kPatternDisc.bottom * s, stageBoard->y + kBoardDisc.top * s + s)
        << "one above the other";
  } else {
    EXPECT_LE(pattern->x + kPatternDisc.right * s, stageBoard->x + kBoardDisc.left * s + s)
        << "side by side";
    EXPECT_NEAR(pattern->y, stageBoard->y, s) << "at the same top";
  }

  // The pattern built on the board: its message too lies wholly in the viewport.
  const unsigned target = Lit(shot, *pattern, testing_support::kPatternLamps);
  ASSERT_NE(target, 0U);
  const unsigned presses = testing_support::PressesFor(target);
  for (int lamp = 0; lamp < 7; ++lamp) {
    if ((presses & (1U << static_cast<unsigned>(lamp))) != 0) {
      Press(*stageBoard, testing_support::kBoardLamps.at(static_cast<std::size_t>(lamp)));
    }
  }
  ASSERT_TRUE(browser_.WaitFor("return !!document.querySelector('dialog[open]');"))
      << "the pattern built was not graded";
  ExpectMessageInSight("the graded message");
  CloseMessage();
}

// Carried past each edge of the viewport, the board stops with the middle of its disc at that
// edge, a quarter of the disc in sight at least, and is taken hold of there and brought back. So
// it is when the viewport then turns (a phone or tablet) or shrinks (a window), at the scale
// the rule gives the new viewport.
TEST_P(ViewportTest, ADiscDraggedPastAnyEdgeStaysInReachAlsoOnceTheViewportTurnsOrShrinks) {
  const Point disc{208, 204};  // the middle of the board's disc, its free green in this stage
  const auto middle = [&] {
    const std::optional<Shown> board = Window(0);
    return board ? board->At(disc) : Point{-100000, -100000};
  };
  const auto scale = [&] {
    const std::optional<Shown> board = Window(0);
    return board ? board->scale : 0.0;
  };
  const auto centre = [&] {
    return Point{static_cast<int>(device_.first / 2), static_cast<int>(device_.second / 2)};
  };
  // The disc's middle on the screen, and the green of the disc there. The page's canvas may
  // take its new place and size a frame before the game has painted it there (a turn or a
  // smaller window), so the green is waited for; a disc that never shows it still fails.
  const auto inSight = [&](const std::string& what) {
    const Point m = middle();
    EXPECT_TRUE(m.x >= 0 && m.y >= 0 && m.x < device_.first && m.y < device_.second)
        << what << ": the disc's middle is off the screen at " << m.x << "," << m.y;
    const auto seenThere = [&] {
      const Point now = middle();
      return Pixel(browser_.Shot(), {std::clamp(now.x, 0, static_cast<int>(device_.first) - 1),
                                     std::clamp(now.y, 0, static_cast<int>(device_.second) - 1)});
    };
    EXPECT_TRUE(testing_support::WaitUntil([&] {
      return seenThere() == testing_support::kBoardGreen;
    })) << what
        << ": the disc is not seen at its middle, which shows " << seenThere();
  };
  // Taken hold of at a point of the free disc that is in sight, and carried to the middle of the
  // viewport.
  const auto bringBack = [&](Point grip, const std::string& what) {
    const Point from = Window(0)->At(grip);
    ASSERT_EQ(Pixel(browser_.Shot(), from), testing_support::kBoardGreen)
        << what << ": nothing of the disc to take hold of at " << from.x << "," << from.y;
    const Point to = centre();
    Drag(from, to);
    const double s = scale();
    EXPECT_TRUE(testing_support::WaitUntil([&] {
      const Point at = Window(0)->At(grip);
      return std::abs(at.x - to.x) <= 2 * s + 1 && std::abs(at.y - to.y) <= 2 * s + 1;
    })) << what
        << ": not brought back";
  };
  struct Edge {
    const char* name;
    double x;  // where the pointer is carried, as parts of the viewport's width and height
    double y;
    Point grip;  // a point of the free disc on the side that stays in sight
  };
  const Edge edges[] = {{"left", -2, 0.5, {228, 204}},
                        {"right", 3, 0.5, {188, 204}},
                        {"top", 0.5, -2, {214, 300}},
                        {"bottom", 0.5, 3, testing_support::kBoardFreeDisc}};
  for (const Edge& edge : edges) {
    Drag(middle(),
         {static_cast<int>(edge.x * device_.first), static_cast<int>(edge.y * device_.second)});
    const double s = scale();
    // Its middle stops on the screen's last pixels at the edge it was carried past.
    EXPECT_TRUE(testing_support::WaitUntil([&] {
      const Point m = middle();
      const double last = 2 * s + 2;
      return (edge.x >= 0 || m.x < last) && (edge.x <= 1 || m.x > device_.first - last) &&
             (edge.y >= 0 || m.y < last) && (edge.y <= 1 || m.y > device_.second - last);
    })) << "past the "
        << edge.name << " edge: the middle at " << middle().x << "," << middle().y;
    inSight(std::string("past the ") + edge.name + " edge");
    bringBack(edge.grip, edge.name);
  }

  // Left at the right edge, then the viewport turns or shrinks: still in reach, at the scale
  // the rule gives the new viewport.
  Drag(middle(), {static_cast<int>(3 * device_.first), static_cast<int>(device_.second / 3)});
  ASSERT_TRUE(
      testing_support::WaitUntil([&] { return middle().x > device_.first - 2 * scale() - 2; }));
  const std::string what = GetParam().touch ? "turned" : "shrunk";
  ASSERT_NO_FATAL_FAILURE(TurnOrShrink());
  const double now = StageScale(ratio_, device_.first, device_.second, false);
  EXPECT_TRUE(testing_support::WaitUntil([&] { return std::abs(scale() - now) < 0.005 * now; }))
      << what << ": the scale did not follow the viewport: " << scale() << ", not " << now;
  inSight(what);
  bringBack({188, 204}, what);
}

// The pattern stage's discs follow a turn of the phone or a smaller window: wholly in sight at
// the scale the rule gives the new viewport (side by side or one above the other, as it fits
// best), and back where they were once the viewport is as it was.
TEST_P(ViewportTest, AStagesDiscsFollowATurnOrASmallerWindowAndComeBack) {
  ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage());
  const std::pair<double, double> before = device_;
  const Shown board = *Window(0);
  const Shown pattern = *Window(1);
  ASSERT_NO_FATAL_FAILURE(TurnOrShrink());
  const double scale = StageScale(ratio_, device_.first, device_.second, true);
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    const std::optional<Shown> now = Window(0);
    return now && std::abs(now->scale - scale) < 0.005 * scale;
  })) << "the scale did not follow the viewport";
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    const std::optional<Shown> now = Window(1);
    return now && Pixel(browser_.Shot(), now->At(testing_support::kPatternFreeDisc)) ==
                      testing_support::kPatternBeige;
  }));
  const Screenshot shot = browser_.Shot();
  ExpectDiscInSight(shot, *Window(0), kBoardDisc, "the board, the viewport changed");
  ExpectDiscInSight(shot, *Window(1), kPatternDisc, "the pattern disc, the viewport changed");
  ExpectLampAcross(shot, *Window(0), testing_support::kBoardLamps.at(0), scale,
                   "a lamp, the viewport changed");

  const Viewport& v = GetParam();
  ASSERT_NO_FATAL_FAILURE(Resize(v.width, v.height));
  EXPECT_EQ(device_, before);
  EXPECT_TRUE(testing_support::WaitUntil([&] {
    const std::optional<Shown> b = Window(0);
    const std::optional<Shown> p = Window(1);
    return b && p && std::abs(b->x - board.x) < 1 && std::abs(b->y - board.y) < 1 &&
           std::abs(p->x - pattern.x) < 1 && std::abs(p->y - pattern.y) < 1 &&
           std::abs(b->scale - board.scale) < 0.001;
  })) << "not back where they were: the board at "
      << Window(0)->x << "," << Window(0)->y << ", not " << board.x << "," << board.y;
}

INSTANTIATE_TEST_SUITE_P(Viewports, ViewportTest, ::testing::ValuesIn(kViewports),
                         [](const ::testing::TestParamInfo<Viewport>& info) {
                           return std::string(info.param.name);
                         });

// With the board dragged half past the left edge, its lamps there are out of sight: a screen
// reader finds only those in sight, and Tab goes only through them and "Ende".
TEST(InSightTest, KeysAndAScreenReaderReachOnlyTheLampsInSight) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser({1280, 800, 1});
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(browser.WaitFor("return window.__lampenringFirstPaint || 0;").is_number());
  const auto left = [&] {
    return browser.Run("return document.querySelector('canvas').getBoundingClientRect().left;")
        .get<double>();
  };
  const auto mouse = [&](const char* type, double x, double y, const char* button, int buttons) {
    browser.DevTools("Input.dispatchMouseEvent", {{"type", type},
                                                  {"x", x},
                                                  {"y", y},
                                                  {"button", button},
                                                  {"buttons", buttons},
                                                  {"clickCount", 1}});
  };
  // From the free disc, far past the left edge: the disc's middle stops at it.
  const double x = left() + testing_support::kBoardFreeDisc.x + 0.5;
  const double y = (800 - 560) / 2 + testing_support::kBoardFreeDisc.y + 0.5;
  mouse("mouseMoved", x, y, "none", 0);
  mouse("mousePressed", x, y, "left", 1);
  for (int step = 1; step <= 10; ++step) mouse("mouseMoved", x - 300 * step, y, "left", 1);
  mouse("mouseReleased", x - 3000, y, "left", 0);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return left() == -208; })) << left();

  // The lamps whose boxes lie left of the edge are not there for a reader; the others are.
  const auto names = [&] {
    return browser
        .Run(
            "return document.querySelector('canvas').getAttribute('aria-owns').split(' ')"
            ".map(id => document.getElementById(id))"
            ".filter(e => e.getAttribute('role') === 'button')"
            ".map(b => b.textContent);")
        .get<std::vector<std::string>>();
  };
  const std::vector<std::string> inSight = {"Lampe 4", "Lampe 5", "Lampe 6", "Lampe 7", "Ende"};
  EXPECT_TRUE(testing_support::WaitUntil([&] { return names() == inSight; }))
      << "a reader finds " << nlohmann::json(names()).dump();
  // Tab round the board twice: the keys go from lamp to lamp in sight, and to "Ende".
  std::vector<std::string> focused;
  for (int i = 0; i < 10; ++i) {
    const std::string before = focused.empty() ? "" : focused.back();
    browser.Key("Tab");
    // Once the focus has gone on from where it was.
    const nlohmann::json now = browser.WaitFor(
        "const e = document.activeElement;"
        "return e && e.getAttribute('role') === 'button' && e.textContent !== " +
        nlohmann::json(before).dump() + " ? e.textContent : '';");
    ASSERT_TRUE(now.is_string() && !now.get<std::string>().empty()) << "Tab " << i;
    focused.push_back(now.get<std::string>());
    EXPECT_NE(std::find(inSight.begin(), inSight.end(), focused.back()), inSight.end())
        << "Tab " << i << " went to " << focused.back();
  }
  EXPECT_EQ(std::set<std::string>(focused.begin(), focused.end()),
            std::set<std::string>(inSight.begin(), inSight.end()));
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// The game grows with the browser's zoom while it runs, as the rest of a page does: at 150 % the
// page has fewer CSS pixels, each of more device pixels, and the board is as large as 610 of
// them; back at 100 %, its own pixels again. (A move to a screen of another density alone, the
// CSS pixels the same, reaches the page as a change of its resolution query, which Chromium's
// emulation of a density does not fire.)
TEST(ZoomChangeTest, TheGameGrowsWithTheZoomWhileItRuns) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser({1280, 800, 1});
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(browser.WaitFor("return window.__lampenringFirstPaint || 0;").is_number());
  const auto scale = [&] {
    return browser.Run("return document.querySelector('canvas').width / 610;").get<double>();
  };
  const auto css = [&] {
    return browser.Run("return document.querySelector('canvas').getBoundingClientRect().width;")
        .get<double>();
  };
  EXPECT_EQ(scale(), 1);
  struct Screen {
    const char* what;
    int width;
    int height;
    double ratio;
  };
  const Screen screens[] = {{"the zoom at 150 %", 853, 533, 1.5}, {"back at 100 %", 1280, 800, 1}};
  for (const Screen& screen : screens) {
    browser.DevTools("Emulation.setDeviceMetricsOverride", {{"width", screen.width},
                                                            {"height", screen.height},
                                                            {"deviceScaleFactor", screen.ratio},
                                                            {"mobile", false}});
    EXPECT_TRUE(testing_support::WaitUntil([&] {
      return std::abs(scale() - screen.ratio) < 0.002;
    })) << screen.what
        << ": drawn at " << scale();
    // As large on the page as 610 of its CSS pixels: one of the game's pixels to each.
    EXPECT_NEAR(css(), 610, 1) << screen.what;
  }
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
