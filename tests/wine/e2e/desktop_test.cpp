// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real lampenring.exe among the other programs of a Windows desktop under Wine, seen from the
// X server: task bars list the game once, as the board under the game's name and icon, above the
// ordinary windows with what belongs to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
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

  for (const Point& lamp : kBoardLamps) game.ClickAt(game.Board(), lamp);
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

}  // namespace
