// The program's number notation, written and read independently of the process locale.
#include "document/NumberText.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "formula/Ipunit.h"
#include "platform/SysUtils.h"

namespace {

constexpr std::string_view kExponentMark = "*10^";
// Decimals a fixed text may need at most: beyond this every digit of an Extended is zero.
constexpr int kMaxDecimals = 4960;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string NonFiniteText(Extended x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// x with the given number of decimals, rounded to nearest (exact binary ties to even).
std::string FixedText(Extended x, int decimals) {
  std::string buffer(static_cast<std::size_t>(decimals) + 64, '\0');
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

// A result "-0" becomes "0". A fixed form that keeps its trailing zeros ("-0.00") keeps its sign.
std::string WithoutNegativeZero(std::string text) {
  if (text == "-0") text.erase(0, 1);
  return text;
}

std::string ScientificText(Extended x);

// Step 1 of the notation: the fixed form with `decimals` decimals when the magnitude suits it,
// otherwise the scientific form.
std::string FormatWith(Extended x, int decimals, bool keepZeros) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  const Extended magnitude = std::fabs(x);
  if ((magnitude >= 1E-3L && magnitude <= 1E6L) || NormalizeNumber(x) == 0) {
    // A zero has no sign to show, whichever zero it is.
    const Extended value = x == 0 ? 0 : x;
    return WithoutNegativeZero(keepZeros ? FixedText(value, decimals) : FixedDecimalText(value, decimals));
  }
  return WithoutNegativeZero(ScientificText(x));
}

// Step 2: a 12-digit scientific rendering split into mantissa and exponent; the mantissa is shown
// through FormatNumber, and a mantissa that rounds up to 10 there moves into the exponent.
std::string ScientificText(Extended x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 11);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t letter = text.find('e');
  Extended mantissa = 0;
  std::from_chars(text.data(), text.data() + letter, mantissa, std::chars_format::fixed);
  std::string_view exponentText = text.substr(letter + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string mantissaText = FormatWith(mantissa, 7, false);
  if (mantissaText == "10" || mantissaText == "-10") {
    mantissaText.pop_back();
    ++exponent;
  }
  std::string exponentPart = FormatWith(exponent, 7, false);
  if (exponentPart.front() == '-') exponentPart = "(" + exponentPart + ")";
  return mantissaText + std::string(kExponentMark) + exponentPart;
}

// The normalized decimal text of a value below the smallest normal extended value, correctly rounded to
// the values representable there, read in the "C" locale whatever the process's locale is.
Extended TinyDecimalValue(const std::string& normalized) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (!cLocale) return 0;
  return strtold_l(normalized.c_str(), nullptr, cLocale);
}

int RangeDecimals(Extended span) {
  const Extended ratio = span / 1000;
  if (!(ratio <= 0.1L)) return 1;
  const Extended decimals = std::trunc(-std::log10(std::fabs(ratio))) + 1;
  if (!(decimals <= kMaxDecimals)) return kMaxDecimals;
  return decimals < 0 ? 0 : static_cast<int>(decimals);
}

// Integer conversion of the exponent of ValNumber: same positions as DecimalToExtended; a value
// beyond the Int32 range fails at the digit that leaves it.
int IntegerConversion(std::string_view text, int& value) {
  value = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= n) return static_cast<int>(n) + 1;
  if (!IsDigit(text[i])) return static_cast<int>(i) + 1;
  std::int64_t accumulated = 0;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; i < n && IsDigit(text[i]); ++i) {
    accumulated = accumulated * 10 + (text[i] - '0');
    if (accumulated > limit) return static_cast<int>(i) + 1;
  }
  if (i < n) return static_cast<int>(i) + 1;
  value = static_cast<int>(negative ? -accumulated : accumulated);
  return 0;
}

}  // namespace

std::string FormatNumber(Extended x) {
  return FormatWith(x, 7, false);
}

std::string FormatNumberScientific(Extended x) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  return WithoutNegativeZero(ScientificText(x));
}

std::string FormatNumberByRange(Extended x, Extended span, Extended guard) {
  if (span == 0 || guard == 0) return std::string();
  return FormatWith(x, RangeDecimals(span), false);
}

std::string FormatNumberByRangeEx(Extended x, Extended span, Extended guard) {
  if (span == 0 || guard == 0) return std::string();
  return FormatWith(x, RangeDecimals(span), true);
}

namespace {

// The decimal conversion of DecimalToExtended for the text's value times 10^scale, rounded once: a
// mantissa of the notation with its "*10^" exponent reads as the one decimal number it writes.
int ScaledDecimalToExtended(std::string_view text, std::int64_t scale, Extended& value) {
  value = 0;
  const std::size_t n = text.size();
  const auto position = [](std::size_t index) {
    return static_cast<int>(std::min<std::size_t>(index, INT_MAX - 1)) + 1;
  };
  std::size_t i = 0;
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string integerDigits;
  std::string fractionDigits;
  bool point = false;
  for (; i < n; ++i) {
    if (IsDigit(text[i]))
      (point ? fractionDigits : integerDigits) += text[i];
    else if (text[i] == '.' && !point)
      point = true;
    else
      break;
  }
  if (integerDigits.empty() && fractionDigits.empty() && !point) return position(i >= n ? n : i);
  bool exponentNegative = false;
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    if (i >= n) return position(n);
    if (!IsDigit(text[i])) return position(i);
    for (; i < n && IsDigit(text[i]); ++i)
      if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');  // saturates far out of range
    if (exponentNegative) exponent = -exponent;
  }
  if (i < n) return position(i);
  exponent += scale;

