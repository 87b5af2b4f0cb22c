// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A screen as an end-to-end test sees it, whatever shows it: an X server (XClient) or a browser's
// page (a player of the web build's own). Its windows, their places and pixels, input through the
// devices a player has, and a window of the test's own to see what falls through the discs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/Budget.h"

namespace testing_support {

struct Point {
  int x;
  int y;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  [[nodiscard]] bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// Polls `condition` until it holds or the budget for `timeout` passes; true if it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Positions are the screen's pixels (device pixels), from its top-left corner.
class Screen {
 public:
  using Window = unsigned long;
  Screen() = default;
  virtual ~Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  Screen(Screen&&) = delete;
  Screen& operator=(Screen&&) = delete;

  // The window of that title that is shown, if one is.
  virtual std::optional<Window> FindWindow(const std::string& title) = 0;
  virtual Window WaitForWindow(const std::string& title,
                               std::chrono::milliseconds timeout = std::chrono::seconds(10)) = 0;
  // The window's client area.
  virtual Rect Geometry(Window window) = 0;
  virtual bool Viewable(Window window) = 0;
  // The window that takes what the pointer does at that point, if any.
  virtual std::optional<Window> TopLevelAt(int x, int y) = 0;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // Bits a pixel of the screen.
  virtual int ScreenDepth() = 0;

  // Buttons as X numbers them: 1 left, 2 middle, 3 right, 8 back, 9 forward.
  virtual void MoveTo(int x, int y) = 0;
  virtual void Press(unsigned button) = 0;
  virtual void Release(unsigned button) = 0;
  virtual void Click(int x, int y, unsigned button = 1) = 0;
  // A key pressed and let go, by its X keysym name ("Tab", "Return", "space", "Right", "F6").
  virtual void Key(const std::string& keysym) = 0;
  // A key pressed and held until the window with the keyboard has had at least `repeats` of
  // the keyboard's own repeats of it (as a held key sends them), then let go.
  virtual void HoldKey(const std::string& keysym, int repeats) = 0;
  // Whether a key typed now goes to the window: the window system has given it the keyboard.
  virtual bool HasKeyboard(Window window) = 0;
  // Everything sent has arrived.
  virtual void Sync() = 0;

  // The screen's colour at a point, 0xRRGGBB; every pixel of an area, row by row.
  virtual std::uint32_t Pixel(int x, int y) = 0;
  virtual std::vector<std::uint32_t> Pixels(const Rect& area) = 0;
  // The colours at several points, seen at one moment where the screen can (one picture of a
  // page), else one after the other.
  virtual std::vector<std::uint32_t> PixelsAt(const std::vector<Point>& points) {
    std::vector<std::uint32_t> colours;
    colours.reserve(points.size());
    for (const Point& p : points) colours.push_back(Pixel(p.x, p.y));
    return colours;
  }
  // The colours at those points as the window itself has drawn them: the game's answer, which a
  // compositing window manager puts on the screen in its own time. Where the screen can tell
  // only what it shows, what it shows.
  virtual std::vector<std::uint32_t> DrawnAt(Window /*window*/, const std::vector<Point>& points) {
    return PixelsAt(points);
  }

  // A plain window of the test's own in one colour (0xRRGGBB), below the game's, that records
  // the presses it gets.
  virtual Window CreateWindow(const Rect& area, const std::string& title,
                              bool waitUntilShown = true, std::uint32_t colour = 0x336699) = 0;
  virtual void DestroyWindow(Window window) = 0;
  // Whether `window` got a button press within `timeout`.
  virtual bool WaitForButtonPress(Window window,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) = 0;
  // As a click on it or a task bar activates it.
  virtual void Activate(Window window) = 0;
};

}  // namespace testing_support
