// Where the segments of a graph are drawn: ends and view rounded, the break rule, clipping to the view
// and the conversion to pixels, with a short way for the many segments that lie well inside the view.
#include "document/SegmentPixels.h"

#include <cmath>
#include <cstring>

#include "formula/Ipunit.h"

namespace {

// How far RoundMantissa can move a value: it keeps 11 decimal digits of a mantissa of at least 0.5, so
// it moves a value by at most 1E-11 of its size, and a value below 1E-200 to 0. Twice that, for safety.
Extended RoundingSpread(Extended v) {
  return 2E-11L * std::fabs(v) + 1E-200L;
}

// v rounded lies strictly between the rounded bounds.
bool WellInside(Extended v, Extended spread, Extended low, Extended high) {
  return v - spread > low && v + spread < high;
}

// The rounded ends of a span lie less than limit apart (the difference of the rounded ends may be
// rounded up by a few units of its last place).
bool WellWithin(Extended v0, Extended spread0, Extended v1, Extended spread1, Extended limit) {
  return (std::fabs(v0 - v1) + spread0 + spread1) * (1 + 1E-15L) < limit;
}

// The pixel of RoundMantissa (v) on the axis, taken from v alone when every value within the rounding's
// reach of v has the same pixel.
bool RoundedPixel(const TAxisPixels& axis, Extended v, Extended spread, int& pixel) {
  if (axis.Steady(v, spread, pixel)) return true;
  return axis(RoundMantissa(v), pixel);
}

}  // namespace

bool ClipRounded(const TClipBox& box, Extended& x0, Extended& y0, Extended& x1, Extended& y1) {
  const TRoundedView& view = box.View;
  if ((y0 > view.MaxY && y1 > view.MaxY) || (y0 < view.MinY && y1 < view.MinY) ||
      (x0 > view.MaxX && x1 > view.MaxX) || (x0 < view.MinX && x1 < view.MinX)) {
    return false;
  }
  if (std::fabs(y0 - y1) > box.MaxDY) return false;
  if (std::fabs(x0 - x1) > box.MaxDX) return false;
  // Moves an end onto a horizontal bound y = c, respectively a vertical bound x = c, along the line.
  const auto toHorizontal = [&](Extended& x, Extended& y, Extended c) {
    x = y0 == y1 ? x0 : RoundMantissa(x0 - (y0 - c) * (x0 - x1) / (y0 - y1));
    y = c;
  };
  const auto toVertical = [&](Extended& x, Extended& y, Extended c) {
    y = x0 == x1 ? y0 : RoundMantissa(y0 - (x0 - c) * (y0 - y1) / (x0 - x1));
    x = c;
  };
  if (y0 > view.MaxY) toHorizontal(x0, y0, view.MaxY);
  if (y1 > view.MaxY) toHorizontal(x1, y1, view.MaxY);
  if (y0 < view.MinY) toHorizontal(x0, y0, view.MinY);
  if (y1 < view.MinY) toHorizontal(x1, y1, view.MinY);
  if (x0 > view.MaxX) toVertical(x0, y0, view.MaxX);
  if (x1 > view.MaxX) toVertical(x1, y1, view.MaxX);
  if (x0 < view.MinX) toVertical(x0, y0, view.MinX);
  if (x1 < view.MinX) toVertical(x1, y1, view.MinX);
  return view.Holds(x0, y0) && view.Holds(x1, y1);
}

bool TSegmentPixels::Line(Extended x0, Extended y0, Extended x1, Extended y1, TPoint& a, TPoint& b) const {
  x0 = RoundMantissa(x0);
  y0 = RoundMantissa(y0);
  x1 = RoundMantissa(x1);
  y1 = RoundMantissa(y1);
  return ClipRounded(FBox, x0, y0, x1, y1) && FColumns(x0, a.X) && FRows(y0, a.Y) && FColumns(x1, b.X) &&
         FRows(y1, b.Y);
}

bool TSegmentPixels::Point(Extended x, Extended y, TPoint& p) const {
  return FBox.View.Holds(RoundMantissa(x), RoundMantissa(y)) && FColumns(x, p.X) && FRows(y, p.Y);
}

TSegmentPixels::TSegmentPixels(const TClipBox& box, const TAxisPixels& columns, const TAxisPixels& rows)
    : FBox(box), FColumns(columns), FRows(rows) {
  // Rounded ends strictly inside the view lie less than its width apart, up to a rounding of the
  // difference.
  const TRoundedView& view = box.View;
  FSpansFree =
      box.MaxDX > (view.MaxX - view.MinX) * (1 + 1E-9L) && box.MaxDY > (view.MaxY - view.MinY) * (1 + 1E-9L);
}

void TSegmentPixels::Fill(TCoordinate& c, std::uint64_t mantissa, std::uint16_t signExponent,
                          const TAxisPixels& axis, const Extended& low, const Extended& high,
                          const Extended& v) {
  c = TCoordinate{};
  c.Mantissa = mantissa;
  c.SignExponent = signExponent;
  c.Used = true;
  const Extended spread = RoundingSpread(v);
  c.Inside = WellInside(v, spread, low, high);
  if (c.Inside) {
    if (axis.Steady(v, spread, c.Rounded)) {
      c.RoundedShown = c.RawShown = true;
      c.Raw = c.Rounded;
    } else {
      c.RoundedShown = axis(RoundMantissa(v), c.Rounded);
      c.RawShown = axis(v, c.Raw);
    }
  }
}

