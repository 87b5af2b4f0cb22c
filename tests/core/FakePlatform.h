// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A platform of the core tests' own: windows that remember what was asked of them and paint into
// plain pixels, a clock the test moves on, messages answered by the test. It lets the core's own
// rules (which control gets the mouse, hints, a press cut off by a message) be tested without any
// back end.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Deferred.h"
#include "toolkit/core/PixelPainter.h"

namespace core_testing {

using toolkit::TPixel;
using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TSize;

class FakeWindow final : public toolkit::backend::NativeWindow {
 public:
  explicit FakeWindow(toolkit::backend::WindowEvents& events);
  ~FakeWindow() override;

  toolkit::THandle Handle() override { return handle; }
  void SetVisible(bool v) override { visible = v; }
  [[nodiscard]] bool Visible() const override { return visible; }
  TPoint FramePosition() override { return position; }
  void MoveFrame(TPoint p) override { position = p; }
  [[nodiscard]] TSize FrameSize() const override { return size; }
  TPoint ClientToScreen(TPoint client) override { return position + client; }
  [[nodiscard]] TSize ClientSize() const override { return size; }
  void SetClientSize(TSize s) override;
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  void SetBorderless(bool b) override { borderless = b; }
  void SetStayOnTop(bool on) override { stayOnTop = on; }
  void SetColorKey(std::optional<TPixel> k) override { key = k; }
  void Invalidate(const TRect& area) override { invalidated = invalidated.United(area); }
  void Repaint(const TRect& area) override;
  void SetCursor(toolkit::TCursor c) override { cursor = c; }
  void WatchLeave(bool watch) override { watchingLeave = watch; }
  void StandForApplication(const std::string& title) override { listedAs = title; }
  void BelongTo(toolkit::backend::NativeWindow& main) override { owner = &main; }
  void AccessibleChanged(std::size_t id, toolkit::backend::AccessibleChange change) override {
    readerChanges.emplace_back(id, change);
  }
  void TakeKeyboard() override { ++keyboardTaken; }
  void Announce(const std::string& text) override { announced.push_back(text); }

  // Paints what was invalidated, as a platform's next turn would.
  void PaintInvalidated();
  [[nodiscard]] TPixel Pixel(TPoint p) const;

  toolkit::backend::WindowEvents& events;
  toolkit::THandle handle;
  bool visible = false;
  TPoint position;
  TSize size;
  std::string caption;
  bool borderless = false;
  bool stayOnTop = false;
  std::optional<TPixel> key;
  TRect invalidated;
  toolkit::TCursor cursor = toolkit::crDefault;
  bool watchingLeave = false;
  std::optional<std::string> listedAs;  // stands for the application under this title
  toolkit::backend::NativeWindow* owner = nullptr;
  std::vector<std::pair<std::size_t, toolkit::backend::AccessibleChange>> readerChanges;
  int keyboardTaken = 0;               // asked to take the platform's keyboard focus
  std::vector<std::string> announced;  // told to readers of its own accord
  toolkit::core::PixelBuffer pixels;   // the client, 0x00RRGGBB
  int repaints = 0;
};

class FakePlatform final : public toolkit::backend::NativeApplication {
 public:
  static FakePlatform& Get();

  // Nothing but what the core needs; a test sets what it would have.
  [[nodiscard]] toolkit::backend::Capabilities Declared() const override { return declared; }
  void Run() override {}
  void Quit() override { ++quits; }
  std::unique_ptr<toolkit::backend::NativeWindow> NewWindow(
      toolkit::backend::WindowEvents& events) override;
  TRect ScreenRect() override { return screen; }
  TRect WorkArea() override { return workArea; }
  TRect DesktopRect() override {
    TRect desktop;
    for (const toolkit::core::Monitor& monitor : Monitors()) desktop = desktop.United(monitor.rect);
    return desktop;
  }
  toolkit::TShiftState ButtonsHeld() override { return held; }
  int ShowMessage(const toolkit::backend::MessageRequest& request) override;
  TSize TextExtent(const toolkit::TFontSpec& font, std::string_view utf8) override;
  // One monitor, the screen, unless a test gives the desktop more.
  std::vector<toolkit::core::Monitor> Monitors() override {
    if (monitors.empty()) return NativeApplication::Monitors();
    return monitors;
  }
  void ShowHint(const std::string& utf8, TPoint at, const TRect& area) override {
    hint = utf8;
    hintAt = at;
    hintArea = area;
  }
  void HideHint() override { hint.reset(); }
  int CallLater(int ms, std::function<void()> call) override;
  void Cancel(int call) override { calls_->Cancel(call); }
  toolkit::backend::InstanceClaim ActivateRunningInstance(const std::string& name) override {
    askedAsInstance = name;
    return claim;
  }

  FakePlatform();
  // Moves the clock on by `ms`, running what falls due on the way, in order.
  void Advance(int ms);
  // Back to a platform with nothing going on.
  void Reset();

  std::vector<FakeWindow*> windows;
  TRect screen{0, 0, 1280, 1024};
  TRect workArea{0, 0, 1280, 1024};
  toolkit::TShiftState held = 0;
  int quits = 0;
  // Runs while a message is "open"; returns the button pressed. Without one, the first button.
  std::function<int(const toolkit::backend::MessageRequest&)> onMessage;
  std::vector<toolkit::backend::MessageRequest> messages;
  std::vector<toolkit::core::Monitor> monitors;
  std::optional<std::string> hint;
  TPoint hintAt;
  TRect hintArea;
  toolkit::backend::InstanceClaim claim;
  std::optional<std::string> askedAsInstance;
  toolkit::backend::Capabilities declared;

 private:
  long long now_ = 0;
  // The clock is the test's; nothing wakes it but Advance.
  std::unique_ptr<toolkit::core::DeferredCalls> calls_;
};

// The definitions the core finds, by form class; tests put theirs here.
std::map<std::string, std::string>& Definitions();

}  // namespace core_testing
