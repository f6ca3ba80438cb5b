// Drawing of computed graphs onto the document's canvas, and whether new settings need a graph to
// be computed again.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "document/Graph.h"
#include "document/GraphKinds.h"
#include "document/LineBox.h"
#include "document/Liner.h"
#include "document/NodeGrid.h"
#include "document/NumberText.h"
#include "document/SegmentPixels.h"
#include "document/WorkerTeam.h"
#include "formula/Ipunit.h"

namespace {

// Solid graph lines up to this width are drawn in runs of connected segments.
constexpr int kPolylineWidths = 5;

// Offsets of a direction-field segment beyond this many pixels are not drawn.
constexpr Extended MaxSegmentOffset = 1000000;

Extended RM(Extended x) {
  return RoundMantissa(x);
}

// A value that shows as infinite: +-infinity, NaN, or a magnitude that rounds beyond the range.
bool ShownInfinite(Extended x) {
  if (!std::isfinite(x)) return true;
  if (std::fabs(x) < 1E4900L) return false;
  return !std::isfinite(RoundToShown(x));
}

// A range start .. end of a kind 4 or 5 graph cut to the view: a range that lies wholly outside it
// collapses to its start. False when the range, rounded, is empty.
bool CutRange(Extended start, Extended& end, Extended viewMin, Extended viewMax) {
  if (viewMin > end || viewMax < start) end = start;
  return NormalizeNumber(start) != NormalizeNumber(end);
}

}  // namespace

TRoundedView::TRoundedView(const TDocPropsRecord& s)
    : MinX(RM(s.MinX)), MaxX(RM(s.MaxX)), MinY(RM(s.MinY)), MaxY(RM(s.MaxY)) {}

// ---- Recalculation ----

bool TGraph::NeedsRecalculation(const TDocPropsRecord& oldSettings,
                                const TDocPropsRecord& newSettings) const {
  const TDocPropsRecord& o = oldSettings;
  const TDocPropsRecord& n = newSettings;
  if (o.PointsAlign != n.PointsAlign) return true;
  const auto logBaseX = [&] { return o.LogX != n.LogX || (o.LogX && n.LogX && o.LogBaseX != n.LogBaseX); };
  const auto logBaseY = [&] { return o.LogY != n.LogY || (o.LogY && n.LogY && o.LogBaseY != n.LogBaseY); };
  const auto xRange = [&] { return GetXMin(o) != GetXMin(n) || GetXMax(o) != GetXMax(n); };
  const auto yRange = [&] { return GetYMin(o) != GetYMin(n) || GetYMax(o) != GetYMax(n); };
  switch (FRecord.Kind) {
    case gkYFromX:
      return xRange() || (FRecord.YFromX.UseDocDefaults && GetStepCount(o) != GetStepCount(n)) ||
             o.CoeffX != n.CoeffX || logBaseX();
    case gkXFromY:
      return yRange() || (FRecord.XFromY.UseDocDefaults && GetStepCount(o) != GetStepCount(n)) ||
             o.CoeffY != n.CoeffY || logBaseY();
    case gkPolar:
      return FRecord.Polar.UseDocDefaults && GetStepCount(o) != GetStepCount(n);
    case gkParam:
      return FRecord.Param.UseDocDefaults && GetStepCount(o) != GetStepCount(n);
    case gkEquation:
    case gkDifField:
      return xRange() || yRange() || o.CoeffX != n.CoeffX || o.CoeffY != n.CoeffY || logBaseY() || logBaseX();
    default:
      return false;
  }
}

bool TGraph::CalculateIfNeeded(const TDocPropsRecord& oldSettings, const TComputeContext& context) {
  if (!NeedsRecalculation(oldSettings, context.Settings)) return true;
  return Calculate(context);
}

std::string TGraph::GetDescription() const {
  return GetGraphDescription(FRecord);
}

// ---- Drawing ----

void TGraph::Draw(const TDrawContext& context) {
  if (FPointsSize == 0 || FCalculating || !context.Canvas) return;
  switch (FRecord.Kind) {
    case gkYFromX:
    case gkXFromY:
    case gkPolar:
    case gkParam:
      if (FRecord.LinesVisible) DrawLines(context);
      if (FRecord.PointsVisible) DrawPoints(context);
      break;
    case gkEquation:
      if (!FRecord.Visible) break;
      if (FRecord.Equation.Relation != 0) {
        FillInequality(context);
      } else {
        DrawEquationCurve(context);
      }
      break;
    case gkDifField:
      if (FRecord.Visible) DrawDirectionField(context);
      break;
    case gkTable:
      if (FRecord.LinesVisible) {
        if (FRecord.TableOptions & TableSmoothedBit) {
          DrawSmoothedTable(context);
        } else {
          DrawLines(context);
        }
      }
      if (FRecord.PointsVisible) DrawPoints(context);
      break;
    default:
      break;
  }
}

bool TGraph::ClipSegment(const TDocPropsRecord& settings, Extended& x0, Extended& y0, Extended& x1,
                         Extended& y1) const {
  x0 = RM(x0);
  y0 = RM(y0);
  x1 = RM(x1);
  y1 = RM(y1);
  return ClipRounded(ClipBox(settings), x0, y0, x1, y1);
}

