// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Builds a form from its stored window definition:
//
//   { "class": "TForm1", "name": "Form1",
//     "properties": { "ClientWidth": 610, "Color": "clWhite", "OnCreate": "FormCreate", ... },
//     "controls": [ { "class": "TShape", "name": "Shape1",
//                     "properties": { "Left": 8, "Pen": { "Width": 14 }, ... } }, ... ] }
//
// Controls are created in the order listed, which is also their stacking order, bottom to top.
// Their texts (captions, hints, names for screen readers) are German, the game's own; the form
// takes them in the player's language (toolkit/core/TextFit.h), and "TranslatorNote" says to the
// catalogues' translators what they need to know of a control's texts.
// Every key must be known and every value of its kind: a definition that says something the
// toolkit cannot do is an error naming the key, never a silent default.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Forms.h"
#include "toolkit/core/Json.h"
#include "toolkit/core/Names.h"
#include "toolkit/core/TextFit.h"

namespace toolkit {

namespace {

using Json = core::JsonValue;

// An object's members in key order, each its key and its value.
std::vector<std::pair<const std::string&, const Json&>> Members(const Json& object) {
  // The pairs refer into `object` and copy nothing, so it must outlive the result. Keys and items
  // are matched by index.
  std::vector<std::pair<const std::string&, const Json&>> members;
  members.reserve(object.Keys().size());
  for (std::size_t i = 0; i < object.Keys().size(); ++i) {
    members.emplace_back(object.Keys()[i], object.Items()[i]);
  }
  return members;
}

// The cases follow the order of the alternatives in TPublisher::Handler, and whatever is neither
// of the first two counts as a mouse move handler. A change to that variant must be made here too,
// or the error messages name the wrong kind.
const char* KindName(const TPublisher::Handler& handler) {
  switch (handler.index()) {
    case 0:
      return "a notify handler (Sender)";
    case 1:
      return "a mouse button handler (Sender, Button, Shift, X, Y)";
    default:
      return "a mouse move handler (Sender, Shift, X, Y)";
  }
}

// Reads one definition into one form. Each value passes through a reader that checks its kind, and
// the key handed along grows into a path such as "controls[2].properties.Left", which Fail
// reports. The form is changed while reading, so an error leaves on it whatever was set before.
class Loader {
 public:
  Loader(TForm& form, TPublisher& publisher, std::string source)
      : form_(form), publisher_(publisher), source_(std::move(source)) {}

  // Does not return, which lets the readers below end in a call to it without a value to give
  // back.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw EFormDefinitionError(source_, key, problem);
  }

  void Load(std::string_view text) {
    core::JsonProblem problem;
    const std::optional<Json> parsed = core::ParseJson(text, &problem);
    if (!parsed) {
      // The byte at fault counted from 1, as the loader has always named it.
      Fail("at offset " + std::to_string(problem.offset + 1), "malformed JSON: " + problem.reason);
    }
    // The references handed around below point into `parsed`, which lives until Load returns.
    const Json& doc = *parsed;
    if (!doc.IsObject()) Fail("(top level)", "the definition must be a JSON object");
    // All top-level keys are checked before the form is touched, so a misspelt "control" is
    // reported instead of giving a form without controls.
    for (const std::string& key : doc.Keys()) {
      if (key != "class" && key != "name" && key != "properties" && key != "controls") {
        Fail(key, "unknown key");
      }
    }
    // The class is required: if it is missing, Member gives a value that String refuses under the
    // key "class". The comparison below is exact, upper and lower case included.
    const std::string cls = String(Member(doc, "class"), "class");
    if (cls != form_.ClassName()) {
      Fail("class", "names " + cls + ", but the form's class is " + std::string(form_.ClassName()));
    }
    // Unlike the class, the name, properties and controls may be left out, and the form then keeps
    // what it has.
    if (const Json* name = doc.Find("name")) form_.SetName(String(*name, "name"));
    if (const Json* properties = doc.Find("properties")) {
      FormProperties(Object(*properties, "properties"), "properties");
    }
    if (const Json* controls = doc.Find("controls")) {
      if (!controls->IsArray()) Fail("controls", "expects an array of controls");
      for (std::size_t i = 0; i < controls->Size(); ++i) {
        Control(controls->Items()[i], "controls[" + std::to_string(i) + "]");
      }
    }
    // Waits until the controls exist, since the form's properties are read before them. An empty
    // name means the same as no ActiveControl at all.
    if (!active_control_.first.empty()) {
      // The search ignores case. A component that is not a TControl gives null here and is
      // reported like a missing one.
      auto* control = dynamic_cast<TControl*>(form_.FindComponent(active_control_.first));
      if (control == nullptr) Fail(active_control_.second, "no control has that name");
      form_.SetActiveControl(control);
    }
    // Comes last, when every control has been made. Each published field must find its control, so
    // the form's code can use its fields without asking whether they were filled; a control that
    // no field names is accepted.
    for (const auto& [lower, field] : publisher_.Fields()) {
      TComponent* component = form_.FindComponent(field.name);
      if (component == nullptr) {
        Fail(field.name, "the form class publishes this field, but no control has that name");
      }
      // The field's own setter judges the class and answers false where it does not fit, such as a
      // TLabel for a field that wants a TShape.
      if (!field.set(component)) {
        Fail(field.name, "the control's class does not fit the form's field of that name");
      }
    }
  }

