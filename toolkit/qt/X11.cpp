// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The X11 part of the Qt back end: what Qt does not offer in the way the discs need it.
#include "X11.h"

#include "QtBackend.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace toolkit::qt {

namespace {

// The atoms the back end uses, asked for together and kept: one round trip to the server for the
// whole run, not one for every window (each a wait at start-up, before the board can appear).
struct Atoms {
  xcb_atom_t state = XCB_ATOM_NONE;
  xcb_atom_t above = XCB_ATOM_NONE;
  xcb_atom_t staysOnTop = XCB_ATOM_NONE;
  xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
  xcb_atom_t skipPager = XCB_ATOM_NONE;
  xcb_atom_t hidden = XCB_ATOM_NONE;
  xcb_atom_t shaded = XCB_ATOM_NONE;
  xcb_atom_t activeWindow = XCB_ATOM_NONE;
  xcb_atom_t wmState = XCB_ATOM_NONE;
  xcb_atom_t motifHints = XCB_ATOM_NONE;
  xcb_atom_t gtkFrameExtents = XCB_ATOM_NONE;
  xcb_atom_t frameExtents = XCB_ATOM_NONE;
  xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
  xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
  xcb_atom_t supported = XCB_ATOM_NONE;
};

const Atoms& AtomsOf(xcb_connection_t* connection) {
  static xcb_connection_t* asked = nullptr;
  static Atoms atoms;
  if (asked == connection) return atoms;
  struct Named {
    const char* name;
    xcb_atom_t Atoms::*atom;
  };
  static constexpr std::array<Named, 15> kNames = {{
      {"_NET_WM_STATE", &Atoms::state},
      {"_NET_WM_STATE_ABOVE", &Atoms::above},
      {"_NET_WM_STATE_STAYS_ON_TOP", &Atoms::staysOnTop},
      {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::skipTaskbar},
      {"_NET_WM_STATE_SKIP_PAGER", &Atoms::skipPager},
      {"_NET_WM_STATE_HIDDEN", &Atoms::hidden},
      {"_NET_WM_STATE_SHADED", &Atoms::shaded},
      {"_NET_ACTIVE_WINDOW", &Atoms::activeWindow},
      {"WM_STATE", &Atoms::wmState},
      {"_MOTIF_WM_HINTS", &Atoms::motifHints},
      {"_GTK_FRAME_EXTENTS", &Atoms::gtkFrameExtents},
      {"_NET_FRAME_EXTENTS", &Atoms::frameExtents},
      {"_NET_REQUEST_FRAME_EXTENTS", &Atoms::requestFrameExtents},
      {"_NET_SUPPORTING_WM_CHECK", &Atoms::supportingWmCheck},
      {"_NET_SUPPORTED", &Atoms::supported},
  }};
  std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const char* name = kNames.at(i).name;
    cookies.at(i) =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  }
  bool all = true;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies.at(i), nullptr);
    atoms.*kNames.at(i).atom =
        reply == nullptr ? static_cast<xcb_atom_t>(XCB_ATOM_NONE) : reply->atom;
    all = all && reply != nullptr;
    std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb hands out malloc'd replies
  }
  if (all) asked = connection;
  return atoms;
}

xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A property of 32-bit values (at most `most` of them); empty when the window has none of that
// name and type.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t name, xcb_atom_t type, std::uint32_t most = 64) {
  std::vector<std::uint32_t> values;
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, name, type, 0, most);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
    if (reply->format == 32 && reply->type == type) {
      const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
      values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc)
  }
  return values;
}

// A client message about `window` to the window manager, by way of the root window (EWMH).
void SendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  xcb_send_event(connection, 0, Root(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
}

// Left, right, top and bottom of the frame a window manager puts around the window.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window) {
  const std::vector<std::uint32_t> extents =
      Cardinals(connection, window, AtomsOf(connection).frameExtents, XCB_ATOM_CARDINAL);
  if (extents.size() != 4) return std::nullopt;
  return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                  static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

}  // namespace

