// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The board's handlers. Its three buttons are never shown; the game calls their click operations:
// Button1 is the pattern check (after every lamp release), Button2 the reset of the board, Button3
// the all-lit check (after every lamp press). The pattern disc's own Button1, "neues Muster",
// draws a new pattern.
#include "unit1/unit1.h"

#include <limits>
#include <string>

#include "toolkit/Dialogs.h"
#include "toolkit/Translations.h"
#include "unit2/unit2.h"

namespace unit1 {

using namespace toolkit;  // NOLINT(google-build-using-namespace): the game speaks the toolkit
using unit2::Form2;

TForm1* Form1 = nullptr;
std::int32_t KLICK = 0;
shell::TDiscDrag Drag;

namespace {

void Toggle(TShape& lamp) {
  if (lamp.Brush.Color == clScrollBar) {
    lamp.Brush.Color = clYellow;
  } else {
    lamp.Brush.Color = clScrollBar;
  }
  lamp.Repaint();
}

}  // namespace

void TForm1::Publish(TPublisher& p) {
  p.Field("Shape1", Shape1);
  p.Field("Shape2", Shape2);
  p.Field("Shape3", Shape3);
  p.Field("Shape4", Shape4);
  p.Field("Shape5", Shape5);
  p.Field("Shape6", Shape6);
  p.Field("Shape7", Shape7);
  p.Field("Shape8", Shape8);
  p.Field("Button1", Button1);
  p.Field("Button2", Button2);
  p.Field("Button3", Button3);
  p.Field("Label1", Label1);
  p.Field("Label2", Label2);
  p.Field("Label3", Label3);
  p.Method("FormCreate", &TForm1::FormCreate);
  p.Method("Shape1MouseDown", &TForm1::Shape1MouseDown);
  p.Method("Shape1MouseMove", &TForm1::Shape1MouseMove);
  p.Method("Shape1MouseUp", &TForm1::Shape1MouseUp);
  p.Method("Shape2MouseDown", &TForm1::Shape2MouseDown);
  p.Method("Shape3MouseDown", &TForm1::Shape3MouseDown);
  p.Method("Shape4MouseDown", &TForm1::Shape4MouseDown);
  p.Method("Shape5MouseDown", &TForm1::Shape5MouseDown);
  p.Method("Shape6MouseDown", &TForm1::Shape6MouseDown);
  p.Method("Shape7MouseDown", &TForm1::Shape7MouseDown);
  p.Method("Shape8MouseDown", &TForm1::Shape8MouseDown);
  p.Method("Shape2MouseUp", &TForm1::Shape2MouseUp);
  p.Method("Shape3MouseUp", &TForm1::Shape3MouseUp);
  p.Method("Shape4MouseUp", &TForm1::Shape4MouseUp);
  p.Method("Shape5MouseUp", &TForm1::Shape5MouseUp);
  p.Method("Shape6MouseUp", &TForm1::Shape6MouseUp);
  p.Method("Shape7MouseUp", &TForm1::Shape7MouseUp);
  p.Method("Shape8MouseUp", &TForm1::Shape8MouseUp);
  p.Method("Button1Click", &TForm1::Button1Click);
  p.Method("Button2Click", &TForm1::Button2Click);
  p.Method("Button3Click", &TForm1::Button3Click);
  p.Method("Label3Click", &TForm1::Label3Click);
}

void TForm1::FormCreate(TObject* /*Sender*/) {
  const std::int32_t TRANSPARENCY = 0x00FFFFFF;
  shell::SETTRANSLUCENT(AsHWND(Handle()), TRANSPARENCY, 0);
  KLICK = 0;
  FormStyle = fsSystemStayOnTop;
}

// -- dragging the disc ----------------------------------------------------------------------

void TForm1::Shape1MouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState /*Shift*/, int X,
                             int Y) {
  Drag.MouseDown(Button, X, Y);
}

void TForm1::Shape1MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int Y) {
  Drag.MouseMove(*this, X, Y);
}

void TForm1::Shape1MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int /*X*/, int /*Y*/) {
  Drag.MouseUp();
}

// -- the lamp ring --------------------------------------------------------------------------

void TForm1::PressLamps(TShape& first, TShape& second, TShape& third) {
  Toggle(first);
  Toggle(second);
  Toggle(third);
  // A signed count as the game has always kept it; it stops at its largest value rather than
  // overflow.
  if (KLICK < std::numeric_limits<std::int32_t>::max()) ++KLICK;
  Button3->Click();
}

