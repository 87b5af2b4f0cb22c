// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One Wine session for a whole test run, shared by its tests: `start` brings it up and leaves it
// running in the background, `run` starts a Windows program in it, `stop` ends it and fails when
// anything of it is left. ctest runs start and stop as the setup and cleanup of a fixture.
//   wine_session start DIR [--end-with-parent]
//   wine_session run DIR PROGRAM.exe [ARGS...]
//   wine_session stop DIR
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wine/WineSession.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WineEnvironment;
using testing_support::WineSession;

// A session nobody stops (the test run was killed) ends itself after this long.
constexpr std::chrono::hours kLifetime{3};

volatile std::sig_atomic_t stopRequested = 0;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The daemon holds this lock for as long as it lives; it is free once the daemon has ended.
int OpenLock(const fs::path& dir) {
  return open((dir / "daemon.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

bool DaemonAlive(const fs::path& dir) {
  const int fd = OpenLock(dir);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

bool WaitForDaemonEnd(const fs::path& dir, std::chrono::seconds timeout) {
  return testing_support::WaitUntil([&] { return !DaemonAlive(dir); }, timeout);
}

// The daemon: brings the session up, says so through `ready`, and ends it on SIGTERM, when the
// watched parent has gone, or after its lifetime.
[[noreturn]] void Daemon(const fs::path& dir, int ready, pid_t watched) {
  setsid();
  const int log = open((dir / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Nothing of ctest's output pipe may stay open here, or ctest would wait for the daemon.
  dup2(devnull, STDIN_FILENO);
  dup2(log, STDOUT_FILENO);
  dup2(log, STDERR_FILENO);
  const int lock = OpenLock(dir);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
    const std::string message = "error: cannot take the session's lock\n";
    (void)!write(ready, message.data(), message.size());
    _exit(1);
  }
  std::ofstream(dir / "daemon.pid") << getpid() << '\n';

  // Caught, not blocked: a blocked signal would stay blocked in every program started from
  // here (the mask survives exec), and the X server would not end on SIGTERM.
  struct sigaction action {};
  action.sa_handler = [](int /*signal*/) { stopRequested = 1; };
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);

  int code = 0;
  try {
    WineSession session(dir.string());
    const auto seconds = static_cast<double>(session.PrefixTime().count()) / 1000.0;
    std::ostringstream message;
    message << "ready " << session.Environment().Display() << ' ' << seconds << '\n';
    std::cout << "wine session: " << message.str() << std::flush;
    (void)!write(ready, message.str().data(), message.str().size());
    close(ready);

    const auto end = std::chrono::steady_clock::now() + kLifetime;
    while (stopRequested == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (watched > 0 && kill(watched, 0) != 0 && errno == ESRCH) {
        std::cout << "wine session: the test run has gone, ending" << std::endl;
        break;
      }
      if (std::chrono::steady_clock::now() > end) {
        std::cout << "wine session: nobody stopped it, ending" << std::endl;
        break;
      }
    }
    const std::string left = session.Stop();
    std::ofstream(dir / "left") << left;
    if (!left.empty()) code = 1;
  } catch (const std::exception& e) {
    const std::string message = std::string("error: ") + e.what() + "\n";
    std::cout << message << std::flush;
    (void)!write(ready, message.data(), message.size());
    code = 1;
  }
  _exit(code);
}

// Asks a running session's daemon to end and waits for it; true once none is running.
bool EndDaemon(const fs::path& dir, std::chrono::seconds timeout) {
  if (!DaemonAlive(dir)) return true;
  const std::string pid = ReadFile(dir / "daemon.pid");
  if (!pid.empty()) kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
  return WaitForDaemonEnd(dir, timeout);
}

int Start(const fs::path& dir, bool endWithParent) {
  if (fs::exists(dir)) {
    // What an interrupted run left: its daemon ends first, then everything goes.
    if (!EndDaemon(dir, std::chrono::seconds(60))) {
      std::cerr << "wine_session: the session in " << dir << " does not end\n";
      return 1;
    }
    fs::remove_all(dir);
  }
  fs::create_directories(dir);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 1;
  const pid_t watched = endWithParent ? getppid() : 0;
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(fds[0]);
    Daemon(dir, fds[1], watched);
  }
  close(fds[1]);
  std::string answer;
  pollfd fd{fds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (std::chrono::steady_clock::now() < end) {
    if (poll(&fd, 1, 1000) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
    if (answer.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  std::istringstream words(answer);
  std::string word;
  std::string display;
  double seconds = 0;
  words >> word >> display >> seconds;
  if (word != "ready") {
    std::cerr << "wine_session: the session did not come up: "
              << (answer.empty() ? "no answer\n" : answer) << "its log:\n"
              << ReadFile(dir / "log");
    return 1;
  }
  std::cout << "wine session in " << dir.string() << ": display " << display << ", prefix made in "
            << seconds << " s" << std::endl;
  return 0;
}

int Stop(const fs::path& dir) {
  if (!fs::exists(dir)) {
    std::cerr << "wine_session: no session in " << dir << "\n";
    return 1;
  }
  if (!EndDaemon(dir, std::chrono::seconds(90))) {
    std::cerr << "wine_session: the session in " << dir << " does not end; its log:\n"
              << ReadFile(dir / "log");
    return 1;
  }
  if (!fs::exists(dir / "left")) {
    std::cerr << "wine_session: the session ended before it was stopped; its log:\n"
              << ReadFile(dir / "log");
    return 1;
  }
  std::string left = ReadFile(dir / "left");
  if (!testing_support::PrefixProcesses((dir / "prefix").string()).empty()) {
    left += "processes of the prefix\n";
  }
  if (!left.empty()) {
    std::cerr << "wine_session: left behind:\n" << left << "its log:\n" << ReadFile(dir / "log");
    return 1;
  }
  fs::remove_all(dir);
  std::cout << "wine session in " << dir.string() << " ended, nothing left" << std::endl;
  return 0;
}

int Run(const fs::path& dir, const std::vector<std::string>& command) {
  const WineEnvironment session = WineEnvironment::Load(dir.string());
  for (const std::string& var : session.Vars()) {
    const std::size_t equals = var.find('=');
    setenv(var.substr(0, equals).c_str(), var.substr(equals + 1).c_str(), 1);
  }
  std::vector<std::string> argv = testing_support::WineCommand(command.front(), {});
  argv.insert(argv.end(), command.begin() + 1, command.end());
  std::vector<char*> cargs;
  cargs.reserve(argv.size() + 1);
  for (std::string& arg : argv) cargs.push_back(arg.data());
  cargs.push_back(nullptr);
  execv(cargs.front(), cargs.data());
  std::cerr << "wine_session: cannot start " << argv.front() << ": " << std::strerror(errno)
            << "\n";
  return 127;
}

int Usage() {
  std::cerr << "usage: wine_session start DIR [--end-with-parent] | run DIR PROGRAM [ARGS...] | "
               "stop DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  const fs::path dir = fs::absolute(args[1]);
  try {
    if (args[0] == "start" && args.size() <= 3) {
      if (args.size() == 3 && args[2] != "--end-with-parent") return Usage();
      return Start(dir, args.size() == 3);
    }
    if (args[0] == "stop" && args.size() == 2) return Stop(dir);
    if (args[0] == "run" && args.size() >= 3) return Run(dir, {args.begin() + 2, args.end()});
  } catch (const std::exception& e) {
    std::cerr << "wine_session: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
