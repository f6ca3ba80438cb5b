// Integer points, sizes and rectangles in device pixels, as drawing and window code use them.
#pragma once

#include <iosfwd>

struct TPoint {
  int X = 0;
  int Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;

  friend bool operator==(const TSize&, const TSize&) = default;
};

// A rectangle whose right and bottom edges lie outside it: it covers the columns Left..Right - 1 and
// the rows Top..Bottom - 1.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }

  friend bool operator==(const TRect&, const TRect&) = default;
};

// A failed comparison in a test prints the coordinates: {X, Y} and {Left, Top, Right, Bottom}.
void PrintTo(const TPoint& point, std::ostream* out);
void PrintTo(const TRect& rect, std::ostream* out);

inline TPoint Point(int x, int y) {
  return TPoint{x, y};
}

inline TRect Rect(int left, int top, int right, int bottom) {
  return TRect{left, top, right, bottom};
}

// The common part of two rectangles; an empty rectangle (all zero) when they do not overlap.
inline TRect IntersectRects(const TRect& a, const TRect& b) {
  const TRect result{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
                     a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
  return result.IsEmpty() ? TRect{} : result;
}
