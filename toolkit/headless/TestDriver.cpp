// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The test driver on the headless back end: input handed straight to the form's window as the
// window system would hand it, pixels and shape read from the window's own picture, the message
// answered by setting its answer.
#include <chrono>
#include <cstdlib>
#include <optional>

#include "HeadlessBackend.h"
#include "toolkit/core/Fonts.h"
#include "toolkit/testing/Driver.h"
#include "toolkit/testing/LinuxMemory.h"

namespace toolkit::headless {

namespace {

using testing::Button;
using testing::MouseKind;

// A second press of a button this soon, this near the first, is a double click.
constexpr int kDoubleClickMs = 500;
// In pixels along each axis, the limit itself included.
constexpr int kDoubleClickReach = 4;

TMouseButton ToMouseButton(Button button) {
  switch (button) {
    case Button::Left:
      return mbLeft;
    case Button::Right:
      return mbRight;
    case Button::Middle:
      return mbMiddle;
    case Button::Back:
      return mbExtra1;
    case Button::Forward:
    case Button::Extra:
      break;
  }
  // The forward button and any further ones: a press is a press whichever button made it.
  return mbExtra2;
}

HeadlessWindow& WindowOf(TForm& form) {
  // The cast holds because this back end's NewWindow makes nothing but HeadlessWindows.
  return static_cast<HeadlessWindow&>(form.Native());
}

// One mouse for all forms: the held buttons, the pointer's place and the clock carry over from one
// call to the next, so a button pressed stays held until its release is handed in.
class HeadlessDriver final : public testing::Driver {
 public:
  void Mouse(TForm& form, const testing::MouseInput& input) override {
    HeadlessWindow& window = WindowOf(form);
    backend::WindowEvents& events = window.Events();
    // Only the modifier keys are taken from the input. Button flags come from held_, which follows
    // the presses and releases themselves.
    const TShiftState modifiers = input.modifiers & (ssShift | ssAlt | ssCtrl);
    clock_ += input.msLater;
    // The pointer goes to where a press or a release is, as a mouse moves there first.
    const TPoint at = window.ClientToScreen(input.client);
    // Compared on the screen, so a window that moved under a resting pointer gets a move as well.
    // A Move input is left out because it sends its own below.
    if (input.kind != MouseKind::Move && (at.x != pointer_.x || at.y != pointer_.y)) {
      events.MouseMove(modifiers | held_, input.client);
    }
    pointer_ = at;
    switch (input.kind) {
      case MouseKind::Press: {
        // After a press at 0 ms, one at 499 ms is a double click and one at 500 is not; 4 pixels
        // off still counts, 5 does not.
        const bool twice = last_press_ && last_press_->button == input.button &&
                           clock_ - last_press_->at < kDoubleClickMs &&
                           std::abs(last_press_->where.x - input.client.x) <= kDoubleClickReach &&
                           std::abs(last_press_->where.y - input.client.y) <= kDoubleClickReach;
        // A double click is forgotten at once, so a third quick press is a single one again and a
        // fourth can be double.
        last_press_ =
            twice ? std::nullopt : std::optional<LastPress>({input.button, clock_, input.client});
        // Added before MouseDown, so the press reports its own button as held; a release takes it
        // away before MouseUp, which no longer has it.
        held_ |= backend::ButtonFlag(ToMouseButton(input.button));
        App().SetButtonsHeld(held_);
        // The window has the keyboard before the form hears of the press, so a handler already
        // finds the focus there.
        App().Focus(&window);
        const TShiftState twiceFlag = twice ? TShiftState{ssDouble} : TShiftState{0};
        events.MouseDown(ToMouseButton(input.button), modifiers | held_ | twiceFlag, input.client);
        break;
      }
      case MouseKind::Release:
        held_ &= ~backend::ButtonFlag(ToMouseButton(input.button));
        App().SetButtonsHeld(held_);
        events.MouseUp(ToMouseButton(input.button), modifiers | held_, input.client);
        break;
      case MouseKind::Move:
        events.MouseMove(modifiers | held_, input.client);
        break;
    }
    // One turn, so that the calls now due and the paints this input caused are done when the test
    // goes on. If a handler opens a message, the test gets control back only after something run
    // by the message's own loop has answered it.
    ProcessEvents();
  }

