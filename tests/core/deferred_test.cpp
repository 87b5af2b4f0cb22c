// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The deferred calls every back end keeps the same way: in the order of their times, then of
// their asking; cancelled ones never run; the platform's one wake-up always set for the earliest.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/Deferred.h"

namespace {

using toolkit::core::DeferredCalls;

// A platform's clock the test moves, and the one-shot wake-up it was asked for.
struct Clock {
  long long now = 0;
  std::vector<std::optional<int>> wakes;
  std::optional<long long> wakeAt;
  DeferredCalls calls{[this] { return now; },
                      [this](std::optional<int> ms) {
                        wakes.push_back(ms);
                        wakeAt = ms ? std::optional<long long>(now + *ms) : std::nullopt;
                      }};

  // As a platform does: when the wake-up comes, it is spent, and RunDue.
  void Until(long long until) {
    while (wakeAt && *wakeAt <= until) {
      now = *std::exchange(wakeAt, std::nullopt);
      calls.RunDue();
    }
    now = until;
  }
};

TEST(DeferredTest, CallsRunByTheirTimeThenTheirAskingAndCancelledOnesNever) {
  Clock clock;
  std::string ran;
  clock.calls.Add(30, [&] { ran += "c"; });
  clock.calls.Add(10, [&] { ran += "a"; });
  const int cancelled = clock.calls.Add(20, [&] { ran += "x"; });
  clock.calls.Add(10, [&] { ran += "b"; });
  clock.calls.Add(-5, [&] { ran += "0"; });  // no time at all: at once
  clock.calls.Cancel(cancelled);
  clock.calls.Cancel(cancelled);  // twice: nothing more happens
  clock.calls.Cancel(999);        // never asked for
  clock.Until(9);
  EXPECT_EQ(ran, "0");
  clock.Until(100);
  EXPECT_EQ(ran, "0abc");
  EXPECT_TRUE(clock.calls.Empty());
  EXPECT_EQ(clock.wakeAt, std::nullopt) << "nothing left: no wake-up";
}

TEST(DeferredTest, TheOneWakeUpIsAlwaysForTheEarliestCall) {
  Clock clock;
  const int late = clock.calls.Add(500, [] {});
  ASSERT_EQ(clock.wakes.size(), 1U);
  EXPECT_EQ(clock.wakes.back(), 500);
  clock.calls.Add(800, [] {});
  EXPECT_EQ(clock.wakes.size(), 1U) << "a later call leaves the wake-up as it is";
  clock.now = 100;
  const int early = clock.calls.Add(50, [] {});
  EXPECT_EQ(clock.wakes.back(), 50);
  clock.calls.Cancel(early);
  EXPECT_EQ(clock.wakes.back(), 400) << "back to the first call, 400 ms from now";
  clock.calls.Cancel(late);
  EXPECT_EQ(clock.wakes.back(), 700);
  EXPECT_EQ(clock.calls.NextDue(), 800);
}

TEST(DeferredTest, ACallAskedForWhileCallsRunWaitsForTheNextWakeUpAndCancelsTakeEffectAtOnce) {
  Clock clock;
  std::string ran;
  int second = 0;
  clock.calls.Add(10, [&] {
    ran += "a";
    clock.calls.Cancel(second);
    // At once, and yet after what the platform queued meanwhile: not in this turn.
    clock.calls.Add(0, [&] {
      ran += "n";
      clock.calls.Add(0, [&] { ran += "m"; });
    });
  });
  second = clock.calls.Add(10, [&] { ran += "x"; });
  clock.now = 10;
  clock.calls.RunDue();
  EXPECT_EQ(ran, "a");
  EXPECT_EQ(clock.wakes.back(), 0) << "woken again at the next turn";
  clock.calls.RunDue();
  EXPECT_EQ(ran, "an");
  clock.calls.RunDue();
  EXPECT_EQ(ran, "anm");
  clock.calls.RunDue();  // a wake-up with nothing due runs nothing
  EXPECT_EQ(ran, "anm");
}

TEST(DeferredTest, TheCallsLeftComeWhileACallRunsALoopOfItsOwn) {
  Clock clock;
  std::string ran;
  clock.calls.Add(10, [&] {
    // A modal message: the platform's loop runs in it until the player closes it.
    ran += "(";
    clock.Until(60);
    ran += ")";
  });
  clock.calls.Add(50, [&] { ran += "b"; });
  clock.calls.Add(10, [&] { ran += "a"; });
  clock.Until(100);
  EXPECT_EQ(ran, "(ab)");
  EXPECT_EQ(clock.wakeAt, std::nullopt);
}

TEST(DeferredTest, AnEarlyWakeUpRunsNothingThatIsNotDueAndAsksAgain) {
  Clock clock;
  bool ran = false;
  clock.calls.Add(100, [&] { ran = true; });
  clock.now = 60;  // a platform's timer may come a little early
  clock.calls.RunDue();
  EXPECT_FALSE(ran);
  EXPECT_EQ(clock.wakes.back(), 40);
  clock.Until(100);
  EXPECT_TRUE(ran);
}

}  // namespace
