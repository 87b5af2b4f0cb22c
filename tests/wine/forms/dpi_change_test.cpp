// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The board moved to a screen of another DPI, as Windows tells a window of it (WM_DPICHANGED): it
// is drawn at that screen's whole factor where Windows suggests, each of the game's pixels a block
// of the screen's, and it goes on playing in the game's pixels. Windows only: Wine sends no such
// message (one DPI for every screen), so the test sends it as Windows would.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFixture.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <ole2.h>
#include <oleacc.h>

namespace {

using testing_support::Driver;
using testing_support::GameTest;

constexpr std::uint32_t kLampOff = 0xC8C8C8;
constexpr std::uint32_t kLampOn = 0xFFFF00;

#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

// A screen pixel of a window as it shows, 0xRRGGBB.
std::uint32_t Shown(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16U) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8U) | GetBValue(colour);
}

class DpiChangeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(started) || started == RPC_E_CHANGED_MODE);
  }
};

VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  V_VT(&self) = VT_I4;
  V_I4(&self) = CHILDID_SELF;
  return self;
}

TEST_F(DpiChangeTest, AMoveToAScreenOfAnotherDpiRescalesTheBoardInItsOwnPixels) {
  HWND board = reinterpret_cast<HWND>(Board().GetHandle());
  ASSERT_TRUE(Driver().WaitExposed(Board()));
  // Twice the board only where the screen holds it (the Wine session of the high-DPI tests);
  // elsewhere 200 % is drawn at 1x, as at the game's start.
  const bool twiceFits =
      GetSystemMetrics(SM_CXSCREEN) >= 2 * 610 && GetSystemMetrics(SM_CYSCREEN) >= 2 * 560;
  struct Case {
    UINT dpi;
    int factor;
  };
  const Case cases[] = {{192, twiceFits ? 2 : 1}, {144, 1}, {192, twiceFits ? 2 : 1}, {96, 1}};
  int step = 0;
  for (const Case& c : cases) {
    const std::string what = "to " + std::to_string(c.dpi) + " DPI";
    const int f = c.factor;
    RECT suggested{20 + 10 * step, 30 + 5 * step, 0, 0};
    suggested.right = suggested.left + 610 * f;
    suggested.bottom = suggested.top + 560 * f;
    ++step;
    SendMessageW(board, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    GetClientRect(board, &client);
    EXPECT_EQ(client.right, 610 * f) << what;
    EXPECT_EQ(client.bottom, 560 * f) << what;
    RECT frame{};
    GetWindowRect(board, &frame);
    EXPECT_EQ(frame.left, suggested.left) << what;
    EXPECT_EQ(frame.top, suggested.top) << what;
    // The game still has its own size and its place in its own pixels.
    EXPECT_EQ(Board().ClientWidth, 610) << what;
    EXPECT_EQ(Board().ClientHeight, 560) << what;

    Driver().ProcessEvents();
    UpdateWindow(board);
    const toolkit::TPoint lamp = Centre(*Board().Shape2);
    const std::uint32_t before = Shown(board, lamp.x * f, lamp.y * f);
    EXPECT_TRUE(before == kLampOff || before == kLampOn) << what << ": " << std::hex << before;
    for (int dy = 0; dy < f; ++dy) {
      for (int dx = 0; dx < f; ++dx) {
        EXPECT_EQ(Shown(board, lamp.x * f + dx, lamp.y * f + dy), before) << what;
      }
    }
    // A screen reader asks in the screen's pixels: the board's place is its client's, and the
    // lamp is found where it is drawn.
    IAccessible* reader = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(board, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&reader)),
              S_OK)
        << what;
    POINT origin{0, 0};
    ClientToScreen(board, &origin);
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    EXPECT_EQ(reader->accLocation(&left, &top, &width, &height, Self()), S_OK) << what;
    EXPECT_EQ(left, origin.x) << what;
    EXPECT_EQ(top, origin.y) << what;
    EXPECT_EQ(width, 610 * f) << what;
    EXPECT_EQ(height, 560 * f) << what;
    VARIANT found;
    VariantInit(&found);
    EXPECT_EQ(
        reader->accHitTest(origin.x + lamp.x * f + f - 1, origin.y + lamp.y * f + f - 1, &found),
        S_OK)
        << what;
    EXPECT_EQ(V_VT(&found), VT_I4) << what;
    EXPECT_NE(V_I4(&found), CHILDID_SELF) << what << ": the lamp, not the window";
    reader->Release();

    // A press where the lamp is drawn switches its triple.
    const unsigned lit = BoardPattern();
    ClickLamp(Board().Shape5);
    EXPECT_EQ(BoardPattern(), lit ^ testing_support::RingMask(3)) << what;
  }
}

}  // namespace
