// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Long play: thousands of patterns drawn and solved through the real forms, each graded by a real
// message, must leave the game no larger than it was after the first hundred. A few bytes kept
// per press, per message or per repaint add up to far more than the margin over that many.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/GameFixture.h"
#include "toolkit/SysUtils.h"

#ifdef _WIN32
// After the toolkit's headers: windows.h's macros share names with them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first.
#include <psapi.h>
#endif

namespace {

using testing_support::DialogCloser;
using testing_support::GameTest;
using testing_support::PressesFor;

// The process's peak resident set since the last Reset, in KiB. Linux keeps the peak itself
// (VmHWM) and starts it afresh on request; Windows keeps a peak that cannot be reset, so there
// the largest working set seen at each Sample stands in for it, and in a page the size of the
// wasm's memory, which only ever grows.
class PeakMemory {
 public:
  bool Reset() {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    peak_ = 0;
    Sample();
    return peak_ > 0;
#else
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
#endif
  }

  void Sample() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != FALSE) {
      peak_ = std::max(peak_, static_cast<long>(counters.WorkingSetSize / 1024));
    }
#elif defined(__EMSCRIPTEN__)
    // Pages of 64 KiB.
    peak_ = std::max(peak_, static_cast<long>(__builtin_wasm_memory_size(0) * 64));
#endif
  }

  [[nodiscard]] long PeakKiB() const {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    return peak_;
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
#endif
  }

 private:
  long peak_ = 0;
};

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtol(text, nullptr, 10);
}

class LongPlayTest : public GameTest {
 protected:
  // Presses the lamps that turn the cleared board into the pattern shown; the last release
  // matches, the message is closed and the next pattern is drawn. A closer of its own each time:
  // one that kept every message seen would grow by itself.
  void SolveOne() {
    DialogCloser closer;
    const unsigned target = PatternPattern();
    const int presses = std::popcount(PressesFor(target ^ BoardPattern()));
    PressToShow(target);
    ASSERT_EQ(closer.Seen().size(), 1U) << "pattern " << target << " was not graded once";
    const std::string count = std::to_string(presses);
    EXPECT_NE(closer.Seen().back().text.find(presses == 1 ? "Gut gemacht" : count + " Klicks"),
              std::string::npos)
        << closer.Seen().back().text;
    EXPECT_EQ(unit1::KLICK, 0);
    EXPECT_EQ(BoardPattern(), 0U);
  }
};

// LAMPENRING_LONGPLAY_PATTERNS=<n> changes the length of the play (where each message takes a
// window system a while to show, say).
TEST_F(LongPlayTest, MemoryStaysFlatOverTenThousandPatterns) {
#if defined(__SANITIZE_ADDRESS__)
  // There the resident set is mostly AddressSanitizer's quarantine and bookkeeping, which grow
  // by design; LeakSanitizer checks the same play for leaks when the process ends.
  GTEST_SKIP() << "peak RSS says nothing about the game under AddressSanitizer";
#endif
  constexpr int kWarmUp = 100;
  const long patterns = EnvNumber("LAMPENRING_LONGPLAY_PATTERNS", 10000);
  ASSERT_GT(patterns, 10 * kWarmUp) << "too short a play to tell growth from warming up";
  constexpr long kMarginKiB = 1024;
  toolkit::RandSeed(20240611);
  EnterPatternStage();
  PeakMemory memory;
  ASSERT_TRUE(memory.Reset()) << "cannot reset the peak resident set";
  for (int i = 0; i < kWarmUp; ++i) {
    SolveOne();
    memory.Sample();
    if (HasFatalFailure()) return;
  }
  const long afterWarmUp = memory.PeakKiB();
  for (long i = kWarmUp; i < patterns; ++i) {
    SolveOne();
    memory.Sample();
    if (HasFatalFailure()) return;
  }
  const long afterAll = memory.PeakKiB();
  std::cout << "long play: peak RSS " << afterWarmUp << " KiB after " << kWarmUp << " patterns, "
            << afterAll << " KiB after " << patterns << std::endl;
  RecordProperty("peak_rss_kib_after_warm_up", std::to_string(afterWarmUp));
  RecordProperty("peak_rss_kib_after_all", std::to_string(afterAll));
  ASSERT_GT(afterWarmUp, 0);
  EXPECT_LE(afterAll - afterWarmUp, kMarginKiB);
}

}  // namespace
