// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The test X server and its window managers, the processes a test starts, and the test's own
// client connection: what it asks of the server and the input it gives through XTest.
#include "support/X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

// Runs a private Xvfb display for a test, with or without a window manager on it, and lets the
// test look at that display and act on it. Process forks a program, catches its output in a
// temporary file and kills it on destruction. XServer starts the display first, then monitors,
// resources and the manager, each needing the one before, and hands out the environment that
// points programs at it. XClient is a separate connection that polls window state and sends input.
// Opening one replaces Xlib's error handler for the whole process, so failed requests show up as
// empty or zero results.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace testing_support {

namespace {

// Keyed by the name before '=', so an entry in extra replaces the inherited one instead of
// standing beside it, and the last of several duplicates wins: PATH=/a followed by PATH=/b leaves
// PATH=/b. The result comes out sorted by name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    vars[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& entry : extra) vars[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> merged;
  merged.reserve(vars.size());
  for (auto& [name, entry] : vars) merged.push_back(entry);
  return merged;
}

// The pointers lead into the given strings, which must therefore outlive the result and stay
// unchanged while it is in use. The closing null is how execve finds the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

// Gives one flag per pixel, row by row, so pixel (x, y) is at y * width + x. Rectangles are
// clipped to the mask and may overlap: with a width of 10, the rectangle {-2, 1, 5, 1} sets x 0 to
// 2 of row 1, the indices 10 to 12.
std::vector<bool> ShapeMask(const std::vector<Rect>& shape, int width, int height) {
  std::vector<bool> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (const Rect& r : shape) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, height); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, width); ++x) {
        mask.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) = true;
      }
    }
  }
  return mask;
}

// ---------------------------------------------------------------------------------------------
// Process

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 Group group)
    : group_(group) {
  // mkstemp writes the final name over the X's, so this has to be a writable array. The name is
  // kept for Output() and for the destructor's unlink.
  char name[] = "/tmp/lampenring-test-output-XXXXXX";
  const int out = mkstemp(name);
  if (out < 0) throw std::runtime_error("cannot create an output file");
  output_file_ = name;
  // Everything execve needs is built before the fork. The child then makes only system calls, and
  // cannot hang on an allocator lock that another thread held at the moment of the fork.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(extraEnv);
  std::vector<char*> cargs = CStrings(args);
  std::vector<char*> cenv = CStrings(env);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (group == Group::Own) setpgid(0, 0);
    // Both streams share one open file and thus one write position, so normal output and errors
    // land in the order they were written and do not overwrite each other.
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    // execve does not search PATH, so the first argument must be a path to the program, and argv
    // must not be empty.
    execve(cargs.front(), cargs.data(), cenv.data());
    // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied from
    // the test, which must not run twice; the parent sees the failure as exit status 127.
    _exit(127);
  }
  // Here as well as in the child: whichever runs first, the group exists before anything is
  // killed.
  if (group == Group::Own) setpgid(pid_, pid_);
  close(out);
}

Process::~Process() {
  // The group goes first, while its leader (at worst a zombie) still holds the group's number.
  if (pid_ > 0 && group_ == Group::Own) kill(-pid_, SIGKILL);
  // Once status_ is set the child has been reaped and its number may belong to another process, so
  // it is neither killed nor waited for again.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this wait ends, and it leaves no zombie behind.
    waitpid(pid_, &status, 0);
  }
  if (!output_file_.empty()) unlink(output_file_.c_str());
}

// Polls Running(), which stores the status as soon as the child has ended. On a timeout the result
// is empty and the process goes on running, until the destructor at the latest.
std::optional<int> Process::WaitForExit(std::chrono::milliseconds timeout) {
  WaitUntil([this] { return !Running(); }, timeout);
  return status_;
}

