// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The static server, the WebDriver client and the browser's screenshots: see BrowserSession.h.
#include "support/BrowserSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <png.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/Budget.h"

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// Failures of the session go through here as a std::runtime_error. StartFirefox relies on that
// type: it catches it while the WebSocket is not up yet and tries again, so another exception type
// would end its retries at the first refusal.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("browser session: " + what);
}

int Listen(int& port) {
  // SOCK_CLOEXEC keeps the socket out of the browsers and drivers that Spawn starts. An inherited
  // copy would hold the port or connection open after this process had closed its own.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("no socket");
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port. getsockname below reads back which one it was, and
  // the caller gets it through the reference in host byte order.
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

// A listener is opened just to learn a number the kernel holds free, then closed again so that a
// driver told that number on its command line can bind it.
int FreePort() {
  int port = 0;
  close(Listen(port));
  return port;
}

// Returns -1 where Listen would throw, because a refused connection is an ordinary answer here:
// WaitForPort calls this over and over until the program behind the port is up. On success the
// caller owns the descriptor.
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
    // send may take just part of the data, so the loop drops what went and offers the rest. With
    // MSG_NOSIGNAL a peer that has closed its end shows up as a failed send and a false result,
    // instead of a SIGPIPE that would end the test program.
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Chosen by the extension, in the case it is written. The type matters for more than looks:
// browsers compile WebAssembly while it streams in only when it comes as application/wasm, and
// they refuse module scripts without a JavaScript type. An extension not in the table is sent as
// plain bytes.
std::string ContentType(const fs::path& path) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".css", "text/css; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"}};
  const auto found = types.find(path.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

// A request of the WebDriver protocol: its answer's body.
std::string Http(int port, const std::string& method, const std::string& path,
                 const std::string& body) {
  // Each request has a connection of its own, closed before the answer is returned, so no state
  // passes from one command to the next.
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
  // The size the whole answer must reach, head included. It stays npos when the head names no
  // length, and then reading goes on until the other side closes the connection.
  std::size_t wanted = std::string::npos;
  while (true) {
    if (end == std::string::npos) {
      end = answer.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = answer.substr(0, end);
        // Header names may come in any case, so a lowered copy of the head is searched, here and
        // for the chunked test below.
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t length = head.find("content-length:");
        if (length != std::string::npos) {
          // Counted from the start of the answer: the head, the four bytes of the blank line, then
          // the body. With the blank line at 100 and "Content-Length: 20", wanted is 124. The 15
          // is the length of "content-length:" itself; stoul skips the space after it.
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
  // The connection ended before a whole head came, so there is nothing to take a body from. This
  // must stay ahead of the substr calls below, which count from end.
  if (end == std::string::npos) Fail("no answer from chromedriver to " + method + " " + path);
  std::string head = answer.substr(0, end);
  std::string content =
      answer.substr(end + 4, wanted == std::string::npos ? std::string::npos : wanted - end - 4);
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A chunked body is a row of pieces, each with its size in hexadecimal on a line before it. For
  // "5\r\nhello\r\n0\r\n\r\n" the first line ends at 1 and the size is 5, so "hello" is taken and
  // at moves to 1 + 2 + 5 + 2 = 10, where the size 0 ends the body.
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
  // The status line is not looked at. WebDriver describes an error in the JSON body, and Call
  // finds it there.
  return content;
}

// Six bits come in with each digit and a byte goes out as soon as eight are there. For "TWFu", T
// is 19 and W is 22: value is 19 * 64 + 22 = 1238 with 12 bits, and 1238 >> 4 gives 77, the letter
// M, with 4 bits left for the next byte.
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
    // Padding and line breaks are no digits and are passed over. Bits left at the end that do not
    // fill a byte are dropped, which is what padding asks for.
    if (digit < 0) continue;
    value = (value << 6U) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bytes already written stay in the upper part of value and are shifted out in time. The
      // mask keeps them from mattering, and unsigned arithmetic lets them fall off the top.
      bytes.push_back(static_cast<std::uint8_t>((value >> static_cast<unsigned>(bits)) & 0xFFU));
    }
  }
  return bytes;
}

std::string FindOnPath(const char* setting, const char* name) {
  // A setting in the environment wins and is returned as it stands, with no look at whether the
  // file is there; a wrong one shows later, when it is started. An empty setting counts as none.
  if (const char* given = std::getenv(setting); given != nullptr && *given != '\0') return given;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  // Empty means not found. The callers test for that and fail with a message that names the
  // missing program.
  return {};
}

// Every message of the page's scripts, and every error nobody caught, kept where the test can
// read them; and the page's first and latest picture on a canvas of its own (BrowserSession.h).
// Put in before any script of the page runs, where the engine can.
constexpr const char* kPageHook = R"JS(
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
  // A picture handed to a canvas on the page, as the page's own scripts draw: a canvas off the
  // page (the game's text masks, a test's own) shows nothing. The time after the call, as the
  // page's clock has it.
  const painted = () => {
    const now = performance.now();
    window.__lampenringLastPaint = now;
    if (!window.__lampenringFirstPaint) window.__lampenringFirstPaint = now;
  };
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'drawImage']) {
    const original = proto[name];
    proto[name] = function(...args) {
      const result = original.apply(this, args);
      if (this.canvas.isConnected) painted();
      return result;
    };
  }
  // Put in once the page had loaded (WebKitGTK): a canvas that holds a picture already was
  // painted before the hook came, at a time no one can tell any more.
  if (document.readyState !== 'loading') {
    for (const canvas of document.querySelectorAll('canvas')) {
      const context = canvas.width && canvas.height ? canvas.getContext('2d') : null;
      if (context && context.getImageData(0, 0, canvas.width, canvas.height).data.some(v => v)) {
        painted();
        break;
      }
    }
  }
})();
)JS";

}  // namespace

// -- the static server
// ------------------------------------------------------------------------------

