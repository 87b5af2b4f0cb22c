// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The one interface between the toolkit's core and a platform. The core owns everything the game
// can see (forms, controls, hit-testing, drawing, where a message goes); a back end only gives it
// native windows, an event loop, a painter and a message box.
//
// A back end is one folder, toolkit/<name>/, chosen by CMake's LAMPENRING_BACKEND (the folder's
// name, any case; one back end per program). Its CMakeLists.txt defines two targets:
//   lr_toolkit          the classes below, `Platform()`, `Tell()` and `UserLanguages()`, linked
//                       with lr_core_objects: what the game links
//   lr_toolkit_testing  `testing::TheDriver()` (toolkit/testing/Driver.h) on lr_toolkit, so that
//                       the form tests run on this back end as they are
// `NativeApplication::Run()` and `ShowMessage()` block, as the game's code expects of them: they
// return only once the loop is ended or the message closed, and events, paints and deferred calls
// go on meanwhile. A back end includes the core, never another back end.
//
// Everything that crosses this interface is in the game's 96-DPI pixels: places, sizes, the
// pointer, the screen and its work area, a message's point. A back end that shows the game larger
// maps them to its own, and only it: a desktop's by a whole factor (core::FittedFactor), each
// pixel of the game a block of the screen's; a page's by any scale (core::FittingScale), drawing
// every shape and letter anew at the device's resolution (Painter::DrawShape, the text at that
// size), its screen the viewport in the game's pixels at that scale. A back end may move a
// window the game has placed, as a window manager does, and says so through FramePosition().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Graphics.h"
#include "toolkit/core/Geometry.h"
#include "toolkit/core/Placement.h"

namespace toolkit::core {
struct ShapeLayout;
}  // namespace toolkit::core

namespace toolkit::backend {

// The mouse buttons' part of a shift state.
inline constexpr TShiftState kMouseButtonFlags = ssLeft | ssRight | ssMiddle | ssExtra1 | ssExtra2;

// The shift state's flag of one mouse button.
constexpr TShiftState ButtonFlag(TMouseButton button) {
  switch (button) {
    case mbLeft:
      return ssLeft;
    case mbRight:
      return ssRight;
    case mbMiddle:
      return ssMiddle;
    case mbExtra1:
      return ssExtra1;
    case mbExtra2:
      return ssExtra2;
  }
  return 0;
}

// Drawing, exactly: no antialiasing, no blending but "covered or not". Coordinates are the window's
// client coordinates; whatever falls outside the clip is not drawn.
class Painter {
 public:
  virtual ~Painter() = default;
  virtual void SetClip(const TRect& clip) = 0;
  virtual void FillRect(const TRect& area, TPixel colour) = 0;
  // `rows` rows of `width` pixels each, the first at `topLeft`; a pixel of alpha 0 leaves what is
  // below it, any other covers it with its colour.
  virtual void DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) = 0;
  // One line of text, its top-left (the top of its line, not the baseline) at `topLeft`, in the
  // face the platform finds for `font`, never smoothed.
  virtual void DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                          std::string_view utf8) = 0;
  // A shape of the core's rasteriser in `box`, as far as it lies in `area`: its pen and fill in
  // `colours` (indexed by core::ShapePart; a colour of alpha 0 leaves what is below). `layout` is
  // the shape laid out at the box's own size, whose pixels this draws (through DrawPixels); a
  // painter that draws finer than the game's pixels lays the same shape out again at its own.
  virtual void DrawShape(const TRect& box, const core::ShapeLayout& layout,
                         const TPixel (&colours)[3], const TRect& area);
};

// A control of a form as a screen reader is told of it.
struct AccessibleItem {
  std::size_t id = 0;  // the same for the control as long as its form lives
  TAccessibleRole role = TAccessibleRole::arNone;
  std::string name;
  TRect bounds;  // in the window's client coordinates
  bool checked = false;
  bool focusable = false;
  bool focused = false;    // it has the focus of its form, and the form the window's
  bool pressable = false;  // a reader's press of it would be taken now
};

// What changed of an item, for a back end to tell screen readers.
enum class AccessibleChange { State, Focus, Shown };

