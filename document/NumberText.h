// The program's number notation, written and read independently of the process locale.
#pragma once

// Plain decimals, or a mantissa, "*10^" and an integer exponent, the exponent in brackets when
// negative: 1.5*10^(-7).

#include <string>
#include <string_view>

#include "formula/Extended.h"

// Up to 7 decimals for magnitudes from 1E-3 to 1E6 (and for values NormalizeNumber makes 0), else
// the scientific form with a 12-digit mantissa shown through the fixed form; never "-0".
// Infinities and NaN give "INF", "-INF" and "NAN".
std::string FormatNumber(Extended x);
// Always the scientific form: 1 gives 1*10^0, 0 gives 0*10^0.
std::string FormatNumberScientific(Extended x);
// As FormatNumber, but the fixed form has as many decimals as show about a thousandth of span;
// empty when span or guard is 0. The Ex form keeps trailing zeros, so the width stays constant.
std::string FormatNumberByRange(Extended x, Extended span, Extended guard);
std::string FormatNumberByRangeEx(Extended x, Extended span, Extended guard);

// The decimal conversion of number fields: leading blanks, an optional sign, digits with at most one
// point, an optional exponent ("E" or "e", optional sign, digits). Returns 0 and sets value, or the
// 1-based position of the first wrong character (the length plus 1 when the text ends too early);
// value is 0 on failure. The value is the text's correctly rounded, also below the smallest normal
// extended value; a text beyond the range gives the infinity of its sign.
int DecimalToExtended(std::string_view text, Extended& value);

// Reads the notation without validating it: a mantissa and its "*10^" exponent read as the one decimal
// number they write, correctly rounded as DecimalToExtended rounds; failures read as 0; magnitudes
// below 1E-30 become 0, and values beyond the range the infinity of their sign.
Extended ParseNumberText(std::string_view text);
// Validates and reads the notation; code is 0 on success, else a 1-based error position within
// the whole text, the mantissa or the exponent (exponent letters are refused), or 1 when the value's
// magnitude exceeds 1E200. Values below 1E-200 read as 0. The result is rounded as StrToNumber does.
Extended ValNumber(std::string_view text, int& code);
// Reads the notation, rounded to 8 significant digits (what FormatNumberScientific shows). A value whose
// text lies beyond the range gives the infinity of its sign.
Extended StrToNumber(std::string_view text);
// The trimmed text through DecimalToExtended; 0 when it is not a number.
Extended StrToExt(std::string_view text);
// x rounded to what FormatNumber shows; infinities and NaN come back unchanged, and a value whose shown
// text lies beyond the range (the largest finite ones) gives the infinity of its sign.
Extended RoundToShown(Extended x);
// RoundMantissa(x) rounded to the nearest integer, ties to even; values beyond the Int32 range give
// its bounds, NaN gives 0.
int RoundToInt(Extended x);
// Magnitudes below 1E-20 become 0.
void ZeroIfTiny(Extended& x);
Extended CleanFloat(Extended x);
