// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// End-to-end testing against a real X server: a private Xvfb (optionally with openbox), the real
// executable, input through XTest, pixels, shapes and stacking asked of the server itself.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace testing_support {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  [[nodiscard]] bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// Polls `condition` until it holds or `timeout` passes; true if it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A window's title (WM_NAME); empty when it has none.
std::string WindowName(_XDisplay* display, unsigned long window);

// A child process with its own environment; killed when this goes out of scope.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // The exit code once the process has ended within `timeout`; nothing if it is still running.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  [[nodiscard]] bool Running();
  // What the process wrote to standard error (and standard output), as far as it came.
  [[nodiscard]] std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string output_file_;
};

// A private X server of its own display number, with a window manager if asked for.
class XServer {
 public:
  explicit XServer(bool windowManager = false, int width = 1280, int height = 1024);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  [[nodiscard]] const std::string& Display() const { return display_; }
  // DISPLAY and a private runtime directory, as a desktop session gives its programs.
  [[nodiscard]] std::vector<std::string> Env() const;

 private:
  void Start(bool windowManager, int width, int height);
  void Stop();
  std::string display_;
  std::string runtime_;
  pid_t xvfb_ = -1;
  std::optional<Process> wm_;
};

// A client connection of the test's own to that server.
class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  using Window = unsigned long;
  // The client window of that title (WM_NAME), if one is mapped.
  std::optional<Window> FindWindow(const std::string& title);
  Window WaitForWindow(const std::string& title,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // A shown top-level window whose _NET_WM_WINDOW_TYPE names this type (a tooltip's, say).
  std::optional<Window> FindWindowOfType(const std::string& type);
  // Every window under the root, one a line, for a failure to show what the screen held.
  std::string Tree();
  // The window's client area in root coordinates.
  Rect Geometry(Window window);
  // The window's frame (the window manager's parent of it, where there is one) in root coordinates.
  Rect FrameGeometry(Window window);
  bool Viewable(Window window);
  // The window's bounding shape, in its own coordinates (the whole window when it has none).
  std::vector<Rect> Shape(Window window);
  // The top-level client window whose visible area holds the root point, if any.
  std::optional<Window> TopLevelAt(int x, int y);
  // The names of the atoms in the window's _NET_WM_STATE.
  std::vector<std::string> NetWmState(Window window);
  // The top-level windows in stacking order, bottom first.
  std::vector<Window> StackingOrder();
  // The top-level (child of the root) that holds `window`.
  Window TopLevelOf(Window window);

  void MoveTo(int x, int y);
  void Press(unsigned button);
  void Release(unsigned button);
  void Click(int x, int y, unsigned button = 1);
  void Key(const std::string& keysym);
  // The screen's colour at a root point, 0xRRGGBB.
  std::uint32_t Pixel(int x, int y);
  // Every pixel of a root area, row by row, 0xRRGGBB.
  std::vector<std::uint32_t> Pixels(const Rect& area);
  // A plain window of the test's own, mapped (and by default shown before this returns), that
  // records the presses it gets.
  Window CreateWindow(const Rect& area, const std::string& title, bool waitUntilShown = true);
  void DestroyWindow(Window window);
  // Whether `window` got a button press within `timeout`.
  bool WaitForButtonPress(Window window,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Asks the window manager to activate the window, as a click on it or a task bar would.
  void Activate(Window window);
  int ScreenWidth();
  int ScreenHeight();
  void Sync();

 private:
  _XDisplay* display_;
};

}  // namespace testing_support