struct StaticServer::State {
  // The root, the caching and the listener are set before the thread starts and stay as they are
  // while it runs, so Serve reads them without the lock.
  fs::path root;
  StaticServer::Caching caching = StaticServer::Caching::None;
  int listener = -1;
  std::thread thread;
  std::atomic<bool> stop{false};
  // Guards sent and requests, which the server's thread writes while a test reads them through
  // BytesSent and Requests. It is mutable so that a const State can be locked too.
  mutable std::mutex mutex;
  std::uint64_t sent = 0;
  std::vector<std::string> requests;

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the head, and gives up collecting at 64 KiB so that an
    // endless head cannot grow the string for good. A body after the head is not used, since just
    // GET and HEAD are answered.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // Of the head, just its first line is used. "GET /a.js?v=2 HTTP/1.1" gives the method GET and
    // the target /a.js?v=2, and the path below stops at the question mark: /a.js.
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method;
    std::string target;
    line >> method >> target;
    std::string path = target.substr(0, target.find_first_of("?#"));
    {
      std::lock_guard lock(mutex);
      // Noted before anything is decided, so Requests also has those answered with 404 or 405, and
      // a folder's path as the browser asked for it, without the index.html added below.
      requests.push_back(path);
    }
    const auto answer = [&](const std::string& status, const std::string& type,
                            const std::string& body) {
      std::ostringstream head;
      head << "HTTP/1.1 " << status << "\r\nContent-Type: " << type
           << "\r\nContent-Length: " << body.size() << "\r\nCache-Control: "
           << (caching == StaticServer::Caching::None ? "no-store" : "no-cache")
           << "\r\nConnection: close\r\n\r\n";
      SendAll(fd, head.str());
      // HEAD gets the same head as GET, with the length the body would have, and no body, so it
      // adds nothing to the count.
      if (method != "HEAD") {
        SendAll(fd, body);
        std::lock_guard lock(mutex);
        // Bodies are counted and heads are not. The text of a 404 is a body too and adds its 10
        // bytes.
        sent += body.size();
      }
    };
    if (method != "GET" && method != "HEAD") {
      answer("405 Method Not Allowed", "text/plain", "");
      return;
    }
    if (path.empty() || path.back() == '/') path += "index.html";
    // The leading slash is taken off because joining an absolute path to root would replace root
    // altogether. Normalising folds any ".." away first, so that the comparison below sees the
    // place the path leads to: under /srv/site, "/../x" becomes /srv/x and gets a 404.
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

StaticServer::StaticServer(const std::string& root, Caching caching)
    : state_(std::make_unique<State>()) {
  // Made absolute once, so that the files are found even if the process changes its working
  // directory later.
  state_->root = fs::absolute(root);
  state_->caching = caching;
  state_->listener = Listen(port_);
  // The thread gets the State's address and not the server's own, so its pointer holds for as long
  // as state_ does. The destructor joins the thread before state_ goes.
  state_->thread = std::thread([state = state_.get()] {
    while (!state->stop) {
      const int fd = accept4(state->listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // A connection accepted while the server is being ended is closed without an answer.
      if (!state->stop) state->Serve(fd);
      close(fd);
    }
  });
}

StaticServer::~StaticServer() {
  // The order matters: the flag is set first, then shutdown wakes a thread that waits in accept4,
  // which fails and ends the loop. Closing the descriptor alone would not wake it on Linux, and
  // the join would wait for good.
  state_->stop = true;
  shutdown(state_->listener, SHUT_RDWR);
  close(state_->listener);
  state_->thread.join();
}

std::string StaticServer::Url(const std::string& path) const {
  // The slash is put in here, so the path is given without one: "index.html", or an empty string
  // for the root.
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

// Read it before and after a step to see what that step fetched; the count is kept for the
// server's whole life and not reset.
std::uint64_t StaticServer::BytesSent() const {
  std::lock_guard lock(state_->mutex);
  return state_->sent;
}

std::vector<std::string> StaticServer::Requests() const {
  // The list is copied while the lock is held, so the caller can go through it while the server's
  // thread adds to its own.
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
  // A pixel is 0xAARRGGBB as a number, which in memory on a little-endian machine is the byte
  // order B, G, R, A that this format names.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> opaque = pixels;
  // Shot clears the top byte, which would make the saved picture fully transparent. It is set to
  // opaque on a copy, so the Screenshot itself still compares equal to others.
  for (std::uint32_t& p : opaque) p |= 0xFF000000U;
  png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr);
}

// -- the browsers
// ----------------------------------------------------------------------------------

std::string Name(Engine engine) {
  switch (engine) {
    case Engine::Chromium:
      return "Chromium";
    case Engine::Firefox:
      return "Firefox";
    case Engine::WebKitGTK:
      return "WebKitGTK";
  }
  return "?";
}

std::string FindChromium() {
  return FindOnPath("LAMPENRING_CHROMIUM", "chromium");
}

std::string FindChromeDriver() {
  return FindOnPath("LAMPENRING_CHROMEDRIVER", "chromedriver");
}

std::string FindFirefox() {
  // Debian's firefox-esr is looked for first, then plain firefox. A path set in LAMPENRING_FIREFOX
  // comes back from the first call already, so the second is a search of PATH.
  std::string found = FindOnPath("LAMPENRING_FIREFOX", "firefox-esr");
  return found.empty() ? FindOnPath("LAMPENRING_FIREFOX", "firefox") : found;
}

std::string FindWebKitDriver() {
  return FindOnPath("LAMPENRING_WEBKITDRIVER", "WebKitWebDriver");
}

std::string FindMiniBrowser() {
  if (const char* given = std::getenv("LAMPENRING_MINIBROWSER");
      given != nullptr && *given != '\0') {
    return given;
  }
  // MiniBrowser is not on PATH but in the library's own folder, which differs by distribution and
  // processor. The version is the outer loop, so 4.1 is looked for in each of the folders before
  // 4.0 is tried in the first.
  for (const char* version : {"webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"}) {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/", "/usr/lib/aarch64-linux-gnu/",
                            "/usr/lib/", "/usr/libexec/"}) {
      const std::string candidate = std::string(lib) + version + "/MiniBrowser";
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  }
  return {};
}

// -- WebDriver BiDi's WebSocket, a client's side of it
// ---------------------------------------------

class WebSocket {
 public:
  WebSocket(int port, const std::string& path) {
    fd_ = Connect(port);
    if (fd_ < 0) Fail("no WebSocket on port " + std::to_string(port));
    // A receive that gets nothing for 120 seconds fails, and Fill turns that into an exception.
    // Without it a browser that hangs would hang the test with it.
    const timeval wait{120, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::ostringstream request;
    request << "GET " << path << " HTTP/1.1\r\nHost: 127.0.0.1:" << port
            << "\r\nUpgrade: websocket\r\nConnection: Upgrade"
            << "\r\nSec-WebSocket-Key: bGFtcGVucmluZy10ZXN0cw==\r\nSec-WebSocket-Version: 13"
            << "\r\n\r\n";
    if (!SendAll(fd_, request.str())) Fail("cannot send to the WebSocket");
    while (buffer_.find("\r\n\r\n") == std::string::npos) Fill();
    const std::size_t end = buffer_.find("\r\n\r\n");
    // The twelve characters are "HTTP/1.1 101", the answer that switches the connection to
    // WebSocket. With any other status the connection stays plain HTTP and no frame could follow.
    if (buffer_.compare(0, 12, "HTTP/1.1 101") != 0) {
      Fail("the WebSocket was refused: " + buffer_.substr(0, end));
    }
    // Just the head is taken away. What came after it in the same read is the start of the first
    // frame and has to stay in the buffer.
    buffer_.erase(0, end + 4);
  }
  ~WebSocket() {
    if (fd_ >= 0) close(fd_);
  }
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  // One text message, masked as a client's must be.
  void Send(const std::string& text) {
    std::string frame;
    // The final bit and the opcode for text: the message is sent whole in one frame, whatever its
    // length.
    frame += static_cast<char>(0x81);
    const std::size_t n = text.size();
    // A length below 126 goes into the second byte, beside the bit that says the frame is masked.
    // 126 there announces two bytes of length and 127 eight, highest byte first. For 300 bytes
    // that is 0xFE, 0x01, 0x2C.
    if (n < 126) {
      frame += static_cast<char>(0x80 | n);
    } else if (n < 65536) {
      frame += static_cast<char>(0x80 | 126);
      frame += static_cast<char>((n >> 8U) & 0xFFU);
      frame += static_cast<char>(n & 0xFFU);
    } else {
      frame += static_cast<char>(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) {
        frame += static_cast<char>((n >> static_cast<unsigned>(shift)) & 0xFFU);
      }
    }
    const unsigned char mask[4] = {0x4c, 0x61, 0x6d, 0x70};
    frame.append(reinterpret_cast<const char*>(mask), 4);
    // The browser undoes this by the same XOR with the four bytes sent just before, so the mask
    // must be counted from the first byte of the text.
    for (std::size_t i = 0; i < n; ++i) frame += static_cast<char>(text[i] ^ mask[i % 4]);
    if (!SendAll(fd_, frame)) Fail("cannot send to the WebSocket");
  }

  // The next whole text message; pings answered on the way.
  std::string Receive() {
    std::string message;
    while (true) {
      // Two bytes tell how long the rest of the header is, so they are waited for first. Nothing
      // leaves the buffer until the whole frame is there.
      Need(2);
      const auto b0 = static_cast<unsigned char>(buffer_[0]);
      const auto b1 = static_cast<unsigned char>(buffer_[1]);
      std::size_t header = 2;
      // The low seven bits are the length, or 126 or 127 to say that it follows in two or eight
      // bytes. 0x01 and 0x2C in those two give 300, and the payload then starts at byte 4.
      std::uint64_t length = b1 & 0x7FU;
      if (length == 126) {
        Need(4);
        length =
            (static_cast<unsigned char>(buffer_[2]) << 8U) | static_cast<unsigned char>(buffer_[3]);
        header = 4;
      } else if (length == 127) {
        Need(10);
        length = 0;
        for (int i = 0; i < 8; ++i)
          length = (length << 8U) | static_cast<unsigned char>(buffer_[2 + i]);
        header = 10;
      }
      Need(header + length);
      std::string payload = buffer_.substr(header, length);
      // One read can bring several frames. Taking off just this one leaves the next at the front
      // of the buffer for the next round or the next call.
      buffer_.erase(0, header + length);
      const unsigned opcode = b0 & 0x0FU;
      // Control frames may come between the parts of a split message. They are dealt with before
      // the payload is added, so message holds text alone.
      if (opcode == 0x8) Fail("the browser closed its WebSocket");
      if (opcode == 0x9) {
        std::string pong;
        pong += static_cast<char>(0x8A);
        pong += static_cast<char>(0x80);
        pong.append("\0\0\0\0", 4);
        SendAll(fd_, pong);
        continue;
      }
      if (opcode == 0xA) continue;
      message += payload;
      // A long message may come in several frames, and the final bit marks the last. Until then
      // the parts are put together in message.
      if ((b0 & 0x80U) != 0) return message;
    }
  }

 private:
  void Fill() {
    char chunk[65536];
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) Fail("the browser's WebSocket went silent");
    buffer_.append(chunk, static_cast<std::size_t>(got));
  }
  // Fill adds whatever one recv brings, which may be less than is asked for or more, so this
  // repeats until enough is there and leaves the surplus in the buffer.
  void Need(std::size_t bytes) {
    while (buffer_.size() < bytes) Fill();
  }
  int fd_ = -1;
  std::string buffer_;
};

namespace {

// A JSON value as BiDi's LocalValue (an argument of a script), and a RemoteValue (what a script
// returned) as JSON: what a page's script can return over WebDriver, BiDi's way.
nlohmann::json ToBidi(const nlohmann::json& value) {
  if (value.is_null()) return {{"type", "null"}};
  if (value.is_boolean()) return {{"type", "boolean"}, {"value", value}};
  if (value.is_number()) return {{"type", "number"}, {"value", value}};
  if (value.is_string()) return {{"type", "string"}, {"value", value}};
  nlohmann::json items = nlohmann::json::array();
  if (value.is_array()) {
    for (const nlohmann::json& item : value) items.push_back(ToBidi(item));
    return {{"type", "array"}, {"value", items}};
  }
  // BiDi writes an object as a list of pairs, with the value typed and the key plain: {"a": 1}
  // becomes {"type": "object", "value": [["a", {"type": "number", "value": 1}]]}.
  for (const auto& [key, item] : value.items()) items.push_back({key, ToBidi(item)});
  return {{"type", "object"}, {"value", items}};
}

nlohmann::json FromBidi(const nlohmann::json& remote) {
  const std::string type = remote.value("type", "");
  if (type == "string" || type == "boolean") return remote["value"];
  if (type == "number") {
    // BiDi sends the numbers JSON has no form for as strings, such as "NaN".
    if (remote["value"].is_number()) return remote["value"];
    return nullptr;  // NaN, Infinity, -0 as WebDriver gives them: not JSON
  }
  if (type == "array") {
    nlohmann::json items = nlohmann::json::array();
    for (const nlohmann::json& item : remote["value"]) items.push_back(FromBidi(item));
    return items;
  }
  if (type == "object") {
    nlohmann::json object = nlohmann::json::object();
    for (const nlohmann::json& pair : remote["value"]) {
      // A pair's key is plain text or, as a Map may have it, a typed value of its own. JSON has
      // just text for keys, so a number 3 as key becomes "3" by dump.
      const nlohmann::json key = pair[0].is_string() ? pair[0] : FromBidi(pair[0]);
      object[key.is_string() ? key.get<std::string>() : key.dump()] = FromBidi(pair[1]);
    }
    return object;
  }
  // null and undefined end here, and so do kinds with no JSON form, such as functions and the
  // page's elements. A script that wants more from those must return plain data.
  return nullptr;
}

// A process of the session's own, in a process group of its own: what it starts goes with it.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid == 0) {
    // With a group of its own, the child and whatever it starts can be signalled together by End,
    // and a Ctrl-C in the terminal reaches the test's group and not the browser's.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    // Errors of the drivers and browsers are thrown away unless LAMPENRING_WEBDRIVER_LOG is set,
    // to whatever value. Set it to see why one does not start.
    if (std::getenv("LAMPENRING_WEBDRIVER_LOG") == nullptr) dup2(null, STDERR_FILENO);
    for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv must start with a full path, as FindOnPath gives. If it
    // fails, the child leaves with 127 and the parent learns of it when it next calls waitpid, not
    // from Spawn.
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid < 0) Fail("cannot start " + argv.front());
  return pid;
}

