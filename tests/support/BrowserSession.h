// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// End-to-end testing of the web build in a real browser: a folder served on 127.0.0.1 by a small
// static server of the test's own, and Debian's Chromium, headless, driven over WebDriver
// (chromedriver): real input at page points (any mouse button, a finger), the page's pixels from
// its screenshots, its dialogs and what its scripts say.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// A folder served over HTTP on 127.0.0.1, on a port of its own, until this goes; GET and HEAD
// only, every file under its own content type, nothing cached.
class StaticServer {
 public:
  explicit StaticServer(const std::string& root);
  ~StaticServer();
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] std::string Url(const std::string& path) const;
  // The bytes of bodies sent so far, and the paths asked for, in order.
  [[nodiscard]] std::uint64_t BytesSent() const;
  [[nodiscard]] std::vector<std::string> Requests() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  int port_ = 0;
};

// A picture of the page as the browser shows it: 0x00RRGGBB a pixel, in device pixels.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  [[nodiscard]] std::uint32_t At(int x, int y) const {
    return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x));
  }
  // Writes it as a PNG (for a look at a failure).
  void Save(const std::string& path) const;
};

enum class PointerKind { Mouse, Touch };

// The mouse buttons by WebDriver's numbers: 0 left, 1 middle, 2 right, 3 back, 4 forward.
enum class WebButton { Left = 0, Middle = 1, Right = 2, Back = 3, Forward = 4 };

// One headless Chromium, its viewport `width` x `height` CSS pixels at `ratio` device pixels
// each, through its own chromedriver; ended when this goes.
class BrowserSession {
 public:
  struct Options {
    int width = 1280;
    int height = 800;
    double ratio = 1;
    // The browser's languages (navigator.languages), as its settings order them: a German
    // player's, the game's own language, unless a test asks for another.
    std::string languages = "de-DE,de";
  };
  explicit BrowserSession(const Options& options);
  BrowserSession();
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  void Navigate(const std::string& url);
  // Runs `script` (a function body; `arguments` holds `args`) in the page; its return value.
  nlohmann::json Run(const std::string& script,
                     const nlohmann::json& args = nlohmann::json::array());
  // Polls `script` until it returns something true, or `timeout` passes; the last value.
  nlohmann::json WaitFor(const std::string& script,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Input at a point of the viewport, in CSS pixels, as the browser gets it from a device: the
  // mouse moved there, pressed and let go; a finger put down, moved along and lifted.
  void MouseMove(double x, double y);
  void MouseDown(WebButton button = WebButton::Left);
  void MouseUp(WebButton button = WebButton::Left);
  void Click(double x, double y, WebButton button = WebButton::Left);
  // A drag through `path`, the button held from the first point to the last, `pause` between.
  void Drag(const std::vector<std::pair<double, double>>& path,
            std::chrono::milliseconds pause = std::chrono::milliseconds(20),
            PointerKind kind = PointerKind::Mouse);
  void Tap(double x, double y);
  // A key pressed and let go: "Enter", "Escape", "Tab", "ArrowRight", or one character.
  void Key(const std::string& key);

  [[nodiscard]] Screenshot Shot();
  // A command of the browser's own protocol (DevTools), its result.
  nlohmann::json DevTools(const std::string& command, const nlohmann::json& params);
  // What the page's scripts said (console.log, console.error and uncaught errors), since the
  // last call.
  [[nodiscard]] std::vector<std::string> TakeLog();
  [[nodiscard]] std::vector<std::string> TakeErrors();

 private:
  nlohmann::json Call(const std::string& method, const std::string& path,
                      const nlohmann::json& body = nullptr);
  void Actions(const nlohmann::json& sources);

  Options options_;
  pid_t driver_ = -1;
  int port_ = 0;
  std::string session_;
  std::string profile_;
  std::string pointer_ = "mouse";
  double x_ = 0;
  double y_ = 0;
};

// Where the browser and its driver are: $LAMPENRING_CHROMIUM, else chromium on PATH; and
// $LAMPENRING_CHROMEDRIVER, else chromedriver on PATH. Empty if not found.
std::string FindChromium();
std::string FindChromeDriver();

}  // namespace testing_support