// What a native window hands the core: its paints and the input it gets. Positions are in the
// window's client coordinates, as the event itself gives them.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void Paint(Painter& painter, const TRect& area) = 0;
  virtual void MouseDown(TMouseButton button, TShiftState shift, TPoint client) = 0;
  virtual void MouseMove(TShiftState shift, TPoint client) = 0;
  virtual void MouseUp(TMouseButton button, TShiftState shift, TPoint client) = 0;
  // The pointer left the window (and no button holds it there).
  virtual void MouseLeave() = 0;
  // The window system asks to close the window (its close button, say).
  virtual void CloseRequested() = 0;
  // A key pressed while the window has the keyboard focus, with the modifiers held (ssShift,
  // ssAlt, ssCtrl); `repeat` for the keyboard's own repeats of a key held down. True when the
  // form had a use for it; any other key is the platform's.
  virtual bool KeyDown(TKey key, TShiftState shift, bool repeat) = 0;
  // The window has got the keyboard focus, or lost it.
  virtual void FocusChanged(bool focused) = 0;
  // The form as a screen reader sees it: its name, and the controls that have something to say
  // to a reader (shown, with a role), bottom first.
  [[nodiscard]] virtual std::string ReaderName() = 0;
  // What the window says, for a reader to read as its description: its texts shown (the task).
  [[nodiscard]] virtual std::string ReaderDescription() const = 0;
  [[nodiscard]] virtual std::vector<AccessibleItem> ReaderItems() = 0;
  // A reader's "press" of an item: what Space does with it focused, at a later turn of the
  // event loop, after every press accepted before it. False when it is refused (the item is not
  // there or not pressed, a message has the game): the back end says so in its platform's way.
  virtual bool ReaderPress(std::size_t id) = 0;
};

// One top-level window of the platform. Its handle, once made, stays the same for its whole life.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  [[nodiscard]] virtual THandle Handle() = 0;
  virtual void SetVisible(bool visible) = 0;
  [[nodiscard]] virtual bool Visible() const = 0;
  // Where the window's frame is on the screen, as far as the window system has said (which may
  // have moved it, keeping it in reach).
  [[nodiscard]] virtual TPoint FramePosition() = 0;
  virtual void MoveFrame(TPoint topLeft) = 0;
  [[nodiscard]] virtual TSize FrameSize() const = 0;
  [[nodiscard]] virtual TPoint ClientToScreen(TPoint client) = 0;
  [[nodiscard]] virtual TSize ClientSize() const = 0;
  virtual void SetClientSize(TSize size) = 0;
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual void SetBorderless(bool borderless) = 0;
  // Above the ordinary windows of every application, kept on the existing native window.
  virtual void SetStayOnTop(bool on) = 0;
  // From now on every pixel of exactly `key` is neither shown nor hit; nothing: drawn whole.
  virtual void SetColorKey(std::optional<TPixel> key) = 0;
  // Paints the area at the next turn of the event loop, or at once.
  virtual void Invalidate(const TRect& area) = 0;
  virtual void Repaint(const TRect& area) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // Whether the form is to hear when the pointer leaves the window (WindowEvents::MouseLeave):
  // only while a leave changes something (a hint on its way or shown, a control that shows the
  // pointer over it). A platform that learns of a leave only by asking again and again where the
  // pointer is (Wine's TrackMouseEvent) asks only then, and an idle game is idle.
  virtual void WatchLeave(bool /*watch*/) {}
  // How task bars and window switchers list the window: as the whole application, under `title`
  // and the application's icon, whatever its caption says; the caption stays the form's own.
  virtual void StandForApplication(const std::string& title) = 0;
  // Part of the application `main` stands for: no entry of its own in task bars and switchers.
  virtual void BelongTo(NativeWindow& main) = 0;
  // An item of the form changed for a screen reader. Only a back end that speaks to readers
  // has anything to do with it.
  virtual void AccessibleChanged(std::size_t /*id*/, AccessibleChange /*change*/) {}
  // Gives the window the platform's keyboard focus and makes it the active window, as a click
  // on it would: the keys went to it inside the program (F6), and readers follow the focus.
  virtual void TakeKeyboard() {}
  // Tells screen readers `text` of their own accord, whatever has the focus (a live region, an
  // announcement), once; a later one may cut it short.
  virtual void Announce(const std::string& /*text*/) {}
};

// A message box as the core asks for it; the platform draws it its own way.
struct MessageRequest {
  std::string title;
  std::string text;
  TMsgDlgType type = mtInformation;  // which icon it shows
  std::vector<std::string> buttons;  // captions, left to right
  int defaultButton = 0;
  int escapeButton = -1;  // -1: closing the window is the only way out without a button
  TPoint frameTopLeft;    // where its frame's top-left should be, if it fits in `workArea`
  TRect workArea;         // the work area of the monitor of the disc it speaks of
  NativeWindow* owner = nullptr;
};

// What a start of a program that runs once per user and desktop finds.
struct InstanceClaim {
  enum class Outcome {
    ThisRun,      // this run is the one from now on
    CameForward,  // the one that runs has come forward: this run is to end, with exit code 0
    Failed,       // neither could be made sure of: `why`, in a line, and exit code 1
  };
  Outcome outcome = Outcome::ThisRun;
  std::string why;
};

