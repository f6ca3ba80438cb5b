// Exact decimals: the numbers of formula texts and typed x, their sums and products, and the Extended
// nearest to them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calculus/ExactDecimal.h"

namespace {

// "-digits e exponent" of a decimal.
std::string Shown(const TExactDecimal& x) {
  return (x.Negative() ? "-" : "") + x.DigitText() + "e" + std::to_string(x.Exponent());
}

TEST(ExactDecimal, ReadsTheNumbersOfFormulasAndTypedValues) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"-12.5", "-125e-1"},      {"(1.64622*10^(-6))", "164622e-11"},
      {"-(2*10^(-5))", "-2e-5"}, {"0.000", "0e0"},
      {"2000", "2000e0"},        {"(9.999999*10^6)", "9999999e0"},
      {"0.0150", "150e-4"},      {"2459015", "2459015e0"},
  };
  for (const Case& c : cases) {
    TExactDecimal x;
    ASSERT_TRUE(TExactDecimal::Read(c.text, x)) << c.text;
    EXPECT_EQ(Shown(x), c.shown) << c.text;
  }
  for (const char* text : {"", "-", "1e5", "1.2.3", "(1*10^(-5)", "x", "1*10^1234567"}) {
    TExactDecimal x;
    EXPECT_FALSE(TExactDecimal::Read(text, x)) << text;
  }
  // A typed number is the shortest decimal that reads back to the Extended the table holds.
  EXPECT_EQ(Shown(TExactDecimal::Typed(0.1L)), "1e-1");
  EXPECT_EQ(Shown(TExactDecimal::Typed(1990.19L)), "199019e-2");
  EXPECT_EQ(Shown(TExactDecimal::Typed(2459000.5L)), "24590005e-1");
  EXPECT_EQ(Shown(TExactDecimal::Typed(-1E-30L)), "-1e-30");
  EXPECT_TRUE(TExactDecimal::Typed(0).IsZero());
  EXPECT_EQ(Shown(TExactDecimal::Typed(1.5E20L)), "15e19");
  // A value no decimal of 18 digits reads back to (a computed one) is itself, to its last binary digit.
  EXPECT_EQ(Shown(TExactDecimal::Typed(1.0L / 3)),
            "33333333333333333334236835143737920361672877334058284759521484375e-65");
  EXPECT_EQ(Shown(TExactDecimal::Typed(0x1p70L + 0x1p10L)), "1180591620717411304448e0");
  EXPECT_EQ(TExactDecimal::Typed(-0x1p-70L / 3).ToExtended(), -0x1p-70L / 3);
}

TEST(ExactDecimal, SumsAndProductsAreExact) {
  const auto read = [](const char* text) {
    TExactDecimal x;
    EXPECT_TRUE(TExactDecimal::Read(text, x)) << text;
    return x;
  };
  // 0.1 + 0.2 - 0.3 is 0, which no binary arithmetic gives.
  EXPECT_TRUE((read("0.1") + read("0.2") - read("0.3")).IsZero());
  // (1990.19 - 2001)^3 = -1263.214441.
  const TExactDecimal u = read("1990.19") - read("2001");
  EXPECT_EQ(Shown(u * u * u), "-1263214441e-6");
  // A value of many digits: (10^20 + 1)^2 = 10^40 + 2 10^20 + 1.
  const TExactDecimal big = read("100000000000000000001");
  EXPECT_EQ((big * big).DigitText(), "10000000000000000000200000000000000000001");
  // Terms of far apart exponents.
  EXPECT_EQ(Shown(read("(1*10^(-30))") + read("(1*10^30)")), "1" + std::string(59, '0') + "1e-30");
}

TEST(ExactDecimal, RoundsToTheNearestExtended) {
  const auto nearest = [](const char* text) {
    TExactDecimal x;
    EXPECT_TRUE(TExactDecimal::Read(text, x)) << text;
    return x.ToExtended();
  };
  EXPECT_EQ(nearest("0.1"), 0.1L);
  EXPECT_EQ(nearest("-4.5225"), -4.5225L);
  // 2^64 + 1 lies halfway between 2^64 and 2^64 + 2: the even one.
  EXPECT_EQ(nearest("18446744073709551617"), 0x1p64L);
  // 2^64 + 3 lies halfway between 2^64 + 2 and 2^64 + 4: the even one.
  EXPECT_EQ(nearest("18446744073709551619"), 0x1p64L + 4);
  EXPECT_EQ(nearest("(1*10^5000)"), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(nearest("-(1*10^5000)"), -std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(nearest("(1*10^(-5000))"), 0);
}

}  // namespace
