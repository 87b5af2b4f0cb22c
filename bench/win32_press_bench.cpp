// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The in-process half of the Windows benchmark: the real forms on the Win32 back end, created as
// the program creates them, a left press at a lamp's centre handed over as Windows hands one to
// the board (the mouse message in its queue, the pointer and the key state already there), timed
// until the three lamps it switches have been painted into the window, and until the turn of the
// message loop after it is done too: there a window system that keys the window itself (Wine)
// hands the new pixels on and works the key's shape out again.
//   win32_press_bench.exe [PRESSES]
// prints "press MIN MEDIAN MAX" and "handed-on MIN MEDIAN MAX", in microseconds.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Table.h"
#include "toolkit/Forms.h"
#include "toolkit/testing/Driver.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"

// After the toolkit's headers: windows.h's macros share names with them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;
using toolkit::TPoint;
using toolkit::TRect;

TPoint Centre(const toolkit::TControl& control) {
  return {control.GetLeft() + control.GetWidth() / 2, control.GetTop() + control.GetHeight() / 2};
}

bool Covers(const TRect& painted, const TRect& box) {
  return painted.Intersected(box) == box;
}

// The thread's key state as Windows leaves it when it queues a press or a release of the left
// button.
void LeftButton(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_LBUTTON] = down ? 0x80 : 0x00;
  SetKeyboardState(keys);
}

// One message from the queue handed on; false if there was none.
bool HandOne() {
  MSG message;
  if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == FALSE) return false;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void HandQueued() {
  while (HandOne()) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
  if (presses <= 0) return 2;
  constexpr int kWarmUp = 20;
  toolkit::testing::Driver& driver = toolkit::testing::TheDriver();
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(unit1::Form1);
  toolkit::Application->CreateForm(unit2::Form2);
  unit1::TForm1& board = *unit1::Form1;
  board.Show();
  if (!driver.WaitExposed(board)) {
    std::fprintf(stderr, "win32_press_bench: the board was never shown\n");
    return 1;
  }
  board.Button2->Click();
  driver.ProcessEvents();
  auto* const window =
      reinterpret_cast<HWND>(board.GetHandle());  // NOLINT(performance-no-int-to-ptr)
  const auto lamps = board.Lamps();
  std::vector<double> micros;
  std::vector<double> handedOn;
  for (int press = 0; press < kWarmUp + presses; ++press) {
    // Every lamp twice in turn: the ring goes back to dark and never gets to all seven lit,
    // which would open the message.
    const int lamp = (press / 2) % 7;
    const std::array<toolkit::TShape*, 3> switched = {lamps.at((lamp + 6) % 7), lamps.at(lamp),
                                                      lamps.at((lamp + 1) % 7)};
    const toolkit::TColor before = lamps.at(lamp)->Brush.GetColor();
    const TPoint at = Centre(*lamps.at(lamp));
    // The pointer is there before the press, as a player's is.
    driver.Move(board, at);
    driver.ProcessEvents();
    static_cast<void>(driver.TakePaintedArea(board));
    LeftButton(true);
    const auto start = Clock::now();
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    TRect painted;
    while (!std::all_of(switched.begin(), switched.end(), [&](const toolkit::TShape* s) {
      return Covers(painted, s->BoundsRect());
    })) {
      if (Clock::now() - start > std::chrono::seconds(2)) {
        std::fprintf(stderr, "win32_press_bench: the lamps were not repainted within 2 s\n");
        return 1;
      }
      HandOne();
      painted = painted.United(driver.TakePaintedArea(board));
    }
    const auto end = Clock::now();
    HandQueued();
    const auto done = Clock::now();
    if (lamps.at(lamp)->Brush.GetColor() == before) {
      std::fprintf(stderr, "win32_press_bench: a press did not switch its lamp\n");
      return 1;
    }
    if (press >= kWarmUp) {
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      handedOn.push_back(std::chrono::duration<double, std::micro>(done - start).count());
    }
    LeftButton(false);
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HandQueued();
  }
  for (const auto& [name, values] :
       {std::pair{"press", &micros}, std::pair{"handed-on", &handedOn}}) {
    const bench::Spread spread = bench::SpreadOf(*values);
    std::printf("%s %.1f %.1f %.1f\n", name, spread.min, spread.median, spread.max);
  }
  toolkit::Application->DestroyForms();
  return 0;
}
