// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Words for the player outside the game's windows (a command line's answer, an error at the
// start), and the language the player reads.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Win32Backend.h"

namespace toolkit::backend {

namespace {

// The system's own words for the last error, in the player's language, on one line.
std::string LastErrorText() {
  const DWORD error = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
  LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                            words.back() == L' ' || words.back() == L'.')) {
    words.pop_back();
  }
  return words.empty() ? "error " + std::to_string(error) : win32::Utf8(words);
}

bool WriteWhole(HANDLE stream, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20U));
    if (WriteFile(stream, bytes.data(), size, &written, nullptr) == FALSE) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteConsoleWhole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 14U));
    if (WriteConsoleW(console, text.data(), size, &written, nullptr) == FALSE) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> Tell(std::string_view utf8, bool error, const std::string& title) {
  // Where the program's own stream goes somewhere (a file, a pipe, a terminal under Wine, a
  // console it was given), the words go there.
  HANDLE stream = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream != nullptr && stream != INVALID_HANDLE_VALUE) {
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode) != FALSE) {
      if (WriteConsoleWhole(stream, win32::Wide(utf8))) return std::nullopt;
      return LastErrorText();
    }
    const DWORD type = GetFileType(stream);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
      if (WriteWhole(stream, utf8)) return std::nullopt;
      return LastErrorText();
    }
  }
  // A windowed program started from a console is given none of it; the console it was started
  // from is still there to be written to. Its prompt has come back already (a console does not
  // wait for a windowed program), so the words begin on a line of their own, and end with one.
  if (AttachConsole(ATTACH_PARENT_PROCESS) != FALSE) {
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      std::wstring text = L"\n" + win32::Wide(utf8);
      if (text.back() != L'\n') text += L'\n';
      const bool whole = WriteConsoleWhole(console, text);
      std::optional<std::string> reason;
      if (!whole) reason = LastErrorText();
      CloseHandle(console);
      FreeConsole();
      return reason;
    }
    FreeConsole();
  }
  // Started from the Start menu or Explorer: nowhere to write.
  if (MessageBoxW(nullptr, win32::Wide(utf8).c_str(), win32::Wide(title).c_str(),
                  MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION)) == 0) {
    return LastErrorText();
  }
  return std::nullopt;
}

std::vector<std::string> UserLanguages() {
  // The user's display languages as Settings lists them ("fr-CH", then what falls back), a
  // list of names ended by an empty one.
  ULONG count = 0;
  ULONG size = 0;
  std::vector<std::string> languages;
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) != FALSE && size > 0) {
    std::wstring names(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) != FALSE) {
      for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        languages.push_back(win32::Utf8(std::wstring_view(names).substr(at, end - at)));
        at = end + 1;
      }
    }
  }
  if (languages.empty()) {
    // Older systems: the one UI language, by its ISO 639 name.
    wchar_t name[16] = {};
    if (GetLocaleInfoW(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SISO639LANGNAME,
                       name, 16) > 0) {
      languages.push_back(win32::Utf8(name));
    }
  }
  return languages;
}

}  // namespace toolkit::backend
