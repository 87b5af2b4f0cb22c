// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web benchmark: the page in headless Chromium against a bare C++ page of the same toolchain
// (web_baseline.cpp), served on 127.0.0.1, 20 fresh loads each (first visits), alternately: from
// navigation to the first picture on a canvas, and what each load transfers (for the game's
// page with its worker and the icons its manifest names); then, on the game's page, a press on a
// lamp until its three lamps are painted, and what runs while nothing happens.
//   web_bench --game DIR --baseline DIR [--runs N] [--presses N]
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// Every timer and animation frame the page asks for, counted from its first script on.
constexpr const char* kTimerCount = R"JS(
(function() {
  window.__timers = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name].bind(window);
    window[name] = (...args) => { window.__timers++; return original(...args); };
  }
})();
)JS";

struct Load {
  double firstPaint = 0;
  std::uint64_t bytes = 0;
  std::size_t gzipped = 0;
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

// A first visit: nothing of the page kept from before (no worker, no copy of its files). What it
// loads is every file it asks for once its worker is up, and the icons its manifest names: each
// file once, as a host that can say "unchanged" sends the worker's copy of a file the page has
// just loaded nothing again.
Load LoadOnce(BrowserSession& browser, StaticServer& server, const fs::path& root,
              const std::string& page) {
  browser.Navigate("about:blank");
  browser.DevTools("Storage.clearDataForOrigin",
                   {{"origin", server.Url("").substr(0, server.Url("").size() - 1)},
                    {"storageTypes", "service_workers,cache_storage"}});
  const std::size_t before = server.Requests().size();
  browser.Navigate(server.Url(page));
  const nlohmann::json painted =
      browser.WaitFor("return window.lampenringFirstPaint || 0;", std::chrono::seconds(20));
  const bool site = fs::is_regular_file(root / "lampenring.webmanifest");
  if (site) {
    browser.WaitFor("return navigator.serviceWorker.ready.then(r => !!r.active);",
                    std::chrono::seconds(20));
  }
  // What the page loads has come by its first picture; a moment more for anything late.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Load load;
  load.firstPaint = painted.is_number() ? painted.get<double>() : -1;
  const std::vector<std::string> requests = server.Requests();
  std::set<std::string> files(requests.begin() + static_cast<std::ptrdiff_t>(before),
                              requests.end());
  if (site) files.merge(ManifestIcons(root));
  for (const std::string& path : files) {
    const fs::path file = root / (path == "/" ? std::string("index.html") : path.substr(1));
    if (!fs::is_regular_file(file)) continue;
    load.bytes += fs::file_size(file);
    load.gzipped += Gzipped(file);
  }
  return load;
}

std::string KiB(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", bytes / 1024);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game;
  std::string baseline;
  int runs = 20;
  int presses = 50;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--game") game = argv[i + 1];
    if (option == "--baseline") baseline = argv[i + 1];
    if (option == "--runs") runs = std::atoi(argv[i + 1]);
    if (option == "--presses") presses = std::atoi(argv[i + 1]);
  }
  if (game.empty() || baseline.empty()) {
    std::fprintf(stderr, "usage: web_bench --game DIR --baseline DIR [--runs N] [--presses N]\n");
    return 2;
  }
  StaticServer gameServer(game);
  StaticServer baselineServer(baseline);
  BrowserSession browser({1280, 800, 1});
  browser.DevTools("Network.enable", nlohmann::json::object());
  browser.DevTools("Network.setCacheDisabled", {{"cacheDisabled", true}});
  browser.DevTools("Page.addScriptToEvaluateOnNewDocument", {{"source", kTimerCount}});

  std::vector<double> gamePaint;
  std::vector<double> basePaint;
  std::vector<double> ratio;
  std::vector<double> gameBytes;
  std::vector<double> baseBytes;
  std::vector<double> gameGzip;
  std::vector<double> baseGzip;
  // One of each first, not counted: the browser's own start is not the page's.
  LoadOnce(browser, gameServer, game, "lampenring.html");
  LoadOnce(browser, baselineServer, baseline, "web_baseline.html");
  for (int run = 0; run < runs; ++run) {
    const Load g = LoadOnce(browser, gameServer, game, "lampenring.html");
    const Load b = LoadOnce(browser, baselineServer, baseline, "web_baseline.html");
    gamePaint.push_back(g.firstPaint);
    basePaint.push_back(b.firstPaint);
    ratio.push_back(g.firstPaint / b.firstPaint);
    gameBytes.push_back(static_cast<double>(g.bytes));
    baseBytes.push_back(static_cast<double>(b.bytes));
    gameGzip.push_back(static_cast<double>(g.gzipped));
    baseGzip.push_back(static_cast<double>(b.gzipped));
  }

  // The game's page at rest, then pressed.
  LoadOnce(browser, gameServer, game, "lampenring.html");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int timersBefore = browser.Run("return window.__timers;").get<int>();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const int idleTimers = browser.Run("return window.__timers;").get<int>() - timersBefore;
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
        "return window.__pressAt && window.lampenringLastPaint > window.__pressAt"
        " ? window.lampenringLastPaint - window.__pressAt : 0;",
        std::chrono::seconds(5));
    if (i >= 4 && took.is_number()) {
      press.push_back(took.get<double>() * 1000);
      fromStamp.push_back(
          browser.Run("return window.lampenringLastPaint - window.__pressStamp;").get<double>() *
          1000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  const bench::Spread r = bench::SpreadOf(ratio);
  const double gzipMedian = bench::SpreadOf(gameGzip).median;
  const bench::Spread p = bench::SpreadOf(press);
  const auto verdict = [](bool pass) { return std::string(pass ? "pass" : "FAIL"); };
  const auto kib = [](const bench::Spread& s) {
    return KiB(s.min) + " / " + KiB(s.median) + " / " + KiB(s.max);
  };
  const std::vector<bench::Row> rows = {
      {"first disc painted: navigation to first putImageData (ms)",
       bench::Format(bench::SpreadOf(gamePaint), 1), bench::Format(bench::SpreadOf(basePaint), 1),
       "", ""},
      {"first disc painted: game / baseline, per pair", bench::Format(r, 2), "", "median <= 1.50",
       verdict(r.median <= 1.5)},
      {"transferred (KiB)", kib(bench::SpreadOf(gameBytes)), kib(bench::SpreadOf(baseBytes)), "",
       ""},
      {"transferred, gzipped (KiB)", kib(bench::SpreadOf(gameGzip)), kib(bench::SpreadOf(baseGzip)),
       "< 100", verdict(gzipMedian < 100 * 1024)},
      {"press: lamp press to 3 lamps painted (us)", bench::Format(p, 1), "", "median < 2000",
       verdict(!press.empty() && p.median < 2000)},
      {"press: from the event's time stamp (us)", bench::Format(bench::SpreadOf(fromStamp), 1), "",
       "", ""},
      {"timers and animation frames in 3 s idle", std::to_string(idleTimers), "", "= 0",
       verdict(idleTimers == 0)},
  };
  bench::PrintTable(rows);
  const bool pass = r.median <= 1.5 && gzipMedian < 100 * 1024 && !press.empty() &&
                    p.median < 2000 && idleTimers == 0;
  std::printf("\n%s\n", pass ? "every budget holds" : "a budget fails");
  const std::vector<std::string> errors = browser.TakeErrors();
  for (const std::string& e : errors) std::fprintf(stderr, "page: %s\n", e.c_str());
  return pass && errors.empty() ? 0 : 1;
}
