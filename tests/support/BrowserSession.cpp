// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The static server, the WebDriver client and the browser's screenshots: see BrowserSession.h.
#include "support/BrowserSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <png.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("browser session: " + what);
}

int Listen(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("no socket");
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0) {
    close(fd);
    Fail("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

int FreePort() {
  int port = 0;
  close(Listen(port));
  return port;
}

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::string ContentType(const fs::path& path) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".css", "text/css; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".png", "image/png"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"}};
  const auto found = types.find(path.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

// A request of the WebDriver protocol: its answer's body.
std::string Http(int port, const std::string& method, const std::string& path,
                 const std::string& body) {
  const int fd = Connect(port);
  if (fd < 0) Fail("chromedriver does not answer on port " + std::to_string(port));
  std::ostringstream request;
  request << method << ' ' << path << " HTTP/1.1\r\nHost: 127.0.0.1:" << port
          << "\r\nConnection: close\r\nContent-Type: application/json; charset=utf-8"
          << "\r\nContent-Length: " << body.size() << "\r\n\r\n"
          << body;
  if (!SendAll(fd, request.str())) {
    close(fd);
    Fail("cannot send to chromedriver");
  }
  // Read up to the end of the answer as its length says: the driver keeps connections open.
  std::string answer;
  char buffer[65536];
  std::size_t end = std::string::npos;
  std::size_t wanted = std::string::npos;
  while (true) {
    if (end == std::string::npos) {
      end = answer.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = answer.substr(0, end);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t length = head.find("content-length:");
        if (length != std::string::npos) {
          wanted = end + 4 + std::stoul(head.substr(length + 15));
        }
      }
    }
    if (wanted != std::string::npos && answer.size() >= wanted) break;
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (end == std::string::npos) Fail("no answer from chromedriver to " + method + " " + path);
  std::string head = answer.substr(0, end);
  std::string content =
      answer.substr(end + 4, wanted == std::string::npos ? std::string::npos : wanted - end - 4);
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("transfer-encoding: chunked") != std::string::npos) {
    std::string joined;
    std::size_t at = 0;
    while (at < content.size()) {
      const std::size_t line = content.find("\r\n", at);
      if (line == std::string::npos) break;
      const std::size_t size = std::stoul(content.substr(at, line - at), nullptr, 16);
      if (size == 0) break;
      joined += content.substr(line + 2, size);
      at = line + 2 + size + 2;
    }
    content = joined;
  }
  return content;
}

std::vector<std::uint8_t> Base64(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= 'A' && c <= 'Z') digit = c - 'A';
    if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
    if (c >= '0' && c <= '9') digit = c - '0' + 52;
    if (c == '+') digit = 62;
    if (c == '/') digit = 63;
    if (digit < 0) continue;
    value = (value << 6U) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((value >> static_cast<unsigned>(bits)) & 0xFFU));
    }
  }
  return bytes;
}

std::string FindOnPath(const char* setting, const char* name) {
  if (const char* given = std::getenv(setting); given != nullptr && *given != '\0') return given;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Every message of the page's scripts, and every error nobody caught, kept where the test can
// read them; put in before any script of the page runs.
constexpr const char* kLogHook = R"JS(
(function() {
  const log = window.__lampenringLog = [];
  const errors = window.__lampenringErrors = [];
  for (const level of ['log', 'info', 'warn', 'error']) {
    const original = console[level].bind(console);
    console[level] = (...args) => {
      const text = args.map(String).join(' ');
      log.push(text);
      if (level === 'error') errors.push(text);
      original(...args);
    };
  }
  window.addEventListener('error', e => errors.push('uncaught: ' + e.message +
                                                    (e.error && e.error.stack ? '\n' + e.error.stack : '')));
  window.addEventListener('unhandledrejection', e => errors.push('unhandled: ' + String(e.reason)));
  document.addEventListener('securitypolicyviolation',
                            e => errors.push('refused by the page\'s policy: ' + e.blockedURI +
                                             ' (' + e.violatedDirective + ')'));
})();
)JS";

}  // namespace

// -- the static server
// ------------------------------------------------------------------------------

