// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What both benchmarks print and read: figures as min / median / max over the runs, the one table
// with a budget and a verdict a row, and the /proc figures of a process.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline double Millis(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// A /proc/PID/status figure in KiB ("VmRSS", "VmHWM"), or -1.
inline long StatusKiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

inline std::string Format(const Spread& s, int decimals) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*f / %.*f / %.*f", decimals, s.min, decimals, s.median,
                decimals, s.max);
  return text;
}

struct Row {
  std::string figure;
  std::string game;
  std::string baseline;
  std::string budget;
  std::string verdict;
};

// `head` names the columns: the second one is the game's, the third the page or program it is
// held against.
inline void PrintTable(const std::vector<Row>& rows,
                       const Row& head = {"figure", "game min / median / max",
                                          "baseline min / median / max", "budget", ""}) {
  std::size_t w[4] = {head.figure.size(), head.game.size(), head.baseline.size(),
                      head.budget.size()};
  for (const Row& r : rows) {
    w[0] = std::max(w[0], r.figure.size());
    w[1] = std::max(w[1], r.game.size());
    w[2] = std::max(w[2], r.baseline.size());
    w[3] = std::max(w[3], r.budget.size());
  }
  const auto line = [&](const Row& r) {
    std::printf("%-*s  %-*s  %-*s  %-*s  %s\n", static_cast<int>(w[0]), r.figure.c_str(),
                static_cast<int>(w[1]), r.game.c_str(), static_cast<int>(w[2]), r.baseline.c_str(),
                static_cast<int>(w[3]), r.budget.c_str(), r.verdict.c_str());
  };
  line(head);
  line({std::string(w[0], '-'), std::string(w[1], '-'), std::string(w[2], '-'),
        std::string(w[3], '-'), "----"});
  for (const Row& r : rows) line(r);
}

}  // namespace bench
