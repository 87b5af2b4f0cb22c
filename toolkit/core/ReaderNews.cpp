// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The words a screen reader is told of its own accord: all of them here, German, whole.
#include "toolkit/core/ReaderNews.h"

#include <algorithm>

namespace toolkit::core {

namespace {

// A control that is on now / off now.
constexpr std::string_view kOnText = "%1$s an";
constexpr std::string_view kOffText = "%1$s aus";
// The last two names of a list, and any name before them with what follows it.
constexpr std::string_view kLastTwoText = "%1$s und %2$s";
constexpr std::string_view kListText = "%1$s, %2$s";
// Every one of the window's controls off.
constexpr std::string_view kAllOffText = "%1$s: alle aus";
// The window's controls that are on: a list of their names.
constexpr std::string_view kShowsText = "%1$s: %2$s an";
constexpr std::string_view kAppearedText = "„%1$s“ ist erschienen, F6 wechselt dorthin.";

}  // namespace

std::string Fill(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // %N$s, N from 1 to 9.
    if (pattern[i] == '%' && i + 3 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9' && pattern[i + 2] == '$' && pattern[i + 3] == 's') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < values.size()) {
        out += values[n];
        i += 3;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string ListOf(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string list = names.back();
  if (names.size() >= 2) list = Fill(kLastTwoText, {names[names.size() - 2], list});
  for (std::size_t i = names.size() - 2; names.size() > 2 && i-- > 0;) {
    list = Fill(kListText, {names[i], list});
  }
  return list;
}

std::string SwitchedNews(const std::string& window, const std::vector<OnOff>& switched,
                         const std::vector<OnOff>& all) {
  if (switched.empty()) return {};
  const bool allOff =
      std::none_of(all.begin(), all.end(), [](const OnOff& item) { return item.on; });
  if (allOff && switched.size() * 2 > all.size()) return Fill(kAllOffText, {window});
  std::vector<std::string> said;
  said.reserve(switched.size());
  for (const OnOff& item : switched)
    said.push_back(Fill(item.on ? kOnText : kOffText, {item.name}));
  return ListOf(said);
}

std::string ShowsNews(const std::string& window, const std::vector<OnOff>& all) {
  std::vector<std::string> on;
  for (const OnOff& item : all) {
    if (item.on) on.push_back(item.name);
  }
  if (on.empty()) return Fill(kAllOffText, {window});
  return Fill(kShowsText, {window, ListOf(on)});
}

std::string AppearedNews(const std::string& window) {
  return Fill(kAppearedText, {window});
}

}  // namespace toolkit::core
