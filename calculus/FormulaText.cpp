// Numbers written as formula text.
#include "calculus/FormulaText.h"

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

// x with the given number of decimals, trailing zeros and then one trailing point removed.
std::string FixedText(Extended x, int digits) {
  // Only magnitudes up to 1000000 and the exponents come here: 64 places hold their integer digits.
  std::string text(static_cast<std::size_t>(digits) + 64, '\0');
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, digits);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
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
  std::string text = WithoutNegativeZero(FixedText(exponent, 7));
  negative = text.front() == '-';
  return negative ? "(" + text + ")" : text;
}

struct TFormulaNumber {
  std::string Text;
  Extended Value = 0;
};

// FloatToFormulaText and the value its text stands for.
TFormulaNumber FormulaNumber(Extended x) {
  if (!std::isfinite(x)) return {NonFiniteText(x), x};
  if (FixedFormSuits(x)) {
    TFormulaNumber number{WithoutNegativeZero(FixedText(x, 7)), 0};
    number.Value = TextValue(number.Text);
    return number;
  }
  // Twelve significant digits, as a 20-character exponent text holds them.
  Extended mantissa = 0;
  int exponent = 0;
  SplitScientific(x, 11, mantissa, exponent);
  std::string mantissaText = WithoutNegativeZero(FixedText(mantissa, 7));
  if (mantissaText == "10" || mantissaText == "-10") {
    mantissaText.pop_back();
    ++exponent;
  }
  bool negativeExponent = false;
  std::string text = mantissaText + "*10^" + ExponentText(exponent, negativeExponent);
  const Extended value = TextValue(mantissaText) * Power10(exponent);
  if (x < 0)
    text = "-(" + text.substr(1) + ")";
  else
    text = "(" + text + ")";
  return {text, value};
}

}  // namespace

std::string FloatToFormulaText(Extended x) {
  return FormulaNumber(x).Text;
}

Extended FormulaTextValue(Extended x) {
  return FormulaNumber(x).Value;
}

std::string FloatToFormulaTextN(int digits, Extended x) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  if (digits < 0) digits = 0;
  if (FixedFormSuits(x)) return WithoutNegativeZero(FixedText(x, digits));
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
