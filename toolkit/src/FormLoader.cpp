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
// Every key must be known and every value of its kind: a definition that says something the
// toolkit cannot do is an error naming the key, never a silent default.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Native.h"
#include "toolkit/Forms.h"

namespace toolkit {

namespace {

// Keys and texts leave Qt here as UTF-8, so the name comparisons and error messages below work on
// std::string.
std::string ToStd(const QString& text) {
  return text.toStdString();
}

// Describes what a published handler is, for the error in Bind. The indexes follow the order of
// alternatives in TPublisher::Handler, so reordering that variant or adding to it means changing
// these cases too. The wording matches the text Bind uses for the wanted kind, so both halves of
// its message read alike.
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

// Walks the parsed JSON once and applies each value to the form as soon as it has been checked.
// Nothing is rolled back: when an error is thrown, settings made and controls created up to that
// point stay in the form. The form and the publisher are held by reference and must outlive the
// loader.
class Loader {
 public:
  Loader(TForm& form, TPublisher& publisher, std::string source)
      : form_(form), publisher_(publisher), source_(std::move(source)) {}

  // Reports by throwing and never returns. The callers rely on this: after a failed check they
  // carry on without an else or a return, and Enum ends in a call to it instead of a return value.
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    throw EFormDefinitionError(source_, key, problem);
  }

