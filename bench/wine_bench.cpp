// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Windows half of the benchmark: lampenring.exe under a warm Wine of its own (a private prefix
// with its server kept running, in a private Xvfb with openbox) against a bare Win32 window of the
// board's size (win32_baseline.cpp), started alternately and watched from outside as an X client;
// the executable's size and imports; and press to three lamps painted, measured inside the
// process by win32_press_bench.exe. One table, min / median / max over the runs, each budget pass
// or fail. Exit code 0 when every budget holds, 1 when one fails, 2 when it cannot run.
//
// Run at 96 DPI and at 192 (LogPixels; the game drawn at 2x, on a screen that holds it), a table
// each.
//
//   wine_bench [--runs N] [--presses N] [--dpi N] [--game PATH] [--baseline PATH]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Table.h"
#include "support/X11Session.h"
#include "wine/WineSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Millis;
using bench::Row;
using bench::Spread;
using bench::SpreadOf;
using bench::StatusKiB;
using testing_support::Process;
using testing_support::Rect;
using testing_support::WineEnvironment;
using testing_support::XClient;

struct Options {
  int runs = 20;
  int presses = 500;
  std::vector<int> dpis = {96, 192};
  std::string game = LAMPENRING_WINDOWS_GAME;
  std::string baseline = LAMPENRING_WINDOWS_BASELINE;
  std::string pressBench = LAMPENRING_WINDOWS_PRESS_BENCH;
};

std::string Run(const std::vector<std::string>& argv) {
  Process process(argv, {});
  if (process.WaitForExit(std::chrono::seconds(60)) != 0) {
    throw std::runtime_error(argv.front() + " failed: " + process.Output());
  }
  return process.Output();
}

// ---------------------------------------------------------------------------------------------
// One start

// What a program shows once it has painted: the board's disc and its task text (the baseline has
// both, in the same place), and the game its first lamp.
struct Painted {
  std::string title;
  bool lamp = false;
};

struct StartRun {
  double mappedMs = 0;
  double paintedMs = 0;
  double rssMiB = 0;
  double peakRssMiB = 0;
};

bool ShowsPainted(XClient& x, XClient::Window window, const Painted& painted) {
  const Rect g = x.Geometry(window);
  // A program that scales draws each of its pixels as a block of the screen's.
  const int f = std::max(1, g.width / 610);
  if (x.Pixel(g.x + f * 208, g.y + f * 150) != 0x68C05FU) return false;
  if (painted.lamp && x.Pixel(g.x + f * 98, g.y + f * 124) != 0xC8C8C8U) return false;
  const std::vector<std::uint32_t> text = x.Pixels({g.x + f * 150, g.y + f * 208, f * 126, f * 18});
  return std::count(text.begin(), text.end(), 0x000000U) > 50 * f * f;
}

