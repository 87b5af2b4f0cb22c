// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The end-to-end scenarios of every build (support/Scenarios.h), played on the web build: the
// real page served on 127.0.0.1 in headless Chromium, and in Firefox ESR and WebKitGTK under
// Xvfb, driven through WebDriver or WebDriver BiDi. The viewport is the screen (its device
// pixels), the page below the discs the desktop; the test's own windows are elements of that
// page.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Layout.h"
#include "support/Scenarios.h"

namespace testing_support {
namespace {

// The page as a screen. The game's windows: 1 the board, 2 the pattern disc (their canvases in
// the order the forms were made), 3 the open message; the test's own from 100 on.
class BrowserScreen final : public Screen {
 public:
  explicit BrowserScreen(BrowserSession& browser)
      : browser_(browser), devTools_(browser.TheEngine() == Engine::Chromium) {
    ratio_ = browser_.Run("return window.devicePixelRatio;").get<double>();
  }

  std::optional<Window> FindWindow(const std::string& title) override {
    Window window = 0;
    if (title == kBoardTitle) window = kBoard;
    if (title == kPatternTitle) window = kPattern;
    if (title == kMessageTitle) window = kMessage;
    for (const auto& [id, named] : own_) {
      if (named == title) window = id;
    }
    if (window == 0 || !Viewable(window)) return std::nullopt;
    return window;
  }
  Window WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) override {
    std::optional<Window> found;
    if (!WaitUntil([&] { return (found = FindWindow(title)).has_value(); }, timeout)) {
      throw std::runtime_error("no window \"" + title + "\" shows on the page");
    }
    return *found;
  }
  Rect Geometry(Window window) override {
    const nlohmann::json r = browser_.Run(
        std::string(kElement) +
            "const e = element(arguments[0]); if (!e) return null;"
            "const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];",
        {window});
    if (r.is_null()) return {};
    const auto device = [&](const nlohmann::json& v) {
      return static_cast<int>(std::lround(v.get<double>() * ratio_));
    };
    return {device(r[0]), device(r[1]), device(r[2]), device(r[3])};
  }
  bool Viewable(Window window) override {
    return browser_
        .Run(std::string(kElement) +
                 "const e = element(arguments[0]); return !!e && !e.hidden && e.isConnected &&"
                 " (e.tagName !== 'DIALOG' || e.open);",
             {window})
        .get<bool>();
  }
  std::optional<Window> TopLevelAt(int x, int y) override {
    const nlohmann::json hit = browser_.Run(
        "const e = document.elementFromPoint(arguments[0], arguments[1]); if (!e) return null;"
        "const forms = [...document.querySelectorAll('canvas.lampenring-form')];"
        "if (forms.indexOf(e) >= 0) return forms.indexOf(e) + 1;"
        "if (e.closest('dialog[open]')) return 3;"
        "const own = e.closest('[data-test-window]');"
        "return own ? Number(own.dataset.testWindow) : null;",
        {Css(x), Css(y)});
    if (hit.is_null()) return std::nullopt;
    return hit.get<Window>();
  }
  int ScreenWidth() override {
    return static_cast<int>(browser_.Run("return innerWidth;").get<double>() * ratio_);
  }
  int ScreenHeight() override {
    return static_cast<int>(browser_.Run("return innerHeight;").get<double>() * ratio_);
  }
  int ScreenDepth() override { return 24; }

  // In Chromium the mouse through the browser's own input (DevTools), not WebDriver's actions:
  // Chromium leaves pointer capture out of the moves its actions make up, so a drag's one long
  // jump would leave the board behind as no real mouse does. A move with a button held names
  // that button, as a real mouse's does; only then does the capture take. The other engines
  // take WebDriver's mouse, whose buttons stay held from one action to the next.
  void MoveTo(int x, int y) override {
    at_ = {x, y};
    if (!devTools_) {
      browser_.MouseMove(Css(x), Css(y));
      return;
    }
    Mouse("mouseMoved", held_);
  }
  void Press(unsigned button) override {
    buttons_ |= MaskOf(button);
    held_ = NameOf(button);
    if (!devTools_) {
      browser_.MouseDown(WebButtonOf(button));
      return;
    }
    Mouse("mousePressed", NameOf(button));
  }
  void Release(unsigned button) override {
    buttons_ &= ~MaskOf(button);
    if (buttons_ == 0) held_ = "none";
    if (!devTools_) {
      browser_.MouseUp(WebButtonOf(button));
      return;
    }
    Mouse("mouseReleased", NameOf(button));
  }
  void Click(int x, int y, unsigned button) override {
    MoveTo(x, y);
    Press(button);
    Release(button);
  }
  void Key(const std::string& keysym) override {
    // WebDriver's keys (its private-use characters) for X's names.
    static const std::map<std::string, std::string> kKeys = {
        {"Return", "Enter"},       {"Escape", "Escape"},     {"space", " "},
        {"Tab", "\xEE\x80\x84"},   {"Left", "\xEE\x80\x92"}, {"Up", "\xEE\x80\x93"},
        {"Right", "\xEE\x80\x94"}, {"Down", "\xEE\x80\x95"}, {"F6", "\xEE\x80\xB6"}};
    const auto found = kKeys.find(keysym);
    browser_.Key(found == kKeys.end() ? keysym : found->second);
  }
  void HoldKey(const std::string& keysym, int repeats) override {
    browser_.HoldKey(keysym, repeats);
  }
  void Sync() override { browser_.Run("return 0;"); }

