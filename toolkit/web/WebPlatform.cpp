// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web back end's application: the loop over the page's events, the screen, text, the hint
// and deferred calls. The game blocks where it blocks on the desktop (Run, a message): the loop
// waits on the page with Asyncify, which puts the program's stack aside until the page has
// queued something, so that the game's code stays as it is.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "WebBackend.h"
#include "toolkit/Translations.h"
#include "toolkit/core/Fonts.h"
#include "toolkit/core/Placement.h"
#include "toolkit/core/Scaling.h"

namespace toolkit::web {

namespace {

// The carried face (resources/web/), named first: every browser draws the same. The names after
// it are for a page whose font did not load.
constexpr const char* kFaces = R"("Lampenring Sans", Arial, "Liberation Sans", sans-serif)";

struct Extent {
  int advance = 0;
  int height = 0;
  int ascent = 0;
};

Extent Measure(const std::string& font, std::string_view utf8) {
  const std::string text(utf8);
  std::int32_t values[3] = {};
  lr_text_extent(font.c_str(), text.c_str(), values);
  return {values[0], values[1], values[2]};
}

bool Next(Event& event) {
  static_assert(sizeof(Event) == 8 * sizeof(std::int32_t));
  return lr_next_event(reinterpret_cast<std::int32_t*>(&event)) != 0;
}

}  // namespace

std::string CssFont(const TFontSpec& font) {
  std::string css;
  if (font.Italic) css += "italic ";
  if (font.Bold) css += "bold ";
  css += std::to_string(core::FontPixelHeight(font)) + "px ";
  css += kFaces;
  return css;
}

void WebPainter::DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                            std::string_view utf8) {
  if (Clip().Empty() || utf8.empty()) return;
  const std::string css = CssFont(font);
  const std::string text(utf8);
  // Room beside the advance for what a glyph's ink reaches past it (a bold face's overhang).
  const int pad = std::max(2, core::FontPixelHeight(font) / 3);
  // Measured and cut in one call to the page, into a mask kept for the next line; a second call
  // only for a line larger than any before it.
  static std::vector<std::uint8_t> mask(8192);
  std::int32_t values[3] = {};
  while (lr_text_mask(css.c_str(), text.c_str(), pad, mask.data(), static_cast<int>(mask.size()),
                      values) == 0) {
    mask.resize(static_cast<std::size_t>(values[0] + 2 * pad) *
                static_cast<std::size_t>(values[1]));
  }
  const Extent extent{values[0], values[1], values[2]};
  const TSize size{extent.advance + 2 * pad, extent.height};
  if (size.width <= 0 || size.height <= 0) return;
  DrawMask({topLeft.x - pad, topLeft.y}, size, mask.data(), colour);
  if (font.Underline || font.StrikeOut) {
    const int thickness = std::max(1, core::FontPixelHeight(font) / 14);
    if (font.Underline) {
      FillRect(TRect::At({topLeft.x, topLeft.y + extent.ascent + thickness},
                         {extent.advance, thickness}),
               colour);
    }
    if (font.StrikeOut) {
      FillRect(
          TRect::At({topLeft.x, topLeft.y + extent.ascent * 2 / 3}, {extent.advance, thickness}),
          colour);
    }
  }
}

WebApplication::WebApplication()
    : calls_([] { return static_cast<long long>(std::floor(lr_now())); },
             [](std::optional<int> ms) { lr_wake(ms ? *ms : -1); }) {
  Relayout();
  // The page speaks the game's language: its lang, a message's close button, what it says
  // once the game has ended (its own sentences from before the game runs are pre.js's).
  lr_page_language(Language().c_str(), Translated("Schließen").c_str(),
                   Translated("Das Spiel ist zu Ende.").c_str(),
                   Translated("Noch einmal spielen").c_str());
}

void WebApplication::Run() {
  ++running_;
  const int quits = quits_;
  while (quits_ == quits) Turn();
  --running_;
}

void WebApplication::Quit() {
  // Ends the loop that runs; with none running there is nothing to end.
  if (running_ > 0) ++quits_;
}

