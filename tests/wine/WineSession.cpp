// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Wine session of the tests: bring-up, tear-down and the processes of a prefix.
#include "wine/WineSession.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEnvFile = "session.env";

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  throw std::runtime_error(name + " is not installed (Debian: wine, wine64)");
}

// Runs a command of the session to its end; its exit code, or nothing when it took too long
// (it is killed then).
std::optional<int> RunToEnd(const std::vector<std::string>& argv, const WineEnvironment& env,
                            std::chrono::seconds timeout, std::string* output = nullptr) {
  Process process(argv, env.Vars());
  const std::optional<int> code = process.WaitForExit(timeout);
  if (output != nullptr) *output = process.Output();
  return code;
}

void Require(const std::vector<std::string>& argv, const WineEnvironment& env,
             std::chrono::seconds timeout) {
  std::string output;
  const std::optional<int> code = RunToEnd(argv, env, timeout, &output);
  if (code == 0) return;
  std::string command;
  for (const std::string& arg : argv) command += (command.empty() ? "" : " ") + arg;
  throw std::runtime_error(command +
                           (code
                                ? " failed with exit code " + std::to_string(*code)
                                : " did not end within " + std::to_string(timeout.count()) + " s") +
                           "; its output: " + output);
}

// A Wine program or server: its executable is Wine's loader (wine, wine64, their preloaders)
// or server, whatever it runs.
bool IsWine(pid_t pid) {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  if (error) return false;
  const std::string name = exe.filename().string();
  for (const char* wine : {"wine64", "wineserver", "wine-preloader"}) {
    if (name.rfind(wine, 0) == 0) return true;
  }
  return name == "wine";
}

bool HasEntry(pid_t pid, const std::string& entry) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::string item;
  while (std::getline(in, item, '\0')) {
    if (item == entry) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WineEnvironment

WineEnvironment WineEnvironment::Load(const std::string& dir) {
  std::ifstream in(fs::path(dir) / kEnvFile);
  if (!in) throw std::runtime_error("no Wine session in " + dir + " (" + kEnvFile + " missing)");
  std::vector<std::string> vars;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) vars.push_back(line);
  }
  return {dir, vars};
}