  void Key(TForm& form, TKey key, TShiftState modifiers) override {
    HeadlessWindow& window = WindowOf(form);
    // A key goes to the window with the keyboard, so the form gets the focus first, and the window
    // that had it is told of the loss.
    if (App().Focused() != &window) App().Focus(&window);
    static_cast<void>(window.Events().KeyDown(key, modifiers, false));
    ProcessEvents();
  }

  // A wait of zero never sleeps: only the calls already due run, then the paints.
  void ProcessEvents() override { App().Turn(std::chrono::milliseconds(0)); }

  // There is no window system to wait for: a shown window is painted here and now, and a hidden
  // one gives false at once.
  bool WaitExposed(TForm& form) override {
    HeadlessWindow& window = WindowOf(form);
    if (!window.Visible()) return false;
    window.PaintInvalidated();
    return true;
  }

  testing::Image Pixels(TForm& form) override {
    HeadlessWindow& window = WindowOf(form);
    // Paints what is outstanding first, so the picture is up to date. A hidden window is not
    // painted and gives the pixels it last had.
    window.PaintInvalidated();
    const core::PixelBuffer& pixels = window.Pixels();
    testing::Image image;
    image.width = pixels.Size().width;
    image.height = pixels.Size().height;
    image.pixels.assign(pixels.Pixels().begin(), pixels.Pixels().end());
    // Clears the top byte, so that tests compare only the low 24 bits of each pixel.
    for (std::uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFFU;
    return image;
  }

  std::vector<TRect> Shape(TForm& form) override {
    HeadlessWindow& window = WindowOf(form);
    // With a colour key the shape follows from the pixels, so outstanding paints must be done
    // before it is read.
    window.PaintInvalidated();
    return window.Shape();
  }

  TPoint NativeFramePosition(TForm& form) override { return WindowOf(form).FramePosition(); }
  TCursor Cursor(TForm& form) override { return WindowOf(form).Cursor(); }

  TRect TakePaintedArea(TForm& form) override {
    HeadlessWindow& window = WindowOf(form);
    // Outstanding paints count towards the area, and taking it starts a new one, so two calls in a
    // row give an empty second area if nothing was invalidated between them.
    window.PaintInvalidated();
    return window.TakePainted();
  }

  std::optional<testing::OpenMessage> Message() override {
    const OpenMessage* open = App().Message();
    // An answered message counts as closed, even while ShowMessage has yet to leave its loop.
    if (open == nullptr || open->answer) return std::nullopt;
    testing::OpenMessage message;
    message.title = open->request.title;
    message.text = open->request.text;
    message.frame = open->frame;
    message.informationIcon = open->request.type == mtInformation;
    message.buttons = static_cast<int>(open->request.buttons.size());
    // Holds because ShowMessage makes the frame from the measured text, with a margin.
    message.textWhole = true;
    return message;
  }

  // Only sets the answer: ShowMessage returns when its loop next looks, so the caller's code after
  // the message has not run yet when this returns. A message already answered keeps its first
  // answer.
  void CloseMessage(testing::CloseBy how) override {
    OpenMessage* open = App().Message();
    if (open == nullptr || open->answer) return;
    switch (how) {
      case testing::CloseBy::Return:
      case testing::CloseBy::OkButton:
        open->answer = open->request.defaultButton;
        break;
      case testing::CloseBy::Escape:
      case testing::CloseBy::WindowClose:
        open->answer = open->request.escapeButton;
        break;
    }
  }

  std::optional<std::string> ShownHint() override { return App().Hint(); }

  // The one face this back end has is the one the game carries.
  testing::ResolvedFont Resolve(const TFontSpec& font) override {
    // The height is the one TextExtent reckons with, so it fits the blocks that are painted.
    return {std::string(core::kCarriedFace), core::FontPixelHeight(font), font.Bold};
  }

  bool ResetPeakMemory() override { return testing::ResetLinuxPeakMemory(); }
  long PeakMemoryKiB() override { return testing::LinuxPeakMemoryKiB(); }

 private:
  struct LastPress {
    Button button;
    long long at;
    TPoint where;
  };
  TShiftState held_ = 0;
  TPoint pointer_{-1, -1};  // on the screen
  // The sum of the inputs' msLater, used for double clicks alone. Deferred calls run on the
  // application's steady clock, so a large msLater does not make them due.
  long long clock_ = 0;
  // Empty before the first press and after a double click.
  std::optional<LastPress> last_press_;
};

}  // namespace

}  // namespace toolkit::headless

namespace toolkit::testing {

Driver& TheDriver() {
  static headless::HeadlessDriver driver;
  return driver;
}

}  // namespace toolkit::testing
