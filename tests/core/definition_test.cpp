// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Window definitions: every way one can be wrong stops with a message that names the definition
// and the key; a good one builds its controls in order and binds its handlers by name.
#include <gtest/gtest.h>

#include <string>

#include "core/FakePlatform.h"
#include "toolkit/Forms.h"
#include "toolkit/core/Names.h"

namespace {

using namespace toolkit;  // NOLINT(google-build-using-namespace)

// The form the definitions here are loaded into: one shape, one label and a handler of each kind.
// The handlers only count their runs, so a test can tell which one was bound. Both controls are
// published, and a published field without its control is an error, so even a definition that is
// only about a form property has to bring the shape and the label.
class TProbeForm : public TForm {
 public:
  using TForm::TForm;
  // Has to equal the "class" at the top of the definition; one written for another class, such as
  // TForm9, is refused.
  [[nodiscard]] std::string_view ClassName() const override { return "TProbeForm"; }
  TShape* Shape1 = nullptr;
  TLabel* Label1 = nullptr;
  int created = 0;
  int pressed = 0;
  int clicked = 0;
  void FormCreate(TObject* /*Sender*/) {
    ++created;
    EXPECT_NE(Shape1, nullptr) << "controls exist before the creation handler runs";
  }
  // Counts a press of any button, so the tests may use the right one as well as the left.
  void Shape1MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                       int /*X*/, int /*Y*/) {
    ++pressed;
  }
  void Label1Click(TObject* /*Sender*/) { ++clicked; }

 protected:
  // The names given here are the ones a definition can refer to. A handler's signature counts as
  // well as its name: Label1Click is published, yet OnMouseDown refuses it because it is no mouse
  // button handler.
  void Publish(TPublisher& p) override {
    p.Field("Shape1", Shape1);
    p.Field("Label1", Label1);
    p.Method("FormCreate", &TProbeForm::FormCreate);
    p.Method("Shape1MouseDown", &TProbeForm::Shape1MouseDown);
    p.Method("Label1Click", &TProbeForm::Label1Click);
  }
};

// A complete control as it stands in the "controls" list. Definitions join it to kLabel with a
// comma, and its place in that list gives the index in error keys such as controls[1].name.
const std::string kShape =
    R"({"class": "TShape", "name": "Shape1", "properties": {"Width": 10, "Height": 10,
        "OnMouseDown": "Shape1MouseDown"}})";
const std::string kLabel =
    R"({"class": "TLabel", "name": "Label1", "properties": {"Caption": "x", "OnClick": "Label1Click"}})";

// Both arguments are pasted in as raw JSON, without their outer braces or brackets. An empty
// string is allowed and gives {} or []; several controls need their commas from the caller.
std::string Definition(const std::string& properties, const std::string& controls) {
  return R"({"class": "TProbeForm", "properties": {)" + properties + R"(}, "controls": [)" +
         controls + "]}";
}

class DefinitionTest : public ::testing::Test {
 protected:
  // The platform is put back first, then the application is initialised, and only then is the form
  // made, so that it meets nothing left over from the test before. The form is not loaded yet:
  // each test brings its own definition.
  void SetUp() override {
    core_testing::FakePlatform::Get().Reset();
    Application->Initialize();
    form_ = std::make_unique<TProbeForm>(nullptr);
  }
  std::unique_ptr<TProbeForm> form_;
};

TEST_F(DefinitionTest, AGoodDefinitionBuildsControlsInOrderAndBindsHandlers) {
  // The second argument is the name the definition goes by in error messages.
  form_->LoadDefinition(Definition(R"("ClientWidth": 50, "ClientHeight": 40, "Color": "clYellow",
                    "OnCreate": "FormCreate")",
                                   kShape + "," + kLabel),
                        "probe");
  EXPECT_EQ(form_->created, 1);
  ASSERT_NE(form_->Shape1, nullptr);
  ASSERT_NE(form_->Label1, nullptr);
  EXPECT_EQ(form_->GetClientWidth(), 50);
  EXPECT_EQ(form_->GetColor(), clYellow);
  EXPECT_EQ(form_->Label1->GetCaption(), "x");
  EXPECT_EQ(form_->FindComponent("shape1"), form_->Shape1) << "names compare without case";
  EXPECT_EQ(form_->FindComponent("SHAPE1"), form_->Shape1);
  EXPECT_EQ(form_->FindComponent("Shape2"), nullptr);
  // Called on the control directly, without a window event, so this checks the binding from the
  // definition alone and not the search for the control under the pointer.
  form_->Shape1->MouseDown(mbRight, 0, 1, 1);
  EXPECT_EQ(form_->pressed, 1);
  form_->Label1->Click();
  EXPECT_EQ(form_->clicked, 1);
  // Creation order is stacking order: the label, created later, lies above the shape.
  ASSERT_EQ(form_->Controls().size(), 2U);
  EXPECT_EQ(form_->Controls().front(), form_->Shape1);
  EXPECT_EQ(form_->Controls().back(), form_->Label1);
  // Moves the label so that it overlaps the lower right of the 10 by 10 shape: (6, 6) lies in both
  // and goes to the label on top, (2, 2) lies in the shape alone.
  form_->Label1->SetBounds(5, 5, 10, 10);
  EXPECT_EQ(form_->ControlAtPos({6, 6}), form_->Label1);
  EXPECT_EQ(form_->ControlAtPos({2, 2}), form_->Shape1);
}