namespace {

// Adds window states (EWMH), or takes them away, on the existing native window.
void ChangeStates(QWidget& window, bool on, xcb_atom_t first, xcb_atom_t second) {
  xcb_connection_t* connection = Connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = AtomsOf(connection).state;
  // The widget is visible already while it is told it is shown; its native window is mapped
  // only after that.
  if (window.windowHandle() == nullptr || !window.windowHandle()->isVisible()) {
    // Not mapped yet: the window manager reads the state when the window is mapped, and Qt adds
    // its own states to the ones it finds there.
    std::vector<xcb_atom_t> atoms = Cardinals(connection, id, state, XCB_ATOM_ATOM, 1024);
    std::erase_if(atoms, [&](xcb_atom_t a) { return a == first || a == second; });
    if (on) {
      atoms.push_back(first);
      if (second != XCB_ATOM_NONE) atoms.push_back(second);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
  } else {
    // Mapped: the window manager owns the state and takes requests for it (EWMH).
    // _NET_WM_STATE_ADD or _REMOVE, the two states, from an ordinary application.
    SendToRoot(connection, id, state, {on ? 1U : 0U, first, second, 1U, 0U});
  }
  xcb_flush(connection);
}

}  // namespace

bool SetX11StayOnTop(QWidget& window, bool on) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const Atoms& names = AtomsOf(connection);
  if (names.state == XCB_ATOM_NONE || names.above == XCB_ATOM_NONE) return false;
  ChangeStates(window, on, names.above, names.staysOnTop);
  return true;
}

namespace {

xcb_atom_t Intern(xcb_connection_t* connection, const std::string& name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr);
  const xcb_atom_t atom = reply == nullptr ? static_cast<xcb_atom_t>(XCB_ATOM_NONE) : reply->atom;
  std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc)
  return atom;
}

}  // namespace

void X11Activate(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window.windowHandle() == nullptr) return;
  // As a pager or task bar asks (source 2): the player asked for the game by starting it again,
  // and a window manager that keeps programs from taking the focus lets this through.
  SendToRoot(connection, static_cast<xcb_window_t>(window.winId()),
             AtomsOf(connection).activeWindow, {2U, XCB_CURRENT_TIME, 0U, 0U, 0U});
  xcb_flush(connection);
}

void X11LeaveOutOfTaskbars(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const Atoms& names = AtomsOf(connection);
  ChangeStates(window, true, names.skipTaskbar, names.skipPager);
}

namespace {

// The name the running window manager gives itself (EWMH), empty when none runs.
std::string WindowManagerName(xcb_connection_t* connection) {
  const std::vector<std::uint32_t> check = Cardinals(
      connection, Root(connection), AtomsOf(connection).supportingWmCheck, XCB_ATOM_WINDOW, 1);
  if (check.empty()) return {};
  const xcb_atom_t utf8 = Intern(connection, "UTF8_STRING");
  const xcb_get_property_cookie_t cookie = xcb_get_property(
      connection, 0, check.front(), Intern(connection, "_NET_WM_NAME"), utf8, 0, 64);
  std::string name;
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
    if (reply->format == 8) {
      name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                  static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc)
  }
  return name;
}

}  // namespace

void X11OfferOnlyMoveAndClose(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  // The Motif hints every window manager reads: functions move and close (no resize, minimise or
  // maximise); decorations a border, the title and its menu.
  constexpr std::uint32_t kFunctionsAndDecorations = 1U | 2U;
  constexpr std::uint32_t kMove = 4U;
  constexpr std::uint32_t kClose = 32U;
  constexpr std::uint32_t kBorder = 2U;
  constexpr std::uint32_t kTitle = 8U;
  constexpr std::uint32_t kMenu = 16U;
  const std::array<std::uint32_t, 5> hints = {kFunctionsAndDecorations, kMove | kClose,
                                              kBorder | kTitle | kMenu, 0U, 0U};
  const xcb_atom_t motif = AtomsOf(connection).motifHints;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      motif, motif, 32, hints.size(), hints.data());
  // Openbox lets no hint take minimise (or rolling up, or full screen) away from a dialog: it
  // ignores those Motif functions on purpose. It does take minimise away from a window that says
  // it is a toolbar, and treats it as the dialog it also says it is otherwise (title, focus,
  // Return and Escape). Every other window manager goes by the Motif functions, and would take
  // "toolbar" at its word.
  if (WindowManagerName(connection) == "Openbox") {
    const std::array<xcb_atom_t, 2> types = {Intern(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                             Intern(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
        Intern(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, types.size(), types.data());
  }
  xcb_flush(connection);
}

namespace {

// Windows another program destroyed: Qt still takes them down at the end, and what the server
// says to that is no news.
std::vector<xcb_window_t>& DestroyedFromOutside() {
  static std::vector<xcb_window_t> windows;
  return windows;
}

class QuietAboutDestroyed final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type != 0) return false;
    const auto* error = static_cast<const xcb_generic_error_t*>(message);
    const std::vector<xcb_window_t>& gone = DestroyedFromOutside();
    return std::find(gone.begin(), gone.end(), error->resource_id) != gone.end();
  }
};

