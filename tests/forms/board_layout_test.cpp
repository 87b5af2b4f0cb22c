// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Which control takes a press at a point, and the pixels the board and the pattern disc paint.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/GameFixture.h"
#include "toolkit/Graphics.h"

namespace {

using testing_support::Button;
using testing_support::Driver;
using testing_support::GameTest;
using testing_support::RingMask;
using toolkit::TPoint;
using toolkit::TRect;

// Drives the real board and pattern disc with simulated presses and pointer moves in window
// coordinates, then checks what came of them. Press tests read the lamps through BoardPattern and
// the press counter unit1::KLICK, which carries over from one press to the next, so a test that
// loops over points has to reset it or expect it unchanged. Paint tests take a picture of a form
// and compare single pixels, and the last one reads the window shape that follows from those
// pixels. Tests that look at the pattern disc first call EnterPatternStage.
class BoardLayoutTest : public GameTest {};

// A point in the board's window and the lamp that must answer; the text only names the case when
// it fails.
struct HitCase {
  const char* where;
  TPoint point;
  int lamp;  // the lamp whose press it is (0 = Shape2), or -1: no lamp switches
};

TEST_F(BoardLayoutTest, APressGoesToTheTopmostControlWhoseBoxHoldsThePoint) {
  // The box decides, not the painted circle: Shape2's circle is centred on 98,124 with radius 49,
  // so 146,172 lies about 68 pixels out, yet the press is still Shape2's. Where two boxes overlap,
  // the expected lamp is the one on top.
  const HitCase cases[] = {
      {"Shape2's centre", {98, 124}, 0},
      {"Shape2's box corner over the disc, outside its circle", {146, 172}, 0},
      {"Shape3's box corner over the disc", {130, 187}, 1},
      {"the overlap of Shape3 and Shape4", {110, 270}, 2},
      {"the overlap's far corner", {131, 285}, 2},
      {"the overlap of Shape5 and Shape6", {300, 267}, 4},
      {"Shape8's box corner", {153, 19}, 6},
      {"Label2 over the strip of Shape6's box", {288, 240}, -1},
      {"Label1", {200, 215}, -1},
      {"Label2", {150, 240}, -1},
      {"the free disc", {208, 150}, -1},
      {"the white corner of the window", {2, 2}, -1},
      {"where the hidden buttons lie", {500, 100}, -1},
  };
  for (const HitCase& c : cases) {
    // Starts each case with dark lamps and a zero count, as the checks below expect exactly one
    // ring and a count of 0 or 1. It is called directly because the hidden button takes no pointer
    // press.
    Board().Button2->Click();
    Click(Board(), c.point, Button::Right);
    const unsigned expected = c.lamp < 0 ? 0U : RingMask(c.lamp);
    EXPECT_EQ(BoardPattern(), expected) << c.where;
    EXPECT_EQ(unit1::KLICK, c.lamp < 0 ? 0 : 1) << c.where;
  }
}

TEST_F(BoardLayoutTest, EndeTakesThePressesOverTheLampsBelowAndClosesTheBoard) {
  // Label3 lies over the lower parts of the boxes of Shape4 and Shape5.
  for (const TPoint point : {TPoint{190, 360}, TPoint{240, 360}}) {
    // A right press on the label neither reaches the lamps beneath nor ends the game, so the board
    // is still there for the second point and for the closing click.
    Click(Board(), point, Button::Right);
    EXPECT_EQ(BoardPattern(), 0U);
    EXPECT_EQ(unit1::KLICK, 0);
  }
  EXPECT_TRUE(Board().GetVisible());
  Click(Board(), {217, 370});
  EXPECT_FALSE(Board().GetVisible());
}

TEST_F(BoardLayoutTest, HiddenButtonsCannotBePressed) {
  for (const auto* button : {Board().Button1, Board().Button2, Board().Button3}) {
    EXPECT_FALSE(button->GetVisible());
  }
  // Some lamps must be lit first: on a dark board a reset that did go through would change nothing
  // to see.
  PressToShow(0b0011100);
  // Taken after the pattern is set, so that only the click below could make a difference.
  const int count = unit1::KLICK;
  Click(Board(), {520, 105});  // Button2, the reset, if it could be clicked
  EXPECT_EQ(BoardPattern(), 0b0011100U);
  EXPECT_EQ(unit1::KLICK, count);
}

TEST_F(BoardLayoutTest, TheTaskTextShowsItsHintAndEndeTheHandCursor) {
  EXPECT_EQ(Board().Label1->GetCaption(), "Schalte mit sieben");
  EXPECT_EQ(Board().Label2->GetCaption(), "Klicks alle Lampen an!");
  EXPECT_EQ(Board().Label3->GetCaption(), "Ende");
  EXPECT_EQ(Board().GetClientWidth(), 610);
  EXPECT_EQ(Board().GetClientHeight(), 560);
  // Rests the pointer at a point and turns the event loop until a hint shows or three seconds are
  // over. Where no hint is expected, the whole three seconds pass before the answer is empty.
  const auto hintAfterResting = [](TPoint where) {
    Move(Board(), where);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!Driver().ShownHint() && std::chrono::steady_clock::now() < until) {
      Driver().ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Driver().ShownHint();
  };
  for (const auto* label : {Board().Label1, Board().Label2}) {
    EXPECT_EQ(hintAfterResting(Centre(*label)), "Es gibt mehrere Wege zum Ziel!")
        << label->GetName();
    // Off the text onto the bare disc: the hint goes.
    Move(Board(), {208, 150});
    // The hint must be gone before the next label is tried: both labels carry the same text, and
    // one left over would end the next wait at once and pass for the new label's own.
    EXPECT_FALSE(Driver().ShownHint()) << label->GetName();
  }
  EXPECT_FALSE(hintAfterResting({208, 150})) << "the disc has no hint";
  Move(Board(), Centre(*Board().Label3));
  EXPECT_EQ(Driver().Cursor(Board()), toolkit::crHandPoint);
  Move(Board(), {208, 150});
  EXPECT_EQ(Driver().Cursor(Board()), toolkit::crDefault);
}

TEST_F(BoardLayoutTest, MissingFacesFallBackToArialsLikes) {
  // Neither "Arial Unicode MS" nor "Segoe UI" is on a Debian desktop; the metric twin of Arial is
  // (the setup installs it). Heights are pixel heights, whatever the screen's DPI.
  EnterPatternStage();
  struct FontCase {
    const toolkit::TControl* control;
    toolkit::TFontSpec font;
    int pixels;
    bool bold;
  };
  // A negative font height gives the size in pixels: Label1's -13 must resolve to 13, Label3's -27
  // to 27 and Button1's -21 to 21.
  const FontCase cases[] = {{Board().Label1, Board().Label1->GetFont(), 13, true},
                            {Board().Label3, Board().Label3->GetFont(), 27, true},
                            {Pattern().Label2, Pattern().Label2->GetFont(), 19, true},
                            {Pattern().Button1, Pattern().Button1->GetFont(), 21, false}};
  for (const FontCase& c : cases) {
    const toolkit::testing::ResolvedFont font = Driver().Resolve(c.font);
    EXPECT_EQ(font.family, "Liberation Sans") << c.control->GetName();
    EXPECT_EQ(font.pixelSize, c.pixels) << c.control->GetName();
    EXPECT_EQ(font.bold, c.bold) << c.control->GetName();
  }
}

// ---------------------------------------------------------------------------------------------
// Pixels

toolkit::testing::Image Rendered(toolkit::TForm& form) {
  return Driver().Pixels(form);
}

std::uint32_t At(const toolkit::testing::Image& image, TPoint p) {
  return image.At(p);
}

struct PixelCase {
  const char* where;
  TPoint point;
  std::uint32_t rgb;
};

TEST_F(BoardLayoutTest, TheBoardPaintsExactColoursByTheCircleRule) {
  constexpr std::uint32_t white = 0xFFFFFF;
  // The decimal is the colour as the form stores it, with blue in the high byte: 6275176 is
  // 0x5FC068, which read as red, green, blue is 0x68C05F.
  constexpr std::uint32_t green = 0x68C05F;   // the board disc, 6275176
  constexpr std::uint32_t maroon = 0x800000;  // its outline
  constexpr std::uint32_t grey = 0xC8C8C8;    // a lamp that is off
  constexpr std::uint32_t light = 0xE3E3E3;   // a lamp's outline
  const auto board = Rendered(Board());
  // Outlines are 14 pixels wide and lie inside the box: the disc's covers columns 9 to 22 with
  // fill from 23, and Shape2's covers 49 to 62 with fill from 63.
  const PixelCase cases[] = {
      {"window corner", {0, 0}, white},
      {"disc box corner, outside the circle", {9, 5}, white},
      {"disc outline, left edge at the centre row", {9, 204}, maroon},
      {"left of the disc outline", {8, 204}, white},
      {"disc outline, 14th pixel", {22, 204}, maroon},
      {"disc fill after the outline", {23, 204}, green},
      {"disc outline, bottom", {208, 402}, maroon},
      {"below the disc", {208, 404}, white},
      {"free disc", {208, 150}, green},
      {"Shape2, left of its circle", {48, 124}, green},
      {"Shape2 outline, first pixel", {49, 124}, light},
      {"Shape2 outline, 14th pixel", {62, 124}, light},
      {"Shape2 fill", {63, 124}, grey},
      {"Shape2 centre", {98, 124}, grey},
      {"Shape2 box corner over the disc, not painted", {146, 172}, green},
      {"Shape2 box corner outside the disc, not painted", {49, 75}, white},
      {"right of the disc, where the hidden buttons lie", {520, 105}, white},
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(At(board, c.point), c.rgb) << c.where << std::hex << " got " << At(board, c.point);
  }
  ClickLamp(Board().Shape2);
  const auto lit = Rendered(Board());
  EXPECT_EQ(At(lit, {98, 124}), 0xFFFF00U) << "a lit lamp is yellow";
  // Only the fill changes when a lamp is lit; the outline keeps its colour.
  EXPECT_EQ(At(lit, {49, 124}), light);
}

TEST_F(BoardLayoutTest, ThePatternDiscPaintsBeige) {
  EnterPatternStage();
  const auto pattern = Rendered(Pattern());
  // Again blue is the high byte: 10339555 is 0x9DC4E3, hence 0xE3C49D here.
  EXPECT_EQ(At(pattern, {210, 160}), 0xE3C49DU) << "pattern disc fill, 10339555";
  EXPECT_EQ(At(pattern, {11, 208}), 0x800000U) << "its outline";
  EXPECT_EQ(At(pattern, {1, 1}), 0xFFFFFFU);
}

TEST_F(BoardLayoutTest, TextIsNeverSmoothed) {
  // Every pixel of the opaque task text is its background or the text colour: no shades
  // between, which would fringe the colour-keyed disc.
  const auto board = Rendered(Board());
  for (const auto* label : {Board().Label1, Board().Label2}) {
    int text = 0;
    for (int y = label->GetTop(); y < label->GetTop() + label->GetHeight(); ++y) {
      for (int x = label->GetLeft(); x < label->GetLeft() + label->GetWidth(); ++x) {
        const std::uint32_t rgb = At(board, {x, y});
        if (rgb == 0x000000U) ++text;
        if (rgb != 0x000000U && rgb != 0x68C05FU) {
          ADD_FAILURE() << label->GetName() << " pixel " << x << "," << y << " is " << std::hex
                        << rgb;
          // One stray pixel is enough; going on would report every shaded edge of the text.
          return;
        }
      }
    }
    // A label that painted no text at all would pass the loop above, so some black must have been
    // found.
    EXPECT_GT(text, 50) << label->GetName() << " shows its text";
  }
}

TEST_F(BoardLayoutTest, TheColourKeyLeavesOnlyTheDisc) {
  // The shape the window gets from its own pixels: what is white is out.
  Driver().ProcessEvents();
  const std::vector<TRect> shape = Driver().Shape(Board());
  const auto in = [&](TPoint p) {
    return std::any_of(shape.begin(), shape.end(), [&](const TRect& r) { return r.Contains(p); });
  };
  EXPECT_TRUE(in({208, 150}));
  EXPECT_TRUE(in({9, 204}));
  // Lies in the unpainted corner of Shape2's box, where the green disc shows through and keeps the
  // point in the shape.
  EXPECT_TRUE(in({146, 172}));
  EXPECT_FALSE(in({8, 204}));
  EXPECT_FALSE(in({9, 5}));
  EXPECT_FALSE(in({520, 105}));
  TRect bounds;
  for (const TRect& r : shape) bounds = bounds.United(r);
  // Right and bottom are the first column and row outside, so the disc measures 399 pixels each
  // way: 408 - 9 and 404 - 5.
  EXPECT_EQ(bounds, (TRect{9, 5, 408, 404}));
}

}  // namespace
