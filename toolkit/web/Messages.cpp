// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The message on the web: a <dialog> opened with showModal(), so that the page below takes no
// input, placed where the core puts it once its size is known, and the program's loop run until
// a button, Enter, Escape or its close box ends it.
#include <cmath>
#include <string>

#include "WebBackend.h"
#include "toolkit/core/Placement.h"

namespace toolkit::web {

namespace {

int Icon(TMsgDlgType type) {
  switch (type) {
    case mtInformation:
      return 1;
    case mtWarning:
    case mtError:
    case mtConfirmation:
      return 2;
    case mtCustom:
      break;
  }
  return 0;
}

}  // namespace

int WebApplication::ShowMessage(const backend::MessageRequest& request) {
  const int serial = ++last_message_;
  std::string buttons;
  for (const std::string& caption : request.buttons) {
    if (!buttons.empty()) buttons += '\n';
    buttons += caption;
  }
  if (buttons.empty()) buttons = "OK";
  PaintPending();
  lr_message_open(serial, request.title.c_str(), request.text.c_str(), Icon(request.type),
                  buttons.c_str(), request.defaultButton, request.escapeButton);
  // Its size is known once it is open, before the page shows it.
  std::int32_t size[2] = {};
  lr_message_size(size);
  message_at_ = core::PlaceOnScreen(request.frameTopLeft, {size[0], size[1]}, WorkArea());
  lr_message_move(message_at_.x, message_at_.y);
  open_.push_back(serial);

  const int quits = quits_;
  while (!results_.contains(serial) && quits_ == quits) Turn();
  std::erase(open_, serial);
  const auto found = results_.find(serial);
  if (found == results_.end()) {
    // The loop was ended with the message open: it goes with it.
    lr_message_close(serial);
    return -1;
  }
  const int result = found->second;
  results_.erase(found);
  return result;
}

void WebApplication::KeepMessageOnScreen(double scaleBefore) {
  if (open_.empty()) return;
  // Where it was on the page, in the game's pixels at the new scale, and on the new screen.
  const double moved = scaleBefore / scale_;
  const TPoint was{static_cast<int>(std::lround(message_at_.x * moved)),
                   static_cast<int>(std::lround(message_at_.y * moved))};
  std::int32_t size[2] = {};
  lr_message_size(size);
  message_at_ = core::PlaceOnScreen(was, {size[0], size[1]}, WorkArea());
  lr_message_move(message_at_.x, message_at_.y);
}

}  // namespace toolkit::web
