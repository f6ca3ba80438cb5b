// Decimal numbers held exactly.
#include "calculus/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A number is ±(FDigits read in base 10^9, least significant element first) × 10^FExponent; every
// element stays below kBase.
constexpr std::uint32_t kBase = 1000000000;  // 10^9, one element of the digits
// The most digits a number's text may have: more than any formula writes.
constexpr std::size_t kMaxTextDigits = 64;

// A whole exponent "-5", "(-5)" or "12", of at most six characters.
bool ReadExponent(std::string_view text, int& value) {
  // The parentheses are stripped only when the text both opens and closes with them, so "(-5)"
  // becomes "-5".
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Six characters at most keep the value within 999999, well inside an int.
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

// A leading minus applies to the whole text, so "-(2*10^(-5))" is read as negative, stripped to
// "2*10^(-5)", and then split at "*10^".
bool TExactDecimal::Read(std::string_view text, TExactDecimal& value) {
  value = TExactDecimal();
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // The parentheses are stripped after the sign, matching the order in which a formula writes a
  // negative number.
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  int exponent = 0;
  // The part before the mark is the mantissa and the part after it is the exponent; any fault in
  // the exponent rejects the whole text.
  const std::size_t mark = text.find("*10^");
  if (mark != std::string_view::npos) {
    if (!ReadExponent(text.substr(mark + 4), exponent)) return false;
    text = text.substr(0, mark);
  }
  std::string digits;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (point) --exponent;
      // Leading zeros are dropped, but zeros after the point still lower the exponent: "0.05"
      // gives digits "5" with exponent -2. Trailing zeros are kept, so "1.50" is 150 × 10^-2.
      if (!digits.empty() || c != '0') digits.push_back(c);
    } else {
      return false;
    }
  }
  // Rejects a bare sign, an empty mantissa such as "*10^5", and a lone point. "0" passes and reads
  // as zero.
  if (text.empty() || text == "." || digits.size() > kMaxTextDigits) return false;
  // Whole groups of nine digits from the last.
  for (std::size_t end = digits.size(); end > 0;) {
    // Cuts the digits from the end: "1234567890" gives the groups 234567890 and then 1.
    const std::size_t start = end >= 9 ? end - 9 : 0;
    std::uint32_t group = 0;
    for (std::size_t i = start; i < end; ++i)
      group = group * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    value.FDigits.push_back(group);
    end = start;
  }
  value.FNegative = negative;
  value.FExponent = exponent;
  value.Trim();
  return true;
}

// Finds digits and places with x equal to the Extended nearest digits × 10^-places. It returns
// true with 0 and 0 for zero and false for infinity or NaN.
bool TypedDigits(Extended x, std::int64_t& digits, int& places) {
  digits = 0;
  places = 0;
  if (!std::isfinite(x) || x == 0) return std::isfinite(x);
  // A whole number below 10^18 divided by 10^k, both exact, is rounded once: it is the Extended a
  // reading of that decimal gives. From 1 to 10^18 this finds every decimal of up to 18 digits.
  // Adding and taking away 1.5 * 2^63 rounds a value below 2^62 to a whole number, to the nearest.
  constexpr Extended kWhole = 0x1.8p63L;
  Extended power = 1;
  for (int k = 0; k <= 18; ++k, power *= 10) {
    // For x nearest 0.1: at k=0 the product rounds to the whole number 0, which is not x; at k=1
    // it rounds to 1, and 1/10 gives back x, so the result is digits 1 and places 1.
    const Extended product = x * power;
    if (std::fabs(product) >= 1E18L) break;
    const Extended scaled = (product + kWhole) - kWhole;
    if (scaled / power == x) {
      digits = static_cast<std::int64_t>(scaled);
      places = k;
      return true;
    }
  }
  // Within 1 to 10^18, a value that no scaling brings back is not a short decimal, so it is
  // refused.
  if (std::fabs(x) >= 1 && std::fabs(x) < 1E18L) return false;
  // Below 1 and beyond 10^18: the shortest digits that read back to x, as "-1.2345e+03".
  char buffer[64];
  // Shortest scientific text that reads back to x. Its digits before the 'e' become a whole
  // number; the sign and the point are skipped by the digit test.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t letter = text.find('e');
  int exponent = 0;
  std::string_view exponentText = text.substr(letter + 1);
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  std::uint64_t whole = 0;
  int count = 0;
  for (const char c : text.substr(0, letter)) {
    if (c < '0' || c > '9') continue;
    whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    if (++count > 18) return false;
  }
  digits = x < 0 ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
  // "1.5e-25" gives count 2 and exponent -25, so places is 2-1+25 = 26, and 15 × 10^-26 = 1.5e-25.
  places = count - 1 - exponent;
  return true;
}

