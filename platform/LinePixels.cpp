// The pixels of a straight line between two pixel centres, in the integer stepping of raster lines.
#include "platform/LinePixels.h"

#include <algorithm>

// The walk steps along the minor axis after pixel k exactly when its error term
// 2 * minor * (k + 1) - major - 2 * major * m(k) is positive, which makes
// m(k) = floor((2 * minor * k + major - 1) / (2 * major)).
std::int64_t TLinePixels::MinorSteps(std::int64_t step) const {
  if (FMajor == 0 || step == 0) return 0;
  return (2 * FMinor * step + FMajor - 1) / (2 * FMajor);
}

TLinePixels::TStepRange TLinePixels::StepsWithin(const TRect& area, int margin) const {
  const std::int64_t low = static_cast<std::int64_t>(FXMajor ? area.Left : area.Top) - margin;
  const std::int64_t high = static_cast<std::int64_t>(FXMajor ? area.Right : area.Bottom) - 1 + margin;
  // Major coordinate of step k: start + k * direction.
  std::int64_t first, last;
  if (FMajorStep > 0) {
    first = low - FMajorStart;
    last = high - FMajorStart;
  } else {
    first = FMajorStart - high;
    last = FMajorStart - low;
  }
  return TStepRange{std::max<std::int64_t>(first, 0), std::min(last, FMajor)};
}
