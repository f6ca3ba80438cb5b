// The checks the tool dialogs make on typed input, and their messages. A check returns the first
// fault; the dialog shows its message as a warning and puts the focus on its field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/Records.h"
#include "formula/Extended.h"

// The first fault of a dialog's input: the field to focus (the dialog's own numbering) and the
// message, translated and filled in, ready to be shown.
struct TInputFault {
  int Field = 0;
  std::string Message;
};
using TInputCheck = std::optional<TInputFault>;

// Number fields take magnitudes up to this, although their message names 1*10^100.
constexpr Extended MaxFieldMagnitude = MaxBound;

// A number field in the program's notation (ValNumber) of magnitude up to MaxFieldMagnitude; the
// value is ValNumber's.
bool ReadNumberField(std::string_view text, Extended& value);
// A whole-number field: optional sign and decimal digits after trimming, within the Int32 range.
bool ReadIntegerField(std::string_view text, int& value);
// A variable name: exactly one character, a Latin letter of either case.
bool IsLatinLetterName(std::string_view name);

// "This value must be a number\rfrom %s up to %s" with -1*10^100 and 1*10^100.
std::string NumberRangeMessage();
// "This value must be an integer\rfrom %s up to %s" with the bounds.
std::string IntegerRangeMessage(int low, int high);
// "The name of the variable must\rbe a letter of the latin alphabet".
std::string LatinLetterMessage();
// The formula's fault, or empty: the formula engine's message for the code CheckExpression reports
// with the variable, else "Empty formula" when the formula holds nothing but blanks.
std::string FormulaFaultMessage(std::string_view formula, std::string_view varName);
