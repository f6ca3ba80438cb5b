// The "Function Calculator" window.
#include "calculus/CalcForm.h"

TCalcForm::TCalcForm(TComponent* owner) : TToolDialog(owner) {
  SetName("CalcForm");
  SetCaption("Function Calculator");
  SetHelpContext(212);
  SetFormStyle(fsStayOnTop);
  SetClientSize(329, 129);

  FormulaEdit = Make<TEdit>(this, "FormulaEdit", 80, 8, 241, 21);
  FormulaEdit->SetMaxLength(250);
  MakeLabel(this, "FormulaLabel", "Formula", 8, 12, FormulaEdit);
  VariableNameEdit = Make<TEdit>(this, "VariableNameEdit", 80, 36, 25, 21);
  VariableNameEdit->SetMaxLength(1);
  VariableNameEdit->SetText("X");
  MakeLabel(this, "VariableLabel", "Variable", 8, 40, VariableNameEdit);
  MakeLabel(this, "EqualLabel", "=", 111, 40);
  VariableValueEdit = Make<TEdit>(this, "VariableValueEdit", 122, 36, 199, 21);
  VariableValueEdit->SetText("0");
  ResultEdit = Make<TEdit>(this, "ResultEdit", 80, 64, 241, 21);
  ResultEdit->SetReadOnly(true);
  MakeLabel(this, "ResultLabel", "Result", 8, 68, ResultEdit);
  CalcButton = MakeButton(this, "CalcButton", "Calculate", 246, 96);
  // As the default button it also runs on Enter in any field of the window.
  CalcButton->SetDefault(true);
  CalcButton->OnClick = [this](TObject* sender) { CalcButtonClick(sender); };
}

void TCalcForm::CalcButtonClick(TObject* /*sender*/) {
  std::string result;
  // Checking and computing both happen in CheckCalcInput; a fault clears the result so no stale
  // value stays beside the message.
  if (TInputCheck fault =
          CheckCalcInput(FormulaEdit->Text(), VariableNameEdit->Text(), VariableValueEdit->Text(), result)) {
    ResultEdit->SetText(std::string());
    // The fault's field picks the edit to focus; any field other than the name or the value maps
    // to the formula edit.
    TWinControl* field = fault->Field == cfVariableName    ? VariableNameEdit
                         : fault->Field == cfVariableValue ? VariableValueEdit
                                                           : FormulaEdit;
    ShowFault(*fault, field);
    return;
  }
  ResultEdit->SetText(result);
}

void TCalcForm::Activate() {
  TForm::Activate();
  FormActivate();
}

void TCalcForm::FormActivate() {
  std::string result;
  // Here a fault is not shown and nothing is focused; the result field is only emptied, so
  // activation never reports a fault.
  if (CheckCalcInput(FormulaEdit->Text(), VariableNameEdit->Text(), VariableValueEdit->Text(), result))
    result.clear();
  ResultEdit->SetText(result);
}
