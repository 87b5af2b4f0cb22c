// SPDX-FileCopyrightText: 2027 the Lampenring developers
// SPDX-License-Identifier: MIT
// How long the tests wait for what they wait for, on this machine and build: one knob for a slow
// or loaded machine and for the sanitized build, whose programs are some times slower.
#pragma once

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>

namespace testing_support {

// How many times longer than on a quick machine a wait of the tests may take: the environment's
// LAMPENRING_TEST_TIME_SCALE (3 for a slow or loaded machine, say; at least 1), else the
// build's own: 3 for a sanitized build, which compiles this too with AddressSanitizer, else 1.
inline double TimeScale() {
#if defined(__SANITIZE_ADDRESS__)
  constexpr double kBuildsOwn = 3.0;
#else
  constexpr double kBuildsOwn = 1.0;
#endif
  static const double scale = [] {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once, and nothing here sets it
    const char* text = std::getenv("LAMPENRING_TEST_TIME_SCALE");
    if (text == nullptr || *text == 0) return kBuildsOwn;
    try {
      const double asked = std::stod(text);
      return asked >= 1.0 ? asked : 1.0;
    } catch (const std::exception&) {
      return kBuildsOwn;
    }
  }();
  return scale;
}

// A wait's budget here, from what it takes on a quick machine. A wait that is met returns at
// once: a long budget costs only the runs that fail.
inline std::chrono::milliseconds Budget(std::chrono::milliseconds onAQuickMachine) {
  return std::chrono::milliseconds(
      static_cast<long long>(static_cast<double>(onAQuickMachine.count()) * TimeScale()));
}

}  // namespace testing_support
