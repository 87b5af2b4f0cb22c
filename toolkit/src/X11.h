// What Qt does not offer on X11 in the way the discs need it.
#pragma once

class QWidget;

namespace toolkit::detail {

// Asks the window manager to keep the window above ordinary windows (EWMH _NET_WM_STATE_ABOVE),
// on the existing native window. Qt's own stay-on-top hint would destroy and recreate the
// window at its next showing, and with it the handle the game holds. False when the display is
// not X11; the caller then falls back on Qt's hint.
bool SetX11StayOnTop(QWidget& window, bool on);

}  // namespace toolkit::detail