void DestroyedBySomebodyElse(xcb_window_t window) {
  static bool installed = false;
  if (!installed) {
    installed = true;
    // Lives as long as the application.
    QCoreApplication::instance()->installNativeEventFilter(new QuietAboutDestroyed());
  }
  DestroyedFromOutside().push_back(window);
}

}  // namespace

class X11Watch::Filter final : public QAbstractNativeEventFilter {
 public:
  Filter(QWidget& window, std::function<void()> lost)
      : connection_(Connection()),
        window_(static_cast<xcb_window_t>(window.winId())),
        lost_(std::move(lost)) {
    // Long enough for a window manager that minimises or rolls up a window by unmapping it to
    // have said so.
    constexpr int kSettleMs = 100;
    check_.setSingleShot(true);
    check_.setInterval(kSettleMs);
    QObject::connect(&check_, &QTimer::timeout, [this] { Check(); });
    lose_.setSingleShot(true);
    lose_.setInterval(0);
    QObject::connect(&lose_, &QTimer::timeout, [this] { std::exchange(lost_, nullptr)(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~Filter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;
  Filter(Filter&&) = delete;
  Filter& operator=(Filter&&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7FU) {
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window_) {
          DestroyedBySomebodyElse(window_);
          Lose();
        }
        break;
      case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window_) {
          check_.start();
        }
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == window_ && property->atom == AtomsOf(connection_).state) {
          UnrollIfShaded();
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  // Unmapped by somebody: gone for the player unless it was minimised or rolled up.
  void Check() {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window_), nullptr);
    const bool exists = attributes != nullptr;
    const bool shown = exists && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);  // NOLINT(cppcoreguidelines-no-malloc)
    if (shown) return;
    if (exists) {
      const Atoms& atoms = AtomsOf(connection_);
      constexpr std::uint32_t kIconicState = 3;
      const std::vector<std::uint32_t> wmState =
          Cardinals(connection_, window_, atoms.wmState, atoms.wmState, 1);
      if (!wmState.empty() && wmState.front() == kIconicState) return;
      const std::vector<std::uint32_t> states =
          Cardinals(connection_, window_, atoms.state, XCB_ATOM_ATOM, 1024);
      const auto has = [&](xcb_atom_t a) {
        return std::find(states.begin(), states.end(), a) != states.end();
      };
      if (has(atoms.hidden)) return;
      if (has(atoms.shaded)) {
        UnrollIfShaded();
        return;
      }
    }
    Lose();
  }

  void UnrollIfShaded() {
    const Atoms& atoms = AtomsOf(connection_);
    const std::vector<std::uint32_t> states =
        Cardinals(connection_, window_, atoms.state, XCB_ATOM_ATOM, 1024);
    if (std::find(states.begin(), states.end(), atoms.shaded) == states.end()) return;
    // _NET_WM_STATE_REMOVE, from an ordinary application.
    SendToRoot(connection_, window_, atoms.state, {0U, atoms.shaded, 0U, 1U, 0U});
    xcb_flush(connection_);
  }

  void Lose() {
    // Not from inside Qt's handling of the event: the owner may close the window at once.
    if (lost_ && !lose_.isActive()) lose_.start();
  }

  xcb_connection_t* connection_;
  xcb_window_t window_;
  std::function<void()> lost_;
  QTimer check_;
  QTimer lose_;
};

X11Watch::X11Watch(QWidget& window, std::function<void()> lost) {
  if (Connection() != nullptr) filter_ = std::make_unique<Filter>(window, std::move(lost));
}

X11Watch::~X11Watch() = default;

namespace {

// The child of the root that holds the window (the window manager's frame), or the window itself.
std::optional<xcb_window_t> TopLevelOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_window_t current = window;
  for (int depth = 0; depth < 16; ++depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, current), nullptr);
    if (tree == nullptr) return std::nullopt;
    const xcb_window_t parent = tree->parent;
    const xcb_window_t root = tree->root;
    std::free(tree);  // NOLINT(cppcoreguidelines-no-malloc)
    if (parent == root || parent == XCB_NONE) break;
    current = parent;
  }
  return current;
}

