// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Win32 back end's own declarations, shared by its files and its test driver. Nothing outside
// toolkit/win32/ includes this header.
//
// Implemented features (docs/BACKENDS.md):
//  [x] Windows: user32 windows painted from a DIB; layered windows keyed by colour (the discs'
//      own window calls are user32's); stay-on-top, owned windows off the task bar.
//  [x] The event loop: the message loop, deferred calls as timers; modal message boxes, hints.
//  [x] High DPI: per monitor (PerMonitorV2), a whole factor, WM_DPICHANGED.
//  [x] Screen readers: MSAA (oleacc, loaded when a reader first asks), live-region alerts.
//  [x] One game per user and session; a console where the program was started from one.
//  [x] Monitors: EnumDisplayMonitors, a disc's by MonitorFromRect.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Before windows.h, whose macros share names with the toolkit's (ANSI_CHARSET, ...).
#include "toolkit/core/Backend.h"
#include "toolkit/core/PixelPainter.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace toolkit::win32 {

class FormAccessible;

// Text crosses into Windows as UTF-16 and comes back as UTF-8; the core knows only UTF-8.
[[nodiscard]] std::wstring Wide(std::string_view utf8);
[[nodiscard]] std::string Utf8(std::wstring_view utf16);
// A window's text (a caption, a label's words).
[[nodiscard]] std::wstring TextOf(HWND window);
// Whether a window is a message box (Windows' dialog class).
[[nodiscard]] bool IsMessageBox(HWND window);
// Whether another window system shows the window for Windows' one: Wine's X11 driver names the
// X window it made for a window in a property of it (and takes it away when the X window goes);
// on Windows no window has it. A window manager there may hide, minimise or unmap the window
// without Windows hearing of it.
[[nodiscard]] inline bool HasSystemWindow(HWND window) {
  return GetPropW(window, L"__wine_x11_whole_window") != nullptr;
}

// What Windows sends for each mouse button it has messages for: read one way by a form's window
// (which button a message is of) and the other by the test driver (what to send for a button).
struct MouseButtonMessages {
  TMouseButton button;
  TShiftStateFlag held;  // in a shift state while it is held
  int key;               // its virtual key, as the key state has it
  WPARAM keyFlag;        // in a mouse message's wParam while it is held
  UINT down;
  UINT twice;  // a press soon after one in the same place
  UINT up;
  WORD xbutton;  // for the two extra buttons, which of them, in the wParam's high word
};
inline constexpr std::array<MouseButtonMessages, 5> kMouseButtonMessages = {{
    {mbLeft, ssLeft, VK_LBUTTON, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, 0},
    {mbRight, ssRight, VK_RBUTTON, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP, 0},
    {mbMiddle, ssMiddle, VK_MBUTTON, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP, 0},
    {mbExtra1, ssExtra1, VK_XBUTTON1, MK_XBUTTON1, WM_XBUTTONDOWN, WM_XBUTTONDBLCLK, WM_XBUTTONUP,
     XBUTTON1},
    {mbExtra2, ssExtra2, VK_XBUTTON2, MK_XBUTTON2, WM_XBUTTONDOWN, WM_XBUTTONDBLCLK, WM_XBUTTONUP,
     XBUTTON2},
}};

// The entry of a button's message, nothing for any other message.
[[nodiscard]] inline const MouseButtonMessages* MouseButtonOf(UINT message, WPARAM wParam) {
  for (const MouseButtonMessages& entry : kMouseButtonMessages) {
    if (message != entry.down && message != entry.twice && message != entry.up) continue;
    if (entry.xbutton == 0 || GET_XBUTTON_WPARAM(wParam) == entry.xbutton) return &entry;
  }
  return nullptr;
}
[[nodiscard]] inline const MouseButtonMessages& MessagesOf(TMouseButton button) {
  for (const MouseButtonMessages& entry : kMouseButtonMessages) {
    if (entry.button == button) return entry;
  }
  return kMouseButtonMessages.front();
}

