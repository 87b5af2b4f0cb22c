// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The core tests' platform: see FakePlatform.h.
#include "core/FakePlatform.h"

#include <algorithm>

#include "toolkit/core/Definitions.h"

namespace core_testing {

namespace {

// Paints into the window's own pixels: what the core asks for, exactly.
class PixelPainter final : public toolkit::backend::Painter {
 public:
  explicit PixelPainter(FakeWindow& window) : window_(window) {}
  void SetClip(const TRect& clip) override {
    clip_ = clip.Intersected({0, 0, window_.size.width, window_.size.height});
  }
  void FillRect(const TRect& area, TPixel colour) override {
    const TRect r = area.Intersected(clip_);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) Put({x, y}, colour);
    }
  }
  void DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) override {
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < width; ++x) {
        const TPixel p = pixels[y * width + x];
        const TPoint at = topLeft + TPoint{x, y};
        if ((p >> 24U) != 0 && clip_.Contains(at)) Put(at, p);
      }
    }
  }
  // Text as a block of its colour, as large as the platform says the text is.
  void DrawString(TPoint topLeft, const toolkit::TFontSpec& font, TPixel colour,
                  std::string_view utf8) override {
    FillRect(TRect::At(topLeft, FakePlatform::Get().TextExtent(font, utf8)), colour);
  }

 private:
  void Put(TPoint p, TPixel colour) {
    window_.pixels.at(static_cast<std::size_t>(p.y * window_.size.width + p.x)) = colour;
  }
  FakeWindow& window_;
  TRect clip_;
};

}  // namespace

FakeWindow::FakeWindow(toolkit::backend::WindowEvents& e)
    : events(e), handle(0x1000 + FakePlatform::Get().windows.size()) {
  FakePlatform::Get().windows.push_back(this);
}

FakeWindow::~FakeWindow() {
  std::erase(FakePlatform::Get().windows, this);
}

void FakeWindow::SetClientSize(TSize s) {
  size = s;
  pixels.assign(static_cast<std::size_t>(std::max(s.width, 0) * std::max(s.height, 0)), 0);
}

void FakeWindow::Repaint(const TRect& area) {
  ++repaints;
  PixelPainter painter(*this);
  events.Paint(painter, area.Intersected({0, 0, size.width, size.height}));
}

void FakeWindow::PaintInvalidated() {
  if (invalidated.Empty()) return;
  const TRect area = invalidated;
  invalidated = {};
  Repaint(area);
}

TPixel FakeWindow::Pixel(TPoint p) const {
  return pixels.at(static_cast<std::size_t>(p.y * size.width + p.x)) & 0xFFFFFFU;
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
  messages.push_back(request);
  return onMessage ? onMessage(request) : 0;
}

TSize FakePlatform::TextExtent(const toolkit::TFontSpec& font, std::string_view utf8) {
  const int height = font.Height < 0 ? -font.Height : (font.Height == 0 ? 12 : font.Height);
  return {static_cast<int>(utf8.size()) * 7, height + 3};
}

int FakePlatform::CallLater(int ms, std::function<void()> call) {
  const int id = ++last_call_;
  calls_.emplace(id, Call{now_ + ms, std::move(call)});
  return id;
}

void FakePlatform::Advance(int ms) {
  const long long until = now_ + ms;
  while (true) {
    auto next = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->second.due <= until && (next == calls_.end() || it->second.due < next->second.due)) {
        next = it;
      }
    }
    if (next == calls_.end()) break;
    now_ = std::max(now_, next->second.due);
    const std::function<void()> run = std::move(next->second.run);
    calls_.erase(next);
    run();
  }
  now_ = until;
}

void FakePlatform::Reset() {
  calls_.clear();
  held = 0;
  quits = 0;
  onMessage = nullptr;
  messages.clear();
  hint.reset();
  anotherInstanceRuns = false;
  askedAsInstance.reset();
  screen = workArea = {0, 0, 1280, 1024};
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
}  // namespace toolkit::backend

std::optional<std::string_view> toolkit::core::FindDefinition(std::string_view formClass) {
  const auto found = core_testing::Definitions().find(std::string(formClass));
  if (found == core_testing::Definitions().end()) return std::nullopt;
  return found->second;
}

std::vector<std::string_view> toolkit::core::AllDefinitions() {
  std::vector<std::string_view> all;
  for (const auto& [formClass, definition] : core_testing::Definitions()) all.push_back(definition);
  return all;
}