  // Works from the outside in: syntax, top-level keys and class are checked before the form is
  // touched, then come the name, the form's properties, the controls, and last the published
  // fields, which need the finished controls.
  void Load(std::string_view json) {
    QJsonParseError parse{};
    // The byte array is built from pointer and length because a string_view need not end in a null
    // character.
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parse);
    if (parse.error != QJsonParseError::NoError) {
      // A syntax error belongs to no key, so the parser's offset into the text takes the key's
      // place in the message.
      Fail("at offset " + std::to_string(parse.offset),
           "malformed JSON: " + ToStd(parse.errorString()));
    }
    if (!doc.isObject()) Fail("(top level)", "the definition must be a JSON object");
    const QJsonObject root = doc.object();
    // Checked up front because the lookups below ask only for the names they know. A misspelt
    // "control" would otherwise pass unnoticed and give a form without controls.
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string key = ToStd(it.key());
      if (key != "class" && key != "name" && key != "properties" && key != "controls") {
        Fail(key, "unknown key");
      }
    }
    // The class is required although no contains() test says so: a missing key yields an undefined
    // value, which String refuses as not being a string. The other three keys may be left out.
    const std::string cls = String(root.value("class"), "class");
    if (cls != form_.ClassName()) {
      Fail("class", "names " + cls + ", but the form's class is " + std::string(form_.ClassName()));
    }
    if (root.contains("name")) form_.SetName(String(root.value("name"), "name"));
    if (root.contains("properties")) {
      FormProperties(Object(root.value("properties"), "properties"), "properties");
    }
    if (root.contains("controls")) {
      const QJsonValue controls = root.value("controls");
      if (!controls.isArray()) Fail("controls", "expects an array of controls");
      const QJsonArray list = controls.toArray();
      for (qsizetype i = 0; i < list.size(); ++i) {
        // The index counts from zero and becomes the start of every key path below it, so a bad
        // pen width in the third control is reported as controls[2].properties.Pen.Width.
        Control(list.at(i), "controls[" + std::to_string(i) + "]");
      }
    }
    // Connects the form class's published fields to the controls just created. The check runs from
    // the fields to the controls: each field must find its control, while a control without a
    // field is accepted.
    for (const auto& [lower, field] : publisher_.Fields()) {
      TComponent* component = form_.FindComponent(field.name);
      if (component == nullptr) {
        Fail(field.name, "the form class publishes this field, but no control has that name");
      }
      // The setter returns false when the component is not of the field's type, for example when a
      // field for a label meets a button of that name.
      if (!field.set(component)) {
        Fail(field.name, "the control's class does not fit the form's field of that name");
      }
    }
  }

 private:
  // -- values ---------------------------------------------------------------------------------

  QJsonObject Object(const QJsonValue& value, const std::string& key) const {
    if (!value.isObject()) Fail(key, "expects an object");
    return value.toObject();
  }
  std::string String(const QJsonValue& value, const std::string& key) const {
    if (!value.isString()) Fail(key, "expects a string");
    return ToStd(value.toString());
  }
  int Int(const QJsonValue& value, const std::string& key) const {
    const double number = value.toDouble();
    if (!value.isDouble() || number != static_cast<double>(static_cast<int>(number))) {
      Fail(key, "expects a whole number");
    }
    return static_cast<int>(number);
  }
  bool Bool(const QJsonValue& value, const std::string& key) const {
    if (!value.isBool()) Fail(key, "expects true or false");
    return value.toBool();
  }
  // Takes either a colour name such as "clWhite" or a plain number.
  TColor Color(const QJsonValue& value, const std::string& key) const {
    if (value.isString()) {
      TColor color = 0;
      if (!IdentToColor(ToStd(value.toString()), color)) Fail(key, "unknown colour name");
      return color;
    }
    const double number = value.toDouble();
    // The range is tested before the cast, because converting a double that does not fit into a
    // 32-bit unsigned integer is undefined. 4294967295 is accepted; 4294967296 and -1 stop at the
    // range test, and 0.5 at the comparison with its truncated value.
    if (!value.isDouble() || number < 0 || number > 4294967295.0 ||
        number != static_cast<double>(static_cast<std::uint32_t>(number))) {
      Fail(key, "expects a colour name or a 32-bit colour value");
    }
    return static_cast<TColor>(number);
  }
  // Looks the text up in the caller's list of names. The match is exact, including case, so
  // "crarrow" is not taken for "crArrow". E must be named at each call, since it cannot be deduced
  // from a nested braced list.
  template <class E>
  E Enum(const QJsonValue& value, const std::string& key,
         std::initializer_list<std::pair<const char*, E>> names) const {
    const std::string text = String(value, key);
    for (const auto& [name, e] : names) {
      if (text == name) return e;
    }
    Fail(key, "unknown value " + text);
  }

  // Turns a handler's name into the publisher's entry for it. The entry may be of any kind; Bind
  // checks that it suits the event.
  const TPublisher::Handler& Method(const QJsonValue& value, const std::string& key) const {
    const std::string name = String(value, key);
    const TPublisher::Handler* handler = publisher_.FindMethod(name);
    if (handler == nullptr) {
      Fail(key, "handler " + name + " is not published by " + std::string(form_.ClassName()));
    }
    return *handler;
  }
  // H is the handler type of the event being set, and get_if yields null when the published
  // handler has another signature. The handler is returned by value, so the event keeps its own
  // copy after the publisher is destroyed at the end of LoadDefinition.
  template <class H>
  H Bind(const QJsonValue& value, const std::string& key) const {
    const TPublisher::Handler& handler = Method(value, key);
    const H* bound = std::get_if<H>(&handler);
    if (bound == nullptr) {
      const char* wanted = std::is_same_v<H, TNotifyEvent>
                               ? "a notify handler (Sender)"
                               : (std::is_same_v<H, TMouseEvent>
                                      ? "a mouse button handler (Sender, Button, Shift, X, Y)"
                                      : "a mouse move handler (Sender, Shift, X, Y)");
      Fail(key, "needs " + std::string(wanted) + ", but " + String(value, key) + " is " +
                    KindName(handler));
    }
    return *bound;
  }

  // Builds a complete font from a fresh TFontSpec, not from the control's present font. A key left
  // out therefore takes the TFontSpec default.
  TFontSpec Font(const QJsonObject& object, const std::string& key) const {
    TFontSpec font;
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string name = ToStd(it.key());
      const std::string k = key + "." + name;
      const QJsonValue v = it.value();
      if (name == "Name") {
        font.Name = String(v, k);
      } else if (name == "Height") {
        font.Height = Int(v, k);
      } else if (name == "Color") {
        font.Color = Color(v, k);
      } else if (name == "Style") {
        // Styles add up: ["fsBold", "fsItalic"] sets both flags, and an empty array sets neither.
        if (!v.isArray()) Fail(k, "expects an array of styles");
        const QJsonArray styles = v.toArray();
        for (qsizetype i = 0; i < styles.size(); ++i) {
          const std::string sk = k + "[" + std::to_string(i) + "]";
          const std::string style = String(styles.at(i), sk);
          if (style == "fsBold") {
            font.Bold = true;
          } else if (style == "fsItalic") {
            font.Italic = true;
          } else {
            Fail(sk, "unknown font style " + style);
          }
        }
      } else if (name == "CharSet") {
        font.CharSet = Enum<int>(v, k, {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}});
      } else if (name == "Pitch") {
        font.Pitch = Enum<TFontPitch>(v, k,
                                      {{"fpDefault", TFontPitch::fpDefault},
                                       {"fpVariable", TFontPitch::fpVariable},
                                       {"fpFixed", TFontPitch::fpFixed}});
      } else if (name == "Quality") {
        font.Quality = Enum<TFontQuality>(v, k,
                                          {{"fqDefault", TFontQuality::fqDefault},
                                           {"fqDraft", TFontQuality::fqDraft},
                                           {"fqProof", TFontQuality::fqProof},
                                           {"fqNonAntialiased", TFontQuality::fqNonAntialiased},
                                           {"fqAntialiased", TFontQuality::fqAntialiased}});
      } else {
        Fail(k, "unknown property");
      }
    }
    return font;
  }

  // -- the form -------------------------------------------------------------------------------

  void FormProperties(const QJsonObject& props, const std::string& key) {
    // QJsonObject iterates in sorted key order, not in the order of the file, so BorderStyle is
    // applied before ClientWidth, and Left before Position, however the definition lists them.
    for (auto it = props.begin(); it != props.end(); ++it) {
      const std::string name = ToStd(it.key());
      const std::string k = key + "." + name;
      const QJsonValue v = it.value();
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
      } else if (name == "BorderStyle") {
        form_.SetBorderStyle(Enum<TFormBorderStyle>(v, k,
                                                    {{"bsNone", bsNone},
                                                     {"bsSingle", bsSingle},
                                                     {"bsSizeable", bsSizeable},
                                                     {"bsDialog", bsDialog}}));
      } else if (name == "Position") {
        form_.SetPosition(Enum<TPosition>(v, k,
                                          {{"poDesignedPosition", poDesignedPosition},
                                           {"poDefault", poDefault},
                                           {"poScreenCenter", poScreenCenter},
                                           {"poDesktopCenter", poDesktopCenter}}));
      } else if (name == "OnCreate") {
        // Only stored here. LoadDefinition calls it once the controls exist and the fields are
        // set.
        form_.OnCreate = Bind<TNotifyEvent>(v, k);
      } else {
        Fail(k, "unknown property");
      }
    }
  }

  // -- controls -------------------------------------------------------------------------------

  void Control(const QJsonValue& value, const std::string& key) {
    const QJsonObject object = Object(value, key);
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string k = ToStd(it.key());
      if (k != "class" && k != "name" && k != "properties") Fail(key + "." + k, "unknown key");
    }
    const std::string cls = String(object.value("class"), key + ".class");
    const std::string name = String(object.value("name"), key + ".name");
    if (name.empty()) Fail(key + ".name", "a control needs a name");
    // Names must be unique because published fields find their controls by name; with two alike,
    // the field could not tell which one is meant.
    if (form_.FindComponent(name) != nullptr) Fail(key + ".name", "a second control named " + name);
    TControl* control = nullptr;
    // A new control class needs a branch here and, for properties of its own, one in Property as
    // well.
    if (cls == "TShape") {
      control = form_.Own(std::make_unique<TShape>(&form_));
    } else if (cls == "TLabel") {
      control = form_.Own(std::make_unique<TLabel>(&form_));
    } else if (cls == "TButton") {
      control = form_.Own(std::make_unique<TButton>(&form_));
    } else {
      Fail(key + ".class", "unknown control class " + cls);
    }
    control->SetName(name);
    // Stacking follows creation: each new control lies above those before it.
    control->Widget()->raise();
    const std::string pk = key + ".properties";
    // Without properties the control keeps the defaults it was constructed with.
    if (!object.contains("properties")) return;
    const QJsonObject props = Object(object.value("properties"), pk);
    for (auto it = props.begin(); it != props.end(); ++it) {
      Property(*control, ToStd(it.key()), it.value(), pk + "." + ToStd(it.key()));
    }
  }

  // Names shared by all controls are tried first, and only what is left goes to the function for
  // the control's class. A class-specific property therefore cannot reuse a shared name: "Height"
  // here is always the control's height, while a font's height sits inside its Font object.
  void Property(TControl& control, const std::string& name, const QJsonValue& v,
                const std::string& k) {
    if (name == "Left") {
      control.SetLeft(Int(v, k));
    } else if (name == "Top") {
      control.SetTop(Int(v, k));
    } else if (name == "Width") {
      control.SetWidth(Int(v, k));
    } else if (name == "Height") {
      control.SetHeight(Int(v, k));
    } else if (name == "Visible") {
      control.SetVisible(Bool(v, k));
    } else if (name == "Hint") {
      control.SetHint(String(v, k));
    } else if (name == "ShowHint") {
      control.SetShowHint(Bool(v, k));
    } else if (name == "Cursor") {
      control.SetCursor(Enum<TCursor>(
          v, k, {{"crDefault", crDefault}, {"crArrow", crArrow}, {"crHandPoint", crHandPoint}}));
    } else if (name == "OnMouseDown") {
      control.OnMouseDown = Bind<TMouseEvent>(v, k);
    } else if (name == "OnMouseUp") {
      control.OnMouseUp = Bind<TMouseEvent>(v, k);
    } else if (name == "OnMouseMove") {
      control.OnMouseMove = Bind<TMouseMoveEvent>(v, k);
    } else if (name == "OnClick") {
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

  // Brush and Pen are changed key by key, so unlike with Font, a part not mentioned keeps its
  // current value: a Pen with only "Width": 14 leaves the pen's colour alone.
  void ShapeProperty(TShape& shape, const std::string& name, const QJsonValue& v,
                     const std::string& k) {
    if (name == "Shape") {
      shape.SetShape(Enum<TShapeType>(
          v, k, {{"stCircle", TShapeType::stCircle}, {"stRectangle", TShapeType::stRectangle}}));
    } else if (name == "Brush") {
      const QJsonObject brush = Object(v, k);
      for (auto it = brush.begin(); it != brush.end(); ++it) {
        const std::string bk = k + "." + ToStd(it.key());
        if (it.key() != QLatin1String("Color")) Fail(bk, "unknown property");
        shape.Brush.SetColor(Color(it.value(), bk));
      }
    } else if (name == "Pen") {
      const QJsonObject pen = Object(v, k);
      for (auto it = pen.begin(); it != pen.end(); ++it) {
        const std::string pk = k + "." + ToStd(it.key());
        if (it.key() == QLatin1String("Color")) {
          shape.Pen.SetColor(Color(it.value(), pk));
        } else if (it.key() == QLatin1String("Width")) {
          shape.Pen.SetWidth(Int(it.value(), pk));
        } else {
          Fail(pk, "unknown property");
        }
      }
    } else {
      Fail(k, "unknown property");
    }
  }

  void LabelProperty(TLabel& label, const std::string& name, const QJsonValue& v,
                     const std::string& k) {
    if (name == "Caption") {
      label.SetCaption(String(v, k));
    } else if (name == "Color") {
      label.SetColor(Color(v, k));
    } else if (name == "Transparent") {
      label.SetTransparent(Bool(v, k));
    } else if (name == "Font") {
      // Object first makes sure that the value is an object; Font then checks its keys under the
      // same path, giving names such as controls[0].properties.Font.Height.
      label.SetFont(Font(Object(v, k), k));
    } else {
      Fail(k, "unknown property");
    }
  }

  void ButtonProperty(TButton& button, const std::string& name, const QJsonValue& v,
                      const std::string& k) {
    if (name == "Caption") {
      button.SetCaption(String(v, k));
    } else if (name == "Font") {
      button.SetFont(Font(Object(v, k), k));
    } else {
      Fail(k, "unknown property");
    }
  }

  TForm& form_;
  TPublisher& publisher_;
  std::string source_;
};

}  // namespace

// Publish must run before the load, since it registers the handlers and fields that the definition
// is matched against. The source serves only to say in errors where the definition came from.
void TForm::LoadDefinition(std::string_view json, const std::string& source) {
  TPublisher publisher(this);
  Publish(publisher);
  Loader(*this, publisher, source).Load(json);
  // Comes last so that the handler finds every control in place and every published field set. If
  // loading throws, it is not called; if no handler was bound, the test skips the call.
  if (OnCreate) OnCreate(this);
}

}  // namespace toolkit
