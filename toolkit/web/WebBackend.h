// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web back end's own declarations, shared by its files and its test driver. Nothing outside
// toolkit/web/ includes this header. The page's side of it is Page.js: the canvases, the
// <dialog>, the hint, the queue of the page's events; the functions declared here at the end are
// its own.
//
// Implemented features (docs/BACKENDS.md):
//  [x] Windows: a canvas each, placed and stacked in the page; the colour key as a clip path.
//  [x] The event loop: the page's, the game's blocking calls suspended by Asyncify at the two
//      waits of Page.js; modal messages as a <dialog>, hints as an element.
//  [x] High DPI: any scale, every shape and letter drawn anew at the device's resolution.
//  [x] Screen readers: the page's own elements and a polite live region.
//  [ ] The desktop: its "screen" is the viewport, its windows are on top of the page's own
//      alone, no other program reaches them, every tab is a game of its own, no console.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Deferred.h"
#include "toolkit/core/KeyShape.h"
#include "toolkit/core/PixelPainter.h"
#include "toolkit/core/Placement.h"

namespace toolkit::web {

// What the page queues for the program, in the order it happened.
enum class EventKind : std::int32_t {
#define LR_PAGE_EVENT(name, number) name = (number),
#include "PageEvents.def"
#undef LR_PAGE_EVENT
};

// One event as the page hands it over: positions in the game's pixels of the window's client.
struct Event {
  EventKind kind = EventKind::None;
  std::int32_t window = 0;
  std::int32_t button = 0;   // TMouseButton of a press or release
  std::int32_t buttons = 0;  // the mouse buttons held after it, as TShiftState flags
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t modifiers = 0;  // ssShift, ssAlt, ssCtrl
  std::int32_t serial = 0;     // of the message a MessageClosed closes
};

// The core's drawing into a window's pixels, at the page's scale; text through the page's
// canvas at that size, made two-coloured.
class WebPainter final : public core::PixelPainter {
 public:
  using PixelPainter::PixelPainter;
  void DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                  std::string_view utf8) override;
};

// The CSS font of a stored font, `scale` times its size: the carried face first, so that every
// browser draws the same.
[[nodiscard]] std::string CssFont(const TFontSpec& font, double scale = 1);

// A form's window: one <canvas>, position: fixed, shown from the window's own pixels. Its place
// and size are the game's pixels; its canvas holds the device's pixels at the page's scale.
class FormWindow final : public backend::NativeWindow {
 public:
  explicit FormWindow(backend::WindowEvents& events);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // backend::NativeWindow
  [[nodiscard]] THandle Handle() override { return static_cast<THandle>(id_); }
  void SetVisible(bool visible) override;
  [[nodiscard]] bool Visible() const override { return visible_; }
  [[nodiscard]] TPoint FramePosition() override { return position_; }
  void MoveFrame(TPoint topLeft) override;
  [[nodiscard]] TSize FrameSize() const override { return size_; }
  [[nodiscard]] TPoint ClientToScreen(TPoint client) override { return position_ + client; }
  [[nodiscard]] TSize ClientSize() const override { return size_; }
  void SetClientSize(TSize size) override;
  void SetCaption(const std::string& utf8) override;
  // A page has no frames: every window is its client alone.
  void SetBorderless(bool /*borderless*/) override {}
  void SetStayOnTop(bool on) override;
  void SetColorKey(std::optional<TPixel> key) override;
  void Invalidate(const TRect& area) override;
  void Repaint(const TRect& area) override;
  void SetCursor(TCursor cursor) override;
  void StandForApplication(const std::string& title) override;
  void BelongTo(backend::NativeWindow& /*main*/) override {}
  void AccessibleChanged(std::size_t id, backend::AccessibleChange change) override;
  void TakeKeyboard() override;
  void Announce(const std::string& text) override;

  [[nodiscard]] int Id() const { return id_; }
  [[nodiscard]] TCursor ShownCursor() const { return cursor_; }
  // What of the window is shown, in its client's pixels: the part its colour key leaves, or all
  // of it. The page's window manager keeps this on the screen.
  [[nodiscard]] TRect Disc() const;
  // The same on the page, exactly: in the device's pixels of the viewport.
  [[nodiscard]] TRect ShownOnPage() const;
  // Moved by the page's window manager, not by the game (which reads it back).
  void Place(TPoint topLeft);
  // Shown, moved or resized by the game since the window manager last looked (which it does
  // once the game's turn is over); taking it, the window manager lays the window out.
  [[nodiscard]] bool TakePlaced() {
    dragged_ = dragged_ && !placed_;
    return std::exchange(placed_, false);
  }
  // Dragged by the player since the game last placed it.
  [[nodiscard]] bool Dragged() const { return dragged_; }
  // The page's scale changed: the canvas and its picture take the device's pixels at the new
  // one, and the whole window is painted again.
  void Rescale();
  // Paints what was invalidated (the turn of the loop has come), and tells the page's reader
  // elements what changed of the form's items.
  void PaintPending();
  // The client as the page shows it, in the device's pixels at the page's scale: painted up to
  // date first (all of it, if it is hidden). Its pixels are 0x00RRGGBB only for a hidden window;
  // a shown one's are the canvas's (Show).
  [[nodiscard]] const core::PixelBuffer& Painted();
  [[nodiscard]] TRect TakePainted();
  [[nodiscard]] std::optional<TPixel> Key() const { return key_; }
  void Deliver(const Event& event);

