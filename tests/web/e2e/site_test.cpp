// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The page as a site, in headless Chromium: opened from its folder on disk, over a slow line,
// offline after a first visit and with a new version, installed, back and forward, and every way
// its start can fail ending in the page's sentence, never in a blank page.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "web/e2e/GamePage.h"

namespace testing_support {
namespace {

// The page's sentences, as resources/web/notices.json has them.
constexpr const char* kNotLoaded =
    "Lampenring ließ sich nicht vollständig laden; bitte die Verbindung prüfen und die Seite neu "
    "laden.";
constexpr const char* kCannotRun =
    "Dieser Browser kann Lampenring nicht ausführen; in einem anderen oder neueren Browser läuft "
    "es.";
constexpr const char* kStopped =
    "Lampenring ist auf einen Fehler gestoßen und musste anhalten; ein Neuladen der Seite startet "
    "es neu.";

// Once the page's worker is active and keeps every file of its version.
constexpr const char* kKept = R"JS(
  return navigator.serviceWorker.getRegistration().then(r => {
    if (!r || !r.active || r.active.state !== 'activated') return false;
    return caches.keys().then(names => names.length === 1 && caches.open(names[0]))
        .then(c => c && c.keys()).then(k => !!k && k.length === 9);
  });
)JS";

// The page opened from its folder, as a player who downloaded it double-clicks it: Chromium
// lets such a page fetch none of its own files, and the game comes from the folder's copy.
TEST(SiteTest, OpenedFromItsFolderThePagePlays) {
  BrowserSession browser;
  GamePage page(browser);
  browser.Navigate("file://" LAMPENRING_WEB_DIR "/lampenring.html");
  ASSERT_TRUE(page.WaitForBoard()) << "said: " << page.WaitForNotice(std::chrono::seconds(1));
  EXPECT_EQ(page.Lit(), 0U);
  page.Press(kBoardLamps.at(0));
  EXPECT_TRUE(page.WaitForLit(RingMask(0)));
  EXPECT_FALSE(page.LoadingLineShown());
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// At 400 kbit/s with a 400 ms round trip the page's first picture is its loading line, which
// stays until the board replaces it.
TEST(SiteTest, OnASlowLineThePageSaysItIsLoadingUntilTheBoardComes) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser;
  GamePage page(browser);
  // What the first paint with words in it showed, and when, against the board's first picture.
  browser.DevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", R"JS(
    new PerformanceObserver(list => {
      for (const e of list.getEntries()) {
        if (e.name !== 'first-contentful-paint') continue;
        const line = document.getElementById('lampenring-loading');
        window.__firstWords = {at: e.startTime, loading: !!line && !line.hidden,
                               canvases: document.querySelectorAll('canvas').length};
      }
    }).observe({type: 'paint', buffered: true});
  )JS"}});
  browser.DevTools("Network.enable", nlohmann::json::object());
  browser.DevTools("Network.emulateNetworkConditions", {{"offline", false},
                                                        {"latency", 400},
                                                        {"downloadThroughput", 50000},
                                                        {"uploadThroughput", 50000}});
  // Not WebDriver's navigation, which waits for the whole load.
  browser.Run("location.href = arguments[0];", {server.Url("lampenring.html")});
  ASSERT_TRUE(WaitUntil([&] { return page.LoadingLineShown(); }, std::chrono::seconds(20)));
  const Screenshot shot = browser.Shot();
  const nlohmann::json box = browser.Run(
      "const r = document.getElementById('lampenring-loading').getBoundingClientRect();"
      "return [r.left, r.top, r.width, r.height];");
  // The line on the screen: black words on its white box, over the page's blue.
  int black = 0;
  int white = 0;
  for (int y = box[1].get<int>() + 2; y < box[1].get<int>() + box[3].get<int>() - 2; ++y) {
    for (int x = box[0].get<int>() + 2; x < box[0].get<int>() + box[2].get<int>() - 2; ++x) {
      const std::uint32_t rgb = shot.At(x, y);
      if (rgb == 0x000000U) ++black;
      if (rgb == 0xFFFFFFU) ++white;
    }
  }
  EXPECT_GT(black, 50) << "the loading line's words";
  EXPECT_GT(white, black) << "the loading line's box";
  EXPECT_EQ(browser.Run("return document.getElementById('lampenring-loading').textContent;"),
            "Lampenring wird geladen …");

  ASSERT_TRUE(page.WaitForBoard(std::chrono::seconds(60)));
  EXPECT_FALSE(page.LoadingLineShown()) << "the board replaces the loading line";
  const nlohmann::json first = browser.Run("return window.__firstWords || null;");
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["loading"], true) << "the first paint with words in it is the loading line";
  EXPECT_EQ(first["canvases"], 0);
  EXPECT_LT(first["at"].get<double>(),
            browser.Run("return window.__lampenringFirstPaint;").get<double>() - 1000)
      << "well before the board";
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// After a first visit the page's worker keeps its files: with the host gone, the page plays,
// under its own name and under the folder's.
TEST(SiteTest, AfterAFirstVisitThePagePlaysOffline) {
  std::optional<StaticServer> server(LAMPENRING_WEB_DIR);
  const std::string url = server->Url("lampenring.html");
  const std::string folder = server->Url("");
  BrowserSession browser;
  GamePage page(browser);
  browser.Navigate(url);
  ASSERT_TRUE(page.WaitForBoard());
  ASSERT_TRUE(browser.WaitFor(kKept, std::chrono::seconds(30)).get<bool>()) << "nothing kept";
  server.reset();
  for (const std::string& at : {url, folder}) {
    browser.Navigate(at);
    ASSERT_TRUE(page.WaitForBoard())
        << at << " said: " << page.WaitForNotice(std::chrono::seconds(1));
    page.Press(kBoardLamps.at(3));
    EXPECT_TRUE(page.WaitForLit(RingMask(3))) << at;
  }
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// A copy that has lost a file is no copy: offline, the page says what to do instead of
// starting half a game or none.
TEST(SiteTest, OfflineACopyThatLostAFileSaysSo) {
  std::optional<StaticServer> server(LAMPENRING_WEB_DIR);
  const std::string url = server->Url("lampenring.html");
  BrowserSession browser;
  GamePage page(browser);
  browser.Navigate(url);
  ASSERT_TRUE(page.WaitForBoard());
  ASSERT_TRUE(browser.WaitFor(kKept, std::chrono::seconds(30)).get<bool>()) << "nothing kept";
  ASSERT_EQ(browser.Run("return caches.keys().then(n => caches.open(n[0]))"
                        ".then(c => c.delete(new URL('lampenring.wasm', location).href));"),
            true);
  server.reset();
  browser.Navigate(url);
  EXPECT_EQ(browser.WaitFor("return document.body ? document.body.textContent : '';"), kNotLoaded);
  EXPECT_EQ(page.Canvases(), 0);
}

// A new version of the page, which a build writes with a worker of another version: the next
// visit plays it, and from then on it is the one kept for a visit offline.
TEST(SiteTest, ANewVersionReplacesTheOldAtTheNextVisit) {
  SiteCopy site(LAMPENRING_WEB_DIR);
  std::optional<StaticServer> server(site.Root());
  const std::string url = server->Url("lampenring.html");
  BrowserSession browser;
  GamePage page(browser);
  browser.Navigate(url);
  ASSERT_TRUE(page.WaitForBoard());
  ASSERT_TRUE(browser.WaitFor(kKept, std::chrono::seconds(30)).get<bool>()) << "nothing kept";
  const std::string before = browser.Run("return caches.keys();").dump();

  // The new page, told apart by a mark of the test's (the game names the page itself).
  std::string html = site.Read("lampenring.html");
  const std::string root = "<html lang=\"de\">";
  ASSERT_NE(html.find(root), std::string::npos);
  html.replace(html.find(root), root.size(), "<html lang=\"de\" data-version=\"2\">");
  site.Write("lampenring.html", html);
  std::string worker = site.Read("lampenring-worker.js");
  const std::size_t version = worker.find("var version = '");
  ASSERT_NE(version, std::string::npos);
  worker.replace(version + 15, 16, "0000000000000002");
  site.Write("lampenring-worker.js", worker);

  browser.Navigate(url);
  ASSERT_TRUE(page.WaitForBoard());
  EXPECT_EQ(browser.Run("return document.documentElement.dataset.version || '1';"), "2");
  ASSERT_TRUE(browser
                  .WaitFor("return caches.keys().then(n => n.length === 1 && "
                           "n[0].endsWith(' 0000000000000002'));",
                           std::chrono::seconds(30))
                  .get<bool>())
      << "kept: " << browser.Run("return caches.keys();").dump() << ", before: " << before;
  server.reset();
  browser.Navigate(url);
  ASSERT_TRUE(page.WaitForBoard());
  EXPECT_EQ(browser.Run("return document.documentElement.dataset.version || '1';"), "2");
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// Chromium offers to install the page: its manifest names the game in German, its icons in the
// sizes asked for, a window of its own and the page's colour.
TEST(SiteTest, ChromiumOffersToInstallIt) {
  StaticServer server(LAMPENRING_WEB_DIR);
  BrowserSession browser;
  GamePage page(browser);
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(page.WaitForBoard());
  // The page names its manifest once the game runs.
  ASSERT_TRUE(
      browser.WaitFor("return !!document.querySelector('link[rel=\"manifest\"]');").get<bool>());
  const nlohmann::json errors =
      browser.DevTools("Page.getInstallabilityErrors", nlohmann::json::object());
  EXPECT_EQ(errors["installabilityErrors"], nlohmann::json::array()) << errors.dump();
  const nlohmann::json manifest = browser.DevTools("Page.getAppManifest", nlohmann::json::object());
  EXPECT_EQ(manifest["errors"], nlohmann::json::array()) << manifest.dump();
  const nlohmann::json data = nlohmann::json::parse(manifest["data"].get<std::string>());
  EXPECT_EQ(data["name"], "Lampenring");
  EXPECT_EQ(data["lang"], "de");
  EXPECT_EQ(data["display"], "standalone");
  EXPECT_EQ(data["theme_color"], "#3a6ea5");
  // 192 pixels, and every size larger as a picture of its lines.
  std::vector<std::string> sizes;
  for (const nlohmann::json& icon : data["icons"]) sizes.push_back(icon["sizes"]);
  EXPECT_EQ(sizes, (std::vector<std::string>{"192x192", "any"}));
  // Each icon is there, of the size it says, or drawn at any; a board's green at its middle.
  for (const nlohmann::json& icon : data["icons"]) {
    const std::string size = icon["sizes"];
    EXPECT_EQ(browser.Run("return new Promise(done => { const i = new Image();"
                          "i.onload = () => { const c = document.createElement('canvas');"
                          "  c.width = c.height = 512; const g = c.getContext('2d');"
                          "  g.drawImage(i, 0, 0, 512, 512);"
                          "  const p = g.getImageData(256, 300, 1, 1).data;"
                          "  done([i.naturalWidth + 'x' + i.naturalHeight, p[0], p[1], p[2]]); };"
                          "i.onerror = () => done('none'); i.src = arguments[0]; });",
                          nlohmann::json::array({icon["src"]})),
              nlohmann::json({size == "any" ? std::string("512x512") : size, 0x68, 0xC0, 0x5F}))
        << icon["src"];
  }
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// Back to the page before and forward again: the browser keeps the page as it was, with the
// lamps a player had pressed, instead of starting afresh.
TEST(SiteTest, BackThenForwardKeepsAPressedLamp) {
  // A host that lets the browser keep its pages: one that forbids it (no-store) leaves Chromium
  // nothing to hold.
  StaticServer server(LAMPENRING_WEB_DIR, StaticServer::Caching::Revalidated);
  BrowserSession browser;
  GamePage page(browser);
  browser.Navigate(server.Url("LampenringSans-OFL.txt"));
  browser.Navigate(server.Url("lampenring.html"));
  ASSERT_TRUE(page.WaitForBoard());
  browser.Run(
      "window.__kept = 'no'; window.addEventListener('pageshow', e => {"
      "  window.__kept = e.persisted ? 'kept' : 'loaded anew'; });");
  page.Press(kBoardLamps.at(2));
  ASSERT_TRUE(page.WaitForLit(RingMask(2)));
  browser.Back();
  ASSERT_TRUE(WaitUntil(
      [&] { return browser.Run("return location.pathname;") == "/LampenringSans-OFL.txt"; }));
  browser.Forward();
  ASSERT_TRUE(
      WaitUntil([&] { return browser.Run("return location.pathname;") == "/lampenring.html"; }));
  EXPECT_EQ(browser.WaitFor("return window.__kept !== 'no' && window.__kept;"), "kept");
  EXPECT_TRUE(page.WaitForLit(RingMask(2)));
  // And it goes on playing where it was.
  page.Press(kBoardLamps.at(2));
  EXPECT_TRUE(page.WaitForLit(0U));
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// Framed by another site's page the game does not play, where that page could lay something
// over a lamp and take a press for its own: the page says so, with a link that opens it on its
// own. A frame of the page's own site plays.
TEST(FramedPageTest, OnlyTheSitesOwnFramePlaysTheGame) {
  SiteCopy site(LAMPENRING_WEB_DIR);
  SiteCopy other(LAMPENRING_WEB_DIR);
  StaticServer server(site.Root());
  StaticServer elsewhere(other.Root());
  const std::string frame = "<!doctype html><title>Rahmen</title><iframe src=\"" +
                            server.Url("lampenring.html") +
                            "\" width=\"1200\" height=\"760\"></iframe>";
  site.Write("frame.html", frame);
  other.Write("frame.html", frame);
  BrowserSession browser;
  GamePage page(browser);

  browser.Navigate(elsewhere.Url("frame.html"));
  browser.EnterFrame(0);
  EXPECT_EQ(page.WaitForNotice(),
            "Lampenring spielt nicht eingebettet in einer anderen Website. Lampenring für sich "
            "öffnen");
  const nlohmann::json link = browser.Run(
      "const a = document.querySelector('#lampenring-notice a');"
      "return a ? [a.href, a.target, a.textContent] : null;");
  EXPECT_EQ(link, nlohmann::json(
                      {server.Url("lampenring.html"), "_blank", "Lampenring für sich öffnen"}));
  EXPECT_EQ(page.Canvases(), 0) << "no lamp to press";
  EXPECT_FALSE(page.LoadingLineShown());

  browser.LeaveFrames();
  browser.Navigate(server.Url("frame.html"));
  browser.EnterFrame(0);
  ASSERT_TRUE(page.WaitForBoard()) << "said: " << page.WaitForNotice(std::chrono::seconds(1));
  EXPECT_EQ(page.WaitForNotice(std::chrono::milliseconds(100)), "");
  browser.LeaveFrames();
  EXPECT_EQ(browser.TakeErrors(), std::vector<std::string>{});
}

// Every way the start can fail ends in the page's one sentence for it, the loading line gone,
// no half a game.
struct Failure {
  const char* what;
  const char* lost;         // a file the host does not have
  const char* unreadable;   // a file the browser cannot read as a script
  const char* beforeStart;  // a script run before the page's own
  const char* afterStart;   // a script run once the board is there
  const char* sentence;
};
void PrintTo(const Failure& failure, std::ostream* out) {
  *out << failure.what;
}
class StartFailureTest : public testing::TestWithParam<Failure> {};

TEST_P(StartFailureTest, EndsInThePagesSentence) {
  const Failure& f = GetParam();
  SiteCopy site(LAMPENRING_WEB_DIR);
  if (*f.lost != '\0') site.Remove(f.lost);
  if (*f.unreadable != '\0') site.Write(f.unreadable, "let { this is no script of this browser's");
  StaticServer server(site.Root());
  BrowserSession browser;
  GamePage page(browser);
  if (*f.beforeStart != '\0') {
    browser.DevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", f.beforeStart}});
  }
  browser.Navigate(server.Url("lampenring.html"));
  if (*f.afterStart != '\0') {
    ASSERT_TRUE(page.WaitForBoard());
    browser.Run(f.afterStart);
  }
  EXPECT_EQ(page.WaitForNotice(), f.sentence);
  EXPECT_FALSE(page.LoadingLineShown());
  if (*f.afterStart == '\0') {
    EXPECT_EQ(page.Canvases(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StartFailureTest,
    testing::Values(
        Failure{"AWasmThatDoesNotCompile", "", "", R"JS(
          const refuse = () => Promise.reject(new WebAssembly.CompileError('refused'));
          WebAssembly.instantiate = refuse;
          WebAssembly.instantiateStreaming = refuse;
        )JS",
                "", kCannotRun},
        Failure{"AWasmTheHostLost", "lampenring.wasm", "", "", "", kNotLoaded},
        Failure{"TheGamesScriptTheHostLost", "lampenring.js", "", "", "", kNotLoaded},
        // A browser so old that it cannot read the game's script, let alone run it.
        Failure{"ABrowserThatCannotReadTheGamesScript", "", "lampenring.js",
                "delete window.WebAssembly;", "",
                "Lampenring läuft nur in einem Browser mit WebAssembly; dieser Browser kann es "
                "nicht."},
        // Once the game has run, it is a fault of the game's, and a reload starts it again.
        Failure{"AnErrorOnceTheGameRuns", "", "", "",
                "setTimeout(() => abort('a fault of the test'), 0);", kStopped}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace testing_support
