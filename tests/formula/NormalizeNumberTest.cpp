// NormalizeNumber and NormalizeNumberGeneral against the text round trip, value by value and bit by bit:
// random values in every decade of the rounded range, random 80-bit patterns of every kind, values next
// to the ties of the 12-digit rounding in every decade and the exact ties, the edges of every decade and
// binade, subnormals and the range limits. CURVELLA_DIFFERENTIAL_SCALE=n checks n times as many random
// values.
#include <gtest/gtest.h>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "formula/Ipunit.h"

namespace normalize_number_test {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kScale = 100;  // the sanitized build checks a hundredth of the values
#else
constexpr long kScale = 1;
#endif

// Random counts are multiplied by this.
long Multiplier() {
  const char* text = std::getenv("CURVELLA_DIFFERENTIAL_SCALE");
  const long value = text != nullptr ? std::atol(text) : 1;
  return value > 0 ? value : 1;
}

long Count(long values) {
  return std::max(1L, values * Multiplier() / kScale);
}

std::string Show(Extended x) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  char text[96];
  const auto written = std::to_chars(text, text + 40, x, std::chars_format::scientific, 21);
  std::snprintf(written.ptr, 56, " [%04x %016llx]", signExponent,
                static_cast<unsigned long long>(significand));
  return text;
}

Extended Parse(const std::string& text) {
  Extended value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
  Extended x = 0;
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
  return x;
}

class Differential {
 public:
  // Both roundings give the reference's 10 bytes exactly (NaNs and invalid encodings come back as
  // they were).
  void Check(Extended x) {
    ++FChecked;
    const Extended reference = NormalizeNumberByText(x);
    const Extended fast = NormalizeNumber(x);
    const Extended general = NormalizeNumberGeneral(x);
    if (std::memcmp(&fast, &reference, 10) != 0 && ++FFailures <= 20)
      ADD_FAILURE() << Show(x) << ": NormalizeNumber " << Show(fast) << " instead of " << Show(reference);
    if (std::memcmp(&general, &reference, 10) != 0 && ++FFailures <= 20)
      ADD_FAILURE() << Show(x) << ": NormalizeNumberGeneral " << Show(general) << " instead of "
                    << Show(reference);
  }

