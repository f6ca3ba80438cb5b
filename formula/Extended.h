// The program's one floating-point type: 80-bit x87 extended precision.
#pragma once

#include <cstdint>
#include <limits>

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the 80-bit x87 format");

using Byte = std::uint8_t;
