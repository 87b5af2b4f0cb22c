// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The headless back end: the game with no window system at all, its windows pictures in memory,
// for the form tests on a machine with no screen and for a first look at what a new back end
// has to give (docs/BACKENDS.md).
//
// Implemented features:
//  [x] Windows: their pixels in memory, painted by the core's PixelPainter; frames as placed.
//  [x] A colour key: the shape worked out from the window's own pixels (core::KeyShape).
//  [x] An event loop on the steady clock, deferred calls (core::DeferredCalls), modal messages.
//  [x] Mouse and keys, as the test driver hands them in; double clicks of a quick second press;
//      the keyboard's focus with the window shown, clicked or asked for last.
//  [x] Hints and messages as records the driver reads; a message placed by the core's rule.
//  [ ] Text: each string is a block of its colour as large as its extent; no faces, no glyphs.
//      The extent is Arial's average, so that the forms lay out roughly as they do elsewhere.
//  [ ] Screen readers, stay-on-top, other programs, a second start: there are none.
//  [ ] High DPI: one screen of 1920x1080 game pixels, scale 1.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Deferred.h"
#include "toolkit/core/KeyShape.h"
#include "toolkit/core/PixelPainter.h"

namespace toolkit::headless {

class HeadlessWindow final : public backend::NativeWindow {
 public:
  explicit HeadlessWindow(backend::WindowEvents& events);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  THandle Handle() override { return handle_; }
  void SetVisible(bool visible) override;
  [[nodiscard]] bool Visible() const override { return visible_; }
  TPoint FramePosition() override { return position_; }
  void MoveFrame(TPoint topLeft) override { position_ = topLeft; }
  [[nodiscard]] TSize FrameSize() const override { return pixels_.Size(); }
  TPoint ClientToScreen(TPoint client) override { return position_ + client; }
  [[nodiscard]] TSize ClientSize() const override { return pixels_.Size(); }
  void SetClientSize(TSize size) override;
  void SetCaption(const std::string& /*utf8*/) override {}
  void SetBorderless(bool /*borderless*/) override {}
  void SetStayOnTop(bool /*on*/) override {}
  void SetColorKey(std::optional<TPixel> key) override;
  void Invalidate(const TRect& area) override;
  void Repaint(const TRect& area) override;
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void StandForApplication(const std::string& /*title*/) override {}
  void BelongTo(backend::NativeWindow& /*main*/) override {}
  void TakeKeyboard() override;

  [[nodiscard]] backend::WindowEvents& Events() { return events_; }
  // Paints what was invalidated, as a window system's next turn would.
  void PaintInvalidated();
  [[nodiscard]] const core::PixelBuffer& Pixels() const { return pixels_; }
  [[nodiscard]] std::vector<TRect> Shape() const;
  [[nodiscard]] TCursor Cursor() const { return cursor_; }
  // The union of the areas painted since the last call.
  TRect TakePainted();

 private:
  backend::WindowEvents& events_;
  THandle handle_;
  bool visible_ = false;
  TPoint position_;
  core::PixelBuffer pixels_;
  std::optional<TPixel> key_;
  core::KeyShape shape_;
  TRect invalidated_;
  TRect painted_;
  TCursor cursor_ = crDefault;
};

// The open message, as the driver sees and closes it.
struct OpenMessage {
  backend::MessageRequest request;
  TRect frame;
  std::optional<int> answer;  // set: the message closes with this button (or -1)
};

class HeadlessApplication final : public backend::NativeApplication {
 public:
  HeadlessApplication();

  [[nodiscard]] backend::Capabilities Declared() const override { return {}; }
  void Run() override;
  void Quit() override { quit_ = true; }
  std::unique_ptr<backend::NativeWindow> NewWindow(backend::WindowEvents& events) override {
    return std::make_unique<HeadlessWindow>(events);
  }
  TRect ScreenRect() override { return kScreen; }
  TRect WorkArea() override { return kScreen; }
  TRect DesktopRect() override { return kScreen; }
  TShiftState ButtonsHeld() override { return held_; }
  int ShowMessage(const backend::MessageRequest& request) override;
  TSize TextExtent(const TFontSpec& font, std::string_view utf8) override;
  void ShowHint(const std::string& utf8, TPoint /*pointer*/, const TRect& /*workArea*/) override {
    hint_ = utf8;
  }
  void HideHint() override { hint_.reset(); }
  int CallLater(int ms, std::function<void()> call) override {
    return calls_.Add(ms, std::move(call));
  }
  void Cancel(int call) override { calls_.Cancel(call); }
  backend::InstanceClaim ActivateRunningInstance(const std::string& /*name*/) override {
    return {};
  }

  // One turn of the loop: the calls that are due, then the paints; with `wait`, first until the
  // next call is due (at most that long).
  void Turn(std::chrono::milliseconds wait);
  void SetButtonsHeld(TShiftState held) { held_ = held; }
  // The window with the keyboard, as a window manager gives it: the one shown, clicked or asked
  // for last; nothing once it is hidden.
  void Focus(HeadlessWindow* window);
  [[nodiscard]] HeadlessWindow* Focused() const { return focused_; }
  // A window destroyed: no longer there, and told nothing.
  void Forget(HeadlessWindow& window);
  [[nodiscard]] std::vector<HeadlessWindow*>& Windows() { return windows_; }
  [[nodiscard]] OpenMessage* Message() { return message_; }
  [[nodiscard]] const std::optional<std::string>& Hint() const { return hint_; }

  static constexpr TRect kScreen{0, 0, 1920, 1080};

 private:
  [[nodiscard]] long long Now() const;

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  core::DeferredCalls calls_;
  bool quit_ = false;
  TShiftState held_ = 0;
  std::vector<HeadlessWindow*> windows_;
  OpenMessage* message_ = nullptr;
  HeadlessWindow* focused_ = nullptr;
  std::optional<std::string> hint_;
};

HeadlessApplication& App();

}  // namespace toolkit::headless
