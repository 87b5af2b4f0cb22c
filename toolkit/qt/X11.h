// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What Qt does not offer on X11 in the way the discs need it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/core/Backend.h"

class QWidget;

namespace toolkit::qt {

// Asks the window manager to keep the window above ordinary windows (EWMH _NET_WM_STATE_ABOVE),
// on the existing native window. Qt's own stay-on-top hint would destroy and recreate the
// window at its next showing, and with it the handle the game holds. False when the display is
// not X11; the caller then falls back on Qt's hint.
bool SetX11StayOnTop(QWidget& window, bool on);

// One running game per user and display (OneGame.cpp): the running one owns a selection named
// after it, the user and the screen, and a later start asks the owner to come forward and waits
// for its answer. Where this run is the game from now on, it calls `forward` when asked, and
// keeps its claim while it runs. Not on X11, every run is a game of its own.
backend::InstanceClaim X11ClaimTheOneGame(const std::string& name, void (*forward)());

// Before the window is mapped: its title bar offers to move and close it, nothing else.
void X11OfferOnlyMoveAndClose(QWidget& window);

// While it lives, stands by a shown window for what other programs and the window manager do to
// it: destroyed, or unmapped and neither minimised nor rolled up (a window tool's "close" or
// "unmap"), the window is gone for the player, and `lost` is called, once, from the event loop;
// rolled up to its title bar, the window is unrolled at once.
class X11Watch {
 public:
  X11Watch(QWidget& window, std::function<void()> lost);
  ~X11Watch();
  X11Watch(const X11Watch&) = delete;
  X11Watch& operator=(const X11Watch&) = delete;
  X11Watch(X11Watch&&) = delete;
  X11Watch& operator=(X11Watch&&) = delete;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

// Asks the window manager to give the window the focus and bring it to the front, un-minimised.
void X11Activate(QWidget& window);

// Asks task bars, pagers and window switchers to leave the window out (EWMH): it is part of an
// application that another window stands for.
void X11LeaveOutOfTaskbars(QWidget& window);

// Where the window's frame really is (in the game's pixels), asked of the X server: the window
// manager's frame around it, or the window itself where there is none. Qt's own idea can lag
// behind, and while a window manager takes a window over Qt briefly reports it at 0,0. Nothing when
// not on X11.
std::optional<QPoint> X11FramePosition(const QWidget& window);

// Calls `seen` with the window of every ConfigureNotify the application receives from now on
// (the first call installs the watch; later ones do nothing). Nothing when not on X11.
void WatchConfigureNotifications(void (*seen)(std::uintptr_t window));

// The frame of the window as the player sees it, in root coordinates (the screen's pixels): the
// window manager's frame window without the invisible borders some window managers give it. Nothing
// when not on X11.
std::optional<QRect> X11VisibleFrame(const QWidget& window);

// Whether a window manager runs on the display (it names itself on the root window).
bool X11WindowManagerRunning();

// The frame the window manager puts around the window (_NET_FRAME_EXTENTS, in the screen's
// pixels), once it has said.
std::optional<QMargins> X11FrameExtents(const QWidget& window);
// Asks the window manager before the window is mapped how large its frame will be, and waits a
// moment for the answer; nothing when there is no window manager or it does not answer.
std::optional<QMargins> X11RequestFrameExtents(QWidget& window);

// Asks for the window's client to be at a root point (in the screen's pixels), whatever Qt
// believes of it.
void X11MoveClient(QWidget& window, QPoint topLeft);

// Tells the window manager, before the window is mapped, that the window draws its whole frame
// itself: no shadow or border of the window manager's around it.
void X11DrawsItsOwnFrame(QWidget& window);

}  // namespace toolkit::qt
