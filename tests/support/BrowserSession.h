// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// End-to-end testing of the web build in a real browser: a folder served on 127.0.0.1 by a small
// static server of the test's own, and a browser driven over WebDriver or WebDriver BiDi (Debian's
// Chromium, Firefox ESR, WebKitGTK): real input at page points (any mouse button, a finger), the
// page's pixels from its screenshots, its dialogs and what its scripts say.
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
// only, every file under its own content type. Nothing is kept: every load is a first one (and a
// browser keeps no compiled code of it). `Revalidated` lets the browser keep what it got, asking
// again each time before it uses it, which also lets it hold a page for Back and Forward.
class StaticServer {
 public:
  enum class Caching { None, Revalidated };
  explicit StaticServer(const std::string& root, Caching caching = Caching::None);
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

// The browser engines the page is played in: Debian's Chromium, headless, through chromedriver
// (with the DevTools protocol beside WebDriver); Firefox ESR through WebDriver BiDi, which it
// speaks itself; and WebKitGTK (Safari's engine, its MiniBrowser) through WebKitWebDriver. The
// last two in a private Xvfb of their own, as a desktop shows them.
enum class Engine { Chromium, Firefox, WebKitGTK };

// "Chromium", "Firefox" or "WebKitGTK": fit for a test's name.
std::string Name(Engine engine);

class WebSocket;

// One browser, its viewport `width` x `height` CSS pixels at `ratio` device pixels each (other
// ratios than 1 in Chromium only), through its own driver; ended when this goes. With a `zoom`
// (Chromium only), the browser zooms every page by it as a player sets it: the same window, fewer
// CSS pixels, each of more device pixels.
class BrowserSession {
 public:
  struct Options {
    int width = 1280;
    int height = 800;
    double ratio = 1;
    double zoom = 1;
    Engine engine = Engine::Chromium;
    // The browser's languages (navigator.languages), as its settings order them: a German
    // player's, the game's own language, unless a test asks for another.
    std::string languages = "de-DE,de";
  };
  explicit BrowserSession(const Options& options);
  BrowserSession();
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  [[nodiscard]] Engine TheEngine() const { return options_.engine; }

  // Goes to `url` and returns once its page has loaded.
  void Navigate(const std::string& url);
  // The browser's own Back and Forward.
  void Back();
  void Forward();
  // Scripts and input go to the page's frame of that index from here on; LeaveFrames goes back to
  // the page itself.
  void EnterFrame(int index);
  void LeaveFrames();
  // The window made the size of a viewport of `width` x `height` at the zoom of 1, as a player
  // resizes it or turns a phone (Chromium only).
  void SetViewport(int width, int height);
  // Runs `script` (a function body; `arguments` holds `args`) in the page; its return value, a
  // promise's once it has settled.
  nlohmann::json Run(const std::string& script,
                     const nlohmann::json& args = nlohmann::json::array());
  // Polls `script` until it returns something true, or `timeout` passes; the last value.
  nlohmann::json WaitFor(const std::string& script,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Input at a point of the viewport, in CSS pixels, as the browser gets it from a device: the
  // mouse moved there, pressed and let go; a finger put down, moved along and lifted. The
  // buttons pressed stay held from one call to the next, as on a real mouse.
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
  // "space" or "Return" held down as a keyboard holds it, until the page has had its first
  // keydown and at least `repeats` of the keyboard's own repeats of it, then let go: in
  // Chromium the repeats of its DevTools protocol, in Firefox and WebKitGTK (which have none)
  // the X server's, of the key held on their screen through XTest.
  void HoldKey(const std::string& keysym, int repeats);

  [[nodiscard]] Screenshot Shot();
  // A command of Chromium's own protocol (DevTools), its result; no other engine has it.
  nlohmann::json DevTools(const std::string& command, const nlohmann::json& params);
  // A command to Chromium's browser itself, over its own DevTools endpoint rather than the page's
  // (what only the browser may do: a browser context of its own, a tab in it); with a
  // `sessionId` (Target.attachToTarget with flatten), to that target. Events are not kept.
  nlohmann::json BrowserDevTools(const std::string& command, const nlohmann::json& params,
                                 const std::string& sessionId = "");
  // What the page's scripts said (console.log, console.error and uncaught errors), since the
  // last call. WebKitGTK's driver cannot put the listener in before the page's first script, so
  // there what a page says while it loads is not heard.
  [[nodiscard]] std::vector<std::string> TakeLog();
  [[nodiscard]] std::vector<std::string> TakeErrors();
  // Every page the session loads has its first and its latest picture handed to a canvas of the
  // page in `window.__lampenringFirstPaint` and `window.__lampenringLastPaint` (performance.now()
  // after the putImageData or drawImage), set by the session, not by the page, which ships no
  // hook of a test's. In WebKitGTK, where the session comes after the page's first scripts, a
  // picture drawn before is taken as painted when the session came.

 private:
  void StartChromium();
  void StartWebKit();
  void StartFirefox();
  void StartXvfb();
  void XTool(const std::vector<std::string>& command);
  void Focus(const std::string& windowClass);
  void XKey(const std::string& keysym);
  void WaitForPort(const char* what);
  // WebDriver (Chromium, WebKitGTK): a request, the value of its answer.
  nlohmann::json Call(const std::string& method, const std::string& path,
                      const nlohmann::json& body = nullptr);
  // WebDriver BiDi (Firefox): a command, its result.
  nlohmann::json Bidi(const std::string& method, const nlohmann::json& params);
  void Actions(const nlohmann::json& sources);
  void Hook();

  Options options_;
  pid_t driver_ = -1;
  pid_t xvfb_ = -1;
  std::string display_;
  int port_ = 0;
  std::string session_;
  std::string profile_;
  std::unique_ptr<WebSocket> socket_;
  int devToolsPort_ = 0;                 // Chromium: the browser's own DevTools endpoint
  std::unique_ptr<WebSocket> devTools_;  // and a connection to it, once asked for
  int lastCommand_ = 0;
  std::string top_;      // Firefox: the tab's browsing context
  std::string context_;  // Firefox: the context scripts and input go to (the tab, or a frame)
  double x_ = 0;
  double y_ = 0;
};

// Where the browsers and their drivers are: $LAMPENRING_CHROMIUM, else chromium on PATH;
// $LAMPENRING_CHROMEDRIVER, else chromedriver on PATH; $LAMPENRING_FIREFOX, else firefox-esr or
// firefox; $LAMPENRING_WEBKITDRIVER, else WebKitWebDriver, and $LAMPENRING_MINIBROWSER, else
// WebKitGTK's MiniBrowser. Empty if not found.
std::string FindChromium();
std::string FindChromeDriver();
std::string FindFirefox();
std::string FindWebKitDriver();
std::string FindMiniBrowser();

}  // namespace testing_support
