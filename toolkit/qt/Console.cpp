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

#include "toolkit/core/Backend.h"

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

std::string UserLanguage() {
  // The variables in the order POSIX lets them decide the language of messages; the first that
  // is set and not empty is the one, "de_AT.UTF-8" being "de".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): before any thread
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
    return std::string(locale.substr(0, locale.find_first_of("_.@")));
  }
  return "en";
}

}  // namespace toolkit::backend
