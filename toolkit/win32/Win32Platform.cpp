// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Win32 back end's application: the message loop, and the wake-up of the deferred calls.
#include <memory>
#include <optional>
#include <utility>

#include "Win32Backend.h"
#include "toolkit/core/Deferred.h"

namespace toolkit::win32 {

namespace {

constexpr wchar_t kCallsClass[] = L"LampenringCalls";
constexpr UINT_PTR kWakeTimer = 1;

// The deferred calls' clock: finer than the tick count, whose steps are a timer's 10 to 16 ms.
long long Milliseconds() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<long long>(now.QuadPart / frequency * 1000 +
                                now.QuadPart % frequency * 1000 / frequency);
}

class Win32Application final : public backend::NativeApplication {
 public:
  Win32Application() : calls_(Milliseconds, [this](std::optional<int> ms) { Wake(ms); }) {
    // Before any window: a window made unaware stays so.
    BecomeDpiAware();
    FormWindow::RegisterWindowClass();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = CallsProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kCallsClass;
    RegisterClassExW(&windowClass);
    calls_window_ = CreateWindowExW(0, kCallsClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
    SetWindowLongPtrW(calls_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  void Run() override {
    ++running_;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    --running_;
  }
  // Ends the loop that runs; with none running there is nothing to end (a quit message left in
  // the queue would end the next loop at once, before it showed anything).
  void Quit() override {
    if (running_ > 0) PostQuitMessage(0);
  }

  std::unique_ptr<backend::NativeWindow> NewWindow(backend::WindowEvents& events) override {
    return std::make_unique<FormWindow>(events);
  }

  TRect ScreenRect() override { return SystemScreen(); }
  TRect WorkArea() override { return SystemWorkArea(); }
  TRect DesktopRect() override { return SystemDesktop(); }
  std::vector<core::Monitor> Monitors() override { return SystemMonitors(); }
  TRect WorkAreaOf(const TRect& window) override { return MonitorWorkArea(window); }

  TShiftState ButtonsHeld() override { return KeyboardShiftState() & backend::kMouseButtonFlags; }

  int ShowMessage(const backend::MessageRequest& request) override {
    return win32::ShowMessage(request);
  }

  TSize TextExtent(const TFontSpec& font, std::string_view utf8) override {
    return TextExtentOf(font, utf8);
  }

  void ShowHint(const std::string& utf8, TPoint pointer, const TRect& workArea) override {
    ShowHintWindow(Wide(utf8), pointer, workArea);
  }
  void HideHint() override { HideHintWindow(); }

  int CallLater(int ms, std::function<void()> call) override {
    return calls_.Add(ms, std::move(call));
  }
  void Cancel(int call) override { calls_.Cancel(call); }
  // A Windows desktop; a console only where the program was started from one (Tell).
  [[nodiscard]] backend::Capabilities Declared() const override {
    backend::Capabilities can;
    can.desktopPositions = true;
    can.aboveOtherPrograms = true;
    can.outsideControl = true;
    can.singleInstance = true;
    can.console = true;
    can.screenReaders = true;
    can.systemWindowCalls = true;
    return can;
  }
  backend::InstanceClaim ActivateRunningInstance(const std::string& name) override {
    return ActivateRunning(name);
  }

 private:
  // The wake-up is a timer of a message-only window. A timer comes due only once the queue holds
  // nothing else, so a call "at once" runs after what is already queued: paints, input, the
  // messages of an open dialog; and every loop of the thread dispatches it, a message box's
  // modal loop too.
  void Wake(std::optional<int> ms) {
    if (ms) {
      SetTimer(calls_window_, kWakeTimer, static_cast<UINT>(*ms), nullptr);
    } else {
      KillTimer(calls_window_, kWakeTimer);
    }
  }

  static LRESULT CALLBACK CallsProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wParam, lParam);
    // One-shot: a timer of Windows comes again and again until it is killed.
    KillTimer(window, wParam);
    auto* self = FromInteger<Win32Application*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) self->calls_.RunDue();
    return 0;
  }

  core::DeferredCalls calls_;
  HWND calls_window_ = nullptr;
  int running_ = 0;
};

}  // namespace

TShiftState KeyboardShiftState() {
  // All keys at once: one question to the system instead of one for each.
  BYTE keys[256] = {};
  if (GetKeyboardState(keys) == FALSE) return 0;
  const auto down = [&keys](int key) { return (keys[static_cast<std::size_t>(key)] & 0x80U) != 0; };
  TShiftState state = 0;
  if (down(VK_SHIFT)) state |= ssShift;
  if (down(VK_MENU)) state |= ssAlt;
  if (down(VK_CONTROL)) state |= ssCtrl;
  for (const MouseButtonMessages& button : kMouseButtonMessages) {
    if (down(button.key)) state |= button.held;
  }
  return state;
}

}  // namespace toolkit::win32

namespace toolkit::backend {

NativeApplication& Platform() {
  // Lives until the process ends, as the windows do.
  static auto* const application = new win32::Win32Application();
  return *application;
}

}  // namespace toolkit::backend
