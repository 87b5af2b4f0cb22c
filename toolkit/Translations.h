// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The game's texts in the player's language. Every text a player or a screen reader meets goes
// through here: the German source text (the msgid of the catalogues in po/) in, the player's
// language out. The window definitions' texts are translated as a form is built from them.
//
// A text is marked by the call itself: xgettext finds `Translated("...")`,
// `TranslatedWith("...", value)` (or `values`), `TranslatedCount("...", "...", n)` and
// `TranslateLater("...")` in the sources (po/Extract.cmake), so a new text is one call and one
// entry in each catalogue.
// A comment "// TRANSLATORS: ..." just before the call goes to the translators with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The language the game speaks in this run ("de", "en", ...): the first of the player's
// languages, as the platform gives them, that the program has a catalogue of; German, the
// source, where none has one. Chosen on first use.
[[nodiscard]] const std::string& Language();
// Speaks `language` from now on: German, or one the program has a catalogue of (anything else
// is German). For what is built after it: a form already built keeps its texts.
void SetLanguage(std::string_view language);

// `msgid` in the language of the run.
[[nodiscard]] std::string Translated(std::string_view msgid);
// A sentence with a text in it (an option as the player typed it): "%s" written as `value` (a
// translation may number it "%1$s").
[[nodiscard]] std::string TranslatedWith(std::string_view msgid, std::string_view value);
// A sentence with several texts in it, numbered "%1$s", "%2$s", ... as gettext numbers them, so
// that a language may put them in an order of its own: each written as its value of `values`.
[[nodiscard]] std::string TranslatedWith(std::string_view msgid,
                                         const std::vector<std::string>& values);
// A sentence with a count in the language of the run: the plural form that `n` takes there
// (German, the source, takes `singular` for 1 and `plural` otherwise), with "%d" written as n.
[[nodiscard]] std::string TranslatedCount(std::string_view singular, std::string_view plural,
                                          std::int64_t n);

// Marks a text for the catalogues where it cannot be translated yet (a table built before the
// language is known); it is translated where it is used, with Translated().
constexpr const char* TranslateLater(const char* msgid) {
  return msgid;
}

}  // namespace toolkit
