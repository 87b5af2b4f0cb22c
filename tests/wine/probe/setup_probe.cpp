// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Goes through a setup wizard (an installer or an uninstaller) as a player does, pressing the
// default button of every page until the wizard closes, and on every page measures each shown
// text in its control's own font against the room the control gives it: a text that needs more
// room than it has is cut off on the screen. A box to tick on a page (the finish page's "start
// the game") is cleared first, so that the walk starts nothing. A message box of the wizard is
// printed as "box: TEXT" and answered as a player does: with --retry-when-closed MUTEX, once no
// program holds that named mutex any more (the player has closed the game it asked them to
// close), with its Retry button; else with Cancel. For the Wine installer test:
//   setup_probe.exe [--retry-when-closed MUTEX] TITLE_WORD PROGRAM [ARGS...]
// TITLE_WORD: a word of the wizard's window title (an uninstaller runs as a copy of itself, so
// its window is found by title, not by process). Prints one line per text, "fits" or "CUT",
// with the page's number, and ends with 0 when everything fitted, 1 when a text was cut, 2 and
// more when the wizard could not be walked.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "OtherWindow.h"

namespace {

using namespace std::chrono_literals;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::wstring Text(HWND window) {
  return WindowTitle(window);
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Whether a dialog has dialogs in it, shown or not: a wizard's pages.
bool HasPages(HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == L"#32770") return true;
  }
  return false;
}

// The wizard: a shown dialog of another process with the word in its title, and pages.
HWND Wizard(const std::wstring& word) {
  return OtherProgramsWindow([&word](HWND window) {
    return ClassName(window) == L"#32770" && Text(window).find(word) != std::wstring::npos &&
           HasPages(window);
  });
}

// A message box the wizard shows: a dialog of another process with the word in its title and
// no pages in it.
HWND Box(const std::wstring& word);

// The page: the wizard's inner dialog, the one shown child dialog.
HWND Page(HWND wizard) {
  for (HWND child = GetWindow(wizard, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child) != FALSE && ClassName(child) == L"#32770") return child;
  }
  return nullptr;
}

HWND Box(const std::wstring& word) {
  return OtherProgramsWindow([&word](HWND window) {
    return ClassName(window) == L"#32770" && Text(window).find(word) != std::wstring::npos &&
           !HasPages(window);
  });
}

// The box's words: its one static text that has any.
std::wstring BoxText(HWND box) {
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == L"Static" && !Text(child).empty()) return Text(child);
  }
  return {};
}

// Whether a program holds the named mutex.
bool Held(const std::wstring& mutex) {
  HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, mutex.c_str());
  if (handle == nullptr) return false;
  CloseHandle(handle);
  return true;
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM lParam) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// How DrawText lays out a control's text, and how wide a room the control leaves it; false for
// a control that shows no text of its own (a picture, a frame, an edit field, a list).
bool Layout(HWND control, UINT& format, int& margin) {
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::wstring kind = ClassName(control);
  if (kind == L"Static") {
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
        type != SS_SIMPLE) {
      return false;
    }
    format = (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) ? 0 : DT_WORDBREAK;
    if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    margin = 0;
    return true;
  }
  if (kind == L"Button") {
    const LONG type = style & BS_TYPEMASK;
    format = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;
    switch (type) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        margin = 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
        return true;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        margin = GetSystemMetrics(SM_CXMENUCHECK) + 4;
        return true;
      case BS_GROUPBOX:
        margin = 2 * GetSystemMetrics(SM_CXEDGE) + 8;
        return true;
      default:
        return false;
    }
  }
  return false;
}

