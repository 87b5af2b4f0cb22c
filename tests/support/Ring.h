// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The ring rule as the tests know it, independent of the game's code: lamp i (0 = Shape2)
// switches itself and its two ring neighbours. Patterns and sets of presses are bit sets, bit 0
// for Shape2.
#pragma once

namespace testing_support {

// The lamps a press on lamp `lamp` switches.
inline unsigned RingMask(int lamp) {
  const auto bit = [](int i) { return 1U << static_cast<unsigned>((i + 7) % 7); };
  return bit(lamp) | bit(lamp + 1) | bit(lamp - 1);
}

// What all-off becomes with each lamp of `presses` pressed once.
inline unsigned PressesLit(unsigned presses) {
  unsigned lit = 0;
  for (int lamp = 0; lamp < 7; ++lamp) {
    if ((presses & (1U << static_cast<unsigned>(lamp))) != 0) lit ^= RingMask(lamp);
  }
  return lit;
}

// The set of lamps that, pressed once each, turns all-off into `pattern`; every pattern has
// exactly one.
inline unsigned PressesFor(unsigned pattern) {
  for (unsigned presses = 0; presses < 128; ++presses) {
    if (PressesLit(presses) == pattern) return presses;
  }
  return 0;
}

}  // namespace testing_support
