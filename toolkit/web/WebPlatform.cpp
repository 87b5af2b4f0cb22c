// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web back end's application: the loop over the page's events, the screen and its scale,
// the window manager, text, the hint and deferred calls. The game blocks where it blocks on the
// desktop (Run, a message): the loop waits on the page with Asyncify, which puts the program's
// stack aside until the page has queued something, so that the game's code stays as it is.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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

std::string CssFont(const TFontSpec& font, double scale) {
  std::string css;
  if (font.Italic) css += "italic ";
  if (font.Bold) css += "bold ";
  // To a thousandth of a pixel, written out by hand: the page carries no formatting of
  // floating-point numbers for this alone.
  const long thousandths = std::lround(core::FontPixelHeight(font) * scale * 1000);
  css += std::to_string(thousandths / 1000);
  if (const long part = thousandths % 1000; part != 0) {
    const std::string digits = std::to_string(1000 + part);
    css += "." + digits.substr(1);
  }
  css += "px ";
  css += kFaces;
  return css;
}

void WebPainter::DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                            std::string_view utf8) {
  if (Clip().Empty() || utf8.empty()) return;
  // At the page's scale the letters are the face's own at that size, not the game's pixels made
  // larger: measured and cut at the device's resolution.
  const std::string css = CssFont(font, Scale());
  const std::string text(utf8);
  const int height = static_cast<int>(core::FontPixelHeight(font) * Scale());
  const TPoint at = ToPicture(topLeft);
  // Room beside the advance for what a glyph's ink reaches past it (a bold face's overhang).
  const int pad = std::max(2, height / 3);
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
  DrawMask({at.x - pad, at.y}, size, mask.data(), colour);
  if (font.Underline || font.StrikeOut) {
    const int thickness = std::max(1, height / 14);
    if (font.Underline) {
      FillPicture(TRect::At({at.x, at.y + extent.ascent + thickness}, {extent.advance, thickness}),
                  colour);
    }
    if (font.StrikeOut) {
      FillPicture(TRect::At({at.x, at.y + extent.ascent * 2 / 3}, {extent.advance, thickness}),
                  colour);
    }
  }
}

WebApplication::WebApplication()
    : calls_([] { return static_cast<long long>(std::floor(lr_now())); },
             [](std::optional<int> ms) { lr_wake(ms ? *ms : -1); }) {
  ReadViewport();
  // Before any window: the page's own scale, which the first window shown may take back.
  scale_ = core::FittingScale({}, device_[0], device_[1], ratio_);
  lr_set_scale(scale_);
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
  const TSize screen = core::ScreenAtScale(device_[0], device_[1], scale_);
  return {0, 0, screen.width, screen.height};
}

TShiftState WebApplication::ButtonsHeld() {
  return static_cast<TShiftState>(lr_buttons()) & backend::kMouseButtonFlags;
}

TSize WebApplication::TextExtent(const TFontSpec& font, std::string_view utf8) {
  const Extent extent = Measure(CssFont(font), utf8);
  return {extent.advance, extent.height};
}

void WebApplication::ShowHint(const std::string& utf8, TPoint pointer, const TRect& workArea) {
  std::int32_t size[2] = {};
  lr_hint_show(utf8.c_str(), size);
  const TPoint at = core::PlaceHint(pointer, {size[0], size[1]}, workArea);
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
  if (!placed_) return;
  // The game's turn is over: where it put its windows is final for now.
  placed_ = false;
  Arrange();
  for (FormWindow* window : FormWindow::All()) window->PaintPending();
}

std::vector<FormWindow*> WebApplication::Shown() const {
  std::vector<FormWindow*> shown;
  for (FormWindow* window : FormWindow::All()) {
    if (window->Visible()) shown.push_back(window);
  }
  return shown;
}

void WebApplication::ReadViewport() {
  std::int32_t size[2] = {};
  double ratio = 1;
  lr_viewport(size, &ratio);
  ratio_ = ratio > 0 && std::isfinite(ratio) ? ratio : 1;
  device_[0] = size[0] * ratio_;
  device_[1] = size[1] * ratio_;
}

