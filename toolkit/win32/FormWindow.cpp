// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A form's window on Win32: one window of our own class, painted by the core into its canvas and
// shown from there in one piece, its mouse input handed to the core.
#include <algorithm>
#include <utility>

#include "Win32Backend.h"

namespace toolkit::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"LampenringForm";
constexpr DWORD kBorderedStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kBorderlessStyle = WS_POPUP;
// A window that belongs to another takes clicks and leaves the keyboard to the window it
// belongs to: neither a click nor a window manager activates it (Wine refuses the window
// manager's focus for it, and keeps it out of task bars and pagers).
constexpr DWORD kOwnedExStyle = WS_EX_NOACTIVATE;
// The window's own message: what was invalidated in the last turn goes to Windows.
constexpr UINT kInvalidated = WM_APP + 1;
#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

std::vector<FormWindow*>& Windows() {
  static std::vector<FormWindow*> windows;
  return windows;
}

HCURSOR CursorHandle(TCursor cursor) {
  switch (cursor) {
    case crHandPoint:
      return LoadCursorW(nullptr, IDC_HAND);
    case crCross:
      return LoadCursorW(nullptr, IDC_CROSS);
    case crIBeam:
      return LoadCursorW(nullptr, IDC_IBEAM);
    default:
      return LoadCursorW(nullptr, IDC_ARROW);
  }
}

TKey KeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB:
      return TKey::Tab;
    case VK_RETURN:
      return TKey::Return;
    case VK_ESCAPE:
      return TKey::Escape;
    case VK_SPACE:
      return TKey::Space;
    case VK_LEFT:
      return TKey::Left;
    case VK_UP:
      return TKey::Up;
    case VK_RIGHT:
      return TKey::Right;
    case VK_DOWN:
      return TKey::Down;
    case VK_F6:
      return TKey::F6;
    default:
      return TKey::Other;
  }
}

// A row of pixels each `Factor` times side by side.
template <int Factor>
void WidenRow(const std::uint32_t* row, std::size_t columns, std::uint32_t* out) {
  for (std::size_t x = 0; x < columns; ++x) {
    for (int copy = 0; copy < Factor; ++copy) out[x * Factor + copy] = row[x];
  }
}

DWORD Style(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}
DWORD ExStyle(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
}

}  // namespace

void FormWindow::RegisterWindowClass() {
  static const bool registered = [] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A second press of a button soon after the first comes as a double click.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    // The executable's own icon (its resource script names it MAINICON), for the task bar.
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    // No background and no class cursor: the core paints every pixel, the window sets the
    // cursor its control asks for.
    windowClass.lpszClassName = kFormClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  static_cast<void>(registered);
}

FormWindow::FormWindow(backend::WindowEvents& events) : events_(events), scale_(Scale()) {
  RegisterWindowClass();
  Windows().push_back(this);
}

HWND FormWindow::Hwnd() {
  if (hwnd_ == nullptr) Create();
  return hwnd_;
}

DWORD FormWindow::StyleFor(bool borderless) const {
  // The window that stands for the application can be minimised (from the task bar, say) and
  // brought back, also without a frame to offer it; Wine follows a window manager's minimising
  // only for a window that says so.
  return (borderless ? kBorderlessStyle : kBorderedStyle) | (listed_ ? WS_MINIMIZEBOX : 0);
}

RECT FormWindow::DesignedFrame(DWORD style, DWORD exStyle) const {
  RECT frame{0, 0, std::max(design_.client.width, 0) * scale_,
             std::max(design_.client.height, 0) * scale_};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return frame;
}

void FormWindow::Create() {
  // Made as the form has been described so far, in one go: the window system sees one window
  // of its final style, size and place, not a framed one that is reshaped five times.
  const DWORD style = StyleFor(design_.borderless);
  const DWORD exStyle =
      (design_.topmost ? WS_EX_TOPMOST : 0) | (owner_ != nullptr ? kOwnedExStyle : 0);
  const RECT frame = DesignedFrame(style, exStyle);
  HWND owner = owner_ != nullptr ? owner_->Hwnd() : nullptr;
  CreateWindowExW(exStyle, kFormClass, design_.caption.c_str(), style, design_.position.x * scale_,
                  design_.position.y * scale_, frame.right - frame.left, frame.bottom - frame.top,
                  owner, nullptr, GetModuleHandleW(nullptr), this);
}

