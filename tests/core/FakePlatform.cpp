// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core tests' platform: see FakePlatform.h.
#include "core/FakePlatform.h"

#include <algorithm>

#include "toolkit/core/Definitions.h"

namespace core_testing {

namespace {

// Paints into the window's own pixels: what the core asks for, exactly.
class FakePainter final : public toolkit::core::PixelPainter {
 public:
  // The view is taken when the painter is made, so a painter serves one repaint;
  // FakeWindow::Repaint makes a new one each time, after any resize of the pixels.
  explicit FakePainter(FakeWindow& window) : PixelPainter(window.pixels.View()) {}
  // Text as a block of its colour, as large as the platform says the text is.
  void DrawString(TPoint topLeft, const toolkit::TFontSpec& font, TPixel colour,
                  std::string_view utf8) override {
    // No glyphs are drawn: "abc" in a font of Height -12 becomes a solid block 21 wide and 15
    // high, which a test can find with Pixel.
    FillRect(TRect::At(topLeft, FakePlatform::Get().TextExtent(font, utf8)), colour);
  }
};

}  // namespace

// The handle is counted before the window joins the list: with none open it is 0x1000, with one
// open 0x1001.
FakeWindow::FakeWindow(toolkit::backend::WindowEvents& e)
    : events(e), handle(0x1000 + FakePlatform::Get().windows.size()) {
  FakePlatform::Get().windows.push_back(this);
}

// The platform's list holds plain pointers and owns nothing, so a window must take itself out
// before it is gone.
FakeWindow::~FakeWindow() {
  std::erase(FakePlatform::Get().windows, this);
}

// Size and pixels must change together, because Repaint clips to the size and the painter writes
// into the pixels.
void FakeWindow::SetClientSize(TSize s) {
  size = s;
  pixels.Resize(s);
}

void FakeWindow::Repaint(const TRect& area) {
  ++repaints;
  FakePainter painter(*this);
  // The core is never asked to paint outside the client: in a window of 50 by 40, an area from
  // (40, 30) to (60, 60) ends at (50, 40).
  events.Paint(painter, area.Intersected({0, 0, size.width, size.height}));
}

void FakeWindow::PaintInvalidated() {
  if (invalidated.Empty()) return;
  const TRect area = invalidated;
  // Cleared before painting, so that what Paint itself invalidates is kept for the next call.
  invalidated = {};
  Repaint(area);
}

TPixel FakeWindow::Pixel(TPoint p) const {
  return pixels.At(p);
}

FakePlatform& FakePlatform::Get() {
  static FakePlatform platform;
  return platform;
}

std::unique_ptr<toolkit::backend::NativeWindow> FakePlatform::NewWindow(
    toolkit::backend::WindowEvents& events) {
  return std::make_unique<FakeWindow>(events);
}

int FakePlatform::ShowMessage(const toolkit::backend::MessageRequest& request) {
  // Recorded before the answer is asked for, so onMessage can already find its own request at the
  // end of the list.
  messages.push_back(request);
  return onMessage ? onMessage(request) : 0;
}

TSize FakePlatform::TextExtent(const toolkit::TFontSpec& font, std::string_view utf8) {
  // The sign of Height is dropped and 0 counts as 12: -12 gives 12, 0 gives 12, 20 gives 20.
  const int height = font.Height < 0 ? -font.Height : (font.Height == 0 ? 12 : font.Height);
  // Width counts bytes, not characters: "ö" is two bytes in UTF-8 and so 14 wide.
  return {static_cast<int>(utf8.size()) * 7, height + 3};
}

// The wake-up request is ignored, since Advance asks NextDue itself.
FakePlatform::FakePlatform()
    : calls_(std::make_unique<toolkit::core::DeferredCalls>([this] { return now_; },
                                                            [](std::optional<int> /*ms*/) {})) {}

int FakePlatform::CallLater(int ms, std::function<void()> call) {
  return calls_->Add(ms, std::move(call));
}

void FakePlatform::Advance(int ms) {
  const long long until = now_ + ms;
  for (auto next = calls_->NextDue(); next && *next <= until; next = calls_->NextDue()) {
    // The clock stands at each call's own time while it runs, so a call due at 30 that asks for
    // another 50 later gets it at 80, still within an Advance(100) from 0. The maximum keeps an
    // overdue call from turning the clock back.
    now_ = std::max(now_, *next);
    calls_->RunDue();
  }
  now_ = until;
}

void FakePlatform::Reset() {
  // A new queue drops every call still waiting. The clock keeps its time, and open windows stay
  // listed.
  calls_ = std::make_unique<toolkit::core::DeferredCalls>([this] { return now_; },
                                                          [](std::optional<int> /*ms*/) {});
  held = 0;
  quits = 0;
  onMessage = nullptr;
  messages.clear();
  hint.reset();
  claim = {};
  askedAsInstance.reset();
  declared = {};
  screen = workArea = {0, 0, 1280, 1024};
  monitors.clear();
}

std::map<std::string, std::string>& Definitions() {
  static std::map<std::string, std::string> definitions;
  return definitions;
}

}  // namespace core_testing

namespace toolkit::backend {
NativeApplication& Platform() {
  return core_testing::FakePlatform::Get();
}
// A platform that asks for nothing in particular: the game's own language, until a test sets
// another (SetLanguage).
std::vector<std::string> UserLanguages() {
  return {};
}
}  // namespace toolkit::backend

std::optional<std::string_view> toolkit::core::FindDefinition(std::string_view formClass) {
  const auto found = core_testing::Definitions().find(std::string(formClass));
  if (found == core_testing::Definitions().end()) return std::nullopt;
  // The view points into the map's own string, so it holds only until a test changes or removes
  // that entry.
  return found->second;
}

std::vector<std::string_view> toolkit::core::AllDefinitions() {
  std::vector<std::string_view> all;
  for (const auto& [formClass, definition] : core_testing::Definitions()) all.push_back(definition);
  return all;
}
