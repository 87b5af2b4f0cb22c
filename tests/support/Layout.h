// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What the tests know of the game's layout and messages, independent of the game's code, once
// for the form tests and the end-to-end tests alike. The words come from the catalogues the game
// is built with (po/); which of them the game shows when, and where, is the tests' own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/core/Catalogue.h"

namespace testing_support {

// The titles the window system knows the game's windows by: the board stands for the whole game
// in task bars; the pattern disc keeps its form's caption.
inline constexpr const char* kBoardTitle = "Lampenring";
inline constexpr const char* kPatternTitle = "Form2";
inline constexpr const char* kMessageTitle = "Information";

// Where the messages stand: their frame's top-left relative to the window they belong to.
struct Offset {
  int x;
  int y;
};
inline constexpr Offset kAllLitMessage = {110, 405};    // below the board
inline constexpr Offset kGradedMessage = {250, 405};    // below the pattern disc
inline constexpr Offset kPracticeMessage = {150, 405};  // the long one, further left
// The pattern disc stands this far left of the board, which starts at the middle of the screen.
inline constexpr int kPatternDiscWidth = 420;

// A text of the game in a language ("de", "en", ...) as the game's catalogues have it: the
// tests read the catalogue the game carries (po/), never a copy of its words. German, the
// source language, is the msgid itself.
inline std::string Text(std::string_view msgid, std::string_view language = "de") {
  if (const toolkit::core::Catalogue* catalogue = toolkit::core::FindCatalogue(language)) {
    if (const auto text = catalogue->Find(msgid)) return std::string(*text);
  }
  return std::string(msgid);
}
// A text with a count: German says the same for every count, other languages as their plural
// forms have it.
inline std::string CountText(std::string_view msgid, int count, std::string_view language = "de") {
  std::string_view text = msgid;
  if (const toolkit::core::Catalogue* catalogue = toolkit::core::FindCatalogue(language)) {
    if (const auto form = catalogue->FindPlural(msgid, static_cast<std::uint64_t>(count))) {
      text = *form;
    }
  }
  return toolkit::core::FormatCount(text, count);
}

inline std::string MessageTitle(std::string_view language = "de") {
  return Text(kMessageTitle, language);
}

// The message after all seven lamps are lit with `klick` presses.
inline std::string AllLitText(int klick, std::string_view language = "de") {
  return CountText("Prima, mit %d Klicks gelöst!", klick, language);
}

// The message for a pattern matched with `klick` presses, and where it stands.
inline std::string GradedText(int klick, std::string_view language = "de") {
  if (klick == 1) return Text("Gut gemacht, aber das war schon sehr einfach, oder?", language);
  if (klick < 4)
    return CountText("Super, du hast die Aufgabe mit %d Klicks gelöst!", klick, language);
  if (klick < 7)
    return CountText("Gut, du hast die Aufgabe mit %d Klicks gelöst!", klick, language);
  if (klick < 15)
    return CountText("OK, du hast die Aufgabe mit %d Klicks gelöst!", klick, language);
  return CountText(
      "Mir scheint, da fehlt noch etwas Übung, aber du hast die Aufgabe mit %d Klicks gelöst!",
      klick, language);
}
// What the command line answers: the usage, the line before it for an option the game does not
// know or for a word after the options, the line for an answer that was lost, and the lines of
// --version after the first.
inline std::string UsageText(std::string_view language = "de") {
  return Text(
      "Aufruf: lampenring [--help | --version]\n"
      "Lampenring, ein Knobelspiel mit sieben Lampen im Ring. Ohne Option startet das Spiel.\n"
      "\n"
      "  -h, --help     diese Hilfe zeigen und beenden\n"
      "      --version  die Version zeigen und beenden\n"
      "\n"
      "Rückgabewert: 0, wenn das Spiel mit \"Ende\" endet (oder schon läuft und nach vorn kommt);\n"
      "1, wenn das Spiel nicht starten kann (kein Bildschirm, auf dem es zeichnen kann) oder\n"
      "diese Antwort nicht geschrieben werden kann; 2 bei einer falschen Option.\n",
      language);
}
// A sentence of the catalogue with the player's word in it.
inline std::string TextWith(std::string_view msgid, const std::string& word,
                            std::string_view language) {
  const std::string text = Text(msgid, language);
  const std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.substr(0, at) + word + text.substr(at + 2);
}
inline std::string UnknownOptionText(const std::string& option, std::string_view language = "de") {
  return TextWith("lampenring: unbekannte Option '%s'\n", option, language);
}
inline std::string ExtraOperandText(const std::string& word, std::string_view language = "de") {
  return TextWith("lampenring: überzähliger Operand '%s': das Spiel nimmt keine Operanden.\n", word,
                  language);
}
// The line for an answer of --help or --version that could not be written, with the system's
// reason.
inline std::string WriteErrorText(const std::string& reason, std::string_view language = "de") {
  return TextWith("lampenring: Schreibfehler: %s\n", reason, language);
}
inline std::string VersionLines(std::string_view language = "de") {
  return Text(
      "Copyright 2026 die Entwickler von Lampenring\n"
      "Lizenz: MIT <https://opensource.org/license/mit>\n",
      language);
}

inline Offset GradedOffset(int klick) {
  return klick < 15 ? kGradedMessage : kPracticeMessage;
}

}  // namespace testing_support
