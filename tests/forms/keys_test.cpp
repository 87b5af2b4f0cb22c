// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Playing with the keys alone, the keys handed to the board's window as the platform hands them
// over: where Tab, Shift+Tab, the arrows and F6 take the focus, as the ring round the focused
// control shows it in the window's own pixels; a whole game of both stages, its messages closed
// with Return; and a mouse player's pixels as they are until a key is used.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/GameFixture.h"
#include "toolkit/core/Backend.h"

namespace {

using testing_support::AllLitText;
using testing_support::CloseBy;
using testing_support::DialogCloser;
using testing_support::Driver;
using testing_support::GameTest;
using testing_support::GradedText;
using testing_support::PressesFor;
using testing_support::PressesLit;
using testing_support::RingMask;
using toolkit::ssAlt;
using toolkit::ssCtrl;
using toolkit::ssShift;
using toolkit::TControl;
using toolkit::TForm;
using toolkit::TKey;
using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TShiftState;
using toolkit::testing::Image;

// The ring round the focused control lies within this many pixels round its box.
constexpr int kRingReach = 5;

TRect RingArea(const TControl& control) {
  const TRect box = control.BoundsRect();
  return {box.left - kRingReach, box.top - kRingReach, box.right + kRingReach,
          box.bottom + kRingReach};
}

// Black on all four sides of the control, a pixel inside the ring's outer edge: round a lamp as
// round the box of "Ende".
bool RingShown(const Image& image, const TControl& control) {
  const TRect box = control.BoundsRect();
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const int in = kRingReach - 1;
  for (const TPoint p : {TPoint{cx, box.top - in}, TPoint{cx, box.bottom + in - 1},
                         TPoint{box.left - in, cy}, TPoint{box.right + in - 1, cy}}) {
    if (image.At(p) != 0x000000U) return false;
  }
  return true;
}

std::string Describe(TKey key, TShiftState shift) {
  static const char* const kNames[] = {"a letter", "Tab", "Return", "Escape", "Space",
                                       "Left",     "Up",  "Right",  "Down",   "F6"};
  std::string name = kNames[static_cast<int>(key)];
  if ((shift & ssCtrl) != 0) name = "Ctrl+" + name;
  if ((shift & ssAlt) != 0) name = "Alt+" + name;
  if ((shift & ssShift) != 0) name = "Shift+" + name;
  return name;
}

class KeyboardTest : public GameTest {
 protected:
  // Every key goes to the window that has the keyboard, as the platform hands it over: the
  // board's, until F6 takes the keys to the other shown disc, and its window with them.
  void SetUp() override {
    GameTest::SetUp();
    keys_ = &Board();
  }
  void Key(TKey key, TShiftState shift = 0) {
    Driver().Key(*keys_, key, shift);
    if (key == TKey::F6 && Pattern().GetVisible()) {
      keys_ = keys_ == &Board() ? static_cast<TForm*>(&Pattern()) : &Board();
    }
  }

  // What a mouse player sees of the discs now, for the ring to be looked for against.
  void TakeMousePlayersPictures() {
    board_ = Driver().Pixels(Board());
    pattern_ = Driver().Pixels(Pattern());
  }