StartRun Start(const WineEnvironment& session, XClient& x, const std::string& program,
               const Painted& painted) {
  StartRun run;
  const auto begin = Clock::now();
  const auto process = testing_support::StartWine(session, program);
  const auto giveUp = begin + std::chrono::seconds(30);
  std::optional<XClient::Window> window;
  while (!(window = x.FindWindow(painted.title))) {
    if (Clock::now() > giveUp || !process->Running()) {
      throw std::runtime_error(program + " showed no window; its output:\n" + process->Output());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  run.mappedMs = Millis(Clock::now() - begin);
  while (!x.Viewable(*window) || !ShowsPainted(x, *window, painted)) {
    if (Clock::now() > giveUp) throw std::runtime_error(program + " never showed its disc");
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  run.paintedMs = Millis(Clock::now() - begin);
  run.rssMiB = static_cast<double>(StatusKiB(process->Pid(), "VmRSS")) / 1024.0;
  run.peakRssMiB = static_cast<double>(StatusKiB(process->Pid(), "VmHWM")) / 1024.0;
  return run;  // and the program ended, as the process goes
}

void WaitGone(XClient& x, const std::string& title) {
  testing_support::WaitUntil([&] { return !x.FindWindow(title).has_value(); },
                             std::chrono::seconds(10));
}

// ---------------------------------------------------------------------------------------------
// The executables

struct Executable {
  long strippedKiB = 0;
  std::vector<std::string> imports;
};

Executable Inspect(const std::string& exe, const std::string& dir) {
  Executable result;
  const std::string stripped = dir + "/stripped.exe";
  Run({LAMPENRING_MINGW_STRIP, "-o", stripped, exe});
  struct stat info {};
  if (stat(stripped.c_str(), &info) == 0)
    result.strippedKiB = static_cast<long>(info.st_size / 1024);
  std::filesystem::remove(stripped);
  std::istringstream dump(Run({LAMPENRING_MINGW_OBJDUMP, "-p", exe}));
  std::string line;
  while (std::getline(dump, line)) {
    const std::size_t at = line.find("DLL Name: ");
    if (at != std::string::npos) result.imports.push_back(line.substr(at + 10));
  }
  return result;
}

bool OnlySystemDlls(const std::vector<std::string>& imports) {
  // What every Windows has: the kernel, the window manager, GDI, the C run-time, the security
  // calls (who the user is), and COM with the accessibility layer that screen readers reach
  // programs through.
  static const std::set<std::string> system = {"kernel32.dll", "user32.dll",   "gdi32.dll",
                                               "msvcrt.dll",   "advapi32.dll", "ole32.dll",
                                               "oleaut32.dll", "oleacc.dll"};
  return std::all_of(imports.begin(), imports.end(), [](std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return system.count(name) != 0;
  });
}

// ---------------------------------------------------------------------------------------------
// The table

std::vector<double> Collect(const std::vector<StartRun>& runs,
                            const std::function<double(const StartRun&)>& get) {
  std::vector<double> values;
  values.reserve(runs.size());
  for (const StartRun& r : runs) values.push_back(get(r));
  return values;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// "name MIN MEDIAN MAX" lines of the press benchmark.
std::optional<Spread> Figure(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    Spread s;
    if (words >> word >> s.min >> s.median >> s.max && word == name) return s;
  }
  return std::nullopt;
}

int Usage() {
  std::fprintf(stderr,
               "usage: wine_bench [--runs N] [--presses N] [--dpi N] [--game PATH] "
               "[--baseline PATH]\n");
  return 2;
}

int RunAt(const Options& options, int dpi);

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool value = i + 1 < argc;
    if (arg == "--runs" && value) {
      options.runs = std::atoi(argv[++i]);
    } else if (arg == "--presses" && value) {
      options.presses = std::atoi(argv[++i]);
    } else if (arg == "--dpi" && value) {
      options.dpis = {std::atoi(argv[++i])};
    } else if (arg == "--game" && value) {
      options.game = argv[++i];
    } else if (arg == "--baseline" && value) {
      options.baseline = argv[++i];
    } else {
      return Usage();
    }
  }
  if (options.runs <= 0 || options.presses <= 0 || options.dpis.front() <= 0) return Usage();
  bool pass = true;
  for (const int dpi : options.dpis) {
    const int code = RunAt(options, dpi);
    if (code == 2) return 2;
    pass = pass && code == 0;
  }
  return pass ? 0 : 1;
}

namespace {

int RunAt(const Options& options, int dpi) {
  // At 96 DPI the screen of the Wine tests; at more, one that holds the board at the factor.
  const testing_support::WineScreen screen = dpi <= 96
                                                 ? testing_support::WineScreen{1280, 1024, dpi}
                                                 : testing_support::WineScreen{2560, 1600, dpi};

  char dir[] = "/tmp/lampenring-wine-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 2;
  std::vector<Row> rows;
  bool pass = true;
  const auto verdict = [&pass](bool ok) {
    pass = pass && ok;
    return std::string(ok ? "pass" : "FAIL");
  };
  try {
    std::fprintf(stderr, "wine bench: bringing a Wine session up\n");
    testing_support::WineSession wine(std::string(dir) + "/session", screen);
    const WineEnvironment& session = wine.Environment();
    XClient x(session.Display());
    const Painted game{"Lampenring", true};
    const Painted baseline{"Baseline", false};

    std::fprintf(stderr, "wine bench: %d starts of each, display %s\n", options.runs,
                 session.Display().c_str());
    // Once each before counting: the first start of all reads the prefix and the fonts cold.
    Start(session, x, options.game, game);
    WaitGone(x, game.title);
    Start(session, x, options.baseline, baseline);
    WaitGone(x, baseline.title);
    std::vector<StartRun> gameRuns;
    std::vector<StartRun> baseRuns;
    std::vector<double> ratios;
    for (int i = 0; i < options.runs; ++i) {
      // Alternating which goes first, so that neither always starts on the heels of the other.
      const bool gameFirst = i % 2 == 0;
      for (int turn = 0; turn < 2; ++turn) {
        const bool isGame = (turn == 0) == gameFirst;
        const Painted& what = isGame ? game : baseline;
        (isGame ? gameRuns : baseRuns)
            .push_back(Start(session, x, isGame ? options.game : options.baseline, what));
        WaitGone(x, what.title);
      }
      ratios.push_back(gameRuns.back().paintedMs / baseRuns.back().paintedMs);
      std::fprintf(stderr, "wine bench: start %d: game %.1f ms, baseline %.1f ms\n", i + 1,
                   gameRuns.back().paintedMs, baseRuns.back().paintedMs);
    }

    std::fprintf(stderr, "wine bench: %d presses inside the game\n", options.presses);
    const auto press =
        testing_support::StartWine(session, options.pressBench, {std::to_string(options.presses)});
    if (press->WaitForExit(std::chrono::minutes(5)) != 0) {
      throw std::runtime_error("win32_press_bench failed: " + press->Output());
    }
    const std::optional<Spread> pressed = Figure(press->Output(), "press");
    const std::optional<Spread> handedOn = Figure(press->Output(), "handed-on");
    if (!pressed || !handedOn) {
      throw std::runtime_error("win32_press_bench said: " + press->Output());
    }

    const Executable gameExe = Inspect(options.game, dir);
    const Executable baseExe = Inspect(options.baseline, dir);

    const auto mapped = [](const StartRun& r) { return r.mappedMs; };
    const auto paintedMs = [](const StartRun& r) { return r.paintedMs; };
    const auto rss = [](const StartRun& r) { return r.rssMiB; };
    const auto peak = [](const StartRun& r) { return r.peakRssMiB; };
    rows.push_back({"start: exec to window mapped (ms)",
                    Format(SpreadOf(Collect(gameRuns, mapped)), 1),
                    Format(SpreadOf(Collect(baseRuns, mapped)), 1), "", ""});
    rows.push_back({"start: exec to disc painted (ms)",
                    Format(SpreadOf(Collect(gameRuns, paintedMs)), 1),
                    Format(SpreadOf(Collect(baseRuns, paintedMs)), 1), "", ""});
    const Spread ratio = SpreadOf(ratios);
    rows.push_back({"start: game / baseline, per pair", Format(ratio, 2), "", "median <= 1.10",
                    verdict(ratio.median <= 1.10)});
    rows.push_back({"RSS once painted (MiB)", Format(SpreadOf(Collect(gameRuns, rss)), 1),
                    Format(SpreadOf(Collect(baseRuns, rss)), 1), "", ""});
    rows.push_back({"peak RSS once painted (MiB)", Format(SpreadOf(Collect(gameRuns, peak)), 1),
                    Format(SpreadOf(Collect(baseRuns, peak)), 1), "", ""});
    rows.push_back({"executable, stripped (KiB)", std::to_string(gameExe.strippedKiB),
                    std::to_string(baseExe.strippedKiB), "< 1024",
                    verdict(gameExe.strippedKiB > 0 && gameExe.strippedKiB < 1024)});
    rows.push_back({"imports", Joined(gameExe.imports), Joined(baseExe.imports), "system DLLs only",
                    verdict(OnlySystemDlls(gameExe.imports))});
    rows.push_back({"press: lamp press to 3 lamps painted (us)", Format(*pressed, 1), "",
                    "median < 1000", verdict(pressed->median < 1000)});
    rows.push_back({"press: and Wine's turn after it (us)", Format(*handedOn, 1), "", "", ""});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wine bench: %s\n", e.what());
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 2;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);

  std::printf(
      "\nLampenring on Windows, under Wine at %d DPI (warm: one prefix, its server kept running, "
      "Xvfb %dx%dx24 with openbox): %d starts of each, alternating; %d presses\n\n",
      dpi, screen.width, screen.height, options.runs, options.presses);
  PrintTable(rows);
  std::printf("\n%s at %d DPI\n", pass ? "every budget holds" : "a budget FAILS", dpi);
  return pass ? 0 : 1;
}

}  // namespace