  // Digits of the value without leading zeros, and the decimal exponent of its first digit.
  const std::string digits = integerDigits + fractionDigits;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    value = negative ? -0.0L : 0.0L;
    return 0;
  }
  std::string normalized = negative ? "-" : "";
  normalized += integerDigits.empty() ? "0" : integerDigits;
  normalized += "." + (fractionDigits.empty() ? "0" : fractionDigits) + "e" + IntToStr(exponent);
  Extended result = 0;
  const auto converted = std::from_chars(normalized.data(), normalized.data() + normalized.size(), result,
                                         std::chars_format::general);
  if (converted.ec == std::errc::result_out_of_range) {
    const std::int64_t leading =
        static_cast<std::int64_t>(integerDigits.size()) - static_cast<std::int64_t>(first);
    if (leading + exponent > 0) {
      result = negative ? -HUGE_VALL : HUGE_VALL;  // beyond the range: an infinity of the sign
    } else {
      // Below the smallest normal value the conversion refuses values that are representable with
      // fewer digits: read them correctly rounded (0 only below half the smallest such value).
      result = TinyDecimalValue(normalized);
    }
  }
  value = result;
  return 0;
}

}  // namespace

int DecimalToExtended(std::string_view text, Extended& value) {
  return ScaledDecimalToExtended(text, 0, value);
}

Extended ParseNumberText(std::string_view text) {
  const std::string trimmed = Trim(text);
  const std::size_t mark = trimmed.find(kExponentMark);
  Extended value = 0;
  if (mark != std::string::npos) {
    std::string_view rest = std::string_view(trimmed).substr(mark + kExponentMark.size());
    if (!rest.empty() && rest.front() == '(') rest = rest.size() >= 2 ? rest.substr(1, rest.size() - 2) : "";
    Extended exponentValue = 0;
    DecimalToExtended(rest, exponentValue);
    Extended exponent = RoundHalfEven(exponentValue);
    if (std::isnan(exponent)) exponent = 0;
    exponent = std::fmax(-100000.0L, std::fmin(100000.0L, exponent));
    // The mantissa's digits with the exponent, rounded once: 2.006*10^3 is 2006 exactly, where the
    // rounded mantissa times the power of ten came out one unit of the last place below it. A
    // mantissa that is no number reads as 0.
    ScaledDecimalToExtended(std::string_view(trimmed).substr(0, mark), static_cast<std::int64_t>(exponent),
                            value);
  } else {
    DecimalToExtended(trimmed, value);
  }
  if (std::fabs(value) < 1E-30L) value = 0;
  return value;
}

Extended ValNumber(std::string_view text, int& code) {
  code = 0;
  for (char letter : {'E', 'e'}) {
    const std::size_t found = text.find(letter);
    if (found != std::string_view::npos) {
      code = static_cast<int>(found) + 1;
      return 0;
    }
  }
  const std::string trimmed = Trim(text);
  const std::size_t mark = trimmed.find(kExponentMark);
  Extended value = 0;
  if (mark != std::string::npos) {
    Extended mantissa = 0;
    code = DecimalToExtended(std::string_view(trimmed).substr(0, mark), mantissa);
    if (code != 0) return 0;
    std::string_view rest = std::string_view(trimmed).substr(mark + kExponentMark.size());
    if (!rest.empty() && rest.front() == '(') rest = rest.size() >= 2 ? rest.substr(1, rest.size() - 2) : "";
    int exponent = 0;
    code = IntegerConversion(rest, exponent);
    if (code != 0) return 0;
    const Extended magnitude = std::log10(std::fabs(mantissa)) + exponent;
    if (magnitude > 200) {
      code = 1;
      return 0;
    }
    value = magnitude < -200 ? 0 : mantissa * Power10(exponent);
  } else {
    code = DecimalToExtended(trimmed, value);
    if (code != 0) return 0;
    // A plain number too long for an Extended is refused like a too large exponent.
    if (!std::isfinite(value)) {
      code = 1;
      return 0;
    }
  }
  return StrToNumber(FormatNumberScientific(value));
}

Extended StrToNumber(std::string_view text) {
  // A value beyond the range has no text to read back: it stays the infinity of its sign.
  const Extended value = ParseNumberText(text);
  if (!std::isfinite(value)) return value;
  return ParseNumberText(FormatNumberScientific(value));
}

Extended StrToExt(std::string_view text) {
  Extended value = 0;
  DecimalToExtended(Trim(text), value);
  return value;
}

Extended RoundToShown(Extended x) {
  if (!std::isfinite(x)) return x;
  return StrToNumber(FormatNumber(x));
}

int RoundToInt(Extended x) {
  const Extended rounded = RoundHalfEven(RoundMantissa(x));
  if (std::isnan(rounded)) return 0;
  if (rounded >= static_cast<Extended>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<Extended>(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

void ZeroIfTiny(Extended& x) {
  if (std::fabs(x) < 1E-20L) x = 0;
}

Extended CleanFloat(Extended x) {
  ZeroIfTiny(x);
  return x;
}
