// The "Table Info" window.
#include "calculus/TableInfoForm.h"

// Builds the whole window in code on a 325 by 169 client area: two column captions, five labelled
// rows of value fields, and an OK button.
TTableInfoForm::TTableInfoForm(TComponent* owner) : TToolDialog(owner) {
  SetName("TableInfoForm");
  SetCaption("Table Info");
  SetClientSize(325, 169);

  MakeLabel(this, "XLabel", "X", 164, 8);
  MakeLabel(this, "YLabel", "Y", 248, 8);
  // Each entry gives one statistic row: its label, and the addresses of the member pointers that
  // receive the X and Y fields created below.
  const struct {
    const char* LabelName;
    const char* Caption;
    TEdit** X;
    const char* XName;
    TEdit** Y;
    const char* YName;
  } rows[] = {
      {"MinLabel", "Minimum", &MinXEdit, "MinXEdit", &MinYEdit, "MinYEdit"},
      {"MaxLabel", "Maximum", &MaxXEdit, "MaxXEdit", &MaxYEdit, "MaxYEdit"},
      {"AMeanLabel", "Arithmetic mean", &AMeanXEdit, "AMeanXEdit", &AMeanYEdit, "AMeanYEdit"},
      {"SqMeanLabel", "Mean square", &SqMeanXEdit, "SqMeanXEdit", &SqMeanYEdit, "SqMeanYEdit"},
      {"StdDevLabel", "Std. deviation", &StdDevXEdit, "StdDevXEdit", &StdDevYEdit, "StdDevYEdit"},
  };
  // Rows start 28 pixels down and are 22 apart, so Minimum sits at 28 and Std. deviation at 28 + 4
  // * 22 = 116, which leaves room above the OK button at 140.
  int top = 28;
  for (const auto& row : rows) {
    MakeLabel(this, row.LabelName, row.Caption, 8, top + 2);
    // Each X field sits at left 160 and each Y field at left 244, under the captions at 164 and
    // 248. The fields are read-only, borderless and take the dialog's colour, so they show values
    // without inviting input.
    for (auto [edit, name, left] : {std::tuple{row.X, row.XName, 160}, std::tuple{row.Y, row.YName, 244}}) {
      *edit = Make<TEdit>(this, name, left, top, 73, 21);
      (*edit)->SetReadOnly(true);
      (*edit)->SetBorderStyle(bsNone);
      (*edit)->SetParentColor(true);
    }
    top += 22;
  }
  // OK is both the default and the cancel button, so Enter and Esc both close the window with
  // mrOk.
  OKButton = MakeButton(this, "OKButton", "OK", 125, 140, mrOk);
  OKButton->SetDefault(true);
  OKButton->SetCancel(true);
}
