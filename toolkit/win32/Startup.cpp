// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One running game per user and session: a start owns a named mutex, its claim, or finds it owned
// and asks the owner's message-only window (made right after the claim, so waited for) to come
// forward, and waits for its answer. An owner that does not answer (stopped, hung) leaves the
// start to a claim of the next number, so that the player is never left with nothing.
#include <chrono>
#include <set>
#include <vector>

#include "Win32Backend.h"

// After windows.h, which it needs.
#include <sddl.h>

namespace toolkit::win32 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kRunningClass[] = L"LampenringRunning";
// What a game answers when it is asked to come forward: anything else that has a window of the
// game's class and name answers otherwise, if at all.
constexpr LRESULT kCameForward = 0x4C52;
// The claims a start tries, one after the other while the owner of one does not answer.
constexpr int kMostClaims = 4;

// What a later start asks the running game for: its windows in front, un-minimised.
UINT ComeForwardMessage() {
  static const UINT message = RegisterWindowMessageW(L"Lampenring: come forward");
  return message;
}

// Everything the game shows comes back: the board, what belongs to it (the pattern disc), and an
// open message in front of them.
void ComeForward() {
  HWND main = FormWindow::MainWindow();
  if (main == nullptr) return;
  if (IsIconic(main) != FALSE) {
    ShowWindow(main, SW_RESTORE);
  } else if (IsWindowEnabled(main) == FALSE && HasSystemWindow(main)) {
    // A message keeps the board disabled, and Wine takes no minimising from its window manager
    // for a disabled window: a board minimised there stays shown on Windows' side. Minimised
    // and restored here, it and what belongs to it are shown there anew.
    ShowWindow(main, SW_SHOWMINNOACTIVE);
    ShowWindow(main, SW_RESTORE);
  }
  BringBackTheMessage();
  SetForegroundWindow(GetLastActivePopup(main));
}

LRESULT CALLBACK RunningProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ComeForwardMessage()) {
    ComeForward();
    return kCameForward;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The user this process runs as, as Windows names users (a SID): another user's game in the same
// session is a game of its own.
std::wstring UserName() {
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == FALSE) return L"";
  std::vector<BYTE> user(256);
  DWORD size = 0;
  std::wstring name;
  if (GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size) !=
      FALSE) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text) !=
        FALSE) {
      name = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return name;
}

// The windows of a claim's name, in other processes.
std::vector<HWND> RunningWindows(const std::wstring& name) {
  std::vector<HWND> windows;
  HWND found = nullptr;
  while ((found = FindWindowExW(HWND_MESSAGE, found, kRunningClass, name.c_str())) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    if (process != GetCurrentProcessId()) windows.push_back(found);
  }
  return windows;
}

bool Alive(DWORD process) {
  HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (handle == nullptr) return false;
  const bool alive = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  CloseHandle(handle);
  return alive;
}

enum class Asked { CameForward, NoAnswer, Hangs };

Asked AskToComeForward(HWND window, Clock::time_point deadline) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // This run was started by the player and may bring a window to the front; the running game
  // may only with its leave.
  AllowSetForegroundWindow(process);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(window, ComeForwardMessage(), 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                          static_cast<UINT>(std::max<long long>(left, 1)), &answer) != 0) {
    return answer == kCameForward ? Asked::CameForward : Asked::NoAnswer;
  }
  // A game that is ending answers no more, and lets its claim go as it ends.
  return Alive(process) ? Asked::Hangs : Asked::NoAnswer;
}

enum class Owner { CameForward, Ended, Silent };

// The owner of a claim, asked to come forward: it came forward; it ended meanwhile, and this run
// owns the claim now; or it gave no answer within the wait, or hangs.
Owner AskTheOwner(HANDLE mutex, const std::wstring& name) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(backend::kRunningAnswerMs);
  // Each window asked once: one that did not answer does not later either.
  std::set<HWND> asked;
  while (true) {
    for (HWND window : RunningWindows(name)) {
      if (!asked.insert(window).second) continue;
      switch (AskToComeForward(window, deadline)) {
        case Asked::CameForward:
          return Owner::CameForward;
        case Asked::Hangs:
          return Owner::Silent;
        case Asked::NoAnswer:
          break;
      }
    }
    // The owner makes its window right after its claim: waited for, a little at a time, as is
    // the owner's end (which frees the claim).
    const DWORD waited = WaitForSingleObject(mutex, 10);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return Owner::Ended;
    if (Clock::now() >= deadline) return Owner::Silent;
  }
}

// From now on this run answers later starts, from its window of the claim's name; the window
// and the claim last as long as the process.
void Serve(const std::wstring& name) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = RunningProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kRunningClass;
  RegisterClassExW(&windowClass);
  CreateWindowExW(0, kRunningClass, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                  nullptr);
}

backend::InstanceClaim Failure(const std::wstring& reason) {
  return {backend::InstanceClaim::Outcome::Failed,
          "the game cannot tell whether it runs already: " + Utf8(reason) + "."};
}

}  // namespace

backend::InstanceClaim ActivateRunning(const std::string& utf8) {
  const std::wstring user = UserName();
  const std::wstring first = Wide(utf8) + (user.empty() ? L"" : L"-" + user);
  for (int number = 0; number < kMostClaims; ++number) {
    const std::wstring name = number == 0 ? first : first + L"-" + std::to_wstring(number);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (mutex == nullptr) return Failure(L"its claim could not be made");
    // Owned by one process at a time, whatever the timing of the starts: of any number of games
    // started at the same moment, one owns it, and every other finds that one.
    const DWORD owned = WaitForSingleObject(mutex, 0);
    const bool free = owned == WAIT_OBJECT_0 || owned == WAIT_ABANDONED;
    const Owner owner = free ? Owner::Ended : AskTheOwner(mutex, name);
    if (owner == Owner::Ended) {
      // Owned until the process ends, by the handle left open.
      Serve(name);
      return {};
    }
    CloseHandle(mutex);
    if (owner == Owner::CameForward) return {backend::InstanceClaim::Outcome::CameForward, {}};
  }
  return Failure(L"none of its " + std::to_wstring(kMostClaims) +
                 L" claims has an owner that answers, nor is free");
}

}  // namespace toolkit::win32
