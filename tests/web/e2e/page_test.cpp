// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real page (the web build's lampenring.html), served on 127.0.0.1 and seen from outside in
// headless Chromium: what only a page has. The game itself, as on every desktop, is played by
// the shared scenarios (scenarios_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Layout.h"
#include "support/Places.h"
#include "support/Screen.h"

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
    ASSERT_TRUE(browser_.WaitFor("return window.__lampenringFirstPaint || 0;").is_number())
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

// The page is the game's: its title, and the mouse's back and forward buttons press lamps as the
// other buttons do instead of leaving the page; a finger's tap presses too.
TEST_F(PageTest, BackForwardAndAFingerPressLampsOnThePageOfTheGame) {
  EXPECT_EQ(browser_.Run("return document.title;"), "Lampenring");
  EXPECT_EQ(LitLamps(), 0U);
  const nlohmann::json pages = browser_.Run("return history.length;");
  // Shape5 (bit 3) and its neighbours Shape4 and Shape6.
  const Point lamp = testing_support::kBoardLamps.at(3);
  unsigned lit = 0;
  for (const WebButton button : {WebButton::Back, WebButton::Forward}) {
    browser_.Click(X(lamp), Y(lamp), button);
    lit ^= 0b0011100U;
    EXPECT_EQ(LitLamps(), lit) << "button " << static_cast<int>(button);
  }
  EXPECT_EQ(browser_.Run("return location.pathname;"), "/lampenring.html");
  EXPECT_EQ(browser_.Run("return history.length;"), pages) << "no page was left or added";
  browser_.Tap(X(lamp), Y(lamp));
  EXPECT_EQ(LitLamps(), lit ^ 0b0011100U) << "a finger's tap";
}

// Once the game runs, the page lets in its own files, its own wasm, its own worker and its own
// manifest only: nothing written into it, nothing from another address, no code made from a
// string.
TEST_F(PageTest, ThePageLetsInOnlyItsOwnFiles) {
  const std::string other = "http://localhost:" + std::to_string(server_.Port());
  // The page's own worker and manifest are let in: the worker runs, the manifest is read.
  EXPECT_EQ(browser_.WaitFor("return navigator.serviceWorker.getRegistration().then("
                             "r => !!r && !!r.active && r.active.scriptURL);",
                             std::chrono::seconds(30)),
            server_.Url("lampenring-worker.js"));
  EXPECT_EQ(browser_.DevTools("Page.getAppManifest", nlohmann::json::object())["errors"],
            nlohmann::json::array());
  browser_.Run(R"JS(
    const script = document.createElement('script');
    script.textContent = 'window.__written = true;';
    document.body.appendChild(script);
    const style = document.createElement('style');
    style.textContent = 'body { background: red; }';
    document.head.appendChild(style);
    const image = new Image();
    image.src = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';
    // The same files under another name of this machine are another address.
    fetch(arguments[0] + '/lampenring.css').catch(() => {});
    // A worker made from a string, and a manifest of another address in place of the page's.
    try { new Worker(URL.createObjectURL(new Blob([''], {type: 'text/javascript'}))); } catch (e) {}
    document.querySelector('link[rel="manifest"]').href = arguments[0] + '/lampenring.webmanifest';
    // From the page's own turn of events: what the browser's remote control runs may eval.
    setTimeout(() => {
      try { window.__evaluated = eval('true'); } catch (e) { window.__evaluated = false; }
    }, 0);
  )JS",
               {other});
  EXPECT_EQ(browser_.WaitFor("return window.__evaluated !== undefined ? [window.__evaluated] : 0;"),
            nlohmann::json({false}))
      << "eval ran";
  // The browser reads a manifest when it is asked for one.
  browser_.DevTools("Page.getAppManifest", nlohmann::json::object());
  // Each refusal once, however often the browser tries (it asks for a manifest more than once).
  std::set<std::string> refused;
  testing_support::WaitUntil([&] {
    for (std::string& line : browser_.TakeErrors()) refused.insert(std::move(line));
    return refused.size() >= 7;
  });
  const std::string kRefused = "refused by the page's policy: ";
  EXPECT_EQ(refused, (std::set<std::string>{
                         kRefused + "blob (worker-src)",
                         kRefused + "data (img-src)",
                         kRefused + "eval (script-src)",
                         kRefused + other + "/lampenring.css (connect-src)",
                         kRefused + other + "/lampenring.webmanifest (manifest-src)",
                         kRefused + "inline (script-src-elem)",
                         kRefused + "inline (style-src-elem)",
                     }));
  EXPECT_EQ(browser_.Run("return window.__written === undefined;"), true);
  // The page's own files and wasm are what the game runs on: it still answers a press.
  const Point lamp = testing_support::kBoardLamps.at(0);
  browser_.Click(X(lamp), Y(lamp));
  EXPECT_EQ(LitLamps(), 0b1000011U);
}

