// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where things are on the discs, in each window's client coordinates, and the colours read there:
// what the end-to-end tests of both builds press and look at, once.
#pragma once

#include <array>
#include <cstdint>

namespace testing_support {

struct Point {
  int x;
  int y;
};

// Centres of the lamps Shape2 .. Shape8.
inline constexpr std::array<Point, 7> kBoardLamps = {
    {{98, 124}, {82, 236}, {154, 316}, {274, 316}, {338, 220}, {306, 116}, {202, 68}}};
inline constexpr std::array<Point, 7> kPatternLamps = {
    {{106, 130}, {82, 242}, {162, 330}, {274, 322}, {338, 234}, {314, 130}, {210, 74}}};
inline constexpr Point kEnde = {217, 370};
inline constexpr Point kBoardFreeDisc = {208, 150};
inline constexpr Point kPatternFreeDisc = {210, 160};
inline constexpr Point kNewPattern = {213, 261};

inline constexpr std::uint32_t kLampOff = 0xC8C8C8;
inline constexpr std::uint32_t kLampOn = 0xFFFF00;
inline constexpr std::uint32_t kBoardGreen = 0x68C05F;
inline constexpr std::uint32_t kPatternBeige = 0xE3C49D;

}  // namespace testing_support
