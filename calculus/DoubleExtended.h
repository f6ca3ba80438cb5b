// Numbers of about 38 significant digits, each the unevaluated sum of two Extended values: the values
// of a formula's text computed closely enough that statistics of them hold to their last digit shown,
// where the terms of the formula cancel or the exponential magnifies the rounding of its argument.
#pragma once

#include <cmath>
#include <string_view>

#include "calculus/ExactDecimal.h"
#include "formula/Extended.h"

// Hi + Lo with |Lo| at most half a unit of the last place of Hi: Hi is the value rounded to an Extended.
struct TDoubleExtended {
  Extended Hi = 0;
  Extended Lo = 0;

  TDoubleExtended() = default;
  TDoubleExtended(Extended hi) : Hi(hi) {}  // NOLINT: every Extended is one exactly
  TDoubleExtended(Extended hi, Extended lo) : Hi(hi), Lo(lo) {}
};

// a + b = s + e exactly.
inline TDoubleExtended TwoSum(Extended a, Extended b) {
  const Extended s = a + b;
  const Extended bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b = s + e exactly, for |a| >= |b| (or a = 0).
inline TDoubleExtended FastTwoSum(Extended a, Extended b) {
  const Extended s = a + b;
  return {s, b - (s - a)};
}

// a * b = p + e exactly (but where e falls below the smallest normal Extended): Dekker's product on
// halves of 32 bits, fmal where the halves would overflow.
inline TDoubleExtended TwoProduct(Extended a, Extended b) {
  const Extended p = a * b;
  if (!std::isfinite(p)) return {p, 0};
  // Beyond this magnitude splitting a value into halves of 32 bits would overflow.
  constexpr Extended kSplitLimit = 0x1p16000L;
  if (std::fabs(a) > kSplitLimit || std::fabs(b) > kSplitLimit) return {p, std::fmal(a, b, -p)};
  constexpr Extended kSplitter = 4294967297.0L;  // 2^32 + 1
  const Extended ta = kSplitter * a;
  const Extended ah = ta - (ta - a);
  const Extended al = a - ah;
  const Extended tb = kSplitter * b;
  const Extended bh = tb - (tb - b);
  const Extended bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline TDoubleExtended operator-(const TDoubleExtended& a) {
  return {-a.Hi, -a.Lo};
}

inline TDoubleExtended operator+(const TDoubleExtended& a, const TDoubleExtended& b) {
  TDoubleExtended s = TwoSum(a.Hi, b.Hi);
  if (!std::isfinite(s.Hi)) return {s.Hi, 0};
  const TDoubleExtended t = TwoSum(a.Lo, b.Lo);
  s = FastTwoSum(s.Hi, s.Lo + t.Hi);
  return FastTwoSum(s.Hi, s.Lo + t.Lo);
}

inline TDoubleExtended operator-(const TDoubleExtended& a, const TDoubleExtended& b) {
  return a + -b;
}

inline TDoubleExtended operator*(const TDoubleExtended& a, const TDoubleExtended& b) {
  const TDoubleExtended p = TwoProduct(a.Hi, b.Hi);
  if (!std::isfinite(p.Hi)) return {p.Hi, 0};
  return FastTwoSum(p.Hi, p.Lo + (a.Hi * b.Lo + a.Lo * b.Hi));
}

TDoubleExtended operator/(const TDoubleExtended& a, const TDoubleExtended& b);

// e^x; +infinity above the range of an Extended, 0 below it.
TDoubleExtended WideExp(const TDoubleExtended& x);
// ln x for x > 0; NaN otherwise.
TDoubleExtended WideLn(const TDoubleExtended& x);

// An exact decimal to 38 digits.
TDoubleExtended ToWide(const TExactDecimal& x);
// x as typed (TExactDecimal::Typed) to 38 digits: the decimal it holds, or x itself.
TDoubleExtended WideTyped(Extended x);
// The value of a number as a formula's text writes it ("-12.5", "0", "(1.64622*10^(-6))",
// "-(2*10^(-5))"), from its decimal digits: false for any other text, or more than 38 digits.
bool ReadWideNumber(std::string_view text, TDoubleExtended& value);
