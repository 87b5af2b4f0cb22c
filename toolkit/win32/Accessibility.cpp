// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a screen reader learns of a form's window on Windows, through MSAA: the window's client
// as one IAccessible named as the form says, with a child for each control the core says has
// something to tell a reader (its role, name, state, place and its press). Readers ask for it
// with WM_GETOBJECT; oleacc hands it over (LresultFromObject), across processes through COM.
// oleacc and COM are loaded when a reader first asks, never at the start: most players have no
// reader, and each of the three libraries costs the start its load.
#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Win32Backend.h"
#include "toolkit/Translations.h"

// After Win32Backend.h, which has brought in windows.h the way the back end wants it.
#include <ole2.h>
#include <oleacc.h>

namespace toolkit::win32 {

namespace {

// The calls into oleacc, ole32 and oleaut32, as their headers declare them.
struct ReaderCalls {
  decltype(&::CoInitializeEx) coInitializeEx = nullptr;
  decltype(&::CoDisconnectObject) coDisconnectObject = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::AccessibleObjectFromWindow) accessibleObjectFromWindow = nullptr;
  decltype(&::SysAllocStringLen) sysAllocStringLen = nullptr;
};

template <typename Call>
void Resolve(HMODULE library, const char* name, Call& call) {
  if (library == nullptr) return;
  call = reinterpret_cast<Call>(  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
      reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loaded once, from the system's folder only (a library of that name beside the game must never
// be the one loaded), and kept; null where a library or a call is missing, and then no reader
// gets an object of the game's, as Windows answers for a window without one.
const ReaderCalls* Readers() {
  static const ReaderCalls calls = [] {
    ReaderCalls c;
    const auto load = [](const wchar_t* name) {
      return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    };
    HMODULE ole32 = load(L"ole32.dll");
    HMODULE oleaut32 = load(L"oleaut32.dll");
    HMODULE oleacc = load(L"oleacc.dll");
    Resolve(ole32, "CoInitializeEx", c.coInitializeEx);
    Resolve(ole32, "CoDisconnectObject", c.coDisconnectObject);
    Resolve(oleacc, "LresultFromObject", c.lresultFromObject);
    Resolve(oleacc, "AccessibleObjectFromWindow", c.accessibleObjectFromWindow);
    Resolve(oleaut32, "SysAllocStringLen", c.sysAllocStringLen);
    return c;
  }();
  const bool whole = calls.coInitializeEx != nullptr && calls.coDisconnectObject != nullptr &&
                     calls.lresultFromObject != nullptr &&
                     calls.accessibleObjectFromWindow != nullptr &&
                     calls.sysAllocStringLen != nullptr;
  return whole ? &calls : nullptr;
}

// A child's id is the control's id + 1: ids stay the same as controls are shown and hidden, and
// 0 is the window itself (CHILDID_SELF).
LONG ChildIdOf(std::size_t id) {
  return static_cast<LONG>(id) + 1;
}

// The window's news (what readers were told last of their own accord) as an item of its own, far
// from the controls' ids: an alert whose name is the news, nowhere on the disc. Readers hear of
// it through EVENT_OBJECT_LIVEREGIONCHANGED, and of its name's change.
constexpr std::size_t kNewsItem = 0x7FFFFFF0;
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED, Windows 8 on

bool Pressable(TAccessibleRole role) {
  return role == TAccessibleRole::arButton || role == TAccessibleRole::arToggleButton;
}

LONG RoleOf(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::arButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    // Readers say a check button with its state; a toggle push button's "pressed" is read by
    // fewer of them. A lamp that is only shown is a read-only one.
    case TAccessibleRole::arToggleButton:
    case TAccessibleRole::arIndicator:
      return ROLE_SYSTEM_CHECKBUTTON;
    case TAccessibleRole::arStaticText:
      return ROLE_SYSTEM_STATICTEXT;
    default:
      return ROLE_SYSTEM_CLIENT;
  }
}

LONG RoleOf(const backend::AccessibleItem& item) {
  return item.id == kNewsItem ? ROLE_SYSTEM_ALERT : RoleOf(item.role);
}

void SetLong(VARIANT* variant, LONG value) {
  V_VT(variant) = VT_I4;
  V_I4(variant) = value;
}

void SetEmpty(VARIANT* variant) {
  V_VT(variant) = VT_EMPTY;
}

// A child id as a reader hands it over: a VT_I4 (some send other integer types).
std::optional<LONG> ChildOf(const VARIANT& variant) {
  switch (V_VT(&variant)) {
    case VT_I4:
    case VT_INT:
      return V_I4(&variant);
    case VT_I2:
      return V_I2(&variant);
    case VT_EMPTY:
      return CHILDID_SELF;
    default:
      return std::nullopt;
  }
}

HRESULT Text(const std::wstring& text, BSTR* out) {
  // Only an object handed to a reader is asked, and the calls were there for that.
  *out = Readers()->sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// The children's ids as they were when an enumeration was copied (IEnumVARIANT::Clone): a list
// of numbers, which knows nothing of the window and so may outlive it.
class ChildIds final : public IEnumVARIANT {
 public:
  ChildIds(std::vector<LONG> ids, std::size_t next) : ids_(std::move(ids)), next_(next) {}
  ChildIds(const ChildIds&) = delete;
  ChildIds& operator=(const ChildIds&) = delete;
  ChildIds(ChildIds&&) = delete;
  ChildIds& operator=(ChildIds&&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid != __uuidof(IUnknown) && iid != __uuidof(IEnumVARIANT)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (out == nullptr) return E_POINTER;
    ULONG given = 0;
    for (; given < count && next_ < ids_.size(); ++given, ++next_) {
      SetLong(&out[given], ids_[next_]);
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    const std::size_t skipped = std::min<std::size_t>(count, ids_.size() - next_);
    next_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
    if (copy == nullptr) return E_POINTER;
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the caller's reference
    *copy = new ChildIds(ids_, next_);
    return S_OK;
  }

 private:
  ~ChildIds() = default;
  std::atomic<ULONG> references_{1};
  std::vector<LONG> ids_;
  std::size_t next_;
};

}  // namespace

// The client of a form's window. Not a copy of what the form is: it asks the core each time.
// It lives as long as a reader holds it; once the window is gone it answers that it is.
class FormAccessible final : public IAccessible, public IEnumVARIANT {
 public:
  explicit FormAccessible(FormWindow& window) : window_(&window) {}
  FormAccessible(const FormAccessible&) = delete;
  FormAccessible& operator=(const FormAccessible&) = delete;
  FormAccessible(FormAccessible&&) = delete;
  FormAccessible& operator=(FormAccessible&&) = delete;

  void Disconnect() {
    window_ = nullptr;
    // Readers in other processes hold stubs of it: those are told at once.
    Readers()->coDisconnectObject(static_cast<IAccessible*>(this), 0);
  }
  [[nodiscard]] bool KnownChild(std::size_t id) const { return known_.contains(id); }
  void Know(std::size_t id) { known_.insert(id); }

  // -- IUnknown -----------------------------------------------------------------------------------

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IEnumVARIANT)) {
      // How oleacc's AccessibleChildren learns the children's ids, which are not 1 ... n.
      *out = static_cast<IEnumVARIANT*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // -- IDispatch: no type information; readers call the methods themselves ----------------------

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                        ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID /*iid*/, LPOLESTR* /*names*/, UINT /*count*/,
                                          LCID /*locale*/, DISPID* /*ids*/) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID /*member*/, REFIID /*iid*/, LCID /*locale*/,
                                   WORD /*flags*/, DISPPARAMS* /*parameters*/, VARIANT* /*result*/,
                                   EXCEPINFO* /*exception*/, UINT* /*wrong*/) override {
    return E_NOTIMPL;
  }