  [[nodiscard]] static FormWindow* Of(int id);
  [[nodiscard]] static const std::vector<FormWindow*>& All();

 private:
  // The buffers of the window's size, made at the first paint after a change of size: a form
  // takes its size one property at a time, and a hidden one may never be painted.
  void EnsureBuffers();
  void Paint(const TRect& area);
  // The painted area (in the picture's pixels) handed to the canvas, its key pixels see-through,
  // and the shape after it.
  void Show(const TRect& area);
  void SendSize();
  void SendPosition();
  void Placed();
  // Whether the player can see some of a part of the client: a key or a reader's press reaches
  // only that.
  [[nodiscard]] bool InSight(const TRect& client) const;
  void DeliverKey(TKey key, TShiftState modifiers, bool repeat);
  void SendShape();
  // The form's reader items handed to the page's elements, if they differ from what it has.
  void SendReaderItems();

  backend::WindowEvents& events_;
  int id_;
  TPoint position_;
  TSize size_;
  TSize picture_;  // size_ at the page's scale
  bool visible_ = false;
  // A move the game makes while it handles the pointer's move over this window is the player's
  // drag; any other is the game's own placing.
  bool moving_ = false;
  bool dragged_ = false;
  bool placed_ = false;
  bool on_top_ = false;
  TCursor cursor_ = crDefault;
  std::optional<TPixel> key_;
  // Painted as 0x00RRGGBB, and turned in place into what the canvas takes once an area is
  // painted (Show): RGBA bytes, each pixel one word in wasm's little-endian order, the key as
  // alpha 0. One buffer, not a second for the canvas: the first touch of a fresh board's worth
  // of memory costs the first picture more than a millisecond.
  core::PixelBuffer pixels_;
  core::KeyShape shape_;
  bool buffers_stale_ = true;  // pixels_ not of picture_ yet
  bool shape_stale_ = true;    // shape_ not reset for size_ and key_ yet
  bool canvas_blank_ = true;   // the canvas see-through all over, as a canvas just sized is
  TRect pending_;
  TRect painted_;
  std::string reader_sent_;
};

// The application: the loop over the page's events, the screen, deferred calls.
class WebApplication final : public backend::NativeApplication {
 public:
  WebApplication();

  void Run() override;
  void Quit() override;
  [[nodiscard]] std::unique_ptr<backend::NativeWindow> NewWindow(
      backend::WindowEvents& events) override;
  // The viewport in the game's pixels at the page's scale.
  [[nodiscard]] TRect ScreenRect() override;
  [[nodiscard]] TRect WorkArea() override { return ScreenRect(); }
  [[nodiscard]] TRect DesktopRect() override { return ScreenRect(); }
  [[nodiscard]] TShiftState ButtonsHeld() override;
  int ShowMessage(const backend::MessageRequest& request) override;
  [[nodiscard]] TSize TextExtent(const TFontSpec& font, std::string_view utf8) override;
  void ShowHint(const std::string& utf8, TPoint pointer, const TRect& workArea) override;
  void HideHint() override;
  int CallLater(int ms, std::function<void()> call) override {
    return calls_.Add(ms, std::move(call));
  }
  void Cancel(int call) override { calls_.Cancel(call); }
  // A page: its viewport is the screen, its windows are above the page's own alone, and no
  // other program reaches them; another tab is another game; what Tell says goes to the page's
  // console. Readers hear the page's own elements.
  [[nodiscard]] backend::Capabilities Declared() const override {
    backend::Capabilities can;
    can.screenReaders = true;
    return can;
  }
  backend::InstanceClaim ActivateRunningInstance(const std::string& /*name*/) override {
    return {};
  }

  // Waits for what the page queues next and hands it on, with the paints it asked for.
  void Turn();
  // Hands on what is queued now without waiting, then the paints. For the test driver.
  void DispatchQueued();
  // Lets the page run for a moment (its timers, its rendering), then hands on what it queued.
  void Yield(int ms);
  // The device's pixels to one of the game's.
  [[nodiscard]] double Scale() const { return scale_; }
  // A game coordinate in the device's pixels, as every canvas and place on the page takes it.
  [[nodiscard]] int ToPicture(int game) const { return core::ToPicture(game, scale_); }
  // A window was shown or placed by the game: the window manager looks at the discs once the
  // game's turn is over.
  void Placed() { placed_ = true; }
  // The message open now, if one is: its serial.
  [[nodiscard]] std::optional<int> OpenMessage() const;

