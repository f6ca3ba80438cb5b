// The conversion of axis coordinates to the pixels of a plot, as every drawing of a document rounds
// them.
#pragma once

#include <cstdint>

#include "formula/Extended.h"

// llrint(RoundMantissa(distance)): the pixels of a scaled distance, as every drawing rounds them.
std::int64_t DistanceToPixels(Extended distance);

// The pixel of an axis coordinate: the scaled distance from the view's minimum, counted from the
// plot's low edge (forward) or back from its high edge. False when the value, the scale or the
// pixel lies beyond the limit.
bool AxisToPixel(Extended value, Extended min, Extended scale, int low, int high, bool forward,
                 Extended limit, std::int64_t& pixel);

// The pixel of one axis's coordinates, as TryXToScreen or TryYToScreen gives it, with the view's scale
// taken once: drawings that convert many points take one for each axis.
class TAxisPixels {
 public:
  TAxisPixels(Extended min, Extended scale, int low, int high, bool forward)
      : FMin(min), FScale(scale), FLow(low), FHigh(high), FForward(forward) {}
  bool operator()(Extended value, int& pixel) const;
  // The pixel that operator() gives every value within spread of value, taken without rounding the
  // scaled distance; false when they might not all have that one pixel.
  bool Steady(Extended value, Extended spread, int& pixel) const;

 private:
  Extended FMin;
  Extended FScale;
  int FLow;
  int FHigh;
  bool FForward;
};
