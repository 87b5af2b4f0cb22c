// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// For the probes that act on another program's window, as a window tool or a screen reader
// does: that window found by its title.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// A window's title.
inline std::wstring WindowTitle(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The first shown top-level window of another process that `match` takes, or nullptr.
inline HWND OtherProgramsWindow(const std::function<bool(HWND)>& match) {
  struct Search {
    const std::function<bool(HWND)>& match;
    HWND found = nullptr;
  } search{match};
  EnumWindows(
      [](HWND window, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId() || IsWindowVisible(window) == FALSE) return TRUE;
        if (!s->match(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A shown top-level window of another process with exactly this title, or nullptr.
inline HWND OtherProgramsWindow(const std::wstring& title) {
  return OtherProgramsWindow([&title](HWND window) { return WindowTitle(window) == title; });
}
