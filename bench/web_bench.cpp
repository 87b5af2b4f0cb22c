// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web benchmark: the page in headless Chromium against a peer, Flip of Simon Tatham's puzzles
// built for the web (its folder given by --peer, where there is one), and two bare pages (a C++
// page of the same toolchain, web_baseline.cpp, and a canvas drawn by a script in the page
// itself, web_canvas.html), each served on 127.0.0.1, alternately, 20 loads each. Every load is a
// player's first visit: a browser context of its own, so a renderer of its own with an empty
// cache and nothing compiled before, timed from the start of its navigation: to the first
// drawing on a canvas of the page, and to the frame that shows it painted. Then what each load
// transfers (for the game's page with its worker and the icons its manifest names); then, on the
// game's page, a press on a lamp until its three lamps are painted, and what runs while nothing
// happens.
//   web_bench --game DIR --baseline DIR [--peer DIR] [--runs N] [--presses N] [--same-tab]
// --same-tab loads every page in the one tab instead, as this benchmark once did: the renderer,
// and with it V8's compiled wasm, stays from one load to the next.
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "support/BrowserSession.h"
#include "support/Places.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BrowserSession;
using testing_support::StaticServer;

// A file's size as gzip -9 would send it.
std::size_t Gzipped(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> out(deflateBound(&stream, data.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const std::size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

// Before any script of a page: the time of the first drawing on a canvas that is part of the
// page (a canvas drawn off the page, as the game's text masks are, shows nothing), and of the
// frame that first shows such a canvas with its drawing: a message posted from that frame's
// animation callback runs once the frame has been painted and handed to the compositor. Every
// timer and animation frame the page asks for is counted too (not the hook's own).
constexpr const char* kHook = R"JS(
(() => {
  const bench = window.__bench = {drawn: 0, seen: 0, timers: 0};
  const frame = window.requestAnimationFrame.bind(window);
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name].bind(window);
    window[name] = (...args) => { bench.timers++; return original(...args); };
  }
  const drawn = new Set();
  const look = () => {
    for (const canvas of drawn) {
      if (canvas.isConnected && canvas.width > 0 && canvas.checkVisibility()) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { bench.seen = performance.now(); };
        channel.port2.postMessage(0);
        return;
      }
    }
    frame(look);
  };
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'drawImage', 'fill', 'fillRect', 'stroke', 'fillText']) {
    const original = proto[name];
    proto[name] = function(...args) {
      const result = original.apply(this, args);
      if (this.canvas.isConnected && !drawn.has(this.canvas)) {
        drawn.add(this.canvas);
        if (!bench.drawn) {
          bench.drawn = performance.now();
          frame(look);
        }
      }
      return result;
    };
  }
})();
)JS";

// A page held against the others: its folder, served on a port of its own, and its file.
struct Page {
  std::string name;
  fs::path root;
  std::string file;
  std::unique_ptr<StaticServer> server;
  // Every load's figures, in order.
  std::vector<double> drawn;
  std::vector<double> seen;
  std::vector<double> requests;
  std::vector<double> bytes;
  std::vector<double> gzipped;
};

struct Load {
  double drawn = -1;
  double seen = -1;
};

// The icons a page's manifest names, which an install asks for.
std::set<std::string> ManifestIcons(const fs::path& root) {
  std::set<std::string> icons;
  std::ifstream in(root / "lampenring.webmanifest");
  if (!in) return icons;
  const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
  if (manifest.is_discarded()) return icons;
  for (const nlohmann::json& icon : manifest.value("icons", nlohmann::json::array())) {
    icons.insert("/" + icon.value("src", ""));
  }
  return icons;
}

bool IsSite(const Page& page) {
  return fs::is_regular_file(page.root / "lampenring.webmanifest");
}

