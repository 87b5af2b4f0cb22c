// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a screen reader is told of its own accord, not only of the focused control: what a press
// changed, a window that appeared, what a window of things only shown shows now, in the
// player's language. The words are whole sentences of the catalogues with numbered placeholders
// (%1$s, %2$s, as gettext writes them), each written once, in ReaderNews.cpp; a list of names is
// put together by two sentences of its own, so that a language can order it its way.
#pragma once

#include <string>
#include <vector>

namespace toolkit::core {

// A control that is on or off, by the name a reader knows it by.
struct OnOff {
  std::string name;
  bool on = false;
};

// "A, B und C": the names in the order given.
[[nodiscard]] std::string ListOf(const std::vector<std::string>& names);

// What switched, in the order given: "Lampe 1 an, Lampe 2 an und Lampe 7 an"; where that left
// every one of the window's controls off after most of them switched (the window was cleared),
// "Lampenring: alle aus".
[[nodiscard]] std::string SwitchedNews(const std::string& window,
                                       const std::vector<OnOff>& switched,
                                       const std::vector<OnOff>& all);

// What a window of controls that are only shown shows now: "Muster: Lampe 1, Lampe 4 und
// Lampe 6 an" (or that all are off).
[[nodiscard]] std::string ShowsNews(const std::string& window, const std::vector<OnOff>& all);

// A window of the program appeared beside the one the keys are in: "„Muster“ ist erschienen, F6
// wechselt dorthin."
[[nodiscard]] std::string AppearedNews(const std::string& window);

}  // namespace toolkit::core
