// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The bookkeeping of deferred calls (NativeApplication::CallLater) for every back end: which call
// is due when, in what order they run, what a Cancel hits. A platform gives only its clock and
// one wake-up at a time, and calls RunDue when that wake-up comes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace toolkit::core {

class DeferredCalls {
 public:
  // `now`: the platform's clock in milliseconds. `wake`: from now on the one wake-up is `ms`
  // from now (0: at the next turn of the loop), replacing any asked for before; nothing: none.
  DeferredCalls(std::function<long long()> now, std::function<void(std::optional<int> ms)> wake);

  // A call to run once, `ms` from now (at once for less than 1); its number for Cancel. Numbers
  // are not reused while the program runs, so a stale Cancel hits nothing.
  int Add(int ms, std::function<void()> call);
  void Cancel(int id);
  // The wake-up came: runs the calls that are due, earliest first, those due at the same time
  // in the order they were asked for. A call asked for meanwhile waits for the next wake-up,
  // even at once: what the platform has queued by then goes first. While a call runs, the
  // wake-up stands for the calls left, so that a call that runs a loop of its own (a modal
  // message's) does not hold up the others, which may come in that loop, RunDue within RunDue.
  void RunDue();

  // When the next call is due, on the platform's clock.
  [[nodiscard]] std::optional<long long> NextDue() const;
  [[nodiscard]] bool Empty() const { return calls_.empty(); }

 private:
  // Due time, then number: the order the calls run in.
  using Key = std::pair<long long, int>;
  void Rearm();

  std::function<long long()> now_;
  std::function<void(std::optional<int>)> wake_;
  int last_ = 0;
  std::map<Key, std::function<void()>> calls_;
  std::map<int, long long> due_;  // number -> due time
  std::optional<long long> armed_;
};

}  // namespace toolkit::core
