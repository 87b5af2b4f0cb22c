// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The game under the window managers of the big desktops (GNOME's mutter, KDE's kwin, the
// classic metacity) and openbox: where a window manager keeps a window from leaving the screen,
// the game goes by where the board really is; no shadow of the window manager's frames a disc; a
// message's frame is seen at its point, offers to be moved and closed and nothing else, and
// whatever a window manager or another program does to it, the game goes on; task bars list the
// game once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/GameSession.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

struct Desktop {
  WindowManager manager;
  // Keeps a window that moves itself wholly on the screen (mutter, kwin and metacity do so with a
  // window's own moves; openbox lets it go where it asks).
  bool keepsWindowsOnScreen;
  // Offers to minimise a message whatever it asks for: kwin decides by the window's type alone,
  // and offers it for every dialog that takes the keyboard (the one type it does not minimise,
  // a utility window, it hides whenever the game is not the active application).
  bool minimisesEveryDialog;
};

const Desktop kDesktops[] = {
    {WindowManager::Mutter, true, false},
    {WindowManager::KWin, true, true},
    {WindowManager::Metacity, true, false},
    {WindowManager::Openbox, false, false},
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
  *out << Name(desktop.manager);
}

class UnderWindowManager : public testing::TestWithParam<Desktop> {};

// A point of the free disc low enough that the pointer, 400 px further up, is still on the screen
// above a board that starts centred.
constexpr Point kLowFreeDisc = {214, 290};

std::string At(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Drags the board 400 px up from where it starts, past the top of the screen, in a quick flick of
// two moves, and waits until the window manager has put it where it keeps it; returns that place.
// (Only the last move goes past the top: a window manager that holds the board there says so
// once.)
Rect DragPastTheTop(GameSession& s, const Desktop& desktop) {
  const Rect start = s.X().Geometry(s.Board());
  s.Drag(s.Board(), kLowFreeDisc, 0, -400, 1, 2);
  const int expected = desktop.keepsWindowsOnScreen ? 0 : start.y - 400;
  const bool arrived = WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == start.x && now.y == expected;
  });
  EXPECT_TRUE(arrived) << "board at " << At(s.X().Geometry(s.Board())) << ", expected its top at "
                       << expected;
  return s.X().Geometry(s.Board());
}

// Presses every lamp once, which lights them all, and returns the message that follows.
XClient::Window LightAll(GameSession& s) {
  s.LightAll();
  std::optional<XClient::Window> message;
  if (!WaitUntil([&] { return (message = s.X().FindWindow(kMessageTitle)).has_value(); })) {
    throw std::runtime_error("no message; the board shows " +
                             std::to_string(s.Pattern(s.Board(), kBoardLamps)) +
                             ", its output: " + s.Game().Output() + "windows:\n" + s.X().Tree());
  }
  return *message;
}

TEST_P(UnderWindowManager, ADragPastTheTopLeavesTheGameWithTheBoardWhereItIsSeen) {
  const Desktop& desktop = GetParam();
  GameSession s(desktop.manager);
  const Rect held = DragPastTheTop(s, desktop);

  s.Drag(s.Board(), kLowFreeDisc, 0, 100);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = s.X().Geometry(s.Board());
    return now.x == held.x && now.y == held.y + 100;
  })) << "a drag of 100 px down from "
      << At(held) << " left the board at " << At(s.X().Geometry(s.Board()));

  // "Ende" where the disc is on the screen.
  s.ClickAt(s.Board(), kEnde);
  EXPECT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0)
      << "the board at " << At(s.X().Geometry(s.Board())) << "; its output: " << s.Game().Output();
}

// Where openbox lets the board go past the top, its upper lamps are out of reach.
class KeepingWindowsOnScreen : public UnderWindowManager {};

TEST_P(KeepingWindowsOnScreen, TheAllLitMessageAfterADragPastTheTopStandsByTheBoardAsItIsSeen) {
  const Desktop& desktop = GetParam();
  GameSession s(desktop.manager);
  const Rect board = DragPastTheTop(s, desktop);
  const XClient::Window message = LightAll(s);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect seen = s.X().VisibleFrame(message);
    return seen.x == board.x + kAllLitMessage.x && seen.y == board.y + kAllLitMessage.y;
  })) << "the message's frame at "
      << At(s.X().VisibleFrame(message)) << ", the board at " << At(board);
  EXPECT_TRUE(s.CloseMessage("Return"));
}