FormWindow::~FormWindow() {
  std::erase(Windows(), this);
  for (FormWindow* window : Windows()) {
    if (window->owner_ == this) window->owner_ = nullptr;
  }
  DisconnectAccessible();
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

const std::vector<FormWindow*>& FormWindow::All() {
  return Windows();
}

HWND FormWindow::MainWindow() {
  for (const FormWindow* window : Windows()) {
    if (window->listed_) return window->hwnd_;
  }
  return nullptr;
}

FormWindow* FormWindow::Of(HWND hwnd) {
  for (FormWindow* window : Windows()) {
    if (window->hwnd_ == hwnd && hwnd != nullptr) return window;
  }
  return nullptr;
}

// -- the window as the core sees it ---------------------------------------------------------------

void FormWindow::TakeKeyboard() {
  HWND hwnd = Hwnd();
  // Asked for by the program (F6, a click on a disc whose window clicks do not activate): the
  // foreground and the keyboard focus, which readers follow. A window that belongs to another
  // takes them too, though no click gives them to it.
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  SetFocus(hwnd);
}

void FormWindow::SetVisible(bool visible) {
  wanted_ = visible;
  if (!visible) {
    if (hwnd_ != nullptr) ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  HWND active = GetActiveWindow();
  // Shown as the active window: Wine lets the window manager manage only a window that is
  // activated as it is shown (and only a managed one stays out of task bars and above its owner).
  ShowWindow(Hwnd(), SW_SHOW);
  // A window that belongs to another gives it the keyboard back, where it had it.
  if (owner_ != nullptr && active != nullptr && active == owner_->Existing()) {
    SetActiveWindow(active);
  }
}

bool FormWindow::Visible() const {
  return hwnd_ != nullptr && IsWindowVisible(hwnd_) != FALSE;
}

TPoint FormWindow::FramePosition() {
  if (hwnd_ == nullptr) return design_.position;
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  return ToGamePixels(TPoint{frame.left, frame.top}, scale_);
}

void FormWindow::MoveFrame(TPoint topLeft) {
  if (hwnd_ == nullptr) {
    design_.position = topLeft;
    return;
  }
  // A move to where the window is asks the window system for nothing, and it tells of nothing.
  if (FramePosition() == topLeft) return;
  const TPoint screen{topLeft.x * scale_, topLeft.y * scale_};
  asked_.push_back(screen);
  moving_ = true;
  SetWindowPos(hwnd_, nullptr, screen.x, screen.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  moving_ = false;
}

bool FormWindow::FollowMove(TPoint to) {
  // Where a window manager stands between the window and the screen (Wine under X11), a move of
  // ours is a request that it carries out later and then tells of, and Wine sets the window to
  // each place it is told of. The tellings come in the order of the requests, but as late as
  // the window manager pleases: after a quick series of moves, of places the window has left
  // since, and following them would make a dragged disc jump back and forth.
  //
  // So each move of ours stays asked for until the window system has told of it or of a later
  // one; then it and every one before it have been carried out. A telling of a place still
  // asked for, with later ones asked for after it, is late, and the window stays where our last
  // move put it; the window system goes on to that move by itself. A telling of a place never
  // asked for is the window system's own (a window manager keeping the window on the screen,
  // say), and the window goes there; our moves still asked for are told of after it.
  //
  // Wine tells of no place that the window is at already, so the telling of our last move is
  // never seen: it stays asked for until a later move is told of. Only a window manager's own
  // move to exactly such a place, before any later move of ours has been told of, would be
  // taken for a late telling.
  const auto told = std::find(asked_.begin(), asked_.end(), to);
  if (told == asked_.end()) return true;
  asked_.erase(asked_.begin(), told + 1);
  // Where our last move put the window, it is going anyway.
  return asked_.empty() || to == asked_.back();
}

TSize FormWindow::FrameSize() const {
  RECT frame{};
  if (hwnd_ == nullptr) {
    frame = DesignedFrame(StyleFor(design_.borderless), design_.topmost ? WS_EX_TOPMOST : 0);
  } else {
    GetWindowRect(hwnd_, &frame);
  }
  // The system's frame around a client of whole blocks: counted as far as it reaches.
  return ToGamePixels(TRect{0, 0, frame.right - frame.left, frame.bottom - frame.top}, scale_)
      .Size();
}

TPoint FormWindow::ClientToScreen(TPoint client) {
  if (hwnd_ == nullptr) {
    const RECT frame =
        DesignedFrame(StyleFor(design_.borderless), design_.topmost ? WS_EX_TOPMOST : 0);
    return design_.position + ToGamePixels(TPoint{-frame.left, -frame.top}, scale_) + client;
  }
  POINT origin{0, 0};
  ::ClientToScreen(hwnd_, &origin);
  return ToGamePixels(TPoint{origin.x, origin.y}, scale_) + client;
}

TSize FormWindow::ClientSize() const {
  if (hwnd_ == nullptr) return design_.client;
  RECT client{};
  GetClientRect(hwnd_, &client);
  return ToGamePixels(FromRECT(client), scale_).Size();
}

void FormWindow::SetClientSize(TSize size) {
  if (hwnd_ == nullptr) {
    design_.client = {std::max(size.width, 0), std::max(size.height, 0)};
    return;
  }
  RECT frame{0, 0, std::max(size.width, 0) * scale_, std::max(size.height, 0) * scale_};
  AdjustWindowRectEx(&frame, Style(hwnd_), FALSE, ExStyle(hwnd_));
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetCaption(const std::string& utf8) {
  if (listed_) return;  // the task bar shows the application's title instead
  if (hwnd_ == nullptr) {
    design_.caption = Wide(utf8);
    return;
  }
  SetWindowTextW(hwnd_, Wide(utf8).c_str());
}

void FormWindow::SetBorderless(bool borderless) {
  if (hwnd_ == nullptr) {
    design_.borderless = borderless;
    return;
  }
  const DWORD style = Style(hwnd_);
  // What else the window's style holds (shown, disabled, what Windows adds itself) stays.
  const DWORD wanted = (style & ~(kBorderedStyle | kBorderlessStyle)) | StyleFor(borderless);
  if (wanted == style) return;
  // The client keeps its size and the frame its place; the frame grows or shrinks around it.
  const TSize client = ClientSize();
  SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(wanted));
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetClientSize(client);
}

void FormWindow::SetStayOnTop(bool on) {
  if (hwnd_ == nullptr) {
    design_.topmost = on;
    return;
  }
  SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::SetColorKey(std::optional<TPixel> key) {
  // The game's own layering calls are user32's on Windows and reach the window directly; this is
  // the toolkit's way to the same, and Windows keys the window by itself.
  const DWORD exStyle = ExStyle(Hwnd());
  if (!key) {
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle & ~WS_EX_LAYERED));
    return;
  }
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle | WS_EX_LAYERED));
  SetLayeredWindowAttributes(hwnd_, ToCOLORREF(*key), 0, LWA_COLORKEY);
}

