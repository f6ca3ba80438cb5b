// The program's one floating-point type: 80-bit x87 extended precision.
#pragma once

#include <cstdint>
#include <limits>
#include <numbers>

using Extended = long double;
// The number code reads a 64-bit mantissa at byte 0 and the sign and exponent word at byte 8, so
// any other long double format must fail to compile.
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the 80-bit x87 format");

inline constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();
// The tokenizer turns the keyword PI into a number token holding this value.
inline constexpr Extended Pi = std::numbers::pi_v<Extended>;

using Byte = std::uint8_t;
