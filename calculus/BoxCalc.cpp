// The box calculator's evaluation of one line.
#include "calculus/BoxCalc.h"

#include "calculus/Calc.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

std::string BoxCalcLineResult(std::string_view line) {
  // A blank line yields empty, so nothing is inserted below it.
  if (Trim(line).empty()) return std::string();
  Byte error = 0;
  // Error codes beyond the message table fall back to the unknown-token message.
  if (!CheckExpression(line, "", error))
    return TranslateString(error < ErrorMessages.size() ? ErrorMessages[error]
                                                        : ErrorMessages[ecUnknownToken]);
  const std::string result = GetResultString(line, "", 0);
  const std::string failed = TranslateString("Error");
  // An empty result (the formula did not compile) and a failed evaluation both show as the
  // translated "Error".
  if (result.empty() || result == failed) return failed;
  return "= " + result;
}