void WineEnvironment::Save() const {
  // Written whole under another name first: a reader never sees half of it.
  const fs::path target = fs::path(dir_) / kEnvFile;
  const fs::path partial = target.string() + ".partial";
  {
    std::ofstream out(partial);
    for (const std::string& var : vars_) out << var << '\n';
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  fs::rename(partial, target);
}

std::string WineEnvironment::Get(const std::string& name) const {
  const std::string prefix = name + "=";
  for (const std::string& var : vars_) {
    if (var.rfind(prefix, 0) == 0) return var.substr(prefix.size());
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// WineSession

WineSession::WineSession(const std::string& dir, WineScreen screen) {
  const fs::path root = fs::absolute(dir);
  const fs::path prefix = root / "prefix";
  const fs::path home = root / "home";
  const fs::path tmp = root / "tmp";
  if (fs::exists(prefix)) throw std::runtime_error(prefix.string() + " exists already");
  try {
    fs::create_directories(prefix);
    fs::create_directories(home);
    fs::create_directories(tmp);
    x_.emplace(WindowManager::Openbox, screen.width, screen.height, std::string(), XServer::Odd{},
               screen.monitors);
    std::vector<std::string> vars = x_->Env();
    vars.insert(vars.end(), {
                                "HOME=" + home.string(),
                                "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                // The server's socket directory goes here instead of /tmp.
                                "TMPDIR=" + tmp.string(),
                                "WINEPREFIX=" + prefix.string(),
                                "WINEDEBUG=-all",
                                // No Mono, no Gecko, no menu entries or file associations on
                                // the host.
                                "WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d",
                            });
    env_ = WineEnvironment(root.string(), vars);

    const auto start = std::chrono::steady_clock::now();
    const std::string server = FindProgram("wineserver");
    // Persistent before anything else runs: a server that wineboot started itself would end a
    // few seconds after the last program, and the next one would pay for a new server.
    Require({server, "-p"}, env_, std::chrono::seconds(30));
    Require(WineCommand("wineboot", {"-i"}), env_, std::chrono::seconds(180));
    if (!screen.monitors.empty()) {
      // Wine's RandR driver finds one output, the screen, and makes one monitor of it; its
      // Xinerama driver asks for the heads, which are the server's monitors. Before the boot
      // below, which is the one every later program finds its monitors from.
      Require(WineCommand("reg", {"add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "UseXRandR",
                                  "/t", "REG_SZ", "/d", "N", "/f"}),
              env_, std::chrono::seconds(60));
    }
    // On a new prefix the loader initialises it once by itself before it runs wineboot -i,
    // which then starts a second service manager. With two, every later start of the RPC
    // service times out, and each program that finds the desktop process gone waits ten
    // seconds for its first window. So the prefix's programs end here, and a fresh persistent
    // server boots it once.
    Require({server, "-k"}, env_, std::chrono::seconds(30));
    Require({server, "-w"}, env_, std::chrono::seconds(30));
    Require({server, "-p"}, env_, std::chrono::seconds(30));
    Require(WineCommand("wineboot", {}), env_, std::chrono::seconds(120));
    // A program that crashes ends with its exception code. Wine starts the debugger named here
    // on every crash (and says "starting debugger..." whatever this holds); its own, winedbg,
    // attaches and lets the first exception it is told of go on as if handled. When the
    // crash reaches it before the breakpoint of its own attaching, the crashed program simply
    // carries on, and a raised exception returns. With no debugger to start, the crash ends
    // the program at once, and no dialog can wait for someone to close it.
    Require(
        WineCommand("reg", {"add", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug",
                            "/v", "Debugger", "/t", "REG_SZ", "/d", "", "/f"}),
        env_, std::chrono::seconds(60));
    if (screen.dpi != WineScreen{}.dpi) SetWineDpi(env_, screen.dpi);
    prefix_time_ = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    env_.Save();
  } catch (...) {
    Stop();
    throw;
  }
}

WineSession::~WineSession() {
  Stop();
}

std::string WineSession::Stop() {
  if (stopped_) return {};
  stopped_ = true;
  std::string left;
  const std::string prefix = env_.Prefix();
  if (!prefix.empty()) {
    // The server ends every program of the prefix, then itself.
    RunToEnd({FindProgram("wineserver"), "-k"}, env_, std::chrono::seconds(30));
    RunToEnd({FindProgram("wineserver"), "-w"}, env_, std::chrono::seconds(30));
    for (const pid_t pid : PrefixProcesses(prefix)) kill(pid, SIGKILL);
    if (!WaitUntil([&] { return PrefixProcesses(prefix).empty(); }, std::chrono::seconds(10))) {
      for (const pid_t pid : PrefixProcesses(prefix)) {
        left += "process " + std::to_string(pid) + " of the prefix\n";
      }
    }
  }
  const std::string display = x_ ? x_->Display() : std::string();
  x_.reset();
  if (!display.empty()) {
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    if (fs::exists(socket)) left += "the X server's socket " + socket.string() + "\n";
  }
  if (!env_.Dir().empty()) {
    for (const char* part : {"prefix", "home", "tmp", kEnvFile}) {
      const fs::path path = fs::path(env_.Dir()) / part;
      std::error_code error;
      fs::remove_all(path, error);
      if (fs::exists(path)) left += path.string() + "\n";
    }
  }
  return left;
}

// ---------------------------------------------------------------------------------------------
// Programs

namespace {

// A session of the program's own in a fresh directory, ended with its directory when the
// program ends (after main returns).
class OwnSession {
 public:
  const WineEnvironment& Start(WineScreen screen) {
    if (!session_) {
      char parent[] = "/tmp/lampenring-wine-XXXXXX";
      if (mkdtemp(parent) == nullptr) {
        throw std::runtime_error("cannot create a session directory");
      }
      parent_ = parent;
      session_ = std::make_unique<WineSession>(parent_, screen);
    }
    return session_->Environment();
  }
  OwnSession() = default;
  OwnSession(const OwnSession&) = delete;
  OwnSession& operator=(const OwnSession&) = delete;
  ~OwnSession() {
    session_.reset();
    std::error_code ignored;
    if (!parent_.empty()) fs::remove_all(parent_, ignored);
  }

 private:
  std::string parent_;
  std::unique_ptr<WineSession> session_;
};

}  // namespace

const WineEnvironment& CurrentWineSession() {
  // Made on first use, unless the run has one already.
  static OwnSession own;
  static const WineEnvironment env = [] {
    if (const char* dir = std::getenv("LAMPENRING_WINE_SESSION"); dir != nullptr && *dir != 0) {
      return WineEnvironment::Load(dir);
    }
    return own.Start(WineScreen{});
  }();
  return env;
}

void SetWineDpi(const WineEnvironment& session, int dpi) {
  // Wine takes the user's value first, the machine's where there is none (winecfg writes that
  // one); each program reads it as it starts.
  for (const char* key : {"HKCU\\Control Panel\\Desktop",
                          "HKLM\\System\\CurrentControlSet\\Hardware "
                          "Profiles\\Current\\Software\\Fonts"}) {
    Require(WineCommand("reg", {"add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                                std::to_string(dpi), "/f"}),
            session, std::chrono::seconds(60));
  }
}

const WineEnvironment& PrivateWineSession(WineScreen screen) {
  // One for each screen asked for: a program's tests may ask for more than one.
  std::string key = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "@" +
                    std::to_string(screen.dpi);
  // Piece by piece: GCC 12 at -O3 (the benchmark's build) takes " " + a temporary string for a
  // copy that overlaps itself (-Wrestrict), which it is not.
  for (const Rect& m : screen.monitors) {
    for (const std::string& piece :
         {std::string(" "), std::to_string(m.x), std::string(","), std::to_string(m.y),
          std::string(","), std::to_string(m.width), std::string("x"), std::to_string(m.height)}) {
      key += piece;
    }
  }
  static std::map<std::string, OwnSession> sessions;
  return sessions[key].Start(screen);
}

std::vector<std::string> WineCommand(const std::string& program,
                                     const std::vector<std::string>& args) {
  std::vector<std::string> argv = {FindProgram("wine"), program};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

std::unique_ptr<Process> StartWine(const WineEnvironment& session, const std::string& program,
                                   const std::vector<std::string>& args,
                                   const std::vector<std::string>& env) {
  std::vector<std::string> vars = session.Vars();
  vars.insert(vars.end(), env.begin(), env.end());
  return std::make_unique<Process>(WineCommand(program, args), vars);
}

std::vector<pid_t> PrefixProcesses(const std::string& prefix) {
  const std::string entry = "WINEPREFIX=" + prefix;
  std::vector<pid_t> pids;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator("/proc", error)) {
    const std::string name = item.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    // A shell or tool started with the session's environment carries WINEPREFIX too, and is
    // not the session's to end.
    if (pid != getpid() && HasEntry(pid, entry) && IsWine(pid)) pids.push_back(pid);
  }
  return pids;
}

}  // namespace testing_support
