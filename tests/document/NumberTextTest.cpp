// Number text: formatting across the decades, ties, negative zero, parsing, validation and rounding.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "document/NumberText.h"
#include "platform/Paths.h"
#include "tests/common/TestSupport.h"

namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

TEST(NumberText, FormatNumberTable) {
  struct Case {
    Extended x;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {2.5L, "2.5"},
      {100, "100"},
      {-100, "-100"},
      {0.00123456789L, "0.0012346"},
      {0.001L, "0.001"},
      {0.000999L, "9.99*10^(-4)"},
      {1000000, "1000000"},
      {1000001, "1.000001*10^6"},
      {1234567, "1.234567*10^6"},
      {0.0001L, "1*10^(-4)"},
      {-2.5E7L, "-2.5*10^7"},
      {-1E-250L, "0"},
      {1E-250L, "0"},
      {1E-200L, "1*10^(-200)"},
      {123.456789012L, "123.456789"},
      {3.14159265358L, "3.1415927"},
      {-0.00000004L, "-4*10^(-8)"},
      {0.0000000001L, "1*10^(-10)"},
      {12345678.9L, "1.2345679*10^7"},
      {9.99999999999E10L, "1*10^11"},  // the mantissa rounds up to 10
      {-9.99999999999E-5L, "-1*10^(-4)"},
      {999999.99999999L, "1000000"},
      {1E100L, "1*10^100"},
      {-1.5E-7L, "-1.5*10^(-7)"},
      {1E4000L, "1*10^4000"},
      {0.00390625L, "0.0039062"},  // an exact tie at 7 decimals rounds to even
      {kInf, "INF"},
      {-kInf, "-INF"},
      {std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.x), c.text) << static_cast<double>(c.x);
}

TEST(NumberText, FormatNumberEveryDecade) {
  // 1.5 times each power of ten: the fixed form from 1E-3 to 1E6, else the scientific form.
  for (int e = -30; e <= 30; ++e) {
    const Extended x = 1.5L * std::pow(10.0L, static_cast<Extended>(e));
    std::string expected;
    if (e >= -3 && e <= 5) {
      expected = e < 0 ? "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + "15"
                       : (e == 0 ? "1.5" : "15" + std::string(static_cast<std::size_t>(e - 1), '0'));
    } else {
      expected = "1.5*10^" + (e < 0 ? "(" + std::to_string(e) + ")" : std::to_string(e));
    }
    EXPECT_EQ(FormatNumber(x), expected) << e;
    EXPECT_EQ(StrToNumber(expected), StrToNumber(FormatNumber(x)));
    EXPECT_NEAR(static_cast<double>(ParseNumberText(expected) / x), 1.0, 1E-15) << e;
  }
}