TClipBox TGraph::ClipBox(const TDocPropsRecord& settings) const {
  const TRoundedView view(settings);
  const Extended threshold = GetBreakThreshold(settings);
  return {view, (view.MaxY - view.MinY) / 100 * threshold, (view.MaxX - view.MinX) / 100 * threshold};
}

bool TGraph::SegmentPixels(const TDrawContext& context, Extended x0, Extended y0, Extended x1, Extended y1,
                           TPoint& a, TPoint& b) const {
  if (!ClipSegment(context.Settings, x0, y0, x1, y1)) return false;
  return context.Columns(x0, a.X) && context.Rows(y0, a.Y) && context.Columns(x1, b.X) &&
         context.Rows(y1, b.Y);
}

void TGraph::DrawClippedSegment(const TDrawContext& context, Extended x0, Extended y0, Extended x1,
                                Extended y1) {
  TPoint a;
  TPoint b;
  if (!SegmentPixels(context, x0, y0, x1, y1, a, b)) return;
  TCanvas* canvas = context.Canvas;
  canvas->MoveTo(a.X, a.Y);
  canvas->LineTo(b.X, b.Y);
}

void TGraph::DrawClippedPatternSegment(const TDrawContext& context, TLiner& liner, Extended x0, Extended y0,
                                       Extended x1, Extended y1) {
  TPoint a;
  TPoint b;
  if (SegmentPixels(context, x0, y0, x1, y1, a, b)) liner.DrawLine(a.X, a.Y, b.X, b.Y);
}

int TGraph::DrawnLineWidth(const TDrawContext& context) const {
  return std::clamp(FRecord.LineWidth, 1, 1000) * context.PenScale;
}

// The points of a curve or table in axis coordinates, in order; a missing point has an infinite
// coordinate. Stops early when visit returns false.
template <class Visit>
void TGraph::WalkPoints(const TDocPropsRecord& s, Visit visit) const {
  switch (FRecord.Kind) {
    case gkYFromX:
    case gkXFromY: {
      const int count = FPointsSize / 10;
      if (count < 2 || static_cast<std::size_t>(count) > FValues.size()) return;
      const bool byX = GraphKindRow(FRecord.Kind).VariableAxis == kaX;
      const Extended a = byX ? GetXMin(s) : GetYMin(s);
      const Extended b = byX ? GetXMax(s) : GetYMax(s);
      const TNodeGrid grid(a, b, count - 1, s.PointsAlign != 0);
      Extended node = grid.First();
      for (int i = 1; i <= count; ++i) {
        const Extended v = GetValue(i);
        Extended x = node;
        Extended y = node;
        if (byX) {
          y = std::isfinite(v) ? WorldToAxisY(s, v) : Infinity;
        } else {
          x = std::isfinite(v) ? WorldToAxisX(s, v) : Infinity;
        }
        if (!visit(x, y)) return;
        node = grid.Next(node);
      }
      return;
    }
    case gkPolar:
    case gkParam: {
      const int count = std::min<std::size_t>(FPointsSize / 20, FValues.size() / 2);
      for (int i = 1; i <= count; ++i) {
        const Extended wx = GetValue(2 * i - 1);
        const Extended wy = GetValue(2 * i);
        const Extended x = std::isfinite(wx) ? WorldToAxisX(s, wx) : Infinity;
        const Extended y = std::isfinite(wy) ? WorldToAxisY(s, wy) : Infinity;
        if (!visit(x, y)) return;
      }
      return;
    }
    case gkTable: {
      const int count = std::min<std::size_t>(TablePointCount, FValues.size() / 2);
      for (int i = 1; i <= count; ++i) {
        const Extended wx = GetValue(2 * i - 1);
        const Extended wy = GetValue(2 * i);
        const Extended x = ShownInfinite(wx) ? Infinity : WorldToAxisX(s, wx);
        const Extended y = ShownInfinite(wy) ? Infinity : WorldToAxisY(s, wy);
        if (!visit(x, y)) return;
      }
      return;
    }
    default:
      return;
  }
}

namespace {

struct TAxisPoint {
  Extended X, Y;
};

// The pixels of the segment that ends at a point, when it is drawn.
struct TDrawnSegment {
  TPoint A, B;
  bool Drawn = false;
};

// Points of a line per item of work on the worker threads.
constexpr int kChunkPoints = 256;

}  // namespace

