// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The positioned message dialog: its texts and buttons, its modality, and the press that opened it.
#include "toolkit/Dialogs.h"

#include <utility>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/core/Backend.h"

namespace toolkit {

namespace {

std::string Title(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warnung";
    case mtError:
      return "Fehler";
    case mtConfirmation:
      return "Bestätigung";
    case mtInformation:
      return "Information";
    case mtCustom:
      break;
  }
  return "lampenring";
}

struct ButtonKind {
  const char* caption;
  TMsgDlgBtn flag;
  int result;
};

constexpr ButtonKind kButtonKinds[] = {
    {"&Ja", mbYes, mrYes},        {"&Nein", mbNo, mrNo},
    {"OK", mbOK, mrOk},           {"Abbrechen", mbCancel, mrCancel},
    {"Abbrechen", mbAbort, 3},    {"&Wiederholen", mbRetry, 4},
    {"&Ignorieren", mbIgnore, 5}, {"&Alle", mbAll, 8},
    {"&Hilfe", mbHelp, 9},        {"&Schließen", mbClose, mrClose},
};

// The work area a message asked for at `at` is kept in: the game asks for a point on the window
// of the disc the message speaks of (below the board's disc, on the pattern disc), so the
// monitor of that disc's, the active form's first where both hold the point; where no shown
// form holds it, the monitor's at the point itself.
TRect MonitorWorkArea(TPoint at, TForm* active) {
  const auto holds = [at](const TForm* form) {
    if (form == nullptr || !form->GetVisible()) return false;
    return TRect::At({form->GetLeft(), form->GetTop()}, {form->GetWidth(), form->GetHeight()})
        .Contains(at);
  };
  if (holds(active)) return active->MonitorWorkArea();
  for (TForm* form : Application->Forms()) {
    if (holds(form)) return form->MonitorWorkArea();
  }
  return backend::Platform().WorkAreaOf(TRect::At(at, {1, 1}));
}

}  // namespace

int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                  long /*HelpCtx*/, int X, int Y) {
  backend::MessageRequest request;
  request.title = Title(DlgType);
  request.text = Msg;
  request.type = DlgType;
  request.frameTopLeft = {X, Y};
  std::vector<int> results;
  for (const ButtonKind& kind : kButtonKinds) {
    if ((Buttons & kind.flag) == 0) continue;
    request.buttons.emplace_back(kind.caption);
    results.push_back(kind.result);
  }
  if (results.empty()) {
    request.buttons.emplace_back("OK");
    results.push_back(mrOk);
  }
  // One button: Escape means it too.
  request.escapeButton = results.size() == 1 ? 0 : -1;
  TForm* owner = Application->ActiveForm();
  if (owner != nullptr) request.owner = &owner->Native();
  request.workArea = MonitorWorkArea(request.frameTopLeft, owner);

  // What a press changed is told before the message takes the reader's attention.
  Application->TellReaderNews();
  // No form takes input while the message is open, whatever the platform's own modality does.
  ++Application->modal_depth_;
  const int chosen = backend::Platform().ShowMessage(request);
  --Application->modal_depth_;
  // The releases of a press that opened the message went to the message; the control that was
  // pressed gets them now, so that nothing goes on as if its button were still held.
  for (TForm* form : Application->Forms()) {
    form->EndPressesNoLongerHeld();
    form->ReaderPressesResume();
  }
  return chosen >= 0 && chosen < static_cast<int>(results.size())
             ? results.at(static_cast<std::size_t>(chosen))
             : mrCancel;
}

}  // namespace toolkit
