// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A message box as Windows makes one (MessageBoxW, the information icon, one OK button), moved as
// it is activated to a given point by a hook of the thread's own; prints where Windows then has
// its frame and its client area, and closes it. The X server sees only the client area of a box
// (the window manager draws its frame): the end-to-end tests learn from this where the client
// of a box lies whose frame stands at a given point.
//   message_probe.exe X Y   prints "frame LEFT TOP RIGHT BOTTOM client LEFT TOP RIGHT BOTTOM"
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

POINT wanted{};
RECT frame{};
RECT client{};

LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    auto* box = reinterpret_cast<HWND>(wParam);
    SetWindowPos(box, nullptr, wanted.x, wanted.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(box, &frame);
    GetClientRect(box, &client);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  wanted = {std::atoi(argv[1]), std::atoi(argv[2])};
  HHOOK hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  MessageBoxW(nullptr, L"Probe", L"Probe message", MB_OK | MB_ICONINFORMATION);
  UnhookWindowsHookEx(hook);
  std::printf("frame %ld %ld %ld %ld client %ld %ld %ld %ld\n", frame.left, frame.top, frame.right,
              frame.bottom, client.left, client.top, client.right, client.bottom);
  return 0;
}