// The points are rounded and their segments clipped and converted to pixels on worker threads (each
// segment depends on its two points alone); the calling thread draws them in order as they are ready
// and polls Esc after every point, as a walk over the points does.
void TGraph::DrawLines(const TDrawContext& context) {
  TCanvas* canvas = context.Canvas;
  const int width = DrawnLineWidth(context);
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetColor(FRecord.Color);
  canvas->Pen().SetWidth(width);
  TLiner liner(FRecord.LineStyle, width, canvas);
  liner.SetColor(FRecord.Color);
  liner.SetSquareCaps(false);
  canvas->SetBkMode(bkTransparent);
  const TClipBox box = ClipBox(context.Settings);
  const TAxisPixels& columns = context.Columns;
  const TAxisPixels& rows = context.Rows;

  std::vector<TAxisPoint> points;
  points.reserve(FValues.size());  // at most one point per slot
  WalkPoints(context.Settings, [&](Extended x, Extended y) {
    points.push_back({x, y});
    return true;
  });
  const int count = static_cast<int>(points.size());
  // The start of the segment that ends at each point: the point before; a missing value ends the line,
  // and a table joins the rows around it.
  const auto present = [&](int i) {
    return std::isfinite(points[static_cast<std::size_t>(i)].X) &&
           std::isfinite(points[static_cast<std::size_t>(i)].Y);
  };
  std::vector<int> starts(points.size(), -1);
  const bool table = FRecord.Kind == gkTable;
  for (int i = 0, previous = -1; i < count; ++i) {
    if (present(i)) {
      starts[static_cast<std::size_t>(i)] = previous;
      previous = i;
    } else if (!table) {
      previous = -1;
    }
  }
  // Each point is taken once and serves as the end of one segment and the start of the next (the start
  // of a chunk's first segment, in the chunk before, is taken once more: the same result).
  const TSegmentPixels pixels(box, columns, rows);
  std::vector<TDrawnSegment> segments(points.size());
  std::vector<TLinePoint> linePoints(points.size());
  const auto compute = [&](int, int chunk) {
    const int first = chunk * kChunkPoints;
    const int last = std::min(count, first + kChunkPoints);
    for (int i = first; i < last; ++i) {
      const TAxisPoint& p = points[static_cast<std::size_t>(i)];
      linePoints[static_cast<std::size_t>(i)] = pixels.LinePoint(p.X, p.Y);
    }
    for (int i = first; i < last; ++i) {
      const int start = starts[static_cast<std::size_t>(i)];
      if (start < 0) continue;
      const TAxisPoint& from = points[static_cast<std::size_t>(start)];
      const TAxisPoint& to = points[static_cast<std::size_t>(i)];
      const TLinePoint p0 =
          start >= first ? linePoints[static_cast<std::size_t>(start)] : pixels.LinePoint(from.X, from.Y);
      TDrawnSegment& segment = segments[static_cast<std::size_t>(i)];
      segment.Drawn = pixels.Line(p0, from.X, from.Y, linePoints[static_cast<std::size_t>(i)], to.X, to.Y,
                                  segment.A, segment.B);
    }
  };

  // Connected solid segments drawn as one polyline set exactly the pixels they set one by one on a
  // surface of pixels: one pixel wide each segment leaves out its last pixel, which the next one sets;
  // wider ones are round-ended and round-joined, and both cover the same points within half the width
  // of the line (a test holds this for the widths taken here).
  const bool polylines =
      liner.Style() == 0 && width <= kPolylineWidths && canvas->HasPixels() && canvas->Pen().Mode() == pmCopy;
  std::vector<TPoint> run;
  const auto flush = [&] {
    if (run.size() >= 2) {
      canvas->Polyline(run);
      canvas->MoveTo(run.back().X, run.back().Y);  // where the last LineTo would leave the pen
    }
    run.clear();
  };
  // The calling thread draws each chunk as soon as it is ready, while the workers prepare the next.
  const auto draw = [&](int chunk) {
    for (int i = chunk * kChunkPoints, last = std::min(count, i + kChunkPoints); i < last; ++i) {
      const TDrawnSegment& segment = segments[static_cast<std::size_t>(i)];
      if (segment.Drawn) {
        if (!polylines) {
          liner.DrawLine(segment.A.X, segment.A.Y, segment.B.X, segment.B.Y);
        } else {
          if (run.empty() || !(run.back() == segment.A)) {
            flush();
            run.push_back(segment.A);
          }
          run.push_back(segment.B);
        }
      }
      if (context.Progress.EscapePressed()) return false;
    }
    return true;
  };
  const int chunks = (count + kChunkPoints - 1) / kChunkPoints;
  TWorkerTeam::Run(chunks, TWorkerTeam::ThreadsFor(count, chunks), compute, draw);
  flush();
}

void TGraph::DrawPoints(const TDrawContext& context) {
  TCanvas* canvas = context.Canvas;
  const TRoundedView view(context.Settings);
  canvas->Brush().SetColor(FRecord.Color);
  canvas->Brush().SetStyle(bsSolid);
  canvas->Pen().SetColor(FRecord.Color);
  canvas->Pen().SetStyle(psSolid);
  TPoint last{1000000, 1000000};
  const TAxisPixels& columns = context.Columns;
  const TAxisPixels& rows = context.Rows;
  const Byte style = static_cast<Byte>(std::clamp(FRecord.PointStyle, Byte{0}, Byte{255}));
  const Byte size = static_cast<Byte>(std::clamp(FRecord.PointWidth, 0, 255));
  WalkPoints(context.Settings, [&](Extended x, Extended y) {
    TPoint p;
    if (std::isfinite(x) && std::isfinite(y) && view.Holds(RM(x), RM(y)) && columns(x, p.X) && rows(y, p.Y) &&
        !(p == last)) {
      DrawPointMarker(canvas, p.X, p.Y, style, size);
      last = p;
    }
    return !context.Progress.EscapePressed();
  });
}

