// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web back end's own declarations, shared by its files and its test driver. Nothing outside
// toolkit/web/ includes this header. The page's side of it is Page.js: the canvases, the
// <dialog>, the hint, the queue of the page's events; the functions declared here at the end are
// its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Deferred.h"
#include "toolkit/core/KeyShape.h"
#include "toolkit/core/PixelPainter.h"

namespace toolkit::web {

// What the page queues for the program, in the order it happened.
enum class EventKind : std::int32_t {
  None = 0,
  Press = 1,
  Release = 2,
  Move = 3,
  Leave = 4,
  Wake = 5,           // the one wake-up of the deferred calls
  MessageClosed = 6,  // `button`: the index of the button that closed it, or -1
  Layout = 7,         // the viewport or the device pixel ratio changed
  Key = 8,            // `button`: the TKey pressed
  Focus = 9,          // `button`: 1 the window has the keyboard, 0 it lost it
  ReaderPress = 10,   // `button`: the reader item pressed through the page's element of it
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

// The core's drawing into a window's pixels; text through the page's canvas, made two-coloured.
class WebPainter final : public core::PixelPainter {
 public:
  using PixelPainter::PixelPainter;
  void DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                  std::string_view utf8) override;
};

// The CSS font of a stored font: the carried face first, so that every browser draws the same.
[[nodiscard]] std::string CssFont(const TFontSpec& font);

// A form's window: one <canvas>, position: fixed, shown from the window's own pixels.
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

  [[nodiscard]] int Id() const { return id_; }
  [[nodiscard]] TCursor ShownCursor() const { return cursor_; }
  // Paints what was invalidated (the turn of the loop has come), and tells the page's reader
  // elements what changed of the form's items.
  void PaintPending();
  // The client as the page shows it: painted up to date first (all of it, if it is hidden). Its
  // pixels are 0x00RRGGBB only for a hidden window; a shown one's are the canvas's (Show).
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
  // The painted area handed to the canvas, its key pixels see-through, and the shape after it.
  void Show(const TRect& area);
  void SendShape();
  // The form's reader items handed to the page's elements, if they differ from what it has.
  void SendReaderItems();

  backend::WindowEvents& events_;
  int id_;
  TPoint position_;
  TSize size_;
  bool visible_ = false;
  bool on_top_ = false;
  TCursor cursor_ = crDefault;
  std::optional<TPixel> key_;
  // Painted as 0x00RRGGBB, and turned in place into what the canvas takes once an area is
  // painted (Show): RGBA bytes, each pixel one word in wasm's little-endian order, the key as
  // alpha 0. One buffer, not a second for the canvas: the first touch of a fresh board's worth
  // of memory costs the first picture more than a millisecond.
  core::PixelBuffer pixels_;
  core::KeyShape shape_;
  bool buffers_stale_ = true;  // pixels_ not of size_ yet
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
  [[nodiscard]] TRect ScreenRect() override;
  [[nodiscard]] TRect WorkArea() override { return ScreenRect(); }
  [[nodiscard]] TRect DesktopRect() override { return ScreenRect(); }
  [[nodiscard]] TShiftState ButtonsHeld() override;
  int ShowMessage(const backend::MessageRequest& request) override;
  [[nodiscard]] TSize TextExtent(const TFontSpec& font, std::string_view utf8) override;
  void ShowHint(const std::string& utf8, TPoint screen) override;
  void HideHint() override;
  int CallLater(int ms, std::function<void()> call) override {
    return calls_.Add(ms, std::move(call));
  }
  void Cancel(int call) override { calls_.Cancel(call); }
  // A page is a game of its own: another tab is another game.
  bool ActivateRunningInstance(const std::string& /*name*/) override { return false; }

  // Waits for what the page queues next and hands it on, with the paints it asked for.
  void Turn();
  // Hands on what is queued now without waiting, then the paints. For the test driver.
  void DispatchQueued();
  // Lets the page run for a moment (its timers, its rendering), then hands on what it queued.
  void Yield(int ms);
  // The game's pixel in the page's: the scale, a whole factor.
  [[nodiscard]] int Factor() const { return factor_; }
  // The message open now, if one is: its serial.
  [[nodiscard]] std::optional<int> OpenMessage() const;

 private:
  void Dispatch(const Event& event);
  void PaintPending();
  void Relayout();

  core::DeferredCalls calls_;
  int running_ = 0;
  int quits_ = 0;
  int factor_ = 1;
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
void lr_set_factor(int factor);
int lr_buttons();

void lr_window_new(int id);
void lr_window_delete(int id);
void lr_window_size(int id, int width, int height);
void lr_window_move(int id, int x, int y);
void lr_window_visible(int id, int visible);
void lr_window_layer(int id, int layer);
void lr_window_cursor(int id, const char* css);
void lr_window_label(int id, const char* text);
void lr_window_put(int id, const std::uint32_t* rgba, int x, int y, int width, int height);
// The window's shape as `count` rectangles (left, top, right, bottom); below 0: all of it.
void lr_window_shape(int id, const std::int32_t* rects, int count);
void lr_title(const char* text);
// What a screen reader finds in the window: its name, and its items one a line, each as
// "id TAB role TAB pressed TAB focused TAB name" (role: toggle, indicator, button or text).
void lr_window_reader(int id, const char* name, const char* items);

// Text: its advance, the line's height and the ascent above the baseline into `extent`. With
// the mask, also its pixels as a mask of 0 and 1, (advance + 2 * pad) x height, the line's top at
// row 0, the pen at column `pad`; 0 (the extent given, no mask) if that is more than `capacity`.
void lr_text_extent(const char* font, const char* text, std::int32_t* extent);
int lr_text_mask(const char* font, const char* text, int pad, std::uint8_t* mask, int capacity,
                 std::int32_t* extent);

// The hint with its words, its size in the game's pixels into `size`; then where it goes.
void lr_hint_show(const char* text, std::int32_t* size);
void lr_hint_move(int x, int y);
void lr_hint_hide();
// A modal message; its place is asked for with lr_message_size and set with lr_message_move.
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