void FormWindow::Invalidate(const TRect& area) {
  // Gathered and handed to Windows once per turn of the loop: a change of several controls in
  // a row costs one update, and a control painted at once (Repaint) leaves none.
  // A window not made yet is painted whole when it is shown.
  if (area.Empty() || hwnd_ == nullptr) return;
  if (pending_.Empty()) PostMessageW(hwnd_, kInvalidated, 0, 0);
  pending_ = pending_.United(area);
}

void FormWindow::Repaint(const TRect& area) {
  const TSize size = ClientSize();
  const TRect r = area.Intersected({0, 0, size.width, size.height});
  if (r.Empty()) return;
  if (!Visible()) {
    // Painted whole when it is shown.
    Invalidate(r);
    return;
  }
  // Painted and shown at once, without a trip through the window's update region and WM_PAINT:
  // a lamp press paints three lamps one after the other.
  canvas_.Resize(size);
  {
    CanvasPainter painter(canvas_);
    events_.Paint(painter, r);
  }
  HDC dc = GetDC(hwnd_);
  Show(dc, r);
  ReleaseDC(hwnd_, dc);
  // What was waiting to be painted there has been.
  if (r.Intersected(pending_) == pending_) pending_ = {};
  painted_ = painted_.United(r);
}

void FormWindow::StandForApplication(const std::string& title) {
  SetCaption(title);
  listed_ = true;
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(Style(hwnd_) | WS_MINIMIZEBOX));
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FormWindow::BelongTo(backend::NativeWindow& main) {
  // An owned window, as Windows has them: no task bar entry of its own, always above the window
  // it belongs to, minimised and brought back with it. Wine tells the window manager so
  // (WM_TRANSIENT_FOR, _NET_WM_STATE_SKIP_TASKBAR) as it first shows the window.
  auto* owner = dynamic_cast<FormWindow*>(&main);
  if (owner == nullptr || owner == this) return;
  owner_ = owner;
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_->Hwnd()));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(ExStyle(hwnd_) | kOwnedExStyle));
  }
}