// Windows hands pointers and handles over in integers: message parameters, a window's data.
template <class T, class Integer>
[[nodiscard]] T FromInteger(Integer value) {
  return reinterpret_cast<T>(value);  // NOLINT(performance-no-int-to-ptr)
}

[[nodiscard]] inline RECT ToRECT(const TRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}
[[nodiscard]] inline TRect FromRECT(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}
// A painter's pixel (0xAARRGGBB) as GDI's colour (0x00BBGGRR), and back.
[[nodiscard]] inline COLORREF ToCOLORREF(TPixel pixel) {
  return RGB((pixel >> 16U) & 0xFFU, (pixel >> 8U) & 0xFFU, pixel & 0xFFU);
}
[[nodiscard]] inline TPixel FromCOLORREF(COLORREF colour) {
  return 0xFF000000U | (static_cast<TPixel>(GetRValue(colour)) << 16U) |
         (static_cast<TPixel>(GetGValue(colour)) << 8U) | GetBValue(colour);
}

// -- text (Text.cpp) ------------------------------------------------------------------------------

// The font painted for a stored font: the named face if Windows has it, else Arial, else what
// there is of its likes; never smoothed, so every text pixel is an exact colour. Made once per
// stored font, kept until the process ends.
[[nodiscard]] HFONT FontFor(const TFontSpec& stored);
// The advance of a line of text in a stored font, and the height of its line (also of an empty
// one).
[[nodiscard]] TSize TextExtentOf(const TFontSpec& font, std::string_view utf8);
// A device context for measuring text: no window, no bitmap of any size.
[[nodiscard]] HDC MeasuringDc();

// -- the canvas and its painter (Canvas.cpp) ----------------------------------------------------

// A memory bitmap that a window is painted into and shown from: 32 bits a pixel, top row first,
// so that its pixels are the painters' own values (0x00RRGGBB) and can be written directly.
class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // A bitmap of that size; what it held is gone.
  void Resize(TSize size);
  [[nodiscard]] TSize Size() const { return size_; }
  [[nodiscard]] HDC Dc() const { return dc_; }
  // The pixels, row by row; GDI's pending drawing is done before they are handed out.
  [[nodiscard]] std::uint32_t* Bits();
  [[nodiscard]] core::PixelView View() { return {Bits(), size_, size_.width}; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ original_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  TSize size_;
};

// The core's drawing on a canvas: the core's own into its pixels, text by GDI into the same
// bitmap, clipped alike.
class CanvasPainter final : public core::PixelPainter {
 public:
  explicit CanvasPainter(Canvas& canvas);
  ~CanvasPainter() override;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  void SetClip(const TRect& clip) override;
  void DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                  std::string_view utf8) override;

 private:
  HDC dc_;
  HGDIOBJ original_font_ = nullptr;
};

// The native window of a form: a window of the back end's own class, painted whole by the core
// into its canvas and shown from there, its mouse input handed to the core, which finds the
// control at the point.
class FormWindow final : public backend::NativeWindow {
 public:
  explicit FormWindow(backend::WindowEvents& events);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // backend::NativeWindow
  [[nodiscard]] THandle Handle() override { return reinterpret_cast<THandle>(Hwnd()); }
  void SetVisible(bool visible) override;
  [[nodiscard]] bool Visible() const override;
  [[nodiscard]] TPoint FramePosition() override;
  void MoveFrame(TPoint topLeft) override;
  [[nodiscard]] TSize FrameSize() const override;
  [[nodiscard]] TPoint ClientToScreen(TPoint client) override;
  [[nodiscard]] TSize ClientSize() const override;
  void SetClientSize(TSize size) override;
  void SetCaption(const std::string& utf8) override;
  void SetBorderless(bool borderless) override;
  void SetStayOnTop(bool on) override;
  void SetColorKey(std::optional<TPixel> key) override;
  void Invalidate(const TRect& area) override;
  void Repaint(const TRect& area) override;
  void SetCursor(TCursor cursor) override;
  void WatchLeave(bool watch) override;
  void StandForApplication(const std::string& title) override;
  void BelongTo(backend::NativeWindow& main) override;
  void AccessibleChanged(std::size_t id, backend::AccessibleChange change) override;
  void TakeKeyboard() override;
  void Announce(const std::string& text) override;
  // What readers were told last of their own accord: a child of the window's client once there
  // is something (Accessibility.cpp).
  [[nodiscard]] const std::string& News() const { return news_; }