TCurveSegment TSegmentPixels::Curve(const Extended* ends) {
  if (FXMemo.empty()) {
    FXMemo.resize(std::size_t{1} << kMemoBits);
    FYMemo.resize(std::size_t{1} << kMemoBits);
  }
  const TRoundedView& view = FBox.View;
  // What is known of a coordinate, looked up by its ten bytes (read without loading it as a number) in
  // a set of two slots, and worked out when it is not there; a new coordinate takes the first slot and
  // moves the one there to the second, so that two coordinates of a set that come in turn (grid nodes
  // whose hashes meet) both stay. The slots change as coordinates are looked up, so what is needed of
  // one is copied before the next is looked up.
  const auto coordinate = [&](std::vector<TCoordinate>& memo, const TAxisPixels& axis, const Extended& low,
                              const Extended& high, const Extended& v) -> const TCoordinate& {
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&mantissa, &v, sizeof mantissa);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + sizeof mantissa, sizeof signExponent);
    const std::uint64_t hash = (mantissa ^ (std::uint64_t{signExponent} << 48)) * 0x9E3779B97F4A7C15ull;
    TCoordinate* const set =
        memo.data() + (static_cast<std::size_t>(hash >> (64 - kMemoBits)) & ~std::size_t{1});
    const auto holds = [&](const TCoordinate& c) {
      return c.Used && c.Mantissa == mantissa && c.SignExponent == signExponent;
    };
    if (holds(set[0])) return set[0];
    if (holds(set[1])) return set[1];
    set[1] = set[0];
    Fill(set[0], mantissa, signExponent, axis, low, high, v);
    return set[0];
  };
  const Extended& x0 = ends[0];
  const Extended& y0 = ends[1];
  const Extended& x1 = ends[2];
  const Extended& y1 = ends[3];
  TCurveSegment s;
  const TCoordinate cx0 = coordinate(FXMemo, FColumns, view.MinX, view.MaxX, x0);
  const TCoordinate cy0 = coordinate(FYMemo, FRows, view.MinY, view.MaxY, y0);
  const TCoordinate cx1 = coordinate(FXMemo, FColumns, view.MinX, view.MaxX, x1);
  const TCoordinate cy1 = coordinate(FYMemo, FRows, view.MinY, view.MaxY, y1);
  if (cx0.Inside && cy0.Inside && cx1.Inside && cy1.Inside &&
      (FSpansFree || (WellWithin(y0, RoundingSpread(y0), y1, RoundingSpread(y1), FBox.MaxDY) &&
                      WellWithin(x0, RoundingSpread(x0), x1, RoundingSpread(x1), FBox.MaxDX)))) {
    // Nothing is dropped or clipped: the line joins the pixels of the rounded ends, and the second end,
    // inside the view, has the pixel of its own value.
    s.Line = cx0.RoundedShown && cy0.RoundedShown && cx1.RoundedShown && cy1.RoundedShown;
    if (s.Line) {
      s.A = TPoint{cx0.Rounded, cy0.Rounded};
      s.B = TPoint{cx1.Rounded, cy1.Rounded};
    }
    s.EndSet = cx1.RawShown && cy1.RawShown;
    if (s.EndSet) s.End = TPoint{cx1.Raw, cy1.Raw};
    return s;
  }
  s.Line = Line(x0, y0, x1, y1, s.A, s.B);
  s.EndSet = Point(x1, y1, s.End);
  return s;
}

TLinePoint TSegmentPixels::LinePoint(Extended x, Extended y) const {
  TLinePoint p;
  const TRoundedView& view = FBox.View;
  const Extended sx = RoundingSpread(x);
  const Extended sy = RoundingSpread(y);
  p.Inside = WellInside(x, sx, view.MinX, view.MaxX) && WellInside(y, sy, view.MinY, view.MaxY);
  if (p.Inside) p.Shown = RoundedPixel(FColumns, x, sx, p.P.X) && RoundedPixel(FRows, y, sy, p.P.Y);
  return p;
}

bool TSegmentPixels::Line(const TLinePoint& p0, Extended x0, Extended y0, const TLinePoint& p1, Extended x1,
                          Extended y1, TPoint& a, TPoint& b) const {
  if (p0.Inside && p1.Inside &&
      (FSpansFree || (WellWithin(y0, RoundingSpread(y0), y1, RoundingSpread(y1), FBox.MaxDY) &&
                      WellWithin(x0, RoundingSpread(x0), x1, RoundingSpread(x1), FBox.MaxDX)))) {
    // Nothing is dropped or clipped: the line joins the pixels of the rounded points.
    if (!p0.Shown || !p1.Shown) return false;
    a = p0.P;
    b = p1.P;
    return true;
  }
  return Line(x0, y0, x1, y1, a, b);
}
