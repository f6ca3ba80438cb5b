// Numbers of about 38 significant digits as the sum of two Extended values.
#include "calculus/DoubleExtended.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

TDoubleExtended Scaled(const TDoubleExtended& a, int power) {
  return {std::ldexp(a.Hi, power), std::ldexp(a.Lo, power)};
}

// ln 2 to 128 bits.
const TDoubleExtended kLn2{0xb17217f7d1cf79acp-64L, -0xd871319ff0342543p-130L};

// 10^n, its rounding errors a few units of the 38th digit.
TDoubleExtended WidePower10(int n) {
  unsigned bits = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  TDoubleExtended result(1);
  TDoubleExtended square(10);
  while (bits != 0) {
    if (bits & 1u) result = result * square;
    bits >>= 1;
    if (bits != 0) square = square * square;
  }
  return n < 0 ? TDoubleExtended(1) / result : result;
}

// The unsigned decimal "123.45": its digits as an integer and the power of ten that scales them.
bool ReadDecimalDigits(std::string_view text, unsigned __int128& digits, int& scale) {
  digits = 0;
  scale = 0;
  int count = 0;
  bool point = false;
  bool any = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    any = true;
    if (digits == 0 && c == '0') {
      if (point) --scale;
      continue;
    }
    if (++count > 38) return false;
    digits = digits * 10 + static_cast<unsigned>(c - '0');
    if (point) --scale;
  }
  return any;
}

bool ReadInteger(std::string_view text, int& value) {
  bool negative = false;
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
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

TDoubleExtended operator/(const TDoubleExtended& a, const TDoubleExtended& b) {
  const Extended q1 = a.Hi / b.Hi;
  if (!std::isfinite(q1) || q1 == 0) return {q1, 0};
  TDoubleExtended r = a - TDoubleExtended(q1) * b;
  const Extended q2 = r.Hi / b.Hi;
  r = r - TDoubleExtended(q2) * b;
  const Extended q3 = r.Hi / b.Hi;
  return FastTwoSum(q1, q2) + TDoubleExtended(q3);
}

TDoubleExtended WideExp(const TDoubleExtended& x) {
  if (std::isnan(x.Hi)) return {x.Hi, 0};
  // e^11357 is beyond the greatest Extended, e^-11400 below the least.
  if (x.Hi > 11357) return {std::numeric_limits<Extended>::infinity(), 0};
  if (x.Hi < -11400) return {0, 0};
  // 1 / k! for k = 0 to 11.
  static const std::array<TDoubleExtended, 12> inverseFactorials = [] {
    std::array<TDoubleExtended, 12> inverse;
    inverse[0] = TDoubleExtended(1);
    for (std::size_t k = 1; k < inverse.size(); ++k)
      inverse[k] = inverse[k - 1] / TDoubleExtended(static_cast<Extended>(k));
    return inverse;
  }();
  // e^x = 2^k e^r with |r| <= ln(2) / 2, and e^r = (e^(r / 256))^256: the series of e^(r / 256) - 1
  // reaches 38 digits at its eleventh power, and doubling e - 1 by 2 (e - 1) + (e - 1)^2 keeps its small
  // value exact.
  const int k = static_cast<int>(std::nearbyint(x.Hi / kLn2.Hi));
  const TDoubleExtended r = Scaled(x - kLn2 * TDoubleExtended(static_cast<Extended>(k)), -8);
  TDoubleExtended sum = inverseFactorials.back();
  for (std::size_t i = inverseFactorials.size() - 1; i-- > 1;) sum = sum * r + inverseFactorials[i];
  sum = sum * r;
  for (int i = 0; i < 8; ++i) sum = Scaled(sum, 1) + sum * sum;
  return Scaled(sum + TDoubleExtended(1), k);
}

TDoubleExtended WideLn(const TDoubleExtended& x) {
  if (std::isnan(x.Hi) || !(x.Hi > 0)) return {std::numeric_limits<Extended>::quiet_NaN(), 0};
  if (std::isinf(x.Hi)) return {x.Hi, 0};
  // x = m 2^e with m from 0.7 to 1.4: ln x = ln m + e ln 2 (just ln m about 1), and one step of
  // Newton's method on e^y = m from the Extended logarithm doubles its digits.
  int exponent = 0;
  if (std::frexp(x.Hi, &exponent) < 0.70710678L) --exponent;
  const TDoubleExtended m = Scaled(x, -exponent);
  const Extended y = std::log(m.Hi);
  const TDoubleExtended lnM = TDoubleExtended(y) + (m * WideExp(TDoubleExtended(-y)) - TDoubleExtended(1));
  return lnM + kLn2 * TDoubleExtended(static_cast<Extended>(exponent));
}

bool ReadWideNumber(std::string_view text, TDoubleExtended& value) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  int power = 0;
  const std::size_t mark = text.find("*10^");
  if (mark != std::string_view::npos) {
    if (!ReadInteger(text.substr(mark + 4), power)) return false;
    text = text.substr(0, mark);
  }
  unsigned __int128 digits = 0;
  int scale = 0;
  if (!ReadDecimalDigits(text, digits, scale)) return false;
  // The digits to 128 bits: the Extended nearest to them and the rest, an integer below 2^63.
  const Extended hi = static_cast<Extended>(digits);
  const auto rest = static_cast<__int128>(digits) - static_cast<__int128>(hi);
  value = FastTwoSum(hi, static_cast<Extended>(rest));
  if (digits != 0) value = value * WidePower10(scale + power);
  if (negative) value = -value;
  return true;
}