  // The ring round `control` and nowhere else (nothing: no ring at all); every pixel of both
  // shown discs outside it as the mouse player sees it.
  void ExpectRingRound(const TControl* control, const std::string& after) {
    for (TForm* form : {static_cast<TForm*>(&Board()), static_cast<TForm*>(&Pattern())}) {
      if (!form->GetVisible()) continue;
      const Image& before = form == &Board() ? board_ : pattern_;
      const Image now = Driver().Pixels(*form);
      ASSERT_EQ(now.pixels.size(), before.pixels.size());
      const bool here = control != nullptr && control->Form() == form;
      const TRect ring = here ? RingArea(*control) : TRect{};
      int changed = 0;
      for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
          if (!ring.Contains({x, y}) && now.At({x, y}) != before.At({x, y})) ++changed;
        }
      }
      EXPECT_EQ(changed, 0) << "pixels of " << form->GetName()
                            << " changed outside the ring, after " << after;
      if (here) {
        EXPECT_TRUE(RingShown(now, *control))
            << "no ring round " << control->GetName() << " after " << after;
      }
    }
  }

  static TControl* Named(TForm& form, const char* name) {
    return name == nullptr ? nullptr : dynamic_cast<TControl*>(form.FindComponent(name));
  }

  // Moves the focus with Tab from lamp `from` to lamp `to` (0 = Shape2, 7 = "Ende"), round the
  // board's tab order; `to`.
  int TabTo(int from, int to) {
    for (int at = from; at != to; at = (at + 1) % 8) Key(TKey::Tab);
    return to;
  }

  Image board_;
  Image pattern_;
  TForm* keys_ = nullptr;
};

struct Step {
  TKey key;
  TShiftState shift;
  const char* focus;  // the control with the ring afterwards; nothing: no ring
};

TEST_F(KeyboardTest, TabShiftTabAndTheArrowsGoThroughTheBoardInRingOrderThenToEnde) {
  const Step steps[] = {
      // Keys the game has no use for show nothing.
      {TKey::Escape, 0, nullptr},
      {TKey::Other, 0, nullptr},
      {TKey::Tab, ssCtrl, nullptr},
      // The seven lamps in ring order, then "Ende"; never the hidden buttons; round again.
      {TKey::Tab, 0, "Shape2"},
      {TKey::Tab, 0, "Shape3"},
      {TKey::Tab, 0, "Shape4"},
      {TKey::Tab, 0, "Shape5"},
      {TKey::Tab, 0, "Shape6"},
      {TKey::Tab, 0, "Shape7"},
      {TKey::Tab, 0, "Shape8"},
      {TKey::Tab, 0, "Label3"},
      {TKey::Tab, 0, "Shape2"},
      {TKey::Tab, ssShift, "Label3"},
      {TKey::Tab, ssShift, "Shape8"},
      {TKey::Tab, ssShift, "Shape7"},
      // The arrows go to the lamp that lies that way, never to "Ende".
      {TKey::Left, 0, "Shape8"},
      {TKey::Left, 0, "Shape2"},
      {TKey::Down, 0, "Shape3"},
      {TKey::Right, 0, "Shape4"},
      {TKey::Up, 0, "Shape3"},
      {TKey::Up, 0, "Shape2"},
      {TKey::Up, 0, "Shape8"},
      // Once the ring shows, keys of no use leave it where it is; F6 has no other disc to go to.
      {TKey::Tab, ssCtrl, "Shape8"},
      {TKey::Escape, 0, "Shape8"},
      {TKey::F6, 0, "Shape8"},
      // "Ende" is the only one of its kind: the arrows keep it there.
      {TKey::Tab, 0, "Label3"},
      {TKey::Right, 0, "Label3"},
      {TKey::Up, 0, "Label3"},
      {TKey::Tab, ssShift, "Shape8"},
  };
  TakeMousePlayersPictures();
  std::string done;
  for (const Step& step : steps) {
    Key(step.key, step.shift);
    done += (done.empty() ? "" : ", ") + Describe(step.key, step.shift);
    ExpectRingRound(Named(Board(), step.focus), done);
    if (HasFailure()) break;
  }
  // Moving the focus is not pressing.
  EXPECT_EQ(unit1::KLICK, 0);
  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_TRUE(Board().GetVisible());
}

