// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Long play: thousands of patterns drawn and solved through the real forms, each graded by a real
// message, must leave the game no larger than it was after the first hundred. A few bytes kept
// per press, per message or per repaint add up to far more than the margin over that many.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>

#include "support/GameFixture.h"
#include "toolkit/SysUtils.h"

namespace {

using testing_support::DialogCloser;
using testing_support::Driver;
using testing_support::GameTest;
using testing_support::PressesFor;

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

// The driver says how long a play its back end takes (where each message takes the window system
// a while to show, a shorter one); LAMPENRING_LONGPLAY_PATTERNS=<n> changes it.
TEST_F(LongPlayTest, MemoryStaysFlatOverTenThousandPatterns) {
#if defined(__SANITIZE_ADDRESS__)
  // There the resident set is mostly AddressSanitizer's quarantine and bookkeeping, which grow
  // by design; LeakSanitizer checks the same play for leaks when the process ends.
  GTEST_SKIP() << "peak RSS says nothing about the game under AddressSanitizer";
#endif
  constexpr int kWarmUp = 100;
  const long patterns =
      EnvNumber("LAMPENRING_LONGPLAY_PATTERNS", Driver().Facts().longPlayPatterns);
  ASSERT_GT(patterns, 10 * kWarmUp) << "too short a play to tell growth from warming up";
  constexpr long kMarginKiB = 1024;
  toolkit::RandSeed(20240611);
  EnterPatternStage();
  ASSERT_TRUE(Driver().ResetPeakMemory()) << "cannot reset the peak resident set";
  for (int i = 0; i < kWarmUp; ++i) {
    SolveOne();
    Driver().SampleMemory();
    if (HasFatalFailure()) return;
  }
  const long afterWarmUp = Driver().PeakMemoryKiB();
  for (long i = kWarmUp; i < patterns; ++i) {
    SolveOne();
    Driver().SampleMemory();
    if (HasFatalFailure()) return;
  }
  const long afterAll = Driver().PeakMemoryKiB();
  std::cout << "long play: peak RSS " << afterWarmUp << " KiB after " << kWarmUp << " patterns, "
            << afterAll << " KiB after " << patterns << std::endl;
  RecordProperty("peak_rss_kib_after_warm_up", std::to_string(afterWarmUp));
  RecordProperty("peak_rss_kib_after_all", std::to_string(afterAll));
  ASSERT_GT(afterWarmUp, 0);
  EXPECT_LE(afterAll - afterWarmUp, kMarginKiB);
}

}  // namespace
