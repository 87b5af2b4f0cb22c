// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real lampenring.exe as a Windows screen reader reads it: another program of the session
// (reader_probe.exe) asks each of the game's windows for its MSAA object, reads its children and
// presses them, and the game's pixels on the X server show what the presses did. A whole game
// played that way: the board's lamps, text and Ende, the message as Windows itself tells of it,
// the pattern disc's read-only lamps, and Ende pressed by the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "wine/e2e/WindowsGame.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

// MSAA's numbers, as oleacc.h has them.
constexpr long kRoleAlert = 0x08;
constexpr long kRoleClient = 0x0A;
constexpr long kRoleStaticText = 0x29;
constexpr long kRolePushButton = 0x2B;
constexpr long kRoleCheckButton = 0x2C;
constexpr long kFocused = 0x04;
constexpr long kChecked = 0x10;
constexpr long kReadOnly = 0x40;
constexpr long kFocusable = 0x100000;

// The window itself or one of its children, as the reader read it.
struct Read {
  std::string name;
  long role = -1;
  long state = -1;
  std::string action;
};

std::vector<Read> ReadWindow(const std::string& title) {
  const auto probe = StartWine(CurrentWineSession(), LAMPENRING_READER_PROBE, {title});
  EXPECT_EQ(probe->WaitForExit(std::chrono::seconds(30)), 0)
      << "the reader could not read \"" << title << "\": " << probe->Output();
  std::vector<Read> read;
  std::istringstream lines(probe->Output());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    Read entry;
    std::string role;
    std::string state;
    if (!std::getline(fields, entry.name, '\t') || !std::getline(fields, role, '\t') ||
        !std::getline(fields, state, '\t')) {
      ADD_FAILURE() << "not a line of the reader's: " << line;
      continue;
    }
    std::getline(fields, entry.action);
    entry.role = std::stol(role, nullptr, 16);
    entry.state = std::stol(state, nullptr, 16);
    read.push_back(entry);
  }
  return read;
}

// The reader's press of the child of that name; false if it has none or the press failed.
bool PressThrough(const std::string& title, const std::string& name) {
  const auto probe = StartWine(CurrentWineSession(), LAMPENRING_READER_PROBE, {title, name});
  return probe->WaitForExit(std::chrono::seconds(30)) == 0;
}

std::vector<Read> LampsOf(const std::vector<Read>& read) {
  std::vector<Read> lamps;
  std::copy_if(read.begin(), read.end(), std::back_inserter(lamps),
               [](const Read& r) { return r.name.starts_with("Lampe "); });
  return lamps;
}

// Which lamps the reader reads as lit, bit 0 for Lampe 1, as the pixels' patterns count them.
unsigned LitAsRead(const std::vector<Read>& read) {
  unsigned lit = 0;
  for (const Read& lamp : LampsOf(read)) {
    if ((lamp.state & kChecked) != 0) {
      lit |= 1U << static_cast<unsigned>(std::stoi(lamp.name.substr(6)) - 1);
    }
  }
  return lit;
}