void End(pid_t& pid) {
  // -1 stands for a process already ended and collected, and 0 for one not started. Passing either
  // on to kill would signal far more than one process.
  if (pid <= 0) return;
  // The group first, then the process by itself, for the moment after fork in which the child has
  // not made its group yet.
  kill(-pid, SIGTERM);
  kill(pid, SIGTERM);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // WNOHANG returns 0 while the process still runs. It has ten seconds to end by itself; after
  // that it is killed, and the waitpid that follows collects it so that no zombie is left.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The leader is gone, but helpers it started may have outlived it in the group. They would hold
  // the profile's files while the folder is removed.
  kill(-pid, SIGKILL);
  pid = -1;
}

// Firefox as a test's browser on a closed network: nothing of its own goes out, nothing asks.
constexpr const char* kFirefoxPrefs = R"(user_pref("app.update.disabledForTesting", true);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("services.settings.server", "http://127.0.0.1:9/");
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("media.gmp-manager.url", "http://127.0.0.1:9/");
user_pref("browser.region.network.url", "");
user_pref("dom.disable_open_during_load", false);
)";

}  // namespace

BrowserSession::BrowserSession() : BrowserSession(Options{}) {}

BrowserSession::BrowserSession(const Options& options) : options_(options) {
  char profile[] = "/tmp/lampenring-browser-XXXXXX";
  if (mkdtemp(profile) == nullptr) Fail("no profile directory");
  profile_ = profile;
  // A constructor that throws gets no destructor call, so what the destructor would do is done
  // here: the processes ended and the profile removed, whichever step failed, before the exception
  // goes on.
  try {
    switch (options_.engine) {
      case Engine::Chromium:
        StartChromium();
        break;
      case Engine::Firefox:
        StartFirefox();
        break;
      case Engine::WebKitGTK:
        StartWebKit();
        break;
    }
  } catch (...) {
    socket_.reset();
    End(driver_);
    End(xvfb_);
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
    throw;
  }
}

