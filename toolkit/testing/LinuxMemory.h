// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The peak of a process's resident set as Linux keeps it (VmHWM of /proc/self/status), started
// afresh on request (5 to /proc/self/clear_refs): for the drivers of back ends on Linux.
#pragma once

#include <fstream>
#include <string>

namespace toolkit::testing {

inline bool ResetLinuxPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

inline long LinuxPeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace toolkit::testing