 private:
  static const Json& Member(const Json& object, const char* key) {
    // One static value stands for every missing member, so the reference stays valid after the
    // return and the caller's check of the kind reports the absence under the right key.
    static const Json kMissing;
    const Json* found = object.Find(key);
    return found == nullptr ? kMissing : *found;
  }

  // -- values ---------------------------------------------------------------------------------

  const Json& Object(const Json& value, const std::string& key) const {
    if (!value.IsObject()) Fail(key, "expects an object");
    return value;
  }
  std::string String(const Json& value, const std::string& key) const {
    if (!value.IsString()) Fail(key, "expects a string");
    return value.String();
  }
  // Takes numbers held as whole and those held as fractions, as long as the value is whole and
  // fits an int: a fraction of 610.0 gives 610, while 610.5 and 3000000000 fail.
  int Int(const Json& value, const std::string& key) const {
    if (value.IsWhole()) {
      const std::int64_t number = value.Whole();
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        return static_cast<int>(number);
      }
    } else if (value.IsFraction()) {
      const double number = value.Fraction();
      // The range is checked before the cast, because converting a double outside int's range is
      // undefined behaviour. A NaN or an infinity ends at isfinite.
      if (std::isfinite(number) && number >= std::numeric_limits<int>::min() &&
          number <= std::numeric_limits<int>::max() && number == std::floor(number)) {
        return static_cast<int>(number);
      }
    }
    Fail(key, "expects a whole number");
  }
  bool Bool(const Json& value, const std::string& key) const {
    if (!value.IsBoolean()) Fail(key, "expects true or false");
    return value.Boolean();
  }
  // A string is looked up as a colour name and has its own error if unknown. A number must be held
  // as whole and lie from 0 to 0xFFFFFFFF, so -1 and 4294967296 both fail.
  TColor Color(const Json& value, const std::string& key) const {
    if (value.IsString()) {
      const std::optional<TColor> color = core::kColors.Find(value.String());
      if (!color) Fail(key, "unknown colour name");
      return *color;
    }
    if (value.IsWhole() && value.Whole() >= 0 && value.Whole() <= 0xFFFFFFFFLL) {
      return static_cast<TColor>(value.Whole());
    }
    Fail(key, "expects a colour name or a 32-bit colour value");
  }
  // Works for each of the name tables in core, whose Find gives something that is empty for an
  // unknown name. The result has the type of the table's values.
  template <class Table>
  auto Enum(const Json& value, const std::string& key, const Table& names) const {
    const std::string text = String(value, key);
    const auto found = names.Find(text);
    if (!found) Fail(key, "unknown value " + text);
    return *found;
  }