void TGraph::DrawSmoothedTable(const TDrawContext& context) {
  const int count = FSmoothedCount;
  if (count < 3 || static_cast<std::size_t>(count) > FSplineKnots.size()) {
    DrawLines(context);
    return;
  }
  const TDocPropsRecord& s = context.Settings;
  TCanvas* canvas = context.Canvas;
  const int width = DrawnLineWidth(context);
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetColor(FRecord.Color);
  canvas->Pen().SetWidth(width);
  TLiner liner(FRecord.LineStyle, width, canvas);
  liner.SetColor(FRecord.Color);
  liner.SetSquareCaps(false);
  canvas->SetBkMode(bkTransparent);
  static constexpr int samples[] = {10, 25, 50, 50};
  const int m = samples[(FRecord.TableOptions & TableQualityMask) >> TableQualityShift];
  bool havePrevious = false;
  Extended px = 0;
  Extended py = 0;
  for (int k = 1; k < count; ++k) {
    const Extended t0 = SplineKnot(k);
    const Extended t1 = SplineKnot(k + 1);
    for (int j = 0; j <= m; ++j) {
      const Extended t = t0 + j * (t1 - t0) / m;
      const Extended x = WorldToAxisX(s, SplineValue(0, k, t));
      const Extended y = WorldToAxisY(s, SplineValue(1, k, t));
      if (!std::isfinite(x) || !std::isfinite(y)) {
        havePrevious = false;
        continue;
      }
      if (havePrevious) DrawClippedPatternSegment(context, liner, px, py, x, y);
      px = x;
      py = y;
      havePrevious = true;
    }
  }
}

namespace {

// Segments of an equation curve per item of work: a few columns of the grid it was computed on, so
// that a line met again from the next column is mostly met by the same thread.
constexpr int kChunkSegments = 16384;
static_assert(kChunkSegments % kCurveEscapeSegments == 0, "a chunk holds whole runs between Esc polls");

// What is drawn for one chunk of an equation curve's segments: lines with their second end's pixel
// (two points a line), lines alone and end pixels alone, and how many of each belong to the segments up
// to the end of each run of kCurveEscapeSegments segments. Closed holds room for two points a segment,
// of which the first ClosedCount are found: a line is written whether or not it is new, and kept when it
// is.
struct TCurveChunk {
  struct TReached {
    std::uint32_t Closed;
    std::uint32_t Lines;
    std::uint32_t Ends;
  };
  std::vector<TPoint> Closed;
  std::size_t ClosedCount = 0;
  std::vector<TPoint> Lines;
  std::vector<TPoint> Ends;
  std::vector<TReached> Reached;

  void Swap(TCurveChunk& other) {
    Closed.swap(other.Closed);
    std::swap(ClosedCount, other.ClosedCount);
    Lines.swap(other.Lines);
    Ends.swap(other.Ends);
    Reached.swap(other.Reached);
  }
};

// The four values at a and at b are the same, bit for bit.
bool SameEnds(const Extended* a, const Extended* b) {
  for (int i = 0; i < 4; ++i)
    if (std::memcmp(a + i, b + i, 10) != 0) return false;
  return true;
}

// What one thread works with while an equation curve is drawn: the pixels of its segments, and the
// lines and end pixels it found before. A thread's chunks come in the curve's order, so what it found
// before belongs to an earlier segment. A curve repeats many segments right after they were found (the
// joins of one cell with the cells around it), and meets every grid edge it runs along from both of
// its cells, once each way.
class TCurveWorker {
 public:
  TCurveWorker(const TClipBox& box, const TAxisPixels& columns, const TAxisPixels& rows)
      : Pixels(box, columns, rows), FClosed(kClosedSize) {}

