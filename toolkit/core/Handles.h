// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Forms by their native handles, for the window calls of winapi/ where they are not the
// platform's own.
#pragma once

#include <optional>

#include "toolkit/Classes.h"
#include "toolkit/Graphics.h"

namespace toolkit {
class TForm;
}  // namespace toolkit

namespace toolkit::core {

// The form whose native window has this handle, if any.
[[nodiscard]] TForm* FormOfHandle(THandle handle);
// From now on every pixel of the window that is exactly `key` is neither drawn nor hit; nothing
// turns keying off. False if no form has that handle.
bool SetWindowColorKey(THandle handle, std::optional<TColor> key);

}  // namespace toolkit::core
