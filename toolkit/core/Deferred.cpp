// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Deferred calls: see Deferred.h.
#include "toolkit/core/Deferred.h"

#include <algorithm>
#include <climits>

namespace toolkit::core {

DeferredCalls::DeferredCalls(std::function<long long()> now,
                             std::function<void(std::optional<int>)> wake)
    : now_(std::move(now)), wake_(std::move(wake)) {}

int DeferredCalls::Add(int ms, std::function<void()> call) {
  const int id = ++last_;
  const long long due = now_() + std::max(ms, 0);
  calls_.emplace(Key{due, id}, std::move(call));
  due_.emplace(id, due);
  Rearm();
  return id;
}

void DeferredCalls::Cancel(int id) {
  const auto found = due_.find(id);
  if (found == due_.end()) return;
  calls_.erase(Key{found->second, id});
  due_.erase(found);
  Rearm();
}

void DeferredCalls::RunDue() {
  // Whatever wake-up there was has come.
  armed_.reset();
  const long long now = now_();
  const int asked = last_;
  while (true) {
    auto next = calls_.begin();
    while (next != calls_.end() && next->first.second > asked) ++next;
    if (next == calls_.end() || next->first.first > now) break;
    // Forgotten before it runs: the call may ask for another, or cancel others.
    const std::function<void()> call = std::move(next->second);
    due_.erase(next->first.second);
    calls_.erase(next);
    // The call may run a loop of its own (a modal message) and return only when that ends: the
    // calls left have their wake-up while it runs.
    Rearm();
    call();
  }
  Rearm();
}

std::optional<long long> DeferredCalls::NextDue() const {
  if (calls_.empty()) return std::nullopt;
  return calls_.begin()->first.first;
}

void DeferredCalls::Rearm() {
  const std::optional<long long> next = NextDue();
  if (next == armed_) return;
  armed_ = next;
  if (!next) {
    wake_(std::nullopt);
    return;
  }
  const long long wait = std::clamp<long long>(*next - now_(), 0, INT_MAX);
  wake_(static_cast<int>(wait));
}

}  // namespace toolkit::core
