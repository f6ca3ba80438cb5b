// Where the segments of equation curves and polylines are drawn: the short way for segments well inside
// the view gives the pixels of the rounding, clipping and conversion it skips, for random segments, grid
// nodes on pixel halves, ends next to the view's edges and to pixel halves, and values no pixel holds; and an
// equation curve drawn on an image, many lines at a time on several threads, sets the pixels its
// segments set drawn one by one, also when Esc stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "document/GraphManager.h"
#include "document/Records.h"
#include "document/SegmentPixels.h"
#include "document/Utilities.h"
#include "document/WorkerTeam.h"
#include "formula/Ipunit.h"
#include "platform/Graphics.h"
#include "tests/common/DocumentCompute.h"

using curvella::test::CalculateInDocument;

namespace segment_pixels_test {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 10;  // the sanitized build checks a tenth of the cases
#else
constexpr int kScale = 1;
#endif

struct TView {
  const char* Name;
  Extended MinX, MaxX, MinY, MaxY;
  int Width, Height;   // of the plot, pixels
  bool Forward;        // X grows to the right; Y always grows upwards here
  Extended Threshold;  // the break threshold, percent
};

TClipBox Box(const TView& v) {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  settings.MinX = v.MinX;
  settings.MaxX = v.MaxX;
  settings.MinY = v.MinY;
  settings.MaxY = v.MaxY;
  const TRoundedView view(settings);
  return {view, (view.MaxY - view.MinY) / 100 * v.Threshold, (view.MaxX - view.MinX) / 100 * v.Threshold};
}

bool Same(const TCurveSegment& a, const TCurveSegment& b) {
  if (a.Line != b.Line || a.EndSet != b.EndSet) return false;
  if (a.Line && !(a.A == b.A && a.B == b.B)) return false;
  return !a.EndSet || a.End == b.End;
}

std::string Describe(Extended x0, Extended y0, Extended x1, Extended y1) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.21Lg, %.21Lg) - (%.21Lg, %.21Lg)", x0, y0, x1, y1);
  return text;
}

TEST(SegmentPixels, TheShortWayGivesThePixelsOfRoundingAndClipping) {
  const TView views[] = {
      // 55 pixels a unit: the nodes of a 200 x 200 equation lie on pixel halves.
      {"default", -10, 10, -10, 10, 1100, 700, true, 200},
      {"reversed X, narrow break", -10, 10, -10, 10, 1100, 700, false, 3},
      {"offset and small", 0.1L, 0.35L, -2E-7L, 3E-7L, 613, 377, true, 100},
      {"large", -3E15L, 5E15L, 1E12L, 1E13L, 801, 555, true, 150},
  };
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  long checked = 0;
  int failures = 0;
  for (const TView& v : views) {
    SCOPED_TRACE(v.Name);
    const TClipBox box = Box(v);
    const Extended scaleX = v.Width / (v.MaxX - v.MinX);
    const Extended scaleY = v.Height / (v.MaxY - v.MinY);
    const TAxisPixels columns(v.MinX, scaleX, 40, 40 + v.Width, v.Forward);
    const TAxisPixels rows(v.MinY, scaleY, 20, 20 + v.Height, false);
    TSegmentPixels pixels(box, columns, rows);
    const TSegmentPixels reference(box, columns, rows);
    const auto check = [&](Extended x0, Extended y0, Extended x1, Extended y1) {
      ++checked;
      TCurveSegment expected;
      expected.Line = reference.Line(x0, y0, x1, y1, expected.A, expected.B);
      expected.EndSet = reference.Point(x1, y1, expected.End);
      if (!Same(pixels.Curve(x0, y0, x1, y1), expected) && ++failures <= 10)
        ADD_FAILURE() << Describe(x0, y0, x1, y1);
      // A polyline's segment, from its points.
      TPoint a;
      TPoint b;
      const bool line = pixels.Line(pixels.LinePoint(x0, y0), x0, y0, pixels.LinePoint(x1, y1), x1, y1, a, b);
      if ((line != expected.Line || (line && !(a == expected.A && b == expected.B))) && ++failures <= 10)
        ADD_FAILURE() << "polyline " << Describe(x0, y0, x1, y1);
    };
    const Extended width = v.MaxX - v.MinX;
    const Extended height = v.MaxY - v.MinY;
    // X and Y values of every kind: anywhere around the view, on a grid of nodes, next to the view's
    // edges, next to pixel halves (and on them), and values without a pixel.
    const auto value = [&](bool y, int kind) -> Extended {
      const Extended min = y ? v.MinY : v.MinX;
      const Extended size = y ? height : width;
      const Extended scale = y ? scaleY : scaleX;
      switch (kind) {
        case 0:
          return min + size * static_cast<Extended>(unit(random) * 1.2 - 0.1);
        case 1: {
          const Extended h = size / 400;
          return min + static_cast<int>(random() % 401) * h;
        }
        case 2: {
          const Extended edge = random() % 2 ? min : min + size;
          return edge + edge * std::ldexp(static_cast<Extended>(unit(random) - 0.5),
                                          -30 - static_cast<int>(random() % 12));
        }
        case 3: {
          const Extended half =
              static_cast<int>(random() % static_cast<unsigned>(y ? v.Height : v.Width)) + 0.5L;
          const Extended at = min + half / scale;
          const int shift = static_cast<int>(random() % 40);
          return shift == 0 ? at
                            : at + at * std::ldexp(static_cast<Extended>(unit(random) - 0.5), -20 - shift);
        }
        default: {
          static const Extended odd[] = {
              0.0L,    -0.0L,    1E-210L,   -3E-205L,
              1E4000L, Infinity, -Infinity, std::numeric_limits<Extended>::quiet_NaN()};
          return odd[random() % 8];
        }
      }
    };
    for (int i = 0; i < 200000 / kScale; ++i) {
      const int kind = static_cast<int>(random() % 20);
      const int k = kind < 6 ? 0 : kind < 12 ? 1 : kind < 15 ? 2 : kind < 19 ? 3 : 4;
      const Extended x0 = value(false, k);
      const Extended y0 = value(true, random() % 3 ? k : 0);
      // Mostly short segments, as a curve's are; some long ones.
      Extended x1 = value(false, k);
      Extended y1 = value(true, k);
      if (random() % 4 != 0 && k != 4) {
        x1 = random() % 2 ? x0 : x0 + width * static_cast<Extended>(unit(random) - 0.5) / 50;
        y1 = random() % 2 ? value(true, k) : y0 + height * static_cast<Extended>(unit(random) - 0.5) / 50;
      }
      check(x0, y0, x1, y1);
      check(x1, y1, x0, y0);
    }
  }
  EXPECT_GT(checked, 1'000'000 / kScale);
}

