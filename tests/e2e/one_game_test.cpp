// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One game per user and display on X11, beyond what every desktop build plays
// (support/DesktopScenarios.h): the running game keeps its selection against a program that
// takes it, and another user's game on the same display is that user's, never raised by this
// user's start nor raising it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/GameSession.h"
#include "support/Layout.h"
#include "support/X11Session.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

// Another program takes the running game's selection (any client may): the game takes it back,
// so that the next start still finds it, brings it forward and ends, and no second board shows.
TEST(OneGameTest, ARunningGameTakesItsSelectionBackFromAnotherProgram) {
  GameSession s(WindowManager::Openbox);
  const std::string selection = GameSession::GameSelection();
  const XClient::Window game = s.X().SelectionOwner(selection);
  ASSERT_NE(game, 0U) << "the game holds " << selection;
  XClient taker(s.Server().Display());
  static_cast<void>(taker.TakeSelection(selection));
  EXPECT_TRUE(WaitUntil([&] { return s.X().SelectionOwner(selection) == game; }))
      << "the game did not take its selection back";
  const std::unique_ptr<Process> again = s.StartAgain();
  EXPECT_EQ(again->WaitForExit(std::chrono::seconds(20)), 0) << again->Output();
  EXPECT_EQ(s.X().FindWindows(kBoardTitle).size(), 1U);
  EXPECT_TRUE(s.Game().Running());
}

// Another user's game on the same display (an X server lets every local user in): a start of
// this user's is a game of its own beside it, and each user's next start brings forward that
// user's own game and ends.
TEST(OneGameTest, AnotherUsersGameOnTheSameDisplayIsThatUsersAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "starting a game as another user needs root";
  GameSession s(WindowManager::Openbox);
  // The same program from a folder every user can reach: a build under a home of mode 0700
  // (root's, or a user's on Debian 12) is not nobody's to start.
  std::string folder = (std::filesystem::temp_directory_path() / "lampenring-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::filesystem::path program = std::filesystem::path(folder) / "lampenring";
  std::filesystem::copy_file(LAMPENRING_EXECUTABLE, program);
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
  struct Removed {
    std::string folder;
    ~Removed() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } removed{folder};
  // As nobody, with no home and no runtime directory of its own, as su would leave it.
  const auto asNobody = [&] {
    return std::make_unique<Process>(
        std::vector<std::string>{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                 "--clear-groups", "/usr/bin/env", "-i",
                                 "DISPLAY=" + s.Server().Display(), "QT_QPA_PLATFORM=xcb",
                                 "HOME=/nonexistent", "PATH=/usr/bin:/bin", program.string()},
        std::vector<std::string>{});
  };
  const std::unique_ptr<Process> theirs = asNobody();
  EXPECT_TRUE(WaitUntil([&] { return s.X().FindWindows(kBoardTitle).size() == 2; },
                        std::chrono::seconds(30)))
      << "the other user's start showed no board of its own: " << theirs->Output();
  ASSERT_TRUE(theirs->Running()) << theirs->Output();
  const std::unique_ptr<Process> mine = s.StartAgain();
  EXPECT_EQ(mine->WaitForExit(std::chrono::seconds(20)), 0) << mine->Output();
  const std::unique_ptr<Process> theirsAgain = asNobody();
  EXPECT_EQ(theirsAgain->WaitForExit(std::chrono::seconds(20)), 0) << theirsAgain->Output();
  EXPECT_EQ(s.X().FindWindows(kBoardTitle).size(), 2U);
  EXPECT_TRUE(s.Game().Running());
  EXPECT_TRUE(theirs->Running());
}

}  // namespace
