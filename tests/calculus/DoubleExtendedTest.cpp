// Numbers of about 38 digits: e^x, ln x and the values of numbers' texts against values computed
// outside the program, and the exactness of the sums and products they are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calculus/DoubleExtended.h"

namespace {

// |a - b| in units of |b|, or of 1 where |b| is smaller (a logarithm near 0), from the differences of the
// halves (exact where they are close).
Extended Distance(const TDoubleExtended& a, Extended hi, Extended lo) {
  return std::fabs((a.Hi - hi) + (a.Lo - lo)) / std::max(std::fabs(hi), 1.0L);
}

// The rows are written by tests/data/regression/WideNumbers.py (400-bit arithmetic).
TEST(WideNumbers, AgreeWithValuesComputedOutside) {
  struct Case {
    const char* kind;
    const char* text;
    Extended hi;
    Extended lo;
  };
  const Case cases[] = {
      {"exp", "1", 0xadf85458a2bb4a9bp-62L, -0x2811d4efec616187p-125L},
      {"exp", "-0.5", 0x26d165f8df2c13fdp-62L, -0x5314b9559e64513p-125L},
      {"exp", "120.000000017", 0x45b722bb9fd6d9e1p111L, 0x5b193f1b71af5a81p44L},
      {"exp", "-60.123456789", 0x994c11e9421939f9p-150L, -0x90b937f631726c29p-217L},
      {"exp", "11000.5", 0x29437a5f7d801da5p15809L, 0x245bb13c0ec71867p15744L},
      {"exp", "-11000.25", 0xfeea6bcac562283bp-15934L, -0x53992946da340581p-15999L},
      {"exp", "0.00001", 0x800053e2f1a0737fp-63L, -0x5555282f067b74a7p-128L},
      {"exp", "700", 0x1d945df4f8ec8e23p949L, 0xce49a1291b957451p880L},
      {"ln", "2", 0x2c5c85fdf473de6bp-62L, -0xd871319ff0342543p-130L},
      {"ln", "0.5", -0x2c5c85fdf473de6bp-62L, 0xd871319ff0342543p-130L},
      {"ln", "(1.2*10^(-4000))", -0x8fe8a1d7f819935bp-50L, 0x50f16ceff199ef69p-114L},
      {"ln", "123456.789", 0xbb940e56c5421dffp-60L, -0x6f48446b6f905e9p-121L},
      {"ln", "1.0000001", 0xd6bf9421c09ed73p-83L, -0x12b89ab108f0a69fp-149L},
      {"ln", "(4.5*10^4000)", 0x47f7b05bab0ff92bp-49L, -0xe884e66f97d7381p-112L},
      {"read", "-66514.5", -0x207a5p-1L, 0.0L},
      {"read", "0.1602", 0x2902de00d1b71759p-64L, -0x779a6b50b0f27bb3p-130L},
      {"read", "(1.64622*10^(-6))", 0x373cec10523c46bp-77L, -0x1f209fe74a54478dp-147L},
      {"read", "-(2*10^(-5))", -0xa7c5ac471b478423p-79L, -0xfcf80dc33721d53dp-147L},
      {"read", "(1*10^60)", 0x9f4f2726179a2245p136L, 0xebb121164a32c86dp65L},
      {"read", "(1*10^(-30))", 0x51212ffbaf0a7e19p-162L, -0x5eda7c8656b2fd73p-227L},
      {"read", "0", 0.0L, 0.0L},
      {"read", "12345678901234567890123456789012345678", 0x2526c3dbc008cc4fp62L, 0x224c8286f1c79a7p1L},
      {"read", "(2.65*10^(-261))", 0xa6e403b704dee00dp-929L, 0x7c747efef438d50bp-995L},
  };
  for (const Case& c : cases) {
    TDoubleExtended x;
    ASSERT_TRUE(ReadWideNumber(c.text, x)) << c.text;
    const std::string kind = c.kind;
    const TDoubleExtended value = kind == "exp" ? WideExp(x) : kind == "ln" ? WideLn(x) : x;
    if (c.hi == 0) {
      EXPECT_EQ(value.Hi, 0) << c.text;
      continue;
    }
    // Hi is the value rounded to an Extended; the pair holds it to 34 digits and more.
    EXPECT_EQ(value.Hi, c.hi) << kind << " " << c.text;
    EXPECT_LT(Distance(value, c.hi, c.lo), 1E-34L) << kind << " " << c.text;
  }
}

TEST(WideNumbers, ReadOnlyTheNumbersOfFormulas) {
  const char* const refused[] = {
      "",      "-",       "()",         "1e5",          "x",
      "1.2.3", "(1*10^)", "(1*10^(-5)", "1*10^1000000", "123456789012345678901234567890123456789"};
  for (const char* text : refused) {
    TDoubleExtended value;
    EXPECT_FALSE(ReadWideNumber(text, value)) << text;
  }
  TDoubleExtended value;
  ASSERT_TRUE(ReadWideNumber("-0.000", value));
  EXPECT_EQ(value.Hi, 0);
}

TEST(WideNumbers, SumsAndProductsKeepWhatExtendedLoses) {
  // 1 + 2^-100 - 1 is 2^-100, where Extended arithmetic gives 0.
  const TDoubleExtended tiny = std::ldexp(1.0L, -100);
  EXPECT_EQ((TDoubleExtended(1) + tiny - TDoubleExtended(1)).Hi, tiny.Hi);
  // (2^40 + 1)^2 - 2^80 = 2^41 + 1, beyond the 64 bits of a product of Extended values.
  const TDoubleExtended a = std::ldexp(1.0L, 40) + 1;
  const TDoubleExtended square = a * a - TDoubleExtended(std::ldexp(1.0L, 80));
  EXPECT_EQ(square.Hi, std::ldexp(1.0L, 41) + 1);
  // The same far beyond where the halves of a split overflow.
  const TDoubleExtended large = std::ldexp(1.0L, 16100) * (std::ldexp(1.0L, -63) + 1);
  const TDoubleExtended product = large * TDoubleExtended(3);
  EXPECT_EQ((product - TDoubleExtended(3 * std::ldexp(1.0L, 16100))).Hi, 3 * std::ldexp(1.0L, 16037));
  // 1 / 3 * 3 is 1 to 37 digits.
  const TDoubleExtended third = TDoubleExtended(1) / TDoubleExtended(3);
  EXPECT_LT(std::fabs((third * TDoubleExtended(3) - TDoubleExtended(1)).Hi), 1E-37L);
  // Beyond the range: infinity, 0 and no number.
  EXPECT_TRUE(std::isinf(WideExp(TDoubleExtended(12000)).Hi));
  EXPECT_EQ(WideExp(TDoubleExtended(-12000)).Hi, 0);
  EXPECT_TRUE(std::isnan(WideLn(TDoubleExtended(-1)).Hi));
  EXPECT_TRUE(std::isnan(WideLn(TDoubleExtended(0)).Hi));
}

}  // namespace
