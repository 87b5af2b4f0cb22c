// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The reader of the definitions' JSON: the values it takes, in the order the loader sees them,
// and every way a text can be no JSON, each refused with the place where reading stopped.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/Json.h"

namespace {

using toolkit::core::JsonProblem;
using toolkit::core::JsonValue;
using toolkit::core::ParseJson;

JsonValue Parsed(const std::string& text) {
  JsonProblem problem;
  const std::optional<JsonValue> value = ParseJson(text, &problem);
  if (!value) {
    ADD_FAILURE() << text << ": refused at " << problem.offset << ": " << problem.reason;
    return {};
  }
  return *value;
}

TEST(JsonTest, ADefinitionsValuesAreReadWithTheirKinds) {
  const JsonValue v = Parsed(
      R"( {"Left": 801, "Name": "Lampe 1", "Visible": false, "Shown": true, "None": null,
          "Style": ["fsBold"], "Scale": 1.5, "Whole": 8.0, "Big": 1e3, "Low": -2147483648,
          "Huge": 18446744073709551616, "Color": 4294967295} )");
  ASSERT_TRUE(v.IsObject());
  EXPECT_EQ(v.Find("Left")->Whole(), 801);
  EXPECT_EQ(v.Find("Name")->String(), "Lampe 1");
  EXPECT_TRUE(v.Find("Visible")->IsBoolean());
  EXPECT_FALSE(v.Find("Visible")->Boolean());
  EXPECT_TRUE(v.Find("Shown")->Boolean());
  EXPECT_EQ(v.Find("None")->TheKind(), JsonValue::Kind::Null);
  ASSERT_TRUE(v.Find("Style")->IsArray());
  ASSERT_EQ(v.Find("Style")->Size(), 1U);
  EXPECT_EQ(v.Find("Style")->Items()[0].String(), "fsBold");
  EXPECT_DOUBLE_EQ(v.Find("Scale")->Fraction(), 1.5);
  // Written with a point or an exponent, a number is no whole one, whatever its value.
  EXPECT_TRUE(v.Find("Whole")->IsFraction());
  EXPECT_DOUBLE_EQ(v.Find("Whole")->Fraction(), 8.0);
  EXPECT_DOUBLE_EQ(v.Find("Big")->Fraction(), 1000.0);
  EXPECT_EQ(v.Find("Low")->Whole(), -2147483648LL);
  // Beyond 64 bits a whole number is kept as a fraction is, so no check mistakes it for a small
  // one.
  EXPECT_TRUE(v.Find("Huge")->IsFraction());
  EXPECT_EQ(v.Find("Color")->Whole(), 4294967295LL);
  EXPECT_EQ(v.Find("Missing"), nullptr);
  EXPECT_EQ(v.Find("Left")->Find("Left"), nullptr);
}

TEST(JsonTest, MembersComeSortedByKeyTheLastOfARepeatedKeyKept) {
  const JsonValue v = Parsed(R"({"Top": 1, "Left": 2, "ClientWidth": 3, "Left": 4, "a": 5})");
  EXPECT_EQ(v.Keys(), (std::vector<std::string>{"ClientWidth", "Left", "Top", "a"}));
  ASSERT_EQ(v.Items().size(), 4U);
  EXPECT_EQ(v.Items()[1].Whole(), 4);
  EXPECT_EQ(v.Items()[2].Whole(), 1);
}

TEST(JsonTest, EscapesBecomeTheirCharactersInUtf8) {
  const JsonValue v =
      Parsed(R"(["\"\\\/\b\f\n\r\t", "\u00f6", "\u20AC", "\ud83d\ude00", "gelöst", "\u0041"])");
  ASSERT_EQ(v.Size(), 6U);
  EXPECT_EQ(v.Items()[0].String(), "\"\\/\b\f\n\r\t");
  EXPECT_EQ(v.Items()[1].String(), "\xC3\xB6");
  EXPECT_EQ(v.Items()[2].String(), "\xE2\x82\xAC");
  EXPECT_EQ(v.Items()[3].String(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(v.Items()[4].String(), "gelöst");
  EXPECT_EQ(v.Items()[5].String(), "A");
}

TEST(JsonTest, TextThatIsNoJsonIsRefusedWhereReadingStopped) {
  struct Case {
    const char* text;
    std::size_t offset;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 3},
      {R"({"class": "TForm1", )", 20},
      {R"({"a": 1,})", 8},
      {R"([1, 2,])", 6},
      {R"({"a" 1})", 5},
      {R"({a: 1})", 1},
      {R"({"a": 1} x)", 9},
      {R"("open)", 5},
      {"\"a\tb\"", 2},
      {R"("\x")", 2},
      {R"("\u12G4")", 5},
      {R"("\ud83d")", 7},
      {R"("\ude00")", 7},
      {"01", 1},
      {"-", 1},
      {"1.", 2},
      {"1e", 2},
      {"tru", 0},
      {"nul", 0},
      {"+1", 0},
  };
  for (const Case& c : cases) {
    JsonProblem problem;
    EXPECT_FALSE(ParseJson(c.text, &problem)) << c.text;
    EXPECT_EQ(problem.offset, c.offset) << c.text << ": " << problem.reason;
    EXPECT_FALSE(problem.reason.empty()) << c.text;
  }
  // Nesting deep enough to run a stack out stops at the first level too deep.
  JsonProblem problem;
  EXPECT_FALSE(ParseJson(std::string(100, '[') + std::string(100, ']'), &problem));
  EXPECT_EQ(problem.offset, 65U) << problem.reason;
  EXPECT_TRUE(ParseJson(std::string(60, '[') + std::string(60, ']')));
  EXPECT_TRUE(ParseJson("{}"));
  EXPECT_TRUE(ParseJson(" [ ] "));
}

}  // namespace
