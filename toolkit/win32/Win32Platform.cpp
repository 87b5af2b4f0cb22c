// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The Win32 back end's application: the message loop, the screen, text and fonts, the hint
// window, deferred calls, and the painter the core draws with.
#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "Win32Backend.h"
#include "toolkit/core/Fonts.h"
#include "toolkit/core/Placement.h"

namespace toolkit::win32 {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

namespace {

// -- fonts --------------------------------------------------------------------------------------

int CALLBACK FoundFace(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                       LPARAM found) {
  *FromInteger<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The first face of a stored name's candidates that is there. Windows itself would fall back to
// whatever its font mapper likes best for a face it does not have, which is not always a face of
// the same shape.
std::wstring FindFace(std::string_view stored) {
  for (const std::string& face : core::FaceCandidates(stored)) {
    std::wstring wide = Wide(face);
    if (FaceInstalled(wide)) return wide;
  }
  return L"Arial";  // the font mapper's choice, then
}

std::wstring FaceFor(std::string_view stored) {
  // Asking Windows for a face goes through all its fonts: once per stored name.
  static std::map<std::string, std::wstring, std::less<>> found;
  if (const auto known = found.find(stored); known != found.end()) return known->second;
  std::wstring face = FindFace(stored);
  found.emplace(std::string(stored), face);
  return face;
}

BYTE Pitch(TFontPitch pitch) {
  switch (pitch) {
    case TFontPitch::fpFixed:
      return FIXED_PITCH;
    case TFontPitch::fpVariable:
      return VARIABLE_PITCH;
    case TFontPitch::fpDefault:
      break;
  }
  return DEFAULT_PITCH;
}

// A device context for measuring text: no window, no bitmap of any size.
HDC MeasuringDc() {
  static HDC const dc = CreateCompatibleDC(nullptr);
  return dc;
}

// -- the hint window ----------------------------------------------------------------------------

constexpr wchar_t kHintClass[] = L"LampenringHint";
constexpr int kHintMargin = 3;
HWND hint_window = nullptr;

HFONT HintFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CALLBACK HintProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // A hint is looked at, never clicked: the mouse reaches whatever lies below it.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
      FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
      HGDIOBJ font = SelectObject(dc, HintFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
      const std::wstring text = TextOf(window);
      RECT inside{client.left + kHintMargin, client.top + kHintMargin - 1,
                  client.right - kHintMargin, client.bottom - kHintMargin};
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, font);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void ShowHintWindow(const std::wstring& text, POINT pointer) {
  if (hint_window == nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = HintProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kHintClass;
    RegisterClassExW(&windowClass);
    hint_window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kHintClass, L"",
                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (hint_window == nullptr) return;
  }
  SetWindowTextW(hint_window, text.c_str());
  HDC dc = MeasuringDc();
  HGDIOBJ font = SelectObject(dc, HintFont());
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, font);
  const int width = extent.cx + 2 * kHintMargin;
  const int height = extent.cy + 2 * kHintMargin;
  const TPoint at = core::PlaceHint({pointer.x, pointer.y}, {width, height}, SystemWorkArea());
  SetWindowPos(hint_window, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
  InvalidateRect(hint_window, nullptr, FALSE);
  ShowWindow(hint_window, SW_SHOWNOACTIVATE);
}

// -- deferred calls -----------------------------------------------------------------------------

constexpr wchar_t kCallsClass[] = L"LampenringCalls";

// The calls wait on timers of a message-only window of their own. A timer comes due only once
// the queue holds nothing else, so a call "at once" runs after what is already queued: paints,
// input, the messages of an open dialog.
class Calls {
 public:
  Calls() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kCallsClass;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kCallsClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  int Add(int ms, std::function<void()> call) {
    // Numbers are not reused while the program runs: a stale Cancel hits nothing.
    const int id = ++last_;
    calls_.emplace(id, std::move(call));
    SetTimer(window_, static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(ms, 0)), nullptr);
    return id;
  }

  void Cancel(int id) {
    if (calls_.erase(id) != 0) KillTimer(window_, static_cast<UINT_PTR>(id));
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wParam, lParam);
    auto* self = FromInteger<Calls*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    KillTimer(window, wParam);
    if (self == nullptr) return 0;
    const auto found = self->calls_.find(static_cast<int>(wParam));
    if (found == self->calls_.end()) return 0;
    // Forgotten before it runs: the call may ask for another, or cancel itself.
    const std::function<void()> call = std::move(found->second);
    self->calls_.erase(found);
    call();
    return 0;
  }

  HWND window_ = nullptr;
  int last_ = 0;
  std::map<int, std::function<void()>> calls_;
};

// -- one running game -----------------------------------------------------------------------------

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

// -- the application ----------------------------------------------------------------------------

TRect SystemRect(int x, int y, int width, int height) {
  const int left = GetSystemMetrics(x);
  const int top = GetSystemMetrics(y);
  return {left, top, left + GetSystemMetrics(width), top + GetSystemMetrics(height)};
}

class Win32Application final : public backend::NativeApplication {
 public:
  Win32Application() { FormWindow::RegisterWindowClass(); }

