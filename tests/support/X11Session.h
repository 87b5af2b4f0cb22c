// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// End-to-end testing against a real X server: a private Xvfb (optionally with a window manager of
// one of the big desktops), the real executable, input through XTest, pixels, shapes and stacking
// asked of the server itself.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/Screen.h"

struct _XDisplay;

namespace testing_support {

// Whether a point lies in a shape as XClient::Shape reads it.
inline bool InShape(const std::vector<Rect>& shape, int x, int y) {
  return std::any_of(shape.begin(), shape.end(), [&](const Rect& r) { return r.Contains(x, y); });
}

// Which pixels of a window of that size its shape holds, row by row.
std::vector<bool> ShapeMask(const std::vector<Rect>& shape, int width, int height);

// Every pixel of an area of a window (or the root), row by row, 0xRRGGBB; none where the server
// cannot give them.
std::vector<std::uint32_t> ReadPixels(_XDisplay* display, unsigned long drawable, const Rect& area);

// A window's title (WM_NAME); empty when it has none.
std::string WindowName(_XDisplay* display, unsigned long window);

// A child process with its own environment; killed when this goes out of scope. One that leads a
// process group of its own takes everything it started along (a session bus and the services
// that bus started, say), which would otherwise outlive it.
class Process {
 public:
  enum class Group { Shared, Own };
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
          Group group = Group::Shared);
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
  Group group_ = Group::Shared;
  std::optional<int> status_;
  std::string output_file_;
};

// The window managers a test can run the game under: openbox, and those of GNOME (mutter, as
// `mutter --x11`), KDE (kwin_x11) and the classic GNOME desktop (metacity).
enum class WindowManager { NoManager, Openbox, Mutter, KWin, Metacity };

// "none", "openbox", "mutter", "kwin" or "metacity": fit for a test's name.
std::string Name(WindowManager windowManager);

// A private X server of its own display number, with a window manager if asked for. The window
// manager runs on a session bus of its own, with a home of its own (nothing of it is written to
// the user's), and the server is handed out only once that window manager manages windows.
class XServer {
 public:
  // Openbox, or none.
  explicit XServer(bool windowManager = false, int width = 1280, int height = 1024);
  // `resources` become the server's resource database (what xrdb loads: "Xft.dpi: 192", say)
  // before any client connects.
  explicit XServer(WindowManager windowManager, int width = 1280, int height = 1024,
                   const std::string& resources = {});
  // A screen unlike a desktop's of today: of fewer bits a pixel (16 as remote sessions use, 8 of
  // a palette). (Xvfb cannot do without SHAPE: HidingProxy.h.)
  struct Odd {
    int depth = 24;
  };
  // `monitors`: the screen split into monitors of these places (RandR's monitors, which Qt
  // takes as its screens and Xinerama's clients as its heads), the first the primary one.
  XServer(WindowManager windowManager, int width, int height, const std::string& resources, Odd odd,
          const std::vector<Rect>& monitors = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  [[nodiscard]] const std::string& Display() const { return display_; }
  // DISPLAY and a private runtime directory, as a desktop session gives its programs.
  [[nodiscard]] std::vector<std::string> Env() const;
  [[nodiscard]] WindowManager Manager() const { return manager_; }
  // From the window manager's start until it managed a window of the test's own.
  [[nodiscard]] std::chrono::milliseconds ManagerStartup() const { return startup_; }
  // What the window manager has written so far, for a failure to show.
  [[nodiscard]] std::string ManagerOutput() const;

 private:
  void Start(int width, int height, const std::string& resources, Odd odd,
             const std::vector<Rect>& monitors);
  void StartManager();
  void Stop();
  WindowManager manager_ = WindowManager::NoManager;
  std::string display_;
  std::string runtime_;
  pid_t xvfb_ = -1;
  std::optional<Process> wm_;
  std::chrono::milliseconds startup_{0};
};

// A client connection of the test's own to that server.
class XClient final : public Screen {
 public:
  explicit XClient(const std::string& display);
  ~XClient() override;
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  XClient(XClient&&) = delete;
  XClient& operator=(XClient&&) = delete;