// Every value the toolkit declares for a property can be stored: each table's names load, and
// give back the value they stand for.
TEST_F(DefinitionTest, EveryNamedValueOfATableLoads) {
  // Each round loads into a new form, so a value left by the round before cannot pass for the one
  // just loaded. The name is put between quotes by hand, as in "Color": "clYellow", because
  // Definition takes raw JSON.
  for (const auto& [name, value] : core::kPositions.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(
        Definition(R"("Position": ")" + std::string(name) + "\"", kShape + "," + kLabel), "probe");
    EXPECT_EQ(form.GetPosition(), value) << name;
  }
  for (const auto& [name, value] : core::kBorderStyles.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(
        Definition(R"("BorderStyle": ")" + std::string(name) + "\"", kShape + "," + kLabel),
        "probe");
    EXPECT_EQ(form.GetBorderStyle(), value) << name;
  }
  for (const auto& [name, value] : core::kFormStyles.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(
        Definition(R"("FormStyle": ")" + std::string(name) + "\"", kShape + "," + kLabel), "probe");
    EXPECT_EQ(form.GetFormStyle(), value) << name;
  }
  // Puts the properties on Shape1 and leaves the form's own empty. The shape is written out here
  // instead of using kShape, whose properties are already fixed; the label follows because its
  // field is published too.
  const auto shapeWith = [](const std::string& properties) {
    return Definition("", R"({"class": "TShape", "name": "Shape1", "properties": {)" + properties +
                              "}}," + kLabel);
  };
  for (const auto& [name, value] : core::kShapeTypes.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(shapeWith(R"("Shape": ")" + std::string(name) + "\""), "probe");
    EXPECT_EQ(form.Shape1->GetShape(), value) << name;
  }
  for (const auto& [name, value] : core::kCursors.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(shapeWith(R"("Cursor": ")" + std::string(name) + "\""), "probe");
    EXPECT_EQ(form.Shape1->GetCursor(), value) << name;
  }
  for (const auto& [name, value] : core::kColors.entries) {
    TProbeForm form(nullptr);
    // Brush is an object inside the properties, so the name needs one more closing brace: "Brush":
    // {"Color": "clYellow"}.
    form.LoadDefinition(shapeWith(R"("Brush": {"Color": ")" + std::string(name) + "\"}"), "probe");
    EXPECT_EQ(form.Shape1->Brush.GetColor(), value) << name;
  }
  // The same for the label, with the text going inside its Font object; the three closing braces
  // end Font, the properties and the control.
  const auto labelWith = [](const std::string& font) {
    return Definition(
        "", kShape + R"(, {"class": "TLabel", "name": "Label1", "properties": {"Font": {)" + font +
                "}}}");
  };
  for (const auto& [name, value] : core::kFontQualities.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(labelWith(R"("Quality": ")" + std::string(name) + "\""), "probe");
    EXPECT_EQ(form.Label1->GetFont().Quality, value) << name;
  }
  for (const auto& [name, value] : core::kFontPitches.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(labelWith(R"("Pitch": ")" + std::string(name) + "\""), "probe");
    EXPECT_EQ(form.Label1->GetFont().Pitch, value) << name;
  }
  for (const auto& [name, value] : core::kFontCharSets.entries) {
    TProbeForm form(nullptr);
    form.LoadDefinition(labelWith(R"("CharSet": ")" + std::string(name) + "\""), "probe");
    EXPECT_EQ(form.Label1->GetFont().CharSet, value) << name;
  }
  for (const auto& [name, value] : core::kFontStyles.entries) {
    TProbeForm form(nullptr);
    // Style takes a list, as a font can have several styles at once; here it holds a single name.
    form.LoadDefinition(labelWith(R"("Style": [")" + std::string(name) + "\"]"), "probe");
    const TFontSpec& f = form.Label1->GetFont();
    // The order of these flags has to follow the numbers of the style values, since the loop
    // compares an index with the value. A style numbered 1 must set Italic and leave the other
    // three off, so a name that sets too much fails as well.
    const bool set[] = {f.Bold, f.Italic, f.Underline, f.StrikeOut};
    for (int style = 0; style < 4; ++style) {
      EXPECT_EQ(set[style], style == static_cast<int>(value)) << name << ", style " << style;
    }
  }
}

