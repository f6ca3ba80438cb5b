// Numbers written as formula text.
#include "calculus/FormulaText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "formula/Ipunit.h"

namespace {

std::string NonFiniteText(Extended x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

bool FixedFormSuits(Extended x) {
  const Extended magnitude = std::fabs(x);
  return (magnitude >= 0.001L && magnitude <= 1000000.0L) || NormalizeNumber(x) == 0;
}

// The decimal text read back; 0 when it is not a plain decimal.
Extended TextValue(std::string_view text) {
  Extended value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return value;
}

// x in scientific notation with `precision` decimals in the mantissa, split into the mantissa's value
// and the integer exponent.
void SplitScientific(Extended x, int precision, Extended& mantissa, int& exponent) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, precision);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t letter = text.find('e');
  mantissa = TextValue(text.substr(0, letter));
  std::string_view exponentText = text.substr(letter + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
}

std::string WithoutNegativeZero(std::string text) {
  if (text == "-0") text = "0";
  return text;
}

// The exponent as formula text, in brackets when negative.
std::string ExponentText(int exponent, bool& negative) {
  std::string text = WithoutNegativeZero(FixedDecimalText(exponent, 7));
  negative = text.front() == '-';
  return negative ? "(" + text + ")" : text;
}

// The engine's 10^e, as it folds the constant "10^e" of a formula (through e ln 10, so not always the
// power of ten nearest to 10^e); +infinity where the engine fails (e ln 10 of 1000 and more).
Extended EnginePowerOfTen(int exponent) {
  Byte error = 0;
  const Extended power = TCalculator::Operation(tkPower, error, 10, exponent);
  return error == 0 ? power : Infinity;
}

// What the engine reads from "(m*10^e)": the product folded as it folds it.
Extended EngineScientificValue(Extended mantissa, int exponent) {
  const Extended power = EnginePowerOfTen(exponent);
  if (!std::isfinite(power)) return power;
  Byte error = 0;
  return TCalculator::Operation(tkTimes, error, mantissa, power);
}

// "(m*10^e)" for x >= 0, "-(m*10^e)" for x < 0, from the mantissa text of |x| (or of x).
std::string ScientificText(std::string mantissaText, int exponent, bool negative) {
  if (!mantissaText.empty() && mantissaText.front() == '-') mantissaText.erase(0, 1);
  bool negativeExponent = false;
  const std::string text = mantissaText + "*10^" + ExponentText(exponent, negativeExponent);
  return negative ? "-(" + text + ")" : "(" + text + ")";
}

// FloatToFormulaText and the value the engine reads from its text.
TFormulaNumber FormulaNumber(Extended x) {
  if (!std::isfinite(x)) return {NonFiniteText(x), x};
  if (FixedFormSuits(x)) {
    TFormulaNumber number{WithoutNegativeZero(FixedDecimalText(x, 7)), 0};
    number.Value = TextValue(number.Text);
    return number;
  }
  // Twelve significant digits, as a 20-character exponent text holds them.
  Extended mantissa = 0;
  int exponent = 0;
  SplitScientific(x, 11, mantissa, exponent);
  std::string mantissaText = WithoutNegativeZero(FixedDecimalText(mantissa, 7));
  if (mantissaText == "10" || mantissaText == "-10") {
    mantissaText.pop_back();
    ++exponent;
  }
  const Extended magnitude = EngineScientificValue(std::fabs(TextValue(mantissaText)), exponent);
  return {ScientificText(mantissaText, exponent, x < 0), x < 0 ? -magnitude : magnitude};
}

// The decimal exponent of |x| > 0 as scientific notation writes it.
int DecimalExponent(Extended x) {
  Extended mantissa = 0;
  int exponent = 0;
  SplitScientific(x, MaxFormulaDigits - 1, mantissa, exponent);
  return exponent;
}

// FloatToFormulaText's form with `digits` significant digits, at least `minDecimals` decimals in the
// fixed form, the scientific mantissa taken against the engine's power of ten.
TFormulaNumber FormulaNumberDigits(Extended x, int digits, int minDecimals) {
  const int exponent = DecimalExponent(x);
  // Magnitudes that NormalizeNumber makes 0 take the scientific form here: the engine reads them as
  // they are, and only its results become 0.
  const Extended magnitude = std::fabs(x);
  if (magnitude >= 0.001L && magnitude <= 1000000.0L) {
    const int decimals = std::max(minDecimals, digits - exponent - 1);
    TFormulaNumber number{WithoutNegativeZero(FixedDecimalText(x, decimals)), 0};
    number.Value = TextValue(number.Text);
    return number;
  }
  // The mantissa that the engine's 10^e takes closest to |x|; one that rounds to 10 or falls below 1
  // moves to the next exponent.
  for (int e = exponent - 1; e <= exponent + 1; ++e) {
    const Extended power = EnginePowerOfTen(e);
    if (!std::isfinite(power) || power == 0) continue;
    const std::string mantissaText = FixedDecimalText(magnitude / power, digits - 1);
    const Extended mantissa = TextValue(mantissaText);
    if (mantissa < 1 || mantissa >= 10) continue;
    const Extended value = EngineScientificValue(mantissa, e);
    return {ScientificText(mantissaText, e, x < 0), x < 0 ? -value : value};
  }
  return FormulaNumber(x);
}

}  // namespace

