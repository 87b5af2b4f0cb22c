// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Lampenring's benchmark: starts the game and a bare Qt program side by side in a private Xvfb,
// watches them from outside as an X client, runs the in-process benchmark of the forms, presses
// lamps through XTest as a player does and watches the screen for them to change (at 1x, and in
// a second Xvfb at 200 %), and prints one table with every figure as min / median / max over
// repeated runs and each budget as pass or fail. Exit code 0 when every budget holds, 1 when one
// fails, 2 when it cannot run.
//
//   lampenring_bench [--runs N] [--idle-runs N] [--idle-seconds S] [--settle-ms MS]
//                    [--repetitions N] [--presses N] [--no-forms] [--game PATH] [--baseline PATH]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <dirent.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include "Table.h"
#include "support/Layout.h"
#include "support/Places.h"
#include "support/X11Session.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using bench::Millis;
using bench::Row;
using bench::Spread;
using bench::SpreadOf;

struct Options {
  int runs = 20;
  int idleRuns = 3;
  int idleSeconds = 5;
  int settleMs = 700;
  int repetitions = 10;
  // Lamp presses seen from outside, at each scale.
  int presses = 50;
  // Another build of the game (or of the yardstick) to hold against, for trying a change out.
  std::string game = LAMPENRING_GAME;
  std::string baseline = LAMPENRING_BASELINE;
  bool skipForms = false;
};

// ---------------------------------------------------------------------------------------------
// Processes

std::string TempDir() {
  char name[] = "/tmp/lampenring-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  return name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------------------------------------
// /proc

// User and system time of the whole process, in clock ticks.
long CpuTicks(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  // After the name: state is field 3, utime 14 and stime 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::strtol(field.c_str(), nullptr, 10);
    if (number == 15) stime = std::strtol(field.c_str(), nullptr, 10);
  }
  return utime + stime;
}

// Voluntary context switches, summed over every thread of the process: a thread of Qt's that
// wakes up counts as much as the main thread.
long VoluntarySwitches(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  long sum = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::istringstream status(ReadFile(tasks + "/" + entry->d_name + "/status"));
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        sum += std::strtol(line.c_str() + 24, nullptr, 10);
      }
    }
  }
  closedir(dir);
  return sum;
}

// ---------------------------------------------------------------------------------------------
// X

int x_errors = 0;
int CountXError(Display* /*dpy*/, XErrorEvent* /*event*/) {
  ++x_errors;
  return 0;
}

