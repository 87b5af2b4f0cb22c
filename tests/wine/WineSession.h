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

// Brings a session up in `dir`, which must not exist yet, and ends it again: the X server with
// openbox, the prefix (`wineboot -i`, the server made persistent before it, so that it is the
// one every later program finds), and on destruction every process of the prefix, the server,
// and the prefix, home and temporary files. The directory itself stays for the caller.
class WineSession {
 public:
  explicit WineSession(const std::string& dir);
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
// Wine. Its exit code, as Process reports it, is the Windows program's.
std::unique_ptr<Process> StartWine(const WineEnvironment& session, const std::string& program,
                                   const std::vector<std::string>& args = {});

// The command line that runs `program` under Wine (the wine loader first).
std::vector<std::string> WineCommand(const std::string& program,
                                     const std::vector<std::string>& args);

// The running Wine processes of a prefix, the server included: every Wine program or server
// whose environment names it as WINEPREFIX.
std::vector<pid_t> PrefixProcesses(const std::string& prefix);

}  // namespace testing_support
