// Decimal numbers held exactly, with as many digits as their sums and products take: the values of a
// polynomial's text where arithmetic of fixed precision cannot tell its value from a rounding boundary,
// from 0 above all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Extended.h"

// x as a person typed it: the shortest decimal that reads back to x, where it has at most 18
// significant digits: those digits and the places after the point (below 0 for whole numbers that end
// in zeros beyond 10^18). False for other x.
bool TypedDigits(Extended x, std::int64_t& digits, int& places);

// Digits x 10^Exponent, with a sign.
class TExactDecimal {
 public:
  TExactDecimal() = default;

  // The number as a formula's text writes it ("-12.5", "0", "(1.64622*10^(-6))", "-(2*10^(-5))");
  // false for any other text.
  static bool Read(std::string_view text, TExactDecimal& value);
  // x as a person typed it (TypedDigits), or where it holds no such decimal, x itself.
  static TExactDecimal Typed(Extended x);

  bool IsZero() const { return FDigits.empty(); }
  bool Negative() const { return FNegative; }
  // The decimal digits, the most significant first ("0" for zero), and the power of ten they are
  // multiplied by.
  std::string DigitText() const;
  int Exponent() const { return FExponent; }
  // The Extended nearest to the number (ties to even); infinity beyond the range, 0 below it.
  Extended ToExtended() const;

  friend TExactDecimal operator+(const TExactDecimal& a, const TExactDecimal& b);
  friend TExactDecimal operator-(const TExactDecimal& a, const TExactDecimal& b);
  friend TExactDecimal operator*(const TExactDecimal& a, const TExactDecimal& b);

 private:
  using TDigits = std::vector<std::uint32_t>;  // base 10^9, the least significant first

  static TExactDecimal FromWhole(std::uint64_t whole, bool negative, int exponent);

  // The magnitude times 10^places.
  static TDigits Shifted(const TDigits& digits, int places);
  // -1, 0 or 1 as a is below, equal to or above b.
  static int Compare(const TDigits& a, const TDigits& b);
  void Trim();

  bool FNegative = false;
  TDigits FDigits;
  int FExponent = 0;
};
