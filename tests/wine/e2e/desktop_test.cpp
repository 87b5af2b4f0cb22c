// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real lampenring.exe among the other programs of a Windows desktop under Wine, seen from the
// X server, beyond what every build plays (scenarios_test.cpp): task bars list the game once, as
// the board under the game's name and icon, above the ordinary windows with what belongs to it;
// the command line is answered where the game was started from (a pipe, a console, else a
// message box); a message that another program takes away is closed as by its close button, and
// the game goes on.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wine/e2e/WindowsGame.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The pictures a window offers task bars (_NET_WM_ICON), each as its ARGB pixels by size.
struct Icon {
  long width = 0;
  long height = 0;
  std::vector<std::uint32_t> argb;
};

std::vector<Icon> TaskBarIcons(const std::string& displayName, unsigned long window) {
  std::vector<Icon> icons;
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return icons;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 20,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Format 32 comes as longs, whatever their size.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i + 2 <= count;) {
      Icon icon{static_cast<long>(values[i]), static_cast<long>(values[i + 1]), {}};
      const unsigned long size = static_cast<unsigned long>(icon.width * icon.height);
      if (i + 2 + size > count) break;
      for (unsigned long p = 0; p < size; ++p) {
        icon.argb.push_back(static_cast<std::uint32_t>(values[i + 2 + p]));
      }
      icons.push_back(icon);
      i += 2 + size;
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return icons;
}

// The window a window is transient for (WM_TRANSIENT_FOR), as Wine tells it of an owned window;
// 0 for none.
unsigned long TransientFor(const std::string& displayName, unsigned long window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) return 0;
  ::Window owner = 0;
  if (XGetTransientForHint(display, window, &owner) == 0) owner = 0;
  XCloseDisplay(display);
  return owner;
}

