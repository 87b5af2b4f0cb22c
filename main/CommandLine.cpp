// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The command line in the player's language, from the same catalogues as the game's texts.
#include "main/CommandLine.h"

#include <string>
#include <string_view>

#include "toolkit/Translations.h"
#include "toolkit/core/Backend.h"

namespace {

constexpr const char* kTitle = "Lampenring";

std::string Usage() {
  return toolkit::Translated(
      // TRANSLATORS: lampenring --help, as GNU programs write it, in lines about as long as
      // these. "--help" and "--version" are the options themselves; "Ende" is the board's
      // label as the game shows it in your language.
      "Aufruf: lampenring [--help | --version]\n"
      "Lampenring, ein Knobelspiel mit sieben Lampen im Ring. Ohne Option startet das Spiel.\n"
      "\n"
      "  -h, --help     diese Hilfe zeigen und beenden\n"
      "      --version  die Version zeigen und beenden\n"
      "\n"
      "Rückgabewert: 0, wenn das Spiel mit \"Ende\" endet (oder schon läuft und nach vorn kommt);\n"
      "1, wenn kein Bildschirm erreichbar ist, auf dem das Spiel zeichnen kann; 2 bei einer\n"
      "falschen Option.\n");
}

std::string Version() {
  return std::string("lampenring ") + LAMPENRING_VERSION + "\n" +
         toolkit::Translated(
             // TRANSLATORS: the lines of lampenring --version after its first, which is
             // "lampenring" and the version.
             "Copyright 2026 die Entwickler von Lampenring\n"
             "Lizenz: MIT <https://opensource.org/license/mit>\n");
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const argv[]) {
  bool help = false;
  bool version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option(
        argv[i]);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    if (option == "--help" || option == "-h") {
      help = true;
    } else if (option == "--version") {
      version = true;
    } else {
      // TRANSLATORS: the first line for an option lampenring does not know; %s is the option.
      toolkit::backend::Tell(
          toolkit::TranslatedWith("lampenring: unbekannte Option '%s'\n", option) + Usage(), true,
          kTitle);
      return 2;
    }
  }
  if (help) {
    toolkit::backend::Tell(Usage(), false, kTitle);
    return 0;
  }
  if (version) {
    toolkit::backend::Tell(Version(), false, kTitle);
    return 0;
  }
  return std::nullopt;
}