// What a back end can do of what the game and the toolkit ask of it, as it declares it. What it
// cannot, it emulates within its own bounds (a page's "screen" is its viewport, its windows stay
// on top of the page's other windows) or leaves out, and says so here: the core, the tests and
// docs/BACKENDS.md ask this, never which platform the program was compiled for.
struct Capabilities {
  // Window positions are the desktop's own, shared with other programs' windows; else they are
  // the back end's (a page's viewport), seen by nobody else.
  bool desktopPositions = false;
  // StayOnTop keeps a window above other programs' windows too; else above the program's own.
  bool aboveOtherPrograms = false;
  // Another program can close, hide or raise a window (a window manager, xdotool, a second
  // start): WindowEvents::CloseRequested may come from outside.
  bool outsideControl = false;
  // ActivateRunningInstance can find a run already there and bring it forward; else each run
  // (each page, each tab) is a game of its own and the claim is always ThisRun.
  bool singleInstance = false;
  // Tell() can write to a console or terminal the program was started from; else its words go
  // to where the platform keeps them (a page's console, a message box).
  bool console = false;
  // Screen readers hear the forms (AccessibleChanged, Announce, ReaderPress).
  bool screenReaders = false;
  // The discs' window calls (winapi/) are the platform's own (user32), not our stand-in: they
  // report what the system keeps, which may be less than they were given.
  bool systemWindowCalls = false;
};

// How long a later start waits for the running program's answer: a program still starting on a
// loaded machine is through with it well within this, and a player who started it again waits
// this long at most, for a program that does not answer, before the start becomes one of its
// own. The same on every back end.
inline constexpr int kRunningAnswerMs = 5000;

class NativeApplication {
 public:
  virtual ~NativeApplication() = default;
  // What this back end can do; the same for the program's whole life.
  [[nodiscard]] virtual Capabilities Declared() const = 0;
  // Runs the event loop until Quit.
  virtual void Run() = 0;
  virtual void Quit() = 0;
  [[nodiscard]] virtual std::unique_ptr<NativeWindow> NewWindow(WindowEvents& events) = 0;
  // The primary screen, the part of it that windows may use, and the whole desktop.
  [[nodiscard]] virtual TRect ScreenRect() = 0;
  [[nodiscard]] virtual TRect WorkArea() = 0;
  [[nodiscard]] virtual TRect DesktopRect() = 0;
  // Every monitor of the desktop. A platform of one screen leaves it at that screen.
  [[nodiscard]] virtual std::vector<core::Monitor> Monitors() {
    return {{ScreenRect(), WorkArea(), true}};
  }
  // The work area of the monitor that `window` (a rectangle of the desktop) belongs to: where a
  // message or a hint of that window is kept. The core's rule (core::MonitorOf) over Monitors(),
  // unless the platform has a rule of its own.
  [[nodiscard]] virtual TRect WorkAreaOf(const TRect& window) {
    return core::MonitorOf(window, Monitors()).workArea;
  }
  // The mouse buttons the platform sees held right now (flags of kMouseButtonFlags).
  [[nodiscard]] virtual TShiftState ButtonsHeld() = 0;
  // Modal: returns once the player has closed it, with the index of the button that did, or -1.
  // Placed by the core's rule (PlaceOnScreen, in the request's work area) once its frame's size
  // is known.
  virtual int ShowMessage(const MessageRequest& request) = 0;
  [[nodiscard]] virtual TSize TextExtent(const TFontSpec& font, std::string_view utf8) = 0;
  // The platform's hint window for the pointer at a screen point, placed by the core's rule
  // (PlaceHint) in `workArea` once its size is known; one at a time.
  virtual void ShowHint(const std::string& utf8, TPoint pointer, const TRect& workArea) = 0;
  virtual void HideHint() = 0;
  // Runs `call` once, `ms` from now, from the event loop; Cancel with the number it returned.
  virtual int CallLater(int ms, std::function<void()> call) = 0;
  virtual void Cancel(int call) = 0;
  // For a program that runs once per user and desktop (an X display, a Windows session). The
  // claim and the look for a run already there are one step, whatever the timing of the runs
  // that start. A run of the program called `name` that is there already is asked to bring all
  // its windows to the front, un-minimised, and its answer waited for (kRunningAnswerMs at
  // most): then this run is to end. Without a run there, or without an answer (a run that is
  // stopped or hangs, or what only looks like one), this run is the one from now on, and answers
  // later runs in that way. Where it can be neither, it says why.
  virtual InstanceClaim ActivateRunningInstance(const std::string& name) = 0;
};

// The back end linked into this program; made on first use, alive until the process ends. A
// platform that cannot start ends the process with one line and exit code 1.
NativeApplication& Platform();

// Words for the player from the command line (its usage, the version, a wrong option), before
// any window and without starting the platform: to standard output, or with `error` to standard
// error, where the program was started with them; a program started from a desktop's menu has
// none, and shows them in a message box of the platform's titled `title`. Nothing once all of
// them went where they were to go; else the system's reason why not (a full disk, a closed
// stream), so that a program's answer is never taken for given when it was lost.
[[nodiscard]] std::optional<std::string> Tell(std::string_view utf8, bool error,
                                              const std::string& title);

// The languages the player reads the platform in, most wanted first, as the platform names
// them ("fr_CH.UTF-8", "fr-CH", "fr"); none where the platform asks for its plain C behaviour.
// Which of them the game speaks is the core's choice (toolkit/Translations.h).
[[nodiscard]] std::vector<std::string> UserLanguages();

}  // namespace toolkit::backend
