// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Translating a form's texts, and laying out anew the blocks whose words changed.
#include "toolkit/core/TextFit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "toolkit/Forms.h"
#include "toolkit/Translations.h"
#include "toolkit/core/Backend.h"
#include "toolkit/core/Fonts.h"
#include "toolkit/core/Raster.h"

namespace toolkit::core {

namespace {

// How many lines one text may take, and how small a text may get, against its stored height,
// before it is given up on as unfit (it is then shown, as near as it comes, for the tests to
// find).
constexpr int kMostLines = 4;
constexpr double kSmallest = 0.5;
constexpr int kSmallestPixels = 7;

// A shown text of the form: a label's or a button's caption, with what its definition said.
struct Text {
  TControl* control = nullptr;
  TLabel* label = nullptr;
  TButton* button = nullptr;
  TRect stored;
  std::string storedWords;
  std::string words;
  TFontSpec font;

  [[nodiscard]] bool Changed() const { return words != storedWords; }
};

// Where a text of a block went, in which size, in which lines.
struct Placed {
  TRect box;
  TFontSpec font;
  std::vector<std::string> lines;
};

// Texts stacked one below the other read as one block: the next begins below the one before
// (it may touch it) by less than half of that one's height, and the two overlap across.
bool Follows(const TRect& above, const TRect& below) {
  const int gap = below.top - above.bottom;
  const bool across = below.left < above.right && above.left < below.right;
  return across && below.top > above.top && gap <= above.Height() / 2;
}

TFontSpec Sized(TFontSpec font, int pixels) {
  font.Height = -pixels;
  return font;
}

// Widths and line heights as the platform measures them, each asked for once.
class Measurer {
 public:
  int Width(const TFontSpec& font, const std::string& text) {
    const auto key = std::make_pair(Key(font), text);
    const auto found = widths_.find(key);
    if (found != widths_.end()) return found->second;
    const int width = backend::Platform().TextExtent(font, text).width;
    widths_.emplace(key, width);
    return width;
  }
  int LineHeight(const TFontSpec& font) {
    const std::string key = Key(font);
    const auto found = heights_.find(key);
    if (found != heights_.end()) return found->second;
    const int height = backend::Platform().TextExtent(font, "Ag").height;
    heights_.emplace(key, height);
    return height;
  }

 private:
  // What tells a block's fonts apart: face, weight, slant and size.
  static std::string Key(const TFontSpec& font) {
    return font.Name + (font.Bold ? "|b" : "|") + (font.Italic ? "i|" : "|") +
           std::to_string(FontPixelHeight(font));
  }
  std::map<std::pair<std::string, std::string>, int> widths_;
  std::map<std::string, int> heights_;
};

class BlockFit {
 public:
  // The block keeps to the rows [top, bottom): between the blocks above and below it, so that
  // the texts stay in the order and the part of the disc the design gives them.
  BlockFit(std::vector<Text*> texts, FreeArea& area, int top, int bottom)
      : texts_(std::move(texts)), area_(area), top_(top), bottom_(bottom) {
    for (const Text* text : texts_) {
      stored_ = stored_.United(text->stored);
      tallest_ = std::max(tallest_, FontPixelHeight(text->font));
    }
  }

  // Lays the block out and takes its place from the free area.
  void Apply() {
    std::vector<Placed> placed;
    bool fits = false;
    // One pixel smaller at a time, the block's texts together, so that they stay alike.
    const int smallest = std::max(kSmallestPixels, static_cast<int>(tallest_ * kSmallest));
    for (int tallest = tallest_; tallest >= smallest && !fits; --tallest) {
      fits = Fit(tallest, placed);
    }
    if (!fits) Unfit(smallest, placed);
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      Text& text = *texts_.at(i);
      const Placed& where = placed.at(i);
      text.control->SetBounds(where.box.left, where.box.top, where.box.Width(), where.box.Height());
      if (text.label != nullptr) {
        if (!(where.font == text.font)) text.label->SetFont(where.font);
        text.label->SetLines(where.lines);
      } else {
        if (!(where.font == text.font)) text.button->SetFont(where.font);
        text.button->SetLines(where.lines);
      }
      area_.Take(where.box);
    }
  }

