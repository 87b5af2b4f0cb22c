// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Starts a windowed program the ways Windows starts one without a terminal of Wine's around it,
// waits for it and ends with its exit code. For the Wine end-to-end tests of the command line:
//   start_probe.exe console PROGRAM [ARGS...]   from a console of its own, as cmd.exe does: the
//       program is given no standard handles; prints what it wrote into the console
//   start_probe.exe detached PROGRAM [ARGS...]  with no console and no standard handles at all,
//       as Explorer and the Start menu do
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The command line of the program to start: the probe's own, less its first two words.
std::wstring ChildCommandLine(int argc, wchar_t** argv) {
  std::wstring line;
  for (int i = 2; i < argc; ++i) {
    if (!line.empty()) line += L' ';
    line += L'"';
    line += argv[i];
    line += L'"';
  }
  return line;
}

// Every character the console shows, row by row, its rows' trailing blanks cut off.
std::wstring ConsoleText(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(console, &info) == FALSE) return L"(no screen buffer)\n";
  std::wstring text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()), {0, row},
                                &read);
    line.resize(read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line + L'\n';
  }
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 120;
  const bool console = std::wcscmp(argv[1], L"console") == 0;
  if (!console && std::wcscmp(argv[1], L"detached") != 0) return 120;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  FreeConsole();
  HANDLE screen = INVALID_HANDLE_VALUE;
  if (console) {
    if (AllocConsole() == FALSE) return 121;
    screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  // The program ends with the probe, when a test that gives up on it ends the probe.
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  std::wstring line = ChildCommandLine(argc, argv);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // Not the probe's handles, not its console: what a windowed program started from a console
  // or from Explorer gets.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                     DETACHED_PROCESS | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                     &child) == FALSE) {
    return 122;
  }
  AssignProcessToJobObject(job, child.hProcess);
  ResumeThread(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  if (console) {
    const std::wstring text = ConsoleText(screen);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
  return static_cast<int>(code);
}
