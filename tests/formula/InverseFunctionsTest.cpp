// ACOS and ACOSH next to 1 and ACOTH of large arguments: the 12-digit results are the true values
// rounded, checked against references computed here by other means; away from those ranges the
// functions keep their difference and quotient forms bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "formula/Ipunit.h"

namespace inverse_functions_test {

// The postfix list of a formula in x, wrapped in brackets as every caller does.
std::unique_ptr<TStackList> Compile(const std::string& formula) {
  TLexAnalysator lex;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.Analyze("(" + formula + ")", "x", infix, error);
  EXPECT_EQ(error, 0) << formula;
  std::unique_ptr<TStackList> postfix;
  TExpTransformator().Transform(std::move(infix), postfix, error);
  EXPECT_EQ(error, 0) << formula;
  return postfix;
}

// asin z (sign = 1) or asinh z (sign = -1) by their series, for |z| <= 0.1.
Extended ArcSeries(Extended z, int sign) {
  Extended sum = 0;
  Extended power = z;  // z^(2k+1) times (2k)! / (4^k (k!)^2), with the sign of the k-th term
  for (int k = 0; k < 40; ++k) {
    sum += power / (2 * k + 1);
    power *= sign * z * z * (2 * k + 1) / (2 * k + 2);
  }
  return sum;
}

// acos(1 - d) = 2 asin(sqrt(d / 2)) and acosh(1 + d) = 2 asinh(sqrt(d / 2)).
Extended ArcCosineBelowOne(Extended d) {
  return 2 * ArcSeries(std::sqrt(d / 2), 1);
}
Extended ArcCoshAboveOne(Extended d) {
  return 2 * ArcSeries(std::sqrt(d / 2), -1);
}
// acoth a = atanh(1 / a) = z + z^3/3 + z^5/5 + ..., for |a| >= 10.
Extended ArcCothSeries(Extended a) {
  const Extended z = 1 / a;
  Extended sum = 0;
  Extended power = z;
  for (int k = 0; k < 25; ++k) {
    sum += power / (2 * k + 1);
    power *= z * z;
  }
  return sum;
}

Extended Evaluate(const char* function, Extended x, Byte& error) {
  auto list = Compile(std::string(function) + "(x)");
  TCalculator calculator(*list);
  return calculator.Calculate(*list, error, x);
}

// True values rounded to 12 digits, computed with 260-digit decimal arithmetic for the exact binary
// value of each argument.
TEST(InverseFunctions, NearTheirCancellingPointsGiveTheTrueValueRounded) {
  struct Case {
    const char* function;
    Extended x;
    Extended expected;
  };
  const Case cases[] = {
      {"acos", 0.9999999998835847L, 1.52587876309E-5L},
      {"acos", 1 - 0x1p-33L, 1.52587890626E-5L},
      {"acos", 1 - 0x1p-20L, 1.38106804176E-3L},
      {"acos", 1 - 0x1p-40L, 1.34869915235E-6L},
      {"acos", 1 - 0x1p-52L, 2.10734242554E-8L},
      {"acos", 1 - 0x1p-64L, 3.29272253991E-10L},
      {"acos", 0.9999999L, 4.47213599227E-4L},
      {"acos", 0.75L, 7.22734247813E-1L},
      {"acos", 0.5L, 1.04719755120L},
      {"acos", 1, 0},
      {"acosh", 1.0000000001L, 1.41421356260E-5L},
      {"acosh", 1 + 0x1p-33L, 1.52587890624E-5L},
      {"acosh", 1 + 0x1p-63L, 4.65661287308E-10L},
      {"acosh", 1 + 0x1p-20L, 1.38106782225E-3L},
      {"acosh", 1.000001L, 1.41421344452E-3L},
      {"acosh", 1.25L, 6.93147180560E-1L},
      {"acosh", 1.49L, 9.53425181317E-1L},
      {"acosh", 1, 0},
      {"acoth", 1E10L, 1E-10L},
      {"acoth", -1E10L, -1E-10L},
      {"acoth", 1E18L, 1E-18L},
      {"acoth", 2.95E19L, 3.38983050847E-20L},
      {"acoth", 1E100L, 1E-100L},
      {"acoth", 1E199L, 1E-199L},
      {"acoth", -1E199L, -1E-199L},
      {"acoth", 123456.789L, 8.10000007389E-6L},
      {"acoth", 1000000.5L, 9.99999500001E-7L},
      {"acoth", 3, 3.46573590280E-1L},
      {"acoth", 2, 5.49306144334E-1L},
      {"acoth", -2, -5.49306144334E-1L},
  };
  for (const Case& c : cases) {
    Byte error = 99;
    const Extended value = Evaluate(c.function, c.x, error);
    ASSERT_EQ(error, 0) << c.function << " at " << static_cast<double>(c.x);
    EXPECT_EQ(value, NormalizeNumber(c.expected))
        << c.function << " at " << static_cast<double>(c.x) << ": " << static_cast<double>(value);
  }
}

// Random arguments whose distance from 1 (of 1/a from 0 for ACOTH) is spread evenly over the
// exponents, against the series.
TEST(InverseFunctions, RandomArgumentsAgreeWithTheirSeries) {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> exponent(-64, -7);            // distances 2^-64 .. 2^-7
  std::uniform_real_distribution<double> large(std::log2(10.0), 660);  // |a| from 10 to about 1E199
  auto acos = Compile("acos(x)");
  auto acosh = Compile("acosh(x)");
  auto acoth = Compile("acoth(x)");
  TCalculator acosCalculator(*acos);
  TCalculator acoshCalculator(*acosh);
  TCalculator acothCalculator(*acoth);
  int misses[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    // Distances that 1 - d and 1 + d hold exactly.
    const Extended d =
        std::ldexp(std::round(std::ldexp(std::exp2(static_cast<Extended>(exponent(random))), 64)), -64);
    Byte error = 99;
    const Extended below = 1 - d;
    const Extended acosValue = acosCalculator.Calculate(*acos, error, below);
    ASSERT_EQ(error, 0);
    if (acosValue != NormalizeNumber(ArcCosineBelowOne(d))) {
      ++misses[0];
      ADD_FAILURE() << "acos at 1 - " << static_cast<double>(d) << ": " << static_cast<double>(acosValue);
    }
    const Extended above = 1 + std::ldexp(std::round(std::ldexp(d, 63)), -63);
    const Extended acoshValue = acoshCalculator.Calculate(*acosh, error, above);
    ASSERT_EQ(error, 0);
    if (acoshValue != NormalizeNumber(ArcCoshAboveOne(above - 1))) {
      ++misses[1];
      ADD_FAILURE() << "acosh at 1 + " << static_cast<double>(above - 1) << ": "
                    << static_cast<double>(acoshValue);
    }
    const Extended a = (i % 2 == 0 ? 1 : -1) * std::exp2(static_cast<Extended>(large(random)));
    const Extended acothValue = acothCalculator.Calculate(*acoth, error, a);
    ASSERT_EQ(error, 0);
    if (acothValue != NormalizeNumber(ArcCothSeries(a))) {
      ++misses[2];
      ADD_FAILURE() << "acoth at " << static_cast<double>(a) << ": " << static_cast<double>(acothValue);
    }
    if (misses[0] + misses[1] + misses[2] > 20) break;
  }
  EXPECT_EQ(misses[0], 0);
  EXPECT_EQ(misses[1], 0);
  EXPECT_EQ(misses[2], 0);
}

// Elsewhere ACOS and ACOSH are their forms with 1 - a*a and a*a - 1, ACOTH its quotient form, bit for
// bit; the failures stay as they were.
TEST(InverseFunctions, AwayFromThoseRangesKeepTheirFormulas) {
  constexpr Extended halfPi = std::numbers::pi_v<Extended> / 2;
  for (const Extended a : {-1.0L, -0.999999L, -0.75L, -0.5L, -0.1L, 0.0L, 0.2L, 0.4999L}) {
    Byte error = 99;
    const Extended s = std::sqrt(1 - a * a);
    const Extended expected = s != 0 ? halfPi - std::atan(a / s) : 2 * halfPi;
    EXPECT_EQ(TCalculator::Operation(tkAcos, error, 0, a), expected) << static_cast<double>(a);
    EXPECT_EQ(error, 0);
  }
  for (const Extended a : {1.5L, 1.75L, 2.0L, 10.0L, 1E6L, 1E300L}) {
    Byte error = 99;
    EXPECT_EQ(TCalculator::Operation(tkAcosh, error, 0, a), std::log(std::sqrt(a * a - 1) + a))
        << static_cast<double>(a);
    EXPECT_EQ(error, 0);
  }
  for (const Extended a : {1.5L, 1.0001L, 1.999L, -1.5L, -1.0001L, -1.999L}) {
    Byte error = 99;
    EXPECT_EQ(TCalculator::Operation(tkAcoth, error, 0, a), std::log((a + 1) / (a - 1)) / 2)
        << static_cast<double>(a);
    EXPECT_EQ(error, 0);
  }
  struct Failure {
    TTokenKind kind;
    Extended a;
    int error;
  };
  const Failure failures[] = {
      {tkAcos, 1 + 0x1p-63L, 7}, {tkAcos, 2, 7},   {tkAcos, 1E3000L, 8},  {tkAcosh, 1 - 0x1p-64L, 7},
      {tkAcosh, 0.75L, 7},       {tkAcosh, -2, 7}, {tkAcosh, 1E3000L, 8}, {tkAcoth, 1, 7},
      {tkAcoth, 0.5L, 7},        {tkAcoth, -1, 7},
  };
  for (const Failure& f : failures) {
    Byte error = 99;
    TCalculator::Operation(f.kind, error, 0, f.a);
    EXPECT_EQ(error, f.error) << int(f.kind) << " at " << static_cast<double>(f.a);
  }
}

}  // namespace inverse_functions_test