// The page a player gets sets no global of a test's: what the tests read of its paints the
// session records (BrowserSession.h). Its own globals are the ones its scripts hand each other:
// its sentences for the loading line, and the watcher's word that the game's script ran.
TEST_F(PageTest, ThePageSetsNoGlobalOfATestsOwn) {
  const Point lamp = testing_support::kBoardLamps.at(0);
  browser_.Click(X(lamp), Y(lamp));
  ASSERT_TRUE(testing_support::WaitUntil(
      [&] { return BoardPixel(browser_.Shot(), lamp) == testing_support::kLampOn; }));
  EXPECT_EQ(LitLamps(), 0b1000011U);
  EXPECT_GT(browser_.Run("return window.__lampenringLastPaint;").get<double>(),
            browser_.Run("return window.__lampenringFirstPaint;").get<double>())
      << "the press's answer is painted after the first picture";
  EXPECT_EQ(browser_.Run("return Object.getOwnPropertyNames(window).filter("
                         "n => /lampenring/i.test(n) && !n.startsWith('__lampenring')).sort();"),
            nlohmann::json({"lampenringPageTexts", "lampenringRan"}));
}

// A finger drags the board as the left button does, along its path.
TEST_F(PageTest, AFingerDragsTheBoardAlongItsPath) {
  const auto boardAt = [&] {
    const nlohmann::json r = browser_.Run(
        "const r = document.querySelector('canvas').getBoundingClientRect(); return [r.left, "
        "r.top];");
    return std::pair{r[0].get<double>(), r[1].get<double>()};
  };
  const Point grab = testing_support::kBoardFreeDisc;
  // Ten steps of 15,10 pixels, 20 ms apart, up and to the left, the grabbed point kept under
  // the finger.
  std::vector<std::pair<double, double>> path;
  for (int step = 0; step <= 10; ++step)
    path.emplace_back(X(grab) - 15 * step, Y(grab) - 10 * step);
  browser_.Drag(path, std::chrono::milliseconds(20), testing_support::PointerKind::Touch);
  EXPECT_EQ(boardAt(), (std::pair<double, double>{kBoard.x - 150, kBoard.y - 100}));
}

// A browser that lacks what the game needs says so in one German sentence at the start, instead
// of a blank page or a game that stops at its first message.
struct Lack {
  const char* what;
  const char* script;  // run before the page's own: takes away what the browser would lack
  const char* sentence;
};
void PrintTo(const Lack& lack, std::ostream* out) {
  *out << lack.what;
}
class UnfitBrowserTest : public testing::TestWithParam<Lack> {};

TEST_P(UnfitBrowserTest, GetsOneSentenceAndNoGame) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser;
  browser.DevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", GetParam().script}});
  browser.Navigate(server.Url("lampenring.html"));
  const nlohmann::json said = browser.WaitFor(
      "const p = document.getElementById('lampenring-notice');"
      "return p && !p.hidden ? p.textContent : '';");
  EXPECT_EQ(said, GetParam().sentence);
  EXPECT_EQ(browser.Run("return document.querySelectorAll('canvas').length;"), 0);
  EXPECT_EQ(browser.Run("return document.getElementById('lampenring-loading').hidden;"), true);
  EXPECT_EQ(browser.Run("return document.documentElement.lang;"), "de");
  // Without JavaScript the page's <noscript> says the same of JavaScript.
  EXPECT_NE(browser.Run("return document.querySelector('noscript').textContent;")
                .get<std::string>()
                .find("JavaScript"),
            std::string::npos);
}

// The page's sentences, as resources/web/notices.json has them.
constexpr const char* kUnfit =
    "Lampenring läuft in diesem Browser nicht, weil ihm etwas fehlt, das das Spiel braucht; ein "
    "aktueller Browser kann es.";