// An image in memory shared with the server, read again and again from a drawable without the
// pixels going through the connection.
class SharedImage {
 public:
  SharedImage(Display* dpy, Visual* visual, int depth, int width, int height) : dpy_(dpy) {
    image_ = XShmCreateImage(dpy_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm_,
                             static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image_ == nullptr) throw std::runtime_error("cannot make a shared image");
    shm_.shmid = shmget(IPC_PRIVATE, Bytes(), IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
      XDestroyImage(image_);
      throw std::runtime_error("cannot make a shared memory segment");
    }
    void* memory = shmat(shm_.shmid, nullptr, 0);
    // shmat's way of saying it failed
    if (memory == reinterpret_cast<void*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
      shmctl(shm_.shmid, IPC_RMID, nullptr);
      XDestroyImage(image_);
      throw std::runtime_error("cannot attach a shared memory segment");
    }
    shm_.shmaddr = image_->data = static_cast<char*>(memory);
    shm_.readOnly = False;
    XShmAttach(dpy_, &shm_);
    XSync(dpy_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides detach
  }
  ~SharedImage() {
    XShmDetach(dpy_, &shm_);
    XSync(dpy_, False);
    shmdt(shm_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  [[nodiscard]] int Width() const { return image_->width; }
  [[nodiscard]] int Height() const { return image_->height; }
  [[nodiscard]] std::size_t Bytes() const {
    return static_cast<std::size_t>(image_->bytes_per_line) *
           static_cast<std::size_t>(image_->height);
  }
  [[nodiscard]] const char* Data() const { return image_->data; }
  // Reads the area of the drawable of the image's size whose top-left is (x, y).
  bool Read(Drawable drawable, int x, int y) {
    return XShmGetImage(dpy_, drawable, image_, x, y, AllPlanes) != 0;
  }
  // Whether every pixel read is that colour, 0xRRGGBB.
  [[nodiscard]] bool All(std::uint32_t rgb) const {
    for (int y = 0; y < image_->height; ++y) {
      for (int x = 0; x < image_->width; ++x) {
        if ((XGetPixel(image_, x, y) & 0xFFFFFFU) != rgb) return false;
      }
    }
    return true;
  }
  // The colour of one pixel read, 0xRRGGBB.
  [[nodiscard]] std::uint32_t At(int x, int y) const {
    return static_cast<std::uint32_t>(XGetPixel(image_, x, y) & 0xFFFFFFU);
  }

 private:
  Display* dpy_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

// What one look at a window saw: its pixels and its bounding shape.
struct Picture {
  std::vector<char> pixels;
  std::vector<XRectangle> shape;
  bool operator==(const Picture& other) const {
    return pixels == other.pixels && shape.size() == other.shape.size() &&
           std::equal(shape.begin(), shape.end(), other.shape.begin(),
                      [](const XRectangle& a, const XRectangle& b) {
                        return a.x == b.x && a.y == b.y && a.width == b.width &&
                               a.height == b.height;
                      });
  }
};

// The benchmark's own client of the server: it sees windows being mapped (SubstructureNotify on
// the root; there is no window manager to reparent them) and reads their pixels through shared
// memory, so that looking costs the server as little as possible.
class Observer {
 public:
  explicit Observer(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    if (dpy_ == nullptr) throw std::runtime_error("cannot open display " + display);
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (XShmQueryVersion(dpy_, &major, &minor, &pixmaps) == 0) {
      throw std::runtime_error("the X server has no MIT-SHM");
    }
    int event = 0;
    int error = 0;
    if (XTestQueryExtension(dpy_, &event, &error, &major, &minor) == 0) {
      throw std::runtime_error("the X server has no XTEST");
    }
    XSetErrorHandler(CountXError);
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
    pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
  }
  ~Observer() {
    image_.reset();
    XCloseDisplay(dpy_);
  }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  Display* Connection() { return dpy_; }

  // Forgets every event so far: the next MapNotify is a new one.
  void Discard() { XSync(dpy_, True); }

  // The first top-level window of the process mapped from now on; nothing if none came in time
  // or the process ended.
  // `seen` is when the notice came in, before asking whose window it is.
  std::optional<Window> WaitForMap(testing_support::Process& process,
                                   std::chrono::milliseconds timeout, Clock::time_point& seen) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      while (XPending(dpy_) > 0) {
        XEvent event;
        XNextEvent(dpy_, &event);
        seen = Clock::now();
        if (event.type == MapNotify && PidOf(event.xmap.window) == process.Pid()) {
          return event.xmap.window;
        }
      }
      if (!process.Running()) return std::nullopt;
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, 5);
    }
    return std::nullopt;
  }

  // The names of the process's windows mapped since the last look for them, and forgets those
  // notices.
  std::vector<std::string> MappedSince(testing_support::Process& process) {
    XSync(dpy_, False);
    std::vector<std::string> names;
    while (XPending(dpy_) > 0) {
      XEvent event;
      XNextEvent(dpy_, &event);
      if (event.type == MapNotify && PidOf(event.xmap.window) == process.Pid()) {
        names.push_back(Name(event.xmap.window));
      }
    }
    return names;
  }

  std::string Name(Window window) { return testing_support::WindowName(dpy_, window); }

  bool Size(Window window, int& width, int& height) {
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(dpy_, window, &attrs) == 0) return false;
    width = attrs.width;
    height = attrs.height;
    return true;
  }