TEST(NumberText, FormatNumberScientificAndByRange) {
  EXPECT_EQ(FormatNumberScientific(1), "1*10^0");
  EXPECT_EQ(FormatNumberScientific(0), "0*10^0");
  EXPECT_EQ(FormatNumberScientific(-0.0L), "0*10^0");
  EXPECT_EQ(FormatNumberScientific(250), "2.5*10^2");
  EXPECT_EQ(FormatNumberScientific(0.015L), "1.5*10^(-2)");
  EXPECT_EQ(FormatNumberScientific(-kInf), "-INF");

  struct Case {
    Extended x, span;
    const char* plain;
    const char* keep;
  };
  const Case cases[] = {
      {2.5L, 20, "2.5", "2.50"},
      {2.5L, 1, "2.5", "2.5000"},
      {2.5L, 500, "2.5", "2.5"},
      {2, 500, "2", "2.0"},
      {3.14159L, 0.002L, "3.14159", "3.141590"},
      {-0.001L, 20, "0", "-0.00"},  // only the text "-0" loses its sign
      {-0.0L, 20, "0", "0.00"},
      {-0.004L, 500, "0", "-0.0"},
      {1E7L, 20, "1*10^7", "1*10^7"},
      {0.0001L, 20, "1*10^(-4)", "1*10^(-4)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumberByRange(c.x, c.span, 1), c.plain) << static_cast<double>(c.x);
    EXPECT_EQ(FormatNumberByRangeEx(c.x, c.span, 1), c.keep) << static_cast<double>(c.x);
  }
  EXPECT_EQ(FormatNumberByRange(2.5L, 0, 1), "");
  EXPECT_EQ(FormatNumberByRangeEx(2.5L, 20, 0), "");
  EXPECT_EQ(FormatNumberByRange(2.5L, std::numeric_limits<Extended>::quiet_NaN(), 1), "2.5");
  // A span so small that span / 1000 is 0 still gives a bounded number of decimals.
  EXPECT_EQ(FormatNumberByRangeEx(0.5L, std::numeric_limits<Extended>::denorm_min(), 1).size(), 2 + 4960u);
}

TEST(NumberText, DecimalConversionAndItsErrorPositions) {
  struct Case {
    const char* text;
    int code;
    Extended value;
  };
  const Case cases[] = {
      {"12.5", 0, 12.5L}, {"  -3", 0, -3},       {"+.5", 0, 0.5L}, {"5.", 0, 5},  {".", 0, 0},
      {"1e3", 0, 1000},   {"2.5E-2", 0, 0.025L}, {"", 1, 0},       {"-", 2, 0},   {"1e", 3, 0},
      {"1e+", 4, 0},      {"1.2.3", 4, 0},       {"12a", 3, 0},    {"a", 1, 0},   {"1,5", 2, 0},
      {"1 ", 2, 0},       {"1ex", 3, 0},         {"e5", 1, 0},     {"   ", 4, 0},
  };
  for (const Case& c : cases) {
    Extended value = -1;
    EXPECT_EQ(DecimalToExtended(c.text, value), c.code) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  Extended value = 0;
  EXPECT_EQ(DecimalToExtended("1e99999999999999999", value), 0);
  EXPECT_EQ(value, kInf);
  EXPECT_EQ(DecimalToExtended("-0.0001e-99999", value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(DecimalToExtended("0.000000000000000000000000000000001e4940", value), 0);
  EXPECT_NEAR(static_cast<double>(value / 1E4907L), 1.0, 1E-15);
  EXPECT_EQ(StrToExt(" 1.5e3 "), 1500);
  EXPECT_EQ(StrToExt("x"), 0);
}

TEST(NumberText, ValNumberTable) {
  struct Case {
    const char* text;
    int code;
    Extended value;
  };
  const Case cases[] = {
      {"2e3", 2, 0},
      {"1E5", 2, 0},
      {"1.5*10^(-3)", 0, 0.0015L},
      {"1*10^201", 1, 0},
      {"1*10^(-201)", 0, 0},
      {"1*10^2.5", 2, 0},  // the exponent must be an integer
      {"  -2.5*10^7 ", 0, -2.5E7L},
      {"3.14159265358", 0, 3.1415927L},
      {"1*10^(-3", 2, 0},  // "(" and the last character are dropped: "-" ends too early
      {"x*10^3", 1, 0},
      {"1.5*10^", 1, 0},  // empty exponent
      {"1*10^99999999999", 10, 0},
      {"9.9*10^200", 1, 0},
      {"1*10^200", 0, 1E200L},
      {"1.2*10^200", 1, 0},  // log10(1.2) + 200 exceeds 200
      {"", 1, 0},
      {"abc", 1, 0},
      {"0.0000000001", 0, 1E-10L},
      {"-0", 0, 0},
  };
  for (const Case& c : cases) {
    int code = -1;
    const Extended value = ValNumber(c.text, code);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(value, c.code == 0 ? StrToNumber(FormatNumberScientific(c.value)) : 0) << c.text;
    if (c.code == 0) EXPECT_FALSE(std::signbit(value) && value == 0) << c.text;
  }
  int code = 0;
  EXPECT_EQ(ValNumber("1" + std::string(6000, '0'), code), 0);
  EXPECT_EQ(code, 1);
}

TEST(NumberText, ParseStrToNumberAndRounding) {
  EXPECT_EQ(ParseNumberText(" 1.5*10^(-7) "), 1.5L * 1E-7L);
  EXPECT_EQ(ParseNumberText("2*10^3"), 2000);
  EXPECT_EQ(ParseNumberText("1e-31"), 0);  // below 1E-30
  EXPECT_EQ(ParseNumberText("garbage"), 0);
  EXPECT_EQ(ParseNumberText("0*10^99999"), 0);
  EXPECT_EQ(ParseNumberText("2*10^2.6"), 2000);  // the exponent is rounded
  EXPECT_EQ(StrToNumber("3.14159265358"), 3.1415927L);
  EXPECT_EQ(FormatNumber(StrToNumber("123456789")), "1.2345679*10^8");
  EXPECT_EQ(RoundToShown(123.456789012L), StrToNumber("123.45679"));
  EXPECT_EQ(FormatNumber(RoundToShown(123.456789012L)), "123.45679");
  EXPECT_EQ(RoundToShown(kInf), kInf);
  EXPECT_EQ(RoundToShown(-kInf), -kInf);
  EXPECT_TRUE(std::isnan(RoundToShown(std::numeric_limits<Extended>::quiet_NaN())));
  EXPECT_EQ(RoundToShown(0.1L), StrToNumber("0.1"));
  // What is shown reads back as the value behind it.
  for (Extended x : {0.1L, 1.0L / 3, 2.0L / 3 * 1E9L, -7E-5L, 12345.6789L, 1E-150L}) {
    const Extended shown = RoundToShown(x);
    EXPECT_EQ(StrToNumber(FormatNumber(shown)), shown) << static_cast<double>(x);
    EXPECT_EQ(RoundToShown(shown), shown) << static_cast<double>(x);
  }
}

// A typed number reads as the extended value nearest to it, whether it is written plainly or with
// "*10^": typed years such as 2006 were read one unit of the last place below themselves.
TEST(NumberText, TypedNumbersReadAsTheNearestValue) {
  const struct {
    const char* text;
    Extended value;
  } cases[] = {
      {"2006", 2006},
      {"-2006", -2006},
      {"105", 105},
      {"2.006*10^3", 2006},
      {"1990", 1990},
      {"4999.5", 4999.5L},
      {"0.1", 0.1L},
      {"1.3", 1.3L},
      {"2.9*10^(-7)", 2.9E-7L},
      {"1*10^99", 1E99L},
      {"-7*10^99", -7E99L},
      {"1*10^100", 1E100L},
      {"123456789", 123456790},
      {"3.14159265358", 3.1415927L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToNumber(c.text), c.value) << c.text;
    int code = -1;
    EXPECT_EQ(ValNumber(c.text, code), c.value) << c.text;
    EXPECT_EQ(RoundToShown(c.value), c.value) << c.text;
  }
  EXPECT_EQ(ParseNumberText("2.006*10^3"), 2006);
  EXPECT_EQ(ParseNumberText("1e-4940*10^4950"), 1E10L);
  // Every whole number up to 10^5 and every value with three decimals up to 100.
  for (int i = 1; i <= 100000; ++i) {
    ASSERT_EQ(StrToNumber(std::to_string(i)), static_cast<Extended>(i)) << i;
    const std::string text = std::to_string(i / 1000) + "." + std::to_string(1000 + i % 1000).substr(1);
    Extended nearest = 0;
    ASSERT_EQ(DecimalToExtended(text, nearest), 0);
    ASSERT_EQ(StrToNumber(text), nearest) << text;
  }
}

// Values at the ends of the extended range: below the smallest normal value a decimal text reads as its
// correctly rounded value (multiples of 2^-16445 there), and a value whose text lies beyond the largest
// one becomes the infinity of its sign, never 0.
TEST(NumberText, ValuesAtTheEndsOfTheRange) {
  const auto units = [](Extended count) { return std::ldexp(count, -16445); };
  const struct {
    const char* text;
    Extended value;
  } tiny[] = {
      {"1e-4940", units(27433340514.0L)},
      {"-2.5e-4945", -units(685834)},
      {"3.36e-4932", units(9217602412740379554.0L)},  // just below the smallest normal value
      {"0.0000000001e-4930", units(27433340514.0L)},
      {"1.9e-4951", units(1)},  // above half the smallest value: rounds up to it
      {"1.8e-4951", 0},         // below half of it
  };
  for (const auto& c : tiny) {
    Extended value = -1;
    EXPECT_EQ(DecimalToExtended(c.text, value), 0) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(StrToExt(c.text), c.value) << c.text;
  }
  // A tiny mantissa with a large exponent, and the reverse, keep their value.
  EXPECT_NEAR(static_cast<double>(ParseNumberText("1e-4940*10^4950")), 1E10, 1);
  EXPECT_EQ(StrToNumber("1e-4940*10^4950"), 1E10L);
  EXPECT_NEAR(static_cast<double>(ParseNumberText("1e4930*10^(-4940)") * 1E10L), 1.0, 1E-15);

  const Extended largest = std::numeric_limits<Extended>::max();
  EXPECT_EQ(RoundToShown(largest), kInf);
  EXPECT_EQ(RoundToShown(-largest), -kInf);
  EXPECT_EQ(StrToNumber("1*10^5000"), kInf);
  EXPECT_EQ(StrToNumber("-1*10^5000"), -kInf);
  EXPECT_EQ(StrToNumber("-1e5000"), -kInf);
  EXPECT_EQ(ParseNumberText("-2*10^5000"), -kInf);
  EXPECT_EQ(StrToExt("-1e99999"), -kInf);
  // Large values inside the range stay what they show.
  EXPECT_EQ(FormatNumber(RoundToShown(1.5E4000L)), "1.5*10^4000");
  EXPECT_EQ(FormatNumber(StrToNumber("1.1897314*10^4932")), "1.1897314*10^4932");
}

TEST(NumberText, RoundToIntTiesToEvenAndStaysInRange) {
  struct Case {
    Extended x;
    int result;
  };
  const Case cases[] = {
      {2.5L, 2},
      {3.5L, 4},
      {-2.5L, -2},
      {-3.5L, -4},
      {2.4999999999999L, 2},
      {0.49999999999999L, 0},  // RoundMantissa lifts it to the half first
      {1E10L, INT_MAX},
      {-1E10L, INT_MIN},
      {2147483647, INT_MAX},
      {-2147483648.0L, INT_MIN},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {std::numeric_limits<Extended>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.x), c.result) << static_cast<double>(c.x);
  Extended tiny = -9.9E-21L;
  ZeroIfTiny(tiny);
  EXPECT_EQ(tiny, 0);
  EXPECT_EQ(CleanFloat(1E-20L), 1E-20L);
  EXPECT_EQ(CleanFloat(-1E-21L), 0);
}

// The 80 bits of an Extended in hexadecimal.
std::string Bits(Extended value) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &value, sizeof value);
  std::string text;
  for (int i = 9; i >= 0; --i) {
    text += "0123456789ABCDEF"[bytes[i] >> 4];
    text += "0123456789ABCDEF"[bytes[i] & 15];
  }
  return text;
}

// Texts and the bits of values read, joined into one text to compare.
std::string Results() {
  std::string text =
      FormatNumber(2.5L) + "|" + FormatNumber(-2.5E7L) + "|" + FormatNumberByRangeEx(2.5L, 20, 1) + "|";
  int code = -1;
  for (const char* input : {"1.5*10^(-3)", "1,5", "3.14159265358", "-0.25", "-2.5e-4945"}) {
    const Extended values[] = {ValNumber(input, code), StrToNumber(input), StrToExt(input),
                               RoundToShown(StrToExt(input))};
    text += std::to_string(code) + ":";
    for (Extended value : values) text += FormatNumberScientific(value) + "/" + Bits(value) + ";";
  }
  return text;
}

// A process locale with a decimal comma changes nothing. The locale is made when the system has
// its source but not the compiled locale; without either the test is skipped.
TEST(NumberText, IndependentOfTheProcessLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8"};
  bool set = false;
  for (const char* name : names) set = set || std::setlocale(LC_ALL, name) != nullptr;
  if (!set && platform::FileExists("/usr/share/i18n/locales/de_DE")) {
    const std::string folder = platform::JoinPath(curvella::test::ConfigDir(), "locales");
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    std::system(("mkdir -p '" + folder + "'").c_str());
    if (std::system(command.c_str()) == 0) {
      setenv("LOCPATH", folder.c_str(), 1);
      set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
  }
  if (!set) GTEST_SKIP() << "no locale with a decimal comma";
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  const std::string withComma = Results();
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(withComma, Results());
  EXPECT_NE(withComma.find("2.5|-2.5*10^7|2.50|"), std::string::npos) << withComma;
}

}  // namespace
