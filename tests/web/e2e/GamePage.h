// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The game's page as the page's own tests look at it in a browser: the board where the page put
// it, its lamps read off a screenshot, the loading line and the notice; and a copy of the built
// site in a folder of the test's own, to take a file away from or to change.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/BrowserSession.h"
#include "support/Places.h"
#include "support/Screen.h"

namespace testing_support {

// The board's client on the page, in CSS pixels, and how many of them one of the game's is.
struct BoardPlace {
  double x = 0;
  double y = 0;
  double scale = 1;
};

class GamePage {
 public:
  explicit GamePage(BrowserSession& browser) : browser_(browser) {}

  // The board has had its first picture, within `timeout`.
  bool WaitForBoard(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    return browser_
        .WaitFor(
            "const c = document.querySelector('canvas.lampenring-form');"
            "return !!window.__lampenringFirstPaint && !!c && !c.hidden;",
            timeout)
        .get<bool>();
  }
  std::optional<BoardPlace> Board() {
    const nlohmann::json r = browser_.Run(
        "const c = document.querySelector('canvas.lampenring-form');"
        "if (!c || c.hidden) return null;"
        "const r = c.getBoundingClientRect(); return [r.left, r.top, r.width / c.width];");
    if (r.is_null()) return std::nullopt;
    return BoardPlace{r[0].get<double>(), r[1].get<double>(), r[2].get<double>()};
  }
  // A press of the left button at a point of the board's client, at that pixel's centre.
  void Press(Point p) {
    const std::optional<BoardPlace> board = Board();
    ASSERT_TRUE(board.has_value()) << "no board";
    browser_.Click(board->x + (p.x + 0.5) * board->scale, board->y + (p.y + 0.5) * board->scale);
  }
  // The lamps of the board lit on the screen, bit 0 for Shape2; nothing without a board.
  std::optional<unsigned> Lit() {
    const std::optional<BoardPlace> board = Board();
    if (!board) return std::nullopt;
    const Screenshot shot = browser_.Shot();
    const double ratio = static_cast<double>(shot.width) / CssWidth();
    unsigned lit = 0;
    for (std::size_t i = 0; i < kBoardLamps.size(); ++i) {
      const Point p = kBoardLamps.at(i);
      const auto x = static_cast<int>(std::floor((board->x + (p.x + 0.5) * board->scale) * ratio));
      const auto y = static_cast<int>(std::floor((board->y + (p.y + 0.5) * board->scale) * ratio));
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return std::nullopt;
      const std::uint32_t rgb = shot.At(x, y);
      if (rgb != kLampOn && rgb != kLampOff) return std::nullopt;
      if (rgb == kLampOn) lit |= 1U << i;
    }
    return lit;
  }
  bool WaitForLit(unsigned lit) {
    return WaitUntil([&] { return Lit() == lit; });
  }
  // The words of the page's notice, once it shows, within `timeout`; empty if it never does.
  std::string WaitForNotice(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const nlohmann::json said = browser_.WaitFor(
        "const p = document.getElementById('lampenring-notice');"
        "return p && !p.hidden ? p.textContent : '';",
        timeout);
    return said.is_string() ? said.get<std::string>() : std::string();
  }
  bool LoadingLineShown() {
    return browser_
        .Run(
            "const p = document.getElementById('lampenring-loading');"
            "return !!p && !p.hidden && p.getClientRects().length > 0;")
        .get<bool>();
  }
  int Canvases() {
    return browser_.Run("return document.querySelectorAll('canvas').length;").get<int>();
  }

 private:
  double CssWidth() { return browser_.Run("return innerWidth;").get<double>(); }
  BrowserSession& browser_;
};

// The built site's folder copied into one of the test's own (its top level: the page, not the
// checked page beside it), removed when this goes.
class SiteCopy {
 public:
  explicit SiteCopy(const std::string& from) {
    namespace fs = std::filesystem;
    char dir[] = "/tmp/lampenring-site-XXXXXX";
    if (mkdtemp(dir) == nullptr) throw std::runtime_error("no folder for the site");
    root_ = dir;
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
      if (e.is_regular_file()) fs::copy_file(e.path(), root_ / e.path().filename());
    }
  }
  ~SiteCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  SiteCopy(const SiteCopy&) = delete;
  SiteCopy& operator=(const SiteCopy&) = delete;
  [[nodiscard]] std::string Root() const { return root_.string(); }
  void Remove(const std::string& file) { std::filesystem::remove(root_ / file); }
  [[nodiscard]] std::string Read(const std::string& file) const {
    std::ifstream in(root_ / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root_ / file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testing_support
