// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Wine session itself, with a small window program of its own: its windows reach the X
// server where Windows put them and with their exact colour, the X server's clicks reach them,
// their exit code reaches the Linux side, and the prefix keeps its server between programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "wine/WineSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

std::string Command(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

struct Point {
  int x = 0;
  int y = 0;
};

struct ProbeCase {
  Rect area;
  std::uint32_t colour = 0;
  int exitCode = 0;
};

TEST(WineHarness, WindowIsSeenWhereWindowsPutItClickedAndItsExitCodeComesBack) {
  const WineEnvironment& session = CurrentWineSession();
  XClient x(session.Display());
  const ProbeCase cases[] = {
      {{100, 80, 320, 240}, 0x68C05F, 0},
      {{517, 333, 211, 97}, 0x800000, 42},
      {{0, 0, 64, 64}, 0xC8C8C8, 255},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE("exit code " + std::to_string(c.exitCode));
    const auto started = std::chrono::steady_clock::now();
    const auto probe = StartWine(
        session, LAMPENRING_WINE_PROBE,
        {"Probe", std::to_string(c.area.x), std::to_string(c.area.y), std::to_string(c.area.width),
         std::to_string(c.area.height), Hex(c.colour), std::to_string(c.exitCode)});
    const XClient::Window window = x.WaitForWindow("Probe");
    const Point centre{c.area.x + c.area.width / 2, c.area.y + c.area.height / 2};
    ASSERT_TRUE(WaitUntil([&] { return x.Pixel(centre.x, centre.y) == c.colour; }))
        << "the probe's colour never showed; windows:\n"
        << x.Tree();
    const auto shown = std::chrono::steady_clock::now() - started;
    std::printf("probe painted %lld ms after exec\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()));

    // A borderless window is undecorated and where Windows put it: the X client window is the
    // Windows rectangle.
    const Rect geometry = x.Geometry(window);
    EXPECT_EQ(geometry.x, c.area.x);
    EXPECT_EQ(geometry.y, c.area.y);
    EXPECT_EQ(geometry.width, c.area.width);
    EXPECT_EQ(geometry.height, c.area.height);
    const Rect inner{c.area.x + 1, c.area.y + 1, c.area.width - 2, c.area.height - 2};
    for (const std::uint32_t pixel : x.Pixels(inner)) ASSERT_EQ(Hex(pixel), Hex(c.colour));

    x.Click(c.area.x + c.area.width - 1, c.area.y + c.area.height - 1);
    EXPECT_EQ(probe->WaitForExit(std::chrono::seconds(10)), c.exitCode) << probe->Output();
  }
}

TEST(WineHarness, ACrashEndsTheProgramWithItsExceptionCodeInsteadOfADialog) {
  const WineEnvironment& session = CurrentWineSession();
  XClient x(session.Display());
  const auto probe = StartWine(session, LAMPENRING_WINE_PROBE,
                               {"Probe", "40", "40", "100", "100", "445566", "crash"});
  x.WaitForWindow("Probe");
  // Clicked only once it shows: a click on a window not yet mapped goes to the root.
  ASSERT_TRUE(WaitUntil([&] { return x.Pixel(90, 90) == 0x445566U; })) << x.Tree();
  x.Click(90, 90);
  // The Linux side sees the low byte of the Windows exit code: 0xC0000005 gives 5 (70: a
  // debugger let the crash go on).
  EXPECT_EQ(probe->WaitForExit(std::chrono::seconds(20)), 5) << probe->Output();
  EXPECT_FALSE(x.FindWindow("Program Error").has_value()) << x.Tree();
}

std::vector<std::string> PrefixCommands(const std::string& prefix) {
  std::vector<std::string> names;
  for (const pid_t pid : PrefixProcesses(prefix)) names.push_back(Command(pid));
  return names;
}

TEST(WineHarness, PrefixKnowsItsProgramsAndKeepsOneServerAndServiceManagerBetweenThem) {
  const WineEnvironment& session = CurrentWineSession();
  XClient x(session.Display());
  const auto probe =
      StartWine(session, LAMPENRING_WINE_PROBE, {"Probe", "40", "40", "100", "100", "112233", "0"});
  x.WaitForWindow("Probe");
  // The session's end finds what it must end by the prefix: the program is one of them.
  const std::vector<pid_t> running = PrefixProcesses(session.Prefix());
  EXPECT_NE(std::find(running.begin(), running.end(), probe->Pid()), running.end());
  ASSERT_TRUE(WaitUntil([&] { return x.Pixel(90, 90) == 0x112233U; })) << x.Tree();
  x.Click(90, 90);
  ASSERT_EQ(probe->WaitForExit(std::chrono::seconds(10)), 0) << probe->Output();

  // A server that was not made persistent before the prefix ends about two seconds after its
  // last program; the next start would pay for a new one. A second service manager makes
  // every start that finds the desktop process gone wait ten seconds.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const std::vector<std::string> names = PrefixCommands(session.Prefix());
  const auto count = [&](const std::string& name) {
    return std::count_if(names.begin(), names.end(),
                         [&](const std::string& n) { return n.rfind(name, 0) == 0; });
  };
  EXPECT_EQ(count("wineserver"), 1);
  EXPECT_EQ(count("services.exe"), 1);
}

}  // namespace
