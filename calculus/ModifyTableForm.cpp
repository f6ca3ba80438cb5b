// The "Modify Table" / "Fill Table" dialog.
#include "calculus/ModifyTableForm.h"

#include "localization/TransUnit.h"

// The defaults are column X, all rows and the custom range 1 to 100. The form starts in modify
// mode.
TModifyTableForm::TModifyTableForm(TComponent* owner) : TToolDialog(owner) {
  SetName("ModifyTableForm");
  SetCaption("Modify Table");
  SetHelpContext(222);
  SetClientSize(321, 165);

  XYGroupBox = MakeGroupBox(this, "XYGroupBox", "Modify", 8, 8, 89, 65);
  XRadioButton = MakeRadioButton(XYGroupBox, "XRadioButton", "X", 12, 18, 60);
  XRadioButton->SetChecked(true);
  XRadioButton->OnClick = [this](TObject* sender) { XRadioButtonClick(sender); };
  YRadioButton = MakeRadioButton(XYGroupBox, "YRadioButton", "Y", 12, 40, 60);
  YRadioButton->OnClick = [this](TObject* sender) { YRadioButtonClick(sender); };

  FormulaEdit = Make<TEdit>(this, "FormulaEdit", 104, 30, 209, 21);
  FormulaEdit->SetMaxLength(250);
  GraphLabel = MakeLabel(this, "GraphLabel", "X=f(x,y)=", 104, 12, FormulaEdit);

  GroupBox2 = MakeGroupBox(this, "GroupBox2", "Interval", 8, 80, 305, 45);
  AllRadioButton = MakeRadioButton(GroupBox2, "AllRadioButton", "All", 12, 18, 50);
  AllRadioButton->SetChecked(true);
  CustomRadioButton = MakeRadioButton(GroupBox2, "CustomRadioButton", "Custom:  from", 68, 18, 102);
  LeftEdit = Make<TEdit>(GroupBox2, "LeftEdit", 172, 16, 49, 21);
  LeftEdit->SetText("1");
  // OnChange is attached after the initial text is set, so setting "1" and "100" does not select
  // Custom.
  LeftEdit->OnChange = [this](TObject* sender) { LeftEditChange(sender); };
  MakeLabel(GroupBox2, "ToLabel", "to", 228, 20, nullptr);
  RightEdit = Make<TEdit>(GroupBox2, "RightEdit", 248, 16, 49, 21);
  RightEdit->SetText("100");
  RightEdit->OnChange = [this](TObject* sender) { RightEditChange(sender); };

  OKButton = MakeButton(this, "OKButton", "OK", 154, 134);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 238, 134, mrCancel);
  CancelButton->SetCancel(true);
}

// Modify prompts use f(x,y). Fill prompts are X=f(y,n) for the X column and Y=f(x,n) for the Y
// column.
void TModifyTableForm::ShowMode() {
  SetCaption(TranslateString(ModifyMode ? "Modify Table" : "Fill Table"));
  XYGroupBox->SetCaption(TranslateString(ModifyMode ? "Modify" : "Fill"));
  const bool x = XRadioButton->Checked();
  const char* prompt = ModifyMode ? (x ? "X=f(x,y)=" : "Y=f(x,y)=") : (x ? "X=f(y,n)=" : "Y=f(x,n)=");
  GraphLabel->SetCaption(TranslateString(prompt));
}

void TModifyTableForm::FormActivate() {
  ShowMode();
}

void TModifyTableForm::XRadioButtonClick(TObject* /*sender*/) {
  ShowMode();
}

void TModifyTableForm::YRadioButtonClick(TObject* /*sender*/) {
  ShowMode();
}

// Editing either bound selects the custom range.
void TModifyTableForm::LeftEditChange(TObject* /*sender*/) {
  CustomRadioButton->SetChecked(true);
}

void TModifyTableForm::RightEditChange(TObject* /*sender*/) {
  CustomRadioButton->SetChecked(true);
}

void TModifyTableForm::OKButtonClick(TObject* /*sender*/) {
  if (TInputCheck fault = CheckModifyInput(LeftEdit->Text(), RightEdit->Text(), FormulaEdit->Text(),
                                           ModifyMode, XRadioButton->Checked())) {
    // A left or right field fault focuses that edit; any other fault focuses the formula.
    ShowFault(*fault, fault->Field == tfLeft ? LeftEdit : fault->Field == tfRight ? RightEdit : FormulaEdit);
    return;
  }
  // The range is read even when All is chosen; FirstRow and LastRow hold it after OK.
  CheckTableRange(LeftEdit->Text(), RightEdit->Text(), FFirstRow, FLastRow);
  SetModalResult(mrOk);
}
