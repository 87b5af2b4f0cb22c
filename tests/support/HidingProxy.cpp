// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The relay: byte for byte, but for the answers to QueryExtension of the hidden extensions. It
// counts the client's requests to know which reply answers which (a reply carries the sequence
// number of its request), and reads the server's stream as replies, events and errors to find
// that reply. Little-endian clients only, as every client on a test machine is.
#include "support/HidingProxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

constexpr std::uint8_t kQueryExtension = 98;
constexpr std::uint8_t kReply = 1;
constexpr std::uint8_t kGenericEvent = 35;

std::uint16_t Card16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8U));
}
std::uint32_t Card32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | (b.at(at + 1) << 8U) | (b.at(at + 2) << 16U) |
         (static_cast<std::uint32_t>(b.at(at + 3)) << 24U);
}
std::size_t Padded(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

int ConnectTo(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One client's connection and the server's for it.
struct Pair {
  int client = -1;
  int server = -1;
  std::vector<std::uint8_t> fromClient;
  std::vector<std::uint8_t> fromServer;
  bool clientSetUp = false;
  bool serverSetUp = false;
  std::uint16_t sequence = 0;
  std::set<std::uint16_t> hidden;  // sequence numbers of the questions for the hidden extension

  ~Pair() {
    if (client >= 0) close(client);
    if (server >= 0) close(server);
  }

  // The whole requests read so far, on to the server; false when the client has gone.
  bool Requests(const std::set<std::string>& extensions) {
    std::size_t used = 0;
    while (true) {
      const std::size_t left = fromClient.size() - used;
      std::size_t size = 0;
      if (!clientSetUp) {
        if (left < 12) break;
        size = 12 + Padded(Card16(fromClient, used + 6)) + Padded(Card16(fromClient, used + 8));
      } else {
        if (left < 4) break;
        size = std::size_t{Card16(fromClient, used + 2)} * 4;
        if (size == 0) {  // BIG-REQUESTS: the length follows
          if (left < 8) break;
          size = std::size_t{Card32(fromClient, used + 4)} * 4;
        }
      }
      if (left < size) break;
      if (clientSetUp) {
        ++sequence;
        if (fromClient.at(used) == kQueryExtension) {
          const std::size_t length = Card16(fromClient, used + 4);
          const std::string name(reinterpret_cast<const char*>(fromClient.data() + used + 8),
                                 length);
          if (extensions.count(name) != 0) hidden.insert(sequence);
        }
      }
      clientSetUp = true;
      if (!WriteAll(server, fromClient.data() + used, size)) return false;
      used += size;
    }
    fromClient.erase(fromClient.begin(), fromClient.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
  }

  // The whole answers read so far, on to the client; false when the client has gone.
  bool Answers() {
    std::size_t used = 0;
    while (true) {
      const std::size_t left = fromServer.size() - used;
      std::size_t size = 32;
      if (!serverSetUp) {
        if (left < 8) break;
        size = 8 + std::size_t{Card16(fromServer, used + 6)} * 4;
      } else {
        if (left < 32) break;
        const std::uint8_t kind = fromServer.at(used) & 0x7FU;
        if (kind == kReply || kind == kGenericEvent)
          size += std::size_t{Card32(fromServer, used + 4)} * 4;
      }
      if (left < size) break;
      if (serverSetUp && fromServer.at(used) == kReply) {
        const auto found = hidden.find(Card16(fromServer, used + 2));
        if (found != hidden.end()) {
          hidden.erase(found);
          // present, major opcode, first event, first error: none.
          std::memset(fromServer.data() + used + 8, 0, 4);
        }
      }
      serverSetUp = true;
      if (!WriteAll(client, fromServer.data() + used, size)) return false;
      used += size;
    }
    fromServer.erase(fromServer.begin(), fromServer.begin() + static_cast<std::ptrdiff_t>(used));
    return true;
  }
};

// Appends what can be read now; false at the end of the stream.
bool ReadInto(int fd, std::vector<std::uint8_t>& buffer) {
  std::uint8_t chunk[65536];
  const ssize_t got = read(fd, chunk, sizeof(chunk));
  if (got <= 0) return false;
  buffer.insert(buffer.end(), chunk, chunk + got);
  return true;
}

}  // namespace

HidingProxy::HidingProxy(const std::string& display, std::set<std::string> extensions)
    : server_socket_("/tmp/.X11-unix/X" + display.substr(1)), extensions_(std::move(extensions)) {
  int number = 200;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
    ++number;
  }
  display_ = ":" + std::to_string(number);
  socket_path_ = "/tmp/.X11-unix/X" + std::to_string(number);
  listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path_.c_str(), sizeof(address.sun_path) - 1);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 8) != 0 || pipe(wake_) != 0) {
    close(listener_);
    throw std::runtime_error("cannot listen at " + socket_path_);
  }
  relay_ = std::thread([this] { Serve(); });
}

HidingProxy::~HidingProxy() {
  const char stop = 0;
  if (write(wake_[1], &stop, 1) != 1) {
    // The relay then ends with the listener below.
  }
  relay_.join();
  close(listener_);
  close(wake_[0]);
  close(wake_[1]);
  unlink(socket_path_.c_str());
}

void HidingProxy::Serve() {
  std::vector<std::unique_ptr<Pair>> pairs;
  while (true) {
    std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const auto& pair : pairs) {
      watched.push_back({pair->client, POLLIN, 0});
      watched.push_back({pair->server, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched.at(0).revents != 0) return;
    std::vector<bool> gone(pairs.size(), false);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      Pair& pair = *pairs.at(i);
      bool open = true;
      if (watched.at(2 + 2 * i).revents != 0) {
        open = ReadInto(pair.client, pair.fromClient) && pair.Requests(extensions_);
      }
      if (open && watched.at(3 + 2 * i).revents != 0) {
        open = ReadInto(pair.server, pair.fromServer) && pair.Answers();
      }
      gone.at(i) = !open;
    }
    for (std::size_t i = pairs.size(); i-- > 0;) {
      if (gone.at(i)) pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if ((watched.at(1).revents & POLLIN) != 0) {
      auto pair = std::make_unique<Pair>();
      pair->client = accept(listener_, nullptr, nullptr);
      pair->server = ConnectTo(server_socket_);
      if (pair->client >= 0 && pair->server >= 0) pairs.push_back(std::move(pair));
    }
  }
}

}  // namespace testing_support