  void Run() override {
    ++running_;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    --running_;
  }
  // Ends the loop that runs; with none running there is nothing to end (a quit message left in
  // the queue would end the next loop at once, before it showed anything).
  void Quit() override {
    if (running_ > 0) PostQuitMessage(0);
  }

  std::unique_ptr<backend::NativeWindow> NewWindow(backend::WindowEvents& events) override {
    return std::make_unique<FormWindow>(events);
  }

  TRect ScreenRect() override {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  TRect WorkArea() override { return SystemWorkArea(); }
  TRect DesktopRect() override {
    return SystemRect(SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN);
  }

  TShiftState ButtonsHeld() override { return KeyboardShiftState() & backend::kMouseButtonFlags; }

  int ShowMessage(const backend::MessageRequest& request) override {
    return win32::ShowMessage(request);
  }

  TSize TextExtent(const TFontSpec& font, std::string_view utf8) override {
    HDC dc = MeasuringDc();
    HGDIOBJ original = SelectObject(dc, FontFor(font));
    const std::wstring text = Wide(utf8);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, original);
    // The height of a line, also of an empty one.
    return {extent.cx, metrics.tmHeight};
  }

  void ShowHint(const std::string& utf8, TPoint screen) override {
    ShowHintWindow(Wide(utf8), {screen.x, screen.y});
  }
  void HideHint() override {
    if (hint_window != nullptr) ShowWindow(hint_window, SW_HIDE);
  }

  int CallLater(int ms, std::function<void()> call) override {
    return calls_.Add(ms, std::move(call));
  }
  void Cancel(int call) override { calls_.Cancel(call); }
  bool ActivateRunningInstance(const std::string& name) override { return ActivateRunning(name); }

 private:
  Calls calls_;
  int running_ = 0;
};

}  // namespace

HWND ShownHintWindow() {
  return hint_window != nullptr && IsWindowVisible(hint_window) != FALSE ? hint_window : nullptr;
}

HFONT FontFor(const TFontSpec& stored) {
  // A handful of fonts in all; each is made once.
  static std::vector<std::pair<TFontSpec, HFONT>> fonts;
  for (const auto& [made, font] : fonts) {
    if (made == stored) return font;
  }
  // Heights are character heights in pixels, as stored (or the default size), whatever the
  // screen's DPI.
  const int pixels = core::FontPixelHeight(stored);
  const std::wstring face = FaceFor(stored.Name);
  HFONT font = CreateFontW(-pixels, 0, 0, 0, stored.Bold ? FW_BOLD : FW_NORMAL,
                           stored.Italic ? TRUE : FALSE, stored.Underline ? TRUE : FALSE,
                           stored.StrikeOut ? TRUE : FALSE, static_cast<BYTE>(stored.CharSet),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                           static_cast<BYTE>(Pitch(stored.Pitch) | FF_DONTCARE), face.c_str());
  fonts.emplace_back(stored, font);
  return font;
}

// -- the canvas and its painter -------------------------------------------------------------------

Canvas::Canvas() : dc_(CreateCompatibleDC(nullptr)) {}