void WebApplication::Arrange() {
  const TRect screen = ScreenRect();
  std::vector<FormWindow*> placed;
  for (FormWindow* window : FormWindow::All()) {
    if (window->TakePlaced() && window->Visible()) placed.push_back(window);
  }
  if (placed.empty() || screen.Empty()) return;
  std::vector<TRect> discs;
  TRect all;
  bool whollyOn = true;
  // The viewport in the device's pixels, all of whose pixels the page shows.
  const TRect page{0, 0, static_cast<int>(device_[0]), static_cast<int>(device_[1])};
  for (FormWindow* window : placed) {
    const TRect disc = window->Disc();
    discs.push_back(TRect::At(window->FramePosition() + disc.TopLeft(), disc.Size()));
    all = all.United(discs.back());
    const TRect onPage = window->ShownOnPage();
    whollyOn = whollyOn && onPage.Intersected(page) == onPage;
  }
  placing_.clear();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    placing_.push_back({placed[i], discs[i], placed[i]->Disc().TopLeft()});
  }
  placing_middle_ = {(all.left + all.right) / 2.0 / screen.Width(),
                     (all.top + all.bottom) / 2.0 / screen.Height()};
  // Where the game put them, all of every disc is on the screen: there they stay, exactly.
  if (whollyOn) return;
  // Else they are laid out together, no larger than now: what the game places later is never
  // the cause of a larger game (a new viewport may be).
  const core::DiscLayout layout =
      core::LayOutDiscs(discs, placing_middle_, device_[0], device_[1], std::min(ratio_, scale_));
  placing_middle_ = layout.middle;
  Apply(layout, placed);
}

void WebApplication::Apply(const core::DiscLayout& layout,
                           const std::vector<FormWindow*>& windows) {
  // Where each disc lies in its window, before a new scale makes the windows paint it anew.
  std::vector<TPoint> offsets;
  offsets.reserve(windows.size());
  for (FormWindow* window : windows) offsets.push_back(window->Disc().TopLeft());
  SetScale(layout.scale);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    windows[i]->Place(layout.topLefts.at(i) - offsets[i]);
  }
}

void WebApplication::SetScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  lr_set_scale(scale_);
  for (FormWindow* window : FormWindow::All()) window->Rescale();
  // A hint stands for a pointer that rests; after a change of scale it is at another place.
  HideHint();
}

void WebApplication::Relayout() {
  const TRect before = ScreenRect();
  const double scaleBefore = scale_;
  ReadViewport();
  std::vector<const Placing*> laidOut;
  std::vector<TRect> discs;
  for (const Placing& placing : placing_) {
    if (!placing.window->Visible()) continue;
    laidOut.push_back(&placing);
    discs.push_back(placing.disc);
  }
  if (laidOut.empty()) {
    // Nothing laid out yet: the page's own scale.
    SetScale(core::FittingScale({}, device_[0], device_[1], ratio_));
    KeepMessageOnScreen(scaleBefore);
    return;
  }
  // The discs as the game last placed them, laid out afresh on the new viewport: a turn of the
  // phone and back finds them where they were. A disc the player has put somewhere else keeps
  // its place on the screen as a part of its width and height, at the new scale, and in reach.
  const core::DiscLayout layout =
      core::LayOutDiscs(discs, placing_middle_, device_[0], device_[1], ratio_);
  struct Kept {
    FormWindow* window;
    TRect disc;
    core::ScreenFraction middle;
    std::optional<TPoint> laidOutAt;
  };
  std::vector<Kept> kept;
  for (FormWindow* window : Shown()) {
    const TRect disc = window->Disc();
    const TPoint middle = window->FramePosition() +
                          TPoint{(disc.left + disc.right) / 2, (disc.top + disc.bottom) / 2};
    Kept k{window,
           disc,
           {before.Width() > 0 ? static_cast<double>(middle.x) / before.Width() : 0.5,
            before.Height() > 0 ? static_cast<double>(middle.y) / before.Height() : 0.5},
           std::nullopt};
    const auto found = std::find_if(laidOut.begin(), laidOut.end(),
                                    [window](const Placing* p) { return p->window == window; });
    if (found != laidOut.end() && !window->Dragged()) {
      // As far into the window as when it was placed: its disc's edges, at the nearest of the
      // game's pixels, move by one at one scale or another.
      k.laidOutAt =
          layout.topLefts.at(static_cast<std::size_t>(found - laidOut.begin())) - (*found)->offset;
    }
    kept.push_back(k);
  }
  SetScale(layout.scale);
  const TRect screen = ScreenRect();
  for (const Kept& k : kept) {
    if (k.laidOutAt) {
      k.window->Place(*k.laidOutAt);
      continue;
    }
    const TPoint middle{static_cast<int>(std::lround(k.middle.x * screen.Width())),
                        static_cast<int>(std::lround(k.middle.y * screen.Height()))};
    const TPoint topLeft =
        middle - TPoint{(k.disc.left + k.disc.right) / 2, (k.disc.top + k.disc.bottom) / 2};
    k.window->Place(core::KeepInReach(topLeft, k.disc, screen));
  }
  KeepMessageOnScreen(scaleBefore);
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
std::optional<std::string> Tell(std::string_view utf8, bool error, const std::string& /*title*/) {
  const std::string text(utf8);
  lr_log(text.c_str(), error ? 1 : 0);
  return std::nullopt;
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