// ---- Drawing ----

int gPolls = 0;
int gEscAtPoll = 0;

bool CountingEscPoll() {
  ++gPolls;
  return gEscAtPoll != 0 && gPolls >= gEscAtPoll;
}

struct TCurveCase {
  const char* Name;
  std::string Formula;
  int Columns;
  int LineWidth;
  bool Narrowed;  // the view narrowed after the computation, so that segments cross its edges
};

// The document of one equation curve, computed, with its layout on an image of 640 x 400.
struct TCurveDocument {
  explicit TCurveDocument(const TCurveCase& c) : Bitmap(640, 400), Manager(Settings(c)) {
    Manager.SetCanvas(&Bitmap.Canvas());
    Manager.SetCalcComplete(true);
    TGraphRecord r;
    r.Kind = gkEquation;
    r.Style() = Manager.Settings().NewGraphStyle;
    CopyKindDefaults(r, Manager.Settings());
    r.Color = 0x2040C0;
    r.LineWidth = c.LineWidth;
    r.Visible = 1;
    r.LinesVisible = 1;
    r.PointsVisible = 0;
    r.Equation.Formula = c.Formula;
    r.Equation.Relation = 0;
    r.Equation.Columns = r.Equation.Rows = c.Columns;
    Graph = Manager.AddGraph(r);
    CalculateInDocument(Manager, *Graph, Manager.Settings(), 0);
    if (c.Narrowed) {
      TDocPropsRecord narrow = Manager.Settings();
      narrow.MinX = -7.3L;
      narrow.MaxX = 8.1L;
      narrow.MinY = -3.3L;
      narrow.MaxY = 5.2L;
      Manager.SetSettings(narrow);
    }
    Manager.CalcLayout();
  }

  static TDocPropsRecord Settings(const TCurveCase&) {
    TDocPropsRecord s;
    SetDefaultDocProps(s);
    return s;
  }

  // Draws the first `count` segments one by one as the curve's drawing is specified: the segment
  // rounded, clipped and drawn with the pen, then the pixel of its second end when that lies in the view.
  void DrawOneByOne(TBitmap& bitmap, int count) {
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(Graph->Record().Color);
    canvas.Pen().SetWidth(Graph->Record().LineWidth);
    const TRoundedView view(Manager.Settings());
    for (int r = 0; r < count; ++r) {
      Extended x0 = Graph->GetValue(4 * r + 1);
      Extended y0 = Graph->GetValue(4 * r + 2);
      const Extended x1 = Graph->GetValue(4 * r + 3);
      const Extended y1 = Graph->GetValue(4 * r + 4);
      Extended cx = x1;
      Extended cy = y1;
      TPoint a;
      TPoint b;
      if (Graph->ClipSegment(Manager.Settings(), x0, y0, cx, cy) && Manager.TryXToScreen(x0, a.X) &&
          Manager.TryYToScreen(y0, a.Y) && Manager.TryXToScreen(cx, b.X) && Manager.TryYToScreen(cy, b.Y)) {
        canvas.MoveTo(a.X, a.Y);
        canvas.LineTo(b.X, b.Y);
      }
      TPoint end;
      if (view.Holds(RoundMantissa(x1), RoundMantissa(y1)) && Manager.TryXToScreen(x1, end.X) &&
          Manager.TryYToScreen(y1, end.Y)) {
        canvas.SetPixels(end.X, end.Y, Graph->Record().Color);
      }
    }
  }