TEST(WindowsReaderTest, AReaderReadsAndPlaysAWholeGameThroughMsaa) {
  WindowsGame game;

  const std::vector<Read> board = ReadWindow(kBoardTitle);
  ASSERT_FALSE(board.empty());
  EXPECT_EQ(board.front().name, "Lampenring");
  EXPECT_EQ(board.front().role, kRoleClient);
  const std::vector<Read> lamps = LampsOf(board);
  ASSERT_EQ(lamps.size(), 7U);
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    EXPECT_EQ(lamps[i].name, "Lampe " + std::to_string(i + 1)) << "in ring order";
    EXPECT_EQ(lamps[i].role, kRoleCheckButton) << lamps[i].name;
    EXPECT_EQ(lamps[i].state & (kChecked | kReadOnly), 0) << lamps[i].name;
    EXPECT_NE(lamps[i].state & kFocusable, 0) << lamps[i].name;
    EXPECT_EQ(lamps[i].action, "Drücken") << lamps[i].name;
  }
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  for (const Read& r : board) {
    if (r.role == kRoleStaticText) texts.push_back(r.name);
    if (r.role == kRolePushButton) buttons.push_back(r.name);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Schalte mit sieben", "Klicks alle Lampen an!"}));
  EXPECT_EQ(buttons, std::vector<std::string>{"Ende"});

  // The reader's press switches Lampe 1 and its neighbours, on the screen and as read.
  ASSERT_TRUE(PressThrough(kBoardTitle, "Lampe 1"));
  EXPECT_TRUE(game.WaitForBoard(0b1000011U)) << "Lampe 1, 2 and 7 lit on the screen";
  EXPECT_EQ(LitAsRead(ReadWindow(kBoardTitle)), 0b1000011U);

  // The other six presses light all seven; the message is Windows' own box.
  for (const char* lamp : {"Lampe 2", "Lampe 3", "Lampe 4", "Lampe 5", "Lampe 6", "Lampe 7"}) {
    ASSERT_TRUE(PressThrough(kBoardTitle, lamp)) << lamp;
  }
  ASSERT_TRUE(game.X().WaitForWindow(kMessageTitle) != 0U) << "the message opens";
  const std::vector<Read> message = ReadWindow(kMessageTitle);
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message.front().name, kMessageTitle);
  EXPECT_TRUE(std::any_of(message.begin(), message.end(), [](const Read& r) {
    return r.name == AllLitText(7);
  })) << "the message's text is read";
  EXPECT_TRUE(std::any_of(message.begin(), message.end(), [](const Read& r) {
    return r.name == "OK";
  })) << "its button is read";
  ASSERT_TRUE(game.CloseMessage("Return"));
  EXPECT_TRUE(game.WaitForBoard(0U));
  EXPECT_EQ(LitAsRead(ReadWindow(kBoardTitle)), 0U) << "the board is cleared";

  // The pattern disc: read-only lamps with the pattern's state, and its button.
  const auto disc = game.WaitForPatternStage();
  const std::vector<Read> pattern = ReadWindow(kPatternTitle);
  ASSERT_FALSE(pattern.empty());
  EXPECT_EQ(pattern.front().name, "Muster");
  const std::vector<Read> shown = LampsOf(pattern);
  ASSERT_EQ(shown.size(), 7U);
  for (const Read& lamp : shown) {
    EXPECT_EQ(lamp.role, kRoleCheckButton) << lamp.name;
    EXPECT_NE(lamp.state & kReadOnly, 0) << lamp.name;
    EXPECT_EQ(lamp.action, "") << lamp.name;
  }
  EXPECT_EQ(LitAsRead(pattern), game.Pattern(disc, kPatternLamps)) << "as the disc shows it";
  EXPECT_FALSE(PressThrough(kPatternTitle, "Lampe 1")) << "a pattern lamp is not pressed";
  EXPECT_TRUE(std::any_of(pattern.begin(), pattern.end(), [](const Read& r) {
    return r.name == "neues Muster" && r.role == kRolePushButton && r.action == "Drücken";
  }));

  // What the game told of its own accord, as the board's alert: the disc that appeared and its
  // pattern, as the disc shows it.
  const auto newsOf = [](const std::vector<Read>& read) {
    const auto found =
        std::find_if(read.begin(), read.end(), [](const Read& r) { return r.role == kRoleAlert; });
    return found == read.end() ? std::string() : found->name;
  };
  const std::string news = newsOf(ReadWindow(kBoardTitle));
  EXPECT_NE(news.find("„Muster“ ist erschienen, F6 wechselt dorthin."), std::string::npos) << news;
  EXPECT_NE(news.find("Muster: Lampe "), std::string::npos) << news;

  // F6 takes the keys to "neues Muster", and the foreground and the focus with them: the pattern
  // disc's window has the focus now, the board's not.
  ASSERT_TRUE(WaitUntil([&] { return game.X().HasKeyboard(game.Board()); }));
  game.X().Key("F6");
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<Read> read = ReadWindow(kPatternTitle);
        return !read.empty() && (read.front().state & kFocused) != 0;
      },
      std::chrono::seconds(30)))
      << "the pattern disc's window has the focus after F6";
  const std::vector<Read> afterF6 = ReadWindow(kPatternTitle);
  EXPECT_TRUE(std::any_of(afterF6.begin(), afterF6.end(), [](const Read& r) {
    return r.name == "neues Muster" && (r.state & kFocused) != 0;
  })) << "neues Muster has the focus";
  const std::vector<Read> boardAfter = ReadWindow(kBoardTitle);
  ASSERT_FALSE(boardAfter.empty());
  EXPECT_EQ(boardAfter.front().state & kFocused, 0) << "the board's window gave the focus up";
  EXPECT_TRUE(std::none_of(boardAfter.begin(), boardAfter.end(),
                           [](const Read& r) { return (r.state & kFocused) != 0; }));

  // Ende, pressed by the reader, ends the game as a click does.
  ASSERT_TRUE(PressThrough(kBoardTitle, "Ende"));
  EXPECT_TRUE(game.EndsAsEndeEndsIt(std::chrono::seconds(10))) << game.Said();
}

}  // namespace
