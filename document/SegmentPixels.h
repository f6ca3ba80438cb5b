// Where the segments of a graph are drawn: ends and view rounded, the break rule, clipping to the view
// and the conversion to pixels, with a short way for the many segments that lie well inside the view.
#pragma once

#include <cstdint>
#include <vector>

#include "document/AxisPixels.h"
#include "document/Graph.h"
#include "formula/Extended.h"
#include "platform/Types.h"

// The rounded view and what the break rule lets one segment span in it: (MaxY - MinY) / 100 * T and
// (MaxX - MinX) / 100 * T, T the graph's break threshold.
struct TClipBox {
  TRoundedView View;
  Extended MaxDY;
  Extended MaxDX;
};

// Clips a segment whose ends are rounded (RoundMantissa) already: dropped when both ends lie beyond the
// same bound or it spans more than the break rule allows, else each end beyond a bound moved onto it
// along the line (the new coordinate rounded). False when nothing of it is to be drawn.
bool ClipRounded(const TClipBox& box, Extended& x0, Extended& y0, Extended& x1, Extended& y1);

// Drawing an equation curve polls Esc after every this many segments, and after its last; Esc leaves
// the segments up to that poll drawn.
constexpr int kCurveEscapeSegments = 1024;

// What an equation curve draws for one stored segment: the line between two pixels, when the segment
// is drawn, and the pixel of its second end, which the line leaves out, when that end lies in the view.
struct TCurveSegment {
  TPoint A;
  TPoint B;
  TPoint End;
  bool Line = false;
  bool EndSet = false;
};

// A point of a polyline: whether it lies inside the view by more than its rounding can move it, and
// then whether its rounded position has a pixel, and which.
struct TLinePoint {
  TPoint P;
  bool Inside = false;
  bool Shown = false;
};

// One object serves one thread: Curve remembers the pixels of the coordinates it met.
class TSegmentPixels {
 public:
  TSegmentPixels(const TClipBox& box, const TAxisPixels& columns, const TAxisPixels& rows);

  // The pixels of the segment's ends once rounded and clipped; false when it is not drawn.
  bool Line(Extended x0, Extended y0, Extended x1, Extended y1, TPoint& a, TPoint& b) const;
  // The pixel of a point whose rounded position lies in the closed view; false otherwise, or when the
  // point has no pixel.
  bool Point(Extended x, Extended y, TPoint& p) const;
  // Line of the segment and Point of its second end. A segment whose ends lie inside the view by more
  // than their rounding can move them, and that spans less than the break rule allows by as much, is
  // neither dropped nor clipped; its pixels are then those of its ends alone, taken without rounding
  // wherever the rounding cannot change them and remembered for the coordinates that come again (the
  // nodes of the grid an equation is computed on). The results are those of Line and Point.
  TCurveSegment Curve(Extended x0, Extended y0, Extended x1, Extended y1) {
    const Extended ends[4] = {x0, y0, x1, y1};
    return Curve(ends);
  }
  // The same for the segment X1, Y1, X2, Y2 stored at ends.
  TCurveSegment Curve(const Extended* ends);

  // What a polyline's point contributes to the segments that start and end there.
  TLinePoint LinePoint(Extended x, Extended y) const;
  // Line of the segment from (x0, y0) to (x1, y1), whose points are p0 and p1: when both lie well
  // inside the view and the segment spans less than the break rule allows by as much, the points'
  // own pixels.
  bool Line(const TLinePoint& p0, Extended x0, Extended y0, const TLinePoint& p1, Extended x1, Extended y1,
            TPoint& a, TPoint& b) const;

 private:
  // What is known of one coordinate: whether it lies well inside the view, and its pixels rounded and
  // not rounded (when it does).
  struct TCoordinate {
    std::uint64_t Mantissa = 0;
    std::uint16_t SignExponent = 0;
    bool Used = false;
    bool Inside = false;
    bool RoundedShown = false;
    bool RawShown = false;
    int Rounded = 0;
    int Raw = 0;
  };
  static constexpr int kMemoBits = 12;
  // Works out what is known of v, whose ten bytes are mantissa and signExponent, into c. The numbers are
  // passed where they lie, so that a lookup that finds v loads none of them.
  static void Fill(TCoordinate& c, std::uint64_t mantissa, std::uint16_t signExponent,
                   const TAxisPixels& axis, const Extended& low, const Extended& high, const Extended& v);

  TClipBox FBox;
  TAxisPixels FColumns;
  TAxisPixels FRows;
  // Within the view no segment spans more than the break rule allows.
  bool FSpansFree;
  // Made by the first Curve.
  std::vector<TCoordinate> FXMemo;
  std::vector<TCoordinate> FYMemo;
};
