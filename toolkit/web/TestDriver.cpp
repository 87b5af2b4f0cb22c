// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The test driver on the web: pointer events made as the browser makes them and dispatched to
// the element the browser's own hit test finds at the point (Driver.js), so that the clip path,
// the stacking and the pointer's capture decide as they do for a player. Pixels are read back
// from the canvas, the open message from the <dialog>.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "WebBackend.h"
#include "toolkit/core/Fonts.h"
#include "toolkit/testing/Driver.h"

extern "C" {
void lr_driver_mouse(int kind, int x, int y, int button, int modifiers);
void lr_driver_key(int id, int key, int modifiers);
int lr_driver_canvas_pixels(int id, std::uint8_t* rgba);
int lr_driver_shape(int id);
void lr_driver_shape_rects(int id, std::int32_t* rects);
void lr_driver_position(int id, std::int32_t* position);
int lr_driver_cursor(int id);
char* lr_driver_message();
void lr_driver_close_message(int how);
char* lr_driver_hint();
int lr_driver_face_loaded(const char* font);
}

namespace toolkit::web {

namespace {

using testing::MouseKind;

FormWindow& WindowOf(TForm& form) {
  return dynamic_cast<FormWindow&>(form.Native());
}

// A string the page made for us, ours to free.
std::optional<std::string> Take(char* text) {
  if (text == nullptr) return std::nullopt;
  std::string taken(text);
  std::free(text);  // NOLINT(cppcoreguidelines-no-malloc)
  return taken;
}

class WebDriver final : public testing::Driver {
 public:
  void Mouse(TForm& form, const testing::MouseInput& input) override {
    FormWindow& window = WindowOf(form);
    const TPoint screen = window.ClientToScreen(input.client);
    const int kind = input.kind == MouseKind::Press ? 1 : input.kind == MouseKind::Release ? 2 : 3;
    if (input.kind != MouseKind::Move && screen != pointer_) {
      // The pointer goes there first, as a mouse takes it.
      lr_driver_mouse(3, screen.x, screen.y, 0, static_cast<int>(input.modifiers));
      App().DispatchQueued();
    }
    pointer_ = screen;
    lr_driver_mouse(kind, screen.x, screen.y, static_cast<int>(input.button),
                    static_cast<int>(input.modifiers));
    App().DispatchQueued();
    LeaveThePageATurn();
  }

  void Key(TForm& form, TKey key, TShiftState modifiers) override {
    lr_driver_key(WindowOf(form).Id(), static_cast<int>(key), static_cast<int>(modifiers));
    App().DispatchQueued();
    LeaveThePageATurn();
  }

  void ProcessEvents() override {
    for (int turn = 0; turn < 2; ++turn) App().Yield(0);
    turn_ = std::chrono::steady_clock::now();
  }

  bool WaitExposed(TForm& form) override {
    FormWindow& window = WindowOf(form);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!window.Visible()) {
      if (std::chrono::steady_clock::now() > end) return false;
      App().Yield(5);
    }
    App().DispatchQueued();
    return true;
  }

  // The window's client in the game's pixels: each of them as the first of the canvas's pixels
  // it covers shows it (all of them, at the page's own scale of 1).
  testing::Image Pixels(TForm& form) override {
    FormWindow& window = WindowOf(form);
    const core::PixelBuffer& painted = window.Painted();
    const TSize picture = painted.Size();
    const TSize size = window.ClientSize();
    testing::Image image{size.width, size.height, {}};
    if (picture.width <= 0 || picture.height <= 0) return image;
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::vector<std::uint32_t> shown(count);
    if (!window.Visible()) {
      // Not on the page: what it would show.
      shown.assign(painted.Pixels().begin(), painted.Pixels().end());
    } else {
      std::vector<std::uint8_t> rgba(count * 4);
      if (lr_driver_canvas_pixels(window.Id(), rgba.data()) == 0) return image;
      const std::uint32_t key = window.Key() ? (*window.Key() & 0x00FFFFFFU) : 0;
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Where the canvas is see-through it shows nothing: what is there is the key.
        shown[i] = p[3] == 0 ? key
                             : (static_cast<std::uint32_t>(p[0]) << 16U) |
                                   (static_cast<std::uint32_t>(p[1]) << 8U) | p[2];
      }
    }
    image.pixels.reserve(static_cast<std::size_t>(size.width) *
                         static_cast<std::size_t>(size.height));
    for (int y = 0; y < size.height; ++y) {
      const int row = std::min(App().ToPicture(y), picture.height - 1);
      for (int x = 0; x < size.width; ++x) {
        const int column = std::min(App().ToPicture(x), picture.width - 1);
        image.pixels.push_back(shown[static_cast<std::size_t>(row) * picture.width + column]);
      }
    }
    return image;
  }