void FormWindow::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  // Windows asks for the cursor as the pointer moves; one that changes under a resting pointer
  // shows at once.
  if (PointerOver()) ::SetCursor(CursorHandle(cursor));
}

bool FormWindow::PointerOver() const {
  // Known from the moves the window gets and the leave it asked to be told of; else asked.
  if (captured_ || in_move_ || tracking_leave_) return true;
  POINT pointer{};
  return hwnd_ != nullptr && GetCursorPos(&pointer) != FALSE && WindowFromPoint(pointer) == hwnd_;
}

void FormWindow::WatchLeave(bool watch) {
  leave_watched_ = watch;
  // Wanted during a move over the window, the tracking begins as the move is through; wanted
  // at any other time, it begins now (and Windows tells at once if the pointer is elsewhere).
  if (!in_move_) TrackLeave(watch);
}

void FormWindow::TrackLeave(bool track) {
  if (hwnd_ == nullptr || track == tracking_leave_) return;
  // Under Wine the tracking is a timer that asks the X server where the pointer is, many times
  // a second: it runs only while the form is to hear of a leave.
  TRACKMOUSEEVENT request{};
  request.cbSize = sizeof request;
  request.dwFlags = TME_LEAVE | (track ? 0U : static_cast<DWORD>(TME_CANCEL));
  request.hwndTrack = hwnd_;
  if (TrackMouseEvent(&request) != FALSE) tracking_leave_ = track;
}

// -- painting -------------------------------------------------------------------------------------

void FormWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  const TSize size = ClientSize();
  canvas_.Resize(size);
  const TRect area =
      ToGamePixels(FromRECT(paint.rcPaint), scale_).Intersected({0, 0, size.width, size.height});
  if (!area.Empty()) {
    {
      CanvasPainter painter(canvas_);
      events_.Paint(painter, area);
    }
    Show(dc, area);
    painted_ = painted_.United(area);
  }
  EndPaint(hwnd_, &paint);
}

