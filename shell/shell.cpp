// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What both discs share: the colour-key layering and the drag with the left button.
#include "shell/shell.h"

namespace shell {

void SETTRANSLUCENT(HWND THEHWND, std::int32_t COLOR, std::int32_t NTRANS) {
  const LONG style = GetWindowLongA(THEHWND, GWL_EXSTYLE);
  SetWindowLongA(THEHWND, GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(THEHWND, static_cast<COLORREF>(COLOR),
                             static_cast<BYTE>(static_cast<std::uint32_t>(NTRANS) & 0xFFU),
                             LWA_COLORKEY);
}

void TDiscDrag::MouseDown(toolkit::TMouseButton Button, int X, int Y) {
  if (Button != toolkit::mbLeft) return;
  MOVE = true;
  X0 = X;
  Y0 = Y;
}

void TDiscDrag::MouseMove(toolkit::TForm& form, int X, int Y) const {
  if (!MOVE) return;
  // X and Y are relative to the disc, which moves with its window: the grabbed point stays
  // under the pointer.
  form.Left = form.Left + X - X0;
  form.Top = form.Top + Y - Y0;
}

void TDiscDrag::MouseUp() {
  MOVE = false;
}

}  // namespace shell
