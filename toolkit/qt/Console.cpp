// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Words for a player at a terminal, before Qt or a display is needed: a game started from a
// desktop's menu has its output in the session's log, which is as good a place as any.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Catalogue.h"

namespace toolkit::backend {

void Tell(std::string_view utf8, bool error, const std::string& /*title*/) {
  std::FILE* stream = error ? stderr : stdout;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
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
