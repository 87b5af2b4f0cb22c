// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The command line in the player's language: German where the desktop speaks German, else
// English, as the man pages are written.
#include "main/CommandLine.h"

#include <string>
#include <string_view>

#include "toolkit/core/Backend.h"

namespace {

constexpr const char* kTitle = "Lampenring";

struct Words {
  const char* usage;
  const char* unknown;  // before the option, in quotes
};

const Words kGerman = {
    "Aufruf: lampenring [--help | --version]\n"
    "Lampenring, ein Knobelspiel mit sieben Lampen im Ring. Ohne Option startet das Spiel.\n"
    "\n"
    "  -h, --help     diese Hilfe zeigen und beenden\n"
    "      --version  die Version zeigen und beenden\n"
    "\n"
    "Rückgabewert: 0, wenn das Spiel mit \"Ende\" endet (oder schon läuft und nach vorn kommt);\n"
    "1, wenn kein Bildschirm erreichbar ist, auf dem das Spiel zeichnen kann; 2 bei einer\n"
    "falschen Option.\n",
    "lampenring: unbekannte Option "};

const Words kEnglish = {
    "Usage: lampenring [--help | --version]\n"
    "Lampenring, a puzzle game with seven lamps in a ring. Without an option the game starts.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the game ends through \"Ende\" (or is running already and comes to the\n"
    "front); 1 when no display the game can draw on can be reached; 2 for a wrong option.\n",
    "lampenring: unknown option "};

const Words& InTheirLanguage() {
  return toolkit::backend::UserLanguage() == "de" ? kGerman : kEnglish;
}

std::string Version() {
  return std::string("lampenring ") + LAMPENRING_VERSION +
         "\nCopyright 2026 the Lampenring developers\nLicence: MIT "
         "<https://opensource.org/license/mit>\n";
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
      const Words& words = InTheirLanguage();
      toolkit::backend::Tell(
          std::string(words.unknown) + "'" + std::string(option) + "'\n" + words.usage, true,
          kTitle);
      return 2;
    }
  }
  if (help) {
    toolkit::backend::Tell(InTheirLanguage().usage, false, kTitle);
    return 0;
  }
  if (version) {
    toolkit::backend::Tell(Version(), false, kTitle);
    return 0;
  }
  return std::nullopt;
}
