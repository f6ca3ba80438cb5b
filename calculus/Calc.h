// The function calculator: one formula evaluated for one value of a variable the user names.
#pragma once

#include <string>
#include <string_view>

#include "calculus/InputChecks.h"
#include "calculus/ToolDialog.h"
#include "formula/Extended.h"

// "(" + formula + ")" evaluated with the variable at the value: the value with 10 decimals in formula
// notation, the translated "Error" when the evaluation fails, or empty when the formula does not
// compile.
std::string GetResultString(std::string_view formula, std::string_view varName, Extended value);

// The calculator's fields.
enum TCalcField { cfVariableName, cfVariableValue, cfFormula };

// Values of the variable beyond this magnitude are refused.
constexpr Extended MaxCalcValue = 1E500L;

// The checks of the Calculate button in their order; on success the result text.
TInputCheck CheckCalcInput(std::string_view formula, std::string_view varName, std::string_view valueText,
                           std::string& result);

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