  std::uint32_t Pixel(int x, int y) override { return PixelsAt({{x, y}}).front(); }
  std::vector<std::uint32_t> Pixels(const Rect& area) override {
    const Screenshot shot = browser_.Shot();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(At(shot, x, y));
    }
    return pixels;
  }
  std::vector<std::uint32_t> PixelsAt(const std::vector<Point>& points) override {
    const Screenshot shot = browser_.Shot();
    std::vector<std::uint32_t> colours;
    colours.reserve(points.size());
    for (const Point& p : points) colours.push_back(At(shot, p.x, p.y));
    return colours;
  }

  Window CreateWindow(const Rect& area, const std::string& title, bool waitUntilShown,
                      std::uint32_t colour) override {
    const Window id = next_++;
    own_[id] = title;
    // Part of the page, below the discs as every element of it is.
    browser_.Run(
        "const d = document.createElement('div'); d.dataset.testWindow = arguments[0];"
        "d.style.cssText = `position:fixed;left:${arguments[1]}px;top:${arguments[2]}px;"
        "width:${arguments[3]}px;height:${arguments[4]}px;background:#${arguments[5]};z-index:0`;"
        "d.addEventListener('pointerdown', () => { d.dataset.pressed = '1'; });"
        "document.body.appendChild(d);",
        {id, Css(area.x), Css(area.y), Css(area.width), Css(area.height), Hex(colour)});
    if (waitUntilShown) Sync();
    return id;
  }
  void DestroyWindow(Window window) override {
    browser_.Run("document.querySelector(`[data-test-window=\"${arguments[0]}\"]`)?.remove();",
                 {window});
    own_.erase(window);
  }
  bool WaitForButtonPress(Window window, std::chrono::milliseconds timeout) override {
    return WaitUntil(
        [&] {
          return browser_
              .Run(
                  "const d = document.querySelector(`[data-test-window=\"${arguments[0]}\"]`);"
                  "const pressed = !!d && d.dataset.pressed === '1';"
                  "if (pressed) delete d.dataset.pressed; return pressed;",
                  {window})
              .get<bool>();
        },
        timeout);
  }
  // The page keeps the discs above everything of its own: nothing to activate.
  void Activate(Window /*window*/) override {}
  bool HasKeyboard(Window window) override {
    return browser_
        .Run(std::string(kElement) +
                 "const e = element(arguments[0]); const a = document.activeElement;"
                 "return !!e && !!a && (e.contains(a) ||"
                 " (e.getAttribute('aria-owns') || '').split(' ').includes(a.id));",
             {window})
        .get<bool>();
  }

  [[nodiscard]] double Ratio() const { return ratio_; }

 private:
  static constexpr Window kBoard = 1;
  static constexpr Window kPattern = 2;
  static constexpr Window kMessage = 3;
  // The page's element of a window of ours.
  static constexpr const char* kElement =
      "const element = (w) => w === 3 ? document.querySelector('dialog[open]')"
      " : w < 100 ? document.querySelectorAll('canvas.lampenring-form')[w - 1]"
      " : document.querySelector(`[data-test-window=\"${w}\"]`);";

  [[nodiscard]] double Css(int device) const { return device / ratio_; }
  void Mouse(const char* type, const char* button) {
    browser_.DevTools("Input.dispatchMouseEvent", {{"type", type},
                                                   {"x", Css(at_.x)},
                                                   {"y", Css(at_.y)},
                                                   {"button", button},
                                                   {"buttons", buttons_},
                                                   {"clickCount", 1}});
  }
  // X's button numbers, as the scenarios count them.
  static const char* NameOf(unsigned button) {
    switch (button) {
      case 2:
        return "middle";
      case 3:
        return "right";
      case 8:
        return "back";
      case 9:
        return "forward";
      default:
        return "left";
    }
  }
  static WebButton WebButtonOf(unsigned button) {
    switch (button) {
      case 2:
        return WebButton::Middle;
      case 3:
        return WebButton::Right;
      case 8:
        return WebButton::Back;
      case 9:
        return WebButton::Forward;
      default:
        return WebButton::Left;
    }
  }
  static unsigned MaskOf(unsigned button) {
    switch (button) {
      case 2:
        return 4;
      case 3:
        return 2;
      case 8:
        return 8;
      case 9:
        return 16;
      default:
        return 1;
    }
  }
  static std::string Hex(std::uint32_t colour) {
    char text[7];
    std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFFU);
    return text;
  }
  static std::uint32_t At(const Screenshot& shot, int x, int y) {
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 0;
    return shot.At(x, y);
  }

  BrowserSession& browser_;
  bool devTools_ = true;
  double ratio_ = 1;
  Point at_{};
  unsigned buttons_ = 0;
  const char* held_ = "none";
  Window next_ = 100;
  std::map<Window, std::string> own_;
};

