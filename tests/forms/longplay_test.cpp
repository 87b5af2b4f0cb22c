// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Long play: thousands of patterns drawn and solved through the real forms, each graded by a real
// message, must leave the game no larger than it was after the first hundred. A few bytes kept
// per press, per message or per repaint add up to far more than the margin over that many.
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <string>

#include "support/GameFixture.h"
#include "toolkit/SysUtils.h"

namespace {

using testing_support::DialogCloser;
using testing_support::GameTest;
using testing_support::PressesFor;

// The process's peak resident set (VmHWM) in KiB.
long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Starts the peak afresh from the current resident set, so that what earlier tests in the same
// process used does not hide what this one adds.
bool ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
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

TEST_F(LongPlayTest, MemoryStaysFlatOverTenThousandPatterns) {
#if defined(__SANITIZE_ADDRESS__)
  // There the resident set is mostly AddressSanitizer's quarantine and bookkeeping, which grow
  // by design; LeakSanitizer checks the same play for leaks when the process ends.
  GTEST_SKIP() << "peak RSS says nothing about the game under AddressSanitizer";
#endif
  constexpr int kWarmUp = 100;
  constexpr int kPatterns = 10000;
  constexpr long kMarginKiB = 1024;
  toolkit::RandSeed(20240611);
  EnterPatternStage();
  ASSERT_TRUE(ResetPeakRss()) << "cannot reset the peak resident set";
  for (int i = 0; i < kWarmUp; ++i) {
    SolveOne();
    if (HasFatalFailure()) return;
  }
  const long afterWarmUp = PeakRssKiB();
  for (int i = kWarmUp; i < kPatterns; ++i) {
    SolveOne();
    if (HasFatalFailure()) return;
  }
  const long afterAll = PeakRssKiB();
  std::cout << "long play: peak RSS " << afterWarmUp << " KiB after " << kWarmUp << " patterns, "
            << afterAll << " KiB after " << kPatterns << std::endl;
  RecordProperty("peak_rss_kib_after_warm_up", std::to_string(afterWarmUp));
  RecordProperty("peak_rss_kib_after_all", std::to_string(afterAll));
  ASSERT_GT(afterWarmUp, 0);
  EXPECT_LE(afterAll - afterWarmUp, kMarginKiB);
}

}  // namespace