// Asks without blocking, and reaps the child when it has ended. The status can be collected only
// once, so it is kept in status_ and later calls answer from there.
bool Process::Running() {
  if (status_) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    // An exit status is taken as it is, and a death by signal becomes 128 plus the signal's
    // number, as shells report it: exit(3) gives 3, SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

// Reads the file anew by its name, so it also works while the process is still running and then
// gives what has been written so far. Text still in the program's own buffers is not in it.
std::string Process::Output() const {
  std::ifstream in(output_file_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------------------------------------
// XServer

std::string Name(WindowManager windowManager) {
  // There is no default label, so a compiler can warn when an enumerator has no case here.
  switch (windowManager) {
    case WindowManager::NoManager:
      return "none";
    case WindowManager::Openbox:
      return "openbox";
    case WindowManager::Mutter:
      return "mutter";
    case WindowManager::KWin:
      return "kwin";
    case WindowManager::Metacity:
      return "metacity";
  }
  return "unknown";
}

namespace {

// The programs are given by full path because Process does not search PATH. NoManager yields an
// empty command, which Process could not run; Start() calls StartManager() only for the other
// values.
std::vector<std::string> ManagerCommand(WindowManager windowManager) {
  // The desktops' own window managers expect a session bus, each a bus of its own here: they
  // start services on it (kwin its shortcuts daemon), and the bus ends with them.
  const std::vector<std::string> bus = {"/usr/bin/dbus-run-session", "--"};
  // Puts the bus launcher in front, so {"/usr/bin/kwin_x11", "--replace"} becomes
  // {"/usr/bin/dbus-run-session", "--", "/usr/bin/kwin_x11", "--replace"}. The "--" keeps the
  // launcher from reading the manager's options as its own.
  const auto on = [&](std::vector<std::string> command) {
    command.insert(command.begin(), bus.begin(), bus.end());
    return command;
  };
  switch (windowManager) {
    case WindowManager::NoManager:
      break;
    case WindowManager::Openbox:
      return {"/usr/bin/openbox", "--sm-disable"};
    case WindowManager::Mutter:
      return on({"/usr/bin/mutter", "--x11", "--replace", "--sm-disable"});
    case WindowManager::KWin:
      return on({"/usr/bin/kwin_x11", "--replace"});
    case WindowManager::Metacity:
      return on({"/usr/bin/metacity", "--replace", "--sm-disable"});
  }
  return {};
}

}  // namespace

XServer::XServer(bool windowManager, int width, int height)
    : XServer(windowManager ? WindowManager::Openbox : WindowManager::NoManager, width, height) {}

XServer::XServer(WindowManager windowManager, int width, int height, const std::string& resources)
    : XServer(windowManager, width, height, resources, Odd{}) {}

XServer::XServer(WindowManager windowManager, int width, int height, const std::string& resources,
                 Odd odd, const std::vector<Rect>& monitors)
    : manager_(windowManager) {
  try {
    Start(width, height, resources, odd, monitors);
  } catch (...) {
    Stop();  // what did start goes again: the destructor of a half-made server never runs
    throw;
  }
}

// The order matters: the display number is known only once Xvfb has written it, and monitors and
// resources must be in place before the window manager, which is itself a client, starts. Any
// failure throws, and the constructor then calls Stop() to undo what was done, going by the
// members set up to that point.
void XServer::Start(int width, int height, const std::string& resources, Odd odd,
                    const std::vector<Rect>& monitors) {
  // mkdtemp makes the directory accessible to its owner alone, which is what programs expect of
  // XDG_RUNTIME_DIR. The window manager's home goes inside it too.
  char runtime[] = "/tmp/lampenring-runtime-XXXXXX";
  if (mkdtemp(runtime) == nullptr) throw std::runtime_error("cannot create a runtime directory");
  runtime_ = runtime;
  // With -displayfd the server picks a free display number itself and writes it to this pipe once
  // it is ready. Tests running side by side need not agree on numbers, and no separate wait for
  // the server is needed.
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  xvfb_ = fork();
  if (xvfb_ < 0) throw std::runtime_error("fork failed");
  if (xvfb_ == 0) {
    close(fds[0]);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    // Width, height and depth in Xvfb's form, for example 1280x800x24.
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(odd.depth);
    // Without -noreset the server would reset when its last client leaves, and the monitors and
    // resources set below, each by a connection that closes again, would be lost. Unlike Process,
    // execlp looks for the program in PATH.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent has to give up its own write end: if Xvfb never starts, only then does the read
  // below meet the end of the pipe instead of waiting for good.
  close(fds[1]);
  // Collects the digits up to the newline, so "99\n" gives the display ":99". If the child ends
  // without writing, this stays empty and the start counts as failed.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start (is it installed?)");
  display_ = ":" + number;
  // Xvfb's own screens cannot be put side by side (with Xinerama they all stand at 0,0); one
  // screen cut into RandR monitors can, and the first one keeps the screen's output, which
  // makes it the primary.
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const Rect& m = monitors.at(i);
    // The size in millimetres at 96 pixels to the inch: 25.4 / 96 written in whole numbers as 254
    // / 960. 1920 pixels give 508 mm, and 1080 give 285 after rounding down.
    const auto millimetres = [](int pixels) { return std::to_string(pixels * 254 / 960); };
    // The form xrandr reads, width/mm x height/mm + x + y: a 1920 by 1080 monitor at the origin
    // becomes 1920/508x1080/285+0+0.
    const std::string geometry = std::to_string(m.width) + "/" + millimetres(m.width) + "x" +
                                 std::to_string(m.height) + "/" + millimetres(m.height) + "+" +
                                 std::to_string(m.x) + "+" + std::to_string(m.y);
    Process xrandr({"/usr/bin/xrandr", "--display", display_, "--setmonitor",
                    "monitor-" + std::to_string(i + 1), geometry, i == 0 ? "screen" : "none"},
                   {});
    // A timeout gives an empty optional, which also differs from 0, so a hanging xrandr is
    // reported like a failing one and is killed as the Process goes out of scope.
    if (xrandr.WaitForExit(std::chrono::seconds(30)) != 0) {
      throw std::runtime_error("xrandr cannot make the monitor " + geometry + ": " +
                               xrandr.Output());
    }
  }
  if (!resources.empty()) {
    // What xrdb -merge leaves on the root window, where every client reads it as it starts.
    _XDisplay* display = XOpenDisplay(display_.c_str());
    if (display == nullptr) throw std::runtime_error("cannot connect to " + display_);
    // The property holds 8-bit characters and its length is passed along, so the string's closing
    // null is not stored.
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.c_str()),
                    static_cast<int>(resources.size()));
    // Closing also waits for the server to have handled the request, so the resources are in place
    // before the window manager connects.
    XCloseDisplay(display);
  }
  if (manager_ != WindowManager::NoManager) StartManager();
}

// Returns only when the manager has shown that it frames windows, and throws with its output
// otherwise. There are two waits: first for its announcement on the root window, then for a probe
// window to be framed.
void XServer::StartManager() {
  const std::string name = Name(manager_);
  // A home of its own: what the window manager keeps (kwin's settings, say) goes with the
  // server, and window managers of tests that run side by side do not share one.
  const std::string home = runtime_ + "/home";
  std::filesystem::create_directories(home + "/.config");
  std::vector<std::string> env = Env();
  // These follow the entries of Env(), and MergedEnvironment lets them replace what the test run
  // itself has set, HOME above all.
  env.insert(env.end(),
             {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
              "XDG_CACHE_HOME=" + home + "/.cache", "XDG_DATA_HOME=" + home + "/.local/share",
              // Settings at their defaults, without a settings service to start.
              "GSETTINGS_BACKEND=memory",
              // No accessibility bus: nobody here reads it.
              "NO_AT_BRIDGE=1",
              // Not the session manager of a desktop the tests are run from.
              "SESSION_MANAGER="});
  const auto started = std::chrono::steady_clock::now();
  // In a group of its own, so that destroying wm_ kills the whole group. For managers started
  // through dbus-run-session the direct child is only that launcher, and the manager is one of its
  // descendants.
  wm_.emplace(ManagerCommand(manager_), env, Process::Group::Own);
  // Builds the exception and leaves the throwing to the caller. The output is read at that moment,
  // so it includes the manager's last words.
  const auto failed = [&](const std::string& what) {
    return std::runtime_error(name + " " + what + "; its output:\n" + wm_->Output());
  };
  XClient client(display_);
  // It has announced itself on the root window...
  const bool up = WaitUntil([&] { return !client.WindowManagerName().empty() || !wm_->Running(); },
                            std::chrono::seconds(30));
  if (!wm_->Running()) throw failed("ended as it started");
  if (!up) throw failed("did not start");
  // ...which it does early in its start, and a window mapped while it is still starting may
  // never be managed (openbox leaves it unmapped for good). Only a window it has framed and
  // shown says that it manages windows now, before a test's program maps its own. A new probe
  // follows every little while until one is framed: the first that comes late enough is the
  // answer, however slow the window manager is at framing it.
  std::vector<XClient::Window> probes;
  // Starts at the clock's epoch, so that the first round already finds the last probe old enough
  // and creates one.
  auto lastProbe = std::chrono::steady_clock::time_point();
  const bool managing = WaitUntil(
      [&] {
        // Ends the wait early when the manager dies. The true returned here does not mean success:
        // Running() is asked again below before the result is believed.
        if (!wm_->Running()) return true;
        for (const XClient::Window probe : probes) {
          // A window that is its own top level still sits directly on the root. Framing puts a
          // parent in between, and being viewable means that the frame is mapped as well as the
          // probe.
          if (client.TopLevelOf(probe) != probe && client.Viewable(probe)) return true;
        }
        if (std::chrono::steady_clock::now() - lastProbe > std::chrono::milliseconds(100)) {
          // The false keeps CreateWindow from waiting for the window to be shown, which may never
          // happen for a probe that came too early.
          probes.push_back(client.CreateWindow({0, 0, 16, 16}, "probe", false));
          lastProbe = std::chrono::steady_clock::now();
        }
        return false;
      },
      std::chrono::seconds(60));
  // The probes go before success or failure is decided, so none is left on the display for the
  // test to find.
  for (const XClient::Window probe : probes) client.DestroyWindow(probe);
  if (!wm_->Running()) throw failed("ended as it started");
  if (!managing) throw failed("does not manage windows");
  // The measured time covers the whole way from the fork to the first framed probe, not just the
  // announcement.
  startup_ = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
}

std::string XServer::ManagerOutput() const {
  return wm_ ? wm_->Output() : std::string();
}

XServer::~XServer() {
  Stop();
}

// Takes things down in the reverse order of their start: the manager while its display still
// exists, then the server, then the directory they used. Each step clears what it handled, so a
// second call does nothing, and it copes with a start that got only part of the way.
void XServer::Stop() {
  wm_.reset();
  if (xvfb_ > 0) {
    // SIGTERM lets Xvfb remove its own socket and lock file, which SIGKILL would leave behind. The
    // wait keeps it from lingering as a zombie.
    kill(xvfb_, SIGTERM);
    int status = 0;
    waitpid(xvfb_, &status, 0);
    xvfb_ = -1;
  }
  if (!runtime_.empty()) {
    // The overload with an error code does not throw over a failed removal, which matters because
    // the destructor comes through here.
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
    runtime_.clear();
  }
}

// What a program needs to appear on this server. QT_QPA_PLATFORM=xcb holds Qt programs to X11 even
// when the tests are run from a Wayland session.
std::vector<std::string> XServer::Env() const {
  return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime_};
}