  // The window's top-left in root coordinates.
  bool Origin(Window window, int& x, int& y) {
    Window child = 0;
    return XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child) != 0;
  }

  bool Look(Window window, Picture& picture) {
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(dpy_, window, &attrs) == 0) return false;
    if (!image_ || image_->Width() != attrs.width || image_->Height() != attrs.height) {
      image_.reset();
      image_ =
          std::make_unique<SharedImage>(dpy_, attrs.visual, attrs.depth, attrs.width, attrs.height);
    }
    const int before = x_errors;
    if (!image_->Read(window, 0, 0)) return false;
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(dpy_, window, ShapeBounding, &count, &ordering);
    if (x_errors != before) {
      if (rects != nullptr) XFree(rects);
      return false;
    }
    picture.pixels.assign(image_->Data(), image_->Data() + image_->Bytes());
    picture.shape.assign(rects, rects + (rects == nullptr ? 0 : count));
    if (rects != nullptr) XFree(rects);
    return true;
  }

  // A box of the screen, to be read again and again.
  std::unique_ptr<SharedImage> ScreenBox(int width, int height) {
    const int screen = DefaultScreen(dpy_);
    return std::make_unique<SharedImage>(dpy_, DefaultVisual(dpy_, screen),
                                         DefaultDepth(dpy_, screen), width, height);
  }

 private:
  pid_t PidOf(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(dpy_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      if (format == 32 && items == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data));
      }
      XFree(data);
    }
    return pid;
  }

  Display* dpy_;
  Atom pidAtom_ = 0;
  std::unique_ptr<SharedImage> image_;
};

// ---------------------------------------------------------------------------------------------
// One start

struct StartRun {
  double mappedMs = 0;
  double finalMs = 0;
  double peakRssMiB = 0;
  std::optional<long> idleTicks;
  std::optional<long> idleSwitches;
  std::string title;
  int width = 0;
  int height = 0;
};

