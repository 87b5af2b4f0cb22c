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

// What the hook needs of the box that is about to open on this thread, and the box's own
// procedure of it once it is open.
struct Opening {
  TPoint wanted;
  TRect workArea;  // in the game's pixels
  const ButtonSet* buttons = nullptr;
  std::array<std::wstring, 3> captions;
  bool renamed = false;
  bool placed = false;
  HWND box = nullptr;
  WNDPROC procedure = nullptr;  // Windows' own, which ours hands everything on to
  bool shown = false;
  bool hadSystemWindow = false;
  bool closing = false;
  bool withOwner = false;  // being hidden as the window it belongs to goes (minimised, say)
  bool again = false;      // being hidden to be shown anew (BringBackTheMessage)
};
thread_local Opening* opening = nullptr;

// -- a box taken away by another program ----------------------------------------------------------
//
// Another program may take the box off the screen, on Windows by hiding it, under Wine by
// destroying its X window (a window tool's "close" does). Either way the box itself is still
// open, and the game, disabled under it, would wait for good for a box nobody can see. It is
// closed then, as its close button closes it.

constexpr wchar_t kOpeningProperty[] = L"Lampenring.Opening";

// Asked for by the box's procedure, answered once what made it ask is over.
UINT LookAgainMessage() {
  static const UINT message = RegisterWindowMessageW(L"Lampenring: is the message still there?");
  return message;
}

// Whether the box has gone from the screen since it was last looked at: hidden after it was
// shown, or its X window gone after it had one.
bool TakenAway(Opening& box) {
  // Away with its owner, it comes back with it.
  HWND owner = GetWindow(box.box, GW_OWNER);
  if (owner != nullptr && IsIconic(owner) != FALSE) return false;
  const bool shown = IsWindowVisible(box.box) != FALSE;
  const bool hasSystemWindow = HasSystemWindow(box.box);
  const bool gone = (box.shown && !shown) || (box.hadSystemWindow && !hasSystemWindow);
  box.shown = box.shown || shown;
  box.hadSystemWindow = box.hadSystemWindow || hasSystemWindow;
  return gone;
}

LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = static_cast<Opening*>(GetPropW(window, kOpeningProperty));
  if (box == nullptr) return DefDlgProcW(window, message, wParam, lParam);
  const WNDPROC procedure = box->procedure;
  if (message == LookAgainMessage()) {
    if (!box->closing && TakenAway(*box)) {
      box->closing = true;
      PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
  }
  switch (message) {
    case WM_SHOWWINDOW:
      if (wParam == FALSE && lParam != 0) {
        // Hidden by Windows as its owner is minimised; shown again as it comes back.
        box->withOwner = true;
        const LRESULT result = CallWindowProcW(procedure, window, message, wParam, lParam);
        box->withOwner = false;
        return result;
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if ((FromInteger<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0 && !box->withOwner &&
          !box->again) {
        PostMessageW(window, LookAgainMessage(), 0, 0);
      }
      break;
    case WM_ACTIVATE:
      // Wine destroys what it had of the box's X window when another program has destroyed
      // it, and tells the box nothing. The box loses the keyboard with its X window, and gets
      // it back once the window manager has given it to the board, whose box it is: looked at
      // after each, it is found gone. A box that is not active when its X window goes is found
      // gone as soon as the player comes back to the game, which activates it.
      PostMessageW(window, LookAgainMessage(), 0, 0);
      break;
    case WM_NCDESTROY:
      RemovePropW(window, kOpeningProperty);
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
      break;
    default:
      break;
  }
  return CallWindowProcW(procedure, window, message, wParam, lParam);
}

void Watch(HWND window, Opening& box) {
  box.box = window;
  SetPropW(window, kOpeningProperty, &box);
  box.procedure = FromInteger<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProcedure)));
  static_cast<void>(TakenAway(box));
}

// The box is moved as it is activated, when it has its size and before it is seen. Earlier, as
// it is created, it has no size yet, and Windows would centre it afterwards anyway.
LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && opening != nullptr && !opening->placed) {
    auto* box = FromInteger<HWND>(wParam);
    if (IsMessageBox(box)) {
      opening->placed = true;
      Watch(box, *opening);
      if (opening->renamed) {
        for (std::size_t i = 0; i < opening->captions.size(); ++i) {
          const int id = opening->buttons->ids.at(i);
          if (id != 0) SetDlgItemTextW(box, id, opening->captions.at(i).c_str());
        }
      }
      RECT frame{};
      GetWindowRect(box, &frame);
      // The box is the system's, at the system's own scale; its place is the game's point on the
      // screen.
      const int factor = Scale();
      const TRect& area = opening->workArea;
      const TPoint at = core::PlaceOnScreen(
          {opening->wanted.x * factor, opening->wanted.y * factor},
          {frame.right - frame.left, frame.bottom - frame.top},
          {area.left * factor, area.top * factor, area.right * factor, area.bottom * factor});
      SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void BringBackTheMessage() {
  Opening* box = opening;
  if (box == nullptr || box->box == nullptr || box->closing) return;
  // Under Wine a window manager or another program may have taken the box's X window off the
  // screen (minimised it with the board, unmapped it) without Wine telling Windows' side: hidden
  // and shown again, it is mapped anew, and the window manager takes it as a new window.
  if (HasSystemWindow(box->box)) {
    box->again = true;
    ShowWindow(box->box, SW_HIDE);
    ShowWindow(box->box, SW_SHOWNORMAL);
    box->again = false;
  }
  SetForegroundWindow(box->box);
}

bool IsMessageBox(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"#32770") == 0;
}

int ShowMessage(const backend::MessageRequest& request) {
  const std::size_t count = std::clamp<std::size_t>(request.buttons.size(), 1, kButtonSets.size());
  Opening box;
  box.wanted = request.frameTopLeft;
  box.workArea = request.workArea;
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
