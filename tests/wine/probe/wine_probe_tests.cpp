// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What cross-built form tests rely on when they run under the harness's Wine: a press made with
// SendInput at a screen point reaches the window there, at the right client point, and a window
// that captures the mouse while a button is held keeps the drag and the release outside itself,
// with GetMessagePos() giving the screen points.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

struct Event {
  UINT message;
  POINT client;  // from lParam
  POINT screen;  // from GetMessagePos()
};

// A borderless window of the test's own that records the mouse messages it gets; it captures
// the mouse on a left press, as the toolkit does.
class RecordingWindow {
 public:
  explicit RecordingWindow(RECT area) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &RecordingWindow::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"LampenringRecordingWindow";
    RegisterClassW(&windowClass);  // fails harmlessly from the second window on
    window_ = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Recording", WS_POPUP,
                              area.left, area.top, area.right - area.left, area.bottom - area.top,
                              nullptr, nullptr, windowClass.hInstance, this);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    Pump([this] { return IsWindowVisible(window_) != FALSE; });
  }
  ~RecordingWindow() { DestroyWindow(window_); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  [[nodiscard]] const std::vector<Event>& Events() const { return events_; }
  [[nodiscard]] bool Got(UINT message) const {
    for (const Event& e : events_) {
      if (e.message == message) return true;
    }
    return false;
  }

  // Handles messages until `done` holds or a few seconds pass; whether it held.
  static bool Pump(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
      const DWORD at = GetMessagePos();
      self->events_.push_back(
          {message,
           {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
           {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))}});
      if (message == WM_LBUTTONDOWN) SetCapture(window);
      if (message == WM_LBUTTONUP) ReleaseCapture();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::vector<Event> events_;
};

// Absolute SendInput coordinates are 1/65536 of the screen, and Windows maps them back by
// truncation: rounding up is what lands on the pixel itself.
LONG Normalised(int pixel, int extent) {
  return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + extent - 1) / extent);
}

void Send(DWORD flags, POINT at = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if ((flags & MOUSEEVENTF_ABSOLUTE) != 0) {
    input.mi.dx = Normalised(at.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(at.y, GetSystemMetrics(SM_CYSCREEN));
  }
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1U);
}

void MoveTo(POINT at) {
  Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
}

TEST(InjectedInput, APressReachesTheWindowAtItsScreenPoint) {
  const RECT area{200, 150, 600, 450};
  // Corners and odd points: an off-by-one in the coordinate mapping shows at once.
  const POINT points[] = {{200, 150}, {599, 449}, {237, 311}, {401, 152}, {555, 333}};
  for (const POINT at : points) {
    SCOPED_TRACE(testing::Message() << "screen point " << at.x << "," << at.y);
    RecordingWindow window(area);
    MoveTo(at);
    Send(MOUSEEVENTF_LEFTDOWN);
    Send(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(RecordingWindow::Pump([&] { return window.Got(WM_LBUTTONUP); }));
    for (const Event& e : window.Events()) {
      if (e.message != WM_LBUTTONDOWN) continue;
      EXPECT_EQ(e.client.x, at.x - area.left);
      EXPECT_EQ(e.client.y, at.y - area.top);
      EXPECT_EQ(e.screen.x, at.x);
      EXPECT_EQ(e.screen.y, at.y);
    }
    EXPECT_TRUE(window.Got(WM_LBUTTONDOWN));
  }
}

TEST(InjectedInput, CaptureKeepsTheDragAndTheReleaseOutsideTheWindow) {
  const RECT area{100, 100, 400, 300};
  RecordingWindow window(area);
  MoveTo({150, 150});
  Send(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(RecordingWindow::Pump([&] { return window.Got(WM_LBUTTONDOWN); }));
  // Far outside the window, right and below, then left of and above it.
  const POINT path[] = {{700, 650}, {900, 800}, {20, 30}};
  for (const POINT at : path) {
    MoveTo(at);
    ASSERT_TRUE(RecordingWindow::Pump([&] {
      const Event& last = window.Events().back();
      return last.message == WM_MOUSEMOVE && last.screen.x == at.x && last.screen.y == at.y;
    })) << "no move to "
        << at.x << "," << at.y << " while the button was held";
    const Event& last = window.Events().back();
    EXPECT_EQ(last.client.x, at.x - area.left);
    EXPECT_EQ(last.client.y, at.y - area.top);
  }
  Send(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(RecordingWindow::Pump([&] { return window.Got(WM_LBUTTONUP); }));
  const Event& up = window.Events().back();
  EXPECT_EQ(up.message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(up.screen.x, 20);
  EXPECT_EQ(up.screen.y, 30);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
