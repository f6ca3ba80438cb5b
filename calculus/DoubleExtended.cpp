// Numbers of about 38 significant digits as the sum of two Extended values.
#include "calculus/DoubleExtended.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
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

TDoubleExtended ToWide(const TExactDecimal& x) {
  // The digits nine at a time, the most significant first, then their power of ten.
  const std::string digits = x.DigitText();
  TDoubleExtended value;
  for (std::size_t start = 0; start < digits.size();) {
    const std::size_t count = std::min<std::size_t>(9, digits.size() - start);
    Extended group = 0;
    Extended scale = 1;
    for (std::size_t i = start; i < start + count; ++i) {
      group = group * 10 + (digits[i] - '0');
      scale *= 10;
    }
    value = value * TDoubleExtended(scale) + TDoubleExtended(group);
    start += count;
  }
  if (!x.IsZero()) value = value * WidePower10(x.Exponent());
  return x.Negative() ? -value : value;
}

TDoubleExtended WideTyped(Extended x) {
  std::int64_t digits = 0;
  int places = 0;
  if (!TypedDigits(x, digits, places)) return TDoubleExtended(x);
  // 10^-k for k = 0 to 18.
  static const std::array<TDoubleExtended, 19> tenths = [] {
    std::array<TDoubleExtended, 19> powers;
    for (std::size_t k = 0; k < powers.size(); ++k) powers[k] = WidePower10(-static_cast<int>(k));
    return powers;
  }();
  const TDoubleExtended scale = places >= 0 && places < static_cast<int>(tenths.size())
                                    ? tenths[static_cast<std::size_t>(places)]
                                    : WidePower10(-places);
  return TDoubleExtended(static_cast<Extended>(digits)) * scale;
}

bool ReadWideNumber(std::string_view text, TDoubleExtended& value) {
  TExactDecimal exact;
  if (!TExactDecimal::Read(text, exact) || exact.DigitText().size() > 38) return false;
  value = ToWide(exact);
  return true;
}