  // x, -x and their neighbours up to `steps` extended values away on both sides.
  void CheckAround(Extended x, int steps) {
    for (const Extended start : {x, -x}) {
      Check(start);
      Extended below = start, above = start;
      for (int i = 0; i < steps; ++i) {
        below = std::nextafter(below, -std::numeric_limits<Extended>::infinity());
        above = std::nextafter(above, std::numeric_limits<Extended>::infinity());
        Check(below);
        Check(above);
      }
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
    for (long i = 0; i < Count(400) + 2; ++i) {
      const std::string digits = Digits(random, 20);
      const std::string sign = random() % 2 ? "-" : "";
      check.Check(Parse(sign + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(decade)));
    }
  }
  // Random bit patterns between the limits, uniform in the binary exponent.
  std::uniform_int_distribution<int> exponents(-670, 6650);
  for (long i = 0; i < Count(1'000'000); ++i) {
    const Extended mantissa = static_cast<Extended>(random() | (std::uint64_t{1} << 63)) * 0x1p-63L;
    const Extended x = std::ldexp(mantissa, exponents(random));
    check.Check(random() % 2 ? -x : x);
  }
  // Values where graphs live, denser.
  std::uniform_real_distribution<double> ordinary(-20, 40);
  for (long i = 0; i < Count(1'000'000); ++i) {
    const Extended x = std::pow(10.0L, static_cast<Extended>(ordinary(random))) *
                       (1 + static_cast<Extended>(random() >> 11) * 0x1p-80L);
    check.Check(x);
  }
  EXPECT_GT(check.Checked(), Count(2'000'000));
}

// Every 80-bit pattern is a possible input (table cells come from files): random signs, exponents and
// significands, the integer bit set or not, so zeros, subnormals, pseudo-subnormals, unnormals,
// infinities, pseudo-infinities and NaNs of every kind among them.
TEST(NormalizeNumberDifferential, RandomBitPatterns) {
  std::mt19937_64 random(80);
  Differential check;
  for (long i = 0; i < Count(400'000); ++i) {
    std::uint64_t significand = random();
    if (i % 4 != 0) significand |= std::uint64_t{1} << 63;
    const auto signExponent = static_cast<std::uint16_t>(random());
    check.Check(FromBits(signExponent, significand));
  }
  // Subnormals and pseudo-subnormals (exponent field 0), and the special exponents with small and large
  // significands.
  for (long i = 0; i < Count(20'000); ++i) {
    const std::uint64_t significand = random() >> (random() % 64);
    const std::uint16_t sign = random() % 2 ? 0x8000 : 0;
    check.Check(FromBits(sign, significand));
    check.Check(FromBits(sign | 0x7FFF, significand));
    check.Check(FromBits(sign | 0x7FFF, significand | (std::uint64_t{1} << 63)));
  }
  EXPECT_GT(check.Checked(), Count(400'000));
}

TEST(NormalizeNumberDifferential, ValuesNextToTies) {
  std::mt19937_64 random(7);
  Differential check;
  // The extended values nearest to n.5 * 10^e for random 12-digit n, and their neighbours.
  for (long i = 0; i < Count(300'000); ++i) {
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
  EXPECT_GT(check.Checked(), Count(1'000'000));
}

// Next to a tie of the twelfth digit in every decade of the range, and every exact tie there is: x * 10^j
// is n + 1/2 for a dyadic x only when x = q / 2^(j+1) with q odd and 5^j dividing 2n + 1 (j = 0..17), or
// when x = (2n + 1) * 5^i * 2^(i-1) is an integer of at most 64 bits (i = 1..9).
TEST(NormalizeNumberDifferential, TiesOfEveryDecade) {
  std::mt19937_64 random(12);
  Differential check;
  for (int decade = -202; decade <= 2001; ++decade) {
    for (long i = 0; i < Count(24); ++i) {
      const std::string digits = Digits(random, 12);
      check.CheckAround(Parse(digits.substr(0, 1) + "." + digits.substr(1) + "5e" + std::to_string(decade)),
                        1);
    }
  }
  long exactTies = 0;
  std::uint64_t power = 1;  // 5^j
  for (int j = 0; j <= 17; ++j, power *= 5) {
    // q / 2^(j+1) * 10^j = q * 5^j / 2 with q * 5^j between 2 * 10^11 and 2 * 10^12.
    const std::uint64_t low = 200'000'000'000ull / power + 1, high = 2'000'000'000'000ull / power;
    for (long i = 0; i < Count(2'000); ++i) {
      const std::uint64_t q = (low + random() % (high - low + 1)) | 1u;
      if (q * power >= 2'000'000'000'000ull) continue;
      check.CheckAround(std::ldexp(static_cast<Extended>(q), -(j + 1)), 1);
      ++exactTies;
    }
  }
  power = 5;
  for (int i = 1; i <= 9; ++i, power *= 5) {
    for (long t = 0; t < Count(2'000); ++t) {
      const std::uint64_t n = 100'000'000'000ull + random() % 900'000'000'000ull;
      check.CheckAround(std::ldexp(static_cast<Extended>((2 * n + 1) * power), i - 1), 1);
      ++exactTies;
    }
  }
  EXPECT_GT(exactTies, Count(45'000));
  EXPECT_GT(check.Checked(), Count(600'000));
}

TEST(NormalizeNumberDifferential, DecadeEdgesAndLimits) {
  Differential check;
  for (int decade = -202; decade <= 2002; ++decade) {
    const std::string e = "e" + std::to_string(decade);
    check.CheckAround(Parse("1" + e), 3);
    check.CheckAround(Parse("9.999999999995" + e), 3);
    check.CheckAround(Parse("9.9999999999949999999999" + e), 1);
    check.CheckAround(Parse("1.000000000005" + e), 3);
    check.CheckAround(Parse("5.5" + e), 1);
  }
  // Within 2^-50 of every power of ten, where x rounded to a double can fall into the decade beside it.
  for (int decade = -202; decade <= 2002; ++decade) {
    const Extended power = Parse("1e" + std::to_string(decade));
    for (int j = -64; j <= 64; j += 8) {
      const Extended x = power + power * 0x1p-56L * j;
      check.Check(x);
      check.Check(-x);
    }
  }
  // The first and last values of every binade of the range and beyond it.
  for (int exponent = -680; exponent <= 6660; ++exponent) {
    check.CheckAround(std::ldexp(1.0L, exponent), 2);
    check.CheckAround(std::ldexp(1 - 0x1p-64L, exponent), 1);
  }
  for (const Extended x : {1E-200L, 1E2000L}) check.CheckAround(x, 5);
  const Extended specials[] = {0,
                               -0.0L,
                               std::numeric_limits<Extended>::infinity(),
                               -std::numeric_limits<Extended>::infinity(),
                               std::numeric_limits<Extended>::quiet_NaN(),
                               -std::numeric_limits<Extended>::quiet_NaN(),
                               std::numeric_limits<Extended>::signaling_NaN(),
                               std::numeric_limits<Extended>::max(),
                               std::numeric_limits<Extended>::lowest(),
                               std::numeric_limits<Extended>::min(),
                               std::numeric_limits<Extended>::denorm_min(),
                               std::numeric_limits<Extended>::epsilon()};
  for (const Extended x : specials) check.Check(x);
}

}  // namespace normalize_number_test