  // -- IAccessible --------------------------------------------------------------------------------

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    HWND hwnd = Window();
    if (hwnd == nullptr) return RPC_E_DISCONNECTED;
    // The window's frame, as Windows itself tells of it.
    return Readers()->accessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_WINDOW),
                                                 __uuidof(IDispatch),
                                                 reinterpret_cast<void**>(parent));
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    *count = static_cast<LONG>(Items().size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    if (*id == CHILDID_SELF) {
      AddRef();
      *out = static_cast<IAccessible*>(this);
      return S_OK;
    }
    // The controls are simple children, told of through this object.
    return Find(*id) ? S_FALSE : E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    if (*id == CHILDID_SELF) return Text(Wide(window_->Events().ReaderName()), name);
    const std::optional<backend::AccessibleItem> item = Find(*id);
    if (!item) return E_INVALIDARG;
    return Text(Wide(item->name), name);
  }

  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT /*child*/, BSTR* value) override {
    if (value != nullptr) *value = nullptr;
    return window_ == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    // The window's is what it says (the task); its controls have none.
    const std::optional<LONG> id = ChildOf(child);
    if (!id || *id != CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
    const std::string said = window_->Events().ReaderDescription();
    if (said.empty()) return S_FALSE;
    return Text(Wide(said), description);
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    SetEmpty(role);
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    if (*id == CHILDID_SELF) {
      SetLong(role, ROLE_SYSTEM_CLIENT);
      return S_OK;
    }
    const std::optional<backend::AccessibleItem> item = Find(*id);
    if (!item) return E_INVALIDARG;
    SetLong(role, RoleOf(*item));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    SetEmpty(state);
    HWND hwnd = Window();
    if (hwnd == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    const LONG window = IsWindowVisible(hwnd) != FALSE ? 0 : STATE_SYSTEM_INVISIBLE;
    if (*id == CHILDID_SELF) {
      SetLong(state,
              window | STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd ? STATE_SYSTEM_FOCUSED : 0));
      return S_OK;
    }
    const std::optional<backend::AccessibleItem> item = Find(*id);
    if (!item) {
      // A control that was there and is hidden now.
      if (*id > 0 && KnownChild(static_cast<std::size_t>(*id - 1))) {
        SetLong(state, STATE_SYSTEM_INVISIBLE);
        return S_OK;
      }
      return E_INVALIDARG;
    }
    LONG flags = window;
    if (item->focusable) flags |= STATE_SYSTEM_FOCUSABLE;
    if (item->focused) flags |= STATE_SYSTEM_FOCUSED;
    const bool onOff =
        item->role == TAccessibleRole::arToggleButton || item->role == TAccessibleRole::arIndicator;
    if (onOff && item->checked) flags |= STATE_SYSTEM_CHECKED;
    if (item->role == TAccessibleRole::arIndicator || item->role == TAccessibleRole::arStaticText) {
      flags |= STATE_SYSTEM_READONLY;
    }
    SetLong(state, flags);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT /*child*/, BSTR* help) override {
    if (help != nullptr) *help = nullptr;
    return window_ == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT /*child*/, LONG* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return window_ == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT /*child*/, BSTR* shortcut) override {
    if (shortcut != nullptr) *shortcut = nullptr;
    return window_ == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    SetEmpty(focus);
    HWND hwnd = Window();
    if (hwnd == nullptr) return RPC_E_DISCONNECTED;
    for (const backend::AccessibleItem& item : Items()) {
      if (item.focused) {
        SetLong(focus, ChildIdOf(item.id));
        return S_OK;
      }
    }
    if (GetFocus() == hwnd) {
      SetLong(focus, CHILDID_SELF);
      return S_OK;
    }
    return S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    SetEmpty(selection);
    return window_ == nullptr ? RPC_E_DISCONNECTED : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (action == nullptr) return E_POINTER;
    *action = nullptr;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    if (*id == CHILDID_SELF) return S_FALSE;
    const std::optional<backend::AccessibleItem> item = Find(*id);
    if (!item) return E_INVALIDARG;
    if (!Pressable(item->role)) return S_FALSE;
    // What a reader is told it can do with a control that is pressed: press it, as a click
    // does (a lamp's press switches its neighbours too, so "check" would say less than it does).
    // TRANSLATORS: a screen reader's name for pressing a lamp or a button, as Windows names a
    // button's default action.
    return Text(Wide(Translated("Drücken")), action);
  }

  HRESULT STDMETHODCALLTYPE accSelect(LONG /*flags*/, VARIANT /*child*/) override {
    return window_ == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
      return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    HWND hwnd = Window();
    if (hwnd == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    TRect bounds;
    if (*id == CHILDID_SELF) {
      const TSize size = window_->ClientSize();
      bounds = {0, 0, size.width, size.height};
    } else {
      const std::optional<backend::AccessibleItem> item = Find(*id);
      if (!item) return E_INVALIDARG;
      bounds = item->bounds;
    }
    // Readers ask in the screen's pixels, each of the game's a block of the factor's size.
    const int f = window_->Factor();
    POINT origin{bounds.left * f, bounds.top * f};
    ::ClientToScreen(hwnd, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = bounds.Width() * f;
    *height = bounds.Height() * f;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) return E_POINTER;
    SetEmpty(end);
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(start);
    if (!id) return E_INVALIDARG;
    const std::vector<backend::AccessibleItem> items = Items();
    if (*id == CHILDID_SELF) {
      // The window's siblings are its frame's business.
      if (items.empty() || (direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)) {
        return S_FALSE;
      }
      SetLong(end, ChildIdOf(direction == NAVDIR_FIRSTCHILD ? items.front().id : items.back().id));
      return S_OK;
    }
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const auto& item) { return ChildIdOf(item.id) == *id; });
    if (at == items.end()) return E_INVALIDARG;
    if (direction == NAVDIR_NEXT && at + 1 != items.end()) {
      SetLong(end, ChildIdOf((at + 1)->id));
      return S_OK;
    }
    if (direction == NAVDIR_PREVIOUS && at != items.begin()) {
      SetLong(end, ChildIdOf((at - 1)->id));
      return S_OK;
    }
    return S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* found) override {
    if (found == nullptr) return E_POINTER;
    SetEmpty(found);
    HWND hwnd = Window();
    if (hwnd == nullptr) return RPC_E_DISCONNECTED;
    POINT screen{x, y};
    ScreenToClient(hwnd, &screen);
    const TPoint point = ToGamePixels(TPoint{screen.x, screen.y}, window_->Factor());
    const TSize size = window_->ClientSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height) {
      return S_FALSE;
    }
    const std::vector<backend::AccessibleItem> items = Items();
    // The topmost first, as the mouse finds them.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->bounds.Contains({point.x, point.y})) {
        SetLong(found, ChildIdOf(it->id));
        return S_OK;
      }
    }
    SetLong(found, CHILDID_SELF);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::optional<LONG> id = ChildOf(child);
    if (!id) return E_INVALIDARG;
    if (*id == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
    const std::optional<backend::AccessibleItem> item = Find(*id);
    if (!item) return E_INVALIDARG;
    if (!Pressable(item->role)) return DISP_E_MEMBERNOTFOUND;
    // Pressed at a later turn of the loop, after the presses accepted before: the reader has
    // its answer first. Refused while a message has the game.
    return window_->Events().ReaderPress(item->id) ? S_OK : E_FAIL;
  }

  HRESULT STDMETHODCALLTYPE put_accName(VARIANT /*child*/, BSTR /*name*/) override {
    return window_ == nullptr ? RPC_E_DISCONNECTED : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT /*child*/, BSTR /*value*/) override {
    return window_ == nullptr ? RPC_E_DISCONNECTED : E_NOTIMPL;
  }

  // -- IEnumVARIANT: the children's ids, in the core's order ------------------------------------

  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (out == nullptr) return E_POINTER;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::vector<backend::AccessibleItem> items = Items();
    ULONG given = 0;
    while (given < count && next_ < items.size()) {
      SetLong(&out[given], ChildIdOf(items[next_].id));
      ++given;
      ++next_;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    const std::size_t size = Items().size();
    const std::size_t skipped = next_ < size ? std::min<std::size_t>(count, size - next_) : 0;
    next_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return window_ == nullptr ? RPC_E_DISCONNECTED : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    if (window_ == nullptr) return RPC_E_DISCONNECTED;
    std::vector<LONG> ids;
    for (const backend::AccessibleItem& item : Items()) ids.push_back(ChildIdOf(item.id));
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the caller's reference
    *copy = new ChildIds(std::move(ids), next_);
    return S_OK;
  }

 private:
  ~FormAccessible() = default;

  [[nodiscard]] HWND Window() const { return window_ == nullptr ? nullptr : window_->Existing(); }

  [[nodiscard]] std::vector<backend::AccessibleItem> Items() {
    if (window_ == nullptr) return {};
    std::vector<backend::AccessibleItem> items = window_->Events().ReaderItems();
    for (const backend::AccessibleItem& item : items) known_.insert(item.id);
    if (!window_->News().empty()) {
      backend::AccessibleItem news;
      news.id = kNewsItem;
      news.role = TAccessibleRole::arStaticText;
      news.name = window_->News();
      items.push_back(news);
    }
    return items;
  }
  [[nodiscard]] std::optional<backend::AccessibleItem> Find(LONG child) {
    for (const backend::AccessibleItem& item : Items()) {
      if (ChildIdOf(item.id) == child) return item;
    }
    return std::nullopt;
  }

  std::atomic<ULONG> references_{1};
  FormWindow* window_;
  std::set<std::size_t> known_;  // every control ever told of, so a hidden one is said hidden
  std::size_t next_ = 0;         // the enumeration's place
};

