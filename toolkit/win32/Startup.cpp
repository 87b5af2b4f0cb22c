// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One running game: a later start finds the running one by a named mutex and a message-only
// window of its name, asks it to come forward and ends.
#include "Win32Backend.h"

namespace toolkit::win32 {

namespace {

constexpr wchar_t kRunningClass[] = L"LampenringRunning";

// What a later start asks the running game for: its windows in front, un-minimised.
UINT ComeForwardMessage() {
  static const UINT message = RegisterWindowMessageW(L"Lampenring: come forward");
  return message;
}

void ComeForward() {
  HWND main = FormWindow::MainWindow();
  if (main == nullptr) return;
  // Its own windows come back with it, and an open message stays in front of them.
  if (IsIconic(main) != FALSE) ShowWindow(main, SW_RESTORE);
  SetForegroundWindow(GetLastActivePopup(main));
}

LRESULT CALLBACK RunningProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ComeForwardMessage()) {
    ComeForward();
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The running game's window of that name, found by a later start among the message-only windows.
HWND RunningWindow(const std::wstring& name) {
  HWND found = nullptr;
  while ((found = FindWindowExW(HWND_MESSAGE, found, kRunningClass, name.c_str())) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    if (process != GetCurrentProcessId()) return found;
  }
  return nullptr;
}

}  // namespace

bool ActivateRunning(const std::string& utf8) {
  const std::wstring name = Wide(utf8);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = RunningProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kRunningClass;
  RegisterClassExW(&windowClass);
  // The window that later starts ask is there before the mutex that tells them to ask: whoever
  // finds the mutex taken finds the window too. Both last as long as the process.
  CreateWindowExW(0, kRunningClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                  nullptr);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
  if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return false;
  HWND running = RunningWindow(name);
  // Gone since (the game is ending): this run, which holds the mutex now too, is the game from
  // now on.
  if (running == nullptr) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(running, &process);
  // This run was started by the player and may bring a window to the front; the running game
  // may only with its leave.
  AllowSetForegroundWindow(process);
  // Answered once it has come forward; a game that is ending (or hangs) does not answer, and
  // this run is the game then.
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(running, ComeForwardMessage(), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) ==
      0) {
    return false;
  }
  CloseHandle(mutex);
  return true;
}

}  // namespace toolkit::win32
