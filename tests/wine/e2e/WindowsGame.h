// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One run of the real lampenring.exe in the test run's Wine session, seen and played from the
// session's X server as a player would: XTest input, pixels, shapes, stacking and positions read
// back from the server.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/Places.h"
#include "support/Ring.h"
#include "support/X11Session.h"
#include "wine/WineSession.h"

namespace testing_support {

// Where Windows puts the client area of a message box whose frame stands at a point: the X
// server sees only the client (the window manager draws the frame), so that is what tests
// compare. Learnt once from a box of the probe's own.
inline Point MessageClientOffset() {
  static const Point offset = [] {
    const WineEnvironment& session = CurrentWineSession();
    const auto probe = StartWine(session, LAMPENRING_MESSAGE_PROBE, {"300", "400"});
    if (probe->WaitForExit(std::chrono::seconds(30)) != 0) {
      throw std::runtime_error("the message probe failed: " + probe->Output());
    }
    std::istringstream words(probe->Output());
    std::string frameWord;
    std::string clientWord;
    long frame[4] = {};
    long client[4] = {};
    words >> frameWord >> frame[0] >> frame[1] >> frame[2] >> frame[3] >> clientWord >> client[0] >>
        client[1] >> client[2] >> client[3];
    if (frameWord != "frame" || clientWord != "client" || frame[0] != 300 || frame[1] != 400) {
      throw std::runtime_error("the message probe said: " + probe->Output());
    }
    return Point{static_cast<int>(client[0] - frame[0]), static_cast<int>(client[1] - frame[1])};
  }();
  return offset;
}

class WindowsGame {
 public:
  WindowsGame()
      : session_(CurrentWineSession()),
        x_(session_.Display()),
        game_(StartWine(session_, LAMPENRING_WINDOWS_EXE)) {
    try {
      board_ = x_.WaitForWindow("Form1", std::chrono::seconds(20));
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(e.what()) + "; the game is " +
                               (game_->Running() ? "running" : "gone") +
                               ", its output: " + game_->Output() + "windows:\n" + x_.Tree());
    }
    // Started once the board shows its lamps on the screen.
    const bool drawn = WaitUntil([&] { return Lamp(board_, kBoardLamps.at(0)) == kLampOff; });
    if (!drawn) ADD_FAILURE() << "the board never showed its lamps; output: " << game_->Output();
  }
  ~WindowsGame() {
    // Whatever a test left held is let go, for the tests after it on the same screen.
    for (unsigned button = 1; button <= 3; ++button) x_.Release(button);
    game_.reset();
    WaitUntil([&] { return !x_.FindWindow("Form1") && !x_.FindWindow("Information"); });
  }
  WindowsGame(const WindowsGame&) = delete;
  WindowsGame& operator=(const WindowsGame&) = delete;

  XClient& X() { return x_; }
  Process& Game() { return *game_; }
  [[nodiscard]] XClient::Window Board() const { return board_; }
  XClient::Window PatternWindow() {
    if (!pattern_) pattern_ = x_.WaitForWindow("Form2");
    return *pattern_;
  }

  // A client point of a window in root coordinates.
  Point At(XClient::Window window, Point client) {
    const Rect g = x_.Geometry(window);
    return {g.x + client.x, g.y + client.y};
  }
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
  // Closes the open message with a key. The box takes keys once the window manager has given it
  // the focus, a moment after it shows; a key before that goes elsewhere, so it is given again
  // until the box has gone.
  bool CloseMessage(const std::string& keysym) {
    return WaitUntil([&] {
      if (!x_.FindWindow("Information").has_value()) return true;
      x_.Key(keysym);
      return WaitUntil([&] { return !x_.FindWindow("Information").has_value(); },
                       std::chrono::milliseconds(300));
    });
  }
  // Drags with a button from a client point of the window by (dx, dy), in steps.
  void Drag(XClient::Window window, Point from, int dx, int dy, unsigned button = 1,
            int steps = 10) {
    const Point start = At(window, from);
    x_.MoveTo(start.x, start.y);
    x_.Press(button);
    for (int i = 1; i <= steps; ++i) x_.MoveTo(start.x + dx * i / steps, start.y + dy * i / steps);
    x_.Release(button);
  }

 private:
  const WineEnvironment& session_;
  XClient x_;
  std::unique_ptr<Process> game_;
  XClient::Window board_ = 0;
  std::optional<XClient::Window> pattern_;
};

}  // namespace testing_support
