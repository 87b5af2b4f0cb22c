// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The board: a green disc with a ring of seven lamps, the task text and "Ende".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shell/shell.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

namespace unit1 {

using toolkit::TMouseButton;
using toolkit::TObject;
using toolkit::TShiftState;

// Runs the board and both stages of the game. Pressing a lamp toggles three lamps, adds to KLICK
// and clicks Button3, which tests for all lit; releasing it clicks Button1, which compares the
// board with Form2's pattern. Form2's visibility picks the stage: Button3Click returns early while
// it is shown, Button1Click while it is hidden. Both forms must exist before a lamp is used.
class TForm1 : public toolkit::TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TForm1"; }

  // The disc itself, which takes the drag; Lamps() leaves it out.
  toolkit::TShape* Shape1 = nullptr;
  toolkit::TShape* Shape2 = nullptr;
  toolkit::TShape* Shape3 = nullptr;
  toolkit::TShape* Shape4 = nullptr;
  toolkit::TShape* Shape5 = nullptr;
  toolkit::TShape* Shape6 = nullptr;
  toolkit::TShape* Shape7 = nullptr;
  toolkit::TShape* Shape8 = nullptr;
  toolkit::TButton* Button1 = nullptr;
  toolkit::TButton* Button2 = nullptr;
  toolkit::TButton* Button3 = nullptr;
  toolkit::TLabel* Label1 = nullptr;
  toolkit::TLabel* Label2 = nullptr;
  toolkit::TLabel* Label3 = nullptr;

  void FormCreate(TObject* Sender);
  void Shape1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Shape1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape7MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape8MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape4MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape5MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape6MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape7MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape8MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  // The message comes before the reset, because Button2Click zeroes the KLICK it reports.
  void Button3Click(TObject* Sender);
  void Label3Click(TObject* Sender);

  // The lamps Shape2 to Shape8, in ring order.
  [[nodiscard]] std::array<toolkit::TShape*, 7> Lamps() const {
    // Button1Click compares this with Form2's array index by index, so both must keep the same
    // order.
    return {Shape2, Shape3, Shape4, Shape5, Shape6, Shape7, Shape8};
  }

 protected:
  void Publish(toolkit::TPublisher& p) override;

 private:
  // Counts before it clicks Button3, so the winning press is included. The ring wraps: Shape2
  // toggles 2, 3 and 8. From a dark board, pressing each lamp once toggles each three times,
  // leaving all seven lit with KLICK at 7.
  void PressLamps(toolkit::TShape& first, toolkit::TShape& second, toolkit::TShape& third);
};

extern TForm1* Form1;
// Lamp presses since the last reset.
extern std::int32_t KLICK;
// Separate from unit2's Drag, so each disc keeps its own drag state.
extern shell::TDiscDrag Drag;

}  // namespace unit1
