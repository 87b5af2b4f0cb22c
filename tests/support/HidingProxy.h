// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// An X server as some remote ones are: the real one of a test, seen through a relay of the X
// protocol that answers a client asking for certain extensions that the server has none of them.
// Xvfb cannot be started without SHAPE, and a remote display without it is what a player may
// meet. The relay passes bytes, not the file descriptors a local client may send along (MIT-SHM
// does): such an extension has to be among the hidden ones, as it is on a remote display anyway.
#pragma once

#include <set>
#include <string>
#include <thread>

namespace testing_support {

class HidingProxy {
 public:
  // Relays to the server at `display` (":N"), denying it has `extensions`.
  HidingProxy(const std::string& display, std::set<std::string> extensions);
  ~HidingProxy();
  HidingProxy(const HidingProxy&) = delete;
  HidingProxy& operator=(const HidingProxy&) = delete;
  HidingProxy(HidingProxy&&) = delete;
  HidingProxy& operator=(HidingProxy&&) = delete;
  // The display a client connects to instead (":M").
  [[nodiscard]] const std::string& Display() const { return display_; }

 private:
  void Serve();
  std::string server_socket_;
  std::set<std::string> extensions_;
  std::string display_;
  std::string socket_path_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::thread relay_;
};

}  // namespace testing_support