constexpr const char* kNoWebAssembly =
    "Lampenring läuft nur in einem Browser mit WebAssembly; dieser Browser kann es nicht.";
constexpr const char* kLoading = "Lampenring wird geladen …";
INSTANTIATE_TEST_SUITE_P(
    Lacking, UnfitBrowserTest,
    testing::Values(Lack{"WebAssembly", "delete window.WebAssembly;", kNoWebAssembly},
                    // Safari before 15.4, Firefox before 98.
                    Lack{"ModalDialogs", "delete HTMLDialogElement.prototype.showModal;", kUnfit},
                    Lack{"PointerEvents", "delete window.PointerEvent;", kUnfit}),
    [](const testing::TestParamInfo<Lack>& info) { return std::string(info.param.what); });

// At a device pixel ratio of 2 the game is twice as large and drawn at the device's own
// resolution: the board centred in the viewport as at 1x, its colours where they belong, and its
// circles and letters laid out at the device's pixels, not the game's made into blocks of 2 x 2.
TEST(HighDensityPageTest, TheGameIsDrawnAtTheDevicesResolutionAtTwiceTheDensity) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser({kViewportWidth, kViewportHeight, 2});
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(browser.WaitFor("return window.__lampenringFirstPaint || 0;").is_number());
  EXPECT_EQ(browser.Run("const r = document.querySelector('canvas').getBoundingClientRect();"
                        "return [r.left, r.top, r.width, r.height];"),
            nlohmann::json({kBoard.x, kBoard.y, 610, 560}));
  const Screenshot shot = browser.Shot();
  ASSERT_EQ(shot.width, 2 * kViewportWidth);
  // The top-left device pixel of a game pixel.
  const auto at = [&](Point p) { return shot.At(2 * (kBoard.x + p.x), 2 * (kBoard.y + p.y)); };
  EXPECT_EQ(at(testing_support::kBoardFreeDisc), testing_support::kBoardGreen);
  EXPECT_EQ(at({9, 204}), testing_support::kOutline);
  EXPECT_EQ(at({22, 204}), testing_support::kOutline) << "the ring's 14th pixel";
  EXPECT_EQ(at({23, 204}), testing_support::kBoardGreen);
  for (const Point lamp : testing_support::kBoardLamps) {
    EXPECT_EQ(at(lamp), testing_support::kLampOff);
  }
  // Blocks of 2 x 2 that are not of one colour: along the round edges of the disc and its lamps,
  // and in the task text, which a picture of the game's pixels made larger never has.
  const auto mixed = [&](int left, int top, int width, int height) {
    int blocks = 0;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        const int dx = 2 * (kBoard.x + x);
        const int dy = 2 * (kBoard.y + y);
        const std::uint32_t first = shot.At(dx, dy);
        if (shot.At(dx + 1, dy) != first || shot.At(dx, dy + 1) != first ||
            shot.At(dx + 1, dy + 1) != first) {
          ++blocks;
        }
      }
    }
    return blocks;
  };
  EXPECT_GT(mixed(8, 4, 400, 400), 500) << "the disc's and the lamps' round edges";
  EXPECT_GT(mixed(150, 208, 126, 18), 50) << "the task text";
  // A press lands on the game pixel under the pointer.
  const Point lamp = testing_support::kBoardLamps.at(3);
  browser.Click(kBoard.x + lamp.x + 0.5, kBoard.y + lamp.y + 0.5);
  const Screenshot after = browser.Shot();
  EXPECT_EQ(after.At(2 * (kBoard.x + lamp.x), 2 * (kBoard.y + lamp.y)), testing_support::kLampOn);
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

}  // namespace