  // False when the line with its end pixel was found before (remembered in a table, the last line of
  // each slot kept). Only short lines are remembered, by their first end and the step to the second,
  // packed into one number that is never 0. The slot follows the low bits of the first end's column,
  // its row and the kind of step, so that the lines of neighbouring segments lie close together, a
  // column of the grid swept up or down is a sweep through memory, and the lines a curve meets again
  // from the next column of its grid (a few pixels to the side) are still there. Whether a line is new is
  // about as likely as not, so the result is found without a branch.
  bool NewClosed(TPoint a, TPoint b) {
    const std::int64_t dx = static_cast<std::int64_t>(b.X) - a.X;
    const std::int64_t dy = static_cast<std::int64_t>(b.Y) - a.Y;
    if (dx < -64 || dx > 63 || dy < -64 || dy > 63 || a.X < -(1 << 24) || a.X >= (1 << 24) ||
        a.Y < -(1 << 24) || a.Y >= (1 << 24)) {
      return true;
    }
    const std::uint64_t key = std::uint64_t{1} << 63 | static_cast<std::uint64_t>(a.X + (1 << 24)) << 39 |
                              static_cast<std::uint64_t>(a.Y + (1 << 24)) << 14 |
                              static_cast<std::uint64_t>(dx + 64) << 7 | static_cast<std::uint64_t>(dy + 64);
    // Vertical, horizontal or slanting, and which way.
    const std::size_t kind = static_cast<std::size_t>(dx != 0) | static_cast<std::size_t>(dy != 0) << 1 |
                             static_cast<std::size_t>((dx ^ dy) < 0) << 2;
    const std::size_t slot = (static_cast<std::size_t>(a.X) & 7) * kClosedRows * 8 |
                             (static_cast<std::size_t>(a.Y) & (kClosedRows - 1)) << 3 | kind;
    std::uint64_t& entry = FClosed[slot];
    const bool fresh = entry != key;
    entry = key;
    return fresh;
  }
  // False when the line was the last one found.
  bool NewLine(TPoint a, TPoint b) {
    if (FHaveLine && a == FLastA && b == FLastB) return false;
    FHaveLine = true;
    FLastA = a;
    FLastB = b;
    return true;
  }
  // False when the pixel was one of the last end pixels found.
  bool NewEnd(TPoint p) {
    for (std::size_t i = 0; i < FEnds; ++i)
      if (FLastEnds[i] == p) return false;
    FLastEnds[FNextEnd] = p;
    FNextEnd = (FNextEnd + 1) % FLastEnds.size();
    FEnds = std::min(FEnds + 1, FLastEnds.size());
    return true;
  }

  TSegmentPixels Pixels;

 private:
  static constexpr std::size_t kClosedRows = 1024;
  static constexpr std::size_t kClosedSize = kClosedRows << 6;

  std::vector<std::uint64_t> FClosed;
  bool FHaveLine = false;
  TPoint FLastA, FLastB;
  std::array<TPoint, 4> FLastEnds;
  std::size_t FEnds = 0;
  std::size_t FNextEnd = 0;
};

}  // namespace

