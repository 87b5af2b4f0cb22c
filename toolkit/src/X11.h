// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What Qt does not offer on X11 in the way the discs need it.
#pragma once

#include <QPoint>
#include <optional>

class QWidget;

namespace toolkit::detail {

// Asks the window manager to keep the window above ordinary windows (EWMH _NET_WM_STATE_ABOVE),
// on the existing native window. Qt's own stay-on-top hint would destroy and recreate the
// window at its next showing, and with it the handle the game holds. False when the display is
// not X11; the caller then falls back on Qt's hint.
bool SetX11StayOnTop(QWidget& window, bool on);

// Where the window's frame really is, asked of the X server: the window manager's frame around
// it, or the window itself where there is none. Qt's own idea can lag behind, and while a window
// manager takes a window over Qt briefly reports it at 0,0. Nothing when not on X11.
std::optional<QPoint> X11FramePosition(const QWidget& window);

}  // namespace toolkit::detail
