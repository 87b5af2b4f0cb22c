// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Lampenring: light the lamps of the ring, then build the patterns of the second disc.
#include "main/CommandLine.h"
#include "toolkit/Forms.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"

int main(int argc, char* argv[]) {
  using toolkit::Application;
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) return *answered;
  toolkit::RequireDerivedFormResource = true;
  Application->Title = "Lampenring";
  Application->SingleInstanceEnabled = true;
  Application->Initialize();
  Application->CreateForm(unit1::Form1);
  Application->CreateForm(unit2::Form2);
  Application->Run();
  return 0;
}