  [[nodiscard]] backend::WindowEvents& Events() { return events_; }
  // The window, made now if it has not been yet (a form's handle is made on demand).
  [[nodiscard]] HWND Hwnd();
  // The window if it has been made.
  [[nodiscard]] HWND Existing() const { return hwnd_; }
  [[nodiscard]] TCursor ShownCursor() const { return cursor_; }
  // How many screen pixels wide each of the game's is on this window.
  [[nodiscard]] int Factor() const { return scale_; }
  // The client as the window shows it, painted up to date first (all of it, if the window is
  // hidden and so has not been painted).
  [[nodiscard]] Canvas& Painted();
  // The union of the areas painted since the last call.
  [[nodiscard]] TRect TakePainted();
  // The screen point of the last mouse message this window has handled, in the screen's pixels.
  [[nodiscard]] TPoint HandledPointer() const { return handled_pointer_; }
  // After a modal window took the mouse away: the buttons still held go on coming here.
  void KeepPressThroughModal();
  // Shows again what belongs to this window and was shown, where it is hidden now (the window
  // was minimised, and Windows or Wine left it so as this one came back).
  void ShowWhatBelongsAgain();

  // Every form window there is, in the order they were made.
  [[nodiscard]] static const std::vector<FormWindow*>& All();
  // The window that stands for the application (the main form's), if it has been made.
  [[nodiscard]] static HWND MainWindow();
  // The form window of a window handle, if it is one.
  [[nodiscard]] static FormWindow* Of(HWND hwnd);
  static void RegisterWindowClass();

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Create();
  [[nodiscard]] DWORD StyleFor(bool borderless) const;
  [[nodiscard]] RECT DesignedFrame(DWORD style, DWORD exStyle) const;
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  // The area of the canvas on the window, each of its pixels a block of the factor's size.
  void Show(HDC dc, const TRect& area);
  // The window is on a screen of another DPI now; Windows suggests its new frame.
  void ChangeDpi(unsigned dpi, const RECT& suggested);
  void MouseButton(UINT message, WPARAM wParam);
  void MouseMoved();
  // Where the pointer of the message being handled is, in client coordinates of the window as
  // it stands now (it may have moved since the message was made).
  [[nodiscard]] TPoint MessagePoint();
  [[nodiscard]] bool PointerOver() const;
  // Asks Windows to tell of the pointer's leave, or to tell no more.
  void TrackLeave(bool track);
  // Whether a move of the window to `to` that the window system makes is to be followed: false
  // for a late telling of a move of ours that later ones have replaced.
  bool FollowMove(TPoint to);
  // A screen reader's asking for the window's object (Accessibility.cpp).
  LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam);
  // The window is going: what readers hold of it answers that it is gone from now on.
  void DisconnectAccessible();

  backend::WindowEvents& events_;
  HWND hwnd_ = nullptr;
  // What the window is to be, until it is made.
  struct Design {
    TPoint position;
    TSize client;
    std::wstring caption;
    bool borderless = false;
    bool topmost = false;
  } design_;
  int scale_ = 1;  // each of the game's pixels is a block this many screen pixels wide
  Canvas canvas_;  // in the game's pixels
  Canvas shown_;   // the same scaled up by the factor, when it is more than 1
  TRect painted_;
  TCursor cursor_ = crDefault;
  bool leave_watched_ = false;   // the form is to hear of the pointer's leave
  bool tracking_leave_ = false;  // Windows is to tell of it (TrackMouseEvent)
  bool in_move_ = false;         // handling a move of the pointer over the window
  bool wanted_ = false;          // shown by its form (whatever the window system has done since)
  bool minimised_ = false;       // as Windows last said of its size
  bool captured_ = false;        // the window has the mouse: SetCapture, not yet lost or let go of
  bool moving_ = false;
  bool listed_ = false;  // stands for the application: the caption is not the window's title
  FormWindow* owner_ = nullptr;  // the window this one belongs to
  TRect pending_;                // invalidated, not yet handed to Windows
  TPoint handled_pointer_;
  std::deque<TPoint> asked_;  // our moves not yet told of, nor any after them; oldest first
  FormAccessible* accessible_ = nullptr;  // one reference of ours, made at a reader's first asking
  std::string news_;
};