// The page speaks the language the game chose, as the game does: ?lang= stands for the
// browser's own choice, the browser's languages are taken in their order, and one the game has
// not is German. Its lang, the names the readers say, a message's close button and the words
// once the game has ended all follow, in the catalogue's words.
TEST(PageLanguageTest, ThePageSpeaksTheLanguageTheGameChose) {
  using testing_support::Text;
  struct Case {
    const char* query;
    const char* browser;  // the browser's languages
    const char* language;
  };
  const Case cases[] = {{"", "de-DE,de", "de"},
                        {"", "fr-CA,fr", "fr"},
                        {"", "pt-BR,pt,es", "es"},
                        {"?lang=pl", "de-DE,de", "pl"},
                        {"?lang=ja", "en-US,en", "de"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in a browser of " + c.browser);
    StaticServer server{LAMPENRING_WEB_DIR};
    BrowserSession::Options options{kViewportWidth, kViewportHeight};
    options.languages = c.browser;
    BrowserSession browser{options};
    browser.Navigate(server.Url(std::string("lampenring.html") + c.query));
    ASSERT_TRUE(browser.WaitFor("return window.__lampenringFirstPaint || 0;").is_number());
    EXPECT_EQ(browser.Run("return document.documentElement.lang;"), c.language);
    EXPECT_EQ(browser.Run("return document.getElementById('lampenring-loading').textContent;"),
              Text(kLoading, c.language))
        << "the loading line the first disc took away";
    // The board's items as a reader finds them: its lamps, then "Ende".
    const nlohmann::json names = browser.Run(
        "return document.querySelector('canvas.lampenring-form').getAttribute('aria-owns')"
        ".split(' ').map(id => document.getElementById(id))"
        ".filter(e => e.getAttribute('role') === 'button')"
        ".map(b => b.textContent);");
    ASSERT_EQ(names.size(), 8U) << names.dump();
    EXPECT_EQ(names[0], Text("Lampe 1", c.language));
    EXPECT_EQ(names[7], Text("Ende", c.language));
    // All seven pressed: the message, its close button named in the language.
    for (const Point& lamp : testing_support::kBoardLamps) {
      browser.Click(kBoard.x + lamp.x + 0.5, kBoard.y + lamp.y + 0.5);
    }
    EXPECT_EQ(browser.WaitFor("const b = document.querySelector("
                              "'dialog.lampenring-message[open] .lampenring-close');"
                              "return b ? b.getAttribute('aria-label') : 0;"),
              Text("Schließen", c.language));
    browser.Key("Enter");
    ASSERT_TRUE(browser.WaitFor("return !document.querySelector('dialog.lampenring-message');")
                    .get<bool>());
    // "Ende" by a reader: the page says the game is over, and offers another.
    browser.Run(
        "document.querySelector('canvas.lampenring-form').getAttribute('aria-owns').split(' ')"
        ".map(id => document.getElementById(id))"
        ".filter(e => e.getAttribute('role') === 'button')[7]"
        ".click();");
    EXPECT_EQ(browser.WaitFor("const e = document.getElementById('lampenring-ended');"
                              "return e && !e.hidden ? e.querySelector('p').textContent : 0;"),
              Text("Das Spiel ist zu Ende.", c.language));
    EXPECT_EQ(browser.Run("return document.getElementById('lampenring-again').textContent;"),
              Text("Noch einmal spielen", c.language));
    EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
  }
}

// A browser the game cannot run in says so in the language the game would have spoken, and the
// page's lang says which, for readers: the page's own sentences come from the catalogues too.
TEST(PageLanguageTest, ABrowserTheGameCannotRunInIsToldInItsLanguage) {
  using testing_support::Text;
  struct Case {
    const char* query;
    const char* browser;  // the browser's languages
    const char* script;   // run before the page's own: takes away what the browser would lack
    const char* sentence;
    const char* language;
  };
  const Case cases[] = {{"", "fr-FR,fr", "delete window.WebAssembly;", kNoWebAssembly, "fr"},
                        {"?lang=pl", "de-DE,de", "delete window.PointerEvent;", kUnfit, "pl"},
                        {"", "ja-JP,nl", "delete window.PointerEvent;", kUnfit, "nl"},
                        {"", "ja-JP,ja", "delete window.WebAssembly;", kNoWebAssembly, "de"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in a browser of " + c.browser);
    StaticServer server{LAMPENRING_WEB_DIR};
    BrowserSession::Options options{kViewportWidth, kViewportHeight};
    options.languages = c.browser;
    BrowserSession browser{options};
    browser.DevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", c.script}});
    browser.Navigate(server.Url(std::string("lampenring.html") + c.query));
    EXPECT_EQ(browser.WaitFor("const p = document.getElementById('lampenring-notice');"
                              "return p && !p.hidden ? p.textContent : '';"),
              Text(c.sentence, c.language));
    EXPECT_EQ(browser.Run("return document.documentElement.lang;"), c.language);
    EXPECT_EQ(browser.Run("return document.querySelectorAll('canvas').length;"), 0);
  }
}