// ---------------------------------------------------------------------------------------------
// XClient

namespace {
// Windows come and go while the test looks at them: a request about one that has just gone is
// no reason to end the test run, as Xlib's default handler would.
int IgnoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}
}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  // The handler belongs to the process, not to this connection, and stays after the client is
  // gone. Callers have to judge a failed request by its return value.
  XSetErrorHandler(IgnoreXErrors);
}

// Closing the connection also destroys the windows this client created and gives up its
// selections, so they last no longer than the XClient.
XClient::~XClient() {
  XCloseDisplay(display_);
}

// Reads WM_NAME. A window without a title, one with an empty title and one that has gone all give
// an empty string.
std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    result = name;
    XFree(name);
  }
  return result;
}

namespace {

// Goes through the tree depth first, siblings from the bottom of the stack to the top. Nothing is
// searched inside a viewable match; a window with the right title that is hidden is passed over,
// but its children are still looked at.
void FindAllNamed(Display* dpy, Window under, const std::string& title,
                  std::vector<Window>& found) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(dpy, under, &root, &parent, &children, &count) == 0) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attrs{};
    if (WindowName(dpy, children[i]) == title &&
        XGetWindowAttributes(dpy, children[i], &attrs) != 0 && attrs.map_state == IsViewable) {
      found.push_back(children[i]);
    } else {
      FindAllNamed(dpy, children[i], title, found);
    }
  }
  if (children != nullptr) XFree(children);
}

