// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The pattern disc: a beige disc whose seven lamps show the pattern to build on the board.
#pragma once

#include <array>
#include <string_view>

#include "shell/shell.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

namespace unit2 {

using toolkit::TMouseButton;
using toolkit::TObject;
using toolkit::TShiftState;

class TForm2 : public toolkit::TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return "TForm2"; }

  toolkit::TShape* Shape1 = nullptr;
  toolkit::TShape* Shape2 = nullptr;
  toolkit::TShape* Shape3 = nullptr;
  toolkit::TShape* Shape4 = nullptr;
  toolkit::TShape* Shape5 = nullptr;
  toolkit::TShape* Shape6 = nullptr;
  toolkit::TShape* Shape7 = nullptr;
  toolkit::TShape* Shape8 = nullptr;
  toolkit::TLabel* Label1 = nullptr;
  toolkit::TLabel* Label2 = nullptr;
  toolkit::TLabel* Label3 = nullptr;
  toolkit::TButton* Button1 = nullptr;

  void FormCreate(TObject* Sender);
  void Shape1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Shape1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Button1Click(TObject* Sender);

  // The lamps Shape2 to Shape8: the target for the board's lamps of the same names.
  [[nodiscard]] std::array<toolkit::TShape*, 7> Lamps() const {
    return {Shape2, Shape3, Shape4, Shape5, Shape6, Shape7, Shape8};
  }

 protected:
  void Publish(toolkit::TPublisher& p) override;
};

extern TForm2* Form2;
extern shell::TDiscDrag Drag;

}  // namespace unit2