struct StaticServer::State {
  fs::path root;
  int listener = -1;
  std::thread thread;
  std::atomic<bool> stop{false};
  mutable std::mutex mutex;
  std::uint64_t sent = 0;
  std::vector<std::string> requests;

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method;
    std::string target;
    line >> method >> target;
    std::string path = target.substr(0, target.find_first_of("?#"));
    {
      std::lock_guard lock(mutex);
      requests.push_back(path);
    }
    const auto answer = [&](const std::string& status, const std::string& type,
                            const std::string& body) {
      std::ostringstream head;
      head << "HTTP/1.1 " << status << "\r\nContent-Type: " << type
           << "\r\nContent-Length: " << body.size()
           << "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
      SendAll(fd, head.str());
      if (method != "HEAD") {
        SendAll(fd, body);
        std::lock_guard lock(mutex);
        sent += body.size();
      }
    };
    if (method != "GET" && method != "HEAD") {
      answer("405 Method Not Allowed", "text/plain", "");
      return;
    }
    if (path.empty() || path.back() == '/') path += "index.html";
    const fs::path file = (root / path.substr(1)).lexically_normal();
    const std::string rootText = root.lexically_normal().string();
    if (file.string().compare(0, rootText.size(), rootText) != 0 || !fs::is_regular_file(file)) {
      answer("404 Not Found", "text/plain", "not found\n");
      return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    answer("200 OK", ContentType(file), body.str());
  }
};

StaticServer::StaticServer(const std::string& root) : state_(std::make_unique<State>()) {
  state_->root = fs::absolute(root);
  state_->listener = Listen(port_);
  state_->thread = std::thread([state = state_.get()] {
    while (!state->stop) {
      const int fd = accept4(state->listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (!state->stop) state->Serve(fd);
      close(fd);
    }
  });
}

StaticServer::~StaticServer() {
  state_->stop = true;
  shutdown(state_->listener, SHUT_RDWR);
  close(state_->listener);
  state_->thread.join();
}

std::string StaticServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::uint64_t StaticServer::BytesSent() const {
  std::lock_guard lock(state_->mutex);
  return state_->sent;
}

std::vector<std::string> StaticServer::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

// -- screenshots
// ------------------------------------------------------------------------------------

void Screenshot::Save(const std::string& path) const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> opaque = pixels;
  for (std::uint32_t& p : opaque) p |= 0xFF000000U;
  png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr);
}

// -- the browser
// ------------------------------------------------------------------------------------

std::string FindChromium() {
  return FindOnPath("LAMPENRING_CHROMIUM", "chromium");
}

std::string FindChromeDriver() {
  return FindOnPath("LAMPENRING_CHROMEDRIVER", "chromedriver");
}

BrowserSession::BrowserSession() : BrowserSession(Options{}) {}