// Returns the first match, and searches the children of a window that does not match before its
// next sibling. With mappedOnly a hidden window of that title does not count.
std::optional<Window> FindNamed(Display* dpy, Window under, const std::string& title,
                                bool mappedOnly) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(dpy, under, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  // XQueryTree lists siblings from bottom to top, so counting down tries the topmost first. With
  // three children i takes the values 2, 1 and 0; with none the body is not entered, although i is
  // unsigned.
  for (unsigned i = count; i-- > 0 && !found;) {
    XWindowAttributes attrs{};
    const bool mapped =
        XGetWindowAttributes(dpy, children[i], &attrs) != 0 && attrs.map_state == IsViewable;
    if (WindowName(dpy, children[i]) == title && (mapped || !mappedOnly)) {
      found = children[i];
    } else {
      found = FindNamed(dpy, children[i], title, mappedOnly);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Writes one line per window, indented by two spaces a level, and then its children's. Positions
// are relative to the parent, unlike those from Geometry(). A window that goes meanwhile is left
// out.
void Describe(Display* dpy, Window window, int depth, std::string& out) {
  XWindowAttributes attrs{};
  if (XGetWindowAttributes(dpy, window, &attrs) == 0) return;
  // Indexed by map_state, so the order must follow Xlib's values: IsUnmapped is 0, IsUnviewable 1
  // and IsViewable 2.
  const char* const states[] = {"unmapped", "unviewable", "viewable"};
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(window) + " \"" +
         WindowName(dpy, window) + "\" " + std::to_string(attrs.width) + "x" +
         std::to_string(attrs.height) + "+" + std::to_string(attrs.x) + "+" +
         std::to_string(attrs.y) + " " + states[attrs.map_state] +
         (attrs.override_redirect != 0 ? " override-redirect" : "") + "\n";
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(dpy, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned i = 0; i < count; ++i) Describe(dpy, children[i], depth + 1, out);
  if (children != nullptr) XFree(children);
}

}  // namespace

std::optional<XClient::Window> XClient::FindWindow(const std::string& title) {
  return FindNamed(display_, DefaultRootWindow(display_), title, true);
}

std::vector<XClient::Window> XClient::FindWindows(const std::string& title) {
  std::vector<Window> found;
  FindAllNamed(display_, DefaultRootWindow(display_), title, found);
  return found;
}

// Follows the announcement in two steps: the root window names a small window of the manager's,
// and that one carries the name. An empty result means that no manager has announced itself, which
// is what StartManager() waits on.
std::string XClient::WindowManagerName() {
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                         &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  // A property of another type still counts as Success but comes with no items, hence the check
  // before the value is read.
  const Window announced = items == 1 ? *reinterpret_cast<Window*>(data) : 0;
  XFree(data);
  if (announced == 0) return {};
  data = nullptr;
  std::string name;
  // The length is counted in 32-bit units, so up to 256 bytes of the name are read.
  if (XGetWindowProperty(display_, announced, XInternAtom(display_, "_NET_WM_NAME", False), 0, 64,
                         False, XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<const char*>(data), items);
    XFree(data);
  }
  if (name.empty()) name = WindowName(display_, announced);
  return name.empty() ? "unnamed" : name;
}

// Looks only at the direct children of the root, from the bottom of the stack up. That reaches
// windows a manager leaves alone, such as menus and tooltips; a client inside a frame is not
// examined.
std::optional<XClient::Window> XClient::FindWindowOfType(const std::string& type) {
  const Atom property = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  const Atom wanted = XInternAtom(display_, type.c_str(), False);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (!Viewable(children[i])) continue;
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, children[i], property, 0, 16, False, XA_ATOM, &actual, &format,
                           &items, &after, &data) != Success ||
        data == nullptr) {
      continue;
    }
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long k = 0; k < items; ++k) {
      // A window may list several types in order of preference, and a match with any of the up to
      // 16 read here is enough.
      if (atoms[k] == wanted) found = children[i];
    }
    XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::string XClient::Tree() {
  std::string out;
  Describe(display_, DefaultRootWindow(display_), 0, out);
  return out;
}

