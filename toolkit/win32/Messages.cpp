// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The message box on Win32: Windows' own MessageBoxW, its frame moved to where the core puts it
// before it is shown, modal to every form.
#include <algorithm>
#include <array>
#include <cwchar>
#include <vector>

#include "Win32Backend.h"
#include "toolkit/core/Placement.h"

namespace toolkit::win32 {

namespace {

// MessageBoxW offers sets of up to three buttons; a request's buttons take the places of one of
// them, left to right, under their own captions.
struct ButtonSet {
  UINT type;
  std::array<int, 3> ids;
};
constexpr std::array<ButtonSet, 3> kButtonSets = {{
    {MB_OK, {IDOK, 0, 0}},
    {MB_OKCANCEL, {IDOK, IDCANCEL, 0}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
}};

UINT Icon(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return MB_ICONWARNING;
    case mtError:
      return MB_ICONERROR;
    case mtConfirmation:
      return MB_ICONQUESTION;
    case mtInformation:
      return MB_ICONINFORMATION;
    case mtCustom:
      break;
  }
  return 0;
}

// What the hook needs of the box that is about to open on this thread.
struct Opening {
  TPoint wanted;
  const ButtonSet* buttons = nullptr;
  std::array<std::wstring, 3> captions;
  bool renamed = false;
  bool placed = false;
};
thread_local Opening* opening = nullptr;

// The box is moved as it is activated, when it has its size and before it is seen. Earlier, as
// it is created, it has no size yet, and Windows would centre it afterwards anyway.
LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && opening != nullptr && !opening->placed) {
    auto* box = FromInteger<HWND>(wParam);
    if (IsMessageBox(box)) {
      opening->placed = true;
      if (opening->renamed) {
        for (std::size_t i = 0; i < opening->captions.size(); ++i) {
          const int id = opening->buttons->ids.at(i);
          if (id != 0) SetDlgItemTextW(box, id, opening->captions.at(i).c_str());
        }
      }
      RECT frame{};
      GetWindowRect(box, &frame);
      const TPoint at = core::PlaceOnScreen(
          opening->wanted, {frame.right - frame.left, frame.bottom - frame.top}, SystemWorkArea());
      SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool IsMessageBox(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"#32770") == 0;
}

int ShowMessage(const backend::MessageRequest& request) {
  const std::size_t count = std::clamp<std::size_t>(request.buttons.size(), 1, kButtonSets.size());
  Opening box;
  box.wanted = request.frameTopLeft;
  box.buttons = &kButtonSets.at(count - 1);
  for (std::size_t i = 0; i < count && i < request.buttons.size(); ++i) {
    box.captions.at(i) = Wide(request.buttons.at(i));
  }
  // One "OK" is Windows' own button as it stands; anything else carries the request's captions.
  box.renamed = !(count == 1 && (request.buttons.empty() || request.buttons.front() == "OK"));

  UINT type = box.buttons->type | Icon(request.type) | MB_APPLMODAL | MB_TOPMOST;
  const int defaultButton = std::clamp(request.defaultButton, 0, static_cast<int>(count) - 1);
  if (defaultButton == 1) type |= MB_DEFBUTTON2;
  if (defaultButton == 2) type |= MB_DEFBUTTON3;

  auto* owner = dynamic_cast<FormWindow*>(request.owner);
  HWND ownerWindow = owner != nullptr && owner->Visible() ? owner->Hwnd() : nullptr;
  // Windows disables the owner alone; the other forms take no input either while it is open.
  std::vector<HWND> disabled;
  for (const FormWindow* form : FormWindow::All()) {
    HWND window = form->Existing();
    if (window == nullptr || window == ownerWindow || IsWindowEnabled(window) == FALSE) continue;
    disabled.push_back(window);
  }
  FormWindow* pressed = FormWindow::Of(GetCapture());
  for (HWND window : disabled) EnableWindow(window, FALSE);

  Opening* const outer = opening;
  opening = &box;
  HHOOK hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  const int result =
      MessageBoxW(ownerWindow, Wide(request.text).c_str(), Wide(request.title).c_str(), type);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  opening = outer;

  for (HWND window : disabled) EnableWindow(window, TRUE);
  // The box took the mouse away from a press that opened it; if its buttons are still held, the
  // rest of it comes to the window it began in again.
  if (pressed != nullptr) pressed->KeepPressThroughModal();

  for (std::size_t i = 0; i < count; ++i) {
    if (box.buttons->ids.at(i) == result) return static_cast<int>(i);
  }
  // Escape, or the box's close button, on a box with no button of that meaning.
  return result == IDCANCEL ? request.escapeButton : -1;
}

}  // namespace toolkit::win32