void FormWindow::Show(HDC dc, const TRect& area) {
  // All of the area in one blit from the finished picture: nothing half-painted is seen.
  if (scale_ == 1) {
    BitBlt(dc, area.left, area.top, area.Width(), area.Height(), canvas_.Dc(), area.left, area.top,
           SRCCOPY);
    return;
  }
  // Each of the game's pixels a block of the screen's, copied by hand: a stretching blit may
  // smooth, or round the blocks' edges differently from one row to the next.
  const int f = scale_;
  const TSize size = canvas_.Size();
  shown_.Resize({size.width * f, size.height * f});
  const std::uint32_t* from = canvas_.Bits();
  std::uint32_t* to = shown_.Bits();
  if (from == nullptr || to == nullptr) return;
  const auto wide = static_cast<std::size_t>(size.width);
  const std::size_t shownWide = wide * static_cast<std::size_t>(f);
  const auto columns = static_cast<std::size_t>(area.Width());
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* row =
        from + static_cast<std::size_t>(y) * wide + static_cast<std::size_t>(area.left);
    std::uint32_t* first = to +
                           static_cast<std::size_t>(y) * static_cast<std::size_t>(f) * shownWide +
                           static_cast<std::size_t>(area.left) * static_cast<std::size_t>(f);
    // The factor known to the compiler where it is 2 or 3 (200 %, 300 %): a loop it can widen.
    switch (f) {
      case 2:
        WidenRow<2>(row, columns, first);
        break;
      case 3:
        WidenRow<3>(row, columns, first);
        break;
      default:
        for (std::size_t x = 0; x < columns; ++x) {
          std::fill_n(first + x * static_cast<std::size_t>(f), f, row[x]);
        }
        break;
    }
    for (int copy = 1; copy < f; ++copy) {
      std::copy_n(first, columns * static_cast<std::size_t>(f),
                  first + static_cast<std::size_t>(copy) * shownWide);
    }
  }
  BitBlt(dc, area.left * f, area.top * f, area.Width() * f, area.Height() * f, shown_.Dc(),
         area.left * f, area.top * f, SRCCOPY);
}

Canvas& FormWindow::Painted() {
  const TSize size = ClientSize();
  if (Visible()) {
    UpdateWindow(hwnd_);
  } else {
    // A hidden window is not painted; what it would show is.
    canvas_.Resize(size);
    CanvasPainter painter(canvas_);
    events_.Paint(painter, {0, 0, size.width, size.height});
  }
  return canvas_;
}

TRect FormWindow::TakePainted() {
  return std::exchange(painted_, TRect{});
}