// On a surface of pixels with the pen copying its colour, a segment's line and end pixel set pixels of
// the one colour, so that what is drawn is the same in any order and grouping, and a line or pixel
// drawn again changes nothing: the segments' pixels are found on worker threads, which leave out the
// lines and pixels they found for an earlier segment already (the many segments a curve repeats), and
// the lines are drawn many at a time as they are ready, while the calling thread polls Esc after every
// kCurveEscapeSegments segments and draws up to there when it is pressed. Other canvases get every
// segment drawn in turn, with Esc polled as often.
void TGraph::DrawEquationCurve(const TDrawContext& context) {
  const TDocPropsRecord& s = context.Settings;
  Extended xEnd = GetXMax(s);
  Extended yEnd = GetYMax(s);
  if (!CutRange(GetXMin(s), xEnd, s.MinX, s.MaxX) || !CutRange(GetYMin(s), yEnd, s.MinY, s.MaxY)) return;
  TCanvas* canvas = context.Canvas;
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetColor(FRecord.Color);
  canvas->Pen().SetWidth(DrawnLineWidth(context));
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(FRecord.Color);
  canvas->SetBkMode(bkTransparent);
  const int segments = std::min<std::size_t>(FPointsSize / 40, FValues.size() / 4);
  const TAxisPixels& columns = context.Columns;
  const TAxisPixels& rows = context.Rows;
  const TClipBox box = ClipBox(context.Settings);
  const Extended* const values = FValues.data();
  if (FRecord.LinesVisible) {
    if (!canvas->HasPixels() || canvas->Pen().Mode() != pmCopy) {
      const TSegmentPixels pixels(box, columns, rows);
      for (int r = 0; r < segments; ++r) {
        const Extended* const v = values + 4 * static_cast<std::size_t>(r);
        TPoint a;
        TPoint b;
        if (pixels.Line(v[0], v[1], v[2], v[3], a, b)) {
          canvas->MoveTo(a.X, a.Y);
          canvas->LineTo(b.X, b.Y);
        }
        // The line leaves out its last pixel; the curve's segments meet there.
        TPoint end;
        if (pixels.Point(v[2], v[3], end)) canvas->SetPixels(end.X, end.Y, canvas->Pen().Color());
        if (((r + 1) % kCurveEscapeSegments == 0 || r + 1 == segments) && context.Progress.EscapePressed())
          return;
      }
    } else {
      const int chunks = (segments + kChunkSegments - 1) / kChunkSegments;
      const int threads = TWorkerTeam::ThreadsFor(segments, chunks);
      std::vector<std::unique_ptr<TCurveWorker>> workers(static_cast<std::size_t>(threads));
      std::vector<TCurveChunk> found(static_cast<std::size_t>(chunks));
      // The memory of chunks drawn already, for the chunks still to be found.
      std::mutex spareMutex;
      std::vector<TCurveChunk> spare;
      // A line whose end pixel is its second end covers both ends; drawn one pixel wide, a straight
      // run of pixels is the same from either end.
      const bool onePixel = DrawnLineWidth(context) == 1;
      const auto compute = [&](int worker, int chunk) {
        std::unique_ptr<TCurveWorker>& own = workers[static_cast<std::size_t>(worker)];
        if (!own) own = std::make_unique<TCurveWorker>(box, columns, rows);
        const int first = chunk * kChunkSegments;
        const int last = std::min(segments, first + kChunkSegments);
        TCurveChunk& out = found[static_cast<std::size_t>(chunk)];
        {
          const std::lock_guard lock(spareMutex);
          if (!spare.empty()) {
            out.Swap(spare.back());
            spare.pop_back();
          }
        }
        const std::size_t count = static_cast<std::size_t>(last - first);
        // Room for a line of every segment; grown only, so that the memory of a chunk reused is not
        // written again.
        if (out.Closed.size() < 2 * count) out.Closed.resize(2 * count);
        TPoint* const closed = out.Closed.data();
        std::size_t closedCount = 0;
        out.Lines.clear();
        out.Ends.clear();
        out.Reached.clear();
        for (int run = first; run < last; run += kCurveEscapeSegments) {
          const int runEnd = std::min(last, run + kCurveEscapeSegments);
          for (int r = run; r < runEnd; ++r) {
            const Extended* const v = values + 4 * static_cast<std::size_t>(r);
            // A segment stored twice in a row draws nothing new.
            if (r > first && SameEnds(v, v - 4)) continue;
            const TCurveSegment segment = own->Pixels.Curve(v);
            if (segment.Line && segment.EndSet && segment.End == segment.B) {
              TPoint a = segment.A;
              TPoint b = segment.B;
              if (onePixel && (a.X == b.X || a.Y == b.Y) && (b.X < a.X || b.Y < a.Y)) std::swap(a, b);
              closed[closedCount] = a;
              closed[closedCount + 1] = b;
              closedCount += own->NewClosed(a, b) ? 2 : 0;
            } else {
              if (segment.Line && own->NewLine(segment.A, segment.B)) {
                out.Lines.push_back(segment.A);
                out.Lines.push_back(segment.B);
              }
              if (segment.EndSet && own->NewEnd(segment.End)) out.Ends.push_back(segment.End);
            }
          }
          out.Reached.push_back({static_cast<std::uint32_t>(closedCount),
                                 static_cast<std::uint32_t>(out.Lines.size()),
                                 static_cast<std::uint32_t>(out.Ends.size())});
        }
        out.ClosedCount = closedCount;
      };
      const auto draw = [&](int chunk) {
        TCurveChunk& out = found[static_cast<std::size_t>(chunk)];
        std::span<const TPoint> closed = std::span<const TPoint>(out.Closed).first(out.ClosedCount);
        std::span<const TPoint> lines = out.Lines;
        std::span<const TPoint> ends = out.Ends;
        bool escape = false;
        for (const TCurveChunk::TReached& reached : out.Reached) {
          if (context.Progress.EscapePressed()) {
            closed = closed.first(reached.Closed);
            lines = lines.first(reached.Lines);
            ends = ends.first(reached.Ends);
            escape = true;
            break;
          }
        }
        canvas->Lines(closed, true);
        canvas->Lines(lines);
        canvas->SetPixels(ends, canvas->Pen().Color());
        {
          const std::lock_guard lock(spareMutex);
          spare.emplace_back().Swap(out);
        }
        return !escape;
      };
      if (!TWorkerTeam::Run(chunks, threads, compute, draw)) return;
    }
  }
  if (FRecord.PointsVisible) {
    const Byte style = FRecord.PointStyle;
    const Byte size = static_cast<Byte>(std::clamp(FRecord.PointWidth, 0, 255));
    for (int r = 0; r < segments; ++r) {
      for (int e = 0; e < 2; ++e) {
        TPoint p;
        if (columns(GetValue(4 * r + 2 * e + 1), p.X) && rows(GetValue(4 * r + 2 * e + 2), p.Y)) {
          DrawPointMarker(canvas, p.X, p.Y, style, size);
        }
      }
      if (context.Progress.EscapePressed()) return;
    }
  }
}

void TGraph::FillInequality(const TDrawContext& context) {
  const TDocPropsRecord& s = context.Settings;
  const Extended xStart = GetXMin(s);
  const Extended yStart = GetYMin(s);
  Extended xEnd = GetXMax(s);
  Extended yEnd = GetYMax(s);
  if (!CutRange(xStart, xEnd, s.MinX, s.MaxX) || !CutRange(yStart, yEnd, s.MinY, s.MaxY)) return;
  const std::int64_t columns = FRecord.Equation.Columns;
  const std::int64_t rows = FRecord.Equation.Rows;
  // The block must be the one these counts describe.
  if (columns <= 0 || rows <= 0 || columns * rows != static_cast<std::int64_t>(FCellCodes.size())) return;
  TCanvas* canvas = context.Canvas;
  canvas->Brush().SetColor(FRecord.Color);
  canvas->Brush().SetStyle(BrushIndexToStyle(FRecord.BrushStyle, bsSolid));
  const Extended hx = (xEnd - xStart) / columns;
  const Extended hy = (yEnd - yStart) / rows;
  // Strips fill the pixels where rectangles overlap once: the same picture only when the fill copies its
  // colour (a pen mode that inverts inverts those pixels twice cell by cell).
  const bool interrupted = context.RegionCellByCell || canvas->Pen().Mode() != pmCopy
                               ? !FillInequalityCells(context, xStart, yStart, hx, hy)
                               : !FillInequalityStrips(context, xStart, yStart, hx, hy);
  if (!interrupted) canvas->Brush().SetStyle(bsSolid);
}

