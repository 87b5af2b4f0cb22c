// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One run of the real game in a private X server, seen and driven from outside as a player would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/Layout.h"
#include "support/Places.h"
#include "support/Ring.h"
#include "support/X11Session.h"

namespace testing_support {

class GameSession {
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
    std::string resources;
  };
  explicit GameSession(const Desktop& desktop, const std::vector<std::string>& env = {})
      : server_(desktop.windowManager, desktop.width, desktop.height, desktop.resources),
        game_({LAMPENRING_EXECUTABLE}, Merge(server_.Env(), env)),
        x_(server_.Display()) {
    try {
      board_ = x_.WaitForWindow("Form1");
      // On a scaled desktop each of the game's pixels is a block of the screen's.
      scale_ = std::max(1, x_.Geometry(board_).width / 610);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(e.what()) + "; the game is " +
                               (game_.Running() ? "running" : "gone") +
                               ", its output: " + game_.Output() + "windows:\n" + x_.Tree());
    }
    // Started once the board shows its lamps on the screen.
    const bool drawn = WaitUntil([&] { return Lamp(board_, kBoardLamps.at(0)) == kLampOff; });
    if (!drawn) ADD_FAILURE() << "the board never showed its lamps; output: " << game_.Output();
  }

  XClient& X() { return x_; }
  Process& Game() { return game_; }
  const XServer& Server() const { return server_; }
  [[nodiscard]] XClient::Window Board() const { return board_; }
  XClient::Window PatternWindow() {
    if (!pattern_) pattern_ = x_.WaitForWindow("Form2");
    return *pattern_;
  }

  // A client point of a window in root coordinates.
  // A client point of a window (in the game's pixels) in root coordinates: the top-left screen
  // pixel of it.
  Point At(XClient::Window window, Point client) {
    const Rect g = x_.Geometry(window);
    return {g.x + scale_ * client.x, g.y + scale_ * client.y};
  }
  // How many of the screen's pixels one of the game's is wide.
  [[nodiscard]] int Scale() const { return scale_; }
  void ClickAt(XClient::Window window, Point client, unsigned button = 1) {
    const Point p = At(window, client);
    x_.Click(p.x, p.y, button);
  }
  std::uint32_t Lamp(XClient::Window window, Point client) {
    const Point p = At(window, client);
    return x_.Pixel(p.x, p.y);
  }
  // The lit lamps of a window as read off the screen, bit 0 for Shape2.
  unsigned Pattern(XClient::Window window, const std::array<Point, 7>& lamps) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      if (Lamp(window, lamps.at(i)) == kLampOn) bits |= 1U << i;
    }
    return bits;
  }
  bool WaitForBoard(unsigned pattern) {
    return WaitUntil([&] { return Pattern(board_, kBoardLamps) == pattern; });
  }
  // Closes the open message with a key. A message takes keys once the window system has given it
  // the focus, a moment after it shows (a good while in a sanitizer build); a key before that
  // goes to the window that had the focus, so the key is given again until the message is gone.
  bool CloseMessage(const std::string& keysym) {
    return WaitUntil([&] {
      if (!x_.FindWindow("Information").has_value()) return true;
      x_.Key(keysym);
      return WaitUntil([&] { return !x_.FindWindow("Information").has_value(); },
                       std::chrono::milliseconds(300));
    });
  }

  // Drags with the left button from a client point of the window by (dx, dy), in steps.
  void Drag(XClient::Window window, Point from, int dx, int dy, unsigned button = 1,
            int steps = 10) {
    const Point start = At(window, from);
    x_.MoveTo(start.x, start.y);
    x_.Press(button);
    for (int i = 1; i <= steps; ++i) x_.MoveTo(start.x + dx * i / steps, start.y + dy * i / steps);
    x_.Release(button);
  }

 private:
  static std::vector<std::string> Merge(std::vector<std::string> a,
                                        const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  XServer server_;
  Process game_;
  XClient x_;
  XClient::Window board_ = 0;
  int scale_ = 1;
  std::optional<XClient::Window> pattern_;
};

}  // namespace testing_support
