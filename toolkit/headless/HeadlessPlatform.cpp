// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The headless back end: see HeadlessBackend.h.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "HeadlessBackend.h"
#include "toolkit/core/Fonts.h"
#include "toolkit/core/Placement.h"

namespace toolkit::headless {

namespace {

// The core's painter over the window's pixels, the text a block of its colour.
class BlockPainter final : public core::PixelPainter {
 public:
  explicit BlockPainter(core::PixelBuffer& pixels) : PixelPainter(pixels.View()) {}
  void DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                  std::string_view utf8) override {
    // The same TextExtent that measures strings for the layout sizes the block, so a painted text
    // covers just the area measured for it.
    FillRect(TRect::At(topLeft, App().TextExtent(font, utf8)), colour);
  }
};

// Counts the bytes that do not continue a UTF-8 sequence (those are 10xxxxxx): "ä" is the two
// bytes C3 A4 and counts once.
long CodePoints(std::string_view utf8) {
  return std::count_if(utf8.begin(), utf8.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; });
}

}  // namespace

HeadlessWindow::HeadlessWindow(backend::WindowEvents& events)
    : events_(events), handle_(0x1000 + App().Windows().size()) {
  App().Windows().push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
  // Its form is going, and keeps its own count of the focus it had.
  App().Forget(*this);
}

void HeadlessWindow::SetVisible(bool visible) {
  // Showing a shown window again neither repaints it nor takes the keyboard back to it.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    Invalidate({0, 0, ClientSize().width, ClientSize().height});
    App().Focus(this);
  } else if (App().Focused() == this) {
    App().Focus(nullptr);
  }
}

void HeadlessWindow::TakeKeyboard() {
  if (visible_) App().Focus(this);
}

void HeadlessWindow::SetClientSize(TSize size) {
  // The same size again keeps the picture and the shape as they are.
  if (size.width == ClientSize().width && size.height == ClientSize().height) return;
  // The buffer comes first: ClientSize is read from it, and Invalidate clips to ClientSize, so the
  // other order would cut the area to the old size.
  pixels_.Resize(size);
  shape_.Reset(size);
  Invalidate({0, 0, size.width, size.height});
}

// The shape is worked out at once from the pixels already there, so a new key needs no repaint.
// Without a key, Shape gives the whole client area.
void HeadlessWindow::SetColorKey(std::optional<TPixel> key) {
  key_ = key;
  shape_.Reset(ClientSize());
  if (key_) {
    const TRect whole{0, 0, ClientSize().width, ClientSize().height};
    shape_.Update(whole, pixels_.View().pixels, pixels_.View().stride, *key_);
  }
}

// Nothing is painted here: the clipped area is gathered until PaintInvalidated takes it, and while
// the window is hidden it waits.
void HeadlessWindow::Invalidate(const TRect& area) {
  invalidated_ =
      invalidated_.United(area.Intersected({0, 0, ClientSize().width, ClientSize().height}));
}

// Paints at once, without waiting for a turn and whether or not the window is shown. What is
// gathered in invalidated_ stays there. Only the clipped part of the shape is worked out anew.
void HeadlessWindow::Repaint(const TRect& area) {
  const TRect clipped = area.Intersected({0, 0, ClientSize().width, ClientSize().height});
  if (clipped.Empty()) return;
  BlockPainter painter(pixels_);
  events_.Paint(painter, clipped);
  painted_ = painted_.United(clipped);
  if (key_) {
    const core::PixelView view = pixels_.View();
    // Update is handed the first pixel of the clipped area, not of the window; the stride leads
    // from there to the rows below.
    shape_.Update(clipped, view.Row(clipped.top) + clipped.left, view.stride, *key_);
  }
}

void HeadlessWindow::PaintInvalidated() {
  if (invalidated_.Empty() || !visible_) return;
  const TRect area = invalidated_;
  // Emptied before painting, so that what a form invalidates while it paints is kept for the next
  // turn.
  invalidated_ = {};
  Repaint(area);
}

std::vector<TRect> HeadlessWindow::Shape() const {
  if (!key_) return {{0, 0, ClientSize().width, ClientSize().height}};
  return shape_.Rects();
}

TRect HeadlessWindow::TakePainted() {
  const TRect painted = painted_;
  painted_ = {};
  return painted;
}

// Deferred calls are timed in milliseconds since the application's start. The second function does
// nothing, since Turn asks NextDue itself before it sleeps.
HeadlessApplication::HeadlessApplication()
    : calls_([this] { return Now(); }, [](std::optional<int> /*ms*/) {}) {}

