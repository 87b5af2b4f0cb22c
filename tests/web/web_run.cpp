// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Runs a test program of the web build (a page: NAME.html, NAME.js, NAME.wasm) in headless
// Chromium, its folder served on 127.0.0.1, and ends with its exit code; what it prints comes
// out on standard output as it goes, and every error of the page's scripts on standard error.
// The program's environment is this one's LAMPENRING_* variables.
//   web_run DIR PAGE.html [ARGUMENT...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "support/BrowserSession.h"

extern char** environ;

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: web_run DIR PAGE.html [ARGUMENT...]\n";
    return 2;
  }
  try {
    testing_support::StaticServer server(argv[1]);
    testing_support::BrowserSession browser;
    std::string query;
    for (int i = 3; i < argc; ++i)
      query += (query.empty() ? "?" : "&") + ("arg=" + Escaped(argv[i]));
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string pair = *variable;
      if (pair.rfind("LAMPENRING_", 0) != 0 || pair.rfind("LAMPENRING_WEB", 0) == 0 ||
          pair.rfind("LAMPENRING_CHROM", 0) == 0) {
        continue;
      }
      query += (query.empty() ? "?" : "&") + ("env=" + Escaped(pair));
    }
    browser.Navigate(server.Url(argv[2]) + query);
    const char* limitText = std::getenv("LAMPENRING_WEB_RUN_SECONDS");
    const int limit = limitText != nullptr ? std::atoi(limitText) : 280;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    while (true) {
      for (const std::string& line : browser.TakeLog()) std::cout << line << '\n';
      std::cout.flush();
      for (const std::string& line : browser.TakeErrors()) std::cerr << "page: " << line << '\n';
      const nlohmann::json exit = browser.Run("return window.lampenringExit ?? null;");
      if (exit.is_number()) {
        for (const std::string& line : browser.TakeLog()) std::cout << line << '\n';
        return exit.get<int>();
      }
      if (std::chrono::steady_clock::now() > until) {
        std::cerr << "web_run: " << argv[2] << " did not end within " << limit << " s\n";
        std::cerr << "web_run: the page's state: "
                  << browser.Run(
                         "return typeof Asyncify === 'undefined' ? 'no Asyncify' : "
                         "JSON.stringify({state: Asyncify.state, exports: "
                         "Asyncify.exportCallStack, keepalive: runtimeKeepaliveCounter, "
                         "aborted: ABORT});")
                  << '\n';
        return 124;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  } catch (const std::exception& error) {
    std::cerr << "web_run: " << error.what() << '\n';
    return 125;
  }
}