BrowserSession::BrowserSession(const Options& options) : options_(options) {
  const std::string chromium = FindChromium();
  const std::string chromedriver = FindChromeDriver();
  if (chromium.empty() || chromedriver.empty()) Fail("chromium or chromedriver not found");
  port_ = FreePort();
  driver_ = fork();
  if (driver_ == 0) {
    // Its own process group: the browser it starts goes with it.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    if (std::getenv("LAMPENRING_WEBDRIVER_LOG") == nullptr) dup2(null, STDERR_FILENO);
    const std::string portArgument = "--port=" + std::to_string(port_);
    execl(chromedriver.c_str(), chromedriver.c_str(), portArgument.c_str(), "--silent",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (driver_ < 0) Fail("cannot start chromedriver");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (true) {
    const int fd = Connect(port_);
    if (fd >= 0) {
      close(fd);
      break;
    }
    if (std::chrono::steady_clock::now() > until) Fail("chromedriver did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  char profile[] = "/tmp/lampenring-chromium-XXXXXX";
  if (mkdtemp(profile) == nullptr) Fail("no profile directory");
  profile_ = profile;
  std::ostringstream size;
  size << options_.width << ',' << options_.height;
  std::ostringstream ratio;
  ratio << options_.ratio;
  // Quiet on a closed network: nothing of the browser's own goes out (no updates, no sync, no
  // look-ups of its services), and nothing of a profile is kept.
  nlohmann::json args = {"--headless=new",
                         "--disable-gpu",
                         "--disable-quic",
                         "--no-first-run",
                         "--no-default-browser-check",
                         "--disable-background-networking",
                         "--disable-component-update",
                         "--disable-sync",
                         "--disable-extensions",
                         "--disable-dev-shm-usage",
                         "--hide-scrollbars",
                         "--user-data-dir=" + profile_,
                         "--window-size=" + size.str(),
                         "--force-device-scale-factor=" + ratio.str(),
                         "--lang=" + options_.languages.substr(0, options_.languages.find(','))};
  // Chromium will not start as root with its sandbox; the players' own browsers keep theirs.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  const nlohmann::json capabilities = {
      {"capabilities",
       {{"alwaysMatch",
         {{"browserName", "chrome"},
          {"goog:chromeOptions",
           {{"binary", chromium},
            {"args", args},
            {"prefs", {{"intl.accept_languages", options_.languages}}}}}}}}}};
  const nlohmann::json created = Call("POST", "/session", capabilities);
  session_ = created.value("sessionId", "");
  if (session_.empty()) Fail("no session: " + created.dump());
  Call("POST", "/session/" + session_ + "/goog/cdp/execute",
       {{"cmd", "Page.addScriptToEvaluateOnNewDocument"}, {"params", {{"source", kLogHook}}}});
  // The window holds the browser's own parts too, even headless: the viewport is made the size
  // asked for.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const nlohmann::json inner = Run("return [innerWidth, innerHeight];");
    const int dw = options_.width - inner[0].get<int>();
    const int dh = options_.height - inner[1].get<int>();
    if (dw == 0 && dh == 0) break;
    const nlohmann::json rect = Call("GET", "/session/" + session_ + "/window/rect");
    Call("POST", "/session/" + session_ + "/window/rect",
         {{"width", rect["width"].get<int>() + dw}, {"height", rect["height"].get<int>() + dh}});
  }
}

BrowserSession::~BrowserSession() {
  try {
    if (!session_.empty()) Call("DELETE", "/session/" + session_);
  } catch (const std::exception&) {
    // The driver is ended below either way.
  }
  if (driver_ > 0) {
    kill(-driver_, SIGTERM);
    kill(driver_, SIGTERM);
    int status = 0;
    waitpid(driver_, &status, 0);
    kill(-driver_, SIGKILL);
  }
  if (!profile_.empty()) {
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
  }
}

nlohmann::json BrowserSession::Call(const std::string& method, const std::string& path,
                                    const nlohmann::json& body) {
  const std::string answer = Http(port_, method, path, body.is_null() ? "{}" : body.dump());
  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded()) Fail(method + " " + path + ": not JSON: " + answer.substr(0, 200));
  nlohmann::json value = parsed.contains("value") ? parsed["value"] : parsed;
  if (value.is_object() && value.contains("error")) {
    Fail(method + " " + path + ": " + value.value("error", "") + ": " +
         value.value("message", "").substr(0, 600));
  }
  if (method == "POST" && path == "/session")
    return parsed.contains("value") ? parsed["value"] : parsed;
  return value;
}

void BrowserSession::Navigate(const std::string& url) {
  Call("POST", "/session/" + session_ + "/url", {{"url", url}});
}

nlohmann::json BrowserSession::Run(const std::string& script, const nlohmann::json& args) {
  return Call("POST", "/session/" + session_ + "/execute/sync",
              {{"script", script}, {"args", args}});
}

nlohmann::json BrowserSession::WaitFor(const std::string& script,
                                       std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  nlohmann::json value;
  while (true) {
    value = Run(script);
    const bool truthy = !(value.is_null() || (value.is_boolean() && !value.get<bool>()) ||
                          (value.is_number() && value.get<double>() == 0) ||
                          (value.is_string() && value.get<std::string>().empty()));
    if (truthy || std::chrono::steady_clock::now() > until) return value;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void BrowserSession::Actions(const nlohmann::json& sources) {
  Call("POST", "/session/" + session_ + "/actions", {{"actions", sources}});
}

namespace {
nlohmann::json Pointer(const std::string& kind, const nlohmann::json& steps) {
  return nlohmann::json::array({{{"type", "pointer"},
                                 {"id", kind},
                                 {"parameters", {{"pointerType", kind}}},
                                 {"actions", steps}}});
}
nlohmann::json MoveTo(double x, double y, int duration = 0) {
  return {
      {"type", "pointerMove"}, {"origin", "viewport"}, {"x", x}, {"y", y}, {"duration", duration}};
}
}  // namespace

void BrowserSession::MouseMove(double x, double y) {
  x_ = x;
  y_ = y;
  Actions(Pointer("mouse", nlohmann::json::array({MoveTo(x, y)})));
}

void BrowserSession::MouseDown(WebButton button) {
  Actions(Pointer("mouse", nlohmann::json::array(
                               {{{"type", "pointerDown"}, {"button", static_cast<int>(button)}}})));
}

void BrowserSession::MouseUp(WebButton button) {
  Actions(Pointer("mouse", nlohmann::json::array(
                               {{{"type", "pointerUp"}, {"button", static_cast<int>(button)}}})));
}

void BrowserSession::Click(double x, double y, WebButton button) {
  MouseMove(x, y);
  MouseDown(button);
  MouseUp(button);
}

void BrowserSession::Drag(const std::vector<std::pair<double, double>>& path,
                          std::chrono::milliseconds pause, PointerKind kind) {
  if (path.empty()) return;
  const std::string source = kind == PointerKind::Touch ? "touch" : "mouse";
  nlohmann::json steps = nlohmann::json::array();
  steps.push_back(MoveTo(path.front().first, path.front().second));
  steps.push_back({{"type", "pointerDown"}, {"button", 0}});
  for (std::size_t i = 1; i < path.size(); ++i) {
    steps.push_back({{"type", "pause"}, {"duration", pause.count()}});
    steps.push_back(MoveTo(path[i].first, path[i].second));
  }
  steps.push_back({{"type", "pointerUp"}, {"button", 0}});
  Actions(Pointer(source, steps));
  x_ = path.back().first;
  y_ = path.back().second;
}

void BrowserSession::Tap(double x, double y) {
  Actions(Pointer("touch", nlohmann::json::array({MoveTo(x, y),
                                                  {{"type", "pointerDown"}, {"button", 0}},
                                                  {{"type", "pointerUp"}, {"button", 0}}})));
}

void BrowserSession::Key(const std::string& key) {
  std::string value = key;
  if (key == "Enter") value = "\xEE\x80\x87";       // WebDriver's U+E007
  if (key == "Escape") value = "\xEE\x80\x8C";      // U+E00C
  if (key == "Tab") value = "\xEE\x80\x84";         // U+E004
  if (key == "ArrowRight") value = "\xEE\x80\x94";  // U+E014
  Actions(nlohmann::json::array(
      {{{"type", "key"},
        {"id", "keyboard"},
        {"actions",
         {{{"type", "keyDown"}, {"value", value}}, {{"type", "keyUp"}, {"value", value}}}}}}));
}

Screenshot BrowserSession::Shot() {
  const nlohmann::json value = Call("GET", "/session/" + session_ + "/screenshot");
  const std::vector<std::uint8_t> png = Base64(value.get<std::string>());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) Fail("screenshot");
  image.format = PNG_FORMAT_BGRA;
  Screenshot shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  if (png_image_finish_read(&image, nullptr, shot.pixels.data(), 0, nullptr) == 0) {
    Fail("screenshot's pixels");
  }
  for (std::uint32_t& p : shot.pixels) p &= 0x00FFFFFFU;
  return shot;
}

nlohmann::json BrowserSession::DevTools(const std::string& command, const nlohmann::json& params) {
  return Call("POST", "/session/" + session_ + "/goog/cdp/execute",
              {{"cmd", command}, {"params", params}});
}

std::vector<std::string> BrowserSession::TakeLog() {
  const nlohmann::json lines =
      Run("const l = window.__lampenringLog || []; return l.splice(0, l.length);");
  return lines.is_array() ? lines.get<std::vector<std::string>>() : std::vector<std::string>{};
}

std::vector<std::string> BrowserSession::TakeErrors() {
  const nlohmann::json lines =
      Run("const l = window.__lampenringErrors || []; return l.splice(0, l.length);");
  return lines.is_array() ? lines.get<std::vector<std::string>>() : std::vector<std::string>{};
}

}  // namespace testing_support