  // The shape in the game's pixels: every one of them that the canvas's shape touches.
  std::vector<TRect> Shape(TForm& form) override {
    FormWindow& window = WindowOf(form);
    static_cast<void>(window.Painted());
    const int count = lr_driver_shape(window.Id());
    const TSize size = window.ClientSize();
    if (count < 0) return {{0, 0, size.width, size.height}};
    std::vector<std::int32_t> flat(static_cast<std::size_t>(count) * 4);
    lr_driver_shape_rects(window.Id(), flat.data());
    const double scale = App().Scale();
    const auto down = [scale](int v) { return static_cast<int>(std::floor(v / scale + 1e-9)); };
    const auto up = [scale](int v) { return static_cast<int>(std::ceil(v / scale - 1e-9)); };
    std::vector<TRect> rects;
    for (std::size_t i = 0; i < flat.size(); i += 4) {
      rects.push_back({down(flat[i]), down(flat[i + 1]), up(flat[i + 2]), up(flat[i + 3])});
    }
    return rects;
  }

  TPoint NativeFramePosition(TForm& form) override {
    std::int32_t position[2] = {};
    lr_driver_position(WindowOf(form).Id(), position);
    return {position[0], position[1]};
  }

  TCursor Cursor(TForm& form) override {
    switch (lr_driver_cursor(WindowOf(form).Id())) {
      case 1:
        return crHandPoint;
      case 2:
        return crCross;
      case 3:
        return crIBeam;
      default:
        return crDefault;
    }
  }

  TRect TakePaintedArea(TForm& form) override { return WindowOf(form).TakePainted(); }

  std::optional<testing::OpenMessage> Message() override {
    const std::optional<std::string> text = Take(lr_driver_message());
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    testing::OpenMessage message;
    std::string frame;
    std::string icon;
    std::string buttons;
    std::getline(lines, message.title);
    std::getline(lines, message.text);
    std::getline(lines, frame);
    std::getline(lines, icon);
    std::getline(lines, buttons);
    std::string whole;
    std::getline(lines, whole);
    std::istringstream(frame) >> message.frame.left >> message.frame.top >> message.frame.right >>
        message.frame.bottom;
    message.informationIcon = icon == "1";
    message.buttons = std::atoi(buttons.c_str());
    message.textWhole = whole == "1";
    return message;
  }

  void CloseMessage(testing::CloseBy how) override {
    int code = 0;
    switch (how) {
      case testing::CloseBy::Return:
        code = 0;
        break;
      case testing::CloseBy::Escape:
        code = 1;
        break;
      case testing::CloseBy::OkButton:
        code = 2;
        break;
      case testing::CloseBy::WindowClose:
        code = 3;
        break;
    }
    lr_driver_close_message(code);
  }

  std::optional<std::string> ShownHint() override { return Take(lr_driver_hint()); }

  testing::ResolvedFont Resolve(const TFontSpec& font) override {
    // Only the carried face, as the page would use it for this font.
    TFontSpec carried = font;
    carried.Underline = false;
    carried.StrikeOut = false;
    std::string css = CssFont(carried);
    css = css.substr(0, css.find(','));
    // The carried face is Liberation Sans, renamed as its licence asks of a subset: the face
    // painted is Liberation Sans whenever the page has it.
    const bool loaded = lr_driver_face_loaded(css.c_str()) != 0;
    return {loaded ? "Liberation Sans" : "", core::FontPixelHeight(font), font.Bold};
  }

  // Each message takes the page some 8 ms, and each event goes through the browser's hit test
  // and its script, some ten times slower than Qt's: a shorter long play, and a storm of games
  // of 2500 events (six in ten reach the pattern stage and its messages) for a minute and a
  // half. A page's wasm has no threads: they would take SharedArrayBuffer and a cross-origin
  // isolated page.
  [[nodiscard]] testing::TestFacts Facts() const override {
    testing::TestFacts facts;
    facts.longPlayPatterns = 2000;
    facts.stormGameEvents = 2500;
    facts.stormTime = std::chrono::seconds(90);
    facts.threads = false;
    facts.pressesFindTheirWindow = true;
    return facts;
  }

  // The wasm's memory only ever grows: its size is its peak, in pages of 64 KiB.
  bool ResetPeakMemory() override {
    peak_ = 0;
    SampleMemory();
    return peak_ > 0;
  }
  void SampleMemory() override {
    peak_ = std::max(peak_, static_cast<long>(__builtin_wasm_memory_size(0) * 64));
  }
  long PeakMemoryKiB() override { return peak_; }

 private:
  // A browser's input events are tasks of its event loop, with the page's other tasks between
  // them; a test that sends thousands in a row leaves the page (and whoever reads its log) a turn
  // now and then, not after each, which would cost a timer's 4 ms every time.
  void LeaveThePageATurn() {
    const auto now = std::chrono::steady_clock::now();
    if (now - turn_ < std::chrono::milliseconds(100)) return;
    App().Yield(0);
    turn_ = std::chrono::steady_clock::now();
  }

  std::chrono::steady_clock::time_point turn_ = std::chrono::steady_clock::now();

  TPoint pointer_{-1, -1};
  long peak_ = 0;
};

}  // namespace

}  // namespace toolkit::web

namespace toolkit::testing {

Driver& TheDriver() {
  static web::WebDriver driver;
  static_cast<void>(web::App());
  return driver;
}

}  // namespace toolkit::testing