  // The client window of that title (WM_NAME), if one is mapped.
  std::optional<Window> FindWindow(const std::string& title) override;
  Window WaitForWindow(const std::string& title,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) override;
  // Every mapped client window of that title (WM_NAME), as many as there are.
  std::vector<Window> FindWindows(const std::string& title);
  // A shown top-level window whose _NET_WM_WINDOW_TYPE names this type (a tooltip's, say).
  std::optional<Window> FindWindowOfType(const std::string& type);
  // Every window under the root, one a line, for a failure to show what the screen held.
  std::string Tree();
  // The window's client area in root coordinates.
  Rect Geometry(Window window) override;
  // The window's frame (the window manager's parent of it, where there is one) in root coordinates.
  Rect FrameGeometry(Window window);
  bool Viewable(Window window) override;
  // The window's bounding shape, in its own coordinates (the whole window when it has none).
  std::vector<Rect> Shape(Window window);
  // The top-level client window whose visible area holds the root point, if any.
  std::optional<Window> TopLevelAt(int x, int y) override;
  // The names of the atoms in the window's _NET_WM_STATE.
  std::vector<std::string> NetWmState(Window window);
  // The names of the atoms in an atom-list property of the window (_NET_WM_ALLOWED_ACTIONS, say).
  std::vector<std::string> AtomNames(Window window, const std::string& property);
  // The window manager's frame extents around a client, _NET_FRAME_EXTENTS: left, right, top,
  // bottom, the part of its frame that is drawn (a frame window may reach further, invisibly).
  std::optional<std::array<long, 4>> FrameExtents(Window window);
  // The frame as the player sees it, in root coordinates: the client grown by the frame extents
  // where the window manager tells them, else the frame window.
  Rect VisibleFrame(Window window);
  // The process that shows the window, as its client tells (_NET_WM_PID), if it tells.
  std::optional<long> WindowPid(Window window);
  // The name the window manager gives itself (_NET_WM_NAME of its _NET_SUPPORTING_WM_CHECK
  // window); empty while none has announced itself.
  std::string WindowManagerName();
  // The top-level windows in stacking order, bottom first.
  std::vector<Window> StackingOrder();
  // The top-level (child of the root) that holds `window`.
  Window TopLevelOf(Window window);

  void MoveTo(int x, int y) override;
  void Press(unsigned button) override;
  void Release(unsigned button) override;
  void Click(int x, int y, unsigned button = 1) override;
  void Key(const std::string& keysym) override;
  void HoldKey(const std::string& keysym, int repeats) override;
  bool HasKeyboard(Window window) override;
  // The screen's colour at a root point, 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) override;
  // Every pixel of a root area, row by row, 0xRRGGBB.
  std::vector<std::uint32_t> Pixels(const Rect& area) override;
  // Read off the window itself: under a compositing manager its own pixmap, else the screen.
  std::vector<std::uint32_t> DrawnAt(Window window, const std::vector<Point>& points) override;
  // A plain window of the test's own in one colour (0xRRGGBB), mapped (and by default shown before
  // this returns), that records the presses it gets.
  Window CreateWindow(const Rect& area, const std::string& title, bool waitUntilShown = true,
                      std::uint32_t colour = 0x336699) override;
  // Any window of any client, as a window tool's "close" (xdotool windowclose) does it.
  void DestroyWindow(Window window) override;
  // As a window tool's "unmap" does it: the window withdrawn from the screen behind its owner's
  // back.
  void Unmap(Window window);
  // Takes the selection of that name for a window of this client's own, as any client may;
  // whether it has it then.
  bool TakeSelection(const std::string& selection);
  // The window that owns the selection of that name now; 0 for none.
  Window SelectionOwner(const std::string& selection);
  // Whether `window` got a button press within `timeout`.
  bool WaitForButtonPress(Window window,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) override;
  // Asks the window manager to activate the window, as a click on it or a task bar would.
  void Activate(Window window) override;
  // Asks the window manager to minimise the window, as its minimise button does (ICCCM
  // WM_CHANGE_STATE to IconicState).
  void Iconify(Window window);
  // Asks the window manager to add a state to the window's _NET_WM_STATE, or take it away
  // ("_NET_WM_STATE_SHADED", say), as a task bar or the window's menu does.
  void RequestState(Window window, const std::string& state, bool on);
  // The client window the window manager has made the active one (_NET_ACTIVE_WINDOW), if any.
  std::optional<Window> ActiveWindow();
  int ScreenWidth() override;
  // Bits a pixel of the screen.
  int ScreenDepth() override;
  int ScreenHeight() override;
  void Sync() override;

 private:
  _XDisplay* display_;
};

}  // namespace testing_support