// One entry for the game in task bars and window switchers: the board's, under the game's name
// and with the game's own icon (the executable's resource); the pattern disc and the messages
// belong to the board. All of them stay above the ordinary windows.
TEST(WindowsDesktop, TaskBarsListTheGameOnceAsTheBoardUnderItsNameAndIcon) {
  WindowsGame game;
  XClient& x = game.X();
  const std::string display = CurrentWineSession().Display();
  EXPECT_FALSE(x.FindWindow("Form1").has_value()) << "the board's caption is the form's own";
  EXPECT_FALSE(Contains(x.NetWmState(game.Board()), "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(Contains(x.NetWmState(game.Board()), "_NET_WM_STATE_ABOVE"));
  // The board in small: its green and its grey lamps exact.
  const std::vector<Icon> icons = TaskBarIcons(display, game.Board());
  const auto icon32 = std::find_if(icons.begin(), icons.end(),
                                   [](const Icon& i) { return i.width == 32 && i.height == 32; });
  ASSERT_NE(icon32, icons.end()) << icons.size() << " icons";
  EXPECT_GE(std::count(icon32->argb.begin(), icon32->argb.end(), 0xFF68C05FU), 20);
  EXPECT_GE(std::count(icon32->argb.begin(), icon32->argb.end(), 0xFFC8C8C8U), 10);

  game.LightAll();
  const XClient::Window message = x.WaitForWindow(kMessageTitle);
  EXPECT_TRUE(WaitUntil([&] {
    return Contains(x.NetWmState(message), "_NET_WM_STATE_SKIP_TASKBAR");
  })) << "the message";
  EXPECT_EQ(TransientFor(display, message), game.Board());
  ASSERT_TRUE(game.CloseMessage("Return"));
  const XClient::Window pattern = game.PatternWindow();
  EXPECT_TRUE(WaitUntil([&] {
    return Contains(x.NetWmState(pattern), "_NET_WM_STATE_SKIP_TASKBAR");
  })) << "the pattern disc";
  EXPECT_EQ(TransientFor(display, pattern), game.Board());
  EXPECT_TRUE(Contains(x.NetWmState(pattern), "_NET_WM_STATE_ABOVE"));
  EXPECT_FALSE(Contains(x.NetWmState(game.Board()), "_NET_WM_STATE_SKIP_TASKBAR"));
}

// Where a Windows program finds a file of the Linux side: on Wine's drive Z:, the root.
std::string WindowsPath(const std::string& onLinux) {
  std::string path = "Z:" + onLinux;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A program that ends by itself, and what it wrote.
struct Ended {
  std::optional<int> code;
  std::string output;
};

Ended RunToTheEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // A group of its own: what it started goes with it, also when it does not end.
  Process process(argv, env, Process::Group::Own);
  Ended ended;
  ended.code = process.WaitForExit(std::chrono::seconds(30));
  ended.output = process.Output();
  return ended;
}

std::vector<std::string> WithLanguage(const std::string& language) {
  std::vector<std::string> env = CurrentWineSession().Vars();
  // Wine takes the language of its programs' texts from the locale variables.
  env.push_back("LC_ALL=" + language);
  return env;
}

// --help and --version answer with 0, a wrong option with the usage on standard error and 2, in
// German where the desktop speaks German; started from a terminal or a script (standard output
// and error a pipe), from a console (cmd.exe gives a windowed program no handles of its own, but
// its console stays there to be written to), and with neither (the Start menu, Explorer) in a
// message box under the game's name.
TEST(WindowsDesktop, TheCommandLineIsAnsweredWhereTheGameWasStarted) {
  struct Case {
    std::string option;
    std::string language;
    int code;
    std::string begins;  // what the pipe or the console shows first
  };
  // Under Wine C.UTF-8 is an English Windows; the words are the catalogue's, of which the first
  // two lines tell the languages apart (as far as they fit a console's 80 columns, where a
  // longer one breaks).
  const auto firstLines = [](const std::string& text) {
    const std::size_t first = text.find('\n') + 1;
    const std::size_t second = text.find('\n', first) + 1;
    return text.substr(0, second - first <= 80 ? second : first);
  };
  const Case cases[] = {
      {"--version", "C.UTF-8", 0,
       firstLines("lampenring " LAMPENRING_VERSION "\n" + VersionLines("en"))},
      {"--help", "C.UTF-8", 0, firstLines(UsageText("en"))},
      {"--help", "de_DE.UTF-8", 0, firstLines(UsageText("de"))},
      {"--help", "pl_PL.UTF-8", 0, firstLines(UsageText("pl"))},
      {"--bogus", "C.UTF-8", 2, firstLines(UnknownOptionText("--bogus", "en") + UsageText("en"))},
      {"-x", "de_DE.UTF-8", 2, firstLines(UnknownOptionText("-x", "de") + UsageText("de"))},
  };
  const std::vector<std::string> wine = WineCommand(LAMPENRING_WINDOWS_EXE, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " in " + c.language);
    // Through a pipe, each stream on its own: the other goes nowhere. The language is the
    // game's alone (the shell would have its own words about a locale it does not have).
    for (const bool error : {false, true}) {
      const std::string command = std::string("set -o pipefail; \"$@\" ") +
                                  (error ? "2>&1 >/dev/null" : "2>/dev/null") + " | cat";
      const Ended piped = RunToTheEnd({"/bin/bash", "-c", command, "bash", "/usr/bin/env",
                                       "LC_ALL=" + c.language, wine.at(0), wine.at(1), c.option},
                                      CurrentWineSession().Vars());
      const char* stream = error ? "standard error" : "standard output";
      EXPECT_EQ(piped.code, c.code) << stream << ":\n" << piped.output;
      if (error == (c.code != 0)) {
        EXPECT_EQ(piped.output.rfind(c.begins, 0), 0U) << stream << ":\n" << piped.output;
      } else {
        EXPECT_EQ(piped.output, "") << stream;
      }
    }
    // From a console of its own, on a line of their own.
    const Ended console =
        RunToTheEnd(WineCommand(LAMPENRING_START_PROBE,
                                {"console", WindowsPath(LAMPENRING_WINDOWS_EXE), c.option}),
                    WithLanguage(c.language));
    EXPECT_EQ(console.code, c.code) << console.output;
    EXPECT_EQ(console.output.rfind("\n" + c.begins, 0), 0U) << console.output;
  }
}

// As on Linux: "--" ends the options, a word after it is no option, what the player typed is
// shown with its control characters escaped, and an answer that cannot be written is an error
// with a line of the system's reason (Windows' own words for it) on standard error. Wine makes
// the C locale a US English Windows, whose display language the game speaks.
TEST(WindowsDesktop, TheCommandLineEndsItsOptionsAndTellsAnAnswerThatWasLost) {
  struct Case {
    std::vector<std::string> args;
    std::string output;  // where the shell puts standard output
    int code;
    std::string error;  // how standard error begins
  };
  const std::string language = "en";
  std::string lost = WriteErrorText("", language);
  lost.pop_back();  // the reason and the line's end follow
  const Case cases[] = {
      {{"--", "--help"},
       "/dev/null",
       2,
       ExtraOperandText("--help", language) + UsageText(language)},
      {{"--\x1b[31mRED"},
       "/dev/null",
       2,
       UnknownOptionText("--\\033[31mRED", language) + UsageText(language)},
      {{"--version"}, "/dev/full", 1, lost},
      {{"--help"}, "/dev/full", 1, lost},
  };
  const std::vector<std::string> wine = WineCommand(LAMPENRING_WINDOWS_EXE, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " >" + c.output);
    std::vector<std::string> argv = {"/bin/bash", "-c",           "\"$@\" >" + c.output,
                                     "bash",      "/usr/bin/env", "LC_ALL=C.UTF-8",
                                     wine.at(0),  wine.at(1)};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const Ended ended = RunToTheEnd(argv, CurrentWineSession().Vars());
    EXPECT_EQ(ended.code, c.code) << ended.output;
    EXPECT_EQ(ended.output.rfind(c.error, 0), 0U) << ended.output;
    if (c.code == 1) {
      EXPECT_EQ(std::count(ended.output.begin(), ended.output.end(), '\n'), 1) << ended.output;
      EXPECT_GT(ended.output.size(), c.error.size() + 1) << "the reason is said";
    }
  }
}

