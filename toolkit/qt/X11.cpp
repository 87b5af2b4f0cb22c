// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The X11 part of the Qt back end: what Qt does not offer in the way the discs need it.
#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef LAMPENRING_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace toolkit::qt {

#ifdef LAMPENRING_HAVE_XCB

namespace {

struct StateAtoms {
  xcb_atom_t state = XCB_ATOM_NONE;
  xcb_atom_t above = XCB_ATOM_NONE;
  xcb_atom_t staysOnTop = XCB_ATOM_NONE;
};

// Asked for together and kept: one round trip to the server for the whole run, not three for
// every window that is put on top (each one a wait at start-up, before the board can appear).
const StateAtoms& WmStateAtoms(xcb_connection_t* connection) {
  static xcb_connection_t* asked = nullptr;
  static StateAtoms atoms;
  if (asked == connection) return atoms;
  const std::array<const char*, 3> names = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE",
                                            "_NET_WM_STATE_STAYS_ON_TOP"};
  std::array<xcb_intern_atom_cookie_t, 3> cookies{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    cookies.at(i) = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(std::strlen(names.at(i))), names.at(i));
  }
  std::array<xcb_atom_t, 3> found{};
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies.at(i), nullptr);
    found.at(i) = reply == nullptr ? static_cast<xcb_atom_t>(XCB_ATOM_NONE) : reply->atom;
    std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb hands out malloc'd replies
  }
  atoms = {found[0], found[1], found[2]};
  if (atoms.state != XCB_ATOM_NONE && atoms.above != XCB_ATOM_NONE) asked = connection;
  return atoms;
}

}  // namespace

bool SetX11StayOnTop(QWidget& window, bool on) {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const StateAtoms& names = WmStateAtoms(connection);
  const xcb_atom_t state = names.state;
  const xcb_atom_t above = names.above;
  const xcb_atom_t staysOnTop = names.staysOnTop;
  if (state == XCB_ATOM_NONE || above == XCB_ATOM_NONE) return false;

  if (!window.isVisible()) {
    // Not mapped yet: the window manager reads the state when the window is mapped, and Qt adds
    // its own states to the ones it finds there.
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
      if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
      }
      std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc)
    }
    std::erase_if(atoms, [&](xcb_atom_t a) { return a == above || a == staysOnTop; });
    if (on) {
      atoms.push_back(above);
      if (staysOnTop != XCB_ATOM_NONE) atoms.push_back(staysOnTop);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
  } else {
    // Mapped: the window manager owns the state and takes requests for it (EWMH).
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = state;
    event.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.data.data32[1] = above;
    event.data.data32[2] = staysOnTop;
    event.data.data32[3] = 1;  // from an ordinary application
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
  }
  xcb_flush(connection);
  return true;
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

xcb_connection_t* Connection(const QWidget& window) {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || window.windowHandle() == nullptr) {
    return nullptr;
  }
  return x11->connection();
}

std::optional<QRect> FrameGeometry(const QWidget& window) {
  xcb_connection_t* connection = Connection(window);
  if (connection == nullptr) return std::nullopt;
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
  return frame->topLeft();
}

std::optional<QRect> X11VisibleFrame(const QWidget& window) {
  return FrameGeometry(window);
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

void WatchConfigureNotifications(void (* /*seen*/)(std::uintptr_t window)) {}

#endif

}  // namespace toolkit::qt
