// The function calculator: one formula evaluated for one value of a variable the user names.
#pragma once

#include <string>
#include <string_view>

#include "calculus/InputChecks.h"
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
