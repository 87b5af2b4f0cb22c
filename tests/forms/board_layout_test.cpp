// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Which control takes a press at a point, and the pixels the board and the pattern disc paint.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPixmap>

#include "src/Native.h"
#include "support/GameFixture.h"
#include "toolkit/Graphics.h"

namespace {

using testing_support::GameTest;
using testing_support::RingMask;

class BoardLayoutTest : public GameTest {};

struct HitCase {
  const char* where;
  QPoint point;
  int lamp;  // the lamp whose press it is (0 = Shape2), or -1: no lamp switches
};

TEST_F(BoardLayoutTest, APressGoesToTheTopmostControlWhoseBoxHoldsThePoint) {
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
    Board().Button2->Click();
    Click(Board(), c.point, Qt::RightButton);
    const unsigned expected = c.lamp < 0 ? 0U : RingMask(c.lamp);
    EXPECT_EQ(BoardPattern(), expected) << c.where;
    EXPECT_EQ(unit1::KLICK, c.lamp < 0 ? 0 : 1) << c.where;
  }
}

TEST_F(BoardLayoutTest, EndeTakesThePressesOverTheLampsBelowAndClosesTheBoard) {
  // Label3 lies over the lower parts of the boxes of Shape4 and Shape5.
  for (const QPoint point : {QPoint(190, 360), QPoint(240, 360)}) {
    Click(Board(), point, Qt::RightButton);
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
  PressToShow(0b0011100);
  const int count = unit1::KLICK;
  Click(Board(), {520, 105});  // Button2, the reset, if it could be clicked
  EXPECT_EQ(BoardPattern(), 0b0011100U);
  EXPECT_EQ(unit1::KLICK, count);
}

TEST_F(BoardLayoutTest, TaskTextCarriesTheHintAndEndeTheHandCursor) {
  for (const auto* label : {Board().Label1, Board().Label2}) {
    EXPECT_EQ(label->GetHint(), "Es gibt mehrere Wege zum Ziel!");
    EXPECT_TRUE(label->GetShowHint());
    EXPECT_EQ(label->Widget()->toolTip().toStdString(), "Es gibt mehrere Wege zum Ziel!");
  }
  EXPECT_EQ(Board().Label1->GetCaption(), "Schalte mit sieben");
  EXPECT_EQ(Board().Label2->GetCaption(), "Klicks alle Lampen an!");
  EXPECT_EQ(Board().Label3->GetCaption(), "Ende");
  EXPECT_EQ(Board().Label3->Widget()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Board().GetClientWidth(), 610);
  EXPECT_EQ(Board().GetClientHeight(), 560);
}

TEST_F(BoardLayoutTest, MissingFacesFallBackToArialsLikes) {
  // Neither "Arial Unicode MS" nor "Segoe UI" is on a Debian desktop; the metric twin of Arial is
  // (the setup installs it). Heights are pixel heights, whatever the screen's DPI.
  EnterPatternStage();
  struct FontCase {
    const toolkit::TControl* control;
    int pixels;
    bool bold;
  };
  const FontCase cases[] = {{Board().Label1, 13, true},
                            {Board().Label3, 27, true},
                            {Pattern().Label2, 19, true},
                            {Pattern().Button1, 21, false}};
  for (const FontCase& c : cases) {
    const QFontInfo info(c.control->Widget()->font());
    EXPECT_EQ(info.family().toStdString(), "Liberation Sans") << c.control->GetName();
    EXPECT_EQ(info.pixelSize(), c.pixels) << c.control->GetName();
    EXPECT_EQ(info.bold(), c.bold) << c.control->GetName();
  }
}

// ---------------------------------------------------------------------------------------------
// Pixels

QImage Rendered(toolkit::TForm& form) {
  return form.Widget()->grab().toImage();
}

QRgb At(const QImage& image, QPoint p) {
  return image.pixel(p) & 0xFFFFFFU;
}

struct PixelCase {
  const char* where;
  QPoint point;
  QRgb rgb;
};

TEST_F(BoardLayoutTest, TheBoardPaintsExactColoursByTheCircleRule) {
  constexpr QRgb white = 0xFFFFFF;
  constexpr QRgb green = 0x68C05F;   // the board disc, 6275176
  constexpr QRgb maroon = 0x800000;  // its outline
  constexpr QRgb grey = 0xC8C8C8;    // a lamp that is off
  constexpr QRgb light = 0xE3E3E3;   // a lamp's outline
  const QImage board = Rendered(Board());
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
  const QImage lit = Rendered(Board());
  EXPECT_EQ(At(lit, {98, 124}), 0xFFFF00U) << "a lit lamp is yellow";
  EXPECT_EQ(At(lit, {49, 124}), light);
}

TEST_F(BoardLayoutTest, ThePatternDiscPaintsBeige) {
  EnterPatternStage();
  const QImage pattern = Rendered(Pattern());
  EXPECT_EQ(At(pattern, {210, 160}), 0xE3C49DU) << "pattern disc fill, 10339555";
  EXPECT_EQ(At(pattern, {11, 208}), 0x800000U) << "its outline";
  EXPECT_EQ(At(pattern, {1, 1}), 0xFFFFFFU);
}

TEST_F(BoardLayoutTest, TextIsNeverSmoothed) {
  // Every pixel of the opaque task text is its background or the text colour: no shades
  // between, which would fringe the colour-keyed disc.
  const QImage board = Rendered(Board());
  for (const auto* label : {Board().Label1, Board().Label2}) {
    int text = 0;
    for (int y = label->GetTop(); y < label->GetTop() + label->GetHeight(); ++y) {
      for (int x = label->GetLeft(); x < label->GetLeft() + label->GetWidth(); ++x) {
        const QRgb rgb = At(board, {x, y});
        if (rgb == 0x000000U) ++text;
        if (rgb != 0x000000U && rgb != 0x68C05FU) {
          ADD_FAILURE() << label->GetName() << " pixel " << x << "," << y << " is " << std::hex
                        << rgb;
          return;
        }
      }
    }
    EXPECT_GT(text, 50) << label->GetName() << " shows its text";
  }
}

TEST_F(BoardLayoutTest, TheColourKeyLeavesOnlyTheDisc) {
  // The shape the window gets from its own pixels: what is white is out.
  const QRegion shape = Board().Widget()->KeyedShape();
  EXPECT_TRUE(shape.contains(QPoint(208, 150)));
  EXPECT_TRUE(shape.contains(QPoint(9, 204)));
  EXPECT_TRUE(shape.contains(QPoint(146, 172)));
  EXPECT_FALSE(shape.contains(QPoint(8, 204)));
  EXPECT_FALSE(shape.contains(QPoint(9, 5)));
  EXPECT_FALSE(shape.contains(QPoint(520, 105)));
  EXPECT_EQ(shape.boundingRect(), QRect(9, 5, 399, 399));
}

}  // namespace
