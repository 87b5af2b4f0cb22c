// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Reading msgfmt's compiled catalogues, as GNU gettext's own runtime reads them: a header, a
// table of the original strings sorted by their bytes and a table of their translations, each
// entry a length and an offset. The build has msgfmt write them little-endian on every host.
#include "toolkit/core/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace toolkit::core {

namespace {

constexpr std::uint32_t kMagic = 0x950412DEU;
constexpr std::size_t kHeaderWords = 7;

std::deque<Catalogue>& Added() {
  static std::deque<Catalogue> added;
  return added;
}

std::deque<Catalogue>& BuiltIn() {
  static std::deque<Catalogue> catalogues = [] {
    std::deque<Catalogue> all;
    for (const CatalogueData& data : BuiltInCatalogues()) all.emplace_back(data);
    return all;
  }();
  return catalogues;
}

// The language part of a locale or a language tag: "pt_BR.UTF-8@euro" and "pt-BR" are "pt".
std::string LanguageOf(std::string_view tag) {
  std::string language(tag.substr(0, tag.find_first_of("_-.@")));
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return language;
}

}  // namespace

Catalogue::Catalogue(const CatalogueData& data) : data_(data) {
  const std::string_view mo = data_.mo;
  if (mo.size() < kHeaderWords * 4 || Word(0) != kMagic || Word(4) != 0) return;
  const std::uint32_t count = Word(8);
  const std::uint32_t originals = Word(12);
  const std::uint32_t translations = Word(16);
  const auto tableFits = [&](std::uint32_t table) {
    return table <= mo.size() && (mo.size() - table) / 8 >= count;
  };
  if (!tableFits(originals) || !tableFits(translations)) return;
  originals_ = originals;
  translations_ = translations;
  // Every string must lie inside the data, with the NUL that ends it.
  for (std::uint32_t i = 0; i < count; ++i) {
    for (const std::uint32_t table : {originals, translations}) {
      const std::uint32_t length = Word(table + 8U * i);
      const std::uint32_t offset = Word(table + 8U * i + 4U);
      if (offset > mo.size() || mo.size() - offset <= length || mo[offset + length] != '\0') {
        return;
      }
    }
  }
  count_ = count;
}

std::uint32_t Catalogue::Word(std::size_t offset) const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_.mo[offset + i]))
             << (8U * i);
  }
  return value;
}

std::string_view Catalogue::Original(std::uint32_t index) const {
  return data_.mo.substr(Word(originals_ + 8U * index + 4U), Word(originals_ + 8U * index));
}

std::string_view Catalogue::Translation(std::uint32_t index) const {
  return data_.mo.substr(Word(translations_ + 8U * index + 4U), Word(translations_ + 8U * index));
}

std::optional<std::string_view> Catalogue::Lookup(std::string_view key) const {
  // The originals are sorted by their bytes; a plural entry's original is its singular, a NUL,
  // and its plural, and sorts by the singular as the key does.
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::string_view original = Original(middle);
    const std::string_view singular = original.substr(0, original.find('\0'));
    if (singular == key) {
      const std::string_view translation = Translation(middle);
      // msgfmt leaves out what is untranslated; an empty translation would say nothing.
      if (translation.empty()) return std::nullopt;
      return translation;
    }
    if (singular < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> Catalogue::Find(std::string_view msgid) const {
  // The header is the translation of the empty msgid; it is no text of the game's.
  if (msgid.empty()) return std::nullopt;
  std::optional<std::string_view> found = Lookup(msgid);
  // A plural entry asked for without a count: its first form.
  if (found) found = found->substr(0, found->find('\0'));
  return found;
}

std::optional<std::string_view> Catalogue::FindPlural(std::string_view msgid,
                                                      std::uint64_t n) const {
  if (msgid.empty()) return std::nullopt;
  const std::optional<std::string_view> forms = Lookup(msgid);
  if (!forms) return std::nullopt;
  unsigned long index = data_.plural(static_cast<unsigned long>(n));
  std::string_view rest = *forms;
  for (; index > 0; --index) {
    const std::size_t end = rest.find('\0');
    // A rule that names a form the entry does not have: its last form, as near as there is.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return rest.substr(0, rest.find('\0'));
}

const Catalogue* FindCatalogue(std::string_view language) {
  for (const std::deque<Catalogue>* list : {&BuiltIn(), &Added()}) {
    for (const Catalogue& catalogue : *list) {
      if (catalogue.Language() == language && catalogue.Usable()) return &catalogue;
    }
  }
  return nullptr;
}

void AddCatalogue(const CatalogueData& data) {
  Added().emplace_back(data);
}

std::string ChooseLanguage(const std::vector<std::string>& preferences) {
  for (const std::string& preference : preferences) {
    std::string language = LanguageOf(preference);
    if (language == kSourceLanguage || FindCatalogue(language) != nullptr) return language;
  }
  return std::string(kSourceLanguage);
}

std::vector<std::string> GnuPreferences(
    const std::function<std::optional<std::string>(const char*)>& get) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = get(name);
    if (value && !value->empty()) {
      locale = *value;
      break;
    }
  }
  // GNU's rule: the C locale says exactly what POSIX says of a program, whatever LANGUAGE asks.
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::vector<std::string> preferences;
  const std::optional<std::string> list = get("LANGUAGE");
  if (list && !list->empty()) {
    std::string_view rest = *list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      if (colon != 0) preferences.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
    return preferences;
  }
  // "C.UTF-8" is the C locale too, in another encoding: it names no language of its own.
  if (LanguageOf(locale) == "c") return {};
  preferences.push_back(locale);
  return preferences;
}

std::string FormatCount(std::string_view text, std::int64_t n) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 'd') {
        out += std::to_string(n);
        ++i;
        continue;
      }
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Fill(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t next = 0;  // the value of the next plain "%s"
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("%%")) {
      out += '%';
      ++i;
      continue;
    }
    if (rest.starts_with("%s") && next < values.size()) {
      out += values[next++];
      ++i;
      continue;
    }
    // %N$s, N from 1 to 9: the catalogues' texts have no more values than that.
    if (rest.size() >= 4 && rest[0] == '%' && rest[1] >= '1' && rest[1] <= '9' && rest[2] == '$' &&
        rest[3] == 's') {
      const auto n = static_cast<std::size_t>(rest[1] - '1');
      if (n < values.size()) {
        out += values[n];
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace toolkit::core
