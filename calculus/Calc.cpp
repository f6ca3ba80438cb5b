// The function calculator.
#include "calculus/Calc.h"

#include <cmath>

#include "calculus/FormulaFunction.h"
#include "calculus/FormulaText.h"
#include "document/NumberText.h"
#include "localization/TransUnit.h"

std::string GetResultString(std::string_view formula, std::string_view varName, Extended value) {
  TFormulaFunction f(formula, varName);
  // An empty return marks a formula that does not compile, which callers can tell apart from the
  // translated "Error" of a failed evaluation.
  if (!f.Valid()) return std::string();
  Extended result = 0;
  if (!f.Evaluate(value, result)) return TranslateString("Error");
  return FloatToFormulaTextN(10, result);
}

TInputCheck CheckCalcInput(std::string_view formula, std::string_view varName, std::string_view valueText,
                           std::string& result) {
  // The result stays empty on every fault; only the last step fills it.
  result.clear();
  if (!IsLatinLetterName(varName)) return TInputFault{cfVariableName, LatinLetterMessage()};
  int code = 0;
  const Extended value = ValNumber(valueText, code);
  if (code != 0)
    return TInputFault{cfVariableValue, TranslateString("The value of the variable must be a number")};
  // The negated test also refuses a NaN value, which fails every comparison.
  if (!(std::fabs(value) <= MaxCalcValue))
    return TInputFault{cfVariableValue, TranslateString("Too large value of the variable")};
  // The formula is checked with the user's variable name only after that name and its value have
  // passed.
  const std::string message = FormulaFaultMessage(formula, varName);
  if (!message.empty()) return TInputFault{cfFormula, message};
  result = GetResultString(formula, varName, value);
  return std::nullopt;
}
