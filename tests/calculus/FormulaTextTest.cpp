// Numbers as formula text: the fixed and the scientific form, both routines, and the value a text
// stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calculus/FormulaText.h"
#include "formula/Ipunit.h"

namespace {

TEST(FormulaText, FloatToFormulaTextTable) {
  struct Case {
    Extended x;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {1E-250L, "0"},
      {-1E-250L, "0"},  // normalizes to 0: no "-0"
      {2.5L, "2.5"},
      {-0.5L, "-0.5"},
      {1000000, "1000000"},
      {0.001L, "0.001"},
      {1.0L / 3, "0.3333333"},
      {2.0L / 3, "0.6666667"},
      {123.456789L, "123.456789"},
      {1.00000004L, "1"},
      {1234567, "(1.234567*10^6)"},
      {-1234567, "-(1.234567*10^6)"},
      {0.0001234L, "(1.234*10^(-4))"},
      {-2.5E-7L, "-(2.5*10^(-7))"},
      {9.99999999E20L, "(1*10^21)"},  // the mantissa rounds up to ten
      {-9.99999999E20L, "-(1*10^21)"},
      {1.5E-35L, "(1.5*10^(-35))"},
      {1E100L, "(1*10^100)"},
      {std::numeric_limits<Extended>::infinity(), "INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToFormulaText(c.x), c.text) << static_cast<double>(c.x);
}

TEST(FormulaText, FloatToFormulaTextNTable) {
  struct Case {
    int digits;
    Extended x;
    const char* text;
  };
  const Case cases[] = {
      {7, 1234567, "1.234567*10^6"},
      {7, -1234567, "-1.234567*10^6"},
      {7, 9.99999999E20L, "10*10^20"},  // no correction of the mantissa here
      {7, -1E-250L, "0"},
      {7, 2.5L, "2.5"},
      {10, 1.0L / 3, "0.3333333333"},
      {10, 2, "2"},
      {10, 5, "5"},
      {10, 1.5E-7L, "1.5*10^(-7)"},
      {10, 123456789012.0L, "1.2345678901*10^11"},
      {0, 12.5L, "12"},  // ties to even in the fixed form; no point to strip
      {0, 100, "100"},   // trailing zeros of an integer stay
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToFormulaTextN(c.digits, c.x), c.text) << c.digits;
  EXPECT_EQ(FloatToFormulaText7(1234567), "1.234567*10^6");
}

TEST(FormulaText, TextValueIsWhatTheTextShows) {
  struct Case {
    Extended x;
    Extended value;
  };
  const Case cases[] = {
      {0.123456789L, 0.1234568L},
      {1.23456789E-35L, 1.2345679E-35L},  // far below any display rounding's flush to zero
      {-9.99999999E20L, -1E21L},
      {1E-250L, 0},
      {42, 42},
  };
  for (const Case& c : cases) {
    const Extended value = FormulaTextValue(c.x);
    if (c.value == 0)
      EXPECT_EQ(value, 0);
    else
      EXPECT_NEAR(static_cast<double>(value / c.value), 1.0, 1E-15) << static_cast<double>(c.x);
  }
}

TEST(FormulaText, FormulaEngineReadsTheTextBack) {
  const Extended values[] = {1234567, -1234567, 0.0001234L, -2.5E-7L, 9.99999999E20L, 1.0L / 3, 1.5E-35L};
  for (const Extended x : values) {
    Byte error = 0;
    const auto postfix = CompileFormula(FloatToFormulaText(x), "x", "", error);
    ASSERT_TRUE(postfix) << FloatToFormulaText(x);
    TCalculator calculator(*postfix);
    const Extended read = calculator.Calculate(*postfix, error, 0);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(static_cast<double>(read / FormulaTextValue(x)), 1.0, 1E-11) << FloatToFormulaText(x);
  }
}

// The fewest digits within the error allowed, in FloatToFormulaText's form: fewer than its seven
// decimals where they suffice, more where they do not.
TEST(FormulaText, FormulaNumberFewestTakesNoMoreDigitsThanNeeded) {
  struct Case {
    Extended x;
    Extended maxError;
    const char* text;
  };
  const Case cases[] = {
      {2.5L, 0, "2.5"},
      {1.0L / 3, 0.05L, "0.3"},
      {1.0L / 3, 1E-12L, "0.333333333333"},
      {49.8950328L, 1E-3L, "49.895"},
      {-0.0067939649L, 1E-7L, "-0.006794"},
      {1.4290293219E-13L, 1E-17L, "(1.429*10^(-13))"},
      {-4.6093641583E-12L, 1E-16L, "-(4.6094*10^(-12))"},
      {1000019.6L, 0.5L, "(1.00002*10^6)"},
      {9.96E-5L, 1E-6L, "(1*10^(-4))"},
  };
  for (const Case& c : cases) {
    const TFormulaNumber number = FormulaNumberFewest(c.x, c.maxError);
    EXPECT_EQ(number.Text, c.text) << static_cast<double>(c.x);
    EXPECT_LE(std::fabs(number.Value - c.x), c.maxError) << number.Text;
  }
}

// The digits a curve needs: FloatToFormulaText's text while it reads back within the error allowed, then
// the fewest significant digits that do, in the same form.
TEST(FormulaText, FormulaNumberWithinTakesTheDigitsNeeded) {
  struct Case {
    Extended x;
    Extended maxError;
    const char* text;
  };
  const Case cases[] = {
      {2.5L, 0, "2.5"},
      {1.0L / 3, 1E-3L, "0.3333333"},
      {1.0L / 3, 1E-12L, "0.333333333333"},
      {-1.0L / 3, 1E-12L, "-0.333333333333"},
      {123456.123456789L, 1E-10L, "123456.123456789"},
      {-2000000.246913578L, 1E-6L, "-(2.000000246914*10^6)"},
      {-2000000.246913578L, 1, "-(2.0000002*10^6)"},
      {1.23456789012345678E-9L, 1E-25L, "(1.2345678901234568*10^(-9))"},
      // Below what NormalizeNumber keeps, the engine still reads the scientific form.
      {2E-300L, 1E-310L, "(2*10^(-300))"},
      {0, 0, "0"},
  };
  for (const Case& c : cases) {
    const TFormulaNumber number = FormulaNumberWithin(c.x, c.maxError);
    EXPECT_EQ(number.Text, c.text) << static_cast<double>(c.x);
    EXPECT_LE(std::fabs(number.Value - c.x), c.maxError) << number.Text;
  }
  // As close as the digits allow: within a few units of the last place of an Extended, also where the
  // engine's own 10^e (through e ln 10) is not the nearest power of ten.
  const Extended values[] = {6.99211797609966944E-5L, -5.599716001983218901E6L, 2.2414386381564652E12L,
                             1.0L / 3, 3.14159265358979323846E-250L};
  for (const Extended x : values) {
    const TFormulaNumber number = FormulaNumberWithin(x, 0);
    EXPECT_LE(std::fabs(number.Value - x), 8 * std::fabs(x) * std::numeric_limits<Extended>::epsilon())
        << number.Text;
    EXPECT_LE(number.Text.size(), 2u + MaxFormulaDigits + 12) << number.Text;
  }
}

}  // namespace
