// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The three window calls the discs use. On Windows they are user32's own; elsewhere our stand-in
// gives them the same meaning on top of the toolkit.
#pragma once

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
// windows.h makes these names macros; the game defines them as its own constants.
#undef LWA_COLORKEY
#undef WS_EX_LAYERED
#undef GWL_EXSTYLE

#else

#include <cstdint>

using BYTE = std::uint8_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using COLORREF = DWORD;
struct NativeWindow;
using HWND = NativeWindow*;

// The window's extended style at `nIndex`; 0 for an unknown window or index.
LONG GetWindowLongA(HWND hWnd, int nIndex);
// Stores `dwNewLong` and returns the previous value; 0 for an unknown window or index.
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
// For a window that has the layered extended style: with the colour-key flag, every pixel of
// exactly `crKey` becomes invisible and lets the mouse through; with the alpha flag the window
// would be blended by `bAlpha` (kept, but not drawn by this stand-in). FALSE for any other window.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);

// What the stand-in holds for a window, as user32 reports it (for tests): FALSE for a window
// that is not layered or was given no attributes.
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);

#endif

// The toolkit's native window handle as the window calls take it.
template <class Handle>
HWND AsHWND(Handle handle) {
  return reinterpret_cast<HWND>(handle);  // NOLINT(performance-no-int-to-ptr)
}
