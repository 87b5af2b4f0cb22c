// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A form's texts in the language of the run. The window definitions hold the game's own German,
// laid out for it: boxes the size of their texts, stacked where the design stacks them. Built in
// another language, each caption, hint and reader's name goes through the catalogue, and a block
// of stacked texts whose words changed is laid out anew: every text centred where its stored box
// was centred, its box the size of the new words, its lines broken anew where they are too wide,
// the block moved up or down as little as it takes, all of it on the free part of the disc (off
// every lamp and the outline, off the other texts), and only where nothing else fits, in a
// smaller size. The game's German keeps every stored box as it is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Graphics.h"
#include "toolkit/core/Geometry.h"

namespace toolkit {
class TForm;
}

namespace toolkit::core {

// Translates the texts a form's definition gave it and fits them: captions of the controls that
// are shown (a hidden button's never is), hints, and the names screen readers say.
void TranslateForm(TForm& form);

// A text's words in lines no wider than `width` pixels as `measure` has them: broken at its line
// breaks, and at spaces where a line would be wider. Nothing when a single word is wider.
[[nodiscard]] std::optional<std::vector<std::string>> BreakLines(
    std::string_view text, int width, const std::function<int(const std::string&)>& measure);

// Which of a form's pixels texts may take: those of its disc's fill (the bottom shape's) that no
// shape above it paints. Rows of `size.width`, row by row.
class FreeArea {
 public:
  FreeArea(TSize size, std::vector<bool> free);
  [[nodiscard]] TSize Size() const { return size_; }
  [[nodiscard]] bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < size_.width && y < size_.height && free_.at(Index(x, y));
  }
  // Takes a rectangle away, as a text placed there does.
  void Take(const TRect& area);
  // The run of free pixels in every row of [top, bottom) that holds column `x`, as [left,
  // right); empty (left == right) where `x` is taken in one of those rows.
  [[nodiscard]] std::pair<int, int> RunThrough(int x, int top, int bottom) const;

 private:
  [[nodiscard]] std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width) +
           static_cast<std::size_t>(x);
  }
  void FindRuns();
  TSize size_;
  std::vector<bool> free_;
  // For each free pixel, where its row's run starts and ends.
  std::vector<int> run_left_;
  std::vector<int> run_right_;
};
[[nodiscard]] FreeArea FreeAreaOf(const TForm& form);

}  // namespace toolkit::core
