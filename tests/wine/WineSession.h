// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Windows programs under a Wine of the tests' own: a private prefix made once per test run, its
// server kept warm, a private home, all in a private Xvfb with openbox (without a window manager
// Wine waits two seconds on every hide and loses keys). Nothing of it outlives the run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/X11Session.h"

namespace testing_support {

// What every Wine program of one session runs with, as NAME=value entries.
class WineEnvironment {
 public:
  WineEnvironment() = default;
  WineEnvironment(std::string dir, std::vector<std::string> vars)
      : dir_(std::move(dir)), vars_(std::move(vars)) {}
  // The one a running session wrote into its directory.
  static WineEnvironment Load(const std::string& dir);
  void Save() const;

  [[nodiscard]] const std::string& Dir() const { return dir_; }
  [[nodiscard]] const std::vector<std::string>& Vars() const { return vars_; }
  // The value of one entry; empty when there is none.
  [[nodiscard]] std::string Get(const std::string& name) const;
  [[nodiscard]] std::string Display() const { return Get("DISPLAY"); }
  [[nodiscard]] std::string Prefix() const { return Get("WINEPREFIX"); }

 private:
  std::string dir_;
  std::vector<std::string> vars_;
};

// The screen a session shows its programs on: the X server's size, and the DPI Windows programs
// are told of (Windows' LogPixels, 96 unless a test asks for more).
struct WineScreen {
  int width = 1280;
  int height = 1024;
  int dpi = 96;
  // The screen cut into these monitors (XServer's), which Wine is told of as Xinerama's heads.
  std::vector<Rect> monitors{};
};

// Brings a session up in `dir`, which must not exist yet, and ends it again: the X server with
// openbox, the prefix (`wineboot -i`, the server made persistent before it, so that it is the
// one every later program finds), and on destruction every process of the prefix, the server,
// and the prefix, home and temporary files. The directory itself stays for the caller.
class WineSession {
 public:
  explicit WineSession(const std::string& dir, WineScreen screen = {});
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  [[nodiscard]] const WineEnvironment& Environment() const { return env_; }
  // How long making the prefix took, server start included.
  [[nodiscard]] std::chrono::milliseconds PrefixTime() const { return prefix_time_; }
  // Ends it now instead of on destruction; what is still left afterwards, one item a line
  // (empty when everything went).
  std::string Stop();

 private:
  std::optional<XServer> x_;
  WineEnvironment env_;
  std::chrono::milliseconds prefix_time_{0};
  bool stopped_ = false;
};

// The session a test program works in: the test run's shared one, whose directory
// LAMPENRING_WINE_SESSION names (a ctest fixture starts it), or else, for a test program run by
// hand, one of its own that lasts as long as the program.
const WineEnvironment& CurrentWineSession();

// Starts `program` (a Windows executable, a Linux path) with its arguments under the session's
// Wine, with `env` (NAME=value) besides the session's. Its exit code, as Process reports it, is
// the Windows program's.
std::unique_ptr<Process> StartWine(const WineEnvironment& session, const std::string& program,
                                   const std::vector<std::string>& args = {},
                                   const std::vector<std::string>& env = {});

// Sets the DPI that Windows programs of the session started from now on are told of, as the
// display settings of Windows set it (LogPixels), for the user and for the machine.
void SetWineDpi(const WineEnvironment& session, int dpi);

// A session of the test program's own for each screen unlike the shared one: made on first use,
// ended as the program ends.
const WineEnvironment& PrivateWineSession(WineScreen screen);

// The command line that runs `program` under Wine (the wine loader first).
std::vector<std::string> WineCommand(const std::string& program,
                                     const std::vector<std::string>& args);

// The running Wine processes of a prefix, the server included: every Wine program or server
// whose environment names it as WINEPREFIX.
std::vector<pid_t> PrefixProcesses(const std::string& prefix);

}  // namespace testing_support
