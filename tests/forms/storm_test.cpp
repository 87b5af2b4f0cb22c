// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Input storms: long seeded runs of random presses, moves and releases of every mouse button over
// every part of both windows, in both stages, with the game's messages left open for a while and
// closed in each way a player can close them. The test keeps its own model of the game and checks
// it against the real forms after every single event.
//
// The seed is printed; LAMPENRING_STORM_SEED=<seed> replays a run, LAMPENRING_STORM_EVENTS=<n>
// changes its length, LAMPENRING_STORM_TRACE=1 prints every event.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "support/GameFixture.h"
#include "toolkit/Graphics.h"
#include "toolkit/SysUtils.h"
#include "toolkit/core/Backend.h"

namespace {

using testing_support::AllLitText;
using testing_support::Button;
using testing_support::CloseBy;
using testing_support::Driver;
using testing_support::EveryTurn;
using testing_support::GameTest;
using testing_support::GradedText;
using testing_support::kPatternDiscWidth;
using testing_support::PressesFor;
using testing_support::RingMask;
using toolkit::clScrollBar;
using toolkit::clYellow;
using toolkit::TControl;
using toolkit::TForm;
using toolkit::TPoint;
using toolkit::TRect;
using toolkit::testing::MouseKind;

// The buttons held, as a set.
using Buttons = unsigned;
Buttons Bit(Button b) {
  return 1U << static_cast<unsigned>(b);
}
bool Holds(Buttons held, Button b) {
  return (held & Bit(b)) != 0;
}

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 10);
}

constexpr std::array<Button, 5> kButtons = {Button::Left, Button::Right, Button::Middle,
                                            Button::Back, Button::Forward};

TRect Box(const TControl& c) {
  return c.BoundsRect();
}

// The control that takes a press at a client point: the topmost visible one whose box holds it,
// controls lying above those created before them. None on the bare window.
TControl* TopmostAt(const TForm& form, TPoint client) {
  for (int i = form.ComponentCount() - 1; i >= 0; --i) {
    auto* control = dynamic_cast<TControl*>(form.Components(i));
    if (control != nullptr && control->GetVisible() && Box(*control).Contains(client)) {
      return control;
    }
  }
  return nullptr;
}