std::unique_ptr<backend::NativeWindow> WebApplication::NewWindow(backend::WindowEvents& events) {
  return std::make_unique<FormWindow>(events);
}

TRect WebApplication::ScreenRect() {
  std::int32_t size[2] = {};
  double ratio = 1;
  lr_viewport(size, &ratio);
  // The viewport in the game's pixels: each of them a block of factor x factor of the device's.
  const auto game = [&](int css) {
    return static_cast<int>(std::floor(css * ratio / factor_ + 1e-6));
  };
  return {0, 0, game(size[0]), game(size[1])};
}

TShiftState WebApplication::ButtonsHeld() {
  return static_cast<TShiftState>(lr_buttons()) & backend::kMouseButtonFlags;
}

TSize WebApplication::TextExtent(const TFontSpec& font, std::string_view utf8) {
  const Extent extent = Measure(CssFont(font), utf8);
  return {extent.advance, extent.height};
}

void WebApplication::ShowHint(const std::string& utf8, TPoint screen) {
  std::int32_t size[2] = {};
  lr_hint_show(utf8.c_str(), size);
  const TPoint at = core::PlaceHint(screen, {size[0], size[1]}, WorkArea());
  lr_hint_move(at.x, at.y);
}

void WebApplication::HideHint() {
  lr_hint_hide();
}

void WebApplication::Turn() {
  PaintPending();
  Event event;
  if (!Next(event)) {
    lr_wait();
    if (!Next(event)) return;
  }
  Dispatch(event);
  PaintPending();
}

void WebApplication::DispatchQueued() {
  Event event;
  while (Next(event)) Dispatch(event);
  PaintPending();
}

void WebApplication::Yield(int ms) {
  PaintPending();
  lr_sleep(ms);
  DispatchQueued();
}

void WebApplication::Dispatch(const Event& event) {
  switch (event.kind) {
    case EventKind::Press:
    case EventKind::Release:
    case EventKind::Move:
    case EventKind::Leave:
    case EventKind::Key:
    case EventKind::Focus:
    case EventKind::ReaderPress:
      if (FormWindow* window = FormWindow::Of(event.window)) window->Deliver(event);
      break;
    case EventKind::Wake:
      calls_.RunDue();
      break;
    case EventKind::MessageClosed:
      results_[event.serial] = event.button;
      break;
    case EventKind::Layout:
      Relayout();
      break;
    case EventKind::None:
      break;
  }
}

void WebApplication::PaintPending() {
  for (FormWindow* window : FormWindow::All()) window->PaintPending();
}

void WebApplication::Relayout() {
  std::int32_t size[2] = {};
  double ratio = 1;
  lr_viewport(size, &ratio);
  // The device's pixels to one of the game's, a whole number as on the desktop, and no larger
  // than the board still fits the viewport at.
  const TSize device{static_cast<int>(size[0] * ratio), static_cast<int>(size[1] * ratio)};
  factor_ = core::FittedFactor(core::WholeFactor(ratio), device);
  lr_set_factor(factor_);
}

std::optional<int> WebApplication::OpenMessage() const {
  if (open_.empty()) return std::nullopt;
  return open_.back();
}

WebApplication& App() {
  // Lives until the page goes, as the windows do.
  static auto* const application = new WebApplication();
  return *application;
}

}  // namespace toolkit::web

namespace toolkit::backend {

NativeApplication& Platform() {
  return web::App();
}

// A page has no standard output a player sees: the browser's console.
void Tell(std::string_view utf8, bool error, const std::string& /*title*/) {
  const std::string text(utf8);
  lr_log(text.c_str(), error ? 1 : 0);
}

std::vector<std::string> UserLanguages() {
  // The page's ?lang=, else the browser's languages, one a line.
  std::vector<char> names(1024);
  while (lr_languages(names.data(), static_cast<int>(names.size())) == 0) {
    names.resize(names.size() * 2);
  }
  std::vector<std::string> languages;
  std::string_view rest(names.data());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end != 0) languages.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return languages;
}

}  // namespace toolkit::backend