// Polls FindWindow() and keeps the window from the last round, so no second search is needed that
// might miss it. Throws when the time runs out.
XClient::Window XClient::WaitForWindow(const std::string& title,
                                       std::chrono::milliseconds timeout) {
  std::optional<Window> found;
  WaitUntil([&] { return (found = FindWindow(title)).has_value(); }, timeout);
  if (!found) throw std::runtime_error("no window titled " + title + " appeared");
  return *found;
}

// The attributes give a position relative to the parent, which under a window manager is the
// frame, so the window's origin is translated to the root instead. For a window that has gone the
// zeroes set here are what comes back.
Rect XClient::Geometry(Window window) {
  XWindowAttributes attrs{};
  XGetWindowAttributes(display_, window, &attrs);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attrs.width, attrs.height};
}

// Climbs until the parent is the root. With root > frame > client, the client gives the frame; an
// unframed window gives itself, which is how StartManager() tells the two apart. If a window on
// the way has gone, the last one reached is returned.
XClient::Window XClient::TopLevelOf(Window window) {
  const Window rootWindow = DefaultRootWindow(display_);
  Window current = window;
  while (true) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, current, &root, &parent, &children, &count) == 0) return current;
    if (children != nullptr) XFree(children);
    if (parent == rootWindow || parent == 0) return current;
    current = parent;
  }
}