// From each lamp, where each arrow takes the focus: to the neighbour in the ring that lies that
// way on the disc (the one nearest that way where both do); at the ring's far end that way, it
// stays. Lamps by their place in the ring, 0 for Shape2 ("Lampe 1").
TEST_F(KeyboardTest, TheArrowsGoToTheNeighbouringLampThatLiesThatWayOnTheDisc) {
  struct Ways {
    int from;
    int left, right, up, down;
  };
  const Ways table[] = {
      {0, 1, 6, 6, 1}, {1, 1, 2, 0, 2}, {2, 1, 3, 1, 2}, {3, 2, 4, 4, 3},
      {4, 3, 4, 5, 3}, {5, 6, 4, 6, 4}, {6, 0, 5, 6, 0},
  };
  Key(TKey::Tab);
  int at = 0;
  const auto lamps = Board().Lamps();
  for (const Ways& ways : table) {
    for (const auto& [key, to] :
         {std::pair{TKey::Left, ways.left}, std::pair{TKey::Right, ways.right},
          std::pair{TKey::Up, ways.up}, std::pair{TKey::Down, ways.down}}) {
      at = TabTo(at, ways.from);
      Key(key);
      EXPECT_EQ(Board().ActiveControl(), lamps.at(static_cast<std::size_t>(to)))
          << Describe(key, 0) << " from Shape" << ways.from + 2;
      at = to;
    }
  }
  EXPECT_EQ(unit1::KLICK, 0);
}

TEST_F(KeyboardTest, F6TakesTheKeysToNeuesMusterOnThePatternDiscAndBackToWhereTheyWere) {
  EnterPatternStage();
  TakeMousePlayersPictures();
  struct DiscStep {
    TKey key;
    TShiftState shift;
    int form;  // 0 the board, 1 the pattern disc
    const char* focus;
  };
  const DiscStep steps[] = {
      // The clicks that lit the board left the focus on the lamp clicked last.
      {TKey::Tab, 0, 0, "Label3"},
      {TKey::Tab, 0, 0, "Shape2"},
      // The keys come to "neues Muster" first.
      {TKey::F6, 0, 1, "Button1"},
      // The pattern's lamps take the focus too, in ring order, for a reader to read them.
      {TKey::Tab, 0, 1, "Shape2"},
      {TKey::Tab, 0, 1, "Shape3"},
      {TKey::Tab, ssShift, 1, "Shape2"},
      {TKey::Tab, ssShift, 1, "Button1"},
      {TKey::Right, 0, 1, "Button1"},
      {TKey::Tab, 0, 1, "Shape2"},
      {TKey::Right, 0, 1, "Shape8"},
      // Space on a lamp that is only shown does nothing.
      {TKey::Space, 0, 1, "Shape8"},
      {TKey::F6, 0, 0, "Shape2"},
      {TKey::Right, 0, 0, "Shape8"},
      {TKey::F6, ssShift, 1, "Shape8"},
      {TKey::F6, ssShift, 0, "Shape8"},
  };
  const unsigned pattern = PatternPattern();
  std::string done;
  for (const DiscStep& step : steps) {
    Key(step.key, step.shift);
    done += (done.empty() ? "" : ", ") + Describe(step.key, step.shift);
    TForm& form = step.form == 0 ? static_cast<TForm&>(Board()) : static_cast<TForm&>(Pattern());
    ExpectRingRound(Named(form, step.focus), done);
    if (HasFailure()) break;
  }
  EXPECT_EQ(unit1::KLICK, 0);
  EXPECT_EQ(PatternPattern(), pattern);
}

