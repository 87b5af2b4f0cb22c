// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Driving the real forms from tests the way a player would, on whatever back end the program is
// built with: mouse input handed to the platform at window points, keys to a window, the
// window's own pixels and shape read back, the open message found and closed. Each back end
// implements it once
// (`TheDriver()`), so the same form tests run on every platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"
#include "toolkit/core/Backend.h"
#include "toolkit/core/Geometry.h"

namespace toolkit::testing {

// The buttons a test presses: the five the toolkit names, and one more such as mice have.
enum class Button { Left, Right, Middle, Back, Forward, Extra };

enum class MouseKind { Press, Release, Move };

struct MouseInput {
  MouseKind kind = MouseKind::Move;
  TPoint client;  // in the form's window
  Button button = Button::Left;
  TShiftState modifiers = 0;  // ssShift, ssAlt, ssCtrl
  // Time since the input before: a second press of a button soon after the first is a double
  // click on platforms that make them.
  int msLater = 1000;
};

// A form's client area as its window shows it, 0x00RRGGBB a pixel, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  [[nodiscard]] std::uint32_t At(TPoint p) const {
    return pixels.at(static_cast<std::size_t>(p.y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(p.x));
  }
};

// The message that is open, as the platform shows it.
struct OpenMessage {
  std::string title;
  std::string text;
  TRect frame;  // its frame on the screen, as the player sees it
  bool informationIcon = false;
  int buttons = 0;
  bool canMinimize = false;
  bool canMaximize = false;
  // Its words have all the room they need: none cut off, none scrolled out of sight.
  bool textWhole = false;
};

enum class CloseBy { Return, Escape, OkButton, WindowClose };

// What runs of the tests on this back end are like, where a test must fit itself to them rather
// than ask which platform it is on.
struct TestFacts {
  // How many patterns a long play solves (LAMPENRING_LONGPLAY_PATTERNS overrides it): fewer where
  // each message takes the window system a while to show.
  long longPlayPatterns = 10000;
  // Where every event of a storm of random input takes the long way round, the storm plays games
  // of this many events one after the other until `stormTime` has passed; 0: the whole storm
  // in 16 games, whatever it takes.
  std::uint64_t stormGameEvents = 0;
  std::chrono::seconds stormTime{0};
  // The test program may start threads of its own (a watchdog).
  bool threads = true;
  // A press at a point of a window goes to the window the platform finds there, as a browser's
  // hit test does (a see-through pixel is not the window's, a window above takes it), rather
  // than to the window itself.
  bool pressesFindTheirWindow = false;
};

// The face a stored font is painted in.
struct ResolvedFont {
  std::string family;
  int pixelSize = 0;
  bool bold = false;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // Mouse input as the platform delivers it, at a client point of the form's window. The driver
  // keeps which buttons are held, as a mouse does.
  virtual void Mouse(TForm& form, const MouseInput& input) = 0;
  // A key pressed and let go, with the modifiers held (ssShift, ssAlt, ssCtrl), as the platform
  // delivers it to the form's window when that has the keyboard; the core hands it on to the
  // form that has the keys (F6 moves them).
  virtual void Key(TForm& form, TKey key, TShiftState modifiers = 0) = 0;
  // Lets the platform deliver what is queued: paints, deferred calls, the shape.
  virtual void ProcessEvents() = 0;
  // Until the form's window is on the screen, painted; false if it never got there.
  virtual bool WaitExposed(TForm& form) = 0;
  // Runs the application's event loop until it ends (the main form closed) or `timeout` passes;
  // false on time-out, which also ends the loop. A deferred call of the platform's own ends it
  // unless the back end knows a better way.
  virtual bool RunUntilQuit(std::chrono::milliseconds timeout) {
    bool timedOut = false;
    backend::NativeApplication& platform = backend::Platform();
    const int guard = platform.CallLater(static_cast<int>(timeout.count()), [&] {
      timedOut = true;
      platform.Quit();
    });
    platform.Run();
    if (!timedOut) platform.Cancel(guard);
    return !timedOut;
  }

  [[nodiscard]] virtual Image Pixels(TForm& form) = 0;
  // The part of the window that is shown and takes input: all of it for a window with no key.
  [[nodiscard]] virtual std::vector<TRect> Shape(TForm& form) = 0;
  // Where the platform has put the form's frame.
  [[nodiscard]] virtual TPoint NativeFramePosition(TForm& form) = 0;
  // The pointer shape the window shows now.
  [[nodiscard]] virtual TCursor Cursor(TForm& form) = 0;
  // The union of the areas of the form painted since the last call.
  [[nodiscard]] virtual TRect TakePaintedArea(TForm& form) = 0;

  [[nodiscard]] virtual std::optional<OpenMessage> Message() = 0;
  virtual void CloseMessage(CloseBy how) = 0;
  // The text of the hint window shown now, if one is.
  [[nodiscard]] virtual std::optional<std::string> ShownHint() = 0;
  [[nodiscard]] virtual ResolvedFont Resolve(const TFontSpec& font) = 0;

  [[nodiscard]] virtual TestFacts Facts() const { return {}; }
  // The memory the program holds at its peak, for a long play to tell growth from noise: the
  // peak starts afresh at ResetPeakMemory (false where it cannot); a platform that keeps no peak
  // that can be reset takes the largest of what each SampleMemory saw. In KiB, -1 if unknown.
  virtual bool ResetPeakMemory() = 0;
  virtual void SampleMemory() {}
  [[nodiscard]] virtual long PeakMemoryKiB() = 0;

  // -- shorthands -------------------------------------------------------------------------------
  void Press(TForm& form, TPoint client, Button button = Button::Left, int msLater = 1000) {
    Mouse(form, {MouseKind::Press, client, button, 0, msLater});
  }
  void Release(TForm& form, TPoint client, Button button = Button::Left, int msLater = 50) {
    Mouse(form, {MouseKind::Release, client, button, 0, msLater});
  }
  void Move(TForm& form, TPoint client) { Mouse(form, {MouseKind::Move, client}); }
  void Click(TForm& form, TPoint client, Button button = Button::Left) {
    Press(form, client, button);
    Release(form, client, button);
  }
};

// The driver of the back end this program is built with.
Driver& TheDriver();

}  // namespace toolkit::testing