// When the window last changed its pixels or shape, once nothing changed any more for
// `settleMs`.
Clock::time_point Settled(Observer& x, Window window, const std::string& program, int settleMs) {
  Picture last;
  Picture seen;
  auto changed = Clock::now();
  bool first = true;
  const auto giveUp = changed + std::chrono::seconds(20);
  while (true) {
    const auto now = Clock::now();
    if (!x.Look(window, seen)) {
      throw std::runtime_error(program + ": its window could not be read");
    }
    if (first || !(seen == last)) {
      std::swap(last, seen);
      changed = now;
      first = false;
    } else if (now - changed >= std::chrono::milliseconds(settleMs)) {
      return changed;
    }
    if (now > giveUp) {
      throw std::runtime_error(program + ": its window never stopped changing");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// Starts the program and times it from exec to its first window mapped, and to that window
// showing its final pixels and shape: the first look after which nothing changed any more for
// `settleMs`. Then, if asked, lets it idle and counts what it did meanwhile.
StartRun Start(Observer& x, const std::string& program, const std::vector<std::string>& env,
               const Options& options, bool idle) {
  x.Discard();
  StartRun run;
  const auto begin = Clock::now();
  testing_support::Process process({program}, env);  // ended when this returns or throws
  const pid_t pid = process.Pid();
  auto mapped = begin;
  const std::optional<Window> window = x.WaitForMap(process, std::chrono::seconds(20), mapped);
  if (!window) {
    throw std::runtime_error(program + " showed no window; its output:\n" + process.Output());
  }
  run.title = x.Name(*window);
  x.Size(*window, run.width, run.height);
  const Clock::time_point changed = Settled(x, *window, program, options.settleMs);
  run.mappedMs = Millis(mapped - begin);
  run.finalMs = Millis(changed - begin);
  if (idle) {
    const long ticks = CpuTicks(pid);
    const long switches = VoluntarySwitches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
    run.idleTicks = CpuTicks(pid) - ticks;
    run.idleSwitches = VoluntarySwitches(pid) - switches;
  }
  run.peakRssMiB = static_cast<double>(bench::StatusKiB(pid, "VmHWM")) / 1024.0;
  return run;
}

// ---------------------------------------------------------------------------------------------
// Presses seen from outside

struct OutsidePresses {
  std::vector<double> micros;      // each press, from XTest's event sent to its lamps changed
  std::vector<double> lookMicros;  // each look at one lamp's box while waiting
};

// The lamps a press on lamp `i` switches (0 for Shape2, in ring order): itself and its two
// neighbours in the ring, as bits.
unsigned Switched(std::size_t i) {
  return (1U << i) | (1U << ((i + 1) % 7)) | (1U << ((i + 6) % 7));
}

// Starts the game, presses its lamps with the left button through XTest, as a player's mouse
// does, and times each press from the moment the event goes to the server to the moment the
// screen shows all three lamps it switches in their new colour. Each lamp is watched through a
// small box at its centre, read through shared memory one lamp after the other without a pause,
// so a change is seen at most one look at each lamp still waiting after it happened.
OutsidePresses PressFromOutside(Observer& x, const std::vector<std::string>& env,
                                const Options& options, int scale) {
  using testing_support::kBoardLamps;
  x.Discard();
  testing_support::Process game({options.game}, env);
  auto mapped = Clock::now();
  const std::optional<Window> window = x.WaitForMap(game, std::chrono::seconds(20), mapped);
  if (!window) throw std::runtime_error("the game showed no window; its output:\n" + game.Output());
  int width = 0;
  int height = 0;
  x.Size(*window, width, height);
  if (x.Name(*window) != testing_support::kBoardTitle || width != 610 * scale ||
      height != 560 * scale) {
    throw std::runtime_error("the game's window is \"" + x.Name(*window) + "\" " +
                             std::to_string(width) + "x" + std::to_string(height) +
                             ", not the board at " + std::to_string(scale) + "x");
  }
  Settled(x, *window, options.game, options.settleMs);
  int left = 0;
  int top = 0;
  if (!x.Origin(*window, left, top)) throw std::runtime_error("the board has no place");

  // 8 x 8 of the game's pixels in the middle of the lamp: its fill, whatever the scale.
  constexpr int kBox = 8;
  const std::unique_ptr<SharedImage> box = x.ScreenBox(kBox * scale, kBox * scale);
  Display* dpy = x.Connection();
  const Window root = DefaultRootWindow(dpy);
  const auto boxAt = [&](std::size_t lamp) {
    const testing_support::Point c = kBoardLamps.at(lamp);
    return testing_support::Point{left + scale * (c.x - kBox / 2), top + scale * (c.y - kBox / 2)};
  };
  const auto lookAt = [&](std::size_t lamp, std::uint32_t rgb) {
    const testing_support::Point p = boxAt(lamp);
    if (!box->Read(root, p.x, p.y)) throw std::runtime_error("the screen could not be read");
    return box->All(rgb);
  };
  const auto colour = [](unsigned lit, std::size_t lamp) {
    return (lit >> lamp & 1U) != 0 ? testing_support::kLampOn : testing_support::kLampOff;
  };

  // Two lamps in turn, each twice (A B A B), and then the next two: the ring is dark again after
  // each four, and two presses light at most six lamps, so the message for all seven never
  // opens. No two presses in a row hit the same lamp, which Qt would take for a double click.
  constexpr std::array<std::array<std::size_t, 2>, 7> kPairs = {
      {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 0}, {5, 1}, {6, 2}}};
  constexpr int kWarmUp = 4;  // the first presses of a run touch code and caches for the first time
  OutsidePresses out;
  unsigned lit = 0;
  for (int n = 0; n < kWarmUp + options.presses; ++n) {
    const std::size_t lamp = kPairs.at(static_cast<std::size_t>(n / 4) % kPairs.size())
                                 .at(static_cast<std::size_t>(n % 2));
    const testing_support::Point c = kBoardLamps.at(lamp);
    XTestFakeMotionEvent(dpy, -1, left + scale * c.x, top + scale * c.y, CurrentTime);
    XSync(dpy, False);
    // The pointer has come over the lamp, as a hand brings it there before pressing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const unsigned switched = Switched(lamp);
    for (std::size_t i = 0; i < 7; ++i) {
      if ((switched >> i & 1U) != 0 && !lookAt(i, colour(lit, i))) {
        char seen[16];
        std::snprintf(seen, sizeof seen, "%06X", box->At(0, 0));
        throw std::runtime_error("before press " + std::to_string(n + 1) + " lamp Shape" +
                                 std::to_string(i + 2) + " shows " + seen +
                                 ", not what the presses left it");
      }
    }
    const unsigned after = lit ^ switched;
    unsigned waiting = switched;
    std::vector<double> looks;
    const auto sent = Clock::now();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    auto seen = sent;
    while (waiting != 0) {
      for (std::size_t i = 0; i < 7; ++i) {
        if ((waiting >> i & 1U) == 0) continue;
        const auto before = Clock::now();
        const bool changed = lookAt(i, colour(after, i));
        seen = Clock::now();
        looks.push_back(std::chrono::duration<double, std::micro>(seen - before).count());
        if (changed) waiting &= ~(1U << i);
      }
      if (seen - sent > std::chrono::seconds(5)) {
        throw std::runtime_error("press " + std::to_string(n + 1) + " on Shape" +
                                 std::to_string(lamp + 2) + " did not show in 5 s");
      }
    }
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    lit = after;
    if (n >= kWarmUp) {
      out.micros.push_back(std::chrono::duration<double, std::micro>(seen - sent).count());
      out.lookMicros.insert(out.lookMicros.end(), looks.begin(), looks.end());
    }
    // A player's pace rather than a storm: the game has done with the press (the shape
    // follows the paint) before the next one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::vector<std::string> opened = x.MappedSince(game);
  if (!opened.empty()) {
    throw std::runtime_error("the presses opened a window, \"" + opened.front() + "\"");
  }
  if (!game.Running()) throw std::runtime_error("the game ended; its output:\n" + game.Output());
  return out;
}

// ---------------------------------------------------------------------------------------------
// The table

std::vector<double> Collect(const std::vector<StartRun>& runs,
                            const std::function<std::optional<double>(const StartRun&)>& get) {
  std::vector<double> values;
  for (const StartRun& r : runs) {
    if (const auto v = get(r)) values.push_back(*v);
  }
  return values;
}

struct FormsResult {
  Spread micros;
  bool present = false;
};

// Runs the in-process benchmark on the same server and reads its results file.
std::map<std::string, FormsResult> RunForms(const std::vector<std::string>& env,
                                            const std::string& dir, const Options& options,
                                            std::vector<std::string>& errors) {
  const std::string results = dir + "/forms.txt";
  testing_support::Process forms({LAMPENRING_FORMS_BENCH, "--results", results,
                                  "--benchmark_repetitions=" + std::to_string(options.repetitions)},
                                 env);
  std::map<std::string, FormsResult> out;
  if (forms.WaitForExit(std::chrono::minutes(30)) != 0) {
    errors.push_back("forms_bench failed; its output:\n" + forms.Output());
    return out;
  }
  std::istringstream in(ReadFile(results));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name == "error") {
      errors.push_back("forms_bench: " + line.substr(6));
      continue;
    }
    FormsResult r;
    if (fields >> r.micros.min >> r.micros.median >> r.micros.max) {
      r.present = true;
      out[name] = r;
    }
  }
  return out;
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::printf(
          "lampenring_bench [--runs N] [--idle-runs N] [--idle-seconds S] [--settle-ms MS]\n"
          "                 [--repetitions N] [--presses N] [--no-forms] [--game PATH]\n"
          "                 [--baseline PATH]\n");
      std::exit(0);
    }
    const auto value = [&]() -> int {
      if (i + 1 >= argc) throw std::runtime_error(arg + " wants a number");
      return std::stoi(argv[++i]);
    };
    if (arg == "--runs") {
      o.runs = std::max(1, value());
    } else if (arg == "--idle-runs") {
      o.idleRuns = std::max(0, value());
    } else if (arg == "--idle-seconds") {
      o.idleSeconds = std::max(1, value());
    } else if (arg == "--settle-ms") {
      o.settleMs = std::max(50, value());
    } else if (arg == "--repetitions") {
      o.repetitions = std::max(2, value());
    } else if (arg == "--presses") {
      o.presses = std::max(0, value());
    } else if (arg == "--no-forms") {
      o.skipForms = true;
    } else if ((arg == "--game" || arg == "--baseline") && i + 1 < argc) {
      (arg == "--game" ? o.game : o.baseline) = argv[++i];
    } else {
      throw std::runtime_error("unknown argument " + arg);
    }
  }
  o.idleRuns = std::min(o.idleRuns, o.runs);
  return o;
}