void TForm1::Shape2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape2, *Shape3, *Shape8);
}
void TForm1::Shape3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape2, *Shape3, *Shape4);
}
void TForm1::Shape4MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape5, *Shape3, *Shape4);
}
void TForm1::Shape5MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape5, *Shape6, *Shape4);
}
void TForm1::Shape6MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape5, *Shape6, *Shape7);
}
void TForm1::Shape7MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape8, *Shape6, *Shape7);
}
void TForm1::Shape8MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  PressLamps(*Shape8, *Shape2, *Shape7);
}

// A release on any lamp asks whether the pattern is matched.
void TForm1::Shape2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}
void TForm1::Shape3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}
void TForm1::Shape4MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}
void TForm1::Shape5MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}
void TForm1::Shape6MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}
void TForm1::Shape7MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}
void TForm1::Shape8MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Button1->Click();
}

// The board's reset.
void TForm1::Button2Click(TObject* /*Sender*/) {
  for (TShape* lamp : Lamps()) lamp->Brush.Color = clScrollBar;
  KLICK = 0;
}

// -- goals ----------------------------------------------------------------------------------

// All seven lit: the first stage is won and the pattern stage begins.
void TForm1::Button3Click(TObject* /*Sender*/) {
  if (Form2->Visible) return;
  for (TShape* lamp : Lamps()) {
    if (lamp->Brush.Color != clYellow) return;
  }
  // TRANSLATORS: the first stage is won; %d is the number of presses (7 or more). German says
  // "Klicks" for every count, so both of its forms are the same; give yours as your language
  // has them.
  MessageDlgPos(
      TranslatedCount("Prima, mit %d Klicks gelöst!", "Prima, mit %d Klicks gelöst!", KLICK),
      mtInformation, mbOK, 0, Left + 110, Top + 405);
  Button2->Click();
  Label1->Visible = false;
  Label2->Visible = false;
  KLICK = 0;
  Form2->Show();
  Form1->Left = Screen->Width / 2;
  Form2->Left = Screen->Width / 2 - 420;
  Form2->Top = Form1->Top;
  Form2->Button1->Click();
}

// The board shows the pattern: grade the presses and draw the next one.
void TForm1::Button1Click(TObject* /*Sender*/) {
  if (!Form2->Visible) return;
  const auto board = Lamps();
  const auto pattern = Form2->Lamps();
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (pattern.at(i)->Brush.Color != board.at(i)->Brush.Color) return;
  }
  // The grades, from a pattern matched with one press up to one that took fifteen or more; %d
  // is the number of presses. German says "Klicks" for every count, so both of its forms are
  // the same.
  std::string text;
  int offset = 250;
  if (KLICK == 1) {
    // TRANSLATORS: a pattern matched with a single press: praise, with a wink.
    text = Translated("Gut gemacht, aber das war schon sehr einfach, oder?");
  } else if (KLICK < 4) {
    // TRANSLATORS: 2 or 3 presses: the best grade.
    text = TranslatedCount("Super, du hast die Aufgabe mit %d Klicks gelöst!",
                           "Super, du hast die Aufgabe mit %d Klicks gelöst!", KLICK);
  } else if (KLICK < 7) {
    // TRANSLATORS: 4 to 6 presses: good.
    text = TranslatedCount("Gut, du hast die Aufgabe mit %d Klicks gelöst!",
                           "Gut, du hast die Aufgabe mit %d Klicks gelöst!", KLICK);
  } else if (KLICK < 15) {
    // TRANSLATORS: 7 to 14 presses: all right.
    text = TranslatedCount("OK, du hast die Aufgabe mit %d Klicks gelöst!",
                           "OK, du hast die Aufgabe mit %d Klicks gelöst!", KLICK);
  } else {
    text = TranslatedCount(
        // TRANSLATORS: 15 presses or more: friendly, but it could have been done with fewer.
        "Mir scheint, da fehlt noch etwas Übung, aber du hast die Aufgabe mit %d Klicks gelöst!",
        "Mir scheint, da fehlt noch etwas Übung, aber du hast die Aufgabe mit %d Klicks gelöst!",
        KLICK);
    offset = 150;
  }
  MessageDlgPos(text, mtInformation, mbOK, 0, Form2->Left + offset, Form2->Top + 405);
  KLICK = 0;
  Form2->Button1->Click();
}

// "Ende": closing the main window ends the game.
void TForm1::Label3Click(TObject* /*Sender*/) {
  Close();
}

}  // namespace unit1
