// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The catalogues built into the program, as msgfmt compiled them: looking a text up, the plural
// rule each brings, the language that a player's preferences choose, and the texts of the run.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Translations.h"
#include "toolkit/core/Catalogue.h"

namespace {

using toolkit::core::Catalogue;
using toolkit::core::CatalogueData;
using toolkit::core::FindCatalogue;

constexpr const char* kAllLit = "Prima, mit %d Klicks gelöst!";

const Catalogue& Of(const char* language) {
  const Catalogue* catalogue = FindCatalogue(language);
  if (catalogue == nullptr) throw std::runtime_error(std::string("no catalogue ") + language);
  return *catalogue;
}

TEST(CatalogueTest, EveryLanguageOfLinguasIsBuiltInAndFindsItsTexts) {
  const std::vector<std::string> languages = {"en", "fr", "es", "it", "nl", "pl"};
  ASSERT_EQ(toolkit::core::BuiltInCatalogues().size(), languages.size());
  for (const std::string& language : languages) {
    const Catalogue& catalogue = Of(language.c_str());
    const std::optional<std::string_view> ende = catalogue.Find("Ende");
    ASSERT_TRUE(ende.has_value()) << language;
    EXPECT_NE(*ende, "Ende") << language;
    EXPECT_FALSE(catalogue.Find("no text of the game's").has_value()) << language;
    // The header is the empty msgid's translation, and no text.
    EXPECT_FALSE(catalogue.Find("").has_value()) << language;
  }
  EXPECT_EQ(FindCatalogue("de"), nullptr) << "German is the source: it has no catalogue";
}

// Each catalogue's plural rule is its header's, made into code by the build: Polish has three
// forms (1; 2 to 4 but not 12 to 14; the rest), French counts 0 and 1 as one, English and the
// others 1 alone.
TEST(CatalogueTest, CountsTakeTheFormTheirLanguagesPluralRuleGives) {
  struct Case {
    const char* language;
    std::uint64_t n;
    std::uint64_t sameFormAs;
    bool same;
  };
  const Case cases[] = {
      {"pl", 1, 2, false}, {"pl", 2, 5, false}, {"pl", 3, 2, true},   {"pl", 4, 2, true},
      {"pl", 5, 7, true},  {"pl", 12, 5, true}, {"pl", 14, 5, true},  {"pl", 22, 2, true},
      {"pl", 24, 2, true}, {"pl", 25, 5, true}, {"pl", 112, 5, true}, {"pl", 122, 2, true},
      {"pl", 0, 5, true},  {"fr", 0, 1, true},  {"fr", 2, 1, false},  {"fr", 15, 2, true},
      {"en", 0, 2, true},  {"en", 1, 2, false}, {"nl", 1, 2, false},  {"es", 21, 2, true},
      {"it", 1, 7, true},  // Italian says "clic" for every count
  };
  for (const Case& c : cases) {
    const Catalogue& catalogue = Of(c.language);
    const auto form = catalogue.FindPlural(kAllLit, c.n);
    const auto other = catalogue.FindPlural(kAllLit, c.sameFormAs);
    ASSERT_TRUE(form && other) << c.language << " " << c.n;
    EXPECT_EQ(*form == *other, c.same) << c.language << ": " << c.n << " and " << c.sameFormAs;
  }
  // Polish forms 1, 2 and 5 are three different words.
  const Catalogue& polish = Of("pl");
  EXPECT_NE(*polish.FindPlural(kAllLit, 1), *polish.FindPlural(kAllLit, 5));
}

// A catalogue whose bytes are not msgfmt's finds nothing, rather than reading past its end.
TEST(CatalogueTest, DamagedBytesFindNothing) {
  const CatalogueData& english = toolkit::core::BuiltInCatalogues().front();
  const std::string good(english.mo);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string magic = good;
  magic.at(0) = '\0';
  std::string revision = good;
  revision.at(4) = '\x01';
  std::string count = good;
  count.at(10) = '\x7F';  // millions of strings in a few kilobytes
  std::string offset = good;
  // The first original's offset, pointing far beyond the end.
  const auto table = static_cast<std::size_t>(static_cast<unsigned char>(good.at(12))) |
                     static_cast<std::size_t>(static_cast<unsigned char>(good.at(13))) << 8U;
  offset.at(table + 7) = '\x7F';
  const Damage damages[] = {{"nothing", ""},
                            {"a header cut short", good.substr(0, 20)},
                            {"another magic number", magic},
                            {"another revision", revision},
                            {"more strings than bytes", count},
                            {"a string beyond the end", offset},
                            {"the strings cut off", good.substr(0, good.size() / 2)}};
  for (const Damage& d : damages) {
    const Catalogue damaged(CatalogueData{"xx", d.bytes, english.plural});
    EXPECT_FALSE(damaged.Usable()) << d.what;
    EXPECT_FALSE(damaged.Find("Ende").has_value()) << d.what;
    EXPECT_FALSE(damaged.FindPlural(kAllLit, 2).has_value()) << d.what;
  }
  EXPECT_TRUE(Catalogue(english).Usable());
}

TEST(CatalogueTest, PreferencesChooseTheFirstLanguageTheGameSpeaksElseGerman) {
  struct Case {
    std::vector<std::string> preferences;
    const char* chosen;
  };
  const Case cases[] = {
      {{}, "de"},
      {{"fr_CH.UTF-8"}, "fr"},
      {{"pt-BR", "es-419", "en"}, "es"},
      {{"ja", "zh-Hant"}, "de"},
      {{"de-AT", "en-GB"}, "de"},
      {{"EN-us"}, "en"},
      {{"nl_BE@euro"}, "nl"},
      {{""}, "de"},
      {{"pl", "fr"}, "pl"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toolkit::core::ChooseLanguage(c.preferences), c.chosen)
        << testing::PrintToString(c.preferences);
  }
}

// GNU's order: the locale of messages is the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty; the C locale speaks as POSIX says, whatever LANGUAGE says; else LANGUAGE, if
// set, is the list, and the locale otherwise.
TEST(CatalogueTest, GnuVariablesGiveThePreferencesInGnusOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::vector<std::string> preferences;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"LANG", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
      {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "nl_NL"}, {"LANG", "fr_FR"}}, {"it_IT.UTF-8"}},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "nl_NL"}, {"LANG", "fr_FR"}}, {"nl_NL"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pl:en"}}, {"pl", "en"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, {"de_DE.UTF-8"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "es::fr:"}}, {"es", "fr"}},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "fr"}}, {}},
      {{{"LANG", "POSIX"}, {"LANGUAGE", "fr"}}, {}},
      {{{"LANGUAGE", "fr"}}, {}},  // no locale is the C locale
      {{{"LANG", "C.UTF-8"}}, {}},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, {"en"}},
  };
  for (const Case& c : cases) {
    const auto get = [&](const char* name) -> std::optional<std::string> {
      const auto found = c.env.find(name);
      if (found == c.env.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(toolkit::core::GnuPreferences(get), c.preferences) << testing::PrintToString(c.env);
  }
}

TEST(CatalogueTest, ACountIsWrittenInDecimalWhereTheTextSaysSo) {
  struct Case {
    const char* text;
    std::int64_t n;
    const char* written;
  };
  const Case cases[] = {
      {"mit %d Klicks", 7, "mit 7 Klicks"},
      {"%d", 0, "0"},
      {"%d%%", 100, "100%"},
      {"%d und %d", 3, "3 und 3"},
      {"ohne Zahl", 5, "ohne Zahl"},
      {"am Ende %", 1, "am Ende %"},
      {"%d", 2147483647, "2147483647"},
      {"%s bleibt", 1, "%s bleibt"},
  };
  for (const Case& c : cases) EXPECT_EQ(toolkit::core::FormatCount(c.text, c.n), c.written);
}

// Texts written into a sentence: where it numbers them, in the order it gives (a language's
// own), else one after the other; a value is written as it is, never read again.
TEST(CatalogueTest, TextsAreWrittenWhereTheSentenceNumbersThem) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
    const char* written;
  };
  const Case cases[] = {
      {"%1$s und %2$s", {"a", "b"}, "a und b"},
      {"%2$s vor %1$s", {"a", "b"}, "b vor a"},
      {"%1$s, noch einmal %1$s", {"a"}, "a, noch einmal a"},
      {"'%s' und '%s'", {"a", "b"}, "'a' und 'b'"},
      {"'%s'", {"%1$s %s %%"}, "'%1$s %s %%'"},
      {"%s zu 100%%", {"a"}, "a zu 100%"},
      {"%3$s und %2$s", {"a"}, "%3$s und %2$s"},
      {"%s", {}, "%s"},
      {"am Ende %", {"a"}, "am Ende %"},
      {"%1$d Klicks", {"a"}, "%1$d Klicks"},
  };
  for (const Case& c : cases) EXPECT_EQ(toolkit::core::Fill(c.text, c.values), c.written) << c.text;
}

