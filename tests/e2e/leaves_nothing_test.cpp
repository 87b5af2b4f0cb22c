// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Nothing leaves the game: played through a short game under strace, it writes no file, creates
// or removes nothing, starts no other program and opens no network socket. Its only sockets are
// local ones to the display's socket and, where a session has one, the session bus.
//
// What the toolkit itself needs of the file system: Qt makes sure that its runtime directory
// exists (a mkdir of $XDG_RUNTIME_DIR, which a desktop session has already made, so it fails with
// EEXIST). Without XDG_RUNTIME_DIR Qt would create $TMPDIR/runtime-<user> itself, whatever the
// home's mode: the game is played so too, with a temporary directory of the test's own in which
// Qt could make one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/GameSession.h"
#include "support/X11Session.h"

namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace)

const char* const kStrace = "/usr/bin/strace";

// One system call as strace wrote it, a call split by another thread's put back together.
struct Call {
  std::string name;
  std::string args;
  std::string result;
  std::string line;
};

struct Trace {
  std::vector<Call> calls;
  std::vector<std::string> unread;  // lines that are neither a call nor a signal: a parser gap
};

Trace ReadTrace(const std::string& path) {
  Trace trace;
  std::map<std::string, std::string> pending;  // by thread
  std::ifstream in(path);
  const std::string unfinished = " <unfinished ...>";
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' ');
    const std::size_t start = line.find_first_not_of(' ', space);
    if (space == std::string::npos || start == std::string::npos) {
      trace.unread.push_back(line);
      continue;
    }
    const std::string thread = line.substr(0, space);
    std::string rest = line.substr(start);
    if (rest.rfind("--- ", 0) == 0 || rest.rfind("+++ ", 0) == 0) continue;
    if (rest.size() > unfinished.size() &&
        rest.compare(rest.size() - unfinished.size(), unfinished.size(), unfinished) == 0) {
      pending[thread] = rest.substr(0, rest.size() - unfinished.size());
      continue;
    }
    if (rest.rfind("<... ", 0) == 0) {
      const std::size_t resumed = rest.find(" resumed>");
      if (resumed == std::string::npos || pending.count(thread) == 0) {
        trace.unread.push_back(line);
        continue;
      }
      rest = pending[thread] + rest.substr(resumed + 9);
      pending.erase(thread);
    }
    // strace pads the result out to a column, most visibly after a resumed call.
    const std::size_t open = rest.find('(');
    const std::size_t equals = rest.rfind(" = ");
    const std::size_t close =
        equals == std::string::npos ? std::string::npos : rest.find_last_not_of(' ', equals);
    if (open == std::string::npos || close == std::string::npos || close <= open ||
        rest[close] != ')') {
      trace.unread.push_back(line);
      continue;
    }
    trace.calls.push_back({rest.substr(0, open), rest.substr(open + 1, close - open - 1),
                           rest.substr(equals + 3), line});
  }
  return trace;
}

bool Succeeded(const Call& call) {
  return call.result.rfind("-1", 0) != 0;
}

// The peer of a local socket address in a call's arguments ("@name" for an abstract one).
std::optional<std::string> UnixPeer(const std::string& args) {
  const std::size_t at = args.find("sun_path=");
  if (at == std::string::npos) return std::nullopt;
  std::size_t quote = at + 9;
  std::string peer;
  if (args.compare(quote, 1, "@") == 0) {
    peer = "@";
    ++quote;
  }
  if (args.compare(quote, 1, "\"") != 0) return std::nullopt;
  const std::size_t close = args.find('"', quote + 1);
  if (close == std::string::npos) return std::nullopt;
  return peer + args.substr(quote + 1, close - quote - 1);
}

bool OpensForWriting(const std::string& args) {
  for (const char* flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"}) {
    if (args.find(flag) != std::string::npos) return true;
  }
  return false;
}

// The socket paths of the session bus the environment names, if it names one.
std::vector<std::string> SessionBusSockets() {
  std::vector<std::string> paths;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr) return paths;
  const std::string text(address);
  for (const std::string key : {"path=", "abstract="}) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      const std::size_t end = text.find_first_of(",;", at);
      const std::string value = text.substr(at + key.size(), end - at - key.size());
      paths.push_back(key == "abstract=" ? "@" + value : value);
    }
  }
  return paths;
}