Rect XClient::FrameGeometry(Window window) {
  return Geometry(TopLevelOf(window));
}

// Viewable means that the window and all its ancestors are mapped, not that it is free of others
// on top. A window that has gone counts as not viewable.
bool XClient::Viewable(Window window) {
  XWindowAttributes attrs{};
  return XGetWindowAttributes(display_, window, &attrs) != 0 && attrs.map_state == IsViewable;
}

// The rectangles are relative to the window's own origin, as ShapeMask() takes them. A window
// without a shape of its own gives its plain outline as one rectangle.
std::vector<Rect> XClient::Shape(Window window) {
  int count = 0;
  int ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display_, window, ShapeBounding, &count, &ordering);
  std::vector<Rect> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    out.push_back({rects[i].x, rects[i].y, rects[i].width, rects[i].height});
  if (rects != nullptr) XFree(rects);
  return out;
}

std::optional<XClient::Window> XClient::TopLevelAt(int x, int y) {
  const Window root = DefaultRootWindow(display_);
  int tx = 0;
  int ty = 0;
  Window child = 0;
  // Translating from the root to itself leaves the coordinates alone; the call is made for child,
  // the topmost mapped child of the root at that point. Zero means that only the root is there.
  XTranslateCoordinates(display_, root, root, x, y, &tx, &ty, &child);
  if (child == 0) return std::nullopt;
  // Under a window manager the child of the root is its frame: the client is inside it, the
  // window whose title the test knows.
  Window current = child;
  // Goes down through untitled windows at the point until one has a title. If none has, the
  // innermost one is returned.
  while (WindowName(display_, current).empty()) {
    Window next = 0;
    int cx = 0;
    int cy = 0;
    XTranslateCoordinates(display_, root, current, x, y, &cx, &cy, &next);
    if (next == 0) break;
    current = next;
  }
  return current;
}

std::vector<std::string> XClient::NetWmState(Window window) {
  return AtomNames(window, "_NET_WM_STATE");
}

// Gives the names in the order they are stored, from at most 64 atoms. A missing property and one
// that is not a list of atoms both give an empty list.
std::vector<std::string> XClient::AtomNames(Window window, const std::string& property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, property.c_str(), False), 0, 64,
                         False, XA_ATOM, &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return names;
  }
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < items; ++i) {
    char* name = XGetAtomName(display_, atoms[i]);
    if (name != nullptr) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  XFree(data);
  return names;
}

// The number is the one the program itself wrote on its window; empty if it wrote none.
std::optional<long> XClient::WindowPid(Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  // Xlib hands 32-bit items over as longs.
  const std::optional<long> pid = format == 32 && items == 1
                                      ? std::optional<long>(*reinterpret_cast<const long*>(data))
                                      : std::nullopt;
  XFree(data);
  return pid;
}

// The order is left, right, top, bottom. Anything but four 32-bit items counts as no answer.
std::optional<std::array<long, 4>> XClient::FrameExtents(Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0, 4,
                         False, XA_CARDINAL, &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<std::array<long, 4>> extents;
  if (format == 32 && items == 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    extents = std::array<long, 4>{values[0], values[1], values[2], values[3]};
  }
  XFree(data);
  return extents;
}

// Grows the client area by the extents the manager declares: a client of 400x300 at 100,130 with
// extents 5, 5, 25, 5 gives 95,105 and 410x330. Without extents the outermost window is taken,
// which may be larger than the frame one sees.
Rect XClient::VisibleFrame(Window window) {
  const std::optional<std::array<long, 4>> extents = FrameExtents(window);
  if (!extents) return FrameGeometry(window);
  const Rect client = Geometry(window);
  const auto [left, right, top, bottom] = *extents;
  return {client.x - static_cast<int>(left), client.y - static_cast<int>(top),
          client.width + static_cast<int>(left + right),
          client.height + static_cast<int>(top + bottom)};
}

// From bottom to top, the direct children of the root: frames instead of the clients inside them,
// and unmapped windows too.
std::vector<XClient::Window> XClient::StackingOrder() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
  std::vector<Window> out(children, children + count);
  if (children != nullptr) XFree(children);
  return out;
}

// The -1 stands for the screen the pointer is on. XSync returns once the server has handled the
// motion, but the programs that get the event may still be working on it.
void XClient::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void XClient::Press(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
}

