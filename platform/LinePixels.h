// The pixels of a straight line between two pixel centres, in the integer stepping of raster lines.
#pragma once

#include <cstdint>

#include "platform/Types.h"

// The line from one pixel to another, both included, walked along the longer axis (the major one)
// one pixel per step: the error term starts at 2 * minor - major and gains 2 * minor per step, or
// 2 * (minor - major) with a step along the minor axis when it is positive. Any pixel of the walk is
// found without walking there, so long lines can be cut to the part that matters.
class TLinePixels {
 public:
  TLinePixels(TPoint from, TPoint to) {
    const std::int64_t dx = static_cast<std::int64_t>(to.X) - from.X;
    const std::int64_t dy = static_cast<std::int64_t>(to.Y) - from.Y;
    const std::int64_t ax = dx < 0 ? -dx : dx;
    const std::int64_t ay = dy < 0 ? -dy : dy;
    FXMajor = ax >= ay;
    FMajor = FXMajor ? ax : ay;
    FMinor = FXMajor ? ay : ax;
    FMajorStart = FXMajor ? from.X : from.Y;
    FMinorStart = FXMajor ? from.Y : from.X;
    const std::int64_t majorDelta = FXMajor ? dx : dy;
    const std::int64_t minorDelta = FXMajor ? dy : dx;
    FMajorStep = majorDelta < 0 ? -1 : 1;
    FMinorStep = minorDelta < 0 ? -1 : 1;
  }

  // Number of pixels, the major distance + 1.
  std::int64_t Count() const { return FMajor + 1; }
  // The steps [First, Last] whose major coordinate lies inside the rectangle grown by margin on
  // every side; First > Last when there are none. Pixels of other steps lie outside it.
  struct TStepRange {
    std::int64_t First;
    std::int64_t Last;
  };
  TStepRange StepsWithin(const TRect& area, int margin) const;

  // Calls visit(step, x, y) for the steps first..last in order.
  template <class Visit>
  void Walk(std::int64_t first, std::int64_t last, Visit&& visit) const {
    if (first > last) return;
    std::int64_t minorSteps = MinorSteps(first);
    std::int64_t error = 2 * FMinor * (first + 1) - FMajor - 2 * FMajor * minorSteps;
    std::int64_t major = FMajorStart + first * FMajorStep;
    std::int64_t minor = FMinorStart + minorSteps * FMinorStep;
    for (std::int64_t step = first; step <= last; ++step) {
      if (FXMajor) {
        visit(step, static_cast<int>(major), static_cast<int>(minor));
      } else {
        visit(step, static_cast<int>(minor), static_cast<int>(major));
      }
      if (error > 0) {
        minor += FMinorStep;
        error += 2 * (FMinor - FMajor);
      } else {
        error += 2 * FMinor;
      }
      major += FMajorStep;
    }
  }

 private:
  // Minor-axis steps taken before pixel number step.
  std::int64_t MinorSteps(std::int64_t step) const;

  bool FXMajor;
  std::int64_t FMajor, FMinor;
  std::int64_t FMajorStart, FMinorStart;
  int FMajorStep, FMinorStep;
};
