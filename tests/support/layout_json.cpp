// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Writes what the C++ suites know of the game (support/Layout.h, support/Places.h) as JSON, for
// the suites in other languages: they read these numbers and texts instead of a copy.
//   layout_json OUTPUT.json
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Layout.h"
#include "support/Places.h"

namespace {

using testing_support::Point;

nlohmann::json Of(Point p) {
  return {p.x, p.y};
}

template <class Points>
nlohmann::json All(const Points& points) {
  nlohmann::json all = nlohmann::json::array();
  for (const Point p : points) all.push_back(Of(p));
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  namespace ts = testing_support;
  if (argc != 2) {
    std::cerr << "usage: layout_json OUTPUT.json\n";
    return 2;
  }
  nlohmann::json texts = {{"boardTitle", ts::kBoardTitle},
                          {"patternTitle", ts::kPatternTitle},
                          {"messageTitle", ts::kMessageTitle}};
  // The messages for every count of presses a game can show, indexed by the count.
  nlohmann::json allLit = nlohmann::json::array({nullptr});
  nlohmann::json graded = nlohmann::json::array({nullptr});
  for (int klick = 1; klick <= 100; ++klick) {
    allLit.push_back(ts::AllLitText(klick));
    graded.push_back(ts::GradedText(klick));
  }
  texts["allLitText"] = allLit;
  texts["gradedText"] = graded;
  // What a reader reads in each language the game speaks, as the catalogues have it.
  nlohmann::json languages = nlohmann::json::object();
  std::vector<std::string> codes = {"de"};
  for (const toolkit::core::CatalogueData& data : toolkit::core::BuiltInCatalogues()) {
    codes.emplace_back(data.language);
  }
  for (const std::string& code : codes) {
    nlohmann::json lamps = nlohmann::json::array();
    for (int n = 1; n <= 7; ++n) lamps.push_back(ts::Text("Lampe " + std::to_string(n), code));
    nlohmann::json in = {
        {"lamps", lamps},
        {"task", {ts::Text("Schalte mit sieben", code), ts::Text("Klicks alle Lampen an!", code)}},
        {"ende", ts::Text("Ende", code)},
        {"patternName", ts::Text("Muster", code)},
        {"newPattern", ts::Text("neues Muster", code)},
        {"messageTitle", ts::MessageTitle(code)}};
    nlohmann::json lit = nlohmann::json::array({nullptr});
    for (int klick = 1; klick <= 100; ++klick) lit.push_back(ts::AllLitText(klick, code));
    in["allLitText"] = lit;
    languages[code] = in;
  }
  texts["languages"] = languages;
  const nlohmann::json colours = {
      {"outline", ts::kOutline},       {"lampOutline", ts::kLampOutline},
      {"lampOff", ts::kLampOff},       {"lampOn", ts::kLampOn},
      {"boardGreen", ts::kBoardGreen}, {"patternBeige", ts::kPatternBeige}};
  const nlohmann::json places = {
      {"boardLamps", All(ts::kBoardLamps)},
      {"patternLamps", All(ts::kPatternLamps)},
      {"ende", Of(ts::kEnde)},
      {"boardFreeDisc", Of(ts::kBoardFreeDisc)},
      {"patternFreeDisc", Of(ts::kPatternFreeDisc)},
      {"newPattern", Of(ts::kNewPattern)},
      {"allLitMessage", {ts::kAllLitMessage.x, ts::kAllLitMessage.y}},
      {"gradedMessage", {ts::kGradedMessage.x, ts::kGradedMessage.y}},
      {"practiceMessage", {ts::kPracticeMessage.x, ts::kPracticeMessage.y}},
      {"patternDiscWidth", ts::kPatternDiscWidth}};
  std::ofstream out(argv[1]);
  out << nlohmann::json{{"texts", texts}, {"colours", colours}, {"places", places}}.dump(2) << '\n';
  out.close();
  if (!out) {
    std::cerr << "layout_json: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
