// Placements and sizes read from the settings store, brought inside the screen's work area.
#include "platform/WorkArea.h"

#include <algorithm>

#include "platform/Theme.h"

TRect FitRectInto(const TRect& rect, const TRect& area) {
  // Width and height are cut to the area first, so area.Right - width is not left of area.Left and
  // the clamps below get a valid range; a 500-wide rect at Left 0 in a 300-wide area at Left 0
  // comes out 300 wide at Left 0.
  const int width = FitExtent(rect.Width(), area.Width());
  const int height = FitExtent(rect.Height(), area.Height());
  const int left = std::clamp(rect.Left, area.Left, area.Right - width);
  const int top = std::clamp(rect.Top, area.Top, area.Bottom - height);
  return TRect{left, top, left + width, top + height};
}

TRect StoredRectWorkArea(const TRect& rect) {
  // Summed as long long because two edges near the int limits would overflow int; their mean
  // always fits back into an int.
  const long long x = (static_cast<long long>(rect.Left) + rect.Right) / 2;
  const long long y = (static_cast<long long>(rect.Top) + rect.Bottom) / 2;
  return MonitorWorkArea(TPoint{static_cast<int>(x), static_cast<int>(y)});
}

TRect FitIntoWorkArea(const TRect& rect) {
  return FitRectInto(rect, StoredRectWorkArea(rect));
}

TRect FitIntoWorkAreaSize(const TRect& rect) {
  const TRect work = WorkAreaRect();
  return FitRectInto(rect, TRect{0, 0, std::max(work.Width(), 0), std::max(work.Height(), 0)});
}

int FitExtent(int extent, int workAreaExtent) {
  return std::clamp(extent, 0, std::max(workAreaExtent, 0));
}