// The part of a control's client area that can be seen: a control reaching past the edge of
// the page or the wizard is cut off there.
SIZE Room(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  LONG right = origin.x + client.right;
  LONG bottom = origin.y + client.bottom;
  for (HWND parent = GetParent(control); parent != nullptr; parent = GetParent(parent)) {
    RECT area{};
    GetClientRect(parent, &area);
    POINT corner{area.right, area.bottom};
    ClientToScreen(parent, &corner);
    right = std::min(right, corner.x);
    bottom = std::min(bottom, corner.y);
    if ((GetWindowLongW(parent, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return {right - origin.x, bottom - origin.y};
}

// The font a control draws with. Wine answers another process's WM_GETFONT with none, so then
// the wizard's own: its dialog font (MS Shell Dlg, 8 points), bold for a page's heading (1037)
// and 12 points bold for the title of the welcome and finish pages (1201).
HFONT ControlFont(HWND control) {
  auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (font != nullptr) return font;
  const int id = GetDlgCtrlID(control);
  HDC screen = GetDC(nullptr);
  const int points = id == 1201 ? 12 : 8;
  const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return CreateFontW(height, 0, 0, 0, id == 1037 || id == 1201 ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
}

// What is drawn of a text: without the prefix marks of a control that underlines its keys.
std::wstring Shown(const std::wstring& text, UINT format) {
  if ((format & DT_NOPREFIX) != 0) return text;
  std::wstring shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

struct Extent {
  LONG width = 0;
  LONG height = 0;
};

// The room a text needs in a DC's font at most `width` wide: each line as wide as its words
// measure, broken before the word that would pass the width; DrawText's own line count where it
// is smaller (Wine's DrawText keeps a word on a line it makes too wide, and the static control
// draws it there, cut at the edge).
Extent Needed(HDC dc, const std::wstring& text, UINT format, LONG width) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  auto measure = [dc](const std::wstring& line) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    return size.cx;
  };
  const std::wstring shown = Shown(text, format);
  Extent needed;
  LONG lines = 0;
  std::size_t begin = 0;
  while (begin <= shown.size()) {
    std::size_t end = shown.find(L'\n', begin);
    if (end == std::wstring::npos) end = shown.size();
    std::wstring paragraph = shown.substr(begin, end - begin);
    if (!paragraph.empty() && paragraph.back() == L'\r') paragraph.pop_back();
    begin = end + 1;
    if ((format & DT_WORDBREAK) == 0) {
      needed.width = std::max(needed.width, measure(paragraph));
      ++lines;
      continue;
    }
    std::wstring line;
    std::size_t word = 0;
    do {
      std::size_t next = paragraph.find(L' ', word);
      if (next == std::wstring::npos) next = paragraph.size();
      const std::wstring longer = line.empty() ? paragraph.substr(word, next - word)
                                               : line + L' ' + paragraph.substr(word, next - word);
      if (!line.empty() && measure(longer) > width) {
        needed.width = std::max(needed.width, measure(line));
        ++lines;
        line = paragraph.substr(word, next - word);
      } else {
        line = longer;
      }
      word = next + 1;
    } while (word <= paragraph.size());
    needed.width = std::max(needed.width, measure(line));
    ++lines;
  }
  RECT drawn{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn,
            DT_CALCRECT | DT_EXPANDTABS | format);
  if (drawn.bottom / metrics.tmHeight < lines) needed.width = std::max(needed.width, width + 1);
  needed.height = lines * metrics.tmHeight;
  return needed;
}

// Whether a text control's picture on the screen has ink in its last column: a text going on
// past the right edge is cut there (a text that fits leaves the room of at least a space).
bool InkAtRightEdge(HWND control, SIZE room) {
  if (room.cx <= 0 || room.cy <= 0) return false;
  POINT origin{0, 0};
  ClientToScreen(control, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = room.cx;
  info.bmiHeader.biHeight = -room.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, room.cx, room.cy, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  const auto count = static_cast<std::size_t>(room.cx) * static_cast<std::size_t>(room.cy);
  // The background: the colour most of the control shows.
  std::map<std::uint32_t, std::size_t> colours;
  for (std::size_t i = 0; i < count; ++i) ++colours[pixels[i] & 0xFFFFFFU];
  std::uint32_t background = 0;
  std::size_t most = 0;
  for (const auto& [colour, n] : colours) {
    if (n > most) {
      background = colour;
      most = n;
    }
  }
  // Only the column's pixels that are the control's own: another control above it there (a
  // frame's line through it) has pixels of its own.
  HWND parent = GetParent(control);
  bool ink = false;
  for (LONG y = 0; y < room.cy && !ink; ++y) {
    POINT at{origin.x + room.cx - 1, origin.y + y};
    ScreenToClient(parent, &at);
    if (ChildWindowFromPointEx(parent, at, CWP_SKIPINVISIBLE) != control) continue;
    ink = (pixels[static_cast<std::size_t>(y * room.cx + room.cx - 1)] & 0xFFFFFFU) != background;
  }
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ink;
}

// Measures every shown text of the wizard's current page and its frame (title, buttons);
// prints them, false when one is cut.
bool TextsFit(HWND wizard, int page) {
  bool fit = true;
  for (HWND control : Descendants(wizard)) {
    if (IsWindowVisible(control) == FALSE) continue;
    const std::wstring text = Text(control);
    UINT format = 0;
    int margin = 0;
    if (text.empty() || !Layout(control, format, margin)) continue;
    const SIZE room = Room(control);
    const LONG width = room.cx - margin;
    HDC dc = GetDC(control);
    HFONT font = ControlFont(control);
    HGDIOBJ old = SelectObject(dc, font);
    const Extent needed = Needed(dc, text, format, width);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (font != reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) {
      DeleteObject(font);
    }
    const bool cut_off = ClassName(control) == L"Static" && InkAtRightEdge(control, room);
    const bool fits = needed.width <= width && needed.height <= room.cy && !cut_off;
    fit = fit && fits;
    std::printf("page %d %s %s %ldx%ld, needs %ldx%ld%s: %s\n", page, fits ? "fits" : "CUT",
                Utf8(ClassName(control)).c_str(), static_cast<long>(width),
                static_cast<long>(room.cy), static_cast<long>(needed.width),
                static_cast<long>(needed.height), cut_off ? ", drawn past its right edge" : "",
                Utf8(text).c_str());
  }
  std::fflush(stdout);
  return fit;
}

// Clears the page's ticked boxes, so that a finish page starts nothing.
void ClearTicks(HWND page) {
  for (HWND control : Descendants(page)) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (ClassName(control) == L"Button" && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) &&
        SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      SendMessageW(control, BM_CLICK, 0, 0);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  std::wstring retryWhenClosed;
  if (argc > 2 && std::wstring(argv[1]) == L"--retry-when-closed") {
    retryWhenClosed = argv[2];
    first = 3;
  }
  if (argc < first + 2) return 2;
  const std::wstring word = argv[first];
  std::wstring line;
  for (int i = first + 1; i < argc; ++i) {
    line += (i > first + 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L'"';
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &child) == FALSE) {
    std::printf("setup_probe: cannot start the wizard\n");
    return 3;
  }
  CloseHandle(child.hThread);
  // A wizard that cannot be walked to its end is ended, so that it holds up nothing after it.
  auto give_up = [&child](int code) {
    TerminateProcess(child.hProcess, 1);
    return code;
  };

  bool fit = true;
  int page = 0;
  HWND measured = nullptr;
  // A page is measured once it has stood still (its default button enabled) for a moment: the
  // progress page moves on by itself, and a page's texts are set as it is shown.
  const auto start = std::chrono::steady_clock::now();
  auto seen = start;
  while (std::chrono::steady_clock::now() - seen < 30s &&
         std::chrono::steady_clock::now() - start < 120s) {
    std::this_thread::sleep_for(300ms);
    if (HWND box = Box(word)) {
      std::printf("box: %s\n", Utf8(BoxText(box)).c_str());
      std::fflush(stdout);
      bool retry = false;
      if (!retryWhenClosed.empty()) {
        const auto asked = std::chrono::steady_clock::now();
        while (Held(retryWhenClosed) && std::chrono::steady_clock::now() - asked < 60s) {
          std::this_thread::sleep_for(100ms);
        }
        retry = !Held(retryWhenClosed);
      }
      PostMessageW(GetDlgItem(box, retry ? IDRETRY : IDCANCEL), BM_CLICK, 0, 0);
      // Gone before the next look, or it would be answered twice.
      const auto answered = std::chrono::steady_clock::now();
      while (IsWindow(box) != FALSE && std::chrono::steady_clock::now() - answered < 10s) {
        std::this_thread::sleep_for(50ms);
      }
      seen = std::chrono::steady_clock::now();
      continue;
    }
    HWND wizard = Wizard(word);
    HWND current = wizard != nullptr ? Page(wizard) : nullptr;
    if (current == nullptr) {
      if (page > 0 && std::chrono::steady_clock::now() - seen > 3s) break;  // closed
      continue;
    }
    seen = std::chrono::steady_clock::now();
    HWND next = GetDlgItem(wizard, IDOK);
    if (current == measured || next == nullptr || IsWindowEnabled(next) == FALSE) continue;
    std::this_thread::sleep_for(300ms);
    if (Page(wizard) != current || IsWindowEnabled(next) == FALSE) continue;
    ++page;
    std::printf("page %d of \"%s\"\n", page, Utf8(Text(wizard)).c_str());
    fit = TextsFit(wizard, page) && fit;
    ClearTicks(current);
    measured = current;
    PostMessageW(next, BM_CLICK, 0, 0);
  }
  if (page == 0) {
    std::printf("setup_probe: no wizard with \"%s\" in its title came\n", Utf8(word).c_str());
    return give_up(4);
  }
  if (Wizard(word) != nullptr) {
    std::printf("setup_probe: the wizard did not close\n");
    return give_up(5);
  }
  return fit ? 0 : 1;
}