// The icon's colours: the blue of the information's, the red of the error's.
bool Bluish(std::uint32_t rgb) {
  const unsigned r = (rgb >> 16U) & 0xFFU;
  const unsigned g = (rgb >> 8U) & 0xFFU;
  const unsigned b = rgb & 0xFFU;
  return b > 150 && b > r + 60 && b > g + 20;
}
bool Reddish(std::uint32_t rgb) {
  const unsigned r = (rgb >> 16U) & 0xFFU;
  const unsigned g = (rgb >> 8U) & 0xFFU;
  const unsigned b = rgb & 0xFFU;
  return r > 150 && r > g + 80 && r > b + 80;
}

// Whether a message box shows its icon, left of its text: the information's or the error's,
// mostly of its own colour.
bool ShowsIcon(XClient& x, XClient::Window box, bool error) {
  const Rect client = x.Geometry(box);
  const std::vector<std::uint32_t> pixels = x.Pixels({client.x, client.y, 48, client.height});
  const auto own = std::count_if(pixels.begin(), pixels.end(), error ? Reddish : Bluish);
  const auto other = std::count_if(pixels.begin(), pixels.end(), error ? Bluish : Reddish);
  return own > 50 && own > 5 * other;
}

TEST(WindowsDesktop, StartedWithNoConsoleTheCommandLineIsAnsweredInAMessageBox) {
  struct Case {
    std::string option;
    int code;
    bool error;
  };
  const Case cases[] = {{"--version", 0, false}, {"--bogus", 2, true}};
  const WineEnvironment& session = CurrentWineSession();
  XClient x(session.Display());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const auto started = StartWine(session, LAMPENRING_START_PROBE,
                                   {"detached", WindowsPath(LAMPENRING_WINDOWS_EXE), c.option});
    const XClient::Window box = x.WaitForWindow(kBoardTitle);
    ASSERT_TRUE(WaitUntil([&] { return x.Viewable(box); }));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIcon(x, box, c.error); }))
        << (c.error ? "no error icon" : "no information icon");
    EXPECT_FALSE(started->WaitForExit(std::chrono::milliseconds(300)).has_value())
        << "the box did not wait: " << started->Output();
    // It takes keys once the window manager has given it the focus.
    std::optional<int> code;
    EXPECT_TRUE(WaitUntil([&] {
      x.Activate(box);
      x.Key("Return");
      return (code = started->WaitForExit(std::chrono::milliseconds(300))).has_value();
    })) << "Return did not close the box";
    EXPECT_EQ(code, c.code) << started->Output();
    EXPECT_EQ(started->Output(), "");
  }
}

