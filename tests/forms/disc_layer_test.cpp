// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The layered-window calls of the discs and the shape the toolkit derives from the window's own
// pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "shell/shell.h"
#include "src/Native.h"
#include "support/GameFixture.h"
#include "toolkit/Graphics.h"
#include "winapi/winapi.h"

namespace {

using testing_support::GameTest;

class DiscLayerTest : public GameTest {
 protected:
  static QRegion ShapeOf(toolkit::TForm& form) {
    // The shape follows once the paints of a turn of the event loop are done.
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    return form.Widget()->KeyedShape();
  }
};

TEST_F(DiscLayerTest, BothDiscsAreLayeredWithAWhiteKey) {
  for (toolkit::TForm* form :
       {static_cast<toolkit::TForm*>(&Board()), static_cast<toolkit::TForm*>(&Pattern())}) {
    const HWND hwnd = AsHWND(form->GetHandle());
    EXPECT_NE(GetWindowLongA(hwnd, shell::GWL_EXSTYLE) & shell::WS_EX_LAYERED, 0);
    LayeredAttributes attributes;
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, attributes));
    EXPECT_EQ(attributes.key, 0x00FFFFFFU);
    EXPECT_EQ(attributes.alpha, 0);
    EXPECT_EQ(attributes.flags, shell::LWA_COLORKEY);
  }
  // The handle is the one the window had when it was layered: it never changes.
  EXPECT_EQ(Board().GetHandle(), static_cast<toolkit::THandle>(Board().Widget()->winId()));
}

TEST_F(DiscLayerTest, OnlyTheLowByteOfTheAlphaIsPassedOnAndTheKeyFollowsTheCall) {
  const HWND hwnd = AsHWND(Board().GetHandle());
  shell::SETTRANSLUCENT(hwnd, 0x005FC068, 0x1234);  // the disc's own green as the key
  LayeredAttributes attributes;
  ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, attributes));
  EXPECT_EQ(attributes.alpha, 0x34);
  EXPECT_EQ(attributes.key, 0x005FC068U);
  const QRegion shape = ShapeOf(Board());
  EXPECT_FALSE(shape.contains(QPoint(208, 150))) << "the green disc is keyed out now";
  EXPECT_TRUE(shape.contains(QPoint(98, 124))) << "a lamp is not green";
  EXPECT_TRUE(shape.contains(QPoint(520, 105))) << "white is no longer the key";
}

TEST_F(DiscLayerTest, AWindowThatIsNotLayeredTakesNoKey) {
  const HWND hwnd = AsHWND(Board().GetHandle());
  const LONG style = GetWindowLongA(hwnd, shell::GWL_EXSTYLE);
  SetWindowLongA(hwnd, shell::GWL_EXSTYLE, style & ~shell::WS_EX_LAYERED);
  EXPECT_TRUE(ShapeOf(Board()).isEmpty()) << "drawn whole again";
  EXPECT_EQ(SetLayeredWindowAttributes(hwnd, 0xFFFFFF, 0, shell::LWA_COLORKEY), 0);
  EXPECT_EQ(GetWindowLongA(nullptr, shell::GWL_EXSTYLE), 0);
  EXPECT_EQ(SetLayeredWindowAttributes(nullptr, 0xFFFFFF, 0, shell::LWA_COLORKEY), 0);
}

TEST_F(DiscLayerTest, TheShapeFollowsTheContent) {
  ASSERT_TRUE(ShapeOf(Board()).contains(QPoint(208, 150)));
  // Without the disc, what was green is white: the lamps float alone.
  Board().Shape1->Visible = false;
  QRegion shape = ShapeOf(Board());
  EXPECT_FALSE(shape.contains(QPoint(208, 150)));
  EXPECT_TRUE(shape.contains(QPoint(98, 124)));
  EXPECT_FALSE(shape.contains(QPoint(146, 172))) << "a lamp box's unpainted corner";
  Board().Shape1->Visible = true;
  shape = ShapeOf(Board());
  EXPECT_TRUE(shape.contains(QPoint(208, 150)));
  EXPECT_TRUE(shape.contains(QPoint(146, 172)));
  // Lamps switching on and off change no key pixel; the shape stays as it is.
  const QRegion before = shape;
  PressToShow(0b1010101);
  EXPECT_EQ(ShapeOf(Board()), before);
}

}  // namespace
