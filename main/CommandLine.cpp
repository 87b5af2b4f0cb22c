// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The command line in the player's language, from the same catalogues as the game's texts.
#include "main/CommandLine.h"

#include <array>
#include <cstddef>
#include <optional>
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
      "1, wenn das Spiel nicht starten kann (kein Bildschirm, auf dem es zeichnen kann) oder\n"
      "diese Antwort nicht geschrieben werden kann; 2 bei einer falschen Option.\n");
}

std::string Version() {
  return std::string("lampenring ") + LAMPENRING_VERSION + "\n" +
         toolkit::Translated(
             // TRANSLATORS: the lines of lampenring --version after its first, which is
             // "lampenring" and the version.
             "Copyright 2026 die Entwickler von Lampenring\n"
             "Lizenz: MIT <https://opensource.org/license/mit>\n");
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
  // TRANSLATORS: --help or --version could not write its answer; %s is the system's reason,
  // in English ("No space left on device").
  const std::string line = toolkit::TranslatedWith("lampenring: Schreibfehler: %s\n", *lost);
  static_cast<void>(toolkit::backend::Tell(line, true, kTitle));
  return 1;
}

// The first line of a usage error (the player's words in it as Shown gives them), then the usage.
int UsageError(const std::string& firstLine) {
  // Whether it reached the player or not, the exit code says it.
  static_cast<void>(toolkit::backend::Tell(firstLine + Usage(), true, kTitle));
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
      // TRANSLATORS: the first line for an option lampenring does not know; %s is the option.
      return UsageError(
          toolkit::TranslatedWith("lampenring: unbekannte Option '%s'\n", Shown(word)));
    } else {
      // The game takes no operands: not a file, not even "-".
      return UsageError(toolkit::TranslatedWith(
          // TRANSLATORS: the first line for a word after the options, which lampenring does not
          // take (it takes no file or other operand); %s is the word as the player typed it.
          "lampenring: überzähliger Operand '%s': das Spiel nimmt keine Operanden.\n",
          Shown(word)));
    }
  }
  if (help) return Answer(Usage());
  if (version) return Answer(Version());
  return std::nullopt;
}