// A script's value in a tab of a browser context of the bench's own, a promise's once settled.
nlohmann::json Evaluate(BrowserSession& browser, const std::string& session,
                        const std::string& expression) {
  const nlohmann::json result = browser.BrowserDevTools(
      "Runtime.evaluate",
      {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, session);
  return result.value("result", nlohmann::json::object()).value("value", nlohmann::json());
}

// Polls `expression` until it is a number above 0, or `timeout` passes.
double WaitForNumber(const std::function<nlohmann::json()>& value,
                     std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    const nlohmann::json v = value();
    if (v.is_number() && v.get<double>() > 0) return v.get<double>();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// A player's first visit: a new browser context (its own renderer, cache, storage and worker),
// a tab in it, the hook, then the page; the context thrown away after.
Load FreshLoad(BrowserSession& browser, const std::string& url, bool site) {
  const std::string context =
      browser.BrowserDevTools("Target.createBrowserContext", nlohmann::json::object())
          .value("browserContextId", "");
  const std::string target =
      browser
          .BrowserDevTools("Target.createTarget", {{"url", "about:blank"},
                                                   {"browserContextId", context},
                                                   {"width", 1280},
                                                   {"height", 800}})
          .value("targetId", "");
  const std::string session =
      browser.BrowserDevTools("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})
          .value("sessionId", "");
  // A German player's browser, as the tests' is: a new context would otherwise ask in English.
  browser.BrowserDevTools("Emulation.setUserAgentOverride",
                          {{"userAgent", Evaluate(browser, session, "navigator.userAgent")},
                           {"acceptLanguage", "de-DE,de"}},
                          session);
  // A script before the page's own needs the page's events on.
  browser.BrowserDevTools("Page.enable", nlohmann::json::object(), session);
  browser.BrowserDevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", kHook}}, session);
  browser.BrowserDevTools("Page.navigate", {{"url", url}}, session);
  Load load;
  const auto figure = [&](const char* name) {
    return Evaluate(browser, session, std::string("window.__bench && window.__bench.") + name);
  };
  load.seen = WaitForNumber([&] { return figure("seen"); }, std::chrono::seconds(20));
  load.drawn = figure("drawn").is_number() ? figure("drawn").get<double>() : -1;
  if (site) {
    Evaluate(browser, session, "navigator.serviceWorker.ready.then(r => !!r.active)");
  }
  // What the page loads has come by then; a moment more for anything late.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  browser.BrowserDevTools("Target.disposeBrowserContext", {{"browserContextId", context}});
  return load;
}

// A load in the one tab, cache disabled and the page's worker and copy cleared before, as the
// bench once measured; the renderer is the one of the loads before.
Load SameTabLoad(BrowserSession& browser, const std::string& origin, const std::string& url,
                 bool site) {
  browser.Navigate("about:blank");
  browser.DevTools("Storage.clearDataForOrigin",
                   {{"origin", origin}, {"storageTypes", "service_workers,cache_storage"}});
  browser.Navigate(url);
  Load load;
  load.seen =
      WaitForNumber([&] { return browser.Run("return window.__bench && window.__bench.seen;"); },
                    std::chrono::seconds(20));
  const nlohmann::json drawn = browser.Run("return window.__bench && window.__bench.drawn;");
  load.drawn = drawn.is_number() ? drawn.get<double>() : -1;
  if (site) {
    browser.WaitFor("return navigator.serviceWorker.ready.then(r => !!r.active);",
                    std::chrono::seconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return load;
}

// One load of `page`, its figures kept when `keep`: the times, and the files it asked for (each
// once, as a host that can say "unchanged" sends the worker's copy of a file the page has just
// loaded nothing again), with the icons an install asks for.
void LoadOnce(BrowserSession& browser, Page& page, bool sameTab, bool keep) {
  const bool site = IsSite(page);
  const std::size_t before = page.server->Requests().size();
  const std::string root = page.server->Url("");
  const Load load = sameTab ? SameTabLoad(browser, root.substr(0, root.size() - 1),
                                          page.server->Url(page.file), site)
                            : FreshLoad(browser, page.server->Url(page.file), site);
  if (!keep) return;
  const std::vector<std::string> requests = page.server->Requests();
  std::set<std::string> files(requests.begin() + static_cast<std::ptrdiff_t>(before),
                              requests.end());
  if (site) files.merge(ManifestIcons(page.root));
  double count = 0;
  double bytes = 0;
  double gzipped = 0;
  for (const std::string& path : files) {
    const std::string name = path.substr(0, path.find('?'));
    const fs::path file = page.root / (name == "/" ? std::string("index.html") : name.substr(1));
    if (!fs::is_regular_file(file)) continue;
    count += 1;
    bytes += static_cast<double>(fs::file_size(file));
    gzipped += static_cast<double>(Gzipped(file));
  }
  page.drawn.push_back(load.drawn);
  page.seen.push_back(load.seen);
  page.requests.push_back(count);
  page.bytes.push_back(bytes);
  page.gzipped.push_back(gzipped);
}

std::string KiB(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", bytes / 1024);
  return text;
}

std::string Kib(const bench::Spread& s) {
  return KiB(s.min) + " / " + KiB(s.median) + " / " + KiB(s.max);
}

// The game's figure over the other page's, load by load (the pairs were loaded one after the
// other, so both met the machine alike).
std::vector<double> Ratios(const std::vector<double>& game, const std::vector<double>& other) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < game.size() && i < other.size(); ++i) {
    if (game[i] > 0 && other[i] > 0) ratios.push_back(game[i] / other[i]);
  }
  return ratios;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game;
  std::string baseline;
  std::string peer;
  int runs = 20;
  int presses = 50;
  bool sameTab = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--same-tab") {
      sameTab = true;
      continue;
    }
    if (i + 1 >= argc) break;
    if (option == "--game") game = argv[++i];
    if (option == "--baseline") baseline = argv[++i];
    if (option == "--peer") peer = argv[++i];
    if (option == "--runs") runs = std::atoi(argv[++i]);
    if (option == "--presses") presses = std::atoi(argv[++i]);
  }
  if (game.empty() || baseline.empty()) {
    std::fprintf(stderr,
                 "usage: web_bench --game DIR --baseline DIR [--peer DIR] [--runs N] "
                 "[--presses N] [--same-tab]\n");
    return 2;
  }
  std::vector<Page> pages;
  pages.push_back({"game", game, "lampenring.html", nullptr, {}, {}, {}, {}, {}});
  const bool withPeer = !peer.empty() && fs::is_regular_file(fs::path(peer) / "flip.html");
  if (withPeer) pages.push_back({"Flip", peer, "flip.html", nullptr, {}, {}, {}, {}, {}});
  pages.push_back({"bare C++ page", baseline, "web_baseline.html", nullptr, {}, {}, {}, {}, {}});
  pages.push_back({"bare script page", baseline, "web_canvas.html", nullptr, {}, {}, {}, {}, {}});
  for (Page& page : pages) page.server = std::make_unique<StaticServer>(page.root.string());
  if (!withPeer) {
    std::printf("no peer: %s holds no flip.html, so Flip is left out\n\n",
                peer.empty() ? "--peer" : peer.c_str());
  }

  BrowserSession browser({1280, 800, 1});
  browser.DevTools("Network.enable", nlohmann::json::object());
  browser.DevTools("Network.setCacheDisabled", {{"cacheDisabled", true}});
  browser.DevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", kHook}});

  // One of each first, not counted: the browser's own start is not the page's.
  for (Page& page : pages) LoadOnce(browser, page, sameTab, false);
  for (int run = 0; run < runs; ++run) {
    for (Page& page : pages) LoadOnce(browser, page, sameTab, true);
  }

  // The game's page at rest, then pressed, in the session's own tab.
  Page& ours = pages.front();
  browser.Navigate(ours.server->Url(ours.file));
  browser.WaitFor("return window.__lampenringFirstPaint || 0;", std::chrono::seconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int timersBefore = browser.Run("return window.__bench.timers;").get<int>();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const int idleTimers = browser.Run("return window.__bench.timers;").get<int>() - timersBefore;
  // From the page's first look at the press (a listener before the game's) to the last picture
  // handed to the canvas after it; and, not budgeted, from the press's own time stamp, which
  // holds the browser's way from its input to the page.
  browser.Run(
      "window.addEventListener('pointerdown', e => {"
      "  window.__pressAt = performance.now(); window.__pressStamp = e.timeStamp; }, true);");
  const nlohmann::json board = browser.Run(
      "const r = document.querySelector('canvas').getBoundingClientRect(); return [r.left, "
      "r.top];");
  std::vector<double> press;
  std::vector<double> fromStamp;
  for (int i = 0; i < presses + 4; ++i) {
    const testing_support::Point lamp = testing_support::kBoardLamps.at(i % 2 == 0 ? 0 : 3);
    browser.Run("window.__pressAt = 0;");
    browser.Click(board[0].get<double>() + lamp.x + 0.5, board[1].get<double>() + lamp.y + 0.5);
    const nlohmann::json took = browser.WaitFor(
        "return window.__pressAt && window.__lampenringLastPaint > window.__pressAt"
        " ? window.__lampenringLastPaint - window.__pressAt : 0;",
        std::chrono::seconds(5));
    if (i >= 4 && took.is_number()) {
      press.push_back(took.get<double>() * 1000);
      fromStamp.push_back(
          browser.Run("return window.__lampenringLastPaint - window.__pressStamp;").get<double>() *
          1000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  const auto verdict = [](bool pass) { return std::string(pass ? "pass" : "FAIL"); };
  bool pass = true;
  std::vector<bench::Row> rows;
  for (std::size_t i = 1; i < pages.size(); ++i) {
    const Page& other = pages[i];
    const bool budgeted = other.name == "Flip";
    const std::vector<double> seenRatios = Ratios(ours.seen, other.seen);
    const bench::Spread seen = bench::SpreadOf(seenRatios);
    const bool seenPass = seenRatios.size() == ours.seen.size() && seen.median <= 0.9;
    rows.push_back({"first disc drawn: navigation to first drawing (ms), game | " + other.name,
                    bench::Format(bench::SpreadOf(ours.drawn), 1),
                    bench::Format(bench::SpreadOf(other.drawn), 1), "", ""});
    rows.push_back({"first disc on the screen: to its frame painted (ms), game | " + other.name,
                    bench::Format(bench::SpreadOf(ours.seen), 1),
                    bench::Format(bench::SpreadOf(other.seen), 1), "", ""});
    rows.push_back({"first disc drawn: game / " + other.name + ", per pair",
                    bench::Format(bench::SpreadOf(Ratios(ours.drawn, other.drawn)), 2), "", "",
                    ""});
    rows.push_back({"first disc on the screen: game / " + other.name + ", per pair",
                    bench::Format(seen, 2), "", budgeted ? "median <= 0.90" : "",
                    budgeted ? verdict(seenPass) : ""});
    if (budgeted) pass = pass && seenPass;
  }
  const bench::Spread gameGzip = bench::SpreadOf(ours.gzipped);
  for (std::size_t i = 1; i < pages.size(); ++i) {
    const Page& other = pages[i];
    const bool budgeted = other.name == "Flip";
    const bench::Spread otherGzip = bench::SpreadOf(other.gzipped);
    rows.push_back({"requests, game | " + other.name,
                    bench::Format(bench::SpreadOf(ours.requests), 0),
                    bench::Format(bench::SpreadOf(other.requests), 0), "", ""});
    rows.push_back({"transferred (KiB), game | " + other.name, Kib(bench::SpreadOf(ours.bytes)),
                    Kib(bench::SpreadOf(other.bytes)), "", ""});
    rows.push_back({"transferred, gzipped (KiB), game | " + other.name, Kib(gameGzip),
                    Kib(otherGzip), budgeted ? "<= Flip's" : "",
                    budgeted ? verdict(gameGzip.median <= otherGzip.median) : ""});
    if (budgeted) pass = pass && gameGzip.median <= otherGzip.median;
  }
  const bench::Spread p = bench::SpreadOf(press);
  rows.push_back({"press: lamp press to 3 lamps painted (us)", bench::Format(p, 1), "",
                  "median < 2000", verdict(!press.empty() && p.median < 2000)});
  rows.push_back({"press: from the event's time stamp (us)",
                  bench::Format(bench::SpreadOf(fromStamp), 1), "", "", ""});
  rows.push_back({"timers and animation frames in 3 s idle", std::to_string(idleTimers), "", "= 0",
                  verdict(idleTimers == 0)});
  pass = pass && !press.empty() && p.median < 2000 && idleTimers == 0;
  bench::PrintTable(
      rows, {"figure", "game min / median / max", "other min / median / max", "budget", ""});
  std::printf("\n%s%s\n", pass ? "every budget holds" : "a budget fails",
              sameTab ? " (every load in the one tab: not a first visit)" : "");
  const std::vector<std::string> errors = browser.TakeErrors();
  for (const std::string& e : errors) std::fprintf(stderr, "page: %s\n", e.c_str());
  return pass && errors.empty() ? 0 : 1;
}