// The trace's lines about sockets, as strace wrote them, for a failure to show.
std::string SocketLines(const std::string& path) {
  std::ifstream in(path);
  std::string lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find("socket") != std::string::npos || line.find("connect") != std::string::npos) {
      lines += line + "\n";
    }
  }
  return lines;
}

class LeavesNothingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kStrace)) GTEST_SKIP() << "strace is not installed";
    Process probe({kStrace, "-qq", "-o", "/dev/null", "/bin/true"}, {});
    if (probe.WaitForExit(std::chrono::seconds(30)) != 0) {
      GTEST_SKIP() << "strace cannot trace here (no ptrace?): " << probe.Output();
    }
    char pattern[] = "/tmp/lampenring-traced-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// The short game under strace, with the session's runtime directory or, as under sudo, su, ssh
// or cron, without any and with a home of that mode: as private as a runtime directory (as
// Debian makes them now), or one others may read (as older Debian and Ubuntu made them).
void PlayAShortGameTraced(const std::string& dir,
                          std::optional<std::filesystem::perms> homeWithoutRuntime) {
  XServer server;
  const std::string trace = dir + "/trace";
  std::vector<std::string> env = server.Env();
  const std::string home = dir + "/home";
  const std::string temporary = dir + "/tmp";
  if (homeWithoutRuntime) {
    ASSERT_TRUE(std::filesystem::create_directory(home));
    ASSERT_TRUE(std::filesystem::create_directory(temporary));
    std::filesystem::permissions(home, *homeWithoutRuntime);
    env.insert(env.end(), {"XDG_RUNTIME_DIR=", "HOME=" + home, "TMPDIR=" + temporary});
  }
  // LeakSanitizer stops the threads with ptrace at exit, which strace already holds.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back("ASAN_OPTIONS=" + std::string(asan == nullptr ? "" : asan) + ":detect_leaks=0");
  Process game({kStrace, "-f", "-qq", "-o", trace, "-e",
                "trace=open,openat,openat2,creat,truncate,mkdir,mkdirat,rename,renameat,renameat2,"
                "unlink,unlinkat,link,linkat,symlink,symlinkat,chmod,fchmodat,socket,connect,bind,"
                "listen,sendto,sendmsg,execve,execveat",
                LAMPENRING_EXECUTABLE},
               env);

  // The short game: all seven lit, the message closed, a few presses on the pattern stage's
  // board, a new pattern, and Ende.
  XClient x(server.Display());
  const XClient::Window board = x.WaitForWindow(kBoardTitle, std::chrono::seconds(60));
  const auto at = [&](XClient::Window window, Point p) {
    const Rect g = x.Geometry(window);
    return Point{g.x + p.x, g.y + p.y};
  };
  const auto click = [&](XClient::Window window, Point p) {
    const Point q = at(window, p);
    x.Click(q.x, q.y);
  };
  const auto lamp = [&](XClient::Window window, Point p) {
    const Point q = at(window, p);
    return x.Pixel(q.x, q.y);
  };
  ASSERT_TRUE(WaitUntil([&] { return lamp(board, kBoardLamps.at(0)) == kLampOff; },
                        std::chrono::seconds(60)))
      << game.Output();
  for (const Point& p : kBoardLamps) click(board, p);
  x.WaitForWindow(kMessageTitle, std::chrono::seconds(60));
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (!x.FindWindow(kMessageTitle).has_value()) return true;
        x.Key("Return");  // again, if the message had no focus yet
        return WaitUntil([&] { return !x.FindWindow(kMessageTitle).has_value(); },
                         std::chrono::milliseconds(500));
      },
      std::chrono::seconds(60)));
  const XClient::Window pattern = x.WaitForWindow(kPatternTitle, std::chrono::seconds(60));
  // Both discs in their places and the pattern disc drawn (its own beige), before pressing.
  ASSERT_TRUE(WaitUntil([&] {
    return x.Geometry(board).x == x.ScreenWidth() / 2 &&
           x.Geometry(pattern).x == x.ScreenWidth() / 2 - kPatternDiscWidth &&
           lamp(pattern, kPatternFreeDisc) == 0xE3C49DU;
  }));
  // One press whose triple is not the pattern (it would be solved, and a message would open).
  unsigned target = 0;
  for (std::size_t i = 0; i < kPatternLamps.size(); ++i) {
    if (lamp(pattern, kPatternLamps.at(i)) == kLampOn) target |= 1U << i;
  }
  const std::size_t pressed = target == 0b0001110U ? 3 : 2;
  click(board, kBoardLamps.at(pressed));
  ASSERT_TRUE(WaitUntil([&] { return lamp(board, kBoardLamps.at(pressed)) == kLampOn; }));
  click(pattern, kNewPattern);
  ASSERT_TRUE(WaitUntil([&] { return lamp(board, kBoardLamps.at(pressed)) == kLampOff; }));
  click(board, kEnde);
  ASSERT_EQ(game.WaitForExit(std::chrono::seconds(60)), 0) << game.Output();

  const std::string display = "/tmp/.X11-unix/X" + server.Display().substr(1);
  std::vector<std::string> allowed = {display, "@" + display};
  for (const std::string& bus : SessionBusSockets()) allowed.push_back(bus);
  // Where the C library asks for the player's name (Qt needs it for the runtime directory it
  // would make, without XDG_RUNTIME_DIR): the name service's cache and systemd's user database,
  // read, where the system runs them.
  const auto readsUserDatabase = [](const std::string& peer) {
    return peer == "/var/run/nscd/socket" || peer == "/run/nscd/socket" ||
           peer.rfind("/run/systemd/userdb/", 0) == 0;
  };
  const Trace traced = ReadTrace(trace);
  const std::vector<Call>& calls = traced.calls;
  ASSERT_FALSE(calls.empty()) << "strace wrote nothing to " << trace;
  for (const std::string& line : traced.unread)
    ADD_FAILURE() << "a trace line not understood: " << line;
  int programs = 0;
  int connects = 0;
  for (const Call& call : calls) {
    const std::string& n = call.name;
    if (n == "open" || n == "openat" || n == "openat2") {
      EXPECT_FALSE(Succeeded(call) && OpensForWriting(call.args))
          << "opened for writing: " << call.line;
    } else if (n == "socket") {
      EXPECT_EQ(call.args.rfind("AF_UNIX,", 0), 0U) << "not a local socket: " << call.line;
    } else if (n == "connect" || n == "sendto" || n == "sendmsg") {
      const std::optional<std::string> peer = UnixPeer(call.args);
      if (n != "connect" && !peer && call.args.find("sa_family=") == std::string::npos) {
        continue;  // on a connected socket: where it goes was checked at its connect
      }
      ASSERT_TRUE(peer.has_value()) << "not a local peer: " << call.line;
      if (readsUserDatabase(*peer)) continue;
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), *peer), allowed.end())
          << "a socket to " << *peer << ": " << call.line;
      connects += n == "connect" ? 1 : 0;
    } else if (n == "execve" || n == "execveat") {
      ++programs;
      EXPECT_EQ(programs, 1) << "started another program: " << call.line;
    } else {
      // creat, truncate, mkdir, rename, unlink, link, symlink, chmod, bind, listen: any that
      // did something changed the file system or offered a socket.
      EXPECT_FALSE(Succeeded(call)) << call.line;
    }
  }
  EXPECT_EQ(programs, 1) << "the game itself";
  EXPECT_GE(connects, 1) << "the game reached its display; its sockets in the trace:\n"
                         << SocketLines(trace);
  EXPECT_EQ(game.Output(), "") << "nothing said on the way";
  if (homeWithoutRuntime) {
    EXPECT_TRUE(std::filesystem::is_empty(home));
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    EXPECT_EQ(std::filesystem::status(home).permissions(), *homeWithoutRuntime);
  }
}

TEST_F(LeavesNothingTest, AShortGameWritesNothingAndTalksOnlyToTheDisplay) {
  PlayAShortGameTraced(dir_, std::nullopt);
}

TEST_F(LeavesNothingTest, WithoutARuntimeDirectoryNothingIsMadeAndNothingSaid) {
  using std::filesystem::perms;
  PlayAShortGameTraced(dir_, perms::owner_all);
}

TEST_F(LeavesNothingTest, WithoutARuntimeDirectoryAndAHomeOthersMayReadNothingIsMadeOrSaid) {
  using std::filesystem::perms;
  PlayAShortGameTraced(dir_, perms::owner_all | perms::group_read | perms::group_exec |
                                 perms::others_read | perms::others_exec);
}

}  // namespace
