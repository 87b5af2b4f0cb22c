// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where things are on the discs, in each window's client coordinates, and the colours read there:
// what the end-to-end tests of both builds press and look at, once.
#pragma once

#include <array>
#include <cstdint>

#include "support/Screen.h"

namespace testing_support {

// Centres of the lamps Shape2 .. Shape8.
inline constexpr std::array<Point, 7> kBoardLamps = {
    {{98, 124}, {82, 236}, {154, 316}, {274, 316}, {338, 220}, {306, 116}, {202, 68}}};
inline constexpr std::array<Point, 7> kPatternLamps = {
    {{106, 130}, {82, 242}, {162, 330}, {274, 322}, {338, 234}, {314, 130}, {210, 74}}};
inline constexpr Point kEnde = {217, 370};
inline constexpr Point kBoardFreeDisc = {208, 150};
inline constexpr Point kPatternFreeDisc = {210, 160};
inline constexpr Point kNewPattern = {213, 261};

// Points of the board and whether its shape holds them: the white is keyed away, the disc and
// what lies on it stay.
struct ShapePoint {
  const char* where;
  Point point;
  bool inside;
};
inline constexpr ShapePoint kBoardShapePoints[] = {
    {"white window corner", {1, 1}, false},
    {"disc box corner", {9, 5}, false},
    {"right of the disc, where the hidden buttons lie", {520, 105}, false},
    {"below the disc", {208, 500}, false},
    {"the disc's outline", {9, 204}, true},
    {"the free disc", kBoardFreeDisc, true},
    {"a lamp box's corner over the disc", {146, 172}, true},
    {"a lamp", kBoardLamps.at(0), true},
    {"the task text", {200, 215}, true},
    {"Ende", kEnde, true},
};

inline constexpr std::uint32_t kOutline = 0x800000;      // the discs' maroon ring
inline constexpr std::uint32_t kLampOutline = 0xE3E3E3;  // a lamp's light ring
inline constexpr std::uint32_t kLampOff = 0xC8C8C8;
inline constexpr std::uint32_t kLampOn = 0xFFFF00;
inline constexpr std::uint32_t kBoardGreen = 0x68C05F;
inline constexpr std::uint32_t kPatternBeige = 0xE3C49D;

}  // namespace testing_support
