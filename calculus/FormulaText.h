// Numbers written as formula text: the formula language has no exponent letter, so large and small
// magnitudes are written as a mantissa times a power of ten with "*" and "^".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Extended.h"

// Seven decimals in the fixed form (trailing zeros and a trailing point removed) for magnitudes from
// 0.001 to 1000000 and for values that NormalizeNumber makes 0; otherwise "(m*10^e)" with a mantissa
// of at most seven decimals, "-(m*10^e)" for negative values, the exponent in brackets when it is
// negative. A mantissa that rounds up to 10 moves into the exponent. Never "-0". Infinities and NaN
// give "INF", "-INF" and "NAN", which no formula reads.
std::string FloatToFormulaText(Extended x);

// The same choice of form with `digits` decimals in the fixed form and in the mantissa; the scientific
// form has no outer brackets ("-1.5*10^(-7)") and its mantissa is not corrected when it rounds to 10
// ("10*10^20"). Never "-0".
std::string FloatToFormulaTextN(int digits, Extended x);

// FloatToFormulaTextN with 7 decimals.
std::string FloatToFormulaText7(Extended x);

// The value FloatToFormulaText(x) stands for, as the formula engine reads the text: x rounded as the
// text shows it. Results are computed from these values, so that they describe the formula the user is
// given.
Extended FormulaTextValue(Extended x);

// A number as formula text, and the value the formula engine reads from that text.
struct TFormulaNumber {
  std::string Text;
  Extended Value = 0;
};

// The number with the digits a curve needs: FloatToFormulaText(x) when the engine reads that text
// within maxError of x; otherwise the same form (fixed decimals from 0.001 to 1000000, "(m*10^e)" or
// "-(m*10^e)" beyond, also for values that NormalizeNumber makes 0) with the fewest significant digits,
// up to 21, whose reading lies within maxError, or 21 digits when none does. The mantissa of the longer
// scientific form is taken against the engine's own power of ten, so that the number reads back as
// close to x as its digits allow. Infinities and NaN give FloatToFormulaText's text.
TFormulaNumber FormulaNumberWithin(Extended x, Extended maxError);

// The number in FloatToFormulaText's form with the fewest significant digits, from 1 up to 21, whose
// reading lies within maxError of x (21 digits when none does): fewer than FloatToFormulaText writes
// where that suffices.
TFormulaNumber FormulaNumberFewest(Extended x, Extended maxError);

// The most significant digits FormulaNumberWithin writes: more than an Extended holds.
constexpr int MaxFormulaDigits = 21;

// How closely a formula must draw a curve whose values run from low to high: a millionth of that
// spread, or without spread of the greatest magnitude `largest` (1 when all values are 0), so that a
// constant is written to a millionth of its own size.
Extended CurveTolerance(Extended low, Extended high, Extended largest);

// Whether a coefficient is written 0: it lies within its allowed error of 0, so that its whole term
// stays within its share of the curve's tolerance. The rounding noise of a solve in a term the curve
// does not need would otherwise show as a number.
bool IsNegligibleCoefficient(Extended x, Extended allowed);

// The significant digits of a number's text, from its first nonzero digit to its last ("0.0150" 2,
// "(1.64622*10^(-6))" 6, "2000" 1, "0" 0); an exponent's digits do not count.
int SignificantDigits(std::string_view text);

// The texts of numbers of a formula that must draw its curve, in three attempts: as FloatToFormulaText
// writes them, then each within its allowed error (FormulaNumberWithin), last with all the digits
// written. With `zeroNegligible` a negligible number (IsNegligibleCoefficient) is written as 0 in
// every attempt (the numbers then multiply their terms, which 0 leaves out). `draws` judges the texts of an
// attempt; the first it accepts are the result. False when it accepts none.
bool CurveFormulaNumbers(const std::vector<Extended>& values, const std::vector<Extended>& allowed,
                         const std::function<bool(const std::vector<TFormulaNumber>&)>& draws,
                         std::vector<TFormulaNumber>& numbers, bool zeroNegligible = false);