bool TGraph::FillInequalityCells(const TDrawContext& context, Extended xStart, Extended yStart, Extended hx,
                                 Extended hy) {
  const std::int64_t columns = FRecord.Equation.Columns;
  const std::int64_t rows = FRecord.Equation.Rows;
  TCanvas* canvas = context.Canvas;
  // Fills the area between two corners in axis coordinates.
  const auto fill = [&](Extended x1, Extended y1, Extended x2, Extended y2) {
    TPoint a;
    TPoint b;
    if (context.Columns(x1, a.X) && context.Rows(y1, a.Y) && context.Columns(x2, b.X) &&
        context.Rows(y2, b.Y)) {
      FillRectBetween(canvas, a.X, a.Y, b.X, b.Y);
    }
  };
  for (std::int64_t i = 1; i <= columns; ++i) {
    const Extended left = xStart + (i - 1) * hx;
    const Extended right = xStart + i * hx;
    std::int64_t j = 1;
    while (j <= rows) {
      const std::uint16_t code = FCellCodes[static_cast<std::size_t>((i - 1) * rows + j - 1)];
      if (code == 0xFFFF) {
        const std::int64_t first = j;
        while (j < rows && FCellCodes[static_cast<std::size_t>((i - 1) * rows + j)] == 0xFFFF) ++j;
        fill(left, yStart + (first - 1) * hy, right, yStart + j * hy);
      } else if (code != 0) {
        const Extended bottom = yStart + (j - 1) * hy;
        for (int a = 1; a <= 4; ++a) {
          for (int b = 1; b <= 4; ++b) {
            if (code & (1u << (4 * (a - 1) + (b - 1)))) {
              fill(left + (a - 1) * hx / 4, bottom + (b - 1) * hy / 4, left + a * hx / 4,
                   bottom + b * hy / 4);
            }
          }
        }
      }
      ++j;
    }
    if (context.Progress.EscapePressed()) return false;
  }
  return true;
}

// The same rectangles as FillInequalityCells, from the same corners converted the same way, but each
// column's are first joined into strips: a run of whole cells and each quarter of the column is a
// lane of fixed columns of pixels, and the rectangles that follow one another down a lane join while
// their rows overlap or touch. A column's strips are filled in one call, and Esc is polled after each
// column as before, so what an interrupted fill leaves is the same too.
bool TGraph::FillInequalityStrips(const TDrawContext& context, Extended xStart, Extended yStart, Extended hx,
                                  Extended hy) {
  const std::int64_t columns = FRecord.Equation.Columns;
  const std::int64_t rows = FRecord.Equation.Rows;
  TCanvas* canvas = context.Canvas;
  // The pixel of a coordinate, kNoPixel when the conversion fails (no rectangle uses it then).
  constexpr int kNoPixel = INT_MIN;
  const auto rowEdge = [&](Extended y) {
    int pixel = 0;
    return context.Rows(y, pixel) ? pixel : kNoPixel;
  };
  const auto columnEdge = [&](Extended x) {
    int pixel = 0;
    return context.Columns(x, pixel) ? pixel : kNoPixel;
  };
  const std::size_t rowCount = static_cast<std::size_t>(rows);
  // The lower edge of every row (and of the row after the last), which runs of whole cells end on,
  // and the five edges of the sub-rows of every row.
  std::vector<int> cellEdges(rowCount + 1);
  std::vector<int> subEdges(rowCount * 5);
  for (std::int64_t j = 1; j <= rows + 1; ++j) {
    const Extended bottom = yStart + (j - 1) * hy;
    cellEdges[static_cast<std::size_t>(j - 1)] = rowEdge(bottom);
    if (j > rows) break;
    for (int b = 0; b <= 4; ++b)
      subEdges[static_cast<std::size_t>(j - 1) * 5 + b] = rowEdge(bottom + b * hy / 4);
  }
  struct TLane {
    int Left = 0;
    int Right = 0;
    bool Valid = false;
    bool Open = false;
    int Top = 0;
    int Bottom = 0;
  };
  std::array<TLane, 5> lanes;  // whole cells, then the four quarters
  std::vector<TRect> strips;
  const auto close = [&](TLane& lane) {
    if (lane.Open) strips.push_back(TRect{lane.Left, lane.Top, lane.Right + 1, lane.Bottom + 1});
    lane.Open = false;
  };
  const auto add = [&](TLane& lane, int y1, int y2) {
    if (!lane.Valid || y1 == kNoPixel || y2 == kNoPixel) return;
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    if (lane.Open && top <= lane.Bottom + 1 && bottom >= lane.Top - 1) {
      lane.Top = std::min(lane.Top, top);
      lane.Bottom = std::max(lane.Bottom, bottom);
      return;
    }
    close(lane);
    lane.Open = true;
    lane.Top = top;
    lane.Bottom = bottom;
  };
  const auto place = [](TLane& lane, int x1, int x2) {
    lane.Valid = x1 != kNoPixel && x2 != kNoPixel;
    lane.Left = std::min(x1, x2);
    lane.Right = std::max(x1, x2);
    lane.Open = false;
  };
  for (std::int64_t i = 1; i <= columns; ++i) {
    const Extended left = xStart + (i - 1) * hx;
    const Extended right = xStart + i * hx;
    place(lanes[0], columnEdge(left), columnEdge(right));
    for (int a = 1; a <= 4; ++a)
      place(lanes[static_cast<std::size_t>(a)], columnEdge(left + (a - 1) * hx / 4),
            columnEdge(left + a * hx / 4));
    const std::uint16_t* const codes = FCellCodes.data() + static_cast<std::size_t>(i - 1) * rowCount;
    strips.clear();
    std::size_t j = 0;
    while (j < rowCount) {
      const std::uint16_t code = codes[j];
      if (code == 0xFFFF) {
        const std::size_t first = j;
        while (j + 1 < rowCount && codes[j + 1] == 0xFFFF) ++j;
        add(lanes[0], cellEdges[first], cellEdges[j + 1]);
      } else if (code != 0) {
        const int* const edges = subEdges.data() + j * 5;
        for (int a = 1; a <= 4; ++a) {
          const unsigned quarter = (code >> (4 * (a - 1))) & 0xFu;
          for (int b = 1; quarter != 0 && b <= 4; ++b)
            if (quarter & (1u << (b - 1))) add(lanes[static_cast<std::size_t>(a)], edges[b - 1], edges[b]);
        }
      }
      ++j;
    }
    for (TLane& lane : lanes) close(lane);
    if (!strips.empty()) {
      canvas->Pen().SetStyle(psClear);
      canvas->FillRects(strips);
    }
    if (context.Progress.EscapePressed()) return false;
  }
  return true;
}

