// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One run of the real game in a private X server, seen and driven from outside as a player would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/HidingProxy.h"
#include "support/Layout.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "support/ScreenPlayer.h"
#include "support/X11Session.h"

namespace testing_support {

class GameSession : public ScreenPlayer {
 public:
  explicit GameSession(bool windowManager = false, const std::vector<std::string>& env = {})
      : GameSession(windowManager ? WindowManager::Openbox : WindowManager::NoManager, env) {}
  explicit GameSession(WindowManager windowManager, const std::vector<std::string>& env = {})
      : GameSession(Desktop{windowManager, 1280, 1024, {}}, env) {}
  // A desktop of its own size and settings.
  struct Desktop {
    WindowManager windowManager = WindowManager::NoManager;
    int width = 1280;
    int height = 1024;
    std::string resources{};
    XServer::Odd odd{};
    // Extensions the game is told the server has none of (through a relay: HidingProxy.h), as
    // on some remote displays; the test itself sees the server as it is.
    std::set<std::string> hidden{};
    // The screen cut into these monitors, the first the primary (XServer's).
    std::vector<Rect> monitors{};
  };
  explicit GameSession(const Desktop& desktop, const std::vector<std::string>& env = {})
      : GameSession(desktop, env, InLanguage{"de"}) {}
  // In another language: chosen as GNU's LANGUAGE chooses it.
  GameSession(WindowManager windowManager, const InLanguage& language)
      : GameSession(Desktop{windowManager, 1280, 1024, {}}, {"LANGUAGE=" + language.code},
                    language) {}
  GameSession(const Desktop& desktop, const std::vector<std::string>& env,
              const InLanguage& language)
      : ScreenPlayer(language),
        server_(desktop.windowManager, desktop.width, desktop.height, desktop.resources,
                desktop.odd, desktop.monitors),
        proxy_(desktop.hidden.empty()
                   ? nullptr
                   : std::make_unique<HidingProxy>(server_.Display(), desktop.hidden)),
        env_(Merge(GameEnv(), env)),
        game_({LAMPENRING_EXECUTABLE}, env_),
        x_(server_.Display()) {
    WaitForStart(std::chrono::seconds(10), [this] { return "windows:\n" + x_.Tree(); });
  }

  Screen& TheScreen() override { return x_; }
  XClient& X() { return x_; }
  Process& Game() { return game_; }
  Point MessagePlace(Window message) override {
    const Rect seen = x_.VisibleFrame(message);
    return {seen.x, seen.y};
  }
  bool EndsAsEndeEndsIt(std::chrono::milliseconds timeout) override {
    return game_.WaitForExit(timeout) == 0;
  }
  bool Running() override { return game_.Running(); }
  std::string Said() override { return game_.Output(); }
  std::unique_ptr<Process> StartAgain() {
    return std::make_unique<Process>(std::vector<std::string>{LAMPENRING_EXECUTABLE}, env_);
  }
  // The selection a running game of this user owns on the server's screen.
  static std::string GameSelection() { return "Lampenring_U" + std::to_string(geteuid()) + "_S0"; }
  // Holds what a running game is found by, without being one, while the returned object lives:
  // the game's selection, owned by a client of the test's own that never answers, as any
  // program may own it.
  std::shared_ptr<void> Squat() {
    auto squatter = std::make_shared<XClient>(server_.Display());
    if (!squatter->TakeSelection(GameSelection())) {
      throw std::runtime_error("the test could not take " + GameSelection());
    }
    return squatter;
  }
  const XServer& Server() const { return server_; }
  // The hint window, if one shows: Qt's tooltip.
  std::optional<Window> FindHint() { return x_.FindWindowOfType("_NET_WM_WINDOW_TYPE_TOOLTIP"); }

 private:
  static std::vector<std::string> Merge(std::vector<std::string> a,
                                        const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // Where the game finds its display: the server's, or the relay's in front of it; and German,
  // the game's own language, whatever the machine running the tests prefers (a test's own
  // LANGUAGE comes after this one).
  [[nodiscard]] std::vector<std::string> GameEnv() const {
    std::vector<std::string> env = server_.Env();
    env.emplace_back("LC_ALL=C.UTF-8");
    env.emplace_back("LANGUAGE=de");
    if (proxy_) env.push_back("DISPLAY=" + proxy_->Display());
    return env;
  }
  XServer server_;
  std::unique_ptr<HidingProxy> proxy_;
  std::vector<std::string> env_;
  Process game_;
  XClient x_;
};

}  // namespace testing_support