void XClient::Release(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

void XClient::Click(int x, int y, unsigned button) {
  MoveTo(x, y);
  Press(button);
  Release(button);
  // No hand clicks faster; a window manager that takes the first press of a click for focusing
  // may drop a press that comes within the same instant.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// Starts at the focused window and climbs towards the root, so a focus anywhere inside the given
// window counts. Pass the client window or its frame: both lie on that path.
bool XClient::HasKeyboard(Window window) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // The focus may rest on a window inside the client's (a toolkit's own focus window).
  while (focus != None && focus != PointerRoot) {
    if (focus == window) return true;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, focus, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (parent == root) return false;
    focus = parent;
  }
  return false;
}

// Takes a keysym name such as "Escape" and sends press and release of the key that carries it. No
// modifier is pressed, so "A" types the same as "a".
void XClient::Key(const std::string& keysym) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
}

// Holds the key until one press more than repeats has been heard, so repeats = 3 waits for four:
// the first press and three from the server's auto-repeat. After 30 seconds the key is released in
// any case.
void XClient::HoldKey(const std::string& keysym, int repeats) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
  // The key presses the window with the keyboard gets are heard here too: the first, then the
  // server's repeats while the key is held.
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  XWindowAttributes attributes{};
  const bool listening =
      focus != None && focus != PointerRoot && XGetWindowAttributes(display_, focus, &attributes);
  // XSelectInput replaces this connection's whole event mask for the window, so the old mask is
  // kept in the request and put back at the end.
  if (listening) XSelectInput(display_, focus, attributes.your_event_mask | KeyPressMask);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XSync(display_, False);
  int heard = 0;
  WaitUntil(
      [&] {
        // Takes events of every kind off the queue, whichever window they are for. A button press
        // meant for WaitForButtonPress() has to be collected before a key is held.
        while (listening && XPending(display_) > 0) {
          XEvent event;
          XNextEvent(display_, &event);
          if (event.type == KeyPress && event.xkey.keycode == code) ++heard;
        }
        return heard > repeats;
      },
      std::chrono::seconds(30));
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (listening) XSelectInput(display_, focus, attributes.your_event_mask);
  XSync(display_, False);
}

// The point must lie on the screen: outside it Pixels() comes back empty and has no first element.
std::uint32_t XClient::Pixel(int x, int y) {
  return Pixels({x, y, 1, 1}).front();
}

std::vector<std::uint32_t> XClient::Pixels(const Rect& area) {
  return ReadPixels(display_, DefaultRootWindow(display_), area);
}

// The points are in screen coordinates and are made relative to the window: with its origin at
// 100,50 the point 110,60 is read at 10,10. The result has one colour per point, in the same
// order.
std::vector<std::uint32_t> XClient::DrawnAt(Window window, const std::vector<Point>& points) {
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  std::vector<std::uint32_t> colours;
  colours.reserve(points.size());
  for (const Point& p : points) {
    // A point the window cannot give (off its edges) is read off the screen.
    const std::vector<std::uint32_t> own = ReadPixels(display_, window, {p.x - x, p.y - y, 1, 1});
    colours.push_back(own.empty() ? Pixel(p.x, p.y) : own.front());
  }
  return colours;
}

// Gives the pixels row by row as 0xRRGGBB. The server refuses an area that is partly outside the
// drawable as a whole, and the result is then empty, not clipped.
std::vector<std::uint32_t> ReadPixels(_XDisplay* display, unsigned long drawable,
                                      const Rect& area) {
  XImage* image = XGetImage(display, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  std::vector<std::uint32_t> out;
  if (image == nullptr) return out;
  out.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  // A screen of fewer bits a pixel (16: 5, 6 and 5 of red, green and blue) is read as 0xRRGGBB
  // the way the X server widens its pixels itself, each channel's bits repeated.
  const auto widened = [&](unsigned long pixel, unsigned long mask) {
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    const auto value = static_cast<std::uint32_t>((pixel & mask) >> shift);
    // For 5 bits the value 22 becomes 22 << 3 = 176, or 22 >> 2 = 5, together 181; the highest,
    // 31, becomes 248 | 7 = 255, so full brightness stays full. The shift 2 * bits - 8 needs
    // channels of at least 4 bits.
    return bits >= 8 ? value >> (bits - 8) : (value << (8 - bits)) | (value >> (2 * bits - 8));
  };
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      if (image->depth >= 24) {
        // The channels already stand in place here; the mask drops what a 32-bit pixel carries
        // above them.
        out.push_back(static_cast<std::uint32_t>(pixel & 0xFFFFFFU));
      } else {
        out.push_back(widened(pixel, image->red_mask) << 16U |
                      widened(pixel, image->green_mask) << 8U | widened(pixel, image->blue_mask));
      }
    }
  }
  XDestroyImage(image);
  return out;
}

