// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Words for a player at a terminal, before Qt or a display is needed: a game started from a
// desktop's menu has its output in the session's log, which is as good a place as any.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Catalogue.h"

namespace toolkit::backend {

std::optional<std::string> Tell(std::string_view utf8, bool error, const std::string& /*title*/) {
  std::FILE* stream = error ? stderr : stdout;
  errno = 0;
  const std::size_t written = std::fwrite(utf8.data(), 1, utf8.size(), stream);
  // Buffered: a full disk or a closed stream shows only once the words are handed on.
  if (std::fflush(stream) == 0 && written == utf8.size() && std::ferror(stream) == 0) {
    return std::nullopt;
  }
  const int reason = errno;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): before any thread
  return std::string(reason != 0 ? std::strerror(reason) : "the stream took not all of it");
}

std::vector<std::string> UserLanguages() {
  // GNU's variables, in GNU's order (LANGUAGE under any locale but C), read before any thread.
  return core::GnuPreferences([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): before any thread
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace toolkit::backend