long long HeadlessApplication::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void HeadlessApplication::Turn(std::chrono::milliseconds wait) {
  if (wait.count() > 0) {
    const std::optional<long long> due = calls_.NextDue();
    const long long until = Now() + wait.count();
    // With a wait of 10 ms, a call due in 4 ms ends the sleep after 4, no call at all lets it last
    // 10, and an overdue one skips it.
    const long long wake = due ? std::min(*due, until) : until;
    if (wake > Now()) std::this_thread::sleep_for(std::chrono::milliseconds(wake - Now()));
  }
  // Calls run before the paints, so what they invalidate is painted in the same turn.
  calls_.RunDue();
  // A paint may remove a window (and a later one come): by handle, not by pointer.
  const std::vector<HeadlessWindow*> windows = windows_;
  // Goes through a copy, since painting may change windows_; a window added meanwhile is painted
  // in a later turn.
  for (HeadlessWindow* window : windows) {
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) {
      window->PaintInvalidated();
    }
  }
}

void HeadlessApplication::Forget(HeadlessWindow& window) {
  // Cleared directly rather than through Focus, which would send FocusChanged to a window being
  // destroyed.
  if (focused_ == &window) focused_ = nullptr;
  std::erase(windows_, &window);
}

void HeadlessApplication::Focus(HeadlessWindow* window) {
  if (window == focused_) return;
  HeadlessWindow* was = focused_;
  // Set before either window is told, so a handler that asks for Focused gets the new one. The old
  // window hears of its loss first.
  focused_ = window;
  if (was != nullptr) was->Events().FocusChanged(false);
  if (window != nullptr) window->Events().FocusChanged(true);
}

void HeadlessApplication::Run() {
  // Lets Run be called again after a Quit; a Quit from before this line does not count.
  quit_ = false;
  while (!quit_) Turn(std::chrono::milliseconds(10));
}

// Returns only once the answer is set, and turns the loop meanwhile, so that deferred calls and
// paints go on and one of those calls can give the answer.
int HeadlessApplication::ShowMessage(const backend::MessageRequest& request) {
  OpenMessage open{request, {}, std::nullopt};
  // A box as a desktop draws one: the text with a margin, the buttons below it.
  TFontSpec font;
  std::istringstream lines(request.text);
  TSize text;
  // A blank line between others has no width but still a line's height.
  for (std::string line; std::getline(lines, line);) {
    const TSize extent = TextExtent(font, line);
    text = {std::max(text.width, extent.width), text.height + extent.height};
  }
  const int buttons = static_cast<int>(request.buttons.size()) * 90;
  // For a text 100 wide and 30 high with two buttons, the buttons need 180, so the frame is 220 by
  // 110.
  const TSize frame{std::max(text.width, buttons) + 40, text.height + 80};
  open.frame = TRect::At(core::PlaceOnScreen(request.frameTopLeft, frame, request.workArea), frame);
  // A message may open while another waits: the driver then sees the inner one, and the outer
  // again afterwards. Since `open` lives on this call's stack, message_ must not point to it after
  // the return.
  OpenMessage* outer = message_;
  message_ = &open;
  while (!open.answer) Turn(std::chrono::milliseconds(10));
  message_ = outer;
  return *open.answer;
}

TSize HeadlessApplication::TextExtent(const TFontSpec& font, std::string_view utf8) {
  // Arial's letters are some half its height wide on average, its line 1.15 of it high.
  const int height = core::FontPixelHeight(font);
  // At a height of 16, five letters are 5 * 16 / 2 = 40 wide, and the line is 16 * 115 / 100 = 18
  // high, rounded down.
  return {static_cast<int>(CodePoints(utf8) * height / 2), height * 115 / 100};
}

HeadlessApplication& App() {
  // Made at the first call, and the same object for the windows, the painter and the driver.
  static HeadlessApplication app;
  return app;
}

}  // namespace toolkit::headless

namespace toolkit::backend {

NativeApplication& Platform() {
  return headless::App();
}

std::optional<std::string> Tell(std::string_view utf8, bool error, const std::string& /*title*/) {
  // The system's reason why not, as the stream's error left it.
  std::FILE* stream = error ? stderr : stdout;
  errno = 0;
  // The flush belongs to the check: the stream may only buffer the text, and a failed write then
  // shows only here. Where errno was left at 0, the reason given is EIO.
  if (std::fwrite(utf8.data(), 1, utf8.size(), stream) != utf8.size() || std::fflush(stream) != 0) {
    return std::string(std::strerror(errno != 0 ? errno : EIO));
  }
  return std::nullopt;
}

// The languages of the environment, as gettext reads them: LANGUAGE's list first, then the
// locale's.
std::vector<std::string> UserLanguages() {
  std::vector<std::string> languages;
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
    std::istringstream names(list);
    for (std::string name; std::getline(names, name, ':');) {
      // Empty names are skipped: "de::en" gives de and en.
      if (!name.empty()) languages.push_back(name);
    }
  }
  // The first of these that is set and not empty decides, and the rest are not read.
  // LANGUAGE=de:en with only LANG=de_AT.UTF-8 gives de, en, de_AT.UTF-8.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string locale(value);
    // The plain locale asks for no translation, so LANGUAGE's list is dropped too, as gettext
    // does.
    if (locale == "C" || locale == "POSIX") return {};
    languages.push_back(locale);
    break;
  }
  return languages;
}

}  // namespace toolkit::backend