 private:
  // The fonts of the block with the tallest of them `tallest` pixels high.
  [[nodiscard]] TFontSpec FontFor(const Text& text, int tallest) const {
    const int pixels = FontPixelHeight(text.font);
    if (tallest == tallest_) return text.font;
    return Sized(text.font, std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) *
                                                                     tallest / tallest_))));
  }

  // Room beside a label's line for ink past its advance, and below it for marks that reach
  // under the face's descent (an ogonek); a button keeps the room round its caption that its
  // stored box gave the stored caption.
  [[nodiscard]] TSize Padding(const Text& text) {
    // (Bold letters drawn by GDI reach up to two pixels past their advance at 13 pixels.)
    if (text.button == nullptr) return {(FontPixelHeight(text.font) + 5) / 6, 0};
    const int width = measure_.Width(text.font, text.storedWords);
    const int height = measure_.LineHeight(text.font);
    return {std::max(4, (text.stored.Width() - width) / 2),
            std::max(1, (text.stored.Height() - height) / 2)};
  }

  // Below a label's last line: what a mark under a letter takes past the face's descent.
  [[nodiscard]] static int Below(const Text& text, const TFontSpec& font) {
    return text.label == nullptr ? 0 : std::max(1, FontPixelHeight(font) / 8);
  }

  // The block in fonts of `tallest` pixels, with its top as near to the stored one's as it can
  // be: true when every text found room.
  bool Fit(int tallest, std::vector<Placed>& placed) {
    int height = 0;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const TFontSpec font = FontFor(*texts_.at(i), tallest);
      height += measure_.LineHeight(font) + 2 * Padding(*texts_.at(i)).height +
                Below(*texts_.at(i), font);
      if (i + 1 < texts_.size()) height += Gap(i);
    }
    const int centre = (stored_.top + stored_.bottom) / 2;
    const int first = centre - height / 2;
    for (int step = 0; step <= 2 * (bottom_ - top_); ++step) {
      const int top = first + ((step % 2 == 0) ? step / 2 : -(step + 1) / 2);
      if (top < top_ || top >= bottom_) continue;
      if (PlaceAt(top, tallest, placed, /*anywhere=*/false)) return true;
    }
    return false;
  }

  // The block where it was, in the smallest size, whether or not that is free.
  void Unfit(int tallest, std::vector<Placed>& placed) {
    PlaceAt(std::max(0, stored_.top), tallest, placed, /*anywhere=*/true);
  }

  // The gap the definition left below text i, if any.
  [[nodiscard]] int Gap(std::size_t i) const {
    return std::max(0, texts_.at(i + 1)->stored.top - texts_.at(i)->stored.bottom);
  }

  bool PlaceAt(int top, int tallest, std::vector<Placed>& placed, bool anywhere) {
    placed.clear();
    int y = top;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const Text& text = *texts_.at(i);
      const TFontSpec font = FontFor(text, tallest);
      const TSize pad = Padding(text);
      const int line = measure_.LineHeight(font);
      const int centre = (text.stored.left + text.stored.right) / 2;
      const auto width = [&](const std::string& words) { return measure_.Width(font, words); };
      std::optional<Placed> found;
      for (int lines = 1; lines <= kMostLines && !found; ++lines) {
        const int bottom = y + lines * line + 2 * pad.height + Below(text, font);
        std::pair<int, int> run = {0, area_.Size().width};
        if (!anywhere) {
          if (bottom > bottom_) return false;
          run = area_.RunThrough(centre, y, bottom);
        }
        const int room = run.second - run.first - 2 * pad.width;
        if (room <= 0) continue;
        std::optional<std::vector<std::string>> broken = BreakLines(text.words, room, width);
        if (!broken || static_cast<int>(broken->size()) > lines) {
          if (anywhere && lines == kMostLines) broken = std::vector<std::string>{text.words};
          if (!broken || static_cast<int>(broken->size()) > lines) continue;
        }
        int widest = 0;
        for (const std::string& words : *broken) widest = std::max(widest, width(words));
        const int boxWidth = widest + 2 * pad.width;
        const int left = std::clamp(centre - boxWidth / 2, run.first,
                                    std::max(run.first, run.second - boxWidth));
        const int boxHeight =
            static_cast<int>(broken->size()) * line + 2 * pad.height + Below(text, font);
        found = Placed{TRect::At({left, y}, {boxWidth, boxHeight}), font, std::move(*broken)};
      }
      if (!found) return false;
      y = found->box.bottom + (i + 1 < texts_.size() ? Gap(i) : 0);
      placed.push_back(std::move(*found));
    }
    return true;
  }

  std::vector<Text*> texts_;
  FreeArea& area_;
  int top_;
  int bottom_;
  Measurer measure_;
  TRect stored_;
  int tallest_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The free area

FreeArea::FreeArea(TSize size, std::vector<bool> free) : size_(size), free_(std::move(free)) {
  FindRuns();
}

void FreeArea::FindRuns() {
  run_left_.assign(free_.size(), 0);
  run_right_.assign(free_.size(), 0);
  for (int y = 0; y < size_.height; ++y) {
    int x = 0;
    while (x < size_.width) {
      if (!free_.at(Index(x, y))) {
        ++x;
        continue;
      }
      int end = x;
      while (end < size_.width && free_.at(Index(end, y))) ++end;
      for (int i = x; i < end; ++i) {
        run_left_.at(Index(i, y)) = x;
        run_right_.at(Index(i, y)) = end;
      }
      x = end;
    }
  }
}

void FreeArea::Take(const TRect& area) {
  const TRect inside = area.Intersected({0, 0, size_.width, size_.height});
  for (int y = inside.top; y < inside.bottom; ++y) {
    for (int x = inside.left; x < inside.right; ++x) free_.at(Index(x, y)) = false;
  }
  FindRuns();
}

