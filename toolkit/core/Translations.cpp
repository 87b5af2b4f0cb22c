// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The language of the run and the texts in it.
#include "toolkit/Translations.h"

#include <optional>

#include "toolkit/core/Backend.h"
#include "toolkit/core/Catalogue.h"

namespace toolkit {

namespace {

// The run's one choice of language, empty until Language or SetLanguage fills it. Both work on
// this same object through the reference.
std::optional<std::string>& Chosen() {
  static std::optional<std::string> language;
  return language;
}

const core::Catalogue* Current() {
  return core::FindCatalogue(Language());
}

}  // namespace

const std::string& Language() {
  std::optional<std::string>& chosen = Chosen();
  // The user's languages are asked for only while nothing is chosen, so a later change of the
  // environment has no effect.
  if (!chosen) chosen = core::ChooseLanguage(backend::UserLanguages());
  return *chosen;
}

void SetLanguage(std::string_view language) {
  // What is kept is ChooseLanguage's answer to a list of one, not the name as given.
  Chosen() = core::ChooseLanguage({std::string(language)});
}

// Without a catalogue, or without an entry in it, the msgid itself is the text.
std::string Translated(std::string_view msgid) {
  if (const core::Catalogue* catalogue = Current()) {
    if (const std::optional<std::string_view> text = catalogue->Find(msgid)) {
      return std::string(*text);
    }
  }
  return std::string(msgid);
}

std::string TranslatedWith(std::string_view msgid, std::string_view value) {
  return core::Fill(Translated(msgid), {std::string(value)});
}

std::string TranslatedWith(std::string_view msgid, const std::vector<std::string>& values) {
  return core::Fill(Translated(msgid), values);
}

std::string TranslatedCount(std::string_view singular, std::string_view plural, std::int64_t n) {
  std::optional<std::string_view> text;
  if (const core::Catalogue* catalogue = Current()) {
    // The lookup takes no negative count: -3 is looked up as 0, while FormatCount below still gets
    // -3.
    text = catalogue->FindPlural(singular, n < 0 ? 0U : static_cast<std::uint64_t>(n));
  }
  // Only exactly 1 takes the singular here; 0 and -1 take the plural.
  if (!text) text = n == 1 ? singular : plural;
  return core::FormatCount(*text, n);
}

}  // namespace toolkit
