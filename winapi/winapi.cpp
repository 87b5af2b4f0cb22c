// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Where there is no user32: the three window calls of the discs on top of the toolkit.
#ifndef _WIN32

#include "winapi/winapi.h"

#include <map>

#include "toolkit/core/Handles.h"

namespace {

// The values user32 gives these; they are the stand-in's own here, as the game keeps its copies.
constexpr int kExStyleIndex = -20;
constexpr LONG kLayered = 0x00080000;
constexpr DWORD kColorKey = 0x00000001;

struct LayeredAttributes {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
};

struct WindowState {
  LONG exStyle = 0;
  bool hasAttributes = false;
  LayeredAttributes attributes;
};

std::map<HWND, WindowState>& Windows() {
  static std::map<HWND, WindowState> windows;
  return windows;
}

toolkit::THandle ToHandle(HWND hwnd) {
  return reinterpret_cast<toolkit::THandle>(hwnd);
}

// A window exists for this layer while the toolkit knows it by its handle; what is left of a
// window that is gone is forgotten, so that a later window with a reused id starts clean.
WindowState* Find(HWND hwnd, bool create) {
  if (hwnd == nullptr || toolkit::core::FormOfHandle(ToHandle(hwnd)) == nullptr) {
    Windows().erase(hwnd);
    return nullptr;
  }
  const auto found = Windows().find(hwnd);
  if (found != Windows().end()) return &found->second;
  return create ? &Windows()[hwnd] : nullptr;
}

}  // namespace

LONG GetWindowLongA(HWND hWnd, int nIndex) {
  const WindowState* state = Find(hWnd, false);
  return nIndex != kExStyleIndex || state == nullptr ? 0 : state->exStyle;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  WindowState* state = nIndex == kExStyleIndex ? Find(hWnd, true) : nullptr;
  if (state == nullptr) return 0;
  const LONG previous = state->exStyle;
  state->exStyle = dwNewLong;
  if ((dwNewLong & kLayered) == 0 && state->hasAttributes) {
    // No longer layered: the window is drawn whole again.
    state->hasAttributes = false;
    toolkit::core::SetWindowColorKey(ToHandle(hWnd), std::nullopt);
  }
  return previous;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
  WindowState* state = Find(hwnd, false);
  if (state == nullptr || (state->exStyle & kLayered) == 0) return 0;
  state->hasAttributes = true;
  state->attributes = {crKey, bAlpha, dwFlags};
  const bool keyed = (dwFlags & kColorKey) != 0;
  const std::optional<toolkit::TColor> key =
      keyed ? std::optional<toolkit::TColor>(crKey & 0x00FFFFFFU) : std::nullopt;
  return toolkit::core::SetWindowColorKey(ToHandle(hwnd), key) ? 1 : 0;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags) {
  const WindowState* state = Find(hwnd, false);
  if (state == nullptr || !state->hasAttributes) return 0;
  if (pcrKey != nullptr) *pcrKey = state->attributes.key;
  if (pbAlpha != nullptr) *pbAlpha = state->attributes.alpha;
  if (pdwFlags != nullptr) *pdwFlags = state->attributes.flags;
  return 1;
}

#endif
