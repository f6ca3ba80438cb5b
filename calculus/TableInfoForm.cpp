// The "Table Info" window.
#include "calculus/TableInfoForm.h"

TTableInfoForm::TTableInfoForm(TComponent* owner) : TToolDialog(owner) {
  SetName("TableInfoForm");
  SetCaption("Table Info");
  SetClientSize(297, 169);

  MakeLabel(this, "XLabel", "X", 144, 8);
  MakeLabel(this, "YLabel", "Y", 228, 8);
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
  int top = 28;
  for (const auto& row : rows) {
    MakeLabel(this, row.LabelName, row.Caption, 8, top + 2);
    for (auto [edit, name, left] : {std::tuple{row.X, row.XName, 140}, std::tuple{row.Y, row.YName, 224}}) {
      *edit = Make<TEdit>(this, name, left, top, 73, 21);
      (*edit)->SetReadOnly(true);
      (*edit)->SetBorderStyle(bsNone);
      (*edit)->SetParentColor(true);
    }
    top += 22;
  }
  OKButton = MakeButton(this, "OKButton", "OK", 111, 140, mrOk);
  OKButton->SetDefault(true);
  OKButton->SetCancel(true);
}
