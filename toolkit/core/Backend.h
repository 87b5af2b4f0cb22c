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

namespace toolkit::backend {

// The mouse buttons' part of a shift state.
inline constexpr TShiftState kMouseButtonFlags = ssLeft | ssRight | ssMiddle | ssExtra1 | ssExtra2;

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
};

// A control of a form as a screen reader is told of it.
struct AccessibleItem {
  std::size_t id = 0;  // the same for the control as long as its form lives
  TAccessibleRole role = TAccessibleRole::arNone;
  std::string name;
  TRect bounds;  // in the window's client coordinates
  bool checked = false;
  bool focusable = false;
  bool focused = false;  // it has the focus of its form, and the form the window's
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
  // ssAlt, ssCtrl). True when the form had a use for it; any other key is the platform's.
  virtual bool KeyDown(TKey key, TShiftState shift) = 0;
  // The window has got the keyboard focus, or lost it.
  virtual void FocusChanged(bool focused) = 0;
  // The form as a screen reader sees it: its name, and the controls that have something to say
  // to a reader (shown, with a role), bottom first.
  [[nodiscard]] virtual std::string ReaderName() = 0;
  [[nodiscard]] virtual std::vector<AccessibleItem> ReaderItems() = 0;
  // A reader's "press" of an item: what Space does with it focused.
  virtual void ReaderPress(std::size_t id) = 0;
};

// One top-level window of the platform. Its handle, once made, stays the same for its whole life.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  [[nodiscard]] virtual THandle Handle() = 0;
  virtual void SetVisible(bool visible) = 0;
  [[nodiscard]] virtual bool Visible() const = 0;
  // Where the window's frame is on the screen, as far as the window system has said.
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
  // How task bars and window switchers list the window: as the whole application, under `title`
  // and the application's icon, whatever its caption says; the caption stays the form's own.
  virtual void StandForApplication(const std::string& title) = 0;
  // Part of the application `main` stands for: no entry of its own in task bars and switchers.
  virtual void BelongTo(NativeWindow& main) = 0;
  // An item of the form changed for a screen reader. Only a back end that speaks to readers
  // has anything to do with it.
  virtual void AccessibleChanged(std::size_t /*id*/, AccessibleChange /*change*/) {}
};

// A message box as the core asks for it; the platform draws it its own way.
struct MessageRequest {
  std::string title;
  std::string text;
  TMsgDlgType type = mtInformation;  // which icon it shows
  std::vector<std::string> buttons;  // captions, left to right
  int defaultButton = 0;
  int escapeButton = -1;  // -1: closing the window is the only way out without a button
  TPoint frameTopLeft;    // where its frame's top-left should be, if it fits on the screen
  NativeWindow* owner = nullptr;
};

class NativeApplication {
 public:
  virtual ~NativeApplication() = default;
  // Runs the event loop until Quit.
  virtual void Run() = 0;
  virtual void Quit() = 0;
  [[nodiscard]] virtual std::unique_ptr<NativeWindow> NewWindow(WindowEvents& events) = 0;
  // The primary screen, the part of it that windows may use, and the whole desktop.
  [[nodiscard]] virtual TRect ScreenRect() = 0;
  [[nodiscard]] virtual TRect WorkArea() = 0;
  [[nodiscard]] virtual TRect DesktopRect() = 0;
  // The mouse buttons the platform sees held right now (flags of kMouseButtonFlags).
  [[nodiscard]] virtual TShiftState ButtonsHeld() = 0;
  // Modal: returns once the player has closed it, with the index of the button that did, or -1.
  // Placed by the core's rule (PlaceOnScreen) once its frame's size is known.
  virtual int ShowMessage(const MessageRequest& request) = 0;
  [[nodiscard]] virtual TSize TextExtent(const TFontSpec& font, std::string_view utf8) = 0;
  // The platform's hint window, with its top-left at a screen point; one at a time.
  virtual void ShowHint(const std::string& utf8, TPoint screen) = 0;
  virtual void HideHint() = 0;
  // Runs `call` once, `ms` from now, from the event loop; Cancel with the number it returned.
  virtual int CallLater(int ms, std::function<void()> call) = 0;
  virtual void Cancel(int call) = 0;
  // For a program that runs once per desktop (an X display, a Windows session). True when a run
  // of the program called `name` is there already: it has been asked to bring its windows to the
  // front, un-minimised, and this run is to end. Otherwise this run is the one from now on, and
  // answers later runs in that way.
  virtual bool ActivateRunningInstance(const std::string& name) = 0;
};

// The back end linked into this program; made on first use, alive until the process ends. A
// platform that cannot start ends the process with one line and exit code 1.
NativeApplication& Platform();

// Words for the player from the command line (its usage, the version, a wrong option), before
// any window and without starting the platform: to standard output, or with `error` to standard
// error, where the program was started with them; a program started from a desktop's menu has
// none, and shows them in a message box of the platform's titled `title`.
void Tell(std::string_view utf8, bool error, const std::string& title);

// The languages the player reads the platform in, most wanted first, as the platform names
// them ("fr_CH.UTF-8", "fr-CH", "fr"); none where the platform asks for its plain C behaviour.
// Which of them the game speaks is the core's choice (toolkit/Translations.h).
[[nodiscard]] std::vector<std::string> UserLanguages();

}  // namespace toolkit::backend