// The mouse buttons and modifier keys held as of the message being handled (the thread's key
// state, which Windows brings up to date as each input message is taken from the queue).
[[nodiscard]] TShiftState KeyboardShiftState();

// -- the screen (Display.cpp) ---------------------------------------------------------------------
//
// The game computes in 96-DPI pixels; on a screen of more DPI each of them is a block of the
// factor's square of the screen's. What the core is told of the screens is in the game's pixels,
// what Windows is told in the screen's.

// The process draws at each monitor's own DPI (per monitor, v2, where Windows has it): before any
// window is made.
void BecomeDpiAware();
// The DPI of the primary screen, and of the monitor a window is on.
[[nodiscard]] unsigned SystemDpi();
[[nodiscard]] unsigned WindowDpi(HWND window);
// The whole factor the game is drawn at on a screen of that DPI.
[[nodiscard]] int FactorForDpi(unsigned dpi);
// The factor of the primary screen: the one between the game's pixels and the screen's.
[[nodiscard]] int Scale();
// Screen pixels as the game's that they lie in.
[[nodiscard]] TPoint ToGamePixels(TPoint screen, int factor);
[[nodiscard]] TRect ToGamePixels(const TRect& screen, int factor);

// The primary screen and its work area in the screen's pixels.
[[nodiscard]] TRect PhysicalScreen();
[[nodiscard]] TRect PhysicalWorkArea();
// The primary screen, in the game's pixels.
[[nodiscard]] TRect SystemScreen();
// The desktop less the task bar and other panels; the screen where the system will not say.
[[nodiscard]] TRect SystemWorkArea();
// All the screens together.
[[nodiscard]] TRect SystemDesktop();
// Every monitor, in the game's pixels (its work area inward, as SystemWorkArea's).
[[nodiscard]] std::vector<core::Monitor> SystemMonitors();
// The work area of the monitor Windows finds for a rectangle of the game's pixels (the one that
// holds most of it, else the nearest), in the game's pixels.
[[nodiscard]] TRect MonitorWorkArea(const TRect& window);

// -- the message box (Messages.cpp) -------------------------------------------------------------

int ShowMessage(const backend::MessageRequest& request);
// The message open now, if one is, brought to the player anew: where another window system shows
// it (Wine), whatever its window manager or another program has done to it there (minimised it
// with its owner, unmapped it), its window is shown there anew, in front.
void BringBackTheMessage();

// -- the hint window (Hint.cpp) -----------------------------------------------------------------

// Shows the words by the pointer, within the work area (the game's pixels).
void ShowHintWindow(std::wstring_view words, TPoint pointer, const TRect& workArea);
void HideHintWindow();
// The hint window shown now, if one is.
[[nodiscard]] HWND ShownHintWindow();

// -- one running game (Startup.cpp) ---------------------------------------------------------------

// Whether a game of that name runs already for this user; if it does, it has come forward.
// Otherwise this run is the game from now on, and later starts ask it.
[[nodiscard]] backend::InstanceClaim ActivateRunning(const std::string& utf8);

}  // namespace toolkit::win32
