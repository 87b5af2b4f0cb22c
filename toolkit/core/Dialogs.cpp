// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The positioned message dialog: its texts and buttons, its modality, and the press that opened it.
#include "toolkit/Dialogs.h"

#include <utility>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/Translations.h"
#include "toolkit/core/Backend.h"

namespace toolkit {

namespace {

// TRANSLATORS: the titles of the game's message boxes, as the system's own are titled.
std::string Title(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return Translated("Warnung");
    case mtError:
      return Translated("Fehler");
    case mtConfirmation:
      return Translated("Bestätigung");
    case mtInformation:
      // TRANSLATORS: the title of every message the game shows, as the system titles its own.
      return Translated("Information");
    case mtCustom:
      break;
  }
  return "lampenring";
}

struct ButtonKind {
  const char* caption;  // translated where the message is made
  TMsgDlgBtn flag;
  int result;
};

constexpr ButtonKind kButtonKinds[] = {
    // TRANSLATORS: this and the buttons below: a message box's; "&" comes before the letter
    // that Alt presses it with (keep one, on a letter of the word).
    {TranslateLater("&Ja"), mbYes, mrYes},
    {TranslateLater("&Nein"), mbNo, mrNo},
    // TRANSLATORS: the one button of every message the game shows, as the system names its own.
    {TranslateLater("OK"), mbOK, mrOk},
    {TranslateLater("Abbrechen"), mbCancel, mrCancel},
    {TranslateLater("Abbrechen"), mbAbort, 3},
    {TranslateLater("&Wiederholen"), mbRetry, 4},
    {TranslateLater("&Ignorieren"), mbIgnore, 5},
    {TranslateLater("&Alle"), mbAll, 8},
    {TranslateLater("&Hilfe"), mbHelp, 9},
    {TranslateLater("&Schließen"), mbClose, mrClose},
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
    request.buttons.push_back(Translated(kind.caption));
    results.push_back(kind.result);
  }
  if (results.empty()) {
    request.buttons.push_back(Translated("OK"));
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