void TGraph::DrawDirectionField(const TDrawContext& context) {
  const TDocPropsRecord& s = context.Settings;
  const Extended xStart = GetXMin(s);
  const Extended yStart = GetYMin(s);
  Extended xEnd = GetXMax(s);
  Extended yEnd = GetYMax(s);
  if (!CutRange(xStart, xEnd, s.MinX, s.MaxX) || !CutRange(yStart, yEnd, s.MinY, s.MaxY)) return;
  const std::int64_t nx = FRecord.DifField.Columns;
  const std::int64_t ny = FRecord.DifField.Rows;
  if (nx <= 0 || ny <= 0 || nx * ny > static_cast<std::int64_t>(FValues.size()) ||
      nx * ny * 10 != FPointsSize)
    return;
  TCanvas* canvas = context.Canvas;
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetColor(FRecord.Color);
  canvas->Pen().SetWidth(DrawnLineWidth(context));
  const Extended hx = (xEnd - xStart) / nx;
  const Extended hy = (yEnd - yStart) / ny;
  const Extended length = FRecord.DifField.SegmentLength;
  const Extended xScale = context.XScale;
  const Extended yScale = context.YScale;
  const bool dyDx = FRecord.DifField.Orientation == 0;
  for (std::int64_t i = 1; i <= nx; ++i) {
    for (std::int64_t j = 1; j <= ny; ++j) {
      const Extended slope = GetValue(static_cast<int>((i - 1) * ny + j));
      if (!std::isfinite(slope)) continue;
      TPoint centre;
      if (!context.Columns((i - 0.5L) * hx + xStart, centre.X) ||
          !context.Rows((j - 0.5L) * hy + yStart, centre.Y)) {
        continue;
      }
      // The unit direction (1, s') scaled to half the segment; hypot keeps steep slopes finite.
      const Extended sp = dyDx ? slope * yScale / xScale : slope * xScale / yScale;
      const Extended norm = std::hypot(sp, 1.0L);
      Extended dx = dyDx ? length / (2 * norm) : length / 2 * (sp / norm);
      Extended dy = dyDx ? -length / 2 * (sp / norm) : -length / (2 * norm);
      if (!s.AxisXDirection) dx = -dx;
      if (!s.AxisYDirection) dy = -dy;
      // Half the segment on the output device, whatever its X and Y scales; a zero-length segment
      // (or one that is not finite) has no direction to normalise and is not drawn.
      const Extended device = std::hypot(dx / context.DeviceScaleX, dy / context.DeviceScaleY);
      if (!(device > 0) || !std::isfinite(device)) continue;
      const Extended k = (length / 2) / device;
      dx *= k;
      dy *= k;
      if (!(std::fabs(dx) <= MaxSegmentOffset && std::fabs(dy) <= MaxSegmentOffset)) continue;
      const int ix = RoundHalfEvenInt(dx);
      const int iy = RoundHalfEvenInt(dy);
      canvas->MoveTo(centre.X + ix, centre.Y + iy);
      canvas->LineTo(centre.X - ix, centre.Y - iy);
    }
    if (context.Progress.EscapePressed()) return;
  }
}