int Main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const std::string dir = TempDir();
  const testing_support::XServer server(/*windowManager=*/false, 1920, 1080);
  const std::vector<std::string> env = server.Env();
  Observer x(server.Display());

  std::fprintf(stderr, "bench: %d starts of each (%d with %d s idle), display %s\n", options.runs,
               options.idleRuns, options.idleSeconds, server.Display().c_str());
  // Once each before counting: the first start of all reads caches (fontconfig, the disk) cold.
  Start(x, options.game, env, options, false);
  Start(x, options.baseline, env, options, false);
  std::vector<StartRun> game;
  std::vector<StartRun> base;
  std::vector<double> ratios;
  for (int i = 0; i < options.runs; ++i) {
    const bool idle = i < options.idleRuns;
    // Alternating which goes first, so that neither always starts on the heels of the other.
    if (i % 2 == 0) {
      game.push_back(Start(x, options.game, env, options, idle));
      base.push_back(Start(x, options.baseline, env, options, idle));
    } else {
      base.push_back(Start(x, options.baseline, env, options, idle));
      game.push_back(Start(x, options.game, env, options, idle));
    }
    ratios.push_back(game.back().finalMs / base.back().finalMs);
    std::fprintf(stderr, "bench: start %d: game %.1f ms, baseline %.1f ms\n", i + 1,
                 game.back().finalMs, base.back().finalMs);
  }
  std::vector<std::string> errors;
  if (game.front().title != "Lampenring" || game.front().width != 610 ||
      game.front().height != 560) {
    errors.push_back("the game's window is \"" + game.front().title + "\" " +
                     std::to_string(game.front().width) + "x" +
                     std::to_string(game.front().height) + ", not \"Lampenring\" 610x560");
  }
  if (!options.skipForms) {
    std::fprintf(stderr, "bench: press and shape, %d repetitions\n", options.repetitions);
  }
  const auto forms = options.skipForms ? std::map<std::string, FormsResult>()
                                       : RunForms(env, dir, options, errors);
  // The same on a desktop scaled to 200 % (Xft.dpi 192): every pixel of the game four of the
  // screen's. On a screen where the board fits twice over: on a smaller one the game keeps to 1x.
  const testing_support::XServer server2x(testing_support::WindowManager::NoManager, 3840, 2160,
                                          "Xft.dpi:\t192\n");
  const std::vector<std::string> doubled = server2x.Env();
  if (!options.skipForms) std::fprintf(stderr, "bench: press and shape at twice the scale\n");
  const auto formsAt2x = options.skipForms ? std::map<std::string, FormsResult>()
                                           : RunForms(doubled, dir, options, errors);

  // Presses as a player makes them, seen on the screen: on this desktop, and on one at 200 % as
  // a desktop sets it, through the resources every client reads (not a factor forced on Qt).
  std::optional<OutsidePresses> pressed;
  std::optional<OutsidePresses> pressedAt2x;
  if (options.presses > 0) {
    std::fprintf(stderr, "bench: %d presses seen from outside\n", options.presses);
    try {
      pressed = PressFromOutside(x, env, options, 1);
    } catch (const std::exception& e) {
      errors.push_back(std::string("presses seen from outside: ") + e.what());
    }
    try {
      Observer x2(server2x.Display());
      std::fprintf(stderr, "bench: %d presses seen from outside at 200 %%, display %s\n",
                   options.presses, server2x.Display().c_str());
      pressedAt2x = PressFromOutside(x2, server2x.Env(), options, 2);
    } catch (const std::exception& e) {
      errors.push_back(std::string("presses seen from outside at 2x: ") + e.what());
    }
  }

  std::vector<Row> rows;
  bool allPass = true;
  const auto verdict = [&](bool ok) {
    allPass = allPass && ok;
    return std::string(ok ? "pass" : "FAIL");
  };

  const auto mapped = [](const StartRun& r) { return std::optional<double>(r.mappedMs); };
  const auto final = [](const StartRun& r) { return std::optional<double>(r.finalMs); };
  rows.push_back({"start: exec to window mapped (ms)", Format(SpreadOf(Collect(game, mapped)), 1),
                  Format(SpreadOf(Collect(base, mapped)), 1), "", ""});
  const Spread gameStart = SpreadOf(Collect(game, final));
  const Spread baseStart = SpreadOf(Collect(base, final));
  rows.push_back({"start: exec to final pixels and shape (ms)", Format(gameStart, 1),
                  Format(baseStart, 1), "", ""});
  const Spread ratio = SpreadOf(ratios);
  rows.push_back({"start: game / baseline, per pair", Format(ratio, 2), "", "median <= 1.10",
                  verdict(ratio.median <= 1.10)});

  const auto rss = [](const StartRun& r) { return std::optional<double>(r.peakRssMiB); };
  const Spread gameRss = SpreadOf(Collect(game, rss));
  const Spread baseRss = SpreadOf(Collect(base, rss));
  char rssBudget[64];
  std::snprintf(rssBudget, sizeof rssBudget, "median <= %.1f (baseline + 3)", baseRss.median + 3.0);
  rows.push_back({"peak RSS (MiB)", Format(gameRss, 1), Format(baseRss, 1), rssBudget,
                  verdict(gameRss.median <= baseRss.median + 3.0)});

  const auto ticks = [](const StartRun& r) -> std::optional<double> {
    if (!r.idleTicks) return std::nullopt;
    return static_cast<double>(*r.idleTicks);
  };
  const auto switches = [](const StartRun& r) -> std::optional<double> {
    if (!r.idleSwitches) return std::nullopt;
    return static_cast<double>(*r.idleSwitches);
  };
  if (options.idleRuns > 0) {
    const std::string idle = std::to_string(options.idleSeconds) + " s idle";
    const Spread gameTicks = SpreadOf(Collect(game, ticks));
    rows.push_back({"CPU ticks in " + idle, Format(gameTicks, 0),
                    Format(SpreadOf(Collect(base, ticks)), 0), "max = 0",
                    verdict(gameTicks.max == 0)});
    rows.push_back({"voluntary context switches in " + idle,
                    Format(SpreadOf(Collect(game, switches)), 0),
                    Format(SpreadOf(Collect(base, switches)), 0), "", ""});
  }

  const auto formsRow = [&](const std::map<std::string, FormsResult>& results,
                            const std::string& figure, const std::string& name, double limit) {
    if (options.skipForms) return;
    const std::string budget = "median < " + std::to_string(static_cast<int>(limit));
    const auto found = results.find(name);
    if (found == results.end()) {
      rows.push_back({figure, "(no result)", "", budget, verdict(false)});
      return;
    }
    const Spread& s = found->second.micros;
    rows.push_back({figure, Format(s, 1), "", budget, verdict(s.median < limit)});
  };
  formsRow(forms, "press: lamp press to 3 lamps painted (us)", "BM_LampPress", 1000);
  formsRow(forms, "shape: lamp box, recomputed and applied (us)", "BM_ShapeLampBox", 1000);
  formsRow(forms, "shape: whole board, recomputed and applied (us)", "BM_ShapeWholeBoard", 1000);
  formsRow(formsAt2x, "press at 2x: lamp press to 3 lamps painted (us)", "BM_LampPress", 2000);
  formsRow(formsAt2x, "shape at 2x: lamp box, recomputed and applied (us)", "BM_ShapeLampBox",
           2000);
  formsRow(formsAt2x, "shape at 2x: whole board, recomputed and applied (us)", "BM_ShapeWholeBoard",
           2000);

  const auto pressRows = [&](const std::optional<OutsidePresses>& run, const std::string& at) {
    if (options.presses == 0) return;
    const std::string figure =
        "press seen from outside" + at + ": XTest press to lamps changed on the screen (us)";
    if (!run) {
      rows.push_back({figure, "(no result)", "", "median < 5000", verdict(false)});
      return;
    }
    constexpr double kLimit = 5000;
    const Spread s = SpreadOf(run->micros);
    rows.push_back({figure, Format(s, 1), "", "median < 5000", verdict(s.median < kLimit)});
    rows.push_back({"press seen from outside" + at + ": one look at a lamp's box (us)",
                    Format(SpreadOf(run->lookMicros), 1), "", "", ""});
  };
  pressRows(pressed, "");
  pressRows(pressedAt2x, " at 2x");

  std::printf(
      "\nLampenring benchmark: %d starts of each in Xvfb 1920x1080x24 (%d of them idling "
      "%d s), press and shape over %d repetitions in the same Xvfb, %d presses seen from "
      "outside there and in an Xvfb 3840x2160x24 at Xft.dpi 192\n\n",
      options.runs, options.idleRuns, options.idleSeconds, options.repetitions, options.presses);
  PrintTable(rows);
  for (const std::string& e : errors) std::printf("\nerror: %s\n", e.c_str());
  std::printf("\n%s\n", errors.empty() && allPass ? "every budget holds"
                                                  : "a budget fails or a figure is missing");
  std::string cleanup = "rm -rf '" + dir + "'";
  if (std::system(cleanup.c_str()) != 0)
    std::fprintf(stderr, "bench: could not remove %s\n", dir.c_str());
  return errors.empty() ? (allPass ? 0 : 1) : 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lampenring_bench: %s\n", e.what());
    return 2;
  }
}