TEST_F(KeyboardTest, AWholeGameOfBothStagesAndEndeWithTheKeysAlone) {
  // First stage: Tab to each lamp in turn and Space on it; the seventh press lights all seven.
  {
    DialogCloser closer(CloseBy::Return);
    for (unsigned lamp = 0; lamp < 7; ++lamp) {
      Key(TKey::Tab);
      Key(TKey::Space);
      if (lamp == 6) break;
      EXPECT_EQ(BoardPattern(), PressesLit((2U << lamp) - 1)) << "after " << lamp + 1;
      EXPECT_EQ(unit1::KLICK, static_cast<int>(lamp) + 1);
      EXPECT_TRUE(closer.Seen().empty());
    }
    ASSERT_EQ(closer.Seen().size(), 1U);
    EXPECT_EQ(closer.Seen().front().text, AllLitText(7));
  }
  ASSERT_TRUE(Pattern().GetVisible());
  EXPECT_EQ(BoardPattern(), 0U);

  // The pattern stage: the focus is still on the seventh lamp; Tab takes it to each lamp the
  // pattern needs, Space and Return press it. Each press counts.
  const unsigned target = PatternPattern();
  ASSERT_NE(target, 0U);
  const unsigned presses = PressesFor(target);
  int at = 6;
  int klick = 0;
  {
    DialogCloser closer(CloseBy::Return);
    for (int lamp = 0; lamp < 7; ++lamp) {
      if ((presses & (1U << static_cast<unsigned>(lamp))) == 0) continue;
      at = TabTo(at, lamp);
      Key(klick % 2 == 0 ? TKey::Space : TKey::Return);
      ++klick;
      if (!closer.Seen().empty()) break;
      EXPECT_EQ(unit1::KLICK, klick);
    }
    ASSERT_EQ(closer.Seen().size(), 1U) << "the pattern " << target << " built with the keys";
    EXPECT_EQ(closer.Seen().front().text, GradedText(klick));
  }
  EXPECT_EQ(BoardPattern(), 0U) << "a new pattern comes with a cleared board";
  EXPECT_EQ(unit1::KLICK, 0);

  // A press, then "neues Muster" on the pattern disc through F6: the board is cleared again.
  const unsigned next = PatternPattern();
  {
    DialogCloser closer(CloseBy::Return);
    Key(TKey::Space);
    // The focused lamp's triple may be the new pattern itself, solved with one press.
    if (next != RingMask(at)) {
      EXPECT_EQ(BoardPattern(), RingMask(at));
      EXPECT_EQ(unit1::KLICK, 1);
    }
    Key(TKey::F6);
    Key(TKey::Space);
    EXPECT_EQ(BoardPattern(), 0U) << "neues Muster clears the board";
    EXPECT_EQ(unit1::KLICK, 0);
    EXPECT_EQ(closer.Seen().size(), next == RingMask(at) ? 1U : 0U);
  }
  EXPECT_NE(PatternPattern(), 0U);

  // Back to the board, on to "Ende" after the last lamp; Return on it ends the game.
  Key(TKey::F6, ssShift);
  TabTo(at, 7);
  toolkit::backend::Platform().CallLater(0, [this] { Key(TKey::Return); });
  EXPECT_TRUE(Driver().RunUntilQuit(std::chrono::seconds(10))) << "Return on Ende ends the game";
  EXPECT_FALSE(Board().GetVisible());
}

TEST_F(KeyboardTest, AMousePlayersPixelsStayAsTheyAreUntilAKeyIsUsedAndAgainAfterAPress) {
  TakeMousePlayersPictures();
  const auto samePixels = [&](const std::string& after) {
    const Image now = Driver().Pixels(Board());
    EXPECT_TRUE(now.pixels == board_.pixels) << "the board's pixels changed after " << after;
  };
  // Presses of the mouse, each lamp twice: the lamps as they were, and not a pixel more.
  for (toolkit::TShape* lamp : {Board().Shape2, Board().Shape5}) {
    ClickLamp(lamp);
    ClickLamp(lamp);
  }
  ASSERT_EQ(unit1::KLICK, 4);
  samePixels("four presses of the mouse");
  // Keys the game has no use for are not keys in use.
  Key(TKey::Escape);
  Key(TKey::Other);
  Key(TKey::Tab, ssCtrl);
  samePixels("Escape, a letter and Ctrl+Tab");
  // The first key in use shows the ring, on from the lamp clicked last; the next press of the
  // mouse takes it away again.
  Key(TKey::Tab);
  ExpectRingRound(Board().Shape6, "Tab");
  EXPECT_FALSE(Driver().Pixels(Board()).pixels == board_.pixels) << "no ring after Tab";
  ClickLamp(Board().Shape3);
  ClickLamp(Board().Shape3);
  samePixels("Tab and two presses of the mouse");
  EXPECT_EQ(unit1::KLICK, 6);
}

}  // namespace