void FormWindow::ChangeDpi(unsigned dpi, const RECT& suggested) {
  // Moved to a screen of another DPI: the same client in the game's pixels, at that screen's
  // factor, where Windows suggests (so that the window does not leap back across the border).
  const TSize client = ClientSize();
  scale_ = FactorForDpi(dpi);
  RECT frame{0, 0, client.width * scale_, client.height * scale_};
  AdjustWindowRectEx(&frame, Style(hwnd_), FALSE, ExStyle(hwnd_));
  // Our moves still asked for were in the old factor's pixels.
  asked_.clear();
  moving_ = true;
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  moving_ = false;
  canvas_.Resize(client);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// -- input ----------------------------------------------------------------------------------------

TPoint FormWindow::MessagePoint() {
  const DWORD at = GetMessagePos();
  handled_pointer_ = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  POINT origin{0, 0};
  ::ClientToScreen(hwnd_, &origin);
  // On a scaled screen a screen pixel is part of one of the game's: the one it lies in.
  return ToGamePixels(handled_pointer_ - TPoint{origin.x, origin.y}, scale_);
}

void FormWindow::MouseButton(UINT message, WPARAM wParam) {
  const MouseButtonMessages* entry = MouseButtonOf(message, wParam);
  if (entry == nullptr) return;
  const TMouseButton button = entry->button;
  const bool down = message != entry->up;
  const bool twice = message == entry->twice;
  const TPoint client = MessagePoint();
  const TShiftState shift = KeyboardShiftState() | (twice ? TShiftState{ssDouble} : 0U);
  if (down) {
    // Held, the mouse stays with this window wherever it goes, until the last button is up:
    // fast drags and releases outside the window are not lost.
    if (!captured_) {
      SetCapture(hwnd_);
      captured_ = true;
    }
    events_.MouseDown(button, shift, client);
    return;
  }
  if ((shift & backend::kMouseButtonFlags) == 0 && captured_) {
    captured_ = false;
    ReleaseCapture();
  }
  events_.MouseUp(button, shift, client);
}

void FormWindow::MouseMoved() {
  in_move_ = true;
  events_.MouseMove(KeyboardShiftState(), MessagePoint());
  in_move_ = false;
  TrackLeave(leave_watched_);
}

void FormWindow::ShowWhatBelongsAgain() {
  for (FormWindow* window : Windows()) {
    if (window->owner_ != this || !window->wanted_ || window->hwnd_ == nullptr) continue;
    if (IsWindowVisible(window->hwnd_) == FALSE) ShowWindow(window->hwnd_, SW_SHOWNOACTIVATE);
  }
}

void FormWindow::KeepPressThroughModal() {
  if ((KeyboardShiftState() & backend::kMouseButtonFlags) == 0) return;
  // The rest of a press begun here before the modal window still comes here: its moves and
  // releases, also those outside the window.
  SetCapture(hwnd_);
  captured_ = true;
}

// -- the window procedure -------------------------------------------------------------------------

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = FromInteger<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<FormWindow*>(create->lpCreateParams);
    // Known from the first message on, before CreateWindowExW has returned it.
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = FromInteger<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_SIZE:
      // Windows hides the windows that belong to a minimised one, and shows them again as it
      // comes back; under Wine, where the window manager also minimises them, some stay hidden.
      if (wParam == SIZE_MINIMIZED) minimised_ = true;
      if (wParam == SIZE_RESTORED && std::exchange(minimised_, false)) ShowWhatBelongsAgain();
      canvas_.Resize(ClientSize());
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* change = FromInteger<WINDOWPOS*>(lParam);
      if (!moving_ && (change->flags & SWP_NOMOVE) == 0 && !FollowMove({change->x, change->y})) {
        change->flags |= SWP_NOMOVE;
      }
      break;
    }
    case WM_GETMINMAXINFO: {
      // As small as the form says, also with a frame.
      auto* limits = FromInteger<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {0, 0};
      return 0;
    }
    case WM_SETCURSOR:
      if (FromInteger<HWND>(wParam) == hwnd_ && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(CursorHandle(cursor_));
        return TRUE;
      }
      // A press on the window while a message keeps it from input: the player looks for the
      // message, which may no longer be where they can see it.
      if (static_cast<SHORT>(LOWORD(lParam)) == HTERROR) {
        const UINT press = HIWORD(lParam);
        if (press == WM_LBUTTONDOWN || press == WM_RBUTTONDOWN || press == WM_MBUTTONDOWN ||
            press == WM_XBUTTONDOWN) {
          BringBackTheMessage();
        }
      }
      break;
    case WM_MOUSEMOVE:
      MouseMoved();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      MouseButton(message, wParam);
      return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
      MouseButton(message, wParam);
      return TRUE;
    case kInvalidated:
      if (!pending_.Empty()) {
        const TRect area = std::exchange(pending_, TRect{});
        const RECT r{area.left * scale_, area.top * scale_, area.right * scale_,
                     area.bottom * scale_};
        InvalidateRect(hwnd_, &r, FALSE);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Taken by another window (a message box's), or let go of.
      captured_ = FromInteger<HWND>(lParam) == hwnd_;
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      events_.MouseLeave();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Every key goes to the form first; what it has no use for is Windows' (Alt+F4, say).
      // Bit 30: the key was down already, a repeat of the keyboard's while it is held.
      if (events_.KeyDown(KeyOf(wParam), KeyboardShiftState() & (ssShift | ssAlt | ssCtrl),
                          (static_cast<unsigned long>(lParam) & (1UL << 30U)) != 0)) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      events_.FocusChanged(true);
      return 0;
    case WM_KILLFOCUS:
      events_.FocusChanged(false);
      return 0;
    case WM_CLOSE:
      // The form decides: it hides its window, and the main form's closing ends the game.
      events_.CloseRequested();
      return 0;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wParam), *FromInteger<const RECT*>(lParam));
      return 0;
    case WM_GETOBJECT:
      return AnswerGetObject(wParam, lParam);
    case WM_NCDESTROY: {
      // Gone with the window it belongs to, before this form: made anew if it is needed again.
      DisconnectAccessible();
      HWND gone = std::exchange(hwnd_, nullptr);
      SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
      asked_.clear();
      tracking_leave_ = false;
      return DefWindowProcW(gone, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace toolkit::win32
