// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Integer text and the pseudo-random generator.
#include "toolkit/SysUtils.h"

#include <chrono>
#include <random>

namespace toolkit {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine;  // NOLINT(cert-msc32-c,cert-msc51-cpp): seeded by Randomize
  return engine;
}
}  // namespace

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

void Randomize() {
  std::uint64_t seed = 0;
  try {
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32U) ^ device();
  } catch (const std::exception&) {
    // No entropy source on this system: the clock still differs from run to run.
  }
  seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Engine().seed(seed);
}

void RandSeed(std::uint64_t seed) {
  Engine().seed(seed);
}

int Random(int range) {
  if (range <= 0) return 0;
  std::uniform_int_distribution<int> pick(0, range - 1);
  return pick(Engine());
}

}  // namespace toolkit
