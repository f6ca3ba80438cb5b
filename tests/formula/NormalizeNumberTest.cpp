// NormalizeNumber against its text round trip, value by value: random values in every decade of the
// rounded range, values next to the ties of the 12-digit rounding, decade edges and the range limits.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "formula/Ipunit.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 100;  // the sanitized build checks a hundredth of the values
#else
constexpr int kScale = 1;
#endif

bool SameBits(Extended a, Extended b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, 10) == 0;
}

std::string Show(Extended x) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 21);
  return std::string(text, written.ptr);
}

Extended Parse(const std::string& text) {
  Extended value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

class Differential {
 public:
  void Check(Extended x) {
    ++FChecked;
    const Extended fast = NormalizeNumber(x);
    const Extended reference = NormalizeNumberByText(x);
    if (!SameBits(fast, reference) && ++FFailures <= 20)
      ADD_FAILURE() << Show(x) << ": " << Show(fast) << " instead of " << Show(reference);
  }

  // x and its neighbours up to `steps` extended values away on both sides.
  void CheckAround(Extended x, int steps) {
    Check(x);
    Extended below = x, above = x;
    for (int i = 0; i < steps; ++i) {
      below = std::nextafter(below, -std::numeric_limits<Extended>::infinity());
      above = std::nextafter(above, std::numeric_limits<Extended>::infinity());
      Check(below);
      Check(above);
    }
  }

  long Checked() const { return FChecked; }

 private:
  long FChecked = 0;
  int FFailures = 0;
};

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  digits += static_cast<char>('1' + random() % 9);
  for (int i = 1; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

TEST(NormalizeNumberDifferential, RandomValuesInEveryDecade) {
  std::mt19937_64 random(20240611);
  Differential check;
  // Random 20-digit decimals in each decade from 1E-202 to 1E2002, both signs.
  for (int decade = -202; decade <= 2002; ++decade) {
    for (int i = 0; i < 400 / kScale + 2; ++i) {
      const std::string digits = Digits(random, 20);
      const std::string sign = random() % 2 ? "-" : "";
      check.Check(Parse(sign + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(decade)));
    }
  }
  // Random bit patterns between the limits, uniform in the binary exponent.
  std::uniform_int_distribution<int> exponents(-670, 6650);
  for (int i = 0; i < 1'000'000 / kScale; ++i) {
    const Extended mantissa = static_cast<Extended>(random() | (std::uint64_t{1} << 63)) * 0x1p-63L;
    const Extended x = std::ldexp(mantissa, exponents(random));
    check.Check(random() % 2 ? -x : x);
  }
  // Values where graphs live, denser.
  std::uniform_real_distribution<double> ordinary(-20, 40);
  for (int i = 0; i < 1'000'000 / kScale; ++i) {
    const Extended x = std::pow(10.0L, static_cast<Extended>(ordinary(random))) *
                       (1 + static_cast<Extended>(random() >> 11) * 0x1p-80L);
    check.Check(x);
  }
  EXPECT_GT(check.Checked(), 2'000'000 / kScale);
}

TEST(NormalizeNumberDifferential, ValuesNextToTies) {
  std::mt19937_64 random(7);
  Differential check;
  // The extended values nearest to n.5 * 10^e for random 12-digit n, and their neighbours.
  for (int i = 0; i < 300'000 / kScale; ++i) {
    const int decade =
        i % 10 < 6 ? static_cast<int>(random() % 60) - 20 : static_cast<int>(random() % 2203) - 201;
    const std::string digits = Digits(random, 12);
    const Extended tie = Parse(digits.substr(0, 1) + "." + digits.substr(1) + "5e" + std::to_string(decade));
    check.CheckAround(tie, 2);
  }
  // Ties that are exact in binary: the even neighbour wins.
  for (std::uint64_t n : {123456789012ull, 999999999999ull, 100000000000ull, 314159265358ull}) {
    for (int shift = 0; shift < 30; ++shift) {
      check.CheckAround(std::ldexp(static_cast<Extended>(2 * n + 1), shift - 1), 2);
      check.Check(static_cast<Extended>(2 * n + 1) * 5 * std::pow(10.0L, static_cast<Extended>(shift % 8)));
    }
  }
  EXPECT_GT(check.Checked(), 1'000'000 / kScale);
}

TEST(NormalizeNumberDifferential, DecadeEdgesAndLimits) {
  Differential check;
  for (int decade = -202; decade <= 2002; ++decade) {
    const std::string e = "e" + std::to_string(decade);
    check.CheckAround(Parse("1" + e), 3);
    check.CheckAround(Parse("9.999999999995" + e), 3);
    check.CheckAround(Parse("9.9999999999949999999999" + e), 1);
    check.CheckAround(Parse("1.000000000005" + e), 3);
    check.CheckAround(Parse("-5.5" + e), 1);
  }
  for (const Extended x : {1E-200L, 1E2000L, -1E-200L, -1E2000L}) check.CheckAround(x, 5);
  const Extended specials[] = {0,
                               -0.0L,
                               std::numeric_limits<Extended>::infinity(),
                               -std::numeric_limits<Extended>::infinity(),
                               std::numeric_limits<Extended>::quiet_NaN(),
                               std::numeric_limits<Extended>::max(),
                               std::numeric_limits<Extended>::min(),
                               std::numeric_limits<Extended>::denorm_min(),
                               std::numeric_limits<Extended>::epsilon()};
  for (const Extended x : specials) check.Check(x);
  for (int i = -64; i <= 64; ++i) check.CheckAround(std::ldexp(1.0L, i), 1);
}

}  // namespace