// Aborts the run, seed in hand, when the game stops answering: a hung modal loop would otherwise
// only end at the test runner's time-out, with nothing to replay. Where the test program has no
// threads (a page's wasm: they would take SharedArrayBuffer and a cross-origin isolated page) a
// hung run ends at the time limit of the program's runner (web_run), which says where the page
// stood; the seed was printed at the start.
class Watchdog {
 public:
  Watchdog(std::uint64_t seed, std::chrono::seconds limit) {
    if (!Driver().Facts().threads) return;
    thread_ = std::thread([this, seed, limit] {
      std::unique_lock lock(mutex_);
      std::uint64_t last = progress_.load();
      while (!done_) {
        if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
        const std::uint64_t now = progress_.load();
        if (now == last) {
          std::fprintf(stderr, "storm: no progress for %llds at event %llu, seed %llu\n",
                       static_cast<long long>(limit.count()), static_cast<unsigned long long>(now),
                       static_cast<unsigned long long>(seed));
          std::abort();
        }
        last = now;
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  void Tick(std::uint64_t event) { progress_.store(event); }

 private:
  std::atomic<std::uint64_t> progress_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

class StormTest : public GameTest {
 protected:
  // -- the test's own model of the game ---------------------------------------------------------

  struct Drag {
    bool moving = false;
    int x0 = 0;
    int y0 = 0;
  };

  // What a message that opens during an event must say, and the state while it is open.
  struct ExpectedDialog {
    std::string text;
    unsigned board = 0;
    int klick = 0;
  };

  struct Model {
    unsigned board = 0;
    int klick = 0;
    bool patternStage = false;
    TPoint boardPos;
    TPoint patternPos;
    std::array<Drag, 2> drag;
    // The pointer grab: while any button is held every event goes to the window and the control
    // (or the bare window, nullptr) that took the first press.
    Buttons held = 0;
    int grabWindow = 0;
    TControl* grabber = nullptr;
    // A left press on "neues Muster" waiting for its release.
    bool newPatternArmed = false;
    // Where the pointer is, as far as the last event told; nothing before the first.
    std::optional<TPoint> pointer;
  };

  Model model_;
  std::mt19937_64 rng_;
  std::uint64_t seed_ = 0;
  std::uint64_t events_ = 0;
  std::uint64_t stageEvents_[2] = {0, 0};
  std::uint64_t dialogs_ = 0;
  std::uint64_t blockedEvents_ = 0;
  std::uint64_t drags_ = 0;
  std::uint64_t newPatterns_ = 0;
  std::string lastEvent_;
  std::optional<ExpectedDialog> expectedDialog_;
  std::vector<std::string> seenDialogs_;
  Watchdog* watchdog_ = nullptr;
  bool trace_ = EnvNumber("LAMPENRING_STORM_TRACE", 0) != 0;
  bool solving_ = false;
  std::unique_ptr<EveryTurn> dialogPoll_;

  TForm& FormOf(int window) {
    return window == 0 ? static_cast<TForm&>(Board()) : static_cast<TForm&>(Pattern());
  }
  TPoint& PosOf(int window) { return window == 0 ? model_.boardPos : model_.patternPos; }
  // Where the platform has the window: the pointer's screen position is the window's plus the
  // client point.
  static TPoint Global(TForm& form, TPoint client) {
    return Driver().NativeFramePosition(form) + client;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  static int LampIndex(const unit1::TForm1& board, const TControl* control) {
    const auto lamps = board.Lamps();
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      if (lamps.at(i) == control) return static_cast<int>(i);
    }
    return -1;
  }

  void StartGame(std::uint64_t round) {
    // The generator is seeded by the pattern disc's creation; seeding it again afterwards makes
    // the patterns part of the replay.
    toolkit::RandSeed(seed_ ^ (round * 0x9E3779B97F4A7C15ULL));
    model_ = {};
    model_.boardPos = {Board().GetLeft(), Board().GetTop()};
    model_.patternPos = {Pattern().GetLeft(), Pattern().GetTop()};
  }

  std::string Where() const {
    std::ostringstream out;
    out << "seed " << seed_ << ", event " << events_ << " (" << lastEvent_ << ")";
    return out.str();
  }

  // -- invariants ---------------------------------------------------------------------------------

  unsigned Lit(const std::array<toolkit::TShape*, 7>& lamps) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < lamps.size(); ++i) {
      const toolkit::TColor fill = lamps.at(i)->Brush.GetColor();
      if (fill != clScrollBar && fill != clYellow) {
        ADD_FAILURE() << lamps.at(i)->Form()->ClassName() << "." << lamps.at(i)->GetName()
                      << " has fill 0x" << std::hex << fill << std::dec << "; " << Where();
      }
      if (fill == clYellow) bits |= 1U << i;
    }
    return bits;
  }

  // True while everything holds; reports the first thing that does not.
  bool Check() {
    const unsigned board = Lit(Board().Lamps());
    const unsigned pattern = Lit(Pattern().Lamps());
    EXPECT_EQ(board, model_.board) << Where();
    EXPECT_EQ(unit1::KLICK, model_.klick) << Where();
    EXPECT_TRUE(Board().GetVisible()) << "the game ended; " << Where();
    EXPECT_EQ(Pattern().GetVisible(), model_.patternStage) << Where();
    EXPECT_EQ(Board().Label1->GetVisible(), !model_.patternStage) << Where();
    EXPECT_EQ(Board().Label2->GetVisible(), !model_.patternStage) << Where();
    if (model_.patternStage) {
      const auto lit = std::bitset<7>(pattern).count();
      EXPECT_GE(lit, 1U) << Where();
      EXPECT_LE(lit, 5U) << Where();
    }
    for (int w = 0; w < 2; ++w) {
      TForm& form = FormOf(w);
      EXPECT_EQ((TPoint{form.GetLeft(), form.GetTop()}), PosOf(w))
          << form.ClassName() << " moved without a drag; " << Where();
      if (form.GetVisible()) {
        EXPECT_EQ(Driver().NativeFramePosition(form), PosOf(w))
            << form.ClassName() << " is not where the game thinks it is; " << Where();
      }
    }
    return !HasFailure();
  }

  // -- the messages -------------------------------------------------------------------------------

  // Runs inside the message's own modal loop: checks the game as it stands while the message is
  // open, tries the discs (which must not answer), then closes the message one way or another.
  void PollDialog() {
    const std::optional<toolkit::testing::OpenMessage> message = Driver().Message();
    if (!message) return;
    ++dialogs_;
    seenDialogs_.push_back(message->text);
    if (expectedDialog_) {
      EXPECT_EQ(message->text, expectedDialog_->text) << Where();
      EXPECT_EQ(Lit(Board().Lamps()), expectedDialog_->board) << "while open; " << Where();
      EXPECT_EQ(unit1::KLICK, expectedDialog_->klick) << "while open; " << Where();
    } else {
      ADD_FAILURE() << "unexpected message \"" << message->text << "\"; " << Where();
    }
    const unsigned board = Lit(Board().Lamps());
    const unsigned pattern = Lit(Pattern().Lamps());
    const int klick = unit1::KLICK;
    const TPoint boardPos{Board().GetLeft(), Board().GetTop()};
    const TPoint patternPos{Pattern().GetLeft(), Pattern().GetTop()};

    // The player goes on pressing the discs for a while: modal, so nothing may change. Buttons
    // already held stay held; others are pressed and released again.
    const int tries = Pick(4) == 0 ? 0 : Between(1, 6);
    for (int i = 0; i < tries; ++i) {
      const int w = model_.patternStage && Chance(0.5) ? 1 : 0;
      TForm& form = FormOf(w);
      const TPoint p = Reachable(
          w, {Between(-20, form.GetClientWidth() + 20), Between(-20, form.GetClientHeight() + 20)});
      const Button button = kButtons.at(Pick(static_cast<int>(kButtons.size())));
      ++events_;
      ++blockedEvents_;
      watchdog_->Tick(events_);
      if (Chance(0.4) || Holds(model_.held, button)) {
        lastEvent_ = "blocked move";
        Send(form, p, button, MouseKind::Move);
      } else {
        lastEvent_ = "blocked press and release";
        Send(form, p, button, MouseKind::Press);
        Send(form, p, button, MouseKind::Release);
      }
      EXPECT_EQ(Lit(Board().Lamps()), board) << "a disc answered under a message; " << Where();
      EXPECT_EQ(Lit(Pattern().Lamps()), pattern) << "under a message; " << Where();
      EXPECT_EQ(unit1::KLICK, klick) << "under a message; " << Where();
      EXPECT_EQ((TPoint{Board().GetLeft(), Board().GetTop()}), boardPos) << Where();
      EXPECT_EQ((TPoint{Pattern().GetLeft(), Pattern().GetTop()}), patternPos) << Where();
    }

    // Any of the ways out: Return, Escape, the window's close, or a click on OK (the mouse is
    // free for that only when no button is still held from the press that opened the message).
    const int how = Pick(model_.held == 0 ? 4 : 3);
    const CloseBy ways[] = {CloseBy::Return, CloseBy::Escape, CloseBy::WindowClose,
                            CloseBy::OkButton};
    Driver().CloseMessage(ways[how]);
    EXPECT_FALSE(Driver().Message())
        << "the message did not close (way " << how << "); " << Where();
  }

  // -- input --------------------------------------------------------------------------------------

  void Send(TForm& form, TPoint client, Button button, MouseKind kind,
            toolkit::TShiftState mods = 0) {
    // Short steps make double clicks now and then, as a quick player does.
    const int later = Chance(0.7) ? Between(1, 60) : Between(450, 1200);
    // Where the pointer goes: the window's place as the input is given, not after a drag it
    // makes has moved the window.
    const TPoint global = Global(form, client);
    Driver().Mouse(form, {kind, client, button, mods, later});
    // Blocked or not, the pointer is there now.
    model_.pointer = global;
  }

  // Where the pointer stops on the way to a client point of window `w`: on the screen, which a
  // pointer never leaves (Windows keeps even injected input on it), and where a disc it drags
  // keeps its middle on the screen too. A window manager keeps a part of every window there
  // (openbox a tenth of it, a page the middle of each disc), and would stop a disc dragged out
  // further.
  TPoint Reachable(int w, TPoint client) {
    constexpr int kEdge = 64;
    TForm& form = FormOf(w);
    const TRect desktop = toolkit::backend::Platform().DesktopRect();
    int left = desktop.left + kEdge;
    int top = desktop.top + kEdge;
    int right = desktop.right - 1 - kEdge;
    int bottom = desktop.bottom - 1 - kEdge;
    const Drag& drag = model_.drag.at(static_cast<std::size_t>(w));
    if (drag.moving) {
      // The disc follows the pointer: its window's top-left is the pointer less the grabbed
      // point, which may lie outside the window (pressed there while another button held it).
      const auto* disc = dynamic_cast<const TControl*>(form.FindComponent("Shape1"));
      const TPoint grabbed = TPoint{disc->GetLeft(), disc->GetTop()} + TPoint{drag.x0, drag.y0};
      const TPoint middle = Centre(*disc);
      left = std::max(left, desktop.left + kEdge + grabbed.x - middle.x);
      top = std::max(top, desktop.top + kEdge + grabbed.y - middle.y);
      right = std::min(right, desktop.right - 1 - kEdge + grabbed.x - middle.x);
      bottom = std::min(bottom, desktop.bottom - 1 - kEdge + grabbed.y - middle.y);
    }
    const TPoint global = Global(form, client);
    const TPoint kept{std::clamp(global.x, left, std::max(left, right)),
                      std::clamp(global.y, top, std::max(top, bottom))};
    return client + (kept - global);
  }

  // A point of one of the window's regions: lamps, labels, "neues Muster", the disc, the white
  // corners, the hidden buttons' places, or (while the pointer is grabbed) anywhere the pointer
  // can go.
  TPoint RandomPoint(int w, bool grabbed) { return Reachable(w, AnyPoint(w, grabbed)); }

  TPoint AnyPoint(int w, bool grabbed) {
    TForm& form = FormOf(w);
    const int width = form.GetClientWidth();
    const int height = form.GetClientHeight();
    const auto inside = [this](const TControl& c) {
      return TPoint{c.GetLeft() + Pick(std::max(c.GetWidth(), 1)),
                    c.GetTop() + Pick(std::max(c.GetHeight(), 1))};
    };
    if (grabbed && Chance(0.25)) {
      return TPoint{Between(-300, width + 300), Between(-300, height + 300)};
    }
    const int region = Pick(10);
    if (w == 0) {
      unit1::TForm1& b = Board();
      switch (region) {
        case 0:
        case 1:
        case 2:
        case 3:
          return inside(*b.Lamps().at(static_cast<std::size_t>(Pick(7))));
        case 4:
          return inside(Pick(2) == 0 ? *b.Label1 : *b.Label2);
        case 5:
          return inside(*b.Label3);  // only for moves and held buttons: see NextEvent
        case 6:
          return inside(*(Pick(3) == 0 ? b.Button1 : (Pick(2) == 0 ? b.Button2 : b.Button3)));
        case 7:
          return WhitePoint(form);
        default:
          return inside(*b.Shape1);
      }
    }
    unit2::TForm2& p = Pattern();
    switch (region) {
      case 0:
      case 1:
        return inside(*p.Lamps().at(static_cast<std::size_t>(Pick(7))));
      case 2:
        return inside(Pick(3) == 0 ? *p.Label1 : (Pick(2) == 0 ? *p.Label2 : *p.Label3));
      case 3:
      case 4:
        return inside(*p.Button1);
      case 5:
        return WhitePoint(form);
      default:
        return inside(*p.Shape1);
    }
  }

  TPoint WhitePoint(const TForm& form) {
    while (true) {
      const TPoint p{Pick(form.GetClientWidth()), Pick(form.GetClientHeight())};
      const auto* disc = dynamic_cast<const TControl*>(form.FindComponent("Shape1"));
      const TRect box = Box(*disc);
      const double r = disc->GetWidth() / 2.0;
      const double dx = p.x - (box.left + box.right) / 2.0;
      const double dy = p.y - (box.top + box.bottom) / 2.0;
      if (dx * dx + dy * dy > r * r) return p;
    }
  }

  // The pointer relative to a control, as the game computes it from the window's position.
  static TPoint Relative(const TForm& form, const TControl& control, TPoint global) {
    return global - TPoint{form.GetLeft(), form.GetTop()} -
           TPoint{control.GetLeft(), control.GetTop()};
  }

  static std::string NameOf(const TControl* control) {
    return control == nullptr ? std::string("the bare window") : control->GetName();
  }

  // After a message or a click on "neues Muster": a fresh board for a fresh pattern.
  void NewPatternDrawn() {
    model_.board = 0;
    model_.klick = 0;
    ++newPatterns_;
  }

  void Press(int w, TPoint client, Button button, toolkit::TShiftState mods) {
    TForm& form = FormOf(w);
    const TPoint global = Global(form, client);
    PointerMoved(w, global);
    if (model_.held == 0) {
      model_.grabWindow = w;
      model_.grabber = TopmostAt(form, client);
    }
    model_.held |= Bit(button);
    TControl* target = model_.grabber;
    expectedDialog_.reset();
    bool stageChange = false;
    const int lamp = w == 0 ? LampIndex(Board(), target) : -1;
    if (lamp >= 0) {
      model_.board ^= RingMask(lamp);
      ++model_.klick;
      if (!model_.patternStage && model_.board == 0x7F) {
        expectedDialog_ = ExpectedDialog{AllLitText(model_.klick), 0x7F, model_.klick};
        stageChange = true;
      }
    } else if (target != nullptr && target->GetName() == "Shape1") {
      if (button == Button::Left) {
        const TPoint grabbed = Relative(form, *target, global);
        model_.drag.at(static_cast<std::size_t>(w)) = {true, grabbed.x, grabbed.y};
        ++drags_;
      }
    } else if (w == 1 && target == Pattern().Button1 && button == Button::Left) {
      model_.newPatternArmed = true;
    }
    lastEvent_ = "press " + std::to_string(static_cast<int>(button)) + " on " +
                 std::string(form.ClassName()) + " at " + std::to_string(client.x) + "," +
                 std::to_string(client.y) + " to " + NameOf(target);
    Deliver(form, client, button, MouseKind::Press, mods);
    if (stageChange) {
      model_.patternStage = true;
      model_.board = 0;
      model_.klick = 0;
      const int half = toolkit::Screen->GetWidth() / 2;
      model_.boardPos.x = half;
      model_.patternPos = {half - kPatternDiscWidth, model_.boardPos.y};
      FollowTheDiscsOntoTheScreen();
    }
  }

  // The board dragged low or high in the first stage leaves the two discs of the pattern stage
  // partly off the screen where the game puts them. A window manager that starts a stage with
  // every disc wholly on the screen (a page's) moves both onto it together, by the least
  // distance: the model follows such a move and no other.
  void FollowTheDiscsOntoTheScreen() {
    const TPoint moved = TPoint{Board().GetLeft(), Board().GetTop()} - model_.boardPos;
    if (moved == TPoint{}) return;
    const auto disc = [](TForm& form, TPoint at) {
      const auto* shape = dynamic_cast<const TControl*>(form.FindComponent("Shape1"));
      return TRect::At(at + TPoint{shape->GetLeft(), shape->GetTop()},
                       {shape->GetWidth(), shape->GetHeight()});
    };
    const TRect both = disc(Board(), model_.boardPos).United(disc(Pattern(), model_.patternPos));
    const TRect desktop = toolkit::backend::Platform().DesktopRect();
    const auto least = [](int low, int high, int from, int to) {
      return low < from ? from - low : high > to ? to - high : 0;
    };
    const TPoint needed{least(both.left, both.right, desktop.left, desktop.right),
                        least(both.top, both.bottom, desktop.top, desktop.bottom)};
    // A disc's box holds a pixel of white round its circle.
    EXPECT_LE(std::abs(moved.x - needed.x), 1) << "moved by " << moved.x << "; " << Where();
    EXPECT_LE(std::abs(moved.y - needed.y), 1) << "moved by " << moved.y << "; " << Where();
    model_.boardPos = model_.boardPos + moved;
    model_.patternPos = model_.patternPos + moved;
  }

  void Release(TPoint client, Button button, toolkit::TShiftState mods) {
    const int w = model_.grabWindow;
    TForm& form = FormOf(w);
    const TPoint global = Global(form, client);
    PointerMoved(w, global);
    TControl* target = model_.grabber;
    model_.held &= ~Bit(button);
    if (model_.held == 0) model_.grabber = nullptr;
    expectedDialog_.reset();
    bool matched = false;
    bool newPattern = false;
    if (w == 0 && LampIndex(Board(), target) >= 0) {
      if (model_.patternStage && model_.board == Lit(Pattern().Lamps())) {
        expectedDialog_ = ExpectedDialog{GradedText(model_.klick), model_.board, model_.klick};
        matched = true;
      }
    } else if (target != nullptr && target->GetName() == "Shape1") {
      model_.drag.at(static_cast<std::size_t>(w)).moving = false;
    } else if (w == 1 && target == Pattern().Button1 && button == Button::Left) {
      const TPoint at = Relative(form, *target, global);
      newPattern = model_.newPatternArmed && TRect::At({0, 0}, Box(*target).Size()).Contains(at);
      model_.newPatternArmed = false;
    }
    lastEvent_ = "release " + std::to_string(static_cast<int>(button)) + " on " +
                 std::string(form.ClassName()) + " at " + std::to_string(client.x) + "," +
                 std::to_string(client.y) + " to " + NameOf(target);
    Deliver(form, client, button, MouseKind::Release, mods);
    if (matched || newPattern) NewPatternDrawn();
  }

  void Move(int w, TPoint client, toolkit::TShiftState mods) {
    TForm& form = FormOf(w);
    const TPoint global = Global(form, client);
    TControl* target = model_.held == 0 ? TopmostAt(form, client) : model_.grabber;
    expectedDialog_.reset();
    PointerMoved(w, global);
    lastEvent_ = "move on " + std::string(form.ClassName()) + " to " + std::to_string(client.x) +
                 "," + std::to_string(client.y) + " over " + NameOf(target);
    Deliver(form, client, Button::Left, MouseKind::Move, mods);
  }

  // The pointer's way to `global`, as Qt hands it on: a move that goes nowhere is dropped, and a
  // press or release somewhere new comes after a move there with the buttons as they were.
  void PointerMoved(int w, TPoint global) {
    if (model_.pointer == global) return;
    TForm& form = FormOf(w);
    TControl* target = model_.held == 0
                           ? TopmostAt(form, global - Driver().NativeFramePosition(form))
                           : model_.grabber;
    const Drag& drag = model_.drag.at(static_cast<std::size_t>(w));
    if (target != nullptr && target->GetName() == "Shape1" && drag.moving) {
      // The grabbed point of the disc follows the pointer.
      PosOf(w) = global - TPoint{target->GetLeft(), target->GetTop()} - TPoint{drag.x0, drag.y0};
    }
  }

  void Deliver(TForm& form, TPoint client, Button button, MouseKind kind,
               toolkit::TShiftState mods) {
    if (trace_) {
      const TPoint native = Driver().NativeFramePosition(form);
      std::cout << "storm: " << events_ << " " << lastEvent_ << "; form at " << form.GetLeft()
                << "," << form.GetTop() << " window " << native.x << "," << native.y << std::endl;
    }
    seenDialogs_.clear();
    Send(form, client, button, kind, mods);
    if (expectedDialog_) {
      EXPECT_EQ(seenDialogs_.size(), 1U)
          << "expected \"" << expectedDialog_->text << "\"; " << Where();
    } else {
      EXPECT_TRUE(seenDialogs_.empty()) << Where();
    }
    expectedDialog_.reset();
  }

  // One random event: a move, or a press or release of some button.
  void NextEvent() {
    ++events_;
    watchdog_->Tick(events_);
    ++stageEvents_[model_.patternStage ? 1 : 0];
    const toolkit::TShiftState mods =
        Chance(0.1) ? (toolkit::ssShift | (Chance(0.5) ? toolkit::ssCtrl : toolkit::ssAlt)) : 0;
    const bool grabbed = model_.held != 0;
    // Now and then the player sets out to reach the goal: presses go to the lamps still needed,
    // each soon released, so that the messages open far more often than by chance alone.
    if (!solving_ && !grabbed && Chance(0.01)) solving_ = true;
    if (solving_ && Chance(0.02)) solving_ = false;
    const int w =
        grabbed ? model_.grabWindow : (model_.patternStage && !solving_ && Chance(0.45) ? 1 : 0);
    TPoint p = RandomPoint(w, grabbed);
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (grabbed && (r < 0.38 || (solving_ && r < 0.8))) {
      std::vector<Button> down;
      for (Button b : kButtons) {
        if (Holds(model_.held, b)) down.push_back(b);
      }
      Release(p, down.at(static_cast<std::size_t>(Pick(static_cast<int>(down.size())))), mods);
      return;
    }
    std::vector<Button> up;
    for (Button b : kButtons) {
      if (!Holds(model_.held, b)) up.push_back(b);
    }
    if (r < (grabbed ? 0.48 : 0.45) && !up.empty()) {
      // Left is what players mostly use.
      const Button button =
          Chance(0.5) && !Holds(model_.held, Button::Left)
              ? Button::Left
              : up.at(static_cast<std::size_t>(Pick(static_cast<int>(up.size()))));
      if (!grabbed && solving_ && Chance(0.8)) p = NeededLamp();
      if (!grabbed) {
        // "Ende" would end the run.
        int tries = 0;
        while ((w == 0 && TopmostAt(Board(), p) == Board().Label3) || !TakesPress(w, p)) {
          // A disc the other one covers whole takes no press: the pointer only moves.
          if (++tries > 1000) break;
          p = RandomPoint(w, false);
        }
        if (tries > 1000) {
          Move(w, p, mods);
          return;
        }
      }
      Press(w, p, button, mods);
      return;
    }
    Move(w, p, mods);
  }

  // Whether a press at a client point of window `w`, no button held, reaches that window. Where
  // the driver finds the window at the point as the platform does (a browser's hit test), a
  // see-through pixel is not the window's, and the pattern disc lies above the board; the other
  // drivers hand the press to the window itself.
  bool TakesPress(int w, TPoint client) {
    if (!Driver().Facts().pressesFindTheirWindow) return true;
    const auto shown = [](TForm& form, TPoint at) {
      const std::vector<TRect> shape = Driver().Shape(form);
      return std::any_of(shape.begin(), shape.end(),
                         [at](const TRect& r) { return r.Contains(at); });
    };
    if (!shown(FormOf(w), client)) return false;
    return w != 0 || !Pattern().GetVisible() ||
           !shown(Pattern(), Global(Board(), client) - Driver().NativeFramePosition(Pattern()));
  }

  // The board dragged off the screen: the player brings it back to the screen's top-left first.
  void BringBoardBack() {
    const TRect desktop = toolkit::backend::Platform().DesktopRect();
    Board().Left = desktop.left;
    Board().Top = desktop.top;
    model_.boardPos = {Board().GetLeft(), Board().GetTop()};
  }

  // A point that presses one of the board lamps that still have to be pressed for the goal.
  TPoint NeededLamp() {
    const unsigned goal = model_.patternStage ? Lit(Pattern().Lamps()) : 0x7FU;
    const unsigned presses = PressesFor(goal ^ model_.board);
    std::vector<int> needed;
    for (int lamp = 0; lamp < 7; ++lamp) {
      if ((presses & (1U << static_cast<unsigned>(lamp))) != 0) needed.push_back(lamp);
    }
    if (needed.empty()) return RandomPoint(0, false);
    const TControl& lamp = *Board().Lamps().at(
        static_cast<std::size_t>(needed.at(Pick(static_cast<int>(needed.size())))));
    // Dragged off the screen with the board, the lamp is out of reach, and so may be every point
    // that would drag the board back: a game could go on for good without reaching its goal.
    if (const TPoint centre = Centre(lamp); Reachable(0, centre) != centre) BringBoardBack();
    while (true) {
      const TPoint p{lamp.GetLeft() + Pick(lamp.GetWidth()),
                     lamp.GetTop() + Pick(lamp.GetHeight())};
      // A lamp dragged off the screen is out of reach: wherever the pointer stops instead.
      if (TopmostAt(Board(), p) == &lamp) return Reachable(0, p);
    }
  }

  // Lets go of every button still held, then ends the game with "Ende" as the player would: the
  // application's own loop runs until the board closes.
  void EndGame() {
    while (model_.held != 0) {
      for (Button b : kButtons) {
        if (Holds(model_.held, b)) {
          ++events_;
          Release(RandomPoint(model_.grabWindow, true), b, 0);
          if (!Check()) return;
        }
      }
    }
    const TPoint ende = Centre(*Board().Label3);
    if (Reachable(0, ende) != ende) BringBoardBack();
    if (!TakesPress(0, ende)) {
      // The pattern disc lies over "Ende": the player moves it aside first, to the side of the
      // screen that leaves "Ende" free, all of it on the screen (where a window manager that
      // keeps discs on it leaves it too).
      const TRect desktop = toolkit::backend::Platform().DesktopRect();
      const TRect disc = Box(*dynamic_cast<const TControl*>(Pattern().FindComponent("Shape1")));
      const int endeLeft = Global(Board(), {Board().Label3->GetLeft(), 0}).x;
      Pattern().Left = endeLeft > desktop.left + disc.Width() ? desktop.left - disc.left
                                                              : desktop.right - disc.right;
      Pattern().Top = desktop.top - disc.top;
    }
    toolkit::backend::Platform().CallLater(0, [this, ende] {
      lastEvent_ = "click on Ende";
      Send(Board(), ende, Button::Left, MouseKind::Press);
      Send(Board(), ende, Button::Left, MouseKind::Release);
    });
    EXPECT_TRUE(Driver().RunUntilQuit(std::chrono::seconds(10)))
        << "Ende did not end the game; " << Where();
    EXPECT_FALSE(Board().GetVisible()) << Where();
  }
};

// How long a storm runs: several games, each from the first stage on and ended with "Ende", of
// `GameEnd(g) - GameEnd(g - 1)` events each; with a time limit, no further game begins once it
// has passed. The events of a game depend only on the seed and the game's bounds.
struct StormLength {
  std::uint64_t total = 0;
  std::uint64_t games = 0;
  std::uint64_t perGame = 0;  // 0: the total shared out evenly
  std::optional<std::chrono::seconds> limit;

  [[nodiscard]] std::uint64_t GameEnd(std::uint64_t game) const {
    if (perGame == 0) return total * (game + 1) / games;
    return std::min(total, (game + 1) * perGame);
  }
};

// Where every event takes the long way round (through Wine's X server and window manager, or a
// browser's hit test and script) the driver says how long a storm may take: games of a fixed
// length are played one after the other until that time has passed, and a slower machine plays
// fewer of the same games. In a given time more and shorter games cross from the first stage to
// the second more often than fewer and longer ones. A length that is given is played whole, for
// a replay.
StormLength PlannedStorm() {
  StormLength length;
  length.total = EnvNumber("LAMPENRING_STORM_EVENTS", 100000);
  const toolkit::testing::TestFacts facts = Driver().Facts();
  if (facts.stormGameEvents == 0) {
    length.games = 16;
    return length;
  }
  length.perGame = facts.stormGameEvents;
  length.games = (length.total + length.perGame - 1) / length.perGame;
  const char* given = std::getenv("LAMPENRING_STORM_EVENTS");
  if (given == nullptr || *given == '\0') length.limit = facts.stormTime;
  return length;
}

TEST_F(StormTest, TheGameHoldsItsRulesUnderRandomInputInBothStages) {
  seed_ = EnvNumber("LAMPENRING_STORM_SEED", std::random_device{}());
  const StormLength length = PlannedStorm();
  std::cout << "storm: seed " << seed_ << ", " << length.total << " events";
  if (length.limit) {
    std::cout << " at most, in games of " << length.perGame << " until " << length.limit->count()
              << " s have passed";
  }
  std::cout << " (replay with LAMPENRING_STORM_SEED=" << seed_ << ")" << std::endl;
  RecordProperty("seed", std::to_string(seed_));
  rng_.seed(seed_);
  Watchdog watchdog(seed_, std::chrono::seconds(30));
  watchdog_ = &watchdog;
  dialogPoll_ = std::make_unique<EveryTurn>([this] { PollDialog(); });

  const auto started = std::chrono::steady_clock::now();
  std::uint64_t planned = 0;
  std::uint64_t games = 0;
  std::uint64_t patternGames = 0;
  for (std::uint64_t game = 0; game < length.games && !HasFailure(); ++game) {
    if (length.limit && std::chrono::steady_clock::now() - started > *length.limit) break;
    if (game > 0) {
      GameTest::TearDown();
      GameTest::SetUp();
    }
    StartGame(game);
    planned = length.GameEnd(game);
    ++games;
    while (events_ < planned && Check()) NextEvent();
    if (model_.patternStage) ++patternGames;
    if (!HasFailure()) EndGame();
  }
  dialogPoll_.reset();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "storm: " << events_ << " events in " << seconds << " s, " << games << " games ("
            << patternGames << " of them into the pattern stage); first stage " << stageEvents_[0]
            << ", pattern stage " << stageEvents_[1] << "; " << dialogs_ << " messages, "
            << blockedEvents_ << " events under them, " << drags_ << " drags, " << newPatterns_
            << " new patterns" << std::endl;
  if (length.limit) {
    std::cout << "storm: replay this run with LAMPENRING_STORM_SEED=" << seed_
              << " LAMPENRING_STORM_EVENTS=" << planned << std::endl;
  }
  EXPECT_GE(events_, planned);
  EXPECT_GT(stageEvents_[0], 0U);
  EXPECT_GT(stageEvents_[1], 0U);
}

}  // namespace

// What the storm found: a message that opens while a button is held must not cut the press off
// from its control. A platform forgets which window holds the pointer when a modal window opens;
// the releases that follow were then lost, and a press on the disc in between left it dragging
// with no button held.
class HeldButtonTest : public GameTest {};

TEST_F(HeldButtonTest, ThroughAMessageItStaysWithTheControlItPressed) {
  const auto lamps = Board().Lamps();
  for (std::size_t i = 0; i + 1 < lamps.size(); ++i) ClickLamp(lamps.at(i));
  {
    testing_support::DialogCloser closer;
    // The seventh lamp, pressed with the right button and held: the all-lit message opens and
    // is closed while the button is still down.
    Press(Board(), Centre(*Board().Shape8), Button::Right);
    ASSERT_EQ(closer.Seen().size(), 1U);
  }
  ASSERT_TRUE(Pattern().GetVisible());
  // Not the triple the held press will show, which the release would find solved.
  SetTarget(0b0000001U);
  const TPoint placed{Board().GetLeft(), Board().GetTop()};
  // Still holding the right button: a left press and release on the free disc, then both up.
  const TPoint disc{208, 150};
  ASSERT_EQ(Board().ControlAtPos(disc), Board().Shape1);
  Press(Board(), disc, Button::Left);
  Release(Board(), disc, Button::Left);
  Release(Board(), disc, Button::Right);
  EXPECT_FALSE(unit1::Drag.MOVE) << "the disc was left dragging with no button held";
  // The player moves the mouse over the disc, no button down: nothing may follow it.
  Move(Board(), disc + TPoint{40, 30});
  EXPECT_EQ((TPoint{Board().GetLeft(), Board().GetTop()}), placed);
  // As with no message in between: the press went to the lamp that holds the pointer.
  EXPECT_EQ(unit1::KLICK, 1);
  EXPECT_EQ(BoardPattern(), RingMask(6));
}

TEST_F(HeldButtonTest, APressLetGoWhileTheMessageIsOpenIsOverWhenItCloses) {
  const auto lamps = Board().Lamps();
  for (std::size_t i = 0; i + 1 < lamps.size(); ++i) ClickLamp(lamps.at(i));
  {
    testing_support::DialogCloser closer;
    // The player lets go of the seventh lamp while the message is still open.
    closer.whileOpen = [&] { Release(Board(), Centre(*Board().Shape8)); };
    Press(Board(), Centre(*Board().Shape8));
    ASSERT_EQ(closer.Seen().size(), 1U);
  }
  SetTarget(0b0000001U);
  const TPoint placed{Board().GetLeft(), Board().GetTop()};
  // The mouse over the board, no button down: nothing answers as if the lamp were still held.
  Move(Board(), Centre(*Board().Shape5));
  Move(Board(), {208, 150});
  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_EQ(unit1::KLICK, 0);
  // A drag of the disc is a drag of the disc, and ends with its release. The disc moves with
  // the pointer: the grabbed point is at the same client point again once it has moved.
  Press(Board(), {208, 150});
  Move(Board(), {228, 160});
  Release(Board(), {208, 150});
  EXPECT_FALSE(unit1::Drag.MOVE);
  EXPECT_EQ((TPoint{Board().GetLeft(), Board().GetTop()}), (placed + TPoint{20, 10}));
  Move(Board(), {100, 60});
  EXPECT_EQ((TPoint{Board().GetLeft(), Board().GetTop()}), (placed + TPoint{20, 10}));
}
