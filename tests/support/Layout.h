// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What the tests know of the game's layout and messages, independent of the game's code, once
// for the form tests and the end-to-end tests alike.
#pragma once

#include <string>

namespace testing_support {

// The titles the window system knows the game's windows by: the board stands for the whole game
// in task bars; the pattern disc keeps its form's caption.
inline constexpr const char* kBoardTitle = "Lampenring";
inline constexpr const char* kPatternTitle = "Form2";
inline constexpr const char* kMessageTitle = "Information";

// Where the messages stand: their frame's top-left relative to the window they belong to.
struct Offset {
  int x;
  int y;
};
inline constexpr Offset kAllLitMessage = {110, 405};    // below the board
inline constexpr Offset kGradedMessage = {250, 405};    // below the pattern disc
inline constexpr Offset kPracticeMessage = {150, 405};  // the long one, further left
// The pattern disc stands this far left of the board, which starts at the middle of the screen.
inline constexpr int kPatternDiscWidth = 420;

// The message after all seven lamps are lit with `klick` presses.
inline std::string AllLitText(int klick) {
  return "Prima, mit " + std::to_string(klick) + " Klicks gelöst!";
}

// The message for a pattern matched with `klick` presses, and where it stands.
inline std::string GradedText(int klick) {
  const std::string n = std::to_string(klick);
  if (klick == 1) return "Gut gemacht, aber das war schon sehr einfach, oder?";
  if (klick < 4) return "Super, du hast die Aufgabe mit " + n + " Klicks gelöst!";
  if (klick < 7) return "Gut, du hast die Aufgabe mit " + n + " Klicks gelöst!";
  if (klick < 15) return "OK, du hast die Aufgabe mit " + n + " Klicks gelöst!";
  return "Mir scheint, da fehlt noch etwas Übung, aber du hast die Aufgabe mit " + n +
         " Klicks gelöst!";
}
inline Offset GradedOffset(int klick) {
  return klick < 15 ? kGradedMessage : kPracticeMessage;
}

}  // namespace testing_support