TEST_P(UnderWindowManager, AWindowBelowShowsUnchangedAroundTheDisc) {
  const Desktop& desktop = GetParam();
  GameSession s(desktop.manager);
  const Rect board = s.X().Geometry(s.Board());
  constexpr std::uint32_t kBelow = 0xFFCC66;
  constexpr int kMargin = 40;  // further than any window manager's shadow reaches
  // Larger than what is looked at: a window manager may frame it and put its client lower by a
  // title bar.
  s.X().CreateWindow({board.x - 2 * kMargin, board.y - 4 * kMargin, board.width + 4 * kMargin,
                      board.height + 6 * kMargin},
                     "Below", true, kBelow);
  const std::vector<Rect> shape = s.X().Shape(s.Board());
  ASSERT_FALSE(shape.empty());
  const std::vector<bool> disc = ShapeMask(shape, board.width, board.height);
  const auto inDisc = [&](int x, int y) {
    return board.Contains(x, y) &&
           disc.at(static_cast<std::size_t>(y - board.y) * static_cast<std::size_t>(board.width) +
                   static_cast<std::size_t>(x - board.x));
  };
  const Rect around = {board.x - kMargin, board.y - kMargin, board.width + 2 * kMargin,
                       board.height + 2 * kMargin};
  // Every pixel outside the disc's shape, in its window and around it, is the window below's.
  std::string first;
  int changed = 0;
  const bool unchanged = WaitUntil([&] {
    const std::vector<std::uint32_t> pixels = s.X().Pixels(around);
    changed = 0;
    first.clear();
    for (int y = 0; y < around.height; ++y) {
      for (int x = 0; x < around.width; ++x) {
        const int rx = around.x + x;
        const int ry = around.y + y;
        if (inDisc(rx, ry)) continue;
        const std::uint32_t pixel = pixels.at(static_cast<std::size_t>(y * around.width + x));
        if (pixel == kBelow) continue;
        if (changed++ == 0) {
          std::ostringstream text;
          text << std::hex << std::uppercase << pixel << " at " << std::dec << rx << "," << ry;
          first = text.str();
        }
      }
    }
    return changed == 0;
  });
  EXPECT_TRUE(unchanged) << changed << " pixels around the disc are not the window below's, the "
                         << "first " << first;
}

// The test's own window shows through where a pixel is magenta (or magenta darkened).
bool Magenta(std::uint32_t pixel) {
  const int r = static_cast<int>((pixel >> 16U) & 0xFFU);
  const int g = static_cast<int>((pixel >> 8U) & 0xFFU);
  const int b = static_cast<int>(pixel & 0xFFU);
  return r > g + 60 && b > g + 60;
}

TEST_P(UnderWindowManager, TheMessageIsSeenAtItsPoint) {
  GameSession s(GetParam().manager);
  const Rect board = s.X().Geometry(s.Board());
  const Point point = {board.x + kAllLitMessage.x, board.y + kAllLitMessage.y};
  s.X().CreateWindow({point.x - 80, point.y - 80, 600, 400}, "Below", true, 0xFF00FF);
  const XClient::Window message = LightAll(s);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect seen = s.X().VisibleFrame(message);
    return seen.x == point.x && seen.y == point.y;
  })) << "the message's visible frame at "
      << At(s.X().VisibleFrame(message)) << ", its frame window at "
      << At(s.X().FrameGeometry(message)) << ", its point " << point.x << "," << point.y;

  // What the screen shows agrees: the frame's left edge, halfway down, and its top edge, near its
  // right end (past any rounded corner, and where the disc does not reach down so far), lie at the
  // point. Outside them the test's window shows, darkened where a shadow falls.
  const Rect seen = s.X().VisibleFrame(message);
  const int middle = point.y + seen.height / 2;
  const int right = point.x + seen.width - 20;
  const auto edges = [&] {
    std::ostringstream text;
    text << std::hex << std::uppercase << "left edge " << s.X().Pixel(point.x + 2, middle)
         << ", left of it " << s.X().Pixel(point.x - 3, middle) << "; top edge "
         << s.X().Pixel(right, point.y + 2) << ", above it " << s.X().Pixel(right, point.y - 3);
    return text.str();
  };
  EXPECT_TRUE(WaitUntil([&] {
    return !Magenta(s.X().Pixel(point.x + 2, middle)) &&
           Magenta(s.X().Pixel(point.x - 3, middle)) && !Magenta(s.X().Pixel(right, point.y + 2)) &&
           Magenta(s.X().Pixel(right, point.y - 3));
  })) << edges();

  EXPECT_TRUE(s.CloseMessage("Return"));
}

bool Has(const std::vector<std::string>& atoms, const std::string& atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

TEST_P(UnderWindowManager, TheMessagesTitleBarOffersToMoveAndCloseItAndNothingElse) {
  const Desktop& desktop = GetParam();
  GameSession s(desktop.manager);
  const XClient::Window message = LightAll(s);
  ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(message); }));
  std::vector<std::string> actions;
  // Told once the window manager has taken the message over.
  ASSERT_TRUE(WaitUntil([&] {
    return Has(actions = s.X().AtomNames(message, "_NET_WM_ALLOWED_ACTIONS"),
               "_NET_WM_ACTION_CLOSE");
  })) << testing::PrintToString(actions);
  EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MOVE"));
  for (const char* offered : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                              "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(Has(actions, offered)) << offered << " among " << testing::PrintToString(actions);
  }
  // Where it is offered anyway, a minimised message comes back at once (the test below).
  EXPECT_EQ(Has(actions, "_NET_WM_ACTION_MINIMIZE"), desktop.minimisesEveryDialog)
      << testing::PrintToString(actions);
  EXPECT_TRUE(s.CloseMessage("Return"));
}

