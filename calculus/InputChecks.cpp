// The checks the tool dialogs make on typed input, and their messages.
#include "calculus/InputChecks.h"

#include <cmath>
#include <cstdint>

#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

// The value is written even when the check fails. The result is false when ValNumber reports a
// nonzero code or when the magnitude is above MaxFieldMagnitude.
bool ReadNumberField(std::string_view text, Extended& value) {
  int code = 0;
  value = ValNumber(text, code);
  return code == 0 && std::fabs(value) <= MaxFieldMagnitude;
}

// On failure the value is left as it was. One sign is allowed, then only decimal digits; inner
// blanks or a second sign fail.
bool ReadIntegerField(std::string_view text, int& value) {
  const std::string trimmed = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) negative = trimmed[i++] == '-';
  // An empty text or a lone sign is not a number.
  if (i >= trimmed.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < trimmed.size(); ++i) {
    if (trimmed[i] < '0' || trimmed[i] > '9') return false;
    magnitude = magnitude * 10 + (trimmed[i] - '0');
    // The magnitude is tested after every digit, so a long digit string stops early and never
    // overflows int64. 2147483648 itself passes so that "-2147483648" can reach Int32's minimum.
    if (magnitude > std::int64_t{2147483648}) return false;
  }
  const std::int64_t result = negative ? -magnitude : magnitude;
  // Only the positive side can still be out of range: "+2147483648" gives result 2147483648 and
  // fails, while "-2147483648" gives -2147483648 and is accepted.
  if (result > 2147483647) return false;
  value = static_cast<int>(result);
  return true;
}

bool IsLatinLetterName(std::string_view name) {
  if (name.size() != 1) return false;
  const char c = name[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string NumberRangeMessage() {
  return Format(TranslateString("This value must be a number\rfrom %s up to %s"), {"-1*10^100", "1*10^100"});
}

std::string IntegerRangeMessage(int low, int high) {
  return Format(TranslateString("This value must be an integer\rfrom %s up to %s"),
                {IntToStr(low), IntToStr(high)});
}

std::string LatinLetterMessage() {
  return TranslateString("The name of the variable must\rbe a letter of the latin alphabet");
}

std::string FormulaFaultMessage(std::string_view formula, std::string_view varName) {
  Byte error = 0;
  // An error code past the end of the table falls back to entry 2.
  if (!CheckExpression(formula, varName, error))
    return TranslateString(error < ErrorMessages.size() ? ErrorMessages[error] : ErrorMessages[2]);
  // This test comes after CheckExpression, so an all-blank formula gets "Empty formula" only when
  // the expression check has let it pass.
  if (DeleteSpaces(formula).empty()) return TranslateString("Empty formula");
  return std::string();
}