std::optional<QRect> FrameGeometry(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window.windowHandle() == nullptr) return std::nullopt;
  const std::optional<xcb_window_t> frame =
      TopLevelOf(connection, static_cast<xcb_window_t>(window.winId()));
  if (!frame) return std::nullopt;
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, *frame), nullptr);
  if (geometry == nullptr) return std::nullopt;
  const QRect rect(geometry->x, geometry->y, geometry->width, geometry->height);
  std::free(geometry);  // NOLINT(cppcoreguidelines-no-malloc)
  return rect;
}

}  // namespace

namespace {

class ConfigureWatch final : public QAbstractNativeEventFilter {
 public:
  explicit ConfigureWatch(void (*seen)(std::uintptr_t)) : seen_(seen) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit says the event was sent by a client (the window manager's own notice).
    if ((event->response_type & 0x7FU) == XCB_CONFIGURE_NOTIFY) {
      seen_(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
    }
    return false;
  }

 private:
  void (*seen_)(std::uintptr_t);
};

}  // namespace

void WatchConfigureNotifications(void (*seen)(std::uintptr_t window)) {
  static bool watching = false;
  if (watching || QCoreApplication::instance() == nullptr) return;
  watching = true;
  // Lives as long as the application it watches.
  QCoreApplication::instance()->installNativeEventFilter(new ConfigureWatch(seen));
}

std::optional<QPoint> X11FramePosition(const QWidget& window) {
  const std::optional<QRect> frame = FrameGeometry(window);
  if (!frame) return std::nullopt;
  // The server counts the screen's pixels; the window's position is in the game's.
  const int ratio = WholeRatio(window);
  return frame->topLeft() / ratio;
}

std::optional<QRect> X11VisibleFrame(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window.windowHandle() == nullptr) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::optional<QMargins> extents = FrameExtents(connection, id);
  // No word from a window manager on its frame: the frame window is what there is to see.
  if (!extents) return FrameGeometry(window);
  // The frame window may be larger than what it shows (invisible borders for a shadow, or to
  // grab for resizing); the extents tell what is visible around the client.
  xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, Root(connection), 0, 0), nullptr);
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  std::optional<QRect> visible;
  if (origin != nullptr && geometry != nullptr) {
    visible = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)
                  .marginsAdded(*extents);
  }
  std::free(origin);    // NOLINT(cppcoreguidelines-no-malloc)
  std::free(geometry);  // NOLINT(cppcoreguidelines-no-malloc)
  return visible;
}

std::optional<QMargins> X11FrameExtents(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr || window.windowHandle() == nullptr) return std::nullopt;
  return FrameExtents(connection, static_cast<xcb_window_t>(window.winId()));
}

bool X11WindowManagerRunning() {
  xcb_connection_t* connection = Connection();
  return connection != nullptr && !Cardinals(connection, Root(connection),
                                             AtomsOf(connection).supportingWmCheck, XCB_ATOM_WINDOW)
                                       .empty();
}

std::optional<QMargins> X11RequestFrameExtents(QWidget& window) {
  // Without a window manager nobody would answer.
  if (!X11WindowManagerRunning()) return std::nullopt;
  xcb_connection_t* connection = Connection();
  const Atoms& atoms = AtomsOf(connection);
  // Only a window manager that says it answers is asked, and then waited for a while.
  const std::vector<std::uint32_t> supported =
      Cardinals(connection, Root(connection), atoms.supported, XCB_ATOM_ATOM);
  if (std::find(supported.begin(), supported.end(), atoms.requestFrameExtents) == supported.end()) {
    return std::nullopt;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  SendToRoot(connection, id, atoms.requestFrameExtents, {});
  xcb_flush(connection);
  // Answered in a few milliseconds, or a little later on a busy desktop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    if (std::optional<QMargins> extents = FrameExtents(connection, id)) return extents;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

void X11MoveClient(QWidget& window, QPoint topLeft) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const std::array<std::uint32_t, 2> position = {static_cast<std::uint32_t>(topLeft.x()),
                                                 static_cast<std::uint32_t>(topLeft.y())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position.data());
  xcb_flush(connection);
}

void X11DrawsItsOwnFrame(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  // "The client draws its whole frame itself, and none of it is outside": GNOME's window manager
  // then adds no shadow around the window (it shadows every other window it does not frame).
  const std::array<std::uint32_t, 4> none = {0, 0, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      AtomsOf(connection).gtkFrameExtents, XCB_ATOM_CARDINAL, 32, none.size(),
                      none.data());
  xcb_flush(connection);
}

}  // namespace toolkit::qt
