// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What both disc windows share: the colour key that leaves only the disc visible, and dragging
// the disc with the left mouse button.
#pragma once

#include <cstdint>

#include "toolkit/Classes.h"
#include "toolkit/Forms.h"
#include "winapi/winapi.h"

namespace shell {

inline constexpr DWORD LWA_COLORKEY = 1;
inline constexpr LONG WS_EX_LAYERED = 524288;  // 0x00080000
inline constexpr int GWL_EXSTYLE = -20;

// Makes the window layered and every pixel of exactly COLOR invisible and click-through; only the
// low byte of NTRANS, the alpha, is passed on.
void SETTRANSLUCENT(HWND THEHWND, std::int32_t COLOR, std::int32_t NTRANS);

// Dragging a disc: a left press on it grabs the point under the pointer, each move keeps that
// point under the pointer, a release of any button lets go. Each window has its own.
struct TDiscDrag {
  bool MOVE = false;
  std::int32_t X0 = 0;
  std::int32_t Y0 = 0;

  void MouseDown(toolkit::TMouseButton Button, int X, int Y);
  void MouseMove(toolkit::TForm& form, int X, int Y) const;
  void MouseUp();
};

}  // namespace shell