void BrowserSession::WaitForPort(const char* what) {
  const auto until = std::chrono::steady_clock::now() + Budget(std::chrono::seconds(60));
  while (true) {
    const int fd = Connect(port_);
    if (fd >= 0) {
      close(fd);
      return;
    }
    int status = 0;
    // Without this a driver that died at once, for a missing library say, would be waited for
    // until the time runs out. Here waitpid has collected the process, so driver_ is set to -1 and
    // End will not signal a number that may belong to another by then.
    if (waitpid(driver_, &status, WNOHANG) == driver_) {
      driver_ = -1;
      Fail(std::string(what) + " ended before it answered");
    }
    if (std::chrono::steady_clock::now() > until) Fail(std::string(what) + " did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void BrowserSession::StartXvfb() {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) Fail("no pipe");
  const std::string screen =
      std::to_string(options_.width + 200) + "x" + std::to_string(options_.height + 200) + "x24";
  xvfb_ = fork();
  if (xvfb_ == 0) {
    setpgid(0, 0);
    close(pipe_fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The write end of the pipe is left without close-on-exec, since Xvfb must still have it after
    // execlp: it gets the descriptor's number as its -displayfd.
    const std::string fd = std::to_string(pipe_fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's copy must go, or the read below would never see the end of the pipe when Xvfb
  // dies without writing.
  close(pipe_fds[1]);
  if (xvfb_ < 0) Fail("cannot start Xvfb");
  // Xvfb writes its display's number once it takes clients.
  std::string number;
  char c = 0;
  const timeval wait{30, 0};
  fd_set fds;
  while (true) {
    FD_ZERO(&fds);
    FD_SET(pipe_fds[0], &fds);
    // Linux's select counts the time down in the struct it is given, so each byte waits with a
    // fresh copy of the 30 seconds.
    timeval left = wait;
    if (select(pipe_fds[0] + 1, &fds, nullptr, nullptr, &left) <= 0) break;
    if (read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(pipe_fds[0]);
  if (number.empty()) Fail("Xvfb did not start");
  display_ = ":" + number;
}

// xdotool, on the session's Xvfb: what a window manager or a keyboard would do to the browser's
// window, through X itself (XTest for a key).
void BrowserSession::XTool(const std::vector<std::string>& command) {
  const std::string xdotool = FindOnPath("LAMPENRING_XDOTOOL", "xdotool");
  if (xdotool.empty()) Fail("xdotool not found, which gives the browser's window the keyboard");
  std::vector<std::string> argv = {xdotool};
  argv.insert(argv.end(), command.begin(), command.end());
  pid_t tool = Spawn(argv, {"DISPLAY=" + display_});
  int status = 0;
  // A window that never shows would keep its search waiting for good.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(tool, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      // End also collects the process. Without it the xdotool that found no window would go on
      // after the test.
      End(tool);
      Fail("xdotool " + command.front() + " did not end");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail("xdotool " + command.front() + " failed");
  }
}

void BrowserSession::Focus(const std::string& windowClass) {
  // The window may not be there yet, and --sync makes xdotool wait until it is and until it has
  // the focus. The limit on that wait is in XTool.
  XTool({"search", "--sync", "--onlyvisible", "--class", windowClass, "windowfocus", "--sync"});
}

void BrowserSession::XKey(const std::string& keysym) {
  XTool({"key", keysym});
}

void BrowserSession::StartChromium() {
  const std::string chromium = FindChromium();
  const std::string chromedriver = FindChromeDriver();
  if (chromium.empty() || chromedriver.empty()) Fail("chromium or chromedriver not found");
  port_ = FreePort();
  driver_ = Spawn({chromedriver, "--port=" + std::to_string(port_), "--silent"}, {});
  WaitForPort("chromedriver");

  if (options_.zoom != 1) {
    // The zoom a player sets for every page, as Chromium keeps it: a level of which each step is
    // 1.2 times the one before.
    fs::create_directories(fs::path(profile_) / "Default");
    std::ofstream(fs::path(profile_) / "Default" / "Preferences") << nlohmann::json{
        {"partition",
         {{"default_zoom_level",
           {{"x", std::log(options_.zoom) / std::log(1.2)}}}}}}.dump();
  }
  std::ostringstream size;
  size << options_.width << ',' << options_.height;
  std::ostringstream ratio;
  // Written through a stream because it prints 1.5 as "1.5".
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
  // The commands after this carry the session's number in their path, so nothing that uses Run or
  // Call on the page can come before it.
  session_ = created.value("sessionId", "");
  if (session_.empty()) Fail("no session: " + created.dump());
  const std::string debugger = created.value("capabilities", nlohmann::json::object())
                                   .value("goog:chromeOptions", nlohmann::json::object())
                                   .value("debuggerAddress", "");
  if (debugger.find(':') != std::string::npos) {
    // The address is a host and a port, and what follows the last colon is the port.
    // BrowserDevTools uses it to reach the browser itself instead of the page.
    devToolsPort_ = std::stoi(debugger.substr(debugger.rfind(':') + 1));
  }
  // The hook runs in documents opened from now on, not in the blank one already there, so it has
  // to be in before the first Navigate.
  Call("POST", "/session/" + session_ + "/goog/cdp/execute",
       {{"cmd", "Page.addScriptToEvaluateOnNewDocument"}, {"params", {{"source", kPageHook}}}});
  // The page is in the active window, as a player's is: it has the keyboard, and focus moves
  // within it. Whether a headless window counts as active is the browser's whim (Chromium 150,
  // Debian 12's release, says no; 156, its security update, yes), and with none the page gets no
  // focus events and its keys go nowhere.
  Call("POST", "/session/" + session_ + "/goog/cdp/execute",
       {{"cmd", "Emulation.setFocusEmulationEnabled"}, {"params", {{"enabled", true}}}});
  SetViewport(options_.width, options_.height);
}

void BrowserSession::SetViewport(int width, int height) {
  // The window holds the browser's own parts too, even headless: the viewport is made the size
  // asked for. Zoomed, the page has fewer CSS pixels of the same window.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The page is measured, and the window is then made larger or smaller by what is missing. It
    // is measured again each time, as the window may not have taken the size exactly.
    const nlohmann::json inner = Run("return [innerWidth, innerHeight];");
    // innerWidth is in CSS pixels, the size asked for in the window's. At a zoom of 1.25 a page
    // that says 1024 fills 1024 * 1.25 = 1280, so for a width of 1280 dw is 0.
    const int dw = width - static_cast<int>(std::lround(inner[0].get<int>() * options_.zoom));
    const int dh = height - static_cast<int>(std::lround(inner[1].get<int>() * options_.zoom));
    // Within a CSS pixel of it is all a zoomed page can say.
    if (std::abs(dw) < options_.zoom && std::abs(dh) < options_.zoom) break;
    const nlohmann::json rect = Call("GET", "/session/" + session_ + "/window/rect");
    Call("POST", "/session/" + session_ + "/window/rect",
         {{"width", rect["width"].get<int>() + dw}, {"height", rect["height"].get<int>() + dh}});
  }
}

void BrowserSession::StartWebKit() {
  const std::string driver = FindWebKitDriver();
  const std::string browser = FindMiniBrowser();
  if (driver.empty() || browser.empty()) Fail("WebKitWebDriver or MiniBrowser not found");
  // Xvfb must run before the driver is started, which gets display_ in its environment and hands
  // it on to MiniBrowser.
  StartXvfb();
  port_ = FreePort();
  // The browser's own state (its caches, its storage) in the session's folder, nothing kept.
  driver_ = Spawn({driver, "--port=" + std::to_string(port_)},
                  {"DISPLAY=" + display_, "HOME=" + profile_,
                   "XDG_CACHE_HOME=" + profile_ + "/cache", "XDG_DATA_HOME=" + profile_ + "/data",
                   "XDG_CONFIG_HOME=" + profile_ + "/config", "GDK_BACKEND=x11", "NO_AT_BRIDGE=1"});
  WaitForPort("WebKitWebDriver");
  const nlohmann::json capabilities = {
      {"capabilities",
       {{"alwaysMatch",
         {{"webkitgtk:browserOptions", {{"binary", browser}, {"args", {"--automation"}}}}}}}}};
  const nlohmann::json created = Call("POST", "/session", capabilities);
  session_ = created.value("sessionId", "");
  if (session_.empty()) Fail("no session: " + created.dump());
  // As SetViewport does for Chromium, but without a zoom and until the size fits exactly, and with
  // the window put in the screen's corner so that the larger screen can hold it.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const nlohmann::json inner = Run("return [innerWidth, innerHeight];");
    const int dw = options_.width - inner[0].get<int>();
    const int dh = options_.height - inner[1].get<int>();
    if (dw == 0 && dh == 0) break;
    const nlohmann::json rect = Call("GET", "/session/" + session_ + "/window/rect");
    Call("POST", "/session/" + session_ + "/window/rect",
         {{"x", 0},
          {"y", 0},
          {"width", rect["width"].get<int>() + dw},
          {"height", rect["height"].get<int>() + dh}});
  }
}

void BrowserSession::StartFirefox() {
  const std::string firefox = FindFirefox();
  if (firefox.empty()) Fail("Firefox not found");
  StartXvfb();
  // Firefox reads user.js when it starts, so it is written before the Spawn below.
  std::ofstream(fs::path(profile_) / "user.js") << kFirefoxPrefs;
  port_ = FreePort();
  driver_ = Spawn({firefox, "--remote-debugging-port", std::to_string(port_), "--profile", profile_,
                   "--no-remote", "--new-instance"},
                  {"DISPLAY=" + display_, "HOME=" + profile_, "MOZ_CRASHREPORTER_DISABLE=1",
                   "GDK_BACKEND=x11", "NO_AT_BRIDGE=1"});
  // The port takes connections a moment before its WebSocket does.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!socket_) {
    // Asked again in each round, so that a Firefox that ended meanwhile is noticed by its exit and
    // not waited for until the minute is over.
    WaitForPort("Firefox");
    try {
      socket_ = std::make_unique<WebSocket>(port_, "/session");
    } catch (const std::runtime_error&) {
      if (std::chrono::steady_clock::now() > until) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  Bidi("session.new", {{"capabilities", nlohmann::json::object()}});
  const nlohmann::json tree = Bidi("browsingContext.getTree", {{"maxDepth", 0}});
  // Two contexts are kept: top_ is the tab for the session's whole life, and context_ is where
  // scripts and input go, which EnterFrame moves into a frame and LeaveFrames sets back.
  top_ = context_ = tree["contexts"].at(0)["context"].get<std::string>();
  Bidi("browsingContext.setViewport",
       {{"context", top_},
        {"viewport", {{"width", options_.width}, {"height", options_.height}}},
        {"devicePixelRatio", options_.ratio}});
  // The window has the keyboard, as the one a player looks at does: with no window manager on
  // the Xvfb, the session gives it as one would (X's input focus on Firefox's window), and a
  // real F6 takes it from the address bar, where a new window has it, into the page, as a player
  // who uses the keys does; the pages opened later have it from there.
  Focus("Firefox");
  XKey("F6");
  // WaitFor gives back its last value when time runs out and does not throw, so the result has to
  // be compared here.
  if (WaitFor("return document.hasFocus();", std::chrono::seconds(30)) != true) {
    Fail("Firefox's page never got the keyboard");
  }
  Bidi("script.addPreloadScript",
       {{"functionDeclaration", std::string("() => {") + kPageHook + "}"}});
}

BrowserSession::~BrowserSession() {
  // The session is ended in the browser's own way first, which lets it close down in order. A
  // destructor must not throw, and the browser may be gone already, so failures stop here.
  try {
    if (socket_) {
      Bidi("session.end", nlohmann::json::object());
    } else if (!session_.empty()) {
      Call("DELETE", "/session/" + session_);
    }
  } catch (const std::exception&) {
    // The browser is ended below either way.
  }
  socket_.reset();
  devTools_.reset();
  // The browser goes before the display it draws on, and the profile last, since the browser may
  // write to it until it has ended.
  End(driver_);
  End(xvfb_);
  if (!profile_.empty()) {
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
  }
}

nlohmann::json BrowserSession::Call(const std::string& method, const std::string& path,
                                    const nlohmann::json& body) {
  // A POST without parameters still has to carry a JSON object, so a null body is sent as "{}".
  const std::string answer = Http(port_, method, path, body.is_null() ? "{}" : body.dump());
  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  if (parsed.is_discarded()) Fail(method + " " + path + ": not JSON: " + answer.substr(0, 200));
  nlohmann::json value = parsed.contains("value") ? parsed["value"] : parsed;
  // WebDriver puts both results and errors under "value". An error is told by its "error" key and
  // becomes an exception with the driver's message, cut to 600 characters because drivers add long
  // stack traces.
  if (value.is_object() && value.contains("error")) {
    Fail(method + " " + path + ": " + value.value("error", "") + ": " +
         value.value("message", "").substr(0, 600));
  }
  if (method == "POST" && path == "/session")
    return parsed.contains("value") ? parsed["value"] : parsed;
  return value;
}

nlohmann::json BrowserSession::Bidi(const std::string& method, const nlohmann::json& params) {
  // The number ties the answer to the command. BrowserDevTools counts with the same lastCommand_,
  // which does no harm: a number has to be new just within its own connection.
  const int id = ++lastCommand_;
  socket_->Send(nlohmann::json{{"id", id}, {"method", method}, {"params", params}}.dump());
  while (true) {
    const nlohmann::json message = nlohmann::json::parse(socket_->Receive(), nullptr, false);
    // Events the browser sends by itself have no id and are dropped here. Whoever needs one must
    // collect it in this loop, as nothing keeps it.
    if (message.is_discarded() || !message.contains("id") || message["id"] != id) continue;
    if (message.value("type", "") == "error") {
      Fail(method + ": " + message.value("error", "") + ": " +
           message.value("message", "").substr(0, 600));
    }
    return message.value("result", nlohmann::json::object());
  }
}

void BrowserSession::Hook() {
  // WebKitGTK's driver has no script before the page's own: the listener comes once it loaded.
  if (options_.engine == Engine::WebKitGTK) Run(std::string(kPageHook));
}

void BrowserSession::Navigate(const std::string& url) {
  if (socket_) {
    // The frames go away with the page they belong to, so context_ must be the tab again before
    // the next script or key.
    LeaveFrames();
    Bidi("browsingContext.navigate", {{"context", top_}, {"url", url}, {"wait", "complete"}});
    return;
  }
  Call("POST", "/session/" + session_ + "/url", {{"url", url}});
  Hook();
}

void BrowserSession::Back() {
  if (socket_) {
    // Unlike Navigate, this asks for no wait until the page is complete, so a test should wait for
    // what it expects of the page.
    LeaveFrames();
    Bidi("browsingContext.traverseHistory", {{"context", top_}, {"delta", -1}});
    return;
  }
  Call("POST", "/session/" + session_ + "/back");
}

void BrowserSession::Forward() {
  if (socket_) {
    LeaveFrames();
    Bidi("browsingContext.traverseHistory", {{"context", top_}, {"delta", 1}});
    return;
  }
  Call("POST", "/session/" + session_ + "/forward");
}

void BrowserSession::EnterFrame(int index) {
  if (socket_) {
    // The tree is asked from the current context and one level deep, so each call goes one frame
    // further in and the index counts that context's direct children. An index with no frame
    // throws.
    const nlohmann::json tree =
        Bidi("browsingContext.getTree", {{"root", context_}, {"maxDepth", 1}});
    context_ = tree["contexts"].at(0)["children"].at(static_cast<std::size_t>(index))["context"];
    return;
  }
  Call("POST", "/session/" + session_ + "/frame", {{"id", index}});
}

void BrowserSession::LeaveFrames() {
  if (socket_) {
    // Leaves any depth of frames at once, straight to the top page; the null id below does the
    // same over WebDriver.
    context_ = top_;
    return;
  }
  Call("POST", "/session/" + session_ + "/frame", {{"id", nullptr}});
}

nlohmann::json BrowserSession::Run(const std::string& script, const nlohmann::json& args) {
  if (socket_) {
    nlohmann::json arguments = nlohmann::json::array();
    for (const nlohmann::json& a : args) arguments.push_back(ToBidi(a));
    const nlohmann::json result =
        Bidi("script.callFunction", {{"functionDeclaration", "function() {\n" + script + "\n}"},
                                     {"arguments", arguments},
                                     {"target", {{"context", context_}}},
                                     {"awaitPromise", true},
                                     {"resultOwnership", "none"}});
    // A script that throws is a successful command in BiDi, with a result of type "exception", so
    // Bidi lets it through and it has to be caught here.
    if (result.value("type", "") == "exception") {
      Fail("javascript error: " + result["exceptionDetails"].value("text", "").substr(0, 600));
    }
    return FromBidi(result["result"]);
  }
  return Call("POST", "/session/" + session_ + "/execute/sync",
              {{"script", script}, {"args", args}});
}

nlohmann::json BrowserSession::WaitFor(const std::string& script,
                                       std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + Budget(timeout);
  nlohmann::json value;
  while (true) {
    value = Run(script);
    // False as JavaScript has it: null, false, 0 and the empty string. An empty array or object
    // counts as true and ends the wait, so a script should return its length instead.
    const bool truthy = !(value.is_null() || (value.is_boolean() && !value.get<bool>()) ||
                          (value.is_number() && value.get<double>() == 0) ||
                          (value.is_string() && value.get<std::string>().empty()));
    // The script runs at least once, whatever the timeout, and running out of time gives the last
    // false value. Callers must look at what they get.
    if (truthy || std::chrono::steady_clock::now() > until) return value;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void BrowserSession::Actions(const nlohmann::json& sources) {
  if (socket_) {
    Bidi("input.performActions", {{"context", context_}, {"actions", sources}});
    return;
  }
  Call("POST", "/session/" + session_ + "/actions", {{"actions", sources}});
}

namespace {
// The kind is also the source's id, so calls for the mouse go to one and the same pointer. The
// browser remembers its place and buttons between calls, which lets MouseDown, MouseMove and
// MouseUp be separate steps.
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

// No place is given: the button goes down where the last move left the mouse. It stays down until
// MouseUp, so moves in between drag.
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
    // The whole gesture is one command, so the browser keeps its time and the round trips add
    // none. With four points and a pause of 50 ms the three moves come 50 ms apart, 150 ms in all.
    // A single point is a press and release in place.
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
  // A key that makes a character is sent as that character. WebDriver gives the others code points
  // in Unicode's private area, written here as UTF-8, so another named key needs a line of its own
  // below.
  std::string value = key;
  if (key == "Enter") value = "\xEE\x80\x87";       // WebDriver's U+E007
  if (key == "Escape") value = "\xEE\x80\x8C";      // U+E00C
  if (key == "Tab") value = "\xEE\x80\x84";         // U+E004
  if (key == "ArrowLeft") value = "\xEE\x80\x92";   // U+E012
  if (key == "ArrowUp") value = "\xEE\x80\x93";     // U+E013
  if (key == "ArrowRight") value = "\xEE\x80\x94";  // U+E014
  if (key == "ArrowDown") value = "\xEE\x80\x95";   // U+E015
  if (key == "F6") value = "\xEE\x80\xB6";          // U+E036
  Actions(nlohmann::json::array(
      {{{"type", "key"},
        {"id", "keyboard"},
        {"actions",
         {{{"type", "keyDown"}, {"value", value}}, {{"type", "keyUp"}, {"value", value}}}}}}));
}

void BrowserSession::HoldKey(const std::string& keysym, int repeats) {
  if (keysym != "space" && keysym != "Return") Fail("no key " + keysym + " to hold");
  if (options_.engine == Engine::Chromium) {
    // As the browser hands a held key to the page: its first keydown, then repeats of it.
    nlohmann::json down = {{"type", "keyDown"},
                           {"key", " "},
                           {"code", "Space"},
                           {"windowsVirtualKeyCode", 32},
                           {"text", " "}};
    if (keysym == "Return") {
      down = {{"type", "keyDown"},
              {"key", "Enter"},
              {"code", "Enter"},
              {"windowsVirtualKeyCode", 13},
              {"text", "\r"}};
    }
    DevTools("Input.dispatchKeyEvent", down);
    // The first keydown goes without autoRepeat and each later one with it, so the page sees
    // repeats + 1 of them. The keyup is made from the same event, without the text, since it types
    // nothing.
    down["autoRepeat"] = true;
    for (int i = 0; i < repeats; ++i) DevTools("Input.dispatchKeyEvent", down);
    nlohmann::json up = down;
    up.erase("text");
    up.erase("autoRepeat");
    up["type"] = "keyUp";
    DevTools("Input.dispatchKeyEvent", up);
    return;
  }
  // The key goes where X's keyboard focus is: the browser's window, as the one a player looks
  // at has it (with no window manager on the Xvfb, given as a session would give it).
  Focus(options_.engine == Engine::Firefox ? "Firefox" : "MiniBrowser");
  // The page's keydowns counted before any listener of the game's hears them.
  Run("window.__lampenringKeyDowns = 0;"
      "if (!window.__lampenringCountsKeys) {"
      "  window.__lampenringCountsKeys = true;"
      "  window.addEventListener('keydown', () => { ++window.__lampenringKeyDowns; }, true);"
      "}");
  // Here the X server makes the repeats for as long as the key is down, so their number is not set
  // but waited for: with repeats 3, the wait is for more than 3 keydowns, the first and three
  // more. There can be a few extra.
  XTool({"keydown", keysym});
  const nlohmann::json held =
      WaitFor("return window.__lampenringKeyDowns > " + std::to_string(repeats) + ";",
              std::chrono::seconds(30));
  // The key is let go before the result is judged. Failing first would leave it held on the
  // display.
  XTool({"keyup", keysym});
  if (held != true) {
    Fail(keysym + " held: the page had " + Run("return window.__lampenringKeyDowns;").dump() +
         " keydowns, not the first and " + std::to_string(repeats) + " repeats");
  }
}

Screenshot BrowserSession::Shot() {
  const nlohmann::json value =
      socket_ ? Bidi("browsingContext.captureScreenshot", {{"context", top_}})["data"]
              : Call("GET", "/session/" + session_ + "/screenshot");
  const std::vector<std::uint8_t> png = Base64(value.get<std::string>());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) Fail("screenshot");
  // Set between the two libpng calls: the first reads the size, and the second converts the pixels
  // to this format, whatever the PNG itself holds.
  image.format = PNG_FORMAT_BGRA;
  Screenshot shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  if (png_image_finish_read(&image, nullptr, shot.pixels.data(), 0, nullptr) == 0) {
    Fail("screenshot's pixels");
  }
  // The alpha byte is cleared so that pixels can be compared as plain 0xRRGGBB numbers. Save puts
  // it back for the file.
  for (std::uint32_t& p : shot.pixels) p &= 0x00FFFFFFU;
  return shot;
}

nlohmann::json BrowserSession::DevTools(const std::string& command, const nlohmann::json& params) {
  if (options_.engine != Engine::Chromium) Fail("no DevTools in " + Name(options_.engine));
  return Call("POST", "/session/" + session_ + "/goog/cdp/execute",
              {{"cmd", command}, {"params", params}});
}

nlohmann::json BrowserSession::BrowserDevTools(const std::string& command,
                                               const nlohmann::json& params,
                                               const std::string& sessionId) {
  if (devToolsPort_ == 0) Fail("no DevTools endpoint of the browser's own");
  // Connected at the first use and kept. The port answers over HTTP with the browser's WebSocket
  // address, and just the path is needed from it: "/devtools/browser/" and what follows, as the
  // host and port are known.
  if (!devTools_) {
    const nlohmann::json version =
        nlohmann::json::parse(Http(devToolsPort_, "GET", "/json/version", ""), nullptr, false);
    const std::string url = version.is_object() ? version.value("webSocketDebuggerUrl", "") : "";
    const std::size_t path = url.find("/devtools/");
    if (path == std::string::npos) Fail("the browser names no DevTools WebSocket");
    devTools_ = std::make_unique<WebSocket>(devToolsPort_, url.substr(path));
  }
  const int id = ++lastCommand_;
  nlohmann::json message = {{"id", id}, {"method", command}, {"params", params}};
  // The one connection serves the browser and the targets attached through it; a sessionId sends
  // the command to such a target, and without one it goes to the browser.
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  devTools_->Send(message.dump());
  while (true) {
    const nlohmann::json answer = nlohmann::json::parse(devTools_->Receive(), nullptr, false);
    if (answer.is_discarded() || !answer.contains("id") || answer["id"] != id) continue;
    if (answer.contains("error")) Fail(command + ": " + answer["error"].dump().substr(0, 600));
    return answer.value("result", nlohmann::json::object());
  }
}

std::vector<std::string> BrowserSession::TakeLog() {
  const nlohmann::json lines =
      Run("const l = window.__lampenringLog || []; return l.splice(0, l.length);");
  return lines.is_array() ? lines.get<std::vector<std::string>>() : std::vector<std::string>{};
}

std::vector<std::string> BrowserSession::TakeErrors() {
  // Each error is returned once, as with TakeLog. A console.error message is in both lists, so
  // taking it from one leaves it in the other.
  const nlohmann::json lines =
      Run("const l = window.__lampenringErrors || []; return l.splice(0, l.length);");
  return lines.is_array() ? lines.get<std::vector<std::string>>() : std::vector<std::string>{};
}

}  // namespace testing_support
