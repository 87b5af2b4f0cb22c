// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The layered-window calls of the discs and the shape the toolkit derives from the window's own
// pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/shell.h"
#include "support/GameFixture.h"
#include "toolkit/Graphics.h"
#include "toolkit/core/Backend.h"
#include "winapi/winapi.h"

namespace {

using testing_support::Driver;
using testing_support::GameTest;
using toolkit::TPoint;
using toolkit::TRect;

// A window's shape as the platform has it.
struct Shape {
  std::vector<TRect> rects;
  [[nodiscard]] bool contains(TPoint p) const {
    return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Contains(p); });
  }
  friend bool operator==(const Shape&, const Shape&) = default;
};

// What the window system holds for a layered window: user32's own record where the window calls
// are the system's, the stand-in's elsewhere.
struct Layering {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
};

bool LayeringOf(HWND hwnd, Layering& layering) {
  return GetLayeredWindowAttributes(hwnd, &layering.key, &layering.alpha, &layering.flags) != 0;
}

class DiscLayerTest : public GameTest {
 protected:
  static Shape ShapeOf(toolkit::TForm& form) {
    // The shape follows once the paints of a turn of the event loop are done.
    Driver().ProcessEvents();
    return {Driver().Shape(form)};
  }
};

TEST_F(DiscLayerTest, BothDiscsAreLayeredWithAWhiteKey) {
  for (toolkit::TForm* form :
       {static_cast<toolkit::TForm*>(&Board()), static_cast<toolkit::TForm*>(&Pattern())}) {
    const HWND hwnd = AsHWND(form->GetHandle());
    EXPECT_NE(GetWindowLongA(hwnd, shell::GWL_EXSTYLE) & shell::WS_EX_LAYERED, 0);
    Layering attributes;
    ASSERT_TRUE(LayeringOf(hwnd, attributes));
    EXPECT_EQ(attributes.key, 0x00FFFFFFU);
    EXPECT_EQ(attributes.alpha, 0);
    EXPECT_EQ(attributes.flags, shell::LWA_COLORKEY);
  }
  // The handle is the one the window had when it was layered: it never changes, also not
  // through being shown, hidden and shown again.
  const toolkit::THandle handle = Board().GetHandle();
  Board().Hide();
  Board().Show();
  EXPECT_EQ(Board().GetHandle(), handle);
  EXPECT_EQ(Board().Native().Handle(), handle);
}

TEST_F(DiscLayerTest, OnlyTheLowByteOfTheAlphaIsPassedOnAndTheKeyFollowsTheCall) {
  const HWND hwnd = AsHWND(Board().GetHandle());
  shell::SETTRANSLUCENT(hwnd, 0x005FC068, 0x1234);  // the disc's own green as the key
  Layering attributes;
  ASSERT_TRUE(LayeringOf(hwnd, attributes));
  // user32 keeps the alpha of a window it blends (LWA_ALPHA) and reports none for one keyed by
  // its colour alone; the stand-in keeps what it was given.
  if (!toolkit::backend::Platform().Declared().systemWindowCalls) {
    EXPECT_EQ(attributes.alpha, 0x34);
  }
  EXPECT_EQ(attributes.key, 0x005FC068U);
  const Shape shape = ShapeOf(Board());
  EXPECT_FALSE(shape.contains({208, 150})) << "the green disc is keyed out now";
  EXPECT_TRUE(shape.contains({98, 124})) << "a lamp is not green";
  EXPECT_TRUE(shape.contains({520, 105})) << "white is no longer the key";
}

TEST_F(DiscLayerTest, AWindowThatIsNotLayeredTakesNoKey) {
  const HWND hwnd = AsHWND(Board().GetHandle());
  const LONG style = GetWindowLongA(hwnd, shell::GWL_EXSTYLE);
  SetWindowLongA(hwnd, shell::GWL_EXSTYLE, style & ~shell::WS_EX_LAYERED);
  EXPECT_EQ(ShapeOf(Board()).rects, (std::vector<TRect>{{0, 0, 610, 560}})) << "drawn whole again";
  EXPECT_EQ(SetLayeredWindowAttributes(hwnd, 0xFFFFFF, 0, shell::LWA_COLORKEY), 0);
  EXPECT_EQ(GetWindowLongA(nullptr, shell::GWL_EXSTYLE), 0);
  EXPECT_EQ(SetLayeredWindowAttributes(nullptr, 0xFFFFFF, 0, shell::LWA_COLORKEY), 0);
}

TEST_F(DiscLayerTest, TheShapeFollowsTheContent) {
  ASSERT_TRUE(ShapeOf(Board()).contains({208, 150}));
  // Without the disc, what was green is white: the lamps float alone.
  Board().Shape1->Visible = false;
  Shape shape = ShapeOf(Board());
  EXPECT_FALSE(shape.contains({208, 150}));
  EXPECT_TRUE(shape.contains({98, 124}));
  EXPECT_FALSE(shape.contains({146, 172})) << "a lamp box's unpainted corner";
  Board().Shape1->Visible = true;
  shape = ShapeOf(Board());
  EXPECT_TRUE(shape.contains({208, 150}));
  EXPECT_TRUE(shape.contains({146, 172}));
  // Lamps switching on and off change no key pixel; the shape stays as it is.
  const Shape before = shape;
  PressToShow(0b1010101);
  EXPECT_EQ(ShapeOf(Board()), before);
}

}  // namespace