  // The reference points into the publisher, which must have been filled by Publish before the
  // loader runs. Bind copies the handler out, so the events do not depend on the publisher
  // afterwards.
  const TPublisher::Handler& Method(const Json& value, const std::string& key) const {
    const std::string name = String(value, key);
    const TPublisher::Handler* handler = publisher_.FindMethod(name);
    if (handler == nullptr) {
      Fail(key, "handler " + name + " is not published by " + std::string(form_.ClassName()));
    }
    return *handler;
  }
  template <class H>
  H Bind(const Json& value, const std::string& key) const {
    const TPublisher::Handler& handler = Method(value, key);
    // The handler must be of the very type the event wants. An OnClick that names a mouse button
    // handler is refused here, with both kinds in the message, rather than called with the wrong
    // arguments.
    const H* bound = std::get_if<H>(&handler);
    if (bound == nullptr) {
      // An empty handler of the wanted type, made just so that KindName can tell its kind from the
      // variant's index.
      const char* wanted = KindName(TPublisher::Handler(std::in_place_type<H>));
      Fail(key, "needs " + std::string(wanted) + ", but " + String(value, key) + " is " +
                    KindName(handler));
    }
    return *bound;
  }

  TFontSpec Font(const Json& object, const std::string& key) const {
    // Starts from a default font, not from the control's present one: what the definition leaves
    // out has the default value, and SetFont then replaces the whole font.
    TFontSpec font;
    for (const auto& [name, v] : Members(object)) {
      const std::string k = key + "." + name;
      if (name == "Name") {
        font.Name = String(v, k);
      } else if (name == "Height") {
        font.Height = Int(v, k);
      } else if (name == "Color") {
        font.Color = Color(v, k);
      } else if (name == "Style") {
        if (!v.IsArray()) Fail(k, "expects an array of styles");
        // Each style turns on one flag, so their order does not matter and a repeated one changes
        // nothing. An empty array leaves all four as they were in the default font.
        for (std::size_t i = 0; i < v.Size(); ++i) {
          const std::string sk = k + "[" + std::to_string(i) + "]";
          const std::string style = String(v.Items()[i], sk);
          const std::optional<TFontStyle> found = core::kFontStyles.Find(style);
          if (!found) Fail(sk, "unknown font style " + style);
          switch (*found) {
            case TFontStyle::fsBold:
              font.Bold = true;
              break;
            case TFontStyle::fsItalic:
              font.Italic = true;
              break;
            case TFontStyle::fsUnderline:
              font.Underline = true;
              break;
            case TFontStyle::fsStrikeOut:
              font.StrikeOut = true;
              break;
          }
        }
      } else if (name == "CharSet") {
        font.CharSet = Enum(v, k, core::kFontCharSets);
      } else if (name == "Pitch") {
        font.Pitch = Enum(v, k, core::kFontPitches);
      } else if (name == "Quality") {
        font.Quality = Enum(v, k, core::kFontQualities);
      } else {
        Fail(k, "unknown property");
      }
    }
    return font;
  }

  // -- the form -------------------------------------------------------------------------------

  void FormProperties(const Json& props, const std::string& key) {
    // Properties take effect one by one in the order Members gives them. What depends on the
    // controls is put off: ActiveControl is noted for the end of Load.
    for (const auto& [name, v] : Members(props)) {
      const std::string k = key + "." + name;
      if (name == "Left") {
        form_.SetLeft(Int(v, k));
      } else if (name == "Top") {
        form_.SetTop(Int(v, k));
      } else if (name == "ClientWidth") {
        form_.SetClientWidth(Int(v, k));
      } else if (name == "ClientHeight") {
        form_.SetClientHeight(Int(v, k));
      } else if (name == "Color") {
        form_.SetColor(Color(v, k));
      } else if (name == "Caption") {
        form_.SetCaption(String(v, k));
      } else if (name == "AccessibleName") {
        form_.SetAccessibleName(String(v, k));
      } else if (name == "TranslatorNote") {
        // Called for its check alone: a note that is not a string is still an error.
        String(v, k);  // for the catalogues' translators (po/Extract.cmake), not for the form
      } else if (name == "BorderStyle") {
        form_.SetBorderStyle(Enum(v, k, core::kBorderStyles));
      } else if (name == "Position") {
        form_.SetPosition(Enum(v, k, core::kPositions));
      } else if (name == "FormStyle") {
        form_.SetFormStyle(Enum(v, k, core::kFormStyles));
      } else if (name == "OnCreate") {
        // Only stored here. LoadDefinition calls it after the controls, the fields and the
        // translation are done.
        form_.OnCreate = Bind<TNotifyEvent>(v, k);
      } else if (name == "ActiveControl") {
        // The key is kept with the name, so that an error found at the end of Load still points at
        // this property.
        active_control_ = {String(v, k), k};  // a control made later
      } else {
        Fail(k, "unknown property");
      }
    }
  }

