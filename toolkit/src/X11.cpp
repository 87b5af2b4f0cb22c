// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
#include "X11.h"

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

namespace toolkit::detail {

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

std::optional<QPoint> X11FramePosition(const QWidget& window) {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || window.windowHandle() == nullptr) {
    return std::nullopt;
  }
  xcb_connection_t* connection = x11->connection();
  auto current = static_cast<xcb_window_t>(window.winId());
  // Up to the child of the root that holds the window: that is its frame.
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
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, current), nullptr);
  if (geometry == nullptr) return std::nullopt;
  const QPoint position(geometry->x, geometry->y);
  std::free(geometry);  // NOLINT(cppcoreguidelines-no-malloc)
  return position;
}

#else

bool SetX11StayOnTop(QWidget& /*window*/, bool /*on*/) {
  return false;
}

std::optional<QPoint> X11FramePosition(const QWidget& /*window*/) {
  return std::nullopt;
}

#endif

}  // namespace toolkit::detail