// Another program has a window of the game's class and name (which once made every start end at
// once, with no board), but no game's claim: a start is the game at once, and a later start
// finds the game past that window, brings it forward and ends.
TEST(WindowsDesktop, AWindowOfTheGamesNameInAnotherProgramIsNoGame) {
  const std::unique_ptr<Process> squatter =
      StartWine(CurrentWineSession(), LAMPENRING_SQUAT_PROBE, {"window"});
  ASSERT_TRUE(WaitUntil([&] { return squatter->Output().find("holding") != std::string::npos; },
                        std::chrono::seconds(30)))
      << squatter->Output();
  WindowsGame game;
  const std::unique_ptr<Process> again = game.StartAgain();
  EXPECT_EQ(again->WaitForExit(std::chrono::seconds(20)), 0) << again->Output();
  EXPECT_EQ(game.X().FindWindows(kBoardTitle).size(), 1U);
  EXPECT_TRUE(game.Running());
}

// Every time a thread of the process gave up the processor or lost it, so far: each of them one
// of its wake-ups.
long long ContextSwitches(pid_t pid) {
  long long total = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::stoll(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

// A game left alone with the pointer resting on the board, on a lamp, does nothing at all: not
// even Wine's way of finding out whether the pointer has left (a timer that asks the X server
// where the pointer is, many times a second), which nothing needs there.
TEST(WindowsDesktop, IdleWithThePointerOnTheBoardTheGameNeverWakesUp) {
  WindowsGame game;
  XClient& x = game.X();
  const Point lamp = game.At(game.Board(), kBoardLamps.at(0));
  x.MoveTo(lamp.x, lamp.y);
  ASSERT_EQ(x.TopLevelAt(lamp.x, lamp.y), game.Board());
  const pid_t pid = game.Game().Pid();
  // Once the game has dealt with the pointer's coming (a second without a wake-up), it is idle.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const long long before = ContextSwitches(pid);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return ContextSwitches(pid) == before;
      },
      std::chrono::seconds(30)))
      << "the game never came to rest";
  const long long before = ContextSwitches(pid);
  std::this_thread::sleep_for(std::chrono::seconds(60));
  EXPECT_EQ(ContextSwitches(pid) - before, 0) << "wake-ups in 60 s";
  // Still where it was, and the game still takes its presses.
  EXPECT_EQ(x.TopLevelAt(lamp.x, lamp.y), game.Board());
  x.Click(lamp.x, lamp.y);
  EXPECT_TRUE(game.WaitForBoard(RingMask(0)));
}

// Lights all seven lamps: the all-lit message opens.
XClient::Window LightAll(WindowsGame& game) {
  game.LightAll();
  return game.X().WaitForWindow(kMessageTitle);
}

