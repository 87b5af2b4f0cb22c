// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One run of the real lampenring.exe in the test run's Wine session, seen and played from the
// session's X server as a player would: XTest input, pixels, shapes, stacking and positions read
// back from the server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Places.h"
#include "support/Ring.h"
#include "support/ScreenPlayer.h"
#include "support/X11Session.h"
#include "wine/WineSession.h"

namespace testing_support {

// Where Windows puts the client area of a message box whose frame stands at a point: the X
// server sees only the client (the window manager draws the frame), so that is what tests
// compare. Learnt from a box of the probe's own: once for the test run's session, and anew in
// any other (its DPI sizes the box's caption).
Point MessageClientOffsetIn(const WineEnvironment& session);
inline Point MessageClientOffset() {
  static const Point offset = MessageClientOffsetIn(CurrentWineSession());
  return offset;
}
inline Point MessageClientOffsetIn(const WineEnvironment& session) {
  {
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
  }
}

// Whether the X server gives the keys to that window now.
bool HasKeyboard(const std::string& displayName, unsigned long window);

// Wine takes a program's UI language from the locale variables: the locale of a language.
inline std::string WineLocale(const std::string& language) {
  if (language == "en") return "en_US.UTF-8";
  std::string region = language;
  for (char& c : region) c = static_cast<char>(c - 'a' + 'A');
  return language + "_" + region + ".UTF-8";
}

class WindowsGame : public ScreenPlayer {
 public:
  // In the test run's session, on a German Windows: the game's own language.
  WindowsGame() : WindowsGame(CurrentWineSession(), /*shared=*/true) {}
  // In another language, as a Windows of that display language starts it.
  explicit WindowsGame(const InLanguage& language)
      : WindowsGame(CurrentWineSession(), /*shared=*/true, language) {}
  // In another session, one of its own screen and DPI.
  explicit WindowsGame(const WineEnvironment& session) : WindowsGame(session, false) {}
  WindowsGame(const WineEnvironment& session, bool shared,
              const InLanguage& language = InLanguage{"de"})
      : ScreenPlayer(language),
        session_(session),
        shared_(shared),
        env_({"LC_ALL=" + WineLocale(language.code)}),
        x_(session_.Display()),
        game_(StartWine(session_, LAMPENRING_WINDOWS_EXE, {}, env_)) {
    WaitForStart(std::chrono::seconds(20), [this] { return "windows:\n" + x_.Tree(); });
    // Started as the player starts it: the new board gets the keyboard a moment after it shows
    // (the window manager offers it, and Wine takes it).
    // A test that does not need the keys goes on without: what the failure of one that does
    // would not tell, the test's output says.
    if (!WaitUntil([&] { return HasKeyboard(session_.Display(), Board()); })) {
      std::cerr << "the new board did not get the keyboard; the windows:\n" << x_.Tree();
    }
  }
  ~WindowsGame() override {
    // Whatever a test left held is let go, for the tests after it on the same screen.
    for (unsigned button = 1; button <= 3; ++button) x_.Release(button);
    game_.reset();
    WaitUntil([&] { return !x_.FindWindow(kBoardTitle) && !x_.FindWindow(MessageTitle()); });
  }

  Screen& TheScreen() override { return x_; }
  XClient& X() { return x_; }
  Process& Game() { return *game_; }
  // The X server sees the box's client area; Windows put the frame around it where the game said.
  Point MessagePlace(Window message) override {
    const Rect client = x_.Geometry(message);
    if (!offset_) {
      offset_ = shared_ ? MessageClientOffset() : MessageClientOffsetIn(session_);
    }
    const Point offset = *offset_;
    return {client.x - offset.x, client.y - offset.y};
  }
  bool EndsAsEndeEndsIt(std::chrono::milliseconds timeout) override {
    return game_->WaitForExit(timeout) == 0;
  }
  bool Running() override { return game_->Running(); }
  std::string Said() override { return game_->Output(); }
  // As a Windows screen reader reads the box (reader_probe.exe, MSAA): the names of its parts,
  // one a line; Wine reads them all as plain parts, its words among them.
  std::optional<std::string> MessageWords(Window /*message*/) override {
    const auto probe = StartWine(session_, LAMPENRING_READER_PROBE, {MessageTitle()});
    if (probe->WaitForExit(std::chrono::seconds(30)) != 0) return std::nullopt;
    std::istringstream lines(probe->Output());
    std::string names;
    for (std::string line; std::getline(lines, line);)
      names += line.substr(0, line.find('\t')) + "\n";
    return names;
  }
  std::unique_ptr<Process> StartAgain() {
    return StartWine(session_, LAMPENRING_WINDOWS_EXE, {}, env_);
  }
  // The hint window, if one shows: Wine names it by its words, the task text's hint.
  std::optional<Window> FindHint() { return x_.FindWindow("Es gibt mehrere Wege zum Ziel!"); }
  // Holds what a running game is found by, without being one, while the returned object lives:
  // the game's named mutex and a window of the game's class and name that answers nothing a
  // game would, held by a program of the test's own, as any program may hold them.
  std::shared_ptr<void> Squat() {
    std::shared_ptr<Process> squatter = StartWine(session_, LAMPENRING_SQUAT_PROBE, {"claim"});
    if (!WaitUntil([&] { return squatter->Output().find("holding") != std::string::npos; },
                   std::chrono::seconds(30))) {
      throw std::runtime_error("the squatter did not hold the game's name: " + squatter->Output());
    }
    return squatter;
  }

 private:
  const WineEnvironment& session_;
  bool shared_;
  std::vector<std::string> env_;
  XClient x_;
  std::unique_ptr<Process> game_;
  std::optional<Point> offset_;
};

}  // namespace testing_support