std::string FloatToFormulaText(Extended x) {
  return FormulaNumber(x).Text;
}

Extended FormulaTextValue(Extended x) {
  return FormulaNumber(x).Value;
}

TFormulaNumber FormulaNumberWithin(Extended x, Extended maxError) {
  TFormulaNumber number = FormulaNumber(x);
  if (!std::isfinite(x) || x == 0) return number;
  // Decimals beyond the seven of FloatToFormulaText only.
  for (int digits = 8; digits <= MaxFormulaDigits && !(std::fabs(number.Value - x) <= maxError); ++digits)
    number = FormulaNumberDigits(x, digits, 8);
  return number;
}

TFormulaNumber FormulaNumberFewest(Extended x, Extended maxError) {
  if (!std::isfinite(x) || x == 0) return FormulaNumber(x);
  TFormulaNumber number;
  for (int digits = 1; digits <= MaxFormulaDigits; ++digits) {
    number = FormulaNumberDigits(x, digits, 0);
    if (std::fabs(number.Value - x) <= maxError) break;
  }
  return number;
}

Extended CurveTolerance(Extended low, Extended high, Extended largest) {
  return 1E-6L * (high > low ? high - low : largest > 0 ? largest : 1);
}

bool IsNegligibleCoefficient(Extended x, Extended allowed) {
  return std::fabs(x) <= allowed;
}

int SignificantDigits(std::string_view text) {
  const std::size_t mark = text.find("*10^");
  if (mark != std::string_view::npos) text = text.substr(0, mark);
  const std::size_t first = text.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const std::size_t last = text.find_last_of("123456789");
  int digits = 0;
  for (std::size_t i = first; i <= last; ++i) digits += text[i] >= '0' && text[i] <= '9';
  return digits;
}

bool CurveFormulaNumbers(const std::vector<Extended>& values, const std::vector<Extended>& allowed,
                         const std::function<bool(const std::vector<TFormulaNumber>&)>& draws,
                         std::vector<TFormulaNumber>& numbers, bool zeroNegligible) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    numbers.clear();
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (zeroNegligible && IsNegligibleCoefficient(values[k], allowed[k]))
        numbers.push_back({"0", 0});
      else
        numbers.push_back(FormulaNumberWithin(values[k], attempt == 0   ? Infinity
                                                         : attempt == 1 ? allowed[k]
                                                                        : 0));
    }
    if (draws(numbers)) return true;
  }
  return false;
}

std::string FloatToFormulaTextN(int digits, Extended x) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  if (digits < 0) digits = 0;
  if (FixedFormSuits(x)) return WithoutNegativeZero(FixedDecimalText(x, digits));
  // The mantissa with the eighteen significant digits a 30-character exponent text holds.
  Extended mantissa = 0;
  int exponent = 0;
  SplitScientific(x, 17, mantissa, exponent);
  bool negativeExponent = false;
  return WithoutNegativeZero(FloatToFormulaTextN(digits, mantissa) + "*10^" +
                             ExponentText(exponent, negativeExponent));
}

std::string FloatToFormulaText7(Extended x) {
  return FloatToFormulaTextN(7, x);
}