Canvas::~Canvas() {
  if (original_ != nullptr) SelectObject(dc_, original_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void Canvas::Resize(TSize size) {
  if (size == size_ && (bitmap_ != nullptr || size.width <= 0 || size.height <= 0)) return;
  if (original_ != nullptr) SelectObject(dc_, original_);
  original_ = nullptr;
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  size_ = {std::max(size.width, 0), std::max(size.height, 0)};
  if (size_.width == 0 || size_.height == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size_.width;
  info.bmiHeader.biHeight = -size_.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) {
    size_ = {};
    return;
  }
  bits_ = static_cast<std::uint32_t*>(bits);
  original_ = SelectObject(dc_, bitmap_);
}

std::uint32_t* Canvas::Bits() {
  // GDI may still hold text it was asked to draw; the pixels written here must come after it.
  GdiFlush();
  return bits_;
}

CanvasPainter::CanvasPainter(Canvas& canvas)
    : canvas_(canvas), clip_{0, 0, canvas.Size().width, canvas.Size().height} {
  SetBkMode(canvas_.Dc(), TRANSPARENT);
  SetTextAlign(canvas_.Dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

CanvasPainter::~CanvasPainter() {
  if (original_font_ != nullptr) SelectObject(canvas_.Dc(), original_font_);
  SelectClipRgn(canvas_.Dc(), nullptr);
  GdiFlush();
}

void CanvasPainter::SetClip(const TRect& clip) {
  clip_ = clip.Intersected({0, 0, canvas_.Size().width, canvas_.Size().height});
  SelectClipRgn(canvas_.Dc(), nullptr);
  IntersectClipRect(canvas_.Dc(), clip_.left, clip_.top, clip_.right, clip_.bottom);
}

void CanvasPainter::FillRect(const TRect& area, TPixel colour) {
  const TRect r = area.Intersected(clip_);
  if (r.Empty()) return;
  std::uint32_t* bits = canvas_.Bits();
  if (bits == nullptr) return;
  const auto stride = static_cast<std::ptrdiff_t>(canvas_.Size().width);
  const std::uint32_t value = colour & 0x00FFFFFFU;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* line = bits + y * stride;
    std::fill(line + r.left, line + r.right, value);
  }
}

void CanvasPainter::DrawPixels(TPoint topLeft, int width, int rows, const TPixel* pixels) {
  const TRect r = TRect::At(topLeft, {width, rows}).Intersected(clip_);
  if (r.Empty()) return;
  std::uint32_t* bits = canvas_.Bits();
  if (bits == nullptr) return;
  const auto stride = static_cast<std::ptrdiff_t>(canvas_.Size().width);
  for (int y = r.top; y < r.bottom; ++y) {
    const TPixel* from =
        pixels + static_cast<std::ptrdiff_t>(y - topLeft.y) * width + (r.left - topLeft.x);
    std::uint32_t* to = bits + y * stride + r.left;
    for (int x = 0; x < r.Width(); ++x) {
      // Covered or left as it is, nothing between.
      if ((from[x] >> 24U) != 0) to[x] = from[x] & 0x00FFFFFFU;
    }
  }
}

void CanvasPainter::DrawString(TPoint topLeft, const TFontSpec& font, TPixel colour,
                               std::string_view utf8) {
  if (clip_.Empty() || utf8.empty()) return;
  HDC dc = canvas_.Dc();
  HGDIOBJ previous = SelectObject(dc, FontFor(font));
  if (original_font_ == nullptr) original_font_ = previous;
  SetTextColor(dc, ToCOLORREF(colour));
  const std::wstring text = Wide(utf8);
  TextOutW(dc, topLeft.x, topLeft.y, text.c_str(), static_cast<int>(text.size()));
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

TRect SystemWorkArea() {
  RECT area{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) == FALSE) {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return FromRECT(area);
}

TShiftState KeyboardShiftState() {
  // All keys at once: one question to the system instead of one for each.
  BYTE keys[256] = {};
  if (GetKeyboardState(keys) == FALSE) return 0;
  const auto down = [&keys](int key) { return (keys[static_cast<std::size_t>(key)] & 0x80U) != 0; };
  TShiftState state = 0;
  if (down(VK_SHIFT)) state |= ssShift;
  if (down(VK_MENU)) state |= ssAlt;
  if (down(VK_CONTROL)) state |= ssCtrl;
  for (const MouseButtonMessages& button : kMouseButtonMessages) {
    if (down(button.key)) state |= button.held;
  }
  return state;
}

}  // namespace toolkit::win32

namespace toolkit::backend {

NativeApplication& Platform() {
  // Lives until the process ends, as the windows do.
  static auto* const application = new win32::Win32Application();
  return *application;
}

namespace {

void WriteWhole(HANDLE stream, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20U));
    if (WriteFile(stream, bytes.data(), size, &written, nullptr) == FALSE || written == 0) return;
    bytes.remove_prefix(written);
  }
}

void WriteConsoleWhole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 14U));
    if (WriteConsoleW(console, text.data(), size, &written, nullptr) == FALSE || written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

}  // namespace

void Tell(std::string_view utf8, bool error, const std::string& title) {
  // Where the program's own stream goes somewhere (a file, a pipe, a terminal under Wine, a
  // console it was given), the words go there.
  HANDLE stream = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream != nullptr && stream != INVALID_HANDLE_VALUE) {
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode) != FALSE) {
      WriteConsoleWhole(stream, win32::Wide(utf8));
      return;
    }
    const DWORD type = GetFileType(stream);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
      WriteWhole(stream, utf8);
      return;
    }
  }
  // A windowed program started from a console is given none of it; the console it was started
  // from is still there to be written to. Its prompt has come back already (a console does not
  // wait for a windowed program), so the words begin on a line of their own, and end with one.
  if (AttachConsole(ATTACH_PARENT_PROCESS) != FALSE) {
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      std::wstring text = L"\n" + win32::Wide(utf8);
      if (text.back() != L'\n') text += L'\n';
      WriteConsoleWhole(console, text);
      CloseHandle(console);
      FreeConsole();
      return;
    }
    FreeConsole();
  }
  // Started from the Start menu or Explorer: nowhere to write.
  MessageBoxW(nullptr, win32::Wide(utf8).c_str(), win32::Wide(title).c_str(),
              MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

std::string UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN ? "de" : "en";
}

}  // namespace toolkit::backend
