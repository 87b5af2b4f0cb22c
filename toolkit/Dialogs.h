// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Modal message dialogs.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using enum TMsgDlgType;

enum TMsgDlgBtn : std::uint32_t {
  mbYes = 1U << 0U,
  mbNo = 1U << 1U,
  mbOK = 1U << 2U,
  mbCancel = 1U << 3U,
  mbAbort = 1U << 4U,
  mbRetry = 1U << 5U,
  mbIgnore = 1U << 6U,
  mbAll = 1U << 7U,
  mbHelp = 1U << 8U,
  mbClose = 1U << 9U,
};
using TMsgDlgButtons = std::uint32_t;

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrClose = 11;

// Shows `Msg` in a modal dialog whose frame's top-left corner is at the screen point X, Y, above
// every window of the application, and returns the modal result once the player has closed it.
// While it is open no other window of the application takes input.
int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, long HelpCtx,
                  int X, int Y);

}  // namespace toolkit
