// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A game that cannot start says why in one line of its own and ends with exit code 1: without a
// display it can reach, and with a window definition that cannot be used. Never Qt's abort, never
// a trail of Qt's own warnings before the line that matters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/Layout.h"
#include "support/X11Session.h"

namespace {

using testing_support::Process;

struct Ended {
  int code = -1;
  std::vector<std::string> lines;
  std::string output;
};

Ended RunToTheEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  Process process(argv, env);
  Ended ended;
  ended.code = process.WaitForExit(std::chrono::seconds(60)).value_or(-1);
  ended.output = process.Output();
  std::istringstream in(ended.output);
  for (std::string line; std::getline(in, line);) ended.lines.push_back(line);
  return ended;
}

// A runtime directory as a desktop session has one (the user's own, 0700): without it Qt warns
// on its own line, which is not what these tests are about.
class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lampenring-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    runtime_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(runtime_); }
  std::string runtime_;
};

// A display number that no X server on this machine answers to.
std::string UnusedDisplay() {
  int number = 999;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  // Appended, not concatenated: GCC 12 at -O3 takes ":" + string for an overlapping copy.
  std::string display = ":";
  display += std::to_string(number);
  return display;
}

TEST_F(StartTest, NoDisplayToReachIsOneLineAndExitCodeOne) {
  const std::string display = UnusedDisplay();
  struct Case {
    std::string what;
    std::vector<std::string> unset;
    std::vector<std::string> set;
    std::string line;
  };
  const auto noDisplay = [](const std::string& shown) {
    return "lampenring: no display can be reached (" + shown +
           "): the game needs a graphical desktop.";
  };
  const Case cases[] = {
      {"an X display that is not there",
       {"WAYLAND_DISPLAY"},
       {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"},
       noDisplay("DISPLAY=" + display)},
      {"the same, no platform chosen",
       {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
       {"DISPLAY=" + display},
       noDisplay("DISPLAY=" + display)},
      {"no DISPLAY and no platform at all",
       {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DISPLAY"},
       {},
       noDisplay("DISPLAY=not set")},
      {"a Wayland session without XWayland",
       {"QT_QPA_PLATFORM", "DISPLAY"},
       {"WAYLAND_DISPLAY=wayland-lampenring-none"},
       "lampenring: no X11 display can be reached (DISPLAY is not set): the game needs X11; in a "
       "Wayland session XWayland provides one."},
  };
  for (const Case& c : cases) {
    // Through env(1): the test's own environment cannot lose a variable otherwise.
    std::vector<std::string> argv = {"/usr/bin/env"};
    for (const std::string& name : c.unset) argv.insert(argv.end(), {"-u", name});
    argv.insert(argv.end(), c.set.begin(), c.set.end());
    argv.push_back("XDG_RUNTIME_DIR=" + runtime_);
    argv.emplace_back(LAMPENRING_EXECUTABLE);
    const Ended ended = RunToTheEnd(argv, {});
    EXPECT_EQ(ended.code, 1) << c.what << ":\n" << ended.output;
    ASSERT_EQ(ended.lines.size(), 1U) << c.what << ":\n" << ended.output;
    EXPECT_EQ(ended.lines.front(), c.line) << c.what;
  }
}

// The command line is answered before anything needs a display: usage and version on standard
// output with exit code 0, a wrong option or any word that is no option on standard error with
// the usage and exit code 2, in the player's language as GNU's variables choose it (German under
// C, and where the game has no catalogue), in the catalogue's words. "--" ends the options: alone
// it starts the game (which finds no display here), and a word after it is no option. What the
// player typed is shown with its control characters escaped, so that it cannot change the
// terminal.
TEST_F(StartTest, HelpVersionAndAWrongOptionAreAnsweredAsGnuProgramsDo) {
  using testing_support::ExtraOperandText;
  using testing_support::UnknownOptionText;
  using testing_support::UsageText;
  using testing_support::VersionLines;
  struct Case {
    std::vector<std::string> args;
    std::string lang;
    std::string language;  // LANGUAGE, if any
    int code;
    std::string out;         // standard output, whole
    std::string err;         // standard error, whole
    bool errBegins = false;  // or only how standard error begins
  };
  const std::string version = "lampenring " LAMPENRING_VERSION "\n";
  const Case cases[] = {
      {{"--help"}, "C", "", 0, UsageText("de"), ""},
      {{"-h"}, "en_GB.UTF-8", "", 0, UsageText("en"), ""},
      {{"--help"}, "de_DE.UTF-8", "", 0, UsageText("de"), ""},
      {{"--help"}, "fr_CA.UTF-8", "", 0, UsageText("fr"), ""},
      {{"--help"}, "ja_JP.UTF-8", "", 0, UsageText("de"), ""},
      {{"--version"}, "de_AT.UTF-8", "", 0, version + VersionLines("de"), ""},
      {{"--version"}, "it_IT.UTF-8", "", 0, version + VersionLines("it"), ""},
      {{"--version", "--help"}, "C", "fr", 0, UsageText("de"), ""},
      {{"--help"}, "C.UTF-8", "nl:en", 0, UsageText("nl"), ""},
      {{"--bogus"}, "C", "", 2, "", UnknownOptionText("--bogus", "de") + UsageText("de")},
      {{"--bogus"},
       "es_ES.UTF-8",
       "pl",
       2,
       "",
       UnknownOptionText("--bogus", "pl") + UsageText("pl")},
      {{"-x", "--help"}, "en_GB.UTF-8", "", 2, "", UnknownOptionText("-x", "en") + UsageText("en")},
      {{"--help", "spiel"},
       "de_CH.UTF-8",
       "",
       2,
       "",
       ExtraOperandText("spiel", "de") + UsageText("de")},
      {{"-"}, "en_US.UTF-8", "", 2, "", ExtraOperandText("-", "en") + UsageText("en")},
      {{"--help", "--"}, "C", "", 0, UsageText("de"), ""},
      {{"--", "--help"}, "C", "", 2, "", ExtraOperandText("--help", "de") + UsageText("de")},
      {{"--\x1b[31mRED"},
       "C",
       "",
       2,
       "",
       UnknownOptionText("--\\033[31mRED", "de") + UsageText("de")},
      // CSI as the single character U+009B, and bytes that are no UTF-8 at all.
      {{"--a\xc2\x9b"
        "2J\xff"},
       "C",
       "",
       2,
       "",
       UnknownOptionText("--a\\302\\2332J\\377", "de") + UsageText("de")},
      {{"--größe\\n"},
       "de_DE.UTF-8",
       "",
       2,
       "",
       UnknownOptionText("--größe\\\\n", "de") + UsageText("de")},
      // Alone, "--" starts the game, which says why it cannot.
      {{"--"}, "C", "", 1, "", "lampenring: no display can be reached (DISPLAY=not set)", true},
  };
  const auto run = [&](const Case& c, const char* keep) {
    // The other stream to /dev/null: each is read on its own.
    std::string command = "exec \"$0\" \"$@\" ";
    command += keep == std::string("out") ? "2>/dev/null" : "2>&1 >/dev/null";
    std::vector<std::string> argv = {"/usr/bin/env",    "-u", "DISPLAY",  "-u",
                                     "WAYLAND_DISPLAY", "-u", "LC_ALL",   "-u",
                                     "LC_MESSAGES",     "-u", "LANGUAGE", "LANG=" + c.lang};
    if (!c.language.empty()) argv.push_back("LANGUAGE=" + c.language);
    argv.insert(argv.end(), {"/bin/sh", "-c", command, LAMPENRING_EXECUTABLE});
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return RunToTheEnd(argv, {});
  };
  for (const Case& c : cases) {
    const std::string what = testing::PrintToString(c.args) + " in " + c.lang + " " + c.language;
    const Ended out = run(c, "out");
    const Ended err = run(c, "err");
    EXPECT_EQ(out.code, c.code) << what << ":\n" << out.output << err.output;
    EXPECT_EQ(out.output, c.out) << what;
    if (c.errBegins) {
      EXPECT_EQ(err.output.rfind(c.err, 0), 0U) << what << " wrote to standard error:\n"
                                                << err.output;
    } else {
      EXPECT_EQ(err.output, c.err) << what;
    }
  }
  // German is the game's own: the catalogue gives it no other words.
  EXPECT_EQ(UsageText("de").rfind("Aufruf: lampenring [--help | --version]\n", 0), 0U);
  EXPECT_EQ(UsageText("en").rfind("Usage: lampenring [--help | --version]\n", 0), 0U);
}

// An answer that cannot be written (a full disk, standard output closed) is no answer: exit code
// 1 and one line on standard error that says so, as GNU programs end.
TEST_F(StartTest, AnAnswerThatCannotBeWrittenIsAnError) {
  struct Case {
    std::string option;
    std::string output;  // what standard output is made, as the shell says it
    std::string locale;
    std::string language;  // the one the game speaks in that locale
    std::string reason;    // the C library's, which speaks English
  };
  const Case cases[] = {
      {"--version", ">/dev/full", "en_GB.UTF-8", "en", "No space left on device"},
      {"--help", ">&-", "C", "de", "Bad file descriptor"},
      {"-h", ">/dev/full", "de_DE.UTF-8", "de", "No space left on device"},
  };
  for (const Case& c : cases) {
    const std::string what = c.option + " " + c.output + " in " + c.locale;
    // Standard error into the test's output file, standard output where the case puts it.
    const Ended ended = RunToTheEnd(
        {"/usr/bin/env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "LANG=" + c.locale, "/bin/sh", "-c",
         "exec \"$0\" \"$1\" " + c.output, LAMPENRING_EXECUTABLE, c.option},
        {});
    EXPECT_EQ(ended.code, 1) << what << ":\n" << ended.output;
    std::string line = testing_support::WriteErrorText(c.reason, c.language);
    line.pop_back();  // its newline, which ends the one line
    EXPECT_EQ(ended.lines, std::vector<std::string>{line}) << what;
  }
  // German and English say it each in their own words.
  EXPECT_NE(testing_support::WriteErrorText("x", "en"), testing_support::WriteErrorText("x", "de"));
}

TEST_F(StartTest, ABrokenWindowDefinitionNamesTheDefinitionAndTheKey) {
  struct Case {
    std::string form;  // the form class, and with it the definition broken_forms embeds
    std::string key;   // as the line names it; empty where the whole definition is missing
    std::string problem;
  };
  const Case cases[] = {
      {"TMalformed", "at offset 58", "malformed JSON"},
      {"TUnknownProperty", "controls[0].properties.Colour", "unknown property"},
      {"TUnknownHandler", "controls[0].properties.OnMouseDown",
       "handler Shape1Pressed is not published"},
      {"TWrongHandler", "controls[0].properties.OnClick", "needs a notify handler"},
      {"TUnknownClass", "controls[0].class", "unknown control class TEdit"},
      {"TMissingControl", "Shape1", "no control has that name"},
      {"TMissing", "", "no stored window definition is embedded"},
  };
  const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime_};
  for (const Case& c : cases) {
    const Ended ended = RunToTheEnd({LAMPENRING_BROKEN_FORMS, c.form}, env);
    EXPECT_EQ(ended.code, 1) << c.form << ":\n" << ended.output;
    ASSERT_EQ(ended.lines.size(), 1U) << c.form << ":\n" << ended.output;
    const std::string& line = ended.lines.front();
    std::string named = "lampenring: window definition ";
    named += c.form;
    if (!c.key.empty()) named.append(", key ").append(c.key);
    named += ": ";
    EXPECT_EQ(line.rfind(named, 0), 0U) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  }
  // The same program with a sound definition starts quietly: the lines above are the errors'.
  const Ended good = RunToTheEnd({LAMPENRING_BROKEN_FORMS, "TGood"}, env);
  EXPECT_EQ(good.code, 0) << good.output;
  EXPECT_TRUE(good.lines.empty()) << good.output;
}

}  // namespace
