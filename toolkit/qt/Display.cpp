// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What an X display offers, asked before Qt is started on it: Qt fixes its scale when it starts,
// and draws on any screen without a word of what it cannot show there.
#include "Display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace toolkit::qt {

namespace {

// Xft.dpi as the resource database on the root window holds it (what xrdb loaded), if it does.
std::optional<double> XftDpi(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 16384);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (reply == nullptr) return std::nullopt;
  const std::string database(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb hands out malloc'd replies
  // One "name:\tvalue" a line.
  std::size_t start = 0;
  while (start < database.size()) {
    std::size_t end = database.find('\n', start);
    if (end == std::string::npos) end = database.size();
    std::string_view line(database.data() + start, end - start);
    start = end + 1;
    if (!line.starts_with("Xft.dpi:")) continue;
    line.remove_prefix(std::strlen("Xft.dpi:"));
    const std::string value(line);
    char* parsed = nullptr;
    const double dpi = std::strtod(value.c_str(), &parsed);
    if (parsed != value.c_str()) return dpi;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DisplayFacts> AskTheDisplay() {
  int number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &number);
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return std::nullopt;  // Qt says so in its own way, and the game with it
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;
  DisplayFacts facts;
  facts.screen = {screen->width_in_pixels, screen->height_in_pixels};
  facts.depth = screen->root_depth;
  for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
       xcb_depth_next(&depths)) {
    for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
         visuals.rem > 0; xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id != screen->root_visual) continue;
      facts.trueColour = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                         visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
    }
  }
  constexpr std::string_view kShape = "SHAPE";
  xcb_query_extension_reply_t* shape = xcb_query_extension_reply(
      connection, xcb_query_extension(connection, kShape.size(), kShape.data()), nullptr);
  facts.shape = shape != nullptr && shape->present != 0;
  std::free(shape);  // NOLINT(cppcoreguidelines-no-malloc)
  facts.xftDpi = XftDpi(connection, screen->root);
  xcb_disconnect(connection);
  return facts;
}

}  // namespace toolkit::qt