// Splits the whole number into base-10^9 groups, least significant first; a zero whole number
// gives the canonical zero.
TExactDecimal TExactDecimal::FromWhole(std::uint64_t whole, bool negative, int exponent) {
  TExactDecimal value;
  for (; whole != 0; whole /= kBase) value.FDigits.push_back(static_cast<std::uint32_t>(whole % kBase));
  value.FNegative = negative;
  value.FExponent = exponent;
  value.Trim();
  return value;
}

// Zero and non-finite values give zero. Otherwise the short decimal from TypedDigits is used where
// there is one, else the exact binary value of x.
TExactDecimal TExactDecimal::Typed(Extended x) {
  if (!std::isfinite(x) || x == 0) return TExactDecimal();
  std::int64_t digits = 0;
  int places = 0;
  if (TypedDigits(x, digits, places))
    return FromWhole(digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits),
                     digits < 0, -places);
  // x itself: its 64 bits times 2^e, which is the bits times 5^-e times 10^e for e below 0.
  int exponent = 0;
  // The fraction lies in [0.5, 1), so scaling it by 2^64 gives the Extended's 64 mantissa bits as
  // an exact whole number, and |x| = bits × 2^(exponent-64).
  const Extended fraction = std::frexp(std::fabs(x), &exponent);
  TExactDecimal value = FromWhole(static_cast<std::uint64_t>(std::ldexp(fraction, 64)), x < 0, 0);
  exponent -= 64;
  // The power by squaring.
  TExactDecimal square = FromWhole(exponent < 0 ? 5 : 2, false, 0);
  for (int bits = std::abs(exponent); bits != 0; bits >>= 1) {
    if (bits & 1) value = value * square;
    if (bits > 1) square = square * square;
  }
  // The product's own exponent is 0 here, so setting it gives the factor 10^exponent.
  if (exponent < 0) value.FExponent = exponent;
  return value;
}

// The top group is written without padding and every lower group is padded to nine digits: {5, 1}
// gives "1000000005".
std::string TExactDecimal::DigitText() const {
  if (FDigits.empty()) return "0";
  std::string text = std::to_string(FDigits.back());
  for (std::size_t i = FDigits.size() - 1; i-- > 0;) {
    const std::string group = std::to_string(FDigits[i]);
    text += std::string(9 - group.size(), '0') + group;
  }
  return text;
}

// Lets from_chars round "digits e exponent", for example "15e-26". Out of range becomes infinity
// when the digit count plus the exponent is positive, else 0.
Extended TExactDecimal::ToExtended() const {
  if (IsZero()) return 0;
  const std::string digits = DigitText();
  const std::string text = digits + "e" + std::to_string(FExponent);
  Extended value = 0;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
  if (result.ec == std::errc::result_out_of_range)
    value = static_cast<long>(digits.size()) + FExponent > 0 ? std::numeric_limits<Extended>::infinity() : 0;
  return FNegative ? -value : value;
}

// Multiplies by 10^places for places of 0 or more. Whole groups of nine become zero elements at
// the low end, and the rest multiplies by 10^(places % 9) with carry; places 10 adds one zero
// element and multiplies by 10.
TExactDecimal::TDigits TExactDecimal::Shifted(const TDigits& digits, int places) {
  TDigits result(static_cast<std::size_t>(places / 9), 0);
  std::uint32_t factor = 1;
  for (int i = 0; i < places % 9; ++i) factor *= 10;
  std::uint64_t carry = 0;
  for (const std::uint32_t d : digits) {
    const std::uint64_t v = static_cast<std::uint64_t>(d) * factor + carry;
    result.push_back(static_cast<std::uint32_t>(v % kBase));
    carry = v / kBase;
  }
  if (carry != 0) result.push_back(static_cast<std::uint32_t>(carry));
  return result;
}

