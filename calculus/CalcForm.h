// The "Function Calculator" window.
#pragma once

#include "calculus/Calc.h"
#include "calculus/ToolDialog.h"

// The "Function Calculator": a small window that stays on top beside the documents and evaluates one
// formula for one value of a variable.
class TCalcForm : public TToolDialog {
 public:
  explicit TCalcForm(TComponent* owner);

  // Checks the fields and shows the result, or shows the first fault and focuses its field.
  void CalcButtonClick(TObject* sender);

  TEdit* FormulaEdit;
  TEdit* VariableNameEdit;
  TEdit* VariableValueEdit;
  TEdit* ResultEdit;
  TButton* CalcButton;

 protected:
  // Every activation (the window stays open beside the documents) recomputes the result silently:
  // it is empty while a field is not valid.
  void Activate() override;
  void FormActivate() override;
};
