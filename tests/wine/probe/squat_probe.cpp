// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Holds what a running game is found by, without being a game, as any program may: a
// message-only window of the game's class and name (the game's title and the user's SID), which
// answers nothing a game would; with "claim" the game's named mutex too, owned. Prints "holding"
// once it holds them, and holds them until it is ended. For the Wine end-to-end tests of a
// second start that must not leave the player with nothing.
//   squat_probe.exe window|claim
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

// After windows.h, which it needs.
#include <sddl.h>

namespace {

std::wstring UserSid() {
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == FALSE) return L"";
  std::vector<BYTE> user(256);
  DWORD size = 0;
  std::wstring sid;
  if (GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size) !=
      FALSE) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text) !=
        FALSE) {
      sid = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return sid;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const bool claim = std::wcscmp(argv[1], L"claim") == 0;
  const std::wstring name = L"Lampenring-" + UserSid();
  if (claim) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, (L"Local\\" + name).c_str());
    if (mutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
  }
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"LampenringRunning";
  RegisterClassExW(&windowClass);
  if (CreateWindowExW(0, L"LampenringRunning", name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                      windowClass.hInstance, nullptr) == nullptr) {
    return 1;
  }
  std::printf("holding\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