 private:
  void Dispatch(const Event& event);
  void PaintPending();
  // The window manager: once the game has placed its windows, every shown disc wholly on the
  // screen, at a smaller scale where they do not fit (Arrange); when the viewport or its device
  // pixel ratio changes, the scale and the discs follow (Relayout).
  void Arrange();
  void Relayout();
  void Apply(const core::DiscLayout& layout, const std::vector<FormWindow*>& windows);
  void SetScale(double scale);
  // The open message kept where it was on the page, and wholly on it, after the viewport or the
  // scale changed.
  void KeepMessageOnScreen(double scaleBefore);
  void ReadViewport();
  [[nodiscard]] std::vector<FormWindow*> Shown() const;

  core::DeferredCalls calls_;
  int running_ = 0;
  int quits_ = 0;
  double ratio_ = 1;       // the page's device pixel ratio: its own scale
  double device_[2] = {};  // the viewport in device pixels
  double scale_ = 1;
  bool placed_ = false;
  // The discs the game last placed together (each window's in the screen's pixels then), and
  // where the middle of them all went on the screen: what a new viewport lays out again.
  struct Placing {
    FormWindow* window = nullptr;
    TRect disc;     // on the screen
    TPoint offset;  // of the disc in the window
  };
  std::vector<Placing> placing_;
  core::ScreenFraction placing_middle_;
  TPoint message_at_;  // the open message's top-left
  int last_message_ = 0;
  std::vector<int> open_;       // serials of the messages open, innermost last
  std::map<int, int> results_;  // serial -> the button that closed it
};

WebApplication& App();

}  // namespace toolkit::web

// -- the page's side (Page.js)
// ---------------------------------------------------------------------
extern "C" {
// Waits until the page has queued something (Asyncify: the program's stack is put aside).
void lr_wait();
// Lets the page run `ms` (0: one turn of its own loop) and returns.
void lr_sleep(int ms);
// The next queued event into `event` (8 int32 values, as toolkit::web::Event); 0 if none.
int lr_next_event(std::int32_t* event);
// The one wake-up, `ms` from now; below 0: none.
void lr_wake(int ms);
double lr_now();
// The viewport in CSS pixels, and the device pixel ratio.
void lr_viewport(std::int32_t* size, double* ratio);
// The device's pixels to one of the game's, for what the page measures (the hint, a message)
// and the pointer's place.
void lr_set_scale(double scale);
int lr_buttons();

void lr_window_new(int id);
void lr_window_delete(int id);
// The window's client in the game's pixels, and its canvas in the device's.
void lr_window_size(int id, int width, int height, int pictureWidth, int pictureHeight);
// Its top-left in the device's pixels.
void lr_window_move(int id, int x, int y);
void lr_window_visible(int id, int visible);
void lr_window_layer(int id, int layer);
// The page's keyboard focus to the window (to its reader element of the focused control).
void lr_window_focus(int id);
// What the game tells readers of its own accord, into the page's polite live region.
void lr_news(const char* text);
void lr_window_cursor(int id, const char* css);
void lr_window_label(int id, const char* text);
// An area of the canvas, in its own pixels, from a picture of its size.
void lr_window_put(int id, const std::uint32_t* rgba, int x, int y, int width, int height);
// The window's shape as `count` rectangles (left, top, right, bottom) of the canvas's pixels;
// below 0: all of it.
void lr_window_shape(int id, const std::int32_t* rects, int count);
void lr_title(const char* text);
// What a screen reader finds in the window: its name, its description (what it says), and its
// items one a line, each as
// "id TAB role TAB pressed TAB focused TAB name" (role: toggle, indicator, button or text).
void lr_window_reader(int id, const char* name, const char* description, const char* items);

// Text: its advance, the line's height and the ascent above the baseline into `extent`. With
// the mask, also its pixels as a mask of 0 and 1, (advance + 2 * pad) x height, the line's top at
// row 0, the pen at column `pad`; 0 (the extent given, no mask) if that is more than `capacity`.
void lr_text_extent(const char* font, const char* text, std::int32_t* extent);
int lr_text_mask(const char* font, const char* text, int pad, std::uint8_t* mask, int capacity,
                 std::int32_t* extent);

// The hint with its words, its size in the game's pixels into `size`; then where it goes, in
// the game's pixels.
void lr_hint_show(const char* text, std::int32_t* size);
void lr_hint_move(int x, int y);
void lr_hint_hide();
// A modal message; its place is asked for with lr_message_size and set with lr_message_move,
// both in the game's pixels.
void lr_message_open(int serial, const char* title, const char* text, int icon, const char* buttons,
                     int defaultButton, int escapeButton);
void lr_message_size(std::int32_t* size);
void lr_message_move(int x, int y);
void lr_message_close(int serial);
void lr_log(const char* text, int error);
// The languages the page is to speak, most wanted first, one a line: its address's ?lang=, else
// the browser's. 0 if they do not fit into `size` bytes.
int lr_languages(char* names, int size);
// The language the game speaks, for the page's own words: its lang attribute, the close button
// of a message, the words once the game has ended and the button to play again.
void lr_page_language(const char* language, const char* close, const char* ended,
                      const char* again);
}
