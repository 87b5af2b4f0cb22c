// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a player does with the game's discs on a screen, and what they see of them, for a run of
// any build: points are the game's client points, each of them a block of the screen's pixels
// where the desktop is scaled.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Layout.h"
#include "support/Places.h"
#include "support/Screen.h"

namespace testing_support {

// A game started in a language other than German, the game's own: a player's constructor takes
// it, and starts the game the way its build's players choose that language.
struct InLanguage {
  std::string code;  // "en"
};

class ScreenPlayer {
 public:
  using Window = Screen::Window;
  virtual ~ScreenPlayer() = default;
  ScreenPlayer(const ScreenPlayer&) = delete;
  ScreenPlayer& operator=(const ScreenPlayer&) = delete;
  ScreenPlayer(ScreenPlayer&&) = delete;
  ScreenPlayer& operator=(ScreenPlayer&&) = delete;

  // Where the build shows the game.
  virtual Screen& TheScreen() = 0;
  // Where a message stands on the screen, as the game placed it: the top-left of its frame as
  // the build can tell it (the window manager's frame, Windows' idea of the box's frame, the
  // dialog's box on the page).
  virtual Point MessagePlace(Window message) = 0;
  // The game has ended, within `timeout`, as "Ende" ends it: the program with exit code 0, the
  // page with the word that it has ended.
  virtual bool EndsAsEndeEndsIt(std::chrono::milliseconds timeout) = 0;
  virtual bool Running() = 0;
  // What the game has said so far (its output, the page's console), for a failure to show.
  virtual std::string Said() = 0;
  // The words of an open message, where the build lets a player's tools read them (the page's
  // dialog, a Windows reader); nothing where only its pixels are there to see.
  virtual std::optional<std::string> MessageWords(Window /*message*/) { return std::nullopt; }

  // The language the game was started in, and the title its messages have in it.
  [[nodiscard]] const std::string& Language() const { return language_; }
  [[nodiscard]] std::string MessageTitle() const {
    return testing_support::MessageTitle(language_);
  }

  [[nodiscard]] Window Board() const { return board_; }
  Window PatternWindow() {
    if (!pattern_) pattern_ = TheScreen().WaitForWindow(kPatternTitle);
    return *pattern_;
  }
  // How many of the screen's pixels one of the game's is wide.
  [[nodiscard]] int Scale() const { return scale_; }

  // A client point of a window (in the game's pixels) in screen coordinates: the top-left screen
  // pixel of it.
  Point At(Window window, Point client) {
    const Rect g = TheScreen().Geometry(window);
    return {g.x + scale_ * client.x, g.y + scale_ * client.y};
  }
  void ClickAt(Window window, Point client, unsigned button = 1) {
    const Point p = At(window, client);
    TheScreen().Click(p.x, p.y, button);
  }
  std::uint32_t Lamp(Window window, Point client) {
    const Point p = At(window, client);
    return TheScreen().Pixel(p.x, p.y);
  }
  // Whether a pixel read off the screen is that colour (0xRRGGBB), as exactly as the screen can
  // show it: on one of 16 bits a pixel, to its 5, 6 and 5 bits of red, green and blue.
  bool Shows(std::uint32_t pixel, std::uint32_t colour) {
    if (depth_ == 0) depth_ = TheScreen().ScreenDepth();
    if (depth_ != 16) return pixel == colour;
    constexpr std::uint32_t kSixteen = 0xF8FCF8U;
    return (pixel & kSixteen) == (colour & kSixteen);
  }
  // The lit lamps of a window as read off the screen, bit 0 for Shape2.
  unsigned Pattern(Window window, const std::array<Point, 7>& lamps) {
    std::vector<Point> points;
    for (const Point& lamp : lamps) points.push_back(At(window, lamp));
    const std::vector<std::uint32_t> pixels = TheScreen().PixelsAt(points);
    unsigned bits = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (Shows(pixels.at(i), kLampOn)) bits |= 1U << i;
    }
    return bits;
  }
  bool WaitForBoard(unsigned pattern) {
    return WaitUntil([&] { return Pattern(board_, kBoardLamps) == pattern; });
  }
  // Closes the open message with a key, as a player does: once the message has the keyboard,
  // which the window system gives it a moment after it shows (a good while in a sanitizer
  // build). A key before that would go to the window that had it, and one more after the first
  // to whatever has it next.
  bool CloseMessage(const std::string& keysym) {
    Screen& screen = TheScreen();
    const std::optional<Window> message = screen.FindWindow(MessageTitle());
    if (!message) return true;
    if (!WaitUntil([&] { return screen.HasKeyboard(*message); })) {
      ADD_FAILURE() << "the message never got the keyboard";
      return false;
    }
    screen.Key(keysym);
    return WaitUntil([&] { return !screen.FindWindow(MessageTitle()).has_value(); });
  }
  // Waits until keys typed go to the board, as a player waits for the focus to come back.
  bool WaitForBoardKeys() {
    return WaitUntil([&] { return TheScreen().HasKeyboard(board_); });
  }
  // Drags with a button from a client point of the window by (dx, dy), in steps.
  void Drag(Window window, Point from, int dx, int dy, unsigned button = 1, int steps = 10) {
    const Point start = At(window, from);
    Screen& screen = TheScreen();
    screen.MoveTo(start.x, start.y);
    screen.Press(button);
    for (int i = 1; i <= steps; ++i) {
      screen.MoveTo(start.x + dx * i / steps, start.y + dy * i / steps);
    }
    screen.Release(button);
  }

 protected:
  ScreenPlayer() = default;
  explicit ScreenPlayer(const InLanguage& language) : language_(language.code) {}

  // The game has started once its board shows, with its lamps: what a failure to get there
  // finds of the game goes into the error, with `more` of the screen's.
  void WaitForStart(
      std::chrono::milliseconds timeout,
      const std::function<std::string()>& more = [] { return std::string(); }) {
    try {
      board_ = TheScreen().WaitForWindow(kBoardTitle, timeout);
      // On a scaled desktop each of the game's pixels is a block of the screen's.
      scale_ = std::max(1, TheScreen().Geometry(board_).width / 610);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(e.what()) + "; the game is " +
                               (Running() ? "running" : "gone") + ", it said: " + Said() + "\n" +
                               more());
    }
    const bool drawn = WaitUntil([&] { return Shows(Lamp(board_, kBoardLamps.at(0)), kLampOff); });
    if (!drawn) ADD_FAILURE() << "the board never showed its lamps; it said: " << Said();
  }

 private:
  std::string language_ = "de";
  Window board_ = 0;
  int scale_ = 1;
  int depth_ = 0;
  std::optional<Window> pattern_;
};

}  // namespace testing_support
