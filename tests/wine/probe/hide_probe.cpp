// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Hides another program's shown windows of a given title, as any program on Windows may
// (ShowWindow with SW_HIDE); ends with 0 when it hid one, 1 when there was none. For the Wine
// end-to-end tests of a message taken away by another program.
//   hide_probe.exe TITLE
#include <windows.h>

#include <string>

namespace {

struct Search {
  std::wstring title;
  bool hidden = false;
};

BOOL CALLBACK HideIfNamed(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() || IsWindowVisible(window) == FALSE) return TRUE;
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
  if (title == search->title) {
    ShowWindow(window, SW_HIDE);
    search->hidden = true;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  Search search{argv[1]};
  EnumWindows(HideIfNamed, reinterpret_cast<LPARAM>(&search));
  return search.hidden ? 0 : 1;
}