  int Segments() const { return Graph->PointsSize() / 40; }

  TBitmap Bitmap;
  TGraphManager Manager;
  TGraph* Graph = nullptr;
};

// The pixels that differ between two images, and those of the curve's colour in the first.
struct TComparison {
  int Differing = 0;
  int Curve = 0;
};

TComparison Compare(TBitmap& drawn, TBitmap& reference, TColor colour) {
  TComparison result;
  for (int y = 0; y < drawn.Height(); ++y) {
    for (int x = 0; x < drawn.Width(); ++x) {
      result.Differing += drawn.Canvas().Pixels(x, y) != reference.Canvas().Pixels(x, y);
      result.Curve += drawn.Canvas().Pixels(x, y) == colour;
    }
  }
  return result;
}

class CurveDrawing : public testing::Test {
 protected:
  void SetUp() override {
    // No Esc until a test asks for one: the computation in a document's construction polls too.
    gPolls = 0;
    gEscAtPoll = 0;
    SetEscapePollHook(CountingEscPoll);
    EscapeCheckEnabled = true;
  }
  void TearDown() override {
    SetEscapePollHook(nullptr);
    TWorkerTeam::SetThreadCount(0);
  }
};

const TCurveCase kCurves[] = {
    // Zero at nearly every node: every grid edge crosses and the curve is a mesh over the whole grid.
    {"mesh", "x^2+y^2=9", 60, 1, false},
    {"sin(x*y)", "sin(x*y)-0.3", 90, 1, false},
    {"ellipse clipped by the view", "x^2/81+y^2/16-1", 150, 1, true},
    {"mesh clipped by the view, wide pen", "x^2+y^2=9", 50, 2, true},
};

TEST_F(CurveDrawing, ManyLinesAtOnceSetThePixelsOfTheSegmentsOneByOne) {
  for (const TCurveCase& c : kCurves) {
    SCOPED_TRACE(c.Name);
    TCurveDocument document(c);
    ASSERT_GT(document.Segments(), 500);
    TBitmap reference(640, 400);
    document.DrawOneByOne(reference, document.Segments());
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(threads);
      TWorkerTeam::SetThreadCount(threads);
      document.Bitmap.Canvas().Brush().SetColor(clWhite);
      document.Bitmap.Canvas().FillRect(TRect{0, 0, 640, 400});
      gPolls = 0;
      gEscAtPoll = 0;
      document.Manager.DrawGraph(*document.Graph);
      // Esc is polled after every run of segments and after the last one.
      EXPECT_EQ(gPolls, (document.Segments() + kCurveEscapeSegments - 1) / kCurveEscapeSegments);
      const TComparison comparison = Compare(document.Bitmap, reference, document.Graph->Record().Color);
      EXPECT_GT(comparison.Curve, 500);
      EXPECT_EQ(comparison.Differing, 0);
    }
  }
}

// Esc at a poll leaves the segments up to that poll drawn, and none after them: many lines at a time on
// an image, and one by one when the pen inverts.
TEST_F(CurveDrawing, EscLeavesTheSegmentsUpToItsPollDrawn) {
  TCurveDocument document(kCurves[0]);
  const int segments = document.Segments();
  const int polls = (segments + kCurveEscapeSegments - 1) / kCurveEscapeSegments;
  ASSERT_GT(polls, 40);
  // The first poll, the first of the second chunk of work, one in the middle and the last but one.
  for (const int escAt : {1, 17, polls / 3, polls - 1}) {
    SCOPED_TRACE(escAt);
    for (const TPenMode mode : {pmCopy, pmXor}) {
      SCOPED_TRACE(mode);
      TBitmap reference(640, 400);
      reference.Canvas().Pen().SetMode(mode);
      document.DrawOneByOne(reference, escAt * kCurveEscapeSegments);
      for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        TWorkerTeam::SetThreadCount(threads);
        document.Bitmap.Canvas().Brush().SetColor(clWhite);
        document.Bitmap.Canvas().FillRect(TRect{0, 0, 640, 400});
        document.Bitmap.Canvas().Pen().SetMode(mode);
        gPolls = 0;
        gEscAtPoll = escAt;
        document.Manager.DrawGraph(*document.Graph);
        EXPECT_EQ(gPolls, escAt);
        const TComparison comparison = Compare(document.Bitmap, reference, document.Graph->Record().Color);
        EXPECT_GT(comparison.Curve, 0);
        EXPECT_EQ(comparison.Differing, 0);
      }
    }
  }
}

}  // namespace segment_pixels_test
