// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The pattern disc's handlers and the pattern generator, its Button1 ("neues Muster").
#include "unit2/unit2.h"

#include <cstdint>

#include "toolkit/SysUtils.h"
#include "unit1/unit1.h"

namespace unit2 {

using namespace toolkit;  // NOLINT(google-build-using-namespace): the game speaks the toolkit
using unit1::Form1;

TForm2* Form2 = nullptr;
shell::TDiscDrag Drag;

void TForm2::Publish(TPublisher& p) {
  p.Field("Shape1", Shape1);
  p.Field("Shape2", Shape2);
  p.Field("Shape3", Shape3);
  p.Field("Shape4", Shape4);
  p.Field("Shape5", Shape5);
  p.Field("Shape6", Shape6);
  p.Field("Shape7", Shape7);
  p.Field("Shape8", Shape8);
  p.Field("Label1", Label1);
  p.Field("Label2", Label2);
  p.Field("Label3", Label3);
  p.Field("Button1", Button1);
  p.Method("FormCreate", &TForm2::FormCreate);
  p.Method("Shape1MouseDown", &TForm2::Shape1MouseDown);
  p.Method("Shape1MouseMove", &TForm2::Shape1MouseMove);
  p.Method("Shape1MouseUp", &TForm2::Shape1MouseUp);
  p.Method("Button1Click", &TForm2::Button1Click);
}

void TForm2::FormCreate(TObject* /*Sender*/) {
  const std::int32_t TRANSPARENCY = 0x00FFFFFF;
  shell::SETTRANSLUCENT(AsHWND(Handle()), TRANSPARENCY, 0);
  FormStyle = fsSystemStayOnTop;
  // Seeded once per run, here, and never again.
  Randomize();
}

void TForm2::Shape1MouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X,
                             int Y) {
  Drag.MouseDown(Button, X, Y);
}

void TForm2::Shape1MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int Y) {
  Drag.MouseMove(*this, X, Y);
}

void TForm2::Shape1MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  Drag.MouseUp();
}

// "neues Muster": a new pattern of one to five lit lamps, and a fresh board to build it on.
void TForm2::Button1Click(TObject* /*Sender*/) {
  for (TShape* lamp : Lamps()) lamp->Brush.Color = clScrollBar;
  Form1->Button2->Click();
  const int N = Random(5) + 1;
  // Picks are drawn with replacement: a lamp picked twice is simply lit twice.
  for (int i = 0; i < N; ++i) {
    const int A = Random(7);
    const int B = A + 2;
    As<TShape>(FindComponent("shape" + IntToStr(B))).Brush.Color = clYellow;
  }
}

}  // namespace unit2
