// The conversion of axis coordinates to the pixels of a plot.
#include "document/AxisPixels.h"

#include <cmath>
#include <cstring>

#include "formula/Ipunit.h"

namespace {

// Pixels beyond this distance from the origin are never drawn: far past any canvas, and small
// enough that sums of a pixel and a width stay inside int.
constexpr Extended MaxDrawnPixel = 1 << 24;

}  // namespace

bool AxisToPixel(Extended value, Extended min, Extended scale, int low, int high, bool forward,
                 Extended limit, std::int64_t& pixel) {
  const Extended distance = scale * (value - min);
  if (!std::isfinite(distance) || std::fabs(distance) > limit) return false;
  const std::int64_t r = DistanceToPixels(distance);
  pixel = forward ? low + r : high - r;
  return pixel >= -limit && pixel <= limit;
}

bool TAxisPixels::operator()(Extended value, int& pixel) const {
  std::int64_t result = 0;
  if (!AxisToPixel(value, FMin, FScale, FLow, FHigh, FForward, MaxDrawnPixel, result)) return false;
  pixel = static_cast<int>(result);
  return true;
}

bool TAxisPixels::Steady(Extended value, Extended spread, int& pixel) const {
  const Extended distance = FScale * (value - FMin);
  if (!std::isfinite(distance) || !std::isfinite(spread)) return false;
  // A value within spread scales to a distance within reach of this one (the subtraction and the
  // product each add a rounding error of at most 2^-63 of their operands), and the rounded mantissa
  // of that distance lies within 1E-11 of its size: when that whole interval keeps clear of the
  // halves around the nearest integer, it is the integer of every such value.
  const Extended scale = std::fabs(FScale);
  const Extended reach =
      scale * (spread + (std::fabs(value) + std::fabs(FMin)) * 0x1p-60L) + std::fabs(distance) * 0x1p-60L;
  const Extended farthest = std::fabs(distance) + reach;
  if (!(farthest < MaxDrawnPixel)) return false;
  // The nearest integer (a half to the even one): adding 2^63 leaves no fraction bits.
  const Extended nearest = std::copysign((std::fabs(distance) + 0x1p63L) - 0x1p63L, distance);
  if (!(std::fabs(distance - nearest) + reach + farthest * 2E-11L < 0.5L)) return false;
  const std::int64_t r = static_cast<std::int64_t>(nearest);
  const std::int64_t result = FForward ? FLow + r : FHigh - r;
  if (result < -MaxDrawnPixel || result > MaxDrawnPixel) return false;
  pixel = static_cast<int>(result);
  return true;
}

// RoundToInt without its range limits: the rounded mantissa to the nearest integer, halves to even.
// The rounded mantissa lies within 1E-11 of the distance's size from it (the mantissa is at least 0.5
// and moves by at most half a unit of its 11th decimal), so it rounds to the same integer as the
// distance itself unless the distance lies that close to a half: only those are rounded first. Adding
// 2^63 puts the nearest integer into the low bits of the mantissa.
std::int64_t DistanceToPixels(Extended distance) {
  const Extended magnitude = std::fabs(distance);
  if (magnitude < 0x1p62L) {
    const Extended shifted = magnitude + 0x1p63L;
    const Extended nearest = shifted - 0x1p63L;
    if (std::fabs(std::fabs(magnitude - nearest) - 0.5L) > magnitude * 0x1p-35L) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &shifted, sizeof bits);
      const auto whole = static_cast<std::int64_t>(bits - (std::uint64_t{1} << 63));
      return distance < 0 ? -whole : whole;
    }
  }
  return std::llrint(RoundMantissa(distance));
}
