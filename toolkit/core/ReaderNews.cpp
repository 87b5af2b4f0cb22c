// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The words a screen reader is told of its own accord: all of them here, whole sentences in the
// player's language.
#include "toolkit/core/ReaderNews.h"

#include <algorithm>

#include "toolkit/Translations.h"

namespace toolkit::core {

namespace {

// TRANSLATORS: what a screen reader says of a lamp a press switched on (%1$s: its name,
// "Lampe 1"); the lamps a press switched come one after the other, as a list (see "%1$s und
// %2$s").
constexpr const char* kOnText = TranslateLater("%1$s an");
// TRANSLATORS: the same for a lamp a press switched off.
constexpr const char* kOffText = TranslateLater("%1$s aus");
// TRANSLATORS: the last two things of a list a screen reader says ("Lampe 1 an und Lampe 2 an",
// "Lampe 2, Lampe 4 und Lampe 6"); a longer list has each thing before them put in front by the
// next text.
constexpr const char* kLastTwoText = TranslateLater("%1$s und %2$s");
// TRANSLATORS: a thing of a list before its last two (%1$s), and the rest of the list (%2$s).
constexpr const char* kListText = TranslateLater("%1$s, %2$s");
// TRANSLATORS: what a screen reader says of a disc whose lamps are all off now (%1$s: the disc's
// name, "Lampenring" or "Muster").
constexpr const char* kAllOffText = TranslateLater("%1$s: alle aus");
// TRANSLATORS: what a screen reader says of the pattern disc's lamps that are on (%1$s: the
// disc's name, "Muster"; %2$s: a list of the lamps' names, "Lampe 2, Lampe 4 und Lampe 6").
constexpr const char* kShowsText = TranslateLater("%1$s: %2$s an");
// TRANSLATORS: what a screen reader says when the pattern disc appears beside the board (%1$s:
// its name, "Muster"); F6 is the key that takes the keyboard there.
constexpr const char* kAppearedText = TranslateLater("„%1$s“ ist erschienen, F6 wechselt dorthin.");

}  // namespace

std::string ListOf(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string list = names.back();
  if (names.size() >= 2) list = TranslatedWith(kLastTwoText, {names[names.size() - 2], list});
  for (std::size_t i = names.size() - 2; names.size() > 2 && i-- > 0;) {
    list = TranslatedWith(kListText, {names[i], list});
  }
  return list;
}

std::string SwitchedNews(const std::string& window, const std::vector<OnOff>& switched,
                         const std::vector<OnOff>& all) {
  if (switched.empty()) return {};
  const bool allOff =
      std::none_of(all.begin(), all.end(), [](const OnOff& item) { return item.on; });
  if (allOff && switched.size() * 2 > all.size()) return TranslatedWith(kAllOffText, window);
  std::vector<std::string> said;
  said.reserve(switched.size());
  for (const OnOff& item : switched)
    said.push_back(TranslatedWith(item.on ? kOnText : kOffText, item.name));
  return ListOf(said);
}

std::string ShowsNews(const std::string& window, const std::vector<OnOff>& all) {
  std::vector<std::string> on;
  for (const OnOff& item : all) {
    if (item.on) on.push_back(item.name);
  }
  if (on.empty()) return TranslatedWith(kAllOffText, window);
  return TranslatedWith(kShowsText, {window, ListOf(on)});
}

std::string AppearedNews(const std::string& window) {
  return TranslatedWith(kAppearedText, window);
}

}  // namespace toolkit::core
