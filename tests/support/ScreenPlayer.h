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
#include "support/Ring.h"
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
  // Why the build's screen cannot press and let go of these mouse buttons (X's numbers) as a
  // player does, where it cannot (a browser's driver may fail at it); empty where it can.
  virtual std::string CannotUseButtons(const std::vector<unsigned>& /*buttons*/) { return {}; }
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
  // The pattern stage as a player sees it begin: the pattern disc shown, drawn and standing left
  // of the board at the board's top, where the game puts the two. The game shows the disc first
  // and places both after it, and a window manager carries out each of those in its own time:
  // until then the board may still stand where it stood, and a press aimed at it there misses.
  // For a desktop where the two stand side by side (none that has kept a disc on its screen).
  Window WaitForPatternStage() {
    const Window pattern = PatternWindow();
    Screen& screen = TheScreen();
    const bool placed = WaitUntil([&] {
      const Rect board = screen.Geometry(board_);
      const Rect disc = screen.Geometry(pattern);
      return screen.Viewable(pattern) && disc.x + scale_ * kPatternDiscWidth == board.x &&
             disc.y == board.y && Shows(Lamp(pattern, kPatternFreeDisc), kPatternBeige);
    });
    if (!placed) {
      const Rect board = screen.Geometry(board_);
      const Rect disc = screen.Geometry(pattern);
      throw std::runtime_error("the pattern stage never stood on the screen: the board at " +
                               std::to_string(board.x) + "," + std::to_string(board.y) +
                               ", the pattern disc at " + std::to_string(disc.x) + "," +
                               std::to_string(disc.y) + "; the game said: " + Said());
    }
    return pattern;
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
  // The lit lamps as the game has drawn them on its window, bit 0 for Shape2: its answer to a
  // press, which a compositing window manager shows on the screen in its own time (and mutter,
  // under load, now and then never: the window holds the lamps, the screen still the old ones).
  unsigned Drawn(Window window, const std::array<Point, 7>& lamps) {
    std::vector<Point> points;
    for (const Point& lamp : lamps) points.push_back(At(window, lamp));
    const std::vector<std::uint32_t> pixels = TheScreen().DrawnAt(window, points);
    unsigned bits = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (Shows(pixels.at(i), kLampOn)) bits |= 1U << i;
    }
    return bits;
  }
  // Presses each lamp of the set `presses` (bit 0 for Shape2) on the board, which shows the lit
  // lamps `from`, in ring order, each once the game has answered the one before, as a player
  // who watches the lamps does. The last is not waited for: it may open a message. Presses in a
  // quicker succession are not a player's: where a window manager holds the pointer a moment to
  // make the board the active window (kwin does, at a click on it), the X server hands the
  // presses that came meanwhile on with where the pointer is by then, all on the last lamp.
  void PressLamps(unsigned presses, unsigned from = 0) {
    unsigned pressed = 0;
    for (int lamp = 0; lamp < 7; ++lamp) {
      const unsigned bit = 1U << static_cast<unsigned>(lamp);
      if ((presses & bit) == 0) continue;
      const unsigned answer = from ^ PressesLit(pressed);
      if (pressed != 0 && !WaitUntil([&] { return Drawn(board_, kBoardLamps) == answer; })) {
        throw std::runtime_error(
            "the game never answered the press before Shape" + std::to_string(lamp + 2) +
            ": its board has drawn " + std::to_string(Drawn(board_, kBoardLamps)) + ", not " +
            std::to_string(answer) + ", and the screen shows " +
            std::to_string(Pattern(board_, kBoardLamps)) + "; the game said: " + Said());
      }
      ClickAt(board_, kBoardLamps.at(static_cast<std::size_t>(lamp)));
      pressed |= bit;
    }
  }
  // Every lamp once, which lights them all and opens the first stage's message.
  void LightAll() { PressLamps(0b1111111U); }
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