XClient::Window XClient::CreateWindow(const Rect& area, const std::string& title,
                                      bool waitUntilShown, std::uint32_t colour) {
  const int screen = DefaultScreen(display_);
  // The server's 24-bit TrueColor visual takes 0xRRGGBB as it is.
  const Window window = XCreateSimpleWindow(
      display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.width),
      static_cast<unsigned>(area.height), 0, BlackPixel(display_, screen), colour);
  XStoreName(display_, window, title.c_str());
  XSizeHints hints{};
  // Marks position and size as the user's own choice, which window managers generally respect
  // instead of placing the window themselves.
  hints.flags = USPosition | USSize;
  hints.x = area.x;
  hints.y = area.y;
  hints.width = area.width;
  hints.height = area.height;
  XSetWMNormalHints(display_, window, &hints);
  // WaitForButtonPress() depends on this selection: without it the server would not report presses
  // on the window to this connection.
  XSelectInput(display_, window, ButtonPressMask | StructureNotifyMask);
  XMapWindow(display_, window);
  XSync(display_, False);
  // The outcome of the wait is not reported, so a caller that depends on the window being shown
  // should ask Viewable().
  if (waitUntilShown) WaitUntil([&] { return Viewable(window); });
  return window;
}

void XClient::DestroyWindow(Window window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XClient::Unmap(Window window) {
  XUnmapWindow(display_, window);
  XSync(display_, False);
}

// The tiny window is never mapped; it exists to own the selection and lasts until the connection
// closes. The server may ignore the request, so success is read back from it.
bool XClient::TakeSelection(const std::string& selection) {
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  const Atom name = XInternAtom(display_, selection.c_str(), False);
  XSetSelectionOwner(display_, name, window, CurrentTime);
  XSync(display_, False);
  return XGetSelectionOwner(display_, name) == window;
}

// Zero when nobody owns the selection.
XClient::Window XClient::SelectionOwner(const std::string& selection) {
  return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False));
}

bool XClient::WaitForButtonPress(Window window, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&] {
        XEvent event;
        // Removes only this window's button presses from the queue and leaves other events there.
        // It stops at the first press, so a second one is still there for the next call.
        while (XCheckWindowEvent(display_, window, ButtonPressMask, &event) != 0) {
          if (event.type == ButtonPress) return true;
        }
        return false;
      },
      timeout);
}

// Sends the request to the root window with the masks a window manager listens by, and returns
// without waiting for it to act. Poll ActiveWindow() for the effect.
void XClient::Activate(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: the window manager obeys without question
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // With no window manager nobody answers the message, and this still brings the window to the
  // top.
  XRaiseWindow(display_, window);
  XSync(display_, False);
}

// Minimising is likewise a request to the window manager, so the window may still be viewable when
// this returns.
void XClient::Iconify(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_CHANGE_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = IconicState;
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
}

// The state is an atom name such as "_NET_WM_STATE_ABOVE". The manager decides, and NetWmState()
// shows what became of it; data.l[2], left at zero, means that no second state is changed.
void XClient::RequestState(Window window, const std::string& state, bool on) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, state.c_str(), False));
  event.xclient.data.l[3] = 2;  // from a pager or task bar
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display_, False);
}

// The manager keeps this property on the root window. No property and a value of zero, for no
// active window, both give an empty result.
std::optional<XClient::Window> XClient::ActiveWindow() {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_),
                         XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW,
                         &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  const Window active = items == 1 ? *reinterpret_cast<Window*>(data) : 0;
  XFree(data);
  if (active == 0) return std::nullopt;
  return active;
}

int XClient::ScreenDepth() {
  return DefaultDepth(display_, DefaultScreen(display_));
}
int XClient::ScreenWidth() {
  return DisplayWidth(display_, DefaultScreen(display_));
}
int XClient::ScreenHeight() {
  return DisplayHeight(display_, DefaultScreen(display_));
}
void XClient::Sync() {
  // False keeps the events already queued, so a press that WaitForButtonPress() has yet to collect
  // is not thrown away.
  XSync(display_, False);
}

}  // namespace testing_support
