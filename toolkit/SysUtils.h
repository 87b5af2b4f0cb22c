// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Run-time routines: integer text and the pseudo-random generator.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

[[nodiscard]] std::string IntToStr(std::int64_t value);

// Seeds the generator from the operating system's entropy source (or, failing that, the clock).
void Randomize();

// A pseudo-random integer, uniform over 0 .. range - 1; 0 when range <= 0.
[[nodiscard]] int Random(int range);

// Seeds the generator with a fixed value, so that a run can be replayed.
void RandSeed(std::uint64_t seed);

}  // namespace toolkit
