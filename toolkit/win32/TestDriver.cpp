// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The test driver on Win32: the pointer put where the input is, as a mouse puts it, and the mouse
// messages posted the way Windows posts them (to the window holding the mouse, the second press
// of a quick pair as a double click, the thread's key state up to date), so that the back end
// meets them exactly as it meets a player's. Pixels come from the window's own picture, the open
// message from Windows' own box.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Win32Backend.h"
#include "toolkit/core/KeyShape.h"
#include "toolkit/testing/Driver.h"
// After windows.h (Win32Backend.h).
#include <psapi.h>

namespace toolkit::win32 {

namespace {

using testing::Button;
using testing::MouseKind;

// What Windows sends for a button. It has messages for five; a mouse's further ones reach a
// program, if at all, as the last of them.
const MouseButtonMessages& MessagesOf(Button button) {
  switch (button) {
    case Button::Left:
      return win32::MessagesOf(mbLeft);
    case Button::Right:
      return win32::MessagesOf(mbRight);
    case Button::Middle:
      return win32::MessagesOf(mbMiddle);
    case Button::Back:
      return win32::MessagesOf(mbExtra1);
    case Button::Forward:
    case Button::Extra:
      return win32::MessagesOf(mbExtra2);
  }
  return win32::MessagesOf(mbLeft);
}

FormWindow& WindowOf(TForm& form) {
  return dynamic_cast<FormWindow&>(form.Native());
}

bool HasClass(HWND window, const wchar_t* name) {
  wchar_t found[32] = {};
  GetClassNameW(window, found, 32);
  return std::wstring_view(found) == name;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  if (IsWindowVisible(window) != FALSE && IsMessageBox(window)) {
    *FromInteger<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// The message box open on this thread, if one is.
HWND OpenBox() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM children) {
  FromInteger<std::vector<HWND>*>(children)->push_back(window);
  return TRUE;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// Hands on what is queued, as a thread's message loop does; a dialog's keys go through the
// dialog manager first, as in the dialog's own loop. The end of the loop is left for the loop
// that waits for it.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root != nullptr && IsMessageBox(root) && IsDialogMessageW(root, &message) != FALSE) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Pumps until `done` holds or `timeout` passes; whether it held.
template <class Condition>
bool PumpUntil(Condition done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

class Win32Driver final : public testing::Driver {
 public:
  void Mouse(TForm& form, const testing::MouseInput& input) override {
    FormWindow& window = WindowOf(form);
    // In the screen's pixels, as a mouse has them: the top-left one of the game's pixel.
    POINT clientOrigin{0, 0};
    ::ClientToScreen(window.Hwnd(), &clientOrigin);
    const TPoint screen{clientOrigin.x + input.client.x * window.Factor(),
                        clientOrigin.y + input.client.y * window.Factor()};
    modifiers_ = input.modifiers;
    // Held, the mouse belongs to the window that took the press, wherever the pointer is.
    HWND target = window.Hwnd();
    if (const FormWindow* holder = FormWindow::Of(GetCapture())) target = holder->Existing();
    POINT cursor{};
    GetCursorPos(&cursor);
    if (input.kind == MouseKind::Move || cursor.x != screen.x || cursor.y != screen.y) {
      // The pointer goes there as a mouse takes it: Windows sends the move itself, to the
      // window it finds there or the one holding the mouse.
      UpdateKeyState();
      SetCursorPos(screen.x, screen.y);
      if (HWND holder = GetCapture(); FormWindow::Of(holder) != nullptr) {
        // A mouse's move reaches the window holding it before any button message after it.
        // Under Wine the move comes back through the X server, a while later: it is waited for
        // where the pointer really went (the screen's edge keeps it), so that a message posted
        // next does not overtake it.
        POINT arrived{};
        GetCursorPos(&arrived);
        PumpUntil(
            [&] {
              const FormWindow* window = FormWindow::Of(holder);
              return window == nullptr || window->HandledPointer() == TPoint{arrived.x, arrived.y};
            },
            std::chrono::seconds(2));
      } else {
        Pump();
      }
    }
    clock_ += input.msLater;
    if (input.kind == MouseKind::Move) return;

    const MouseButtonMessages& messages = MessagesOf(input.button);
    const bool press = input.kind == MouseKind::Press;
    if (press) {
      held_.push_back(input.button);
    } else {
      const auto found = std::find(held_.begin(), held_.end(), input.button);
      if (found != held_.end()) held_.erase(found);
    }
    UpdateKeyState();
    UINT message = press ? messages.down : messages.up;
    if (press) {
      const bool twice = IsDoubleClick(target, input.button, screen);
      if (twice) message = messages.twice;
      last_press_ = LastPress{target, input.button, screen, clock_, twice};
    }
    POINT origin{0, 0};
    ::ClientToScreen(target, &origin);
    const LPARAM at = MAKELPARAM(screen.x - origin.x, screen.y - origin.y);
    const WPARAM keys = MouseKeys() | (messages.xbutton != 0 ? MAKEWPARAM(0, messages.xbutton) : 0);
    PostMessageW(target, message, keys, at);
    Pump();
  }

  void Key(TForm& form, TKey key, TShiftState modifiers) override {
    int virtualKey = 'A';
    switch (key) {
      case TKey::Tab:
        virtualKey = VK_TAB;
        break;
      case TKey::Return:
        virtualKey = VK_RETURN;
        break;
      case TKey::Escape:
        virtualKey = VK_ESCAPE;
        break;
      case TKey::Space:
        virtualKey = VK_SPACE;
        break;
      case TKey::Left:
        virtualKey = VK_LEFT;
        break;
      case TKey::Up:
        virtualKey = VK_UP;
        break;
      case TKey::Right:
        virtualKey = VK_RIGHT;
        break;
      case TKey::Down:
        virtualKey = VK_DOWN;
        break;
      case TKey::F6:
        virtualKey = VK_F6;
        break;
      case TKey::Other:
        break;
    }
    // Posted to the window as Windows queues a key for the window with the keyboard, the
    // modifiers held in the thread's key state while it is taken from the queue.
    modifiers_ = modifiers;
    UpdateKeyState();
    Key(WindowOf(form).Hwnd(), virtualKey);
    modifiers_ = 0;
    UpdateKeyState();
  }

  void ProcessEvents() override {
    for (int turn = 0; turn < 3; ++turn) Pump();
  }

  bool WaitExposed(TForm& form) override {
    HWND hwnd = WindowOf(form).Hwnd();
    return PumpUntil(
        [&] { return IsWindowVisible(hwnd) != FALSE && GetUpdateRect(hwnd, nullptr, FALSE) == 0; },
        std::chrono::seconds(5));
  }

  testing::Image Pixels(TForm& form) override {
    Canvas& canvas = WindowOf(form).Painted();
    const TSize size = canvas.Size();
    testing::Image image{size.width, size.height, {}};
    const std::uint32_t* bits = canvas.Bits();
    if (bits == nullptr) return image;
    const std::size_t count =
        static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    image.pixels.assign(bits, bits + count);
    for (std::uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFFU;
    return image;
  }

  std::vector<TRect> Shape(TForm& form) override {
    FormWindow& window = WindowOf(form);
    const TSize size = window.ClientSize();
    // What Windows keys away: the pixels of exactly the key of a layered window that has one.
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    const bool layered =
        (static_cast<DWORD>(GetWindowLongPtrW(window.Hwnd(), GWL_EXSTYLE)) & WS_EX_LAYERED) != 0;
    if (!layered || GetLayeredWindowAttributes(window.Hwnd(), &key, &alpha, &flags) == FALSE ||
        (flags & LWA_COLORKEY) == 0) {
      return {{0, 0, size.width, size.height}};
    }
    Canvas& canvas = window.Painted();
    core::KeyShape shape;
    shape.Reset(canvas.Size());
    if (const std::uint32_t* bits = canvas.Bits()) {
      shape.Update({0, 0, canvas.Size().width, canvas.Size().height}, bits, canvas.Size().width,
                   FromCOLORREF(key));
    }
    return shape.Rects();
  }

  TPoint NativeFramePosition(TForm& form) override {
    RECT frame{};
    GetWindowRect(WindowOf(form).Hwnd(), &frame);
    return {frame.left, frame.top};
  }

  TCursor Cursor(TForm& form) override {
    FormWindow& window = WindowOf(form);
    POINT pointer{};
    GetCursorPos(&pointer);
    if (GetCapture() != window.Hwnd() && WindowFromPoint(pointer) != window.Hwnd()) {
      return window.ShownCursor();
    }
    // Over the window: the cursor Windows shows.
    const HCURSOR shown = GetCursor();
    if (shown == LoadCursorW(nullptr, IDC_HAND)) return crHandPoint;
    if (shown == LoadCursorW(nullptr, IDC_CROSS)) return crCross;
    if (shown == LoadCursorW(nullptr, IDC_IBEAM)) return crIBeam;
    return crDefault;
  }

  TRect TakePaintedArea(TForm& form) override { return WindowOf(form).TakePainted(); }

  std::optional<testing::OpenMessage> Message() override {
    HWND box = OpenBox();
    if (box == nullptr) return std::nullopt;
    testing::OpenMessage message;
    message.title = Utf8(TextOf(box));
    RECT frame{};
    GetWindowRect(box, &frame);
    message.frame = FromRECT(frame);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    message.canMinimize = (style & WS_MINIMIZEBOX) != 0;
    message.canMaximize = (style & WS_MAXIMIZEBOX) != 0;
    HICON icon = nullptr;
    for (HWND child : ChildrenOf(box)) {
      if (HasClass(child, L"Button")) {
        if (IsWindowVisible(child) != FALSE) ++message.buttons;
        continue;
      }
      if (!HasClass(child, L"Static")) continue;
      const auto childStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
      if ((childStyle & SS_TYPEMASK) == SS_ICON) {
        icon = FromInteger<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      } else if (message.text.empty()) {
        message.text = Utf8(TextOf(child));
        // The words as the box's own static control breaks them, in its font, at its width.
        RECT room{};
        GetClientRect(child, &room);
        RECT needs = room;
        HDC dc = GetDC(child);
        const auto font = FromInteger<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        HGDIOBJ old = SelectObject(dc, font);
        const std::wstring words = TextOf(child);
        DrawTextW(dc, words.c_str(), static_cast<int>(words.size()), &needs,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        message.textWhole = IsWindowVisible(child) != FALSE &&
                            needs.right - needs.left <= room.right - room.left &&
                            needs.bottom - needs.top <= room.bottom - room.top;
      }
    }
    message.informationIcon = icon != nullptr && icon == LoadIconW(nullptr, IDI_INFORMATION);
    return message;
  }

  void CloseMessage(testing::CloseBy how) override {
    HWND box = OpenBox();
    if (box == nullptr) return;
    switch (how) {
      case testing::CloseBy::Return:
        Key(box, VK_RETURN);
        break;
      case testing::CloseBy::Escape:
        Key(box, VK_ESCAPE);
        break;
      case testing::CloseBy::OkButton:
        ClickButton(box);
        break;
      case testing::CloseBy::WindowClose:
        PostMessageW(box, WM_CLOSE, 0, 0);
        break;
    }
    // The box goes out of sight at once; its own loop ends once this returns to it.
    PumpUntil([&] { return IsWindowVisible(box) == FALSE; }, std::chrono::seconds(2));
  }

  std::optional<std::string> ShownHint() override {
    HWND hint = ShownHintWindow();
    if (hint == nullptr) return std::nullopt;
    return Utf8(TextOf(hint));
  }

  testing::ResolvedFont Resolve(const TFontSpec& font) override {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(dc, FontFor(font));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, original);
    DeleteDC(dc);
    return {Utf8(face), static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading),
            metrics.tmWeight >= FW_BOLD};
  }

  // The tests run under Wine, where every event goes through the X server and the window
  // manager and back, and each message takes some 15 ms to show: a shorter long play, and a
  // storm (two minutes on one machine, eleven on another when whole) of games of 2500 events
  // (six in ten reach the pattern stage and its messages) for a minute and a half.
  [[nodiscard]] testing::TestFacts Facts() const override {
    testing::TestFacts facts;
    facts.longPlayPatterns = 2000;
    facts.stormGameEvents = 2500;
    facts.stormTime = std::chrono::seconds(90);
    return facts;
  }

  // Windows keeps a peak that cannot be reset: the largest working set seen at each sample
  // stands in for it.
  bool ResetPeakMemory() override {
    peak_ = 0;
    SampleMemory();
    return peak_ > 0;
  }
  void SampleMemory() override {
    PROCESS_MEMORY_COUNTERS counters{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != FALSE) {
      peak_ = std::max(peak_, static_cast<long>(counters.WorkingSetSize / 1024));
    }
  }
  long PeakMemoryKiB() override { return peak_; }

 private:
  struct LastPress {
    HWND window;
    Button button;
    TPoint at;
    long long time;
    bool twice;
  };

  // Windows' rule: the same button again on the same window, soon enough and close enough to the
  // first press, on a window whose class asks for double clicks; a third press starts anew.
  [[nodiscard]] bool IsDoubleClick(HWND target, Button button, TPoint at) const {
    if (!last_press_ || last_press_->twice || last_press_->window != target ||
        last_press_->button != button) {
      return false;
    }
    const auto classStyle = static_cast<UINT>(GetClassLongPtrW(target, GCL_STYLE));
    return (classStyle & CS_DBLCLKS) != 0 &&
           clock_ - last_press_->time <= static_cast<long long>(GetDoubleClickTime()) &&
           std::abs(at.x - last_press_->at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(at.y - last_press_->at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  }

  // Whether a button held is, as Windows sees it, this one.
  [[nodiscard]] bool Holds(TMouseButton button) const {
    return std::any_of(held_.begin(), held_.end(),
                       [button](Button b) { return MessagesOf(b).button == button; });
  }

  [[nodiscard]] WPARAM MouseKeys() const {
    WPARAM keys = 0;
    for (const MouseButtonMessages& button : kMouseButtonMessages) {
      if (Holds(button.button)) keys |= button.keyFlag;
    }
    if ((modifiers_ & ssShift) != 0) keys |= MK_SHIFT;
    if ((modifiers_ & ssCtrl) != 0) keys |= MK_CONTROL;
    return keys;
  }

  // The thread's key state as Windows would have it once the input is taken from the queue:
  // the buttons held and the modifier keys of the input.
  void UpdateKeyState() const {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const auto set = [&keys](int key, bool down) {
      auto& state = keys[static_cast<std::size_t>(key)];
      state = static_cast<BYTE>((state & 0x01U) | (down ? 0x80U : 0U));
    };
    for (const MouseButtonMessages& button : kMouseButtonMessages) {
      set(button.key, Holds(button.button));
    }
    for (const auto& [key, side, flag] :
         {std::tuple{VK_SHIFT, VK_LSHIFT, ssShift}, std::tuple{VK_CONTROL, VK_LCONTROL, ssCtrl},
          std::tuple{VK_MENU, VK_LMENU, ssAlt}}) {
      set(key, (modifiers_ & flag) != 0);
      set(side, (modifiers_ & flag) != 0);
    }
    SetKeyboardState(keys);
  }

  // A key pressed and let go while the box has the focus.
  static void Key(HWND box, int key) {
    HWND focus = GetFocus();
    HWND target = focus != nullptr && (focus == box || IsChild(box, focus) != FALSE) ? focus : box;
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
    PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(key), 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(key),
                 static_cast<LPARAM>(1 | (scan << 16) | (3LL << 30)));
    Pump();
  }

  // A left click on the box's OK button (its first one, if it has no OK).
  void ClickButton(HWND box) {
    HWND button = GetDlgItem(box, IDOK);
    if (button == nullptr) {
      for (HWND child : ChildrenOf(box)) {
        if (HasClass(child, L"Button") && IsWindowVisible(child) != FALSE) {
          button = child;
          break;
        }
      }
    }
    if (button == nullptr) return;
    RECT area{};
    GetClientRect(button, &area);
    POINT centre{area.right / 2, area.bottom / 2};
    const LPARAM at = MAKELPARAM(centre.x, centre.y);
    ::ClientToScreen(button, &centre);
    modifiers_ = 0;
    UpdateKeyState();
    SetCursorPos(centre.x, centre.y);
    Pump();
    held_.push_back(Button::Left);
    UpdateKeyState();
    PostMessageW(button, WM_LBUTTONDOWN, MouseKeys(), at);
    Pump();
    held_.erase(std::find(held_.begin(), held_.end(), Button::Left));
    UpdateKeyState();
    PostMessageW(button, WM_LBUTTONUP, MouseKeys(), at);
    Pump();
  }

  std::vector<Button> held_;
  TShiftState modifiers_ = 0;
  long long clock_ = 0;
  std::optional<LastPress> last_press_;
  long peak_ = 0;
};

}  // namespace

}  // namespace toolkit::win32

namespace toolkit::testing {

Driver& TheDriver() {
  static win32::Win32Driver driver;
  return driver;
}

}  // namespace toolkit::testing