// Another program takes the message away: under Wine, a window tool's "close" destroys its X
// window; on Windows, any program may hide it. The game goes on as after its close button: the
// board is cleared, the pattern stage begins, and "Ende" still ends the game.
TEST(WindowsDesktop, AMessageTakenAwayByAnotherProgramIsClosedAndTheGameGoesOn) {
  for (const bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "its X window destroyed" : "hidden by a Windows program");
    WindowsGame game;
    XClient& x = game.X();
    const XClient::Window message = LightAll(game);
    // Taken away once it is there for the player to see, drawn where it belongs. Wine ends
    // altogether when an X window of its own that it has still to hear of being placed is
    // destroyed under it (its X11 driver asks the server where the window is, and hands the
    // server's error to Xlib's, which exits): a window tool is not that quick.
    ASSERT_TRUE(WaitUntil([&] {
      const Point at = game.MessagePlace(message);
      const Rect board = x.Geometry(game.Board());
      return x.Viewable(message) && at.x == board.x + kAllLitMessage.x &&
             at.y == board.y + kAllLitMessage.y && ShowsIcon(x, message, false);
    }));
    x.Sync();
    if (destroyed) {
      x.DestroyWindow(message);
    } else {
      const auto hide = StartWine(CurrentWineSession(), LAMPENRING_HIDE_PROBE, {kMessageTitle});
      ASSERT_EQ(hide->WaitForExit(std::chrono::seconds(20)), 0) << "found no message to hide";
    }
    EXPECT_TRUE(game.WaitForBoard(0U)) << "the board is cleared";
    game.WaitForPatternStage();
    EXPECT_FALSE(x.FindWindow(kMessageTitle).has_value());
    game.ClickAt(game.Board(), kEnde);
    EXPECT_EQ(game.Game().WaitForExit(std::chrono::seconds(10)), 0) << game.Game().Output();
  }
}

// Another program unmaps the message's X window (a window tool's "unmap"). Wine tells Windows'
// side nothing of it, so the game cannot see it go; but the player who finds no message presses
// the board (or starts the game again), and the message comes back in front, where it stood,
// and takes its key. The game goes on.
TEST(WindowsDesktop, AMessageUnmappedByAnotherProgramComesBackAsThePlayerLooksForIt) {
  for (const bool pressed : {true, false}) {
    SCOPED_TRACE(pressed ? "the board pressed" : "the game started again");
    WindowsGame game;
    XClient& x = game.X();
    const XClient::Window message = LightAll(game);
    const auto placed = [&](XClient::Window shown) {
      const Point at = game.MessagePlace(shown);
      const Rect board = x.Geometry(game.Board());
      return x.Viewable(shown) && at.x == board.x + kAllLitMessage.x &&
             at.y == board.y + kAllLitMessage.y;
    };
    ASSERT_TRUE(WaitUntil([&] { return placed(message) && ShowsIcon(x, message, false); }));
    x.Unmap(message);
    ASSERT_TRUE(WaitUntil([&] { return !x.FindWindow(kMessageTitle).has_value(); }));
    if (pressed) {
      game.ClickAt(game.Board(), kEnde);
    } else {
      const std::unique_ptr<Process> again = game.StartAgain();
      EXPECT_EQ(again->WaitForExit(std::chrono::seconds(20)), 0) << again->Output();
    }
    std::optional<XClient::Window> back;
    EXPECT_TRUE(WaitUntil([&] { return (back = x.FindWindow(kMessageTitle)) && placed(*back); }))
        << "the message is not back where it stood";
    ASSERT_TRUE(game.CloseMessage("Return"));
    EXPECT_TRUE(game.WaitForBoard(0U)) << "the board is cleared";
    EXPECT_TRUE(WaitUntil([&] { return x.Viewable(game.PatternWindow()); }))
        << "the pattern stage begins";
    EXPECT_TRUE(game.Running()) << "the press on Ende was the message's, not the game's";
    game.ClickAt(game.Board(), kEnde);
    EXPECT_EQ(game.Game().WaitForExit(std::chrono::seconds(10)), 0) << game.Game().Output();
  }
}

}  // namespace
