// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The X11 part of the Qt back end: what Qt does not offer in the way the discs need it.
#include "X11.h"

#include "QtBackend.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef LAMPENRING_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#endif

namespace toolkit::qt {

#ifdef LAMPENRING_HAVE_XCB

namespace {

// The atoms the back end uses, asked for together and kept: one round trip to the server for the
// whole run, not one for every window (each a wait at start-up, before the board can appear).
struct Atoms {
  xcb_atom_t state = XCB_ATOM_NONE;
  xcb_atom_t above = XCB_ATOM_NONE;
  xcb_atom_t staysOnTop = XCB_ATOM_NONE;
  xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
  xcb_atom_t skipPager = XCB_ATOM_NONE;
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
  static constexpr std::array<Named, 10> kNames = {{
      {"_NET_WM_STATE", &Atoms::state},
      {"_NET_WM_STATE_ABOVE", &Atoms::above},
      {"_NET_WM_STATE_STAYS_ON_TOP", &Atoms::staysOnTop},
      {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::skipTaskbar},
      {"_NET_WM_STATE_SKIP_PAGER", &Atoms::skipPager},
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
  if (!window.isVisible()) {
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

bool X11ActivateRunningInstance(const std::string& /*name*/, void (* /*forward*/)()) {
  return false;
}

void X11LeaveOutOfTaskbars(QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const Atoms& names = AtomsOf(connection);
  ChangeStates(window, true, names.skipTaskbar, names.skipPager);
}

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

#else

bool SetX11StayOnTop(QWidget& /*window*/, bool /*on*/) {
  return false;
}

std::optional<QPoint> X11FramePosition(const QWidget& /*window*/) {
  return std::nullopt;
}

std::optional<QRect> X11VisibleFrame(const QWidget& /*window*/) {
  return std::nullopt;
}

bool X11WindowManagerRunning() {
  return false;
}

std::optional<QMargins> X11FrameExtents(const QWidget& /*window*/) {
  return std::nullopt;
}

std::optional<QMargins> X11RequestFrameExtents(QWidget& /*window*/) {
  return std::nullopt;
}

void X11MoveClient(QWidget& /*window*/, QPoint /*topLeft*/) {}

void X11DrawsItsOwnFrame(QWidget& /*window*/) {}

void X11LeaveOutOfTaskbars(QWidget& /*window*/) {}

bool X11ActivateRunningInstance(const std::string& /*name*/, void (* /*forward*/)()) {
  return false;
}

void WatchConfigureNotifications(void (* /*seen*/)(std::uintptr_t window)) {}

#endif

}  // namespace toolkit::qt