LRESULT FormWindow::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  // Only the client is ours; the frame, the caret and the rest are Windows' own.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) {
    return DefWindowProcW(hwnd_, WM_GETOBJECT, wParam, lParam);
  }
  const ReaderCalls* readers = Readers();
  if (readers == nullptr) return DefWindowProcW(hwnd_, WM_GETOBJECT, wParam, lParam);
  if (accessible_ == nullptr) {
    // Handing the object over goes through COM, which this thread may not have started yet.
    // Started once and kept, as a program that is a COM server keeps it.
    static const bool started = [readers] {
      const HRESULT result = readers->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }();
    if (!started) return DefWindowProcW(hwnd_, WM_GETOBJECT, wParam, lParam);
    accessible_ = new FormAccessible(*this);  // NOLINT(cppcoreguidelines-owning-memory)
  }
  return readers->lresultFromObject(__uuidof(IAccessible), wParam,
                                    static_cast<IAccessible*>(accessible_));
}

void FormWindow::DisconnectAccessible() {
  if (accessible_ == nullptr) return;
  FormAccessible* gone = std::exchange(accessible_, nullptr);
  gone->Disconnect();
  gone->Release();
}

void FormWindow::Announce(const std::string& text) {
  news_ = text;
  if (hwnd_ == nullptr) return;
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, ChildIdOf(kNewsItem));
  NotifyWinEvent(kLiveRegionChanged, hwnd_, OBJID_CLIENT, ChildIdOf(kNewsItem));
}

void FormWindow::AccessibleChanged(std::size_t id, backend::AccessibleChange change) {
  // Told also before any reader has asked for the object: a reader's hook hears of every window.
  if (hwnd_ == nullptr) return;
  if (accessible_ != nullptr) accessible_->Know(id);
  DWORD event = EVENT_OBJECT_STATECHANGE;
  switch (change) {
    case backend::AccessibleChange::State:
      event = EVENT_OBJECT_STATECHANGE;
      break;
    case backend::AccessibleChange::Focus:
      event = EVENT_OBJECT_FOCUS;
      break;
    case backend::AccessibleChange::Shown: {
      const std::vector<backend::AccessibleItem> items = events_.ReaderItems();
      const bool shown = std::any_of(items.begin(), items.end(),
                                     [id](const backend::AccessibleItem& i) { return i.id == id; });
      event = shown ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE;
      break;
    }
  }
  NotifyWinEvent(event, hwnd_, OBJID_CLIENT, ChildIdOf(id));
}

}  // namespace toolkit::win32
