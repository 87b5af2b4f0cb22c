// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The command line in the player's language: German where the desktop speaks German, else
// English, as the man pages are written.
#include "main/CommandLine.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/core/Backend.h"

namespace {

constexpr const char* kTitle = "Lampenring";

// Each a whole sentence; "{}" stands for what the player wrote, or for the system's reason.
struct Words {
  const char* usage;
  const char* unknownOption;
  const char* extraOperand;
  const char* writeError;
};

const Words kGerman = {
    "Aufruf: lampenring [--help | --version]\n"
    "Lampenring, ein Knobelspiel mit sieben Lampen im Ring. Ohne Option startet das Spiel.\n"
    "\n"
    "  -h, --help     diese Hilfe zeigen und beenden\n"
    "      --version  die Version zeigen und beenden\n"
    "\n"
    "Rückgabewert: 0, wenn das Spiel mit \"Ende\" endet (oder schon läuft und nach vorn kommt);\n"
    "1, wenn das Spiel nicht starten kann (kein Bildschirm, auf dem es zeichnen kann) oder diese\n"
    "Antwort nicht geschrieben werden kann; 2 bei einer falschen Option.\n",
    "lampenring: unbekannte Option '{}'\n",
    "lampenring: überzähliger Operand '{}': das Spiel nimmt keine Operanden.\n",
    "lampenring: Schreibfehler: {}\n"};

const Words kEnglish = {
    "Usage: lampenring [--help | --version]\n"
    "Lampenring, a puzzle game with seven lamps in a ring. Without an option the game starts.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the game ends through \"Ende\" (or is running already and comes to the\n"
    "front); 1 when the game cannot start (no display it can draw on) or this answer cannot be\n"
    "written; 2 for a wrong option.\n",
    "lampenring: unknown option '{}'\n",
    "lampenring: extra operand '{}': the game takes no operands.\n",
    "lampenring: write error: {}\n"};

const Words& InTheirLanguage() {
  return toolkit::backend::UserLanguage() == "de" ? kGerman : kEnglish;
}

std::string Filled(std::string_view sentence, std::string_view what) {
  std::string text(sentence);
  const std::size_t at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, what);
  return text;
}

std::string Version() {
  return std::string("lampenring ") + LAMPENRING_VERSION +
         "\nCopyright 2026 the Lampenring developers\nLicence: MIT "
         "<https://opensource.org/license/mit>\n";
}

// How many bytes from `at` form one whole UTF-8 character of U+00A0 or above (printable, as far
// as a terminal goes); 0 for anything else.
std::size_t PrintableCharacter(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2U && lead <= 0xDFU) {
    length = 2;
    point = lead & 0x1FU;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    length = 3;
    point = lead & 0x0FU;
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    length = 4;
    point = lead & 0x07U;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0U) != 0x80U) return 0;
    point = (point << 6U) | (byte(at + i) & 0x3FU);
  }
  constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  const bool wellFormed =
      point >= kSmallest.at(length) && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
  // U+0080 to U+009F are the terminal's controls too (CSI is one of them).
  return wellFormed && point >= 0xA0 ? length : 0;
}

// A word of the player's as it may be shown on a terminal: every control character, and every
// byte that is not part of a printable character, as a backslash and three octal digits (the
// escape key as \033), so that nothing the player typed can change the terminal; a backslash of
// their own doubled.
std::string Shown(std::string_view word) {
  std::string shown;
  for (std::size_t i = 0; i < word.size();) {
    const auto byte = static_cast<unsigned char>(word[i]);
    if (byte == '\\') {
      shown += "\\\\";
      ++i;
    } else if (byte >= 0x20U && byte < 0x7FU) {
      shown += static_cast<char>(byte);
      ++i;
    } else if (const std::size_t length = PrintableCharacter(word, i); length > 0) {
      shown += word.substr(i, length);
      i += length;
    } else {
      shown += '\\';
      for (const unsigned shift : {6U, 3U, 0U}) {
        shown += static_cast<char>('0' + ((byte >> shift) & 7U));
      }
      ++i;
    }
  }
  return shown;
}

// The answer to --help or --version, told where the player asked; an answer that got lost on
// the way (a full disk, a closed stream) is an error, said on standard error.
int Answer(const std::string& text) {
  const std::optional<std::string> lost = toolkit::backend::Tell(text, false, kTitle);
  if (!lost) return 0;
  static_cast<void>(
      toolkit::backend::Tell(Filled(InTheirLanguage().writeError, *lost), true, kTitle));
  return 1;
}

int UsageError(const char* sentence, std::string_view word) {
  const Words& words = InTheirLanguage();
  // Whether it reached the player or not, the exit code says it.
  static_cast<void>(
      toolkit::backend::Tell(Filled(sentence, Shown(word)) + words.usage, true, kTitle));
  return 2;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const argv[]) {
  bool help = false;
  bool version = false;
  bool options = true;  // until "--", which ends them
  for (int i = 1; i < argc; ++i) {
    const std::string_view word(
        argv[i]);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    if (options && word == "--") {
      options = false;
    } else if (options && (word == "--help" || word == "-h")) {
      help = true;
    } else if (options && word == "--version") {
      version = true;
    } else if (options && word.size() > 1 && word.front() == '-') {
      return UsageError(InTheirLanguage().unknownOption, word);
    } else {
      // The game takes no operands: not a file, not even "-".
      return UsageError(InTheirLanguage().extraOperand, word);
    }
  }
  if (help) return Answer(InTheirLanguage().usage);
  if (version) return Answer(Version());
  return std::nullopt;
}