// One faulty definition and what its error must say. The key is looked for in the error's Key()
// and the problem in the whole message, both as parts of the text, so the exact wording around
// them is free to change.
struct BadCase {
  const char* what;
  std::string json;
  std::string key;      // expected in the message
  std::string problem;  // expected in the message
};

TEST_F(DefinitionTest, EachWayADefinitionCanBeWrongNamesTheKey) {
  // The keys are paths from the top of the definition, with controls counted from 0:
  // controls[0].properties.Pen.Style is the Style in the Pen of the first control. Some cases lack
  // a published control besides their named fault, as the one with TEdit does; they also check
  // that the fault met in the controls is reported ahead of the missing field.
  const BadCase cases[] = {
      {"malformed JSON", R"({"class": "TProbeForm", )", "offset", "malformed JSON"},
      {"not an object", "[1, 2]", "(top level)", "object"},
      {"another form's definition", R"({"class": "TForm9"})", "class", "TForm9"},
      {"unknown top-level key", R"({"class": "TProbeForm", "colour": 1})", "colour", "unknown key"},
      {"unknown control class", Definition("", R"({"class": "TEdit", "name": "Edit1"})"),
       "controls[0].class", "TEdit"},
      {"unknown form property", Definition(R"("Colour": 1)", kShape + "," + kLabel),
       "properties.Colour", "unknown property"},
      {"unknown control property",
       Definition("",
                  R"({"class": "TShape", "name": "Shape1", "properties": {"Fill": 1}},)" + kLabel),
       "controls[0].properties.Fill", "unknown property"},
      {"unknown nested property",
       Definition("",
                  R"({"class": "TShape", "name": "Shape1", "properties": {"Pen": {"Style": 1}}},)" +
                      kLabel),
       "controls[0].properties.Pen.Style", "unknown property"},
      {"a value of the wrong kind", Definition(R"("ClientWidth": "wide")", kShape + "," + kLabel),
       "properties.ClientWidth", "whole number"},
      {"unknown colour name",
       Definition(
           "",
           R"({"class": "TShape", "name": "Shape1", "properties": {"Brush": {"Color": "clMauve"}}},)" +
               kLabel),
       "controls[0].properties.Brush.Color", "colour"},
      {"unknown handler", Definition(R"("OnCreate": "FormCreated")", kShape + "," + kLabel),
       "properties.OnCreate", "FormCreated is not published"},
      {"a handler of the wrong kind",
       Definition(
           "",
           R"({"class": "TShape", "name": "Shape1", "properties": {"OnMouseDown": "Label1Click"}},)" +
               kLabel),
       "controls[0].properties.OnMouseDown", "mouse button handler"},
      {"a published field without its control", Definition("", kShape), "Label1", "no control"},
      {"a field of the wrong class",
       Definition("", R"({"class": "TLabel", "name": "Shape1"},)" + kLabel), "Shape1",
       "does not fit"},
      {"two controls of one name", Definition("", kShape + "," + kShape), "controls[1].name",
       "second control"},
  };
  for (const BadCase& c : cases) {
    // A new form for each case, since a load that fails part of the way may already have built
    // some controls.
    TProbeForm form(nullptr);
    try {
      form.LoadDefinition(c.json, "probe.json");
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases are still tried.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const EFormDefinitionError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("probe.json"), std::string::npos) << c.what << ": " << message;
      // Asks the error for its key instead of searching the message, so that a word that merely
      // occurs in the message cannot pass for the key.
      EXPECT_NE(error.Key().find(c.key), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(form.created, 0) << c.what << ": the creation handler must not run";
  }
}

}  // namespace