  // -- controls -------------------------------------------------------------------------------

  void Control(const Json& value, const std::string& key) {
    const Json& object = Object(value, key);
    // Checked before the control is made, so a property written beside "properties" and not inside
    // it is an error.
    for (const std::string& k : object.Keys()) {
      if (k != "class" && k != "name" && k != "properties") Fail(key + "." + k, "unknown key");
    }
    const std::string cls = String(Member(object, "class"), key + ".class");
    const std::string name = String(Member(object, "name"), key + ".name");
    if (name.empty()) Fail(key + ".name", "a control needs a name");
    // FindComponent ignores case, so "label1" after "Label1" is a duplicate. The lookups of fields
    // and of ActiveControl rest on this, as they take the first match. An empty name, refused
    // above, could not be found at all.
    if (form_.FindComponent(name) != nullptr) Fail(key + ".name", "a second control named " + name);
    TControl* control = nullptr;
    if (cls == "TShape") {
      // The form owns the control, and `control` merely points to it. The constructor has already
      // entered it in the form's list through AddControl, so the order of these calls is the order
      // of the controls there.
      control = form_.Own(std::make_unique<TShape>(&form_));
    } else if (cls == "TLabel") {
      control = form_.Own(std::make_unique<TLabel>(&form_));
    } else if (cls == "TButton") {
      control = form_.Own(std::make_unique<TButton>(&form_));
    } else {
      Fail(key + ".class", "unknown control class " + cls);
    }
    // Named before the next control is read, or the check for a second control of that name would
    // miss it.
    control->SetName(name);
    const std::string pk = key + ".properties";
    const Json* properties = object.Find("properties");
    // A control without properties is complete at this point, with the values its constructor gave
    // it.
    if (properties == nullptr) return;
    for (const auto& [pname, pvalue] : Members(Object(*properties, pk))) {
      Property(*control, pname, pvalue, pk + "." + pname);
    }
  }

