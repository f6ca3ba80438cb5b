// RoundMantissa against the library-call form it replaced (frexp, RoundHalfAway, ldexp), kept here as
// the reference: random values over the whole rounded range, exact ties of the 11-digit rounding and
// their neighbours, values next to the range limits and the specials.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "formula/Ipunit.h"

namespace round_mantissa_test {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 100;  // the sanitized build checks a hundredth of the values
#else
constexpr int kScale = 1;
#endif

Extended ReferenceRoundMantissa(Extended x) {
  const Extended magnitude = std::fabs(x);
  if (magnitude < 1E-200L) return 0;
  if (magnitude > 1E2000L) return x;
  int exponent = 0;
  const Extended mantissa = std::frexp(x, &exponent);
  return std::ldexp(RoundHalfAway(mantissa * 1E11L) / 1E11L, exponent);
}

bool SameBits(Extended a, Extended b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, 10) == 0;
}

std::string Show(Extended x) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 21);
  return std::string(text, written.ptr);
}

class Differential {
 public:
  void Check(Extended x) {
    ++FChecked;
    const Extended fast = RoundMantissa(x);
    const Extended reference = ReferenceRoundMantissa(x);
    if (!SameBits(fast, reference) && ++FFailures <= 20)
      ADD_FAILURE() << Show(x) << ": " << Show(fast) << " instead of " << Show(reference);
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

TEST(RoundMantissaDifferential, RandomValuesOverTheRange) {
  std::mt19937_64 random(20261212);
  Differential check;
  // Random bit patterns, uniform in the binary exponent from below 1E-200 to above 1E2000.
  std::uniform_int_distribution<int> exponents(-670, 6650);
  for (int i = 0; i < 5'000'000 / kScale; ++i) {
    const Extended mantissa = static_cast<Extended>(random() | (std::uint64_t{1} << 63)) * 0x1p-63L;
    const Extended x = std::ldexp(mantissa, exponents(random));
    check.Check(random() % 2 ? -x : x);
  }
  // Screen coordinates and axis values, where drawing uses it.
  std::uniform_real_distribution<double> ordinary(-3000, 3000);
  for (int i = 0; i < 1'000'000 / kScale; ++i)
    check.Check(static_cast<Extended>(ordinary(random)) *
                (1 + static_cast<Extended>(random() >> 11) * 0x1p-70L));
  EXPECT_GE(check.Checked(), 6'000'000 / kScale);
}

TEST(RoundMantissaDifferential, TiesAndLimits) {
  std::mt19937_64 random(5);
  Differential check;
  // m * 1E11 is an exact half when m = j / 4096 for odd j (1E11 = 2^11 * 5^11): 2048 <= j < 4096.
  for (int i = 0; i < 200'000 / kScale; ++i) {
    const int j = 2049 + 2 * static_cast<int>(random() % 1024);
    const int exponent = static_cast<int>(random() % 6000) - 660;
    check.CheckAround(std::ldexp(static_cast<Extended>(j) / 4096, exponent), 2);
  }
  for (int j = 2049; j < 4096; j += 2) check.CheckAround(static_cast<Extended>(j) / 4096, 1);
  // Mantissas that round up to 1.
  for (int exponent = -40; exponent <= 40; ++exponent)
    check.CheckAround(std::ldexp(1 - 0x1p-40L, exponent), 3);
  for (const Extended x : {1E-200L, 1E2000L}) check.CheckAround(x, 5);
  const Extended specials[] = {0,
                               -0.0L,
                               std::numeric_limits<Extended>::infinity(),
                               -std::numeric_limits<Extended>::infinity(),
                               std::numeric_limits<Extended>::quiet_NaN(),
                               std::numeric_limits<Extended>::max(),
                               std::numeric_limits<Extended>::min(),
                               std::numeric_limits<Extended>::denorm_min(),
                               0.5L,
                               1,
                               -96};
  for (const Extended x : specials) check.Check(x);
  EXPECT_GT(check.Checked(), 1'000'000 / kScale);
}

}  // namespace round_mantissa_test
