// Integer points and rectangles: how a test prints them.
#include "platform/Types.h"

#include <ostream>

void PrintTo(const TPoint& point, std::ostream* out) {
  *out << '{' << point.X << ", " << point.Y << '}';
}

void PrintTo(const TRect& rect, std::ostream* out) {
  *out << '{' << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << '}';
}