// One entry for the game in task bars, pagers and window switchers: the board's, under the game's
// name and with its icon; the pattern disc and the messages belong to it.
TEST_P(UnderWindowManager, TaskBarsListTheGameOnceUnderItsName) {
  GameSession s(GetParam().manager);
  // The board is found by the game's name; its form's caption is the game's own business.
  EXPECT_FALSE(s.X().FindWindow("Form1").has_value());
  EXPECT_FALSE(Has(s.X().NetWmState(s.Board()), "_NET_WM_STATE_SKIP_TASKBAR"));
  const XClient::Window message = LightAll(s);
  ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(message); }));
  for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    EXPECT_TRUE(Has(s.X().NetWmState(message), state)) << "the message: " << state;
  }
  ASSERT_TRUE(s.CloseMessage("Return"));
  const XClient::Window pattern = s.PatternWindow();
  ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(pattern); }));
  for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    EXPECT_TRUE(WaitUntil([&] { return Has(s.X().NetWmState(pattern), state); }))
        << "the pattern disc: " << state;
  }
  EXPECT_FALSE(Has(s.X().NetWmState(s.Board()), "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_P(UnderWindowManager, AMinimisedMessageComesBackWithTheBoard) {
  GameSession s(GetParam().manager);
  const XClient::Window message = LightAll(s);
  ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(message); }));
  // What a minimise button, or a tool that asks for it, does: where the window manager does it,
  // the message and the board it belongs to go...
  s.X().Iconify(message);
  // ...and come back at once: a message nobody can reach would leave the game waiting for good.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(WaitUntil([&] { return s.X().Viewable(message) && s.X().Viewable(s.Board()); }))
      << "message viewable " << s.X().Viewable(message) << ", board viewable "
      << s.X().Viewable(s.Board());
  EXPECT_TRUE(s.CloseMessage("Return"));
  EXPECT_TRUE(s.WaitForBoard(0U)) << "the game goes on";
}

TEST_P(UnderWindowManager, ARolledUpMessageUnrollsAtOnce) {
  GameSession s(GetParam().manager);
  const XClient::Window message = LightAll(s);
  ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(message); }));
  // Its title bar's double click, or a window tool.
  s.X().RequestState(message, "_NET_WM_STATE_SHADED", true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(WaitUntil([&] {
    return !Has(s.X().NetWmState(message), "_NET_WM_STATE_SHADED") && s.X().Viewable(message);
  })) << "its state: "
      << testing::PrintToString(s.X().NetWmState(message));
  EXPECT_TRUE(s.CloseMessage("Return"));
  EXPECT_TRUE(s.WaitForBoard(0U)) << "the game goes on";
}

// Another program closes the message (a window tool's "close" destroys its window) or takes it
// off the screen: the game goes on as after its close button, and "Ende" still ends it.
TEST_P(UnderWindowManager, AMessageTakenAwayByAnotherProgramIsClosedAndTheGameGoesOn) {
  for (const bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "unmapped");
    GameSession s(GetParam().manager);
    const XClient::Window message = LightAll(s);
    ASSERT_TRUE(WaitUntil([&] { return s.X().Viewable(message); }));
    if (destroyed) {
      s.X().DestroyWindow(message);
    } else {
      s.X().Unmap(message);
    }
    EXPECT_TRUE(s.WaitForBoard(0U)) << "the board is cleared";
    s.WaitForPatternStage();
    s.ClickAt(s.Board(), kEnde);
    EXPECT_EQ(s.Game().WaitForExit(std::chrono::seconds(10)), 0) << s.Game().Output();
    EXPECT_EQ(s.Game().Output(), "") << "no word of the server's about the window that went";
  }
}

std::string TestName(const testing::TestParamInfo<Desktop>& info) {
  return Name(info.param.manager);
}

INSTANTIATE_TEST_SUITE_P(Desktops, UnderWindowManager, testing::ValuesIn(kDesktops), TestName);
std::vector<Desktop> KeepingThemOnScreen() {
  std::vector<Desktop> keeping;
  std::copy_if(std::begin(kDesktops), std::end(kDesktops), std::back_inserter(keeping),
               [](const Desktop& desktop) { return desktop.keepsWindowsOnScreen; });
  return keeping;
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeepingWindowsOnScreen, testing::ValuesIn(KeepingThemOnScreen()),
                         TestName);

}  // namespace