// The texts of the run: German as the game writes it, the same for every count ("1 Klicks"), and
// another language's with its own forms; a language without a catalogue speaks German.
TEST(CatalogueTest, TheRunSpeaksTheLanguageSetAndGermanWithoutACatalogue) {
  toolkit::SetLanguage("de");
  EXPECT_EQ(toolkit::Language(), "de");
  EXPECT_EQ(toolkit::TranslatedCount(kAllLit, kAllLit, 1), "Prima, mit 1 Klicks gelöst!");
  EXPECT_EQ(toolkit::Translated("Ende"), "Ende");
  EXPECT_EQ(toolkit::TranslatedWith("lampenring: unbekannte Option '%s'\n", "-x"),
            "lampenring: unbekannte Option '-x'\n");

  toolkit::SetLanguage("pl_PL.UTF-8");
  EXPECT_EQ(toolkit::Language(), "pl");
  EXPECT_EQ(toolkit::Translated("Ende"), *Of("pl").Find("Ende"));
  EXPECT_EQ(toolkit::TranslatedCount(kAllLit, kAllLit, 22),
            toolkit::core::FormatCount(*Of("pl").FindPlural(kAllLit, 2), 22));
  EXPECT_EQ(toolkit::Translated("no text of the game's"), "no text of the game's");
  const std::string unknown = toolkit::TranslatedWith("lampenring: unbekannte Option '%s'\n", "-x");
  EXPECT_NE(unknown.find("-x"), std::string::npos) << unknown;
  EXPECT_EQ(unknown.find("%s"), std::string::npos) << unknown;

  toolkit::SetLanguage("ja");
  EXPECT_EQ(toolkit::Language(), "de");
  EXPECT_EQ(toolkit::Translated("Ende"), "Ende");
}

}  // namespace