  // Names shared by all controls are tried first, and the rest goes to the function for the
  // control's class. A name handled here therefore never reaches those functions, and one that
  // means something for a single class, such as Caption, belongs in them.
  void Property(TControl& control, const std::string& name, const Json& v, const std::string& k) {
    if (name == "Left") {
      control.SetLeft(Int(v, k));
    } else if (name == "Top") {
      control.SetTop(Int(v, k));
    } else if (name == "Width") {
      control.SetWidth(Int(v, k));
    } else if (name == "Height") {
      control.SetHeight(Int(v, k));
    } else if (name == "Visible") {
      // May report a change to the form for screen readers; LoadDefinition discards such news from
      // loading at its end.
      control.SetVisible(Bool(v, k));
    } else if (name == "Hint") {
      control.SetHint(String(v, k));
    } else if (name == "ShowHint") {
      control.SetShowHint(Bool(v, k));
    } else if (name == "Cursor") {
      control.SetCursor(Enum(v, k, core::kCursors));
    } else if (name == "TabStop") {
      control.SetTabStop(Bool(v, k));
    } else if (name == "TabOrder") {
      const int order = Int(v, k);
      // Int takes negative numbers, which Left and Top may have, so the lower bound is checked
      // here.
      if (order < 0) Fail(k, "expects a number from 0 up");
      control.SetTabOrder(order);
    } else if (name == "AccessibleName") {
      control.SetAccessibleName(String(v, k));
    } else if (name == "AccessibleRole") {
      control.SetAccessibleRole(Enum(v, k, core::kAccessibleRoles));
    } else if (name == "TranslatorNote") {
      String(v, k);  // for the catalogues' translators (po/Extract.cmake), not for the control
    } else if (name == "OnMouseDown") {
      control.OnMouseDown = Bind<TMouseEvent>(v, k);
    } else if (name == "OnMouseUp") {
      control.OnMouseUp = Bind<TMouseEvent>(v, k);
    } else if (name == "OnMouseMove") {
      control.OnMouseMove = Bind<TMouseMoveEvent>(v, k);
    } else if (name == "OnClick") {
      // The casts look at the object itself, so the class string is not needed any more. Control
      // makes no class but these three; the last branch is reached only once it makes a fourth
      // that has no function here.
      control.OnClick = Bind<TNotifyEvent>(v, k);
    } else if (auto* shape = dynamic_cast<TShape*>(&control)) {
      ShapeProperty(*shape, name, v, k);
    } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
      LabelProperty(*label, name, v, k);
    } else if (auto* button = dynamic_cast<TButton*>(&control)) {
      ButtonProperty(*button, name, v, k);
    } else {
      Fail(k, "unknown property");
    }
  }

  void ShapeProperty(TShape& shape, const std::string& name, const Json& v, const std::string& k) {
    if (name == "Shape") {
      shape.SetShape(Enum(v, k, core::kShapeTypes));
    } else if (name == "AccessibleOnColor") {
      // May come before or after Brush in the definition: the colours are compared later, and a
      // report to readers caused by setting the brush is discarded after loading.
      shape.AccessibleOnColor = Color(v, k);
    } else if (name == "Brush") {
      // Sets the colour on the shape's existing brush, whose change callback invalidates the
      // shape. An empty object is allowed and changes nothing.
      for (const auto& [key, value] : Members(Object(v, k))) {
        const std::string bk = k + "." + key;
        if (key != "Color") Fail(bk, "unknown property");
        shape.Brush.SetColor(Color(value, bk));
      }
    } else if (name == "Pen") {
      for (const auto& [key, value] : Members(Object(v, k))) {
        const std::string pk = k + "." + key;
        if (key == "Color") {
          shape.Pen.SetColor(Color(value, pk));
        } else if (key == "Width") {
          // No lower bound is checked here; TShape::Paint treats a negative width as 0.
          shape.Pen.SetWidth(Int(value, pk));
        } else {
          Fail(pk, "unknown property");
        }
      }
    } else {
      Fail(k, "unknown property");
    }
  }

  void LabelProperty(TLabel& label, const std::string& name, const Json& v, const std::string& k) {
    if (name == "Caption") {
      label.SetCaption(String(v, k));
    } else if (name == "Color") {
      label.SetColor(Color(v, k));
    } else if (name == "Transparent") {
      label.SetTransparent(Bool(v, k));
    } else if (name == "Font") {
      // Object checks the kind first, because Font goes straight through the members. The same key
      // serves both, so the paths inside read like "controls[0].properties.Font.Height".
      label.SetFont(Font(Object(v, k), k));
    } else {
      Fail(k, "unknown property");
    }
  }

  // Knows fewer names than LabelProperty: Color or Transparent on a button is an error, as
  // TButton::Paint picks its own shades.
  void ButtonProperty(TButton& button, const std::string& name, const Json& v,
                      const std::string& k) {
    if (name == "Caption") {
      button.SetCaption(String(v, k));
    } else if (name == "Font") {
      button.SetFont(Font(Object(v, k), k));
    } else {
      Fail(k, "unknown property");
    }
  }

  // Both references must outlive the loader; LoadDefinition makes it as a temporary that is gone
  // when Load returns.
  TForm& form_;
  TPublisher& publisher_;
  std::string source_;
  std::pair<std::string, std::string> active_control_;  // its name, and the key that names it
};

}  // namespace

void TForm::LoadDefinition(std::string_view json, const std::string& source) {
  // The form's own Publish names its fields and handlers first, since Load looks both up while it
  // reads. The publisher is needed for this one call alone.
  TPublisher publisher(this);
  Publish(publisher);
  // An error in the definition leaves as an exception, so neither the translation nor OnCreate
  // runs on a half-built form.
  Loader(*this, publisher, source).Load(json);
  // In the player's language before the game's code sees the form.
  core::TranslateForm(*this);
  // Runs with the published fields set and the texts translated, so the handler can use its
  // controls at once, and texts it sets itself are not touched by TranslateForm afterwards.
  if (OnCreate) OnCreate(this);
  // What readers know of the on/off controls from now on: only what changes after is news.
  static_cast<void>(TakeReaderNews());
}

}  // namespace toolkit
