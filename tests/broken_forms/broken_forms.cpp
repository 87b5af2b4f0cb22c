// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Starts as the game does, with one form whose stored definition is wrong in the way its name
// says: `broken_forms TUnknownProperty` creates a form of class TUnknownProperty, built from the
// embedded TUnknownProperty.json. The end-to-end tests run it for the errors at start-up.
#include <string>
#include <string_view>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

namespace {

std::string form_class;  // NOLINT(cert-err58-cpp): set once, from the command line

class TBrokenForm : public toolkit::TForm {
 public:
  using TForm::TForm;
  [[nodiscard]] std::string_view ClassName() const override { return form_class; }

  toolkit::TShape* Shape1 = nullptr;
  void FormCreate(toolkit::TObject* /*Sender*/) {}
  void Shape1MouseDown(toolkit::TObject* /*Sender*/, toolkit::TMouseButton /*Button*/,
                       toolkit::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}

 protected:
  void Publish(toolkit::TPublisher& p) override {
    p.Field("Shape1", Shape1);
    p.Method("FormCreate", &TBrokenForm::FormCreate);
    p.Method("Shape1MouseDown", &TBrokenForm::Shape1MouseDown);
  }
};

TBrokenForm* Form = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  form_class = argv[1];
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(Form);
  return 0;
}
