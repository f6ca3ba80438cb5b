// Straight lines in the solid style or a dash pattern at any width: dashes are laid pixel by pixel so
// that they keep their designed length at every width and run on from one segment to the next.
#include "document/Liner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/LinePixels.h"

namespace {

int gPatternScale = 1;

TLinePattern MakePattern(std::initializer_list<std::pair<int, bool>> runs) {
  TLinePattern pattern;
  for (const auto& [length, on] : runs) {
    for (int i = 0; i < length; ++i) pattern.Positions[pattern.Length++] = on ? 1 : 0;
  }
  return pattern;
}

std::int64_t Cross(TPoint o, TPoint a, TPoint b) {
  return static_cast<std::int64_t>(a.X - o.X) * (b.Y - o.Y) -
         static_cast<std::int64_t>(a.Y - o.Y) * (b.X - o.X);
}

// The convex hull of the points, counter-clockwise, without collinear points.
std::vector<TPoint> ConvexHull(std::vector<TPoint> points) {
  std::sort(points.begin(), points.end(),
            [](TPoint a, TPoint b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<TPoint> hull(2 * points.size());
  std::size_t k = 0;
  for (const TPoint& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace

int PatternScale() {
  return gPatternScale;
}

void SetPatternScale(int value) {
  gPatternScale = std::max(value, 1);
}

TLiner::TLiner(int style, int width, TCanvas* canvas)
    : FCanvas(canvas), FStyle(style), FWidth(std::max(width, 1)) {
  AddPattern(MakePattern({{24, true}, {8, false}}));
  AddPattern(MakePattern({{4, true}, {4, false}}));
  AddPattern(MakePattern({{12, true}, {4, false}, {1, true}, {4, false}}));
  if (FStyle < 0 || FStyle > FPatternCount) FStyle = 1;
  if (FStyle > 0) {
    AdjustPattern();
    if (FCanvas) FCanvas->Brush().SetStyle(bsSolid);
  } else if (FCanvas) {
    FCanvas->Pen().SetWidth(FWidth);
    FCanvas->Pen().SetStyle(psSolid);
  }
}

void TLiner::AddPattern(const TLinePattern& pattern) {
  if (FPatternCount >= MaxLinePatterns || pattern.Length < 1 || pattern.Length > 32) return;
  FPatterns[FPatternCount++] = pattern;
}

void TLiner::SetColor(TColor color) {
  if (FCanvas) {
    if (FStyle > 0) {
      FCanvas->Brush().SetColor(color);
    } else {
      FCanvas->Pen().SetColor(color);
    }
  }
  FColor = color;
}

void TLiner::AdjustPattern() {
  FWorkingPattern = FPatterns[FStyle - 1];
  const int length = FWorkingPattern.Length;
  auto& on = FWorkingPattern.Positions;
  const int half = FWidth / 2;
  const int even = (FWidth - 1) % 2;
  // Each run followed by an off position loses width - 1 positions, half at each end, so that the
  // squares drawn at the remaining positions cover the run's original extent.
  for (int start = 0; start < length;) {
    if (!on[start]) {
      ++start;
      continue;
    }
    int end = start;
    while (end + 1 < length && on[end + 1]) ++end;
    if (end + 1 < length) {
      for (int i = start; i <= end; ++i) on[i] = 0;
      const int first = start + half - even;
      const int last = end - half;
      if (last - first < 1) {
        on[(first + last) / 2] = 1;
      } else {
        for (int i = first; i <= last; ++i) on[i] = 1;
      }
    }
    start = end + 1;
  }
  // Move the first dash after position 0 to position 1; position 0 keeps its value.
  int firstOn = 0;
  for (int i = 1; i < length; ++i) {
    if (on[i]) {
      firstOn = i;
      break;
    }
  }
  const int shift = firstOn > 0 ? firstOn - 1 : 0;
  if (shift > 0) {
    for (int i = 1; i <= length - 1 - shift; ++i) on[i] = on[i + shift];
    for (int i = length - shift + 1; i <= length - 1; ++i) on[i] = 0;
  }
}

void TLiner::DrawLine(int x1, int y1, int x2, int y2) {
  if (!FCanvas) return;
  if (FStyle == 0) {
    DrawSolid(x1, y1, x2, y2);
  } else {
    DrawPattern(x1, y1, x2, y2);
  }
}

void TLiner::DrawSolid(int x1, int y1, int x2, int y2) {
  if (!FSquareCaps) {
    FCanvas->MoveTo(x1, y1);
    FCanvas->LineTo(x2, y2);
    return;
  }
  const TPenData saved = FCanvas->Pen().Data();
  TPenData pen = saved;
  pen.Width = FWidth;
  pen.Style = psSolid;
  pen.Color = FColor;
  pen.Cap = pcSquare;
  FCanvas->Pen().SetData(pen);
  FCanvas->MoveTo(x1, y1);
  FCanvas->LineTo(x2, y2);
  FCanvas->Pen().SetData(saved);
}

TRect TLiner::PixelSquare(int x, int y) const {
  const int half = FWidth / 2;
  const int even = (FWidth - 1) % 2;
  return TRect{x - half, y - half, x + half + 1 - even, y + half + 1 - even};
}

void TLiner::FillRun(TPoint a, TPoint b) {
  const TRect first = PixelSquare(a.X, a.Y);
  const TRect last = PixelSquare(b.X, b.Y);
  const std::vector<TPoint> outline = ConvexHull({{first.Left, first.Top},
                                                  {first.Right, first.Top},
                                                  {first.Right, first.Bottom},
                                                  {first.Left, first.Bottom},
                                                  {last.Left, last.Top},
                                                  {last.Right, last.Top},
                                                  {last.Right, last.Bottom},
                                                  {last.Left, last.Bottom}});
  const TPenData saved = FCanvas->Pen().Data();
  FCanvas->Pen().SetStyle(psClear);
  FCanvas->Polygon(outline);
  FCanvas->Pen().SetData(saved);
}

// The pixels of a dash follow one another with steps of one along the major axis, and the minor
// coordinate never turns back; so the squares of the pixels that reach one row (x major) or column
// (y major) overlap or touch there, and their union in it is one unbroken stretch. Filling those
// stretches sets exactly the pixels that filling the squares one by one sets.
void TLiner::FillSquares(const std::vector<TPoint>& dash, bool xMajor) {
  const int half = FWidth / 2;
  // Rows (x major) or columns (y major) are the "lines" here; a square covers FWidth of them.
  int lowLine = INT_MAX;
  int highLine = INT_MIN;
  for (const TPoint& p : dash) {
    const int minor = xMajor ? p.Y : p.X;
    lowLine = std::min(lowLine, minor - half);
    highLine = std::max(highLine, minor - half + FWidth - 1);
  }
  std::vector<std::pair<int, int>>& spans = FSpans;
  spans.assign(static_cast<std::size_t>(highLine - lowLine + 1), {INT_MAX, INT_MIN});
  for (const TPoint& p : dash) {
    const int major = xMajor ? p.X : p.Y;
    const int minor = xMajor ? p.Y : p.X;
    for (int k = minor - half; k <= minor - half + FWidth - 1; ++k) {
      std::pair<int, int>& span = spans[static_cast<std::size_t>(k - lowLine)];
      span.first = std::min(span.first, major - half);
      span.second = std::max(span.second, major - half + FWidth);
    }
  }
  for (int k = lowLine; k <= highLine; ++k) {
    const std::pair<int, int>& span = spans[static_cast<std::size_t>(k - lowLine)];
    if (span.first >= span.second) continue;
    FCanvas->FillRect(xMajor ? TRect{span.first, k, span.second, k + 1}
                             : TRect{k, span.first, k + 1, span.second});
  }
}

void TLiner::DrawPattern(int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;
  const int scale = PatternScale();
  const std::int64_t period = static_cast<std::int64_t>(FWorkingPattern.Length) * scale;
  const TLinePixels line(TPoint{x1, y1}, TPoint{x2, y2});
  const auto isOn = [&](std::int64_t step) {
    return FWorkingPattern.Positions[static_cast<std::size_t>((FPhase + step) % period / scale)] != 0;
  };
  // Pixels whose squares cannot reach the drawable area are passed over, not walked: only the phase
  // counts them.
  const TLinePixels::TStepRange range = line.StepsWithin(FCanvas->ClipRect(), FWidth);
  if (FWidth > 1 || !FCanvas->HasPixels()) {
    FCanvas->Brush().SetColor(FColor);
    FCanvas->Brush().SetStyle(bsSolid);
  }
  if (FCanvas->HasPixels() && FWidth == 1) {
    line.Walk(range.First, range.Last, [&](std::int64_t step, int x, int y) {
      if (isOn(step)) FCanvas->SetPixels(x, y, FColor);
    });
  } else if (FCanvas->HasPixels()) {
    // The squares of a dash, one per pixel, filled together a row (or a column) at a time.
    const bool xMajor = std::llabs(std::int64_t{x2} - x1) >= std::llabs(std::int64_t{y2} - y1);
    std::vector<TPoint>& dash = FDash;
    dash.clear();
    line.Walk(range.First, range.Last, [&](std::int64_t step, int x, int y) {
      if (isOn(step)) {
        dash.push_back({x, y});
      } else if (!dash.empty()) {
        FillSquares(dash, xMajor);
        dash.clear();
      }
    });
    if (!dash.empty()) FillSquares(dash, xMajor);
  } else {
    // Printers and recorders get each dash as one figure instead of one square per pixel.
    std::optional<TPoint> runStart;
    TPoint runEnd;
    line.Walk(range.First, range.Last, [&](std::int64_t step, int x, int y) {
      if (isOn(step)) {
        if (!runStart) runStart = TPoint{x, y};
        runEnd = TPoint{x, y};
      } else if (runStart) {
        FillRun(*runStart, runEnd);
        runStart.reset();
      }
    });
    if (runStart) FillRun(*runStart, runEnd);
  }
  // The next line starts on this one's last pixel and repeats its phase.
  FPhase = (FPhase + line.Count() - 1) % period;
}

void DrawPatternLine(int x1, int y1, int x2, int y2, TCanvas* canvas, int style, int width) {
  if (!canvas) return;
  TLiner liner(style, width, canvas);
  liner.SetColor(canvas->Pen().Color());
  liner.DrawLine(x1, y1, x2, y2);
  canvas->SetBkMode(bkTransparent);
}