// Compares magnitudes and needs trimmed inputs with no zero top element: the longer vector is the
// greater, and vectors of equal length compare from the top.
int TExactDecimal::Compare(const TDigits& a, const TDigits& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Zero is kept in one form only, with empty digits, not negative and exponent 0, which is what
// IsZero and the operators test against.
void TExactDecimal::Trim() {
  while (!FDigits.empty() && FDigits.back() == 0) FDigits.pop_back();
  if (FDigits.empty()) {
    FNegative = false;
    FExponent = 0;
  }
}

TExactDecimal operator+(const TExactDecimal& a, const TExactDecimal& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // Both operands are aligned to the smaller exponent. For 1.5 (15, -1) plus 0.25 (25, -2), the
  // shifts give 150 and 25, so the sum is 175 × 10^-2.
  const int exponent = std::min(a.FExponent, b.FExponent);
  TExactDecimal::TDigits x = TExactDecimal::Shifted(a.FDigits, a.FExponent - exponent);
  TExactDecimal::TDigits y = TExactDecimal::Shifted(b.FDigits, b.FExponent - exponent);
  TExactDecimal sum;
  sum.FExponent = exponent;
  if (a.FNegative == b.FNegative) {
    sum.FNegative = a.FNegative;
    if (x.size() < y.size()) std::swap(x, y);
    // Each element plus carry stays below 2 × 10^9 + 1, so it fits in 32 bits.
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::uint32_t v = x[i] + (i < y.size() ? y[i] : 0) + carry;
      x[i] = v % kBase;
      carry = v / kBase;
    }
    if (carry != 0) x.push_back(carry);
    sum.FDigits = std::move(x);
  } else {
    // The smaller magnitude from the greater, with the sign of the greater.
    const int order = TExactDecimal::Compare(x, y);
    // Equal magnitudes with opposite signs cancel to the canonical zero.
    if (order == 0) return TExactDecimal();
    if (order < 0) std::swap(x, y);
    // order < 0 means |b| is the greater, so the result takes b's sign.
    sum.FNegative = order < 0 ? b.FNegative : a.FNegative;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      // The subtraction is done in 64 bits so that a negative difference can be borrowed back by
      // adding kBase.
      std::int64_t v = static_cast<std::int64_t>(x[i]) - (i < y.size() ? y[i] : 0) - borrow;
      borrow = v < 0 ? 1 : 0;
      if (v < 0) v += kBase;
      x[i] = static_cast<std::uint32_t>(v);
    }
    sum.FDigits = std::move(x);
  }
  sum.Trim();
  return sum;
}

TExactDecimal operator-(const TExactDecimal& a, const TExactDecimal& b) {
  TExactDecimal negated = b;
  // Zero is not negated, so it keeps its canonical non-negative form.
  if (!negated.IsZero()) negated.FNegative = !negated.FNegative;
  return a + negated;
}

TExactDecimal operator*(const TExactDecimal& a, const TExactDecimal& b) {
  if (a.IsZero() || b.IsZero()) return TExactDecimal();
  // The product of m and n elements needs at most m+n elements; the vector has one more than that.
  std::vector<std::uint64_t> sums(a.FDigits.size() + b.FDigits.size() + 1, 0);
  for (std::size_t i = 0; i < a.FDigits.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.FDigits.size(); ++j) {
      // Each step stays below (10^9)^2 + 2 × 10^9 and fits in 64 bits; every element is reduced
      // below kBase before the next step.
      const std::uint64_t v = sums[i + j] + static_cast<std::uint64_t>(a.FDigits[i]) * b.FDigits[j] + carry;
      sums[i + j] = v % kBase;
      carry = v / kBase;
    }
    for (std::size_t k = i + b.FDigits.size(); carry != 0; ++k) {
      const std::uint64_t v = sums[k] + carry;
      sums[k] = v % kBase;
      carry = v / kBase;
    }
  }
  TExactDecimal product;
  product.FNegative = a.FNegative != b.FNegative;
  // Exponents add and the sign is negative exactly when the signs differ; Trim then drops the
  // unused top elements.
  product.FExponent = a.FExponent + b.FExponent;
  for (const std::uint64_t v : sums) product.FDigits.push_back(static_cast<std::uint32_t>(v));
  product.Trim();
  return product;
}
