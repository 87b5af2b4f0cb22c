// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a player does with the game's discs on an X server, and what they see of them, for a run
// of either build: points are the game's client points, each of them a block of the screen's
// pixels where the desktop is scaled.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/Layout.h"
#include "support/Places.h"
#include "support/X11Session.h"

namespace testing_support {

class ScreenPlayer {
 public:
  virtual ~ScreenPlayer() = default;
  ScreenPlayer(const ScreenPlayer&) = delete;
  ScreenPlayer& operator=(const ScreenPlayer&) = delete;

  virtual XClient& X() = 0;
  // The game's own process.
  virtual Process& Game() = 0;
  // Where a message stands on the screen, as the game placed it: the top-left of its frame as
  // the build can tell it (the window manager's frame, or Windows' idea of the box's frame).
  virtual Point MessagePlace(XClient::Window message) = 0;
  // The same game started once more, beside the running one.
  virtual std::unique_ptr<Process> StartAgain() = 0;
  [[nodiscard]] XClient::Window Board() const { return board_; }
  XClient::Window PatternWindow() {
    if (!pattern_) pattern_ = X().WaitForWindow(kPatternTitle);
    return *pattern_;
  }
  // How many of the screen's pixels one of the game's is wide.
  [[nodiscard]] int Scale() const { return scale_; }

  // A client point of a window (in the game's pixels) in root coordinates: the top-left screen
  // pixel of it.
  Point At(XClient::Window window, Point client) {
    const Rect g = X().Geometry(window);
    return {g.x + scale_ * client.x, g.y + scale_ * client.y};
  }
  void ClickAt(XClient::Window window, Point client, unsigned button = 1) {
    const Point p = At(window, client);
    X().Click(p.x, p.y, button);
  }
  std::uint32_t Lamp(XClient::Window window, Point client) {
    const Point p = At(window, client);
    return X().Pixel(p.x, p.y);
  }
  // Whether a pixel read off the screen is that colour (0xRRGGBB), as exactly as the screen can
  // show it: on one of 16 bits a pixel, to its 5, 6 and 5 bits of red, green and blue.
  bool Shows(std::uint32_t pixel, std::uint32_t colour) {
    if (depth_ == 0) depth_ = X().ScreenDepth();
    if (depth_ != 16) return pixel == colour;
    constexpr std::uint32_t kSixteen = 0xF8FCF8U;
    return (pixel & kSixteen) == (colour & kSixteen);
  }
  // The lit lamps of a window as read off the screen, bit 0 for Shape2.
  unsigned Pattern(XClient::Window window, const std::array<Point, 7>& lamps) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      if (Shows(Lamp(window, lamps.at(i)), kLampOn)) bits |= 1U << i;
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
      if (!X().FindWindow(kMessageTitle).has_value()) return true;
      X().Key(keysym);
      return WaitUntil([&] { return !X().FindWindow(kMessageTitle).has_value(); },
                       std::chrono::milliseconds(300));
    });
  }
  // Drags with a button from a client point of the window by (dx, dy), in steps.
  void Drag(XClient::Window window, Point from, int dx, int dy, unsigned button = 1,
            int steps = 10) {
    const Point start = At(window, from);
    X().MoveTo(start.x, start.y);
    X().Press(button);
    for (int i = 1; i <= steps; ++i) X().MoveTo(start.x + dx * i / steps, start.y + dy * i / steps);
    X().Release(button);
  }

 protected:
  ScreenPlayer() = default;

  // The game has started once its board shows, with its lamps: what a failure to get there
  // finds of the game and the screen goes into the error.
  void WaitForStart(Process& game, std::chrono::milliseconds timeout) {
    try {
      board_ = X().WaitForWindow(kBoardTitle, timeout);
      // On a scaled desktop each of the game's pixels is a block of the screen's.
      scale_ = std::max(1, X().Geometry(board_).width / 610);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(e.what()) + "; the game is " +
                               (game.Running() ? "running" : "gone") +
                               ", its output: " + game.Output() + "windows:\n" + X().Tree());
    }
    const bool drawn = WaitUntil([&] { return Shows(Lamp(board_, kBoardLamps.at(0)), kLampOff); });
    if (!drawn) ADD_FAILURE() << "the board never showed its lamps; output: " << game.Output();
  }

 private:
  XClient::Window board_ = 0;
  int scale_ = 1;
  int depth_ = 0;
  std::optional<XClient::Window> pattern_;
};

}  // namespace testing_support