// The page as it ships, and the same game built with Asyncify's own checks: there a wait on a
// path that toolkit/web/asyncify-only.txt leaves out stops the page, which fails the scenario.
struct ShippedPage {
  static constexpr const char* kPath = "lampenring.html";
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;
};
struct CheckedPage {
  static constexpr const char* kPath = "checked/lampenring.html";
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;
};
// A smaller desktop that holds both stages at the game's own pixels as well.
struct SmallDesktopPage {
  static constexpr const char* kPath = "lampenring.html";
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
};

// The real page, loaded fresh in its own browser.
template <class Page, Engine kEngine = Engine::Chromium>
class PagePlayer : public ScreenPlayer {
 public:
  PagePlayer() : screen_(Loaded("")) { WaitForStart(std::chrono::seconds(20)); }
  // In another language: as the page's address asks for it (?lang=), whatever the browser's.
  explicit PagePlayer(const InLanguage& language)
      : ScreenPlayer(language), screen_(Loaded("?lang=" + language.code)) {
    WaitForStart(std::chrono::seconds(20));
  }
  ~PagePlayer() override {
    const std::vector<std::string> errors = browser_.TakeErrors();
    EXPECT_TRUE(errors.empty()) << "the page's scripts failed: " << errors.front();
  }
  PagePlayer(const PagePlayer&) = delete;
  PagePlayer& operator=(const PagePlayer&) = delete;
  PagePlayer(PagePlayer&&) = delete;
  PagePlayer& operator=(PagePlayer&&) = delete;

  Screen& TheScreen() override { return screen_; }
  Point MessagePlace(Window message) override {
    const Rect box = screen_.Geometry(message);
    return {box.x, box.y};
  }
  // A page cannot end: it says the game has ended, with the discs gone.
  bool EndsAsEndeEndsIt(std::chrono::milliseconds timeout) override {
    return WaitUntil(
        [&] {
          return browser_
              .Run(
                  "const e = document.getElementById('lampenring-ended');"
                  "return !!e && !e.hidden &&"
                  " [...document.querySelectorAll('canvas.lampenring-form')].every(c => c.hidden);")
              .get<bool>();
        },
        timeout);
  }
  bool Running() override {
    return browser_.Run("return !!document.getElementById('lampenring-ended')?.hidden;")
        .get<bool>();
  }
  std::string CannotUseButtons(const std::vector<unsigned>& buttons) override {
    const bool others =
        std::any_of(buttons.begin(), buttons.end(), [](unsigned b) { return b != 1; });
    if (kEngine == Engine::WebKitGTK && others) {
      return "WebKitWebDriver lets go of every mouse button as if it were the left one: a right "
             "or middle press it makes stays held for the page";
    }
    return {};
  }
  std::string Said() override {
    std::string said;
    for (const std::string& line : browser_.TakeLog()) said += line + "\n";
    return said;
  }
  // The dialog's words, as the page shows them.
  std::optional<std::string> MessageWords(Window /*message*/) override {
    const nlohmann::json words = browser_.Run(
        "const p = document.querySelector('dialog.lampenring-message[open] p');"
        "return p ? p.textContent : null;");
    if (!words.is_string()) return std::nullopt;
    return words.get<std::string>();
  }

 private:
  BrowserSession& Loaded(const std::string& query) {
    browser_.Navigate(server_.Url(Page::kPath) + query);
    return browser_;
  }
  StaticServer server_{LAMPENRING_WEB_DIR};
  BrowserSession browser_{{Page::kWidth, Page::kHeight, 1, 1, kEngine}};
  BrowserScreen screen_;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Page, Scenario, PagePlayer<ShippedPage>);
INSTANTIATE_TYPED_TEST_SUITE_P(CheckedPage, Scenario, PagePlayer<CheckedPage>);
INSTANTIATE_TYPED_TEST_SUITE_P(SmallDesktopPage, Scenario, PagePlayer<SmallDesktopPage>);
// The same scenarios in the engines of Firefox and Safari, where the build found them.
#ifdef LAMPENRING_TEST_FIREFOX
using FirefoxPlayer = PagePlayer<ShippedPage, Engine::Firefox>;
INSTANTIATE_TYPED_TEST_SUITE_P(FirefoxPage, Scenario, FirefoxPlayer);
#endif
#ifdef LAMPENRING_TEST_WEBKITGTK
using WebKitPlayer = PagePlayer<ShippedPage, Engine::WebKitGTK>;
INSTANTIATE_TYPED_TEST_SUITE_P(WebKitPage, Scenario, WebKitPlayer);
#endif

}  // namespace testing_support