std::pair<int, int> FreeArea::RunThrough(int x, int top, int bottom) const {
  int left = 0;
  int right = size_.width;
  for (int y = top; y < bottom; ++y) {
    if (!At(x, y)) return {x, x};
    left = std::max(left, run_left_.at(Index(x, y)));
    right = std::min(right, run_right_.at(Index(x, y)));
  }
  return {left, right};
}

FreeArea FreeAreaOf(const TForm& form) {
  const TSize size{form.GetClientWidth(), form.GetClientHeight()};
  std::vector<bool> free(static_cast<std::size_t>(size.width) *
                         static_cast<std::size_t>(size.height));
  bool disc = true;
  for (const TControl* control : form.Controls()) {
    const auto* shape = dynamic_cast<const TShape*>(control);
    if (shape == nullptr || !shape->GetVisible()) continue;
    const TRect box = shape->BoundsRect();
    const ShapeLayout layout =
        LayoutShape(box.Size(), std::max(shape->Pen.GetWidth(), 0), shape->GetShape());
    const TRect inside = box.Intersected({0, 0, size.width, size.height});
    for (int y = inside.top; y < inside.bottom; ++y) {
      for (int x = inside.left; x < inside.right; ++x) {
        const ShapePart part = layout.At(x - box.left, y - box.top);
        if (part == ShapePart::Clear) continue;
        // The bottom shape is the disc: its fill is free. Whatever any shape above it paints
        // (a lamp, pen or fill) is not.
        free.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                static_cast<std::size_t>(x)) = disc && part == ShapePart::Fill;
      }
    }
    disc = false;
  }
  return FreeArea(size, std::move(free));
}

// ---------------------------------------------------------------------------------------------
// Breaking lines

std::optional<std::vector<std::string>> BreakLines(
    std::string_view text, int width, const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (true) {
    const std::size_t end = rest.find('\n');
    const std::string_view paragraph = rest.substr(0, end);
    std::string line;
    std::string_view words = paragraph;
    while (!words.empty()) {
      const std::size_t space = words.find(' ');
      const std::string word(words.substr(0, space));
      words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (measure(longer) <= width) {
        line = longer;
        continue;
      }
      if (line.empty() || measure(word) > width) return std::nullopt;
      lines.push_back(line);
      line = word;
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

// ---------------------------------------------------------------------------------------------
// The form

void TranslateForm(TForm& form) {
  if (!form.GetAccessibleName().empty()) {
    form.SetAccessibleName(Translated(form.GetAccessibleName()));
  }
  std::vector<Text> texts;
  for (TControl* control : form.Controls()) {
    if (!control->GetHint().empty()) control->SetHint(Translated(control->GetHint()));
    if (!control->GetAccessibleName().empty()) {
      control->SetAccessibleName(Translated(control->GetAccessibleName()));
    }
    // A control the definition hides shows its caption to no one (the board's hidden buttons).
    if (!control->GetVisible()) continue;
    Text text;
    text.control = control;
    text.stored = control->BoundsRect();
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      text.label = label;
      text.storedWords = label->GetCaption();
      text.font = label->GetFont();
    } else if (auto* button = dynamic_cast<TButton*>(control)) {
      text.button = button;
      text.storedWords = button->GetCaption();
      text.font = button->GetFont();
    } else {
      continue;
    }
    if (text.storedWords.empty()) continue;
    text.words = Translated(text.storedWords);
    if (text.label != nullptr) {
      text.label->SetCaption(text.words);
    } else {
      text.button->SetCaption(text.words);
    }
    texts.push_back(std::move(text));
  }

  // The blocks, top to bottom as the definition stacks them.
  std::vector<std::vector<Text*>> blocks;
  for (Text& text : texts) {
    if (!blocks.empty() && Follows(blocks.back().back()->stored, text.stored)) {
      blocks.back().push_back(&text);
    } else {
      blocks.push_back({&text});
    }
  }
  std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) {
    return a.front()->stored.top < b.front()->stored.top;
  });
  const bool anyChanged =
      std::any_of(texts.begin(), texts.end(), [](const Text& t) { return t.Changed(); });
  if (!anyChanged) return;

  // A block that keeps its words keeps its boxes, and the others keep off them.
  FreeArea area = FreeAreaOf(form);
  for (const std::vector<Text*>& block : blocks) {
    if (std::none_of(block.begin(), block.end(), [](const Text* t) { return t->Changed(); })) {
      for (const Text* text : block) area.Take(text->stored);
    }
  }
  int above = 0;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    std::vector<Text*>& block = blocks.at(k);
    const int below =
        k + 1 < blocks.size() ? blocks.at(k + 1).front()->stored.top : form.GetClientHeight();
    if (std::any_of(block.begin(), block.end(), [](const Text* t) { return t->Changed(); })) {
      BlockFit(block, area, above, below).Apply();
    }
    for (const Text* text : block) above = std::max(above, text->control->BoundsRect().bottom);
  }
}

}  // namespace toolkit::core
