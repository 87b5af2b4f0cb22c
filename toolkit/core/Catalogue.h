// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The message catalogues built into the program: po/LANG.po, compiled by GNU msgfmt into its
// binary form (a .mo file) at build time and embedded as bytes (po/Catalogues.cmake). German is
// the source language: its texts are the msgids themselves and need no catalogue.
//
// This part knows only the catalogues and which language a player's preferences choose; the
// language of a run, asked of the platform, is toolkit/Translations.h's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::core {

// The source language: what the game says where no catalogue matches.
inline constexpr std::string_view kSourceLanguage = "de";

// One compiled catalogue: msgfmt's bytes, and its plural rule (the header's Plural-Forms, which
// the build turns into code) giving the index of the form for a count.
struct CatalogueData {
  std::string_view language;
  std::string_view mo;
  unsigned long (*plural)(unsigned long n);
};

class Catalogue {
 public:
  // Checks the bytes' header (magic number, revision, tables inside the data); an unusable one
  // finds nothing.
  explicit Catalogue(const CatalogueData& data);

  [[nodiscard]] std::string_view Language() const { return data_.language; }
  [[nodiscard]] bool Usable() const { return count_ > 0; }
  // The translation of `msgid`, or nothing: a text the catalogue does not hold, or holds
  // untranslated, is not found.
  [[nodiscard]] std::optional<std::string_view> Find(std::string_view msgid) const;
  // The form of a plural entry (keyed by its singular msgid) for the count `n`.
  [[nodiscard]] std::optional<std::string_view> FindPlural(std::string_view msgid,
                                                           std::uint64_t n) const;

 private:
  [[nodiscard]] std::optional<std::string_view> Lookup(std::string_view key) const;
  [[nodiscard]] std::string_view Original(std::uint32_t index) const;
  [[nodiscard]] std::string_view Translation(std::uint32_t index) const;
  [[nodiscard]] std::uint32_t Word(std::size_t offset) const;

  CatalogueData data_;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
};

// Every catalogue built into this program; defined in the source the build generates from
// po/LINGUAS (po/Catalogues.cmake).
std::span<const CatalogueData> BuiltInCatalogues();

// The catalogue of `language` ("fr"), if the program holds one; an added catalogue (a test's)
// is found as well.
[[nodiscard]] const Catalogue* FindCatalogue(std::string_view language);
// Makes one more catalogue known for the rest of the run, such as a test's pseudo-language;
// `data` must live as long.
void AddCatalogue(const CatalogueData& data);

// The language for a player's preferences, most wanted first, each a language code with or
// without its region ("pt_BR", "pt-BR", "pt"): the first that the program speaks, the
// source's own among them, else the source language. A region the program does not know falls
// back to its language; the program's catalogues carry no region.
[[nodiscard]] std::string ChooseLanguage(const std::vector<std::string>& preferences);

// The preferences the GNU variables give, in GNU gettext's order: the locale of messages is the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; under the C or POSIX locale
// (or none) there are none, so the source language speaks; otherwise LANGUAGE, a list separated
// by colons, if set and not empty, else that locale. `get` reads a variable (nothing if unset).
[[nodiscard]] std::vector<std::string> GnuPreferences(
    const std::function<std::optional<std::string>(const char*)>& get);

// `text` with each "%d" written as `n` in decimal and each "%%" as "%": the one directive the
// catalogues' texts with a count use (msgfmt --check holds every translation to its msgid's).
[[nodiscard]] std::string FormatCount(std::string_view text, std::int64_t n);

// `text` with texts written into it: each "%1$s", "%2$s", ... (gettext's numbered directives, by
// which a language puts them in an order of its own) as values[0], values[1], ...; each plain
// "%s" as the value after the one the "%s" before it took; each "%%" as "%". A directive without
// a value stays as it is.
[[nodiscard]] std::string Fill(std::string_view text, const std::vector<std::string>& values);

}  // namespace toolkit::core
