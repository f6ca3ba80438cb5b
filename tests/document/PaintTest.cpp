// Painting of documents: layout, transforms, grid, axes, ticks, number labels, legend, graphs, the
// bounds on every loop a setting drives, and reference pictures of every graph kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "document/GraphManager.h"
#include "document/LineBox.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/DrawingSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/document/DocumentSamples.h"
#include "tests/document/PngSupport.h"

using namespace curvella::test;

namespace paint_test {

// Default settings without number labels, axis names and ticks, so that the layout is the margins'
// alone and the pixels are those of what a test draws.
TDocPropsRecord PlainSettings() {
  TDocPropsRecord s;
  SetDefaultDocProps(s);
  s.NumsXShown = s.NumsYShown = 0;
  s.AxisXNameShown = s.AxisYNameShown = 0;
  s.TicksXShown = s.TicksYShown = 0;
  return s;
}

TDocPropsRecord DefaultSettings() {
  TDocPropsRecord s;
  SetDefaultDocProps(s);
  return s;
}

// A document painted onto an image of the given size.
struct TImageDocument {
  TImageDocument(const TDocPropsRecord& settings, int width, int height)
      : Bitmap(width, height), Manager(settings) {
    Manager.SetCanvas(&Bitmap.Canvas());
    Manager.SetCalcComplete(true);
  }

  TGraph* Add(const TGraphRecord& record) {
    TGraph* graph = Manager.AddGraph(record);
    CalculateInDocument(Manager, *graph, Manager.Settings(), Manager.GraphCount() - 1);
    return graph;
  }

  TColor Pixel(int x, int y) { return Bitmap.Canvas().Pixels(x, y); }

  TBitmap Bitmap;
  TGraphManager Manager;
};

// A document painted onto a recorder, which keeps the texts and figures.
struct TRecordedDocument {
  explicit TRecordedDocument(const TDocPropsRecord& settings, TSize size = {400, 300})
      : Canvas(&Target), Manager(settings) {
    Target.Size = size;
    Manager.SetCanvas(&Canvas);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& call : Target.Calls)
      if (call.Kind == "text") texts.push_back(call.Text);
    return texts;
  }

  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& t : Texts()) count += t == text;
    return count;
  }

  TRecordingTarget Target;
  TCanvas Canvas;
  TGraphManager Manager;
};

TGraphRecord Graph(std::int32_t kind, const TDocPropsRecord& settings, TColor color) {
  TGraphRecord graph = MakeGraph(kind, settings);
  graph.Color = color;
  graph.LineWidth = 1;
  graph.LineStyle = 0;
  return graph;
}

// ---- Layout and transforms ----

TEST(Layout, MarginsOfCrossedAndBoxedAxes) {
  TDocPropsRecord s = PlainSettings();
  TRecordedDocument crossed(s);
  crossed.Manager.CalcLayout();
  EXPECT_EQ(crossed.Manager.GetPlotRect(), (TRect{28, 25, 372, 275}));
  EXPECT_EQ(crossed.Manager.GetAxesRect(), (TRect{13, 10, 387, 290}));  // room for the arrows

  s.BoxedAxes = 1;
  TRecordedDocument boxed(s);
  boxed.Manager.CalcLayout();
  EXPECT_EQ(boxed.Manager.GetPlotRect(), (TRect{19, 16, 381, 284}));
  EXPECT_EQ(boxed.Manager.GetAxesRect(), boxed.Manager.GetPlotRect());
}

TEST(Layout, NumberLabelsStayInsideTheArea) {
  TImageDocument document(DefaultSettings(), 400, 300);
  document.Manager.Paint();
  const TRect plot = document.Manager.GetPlotRect();
  const TRect axes = document.Manager.GetAxesRect();
  EXPECT_LE(axes.Left, plot.Left);
  EXPECT_GE(axes.Bottom, plot.Bottom);
  const TRect ink = InkBounds(document.Bitmap.Canvas(), TRect{0, 0, 400, 300});
  EXPECT_GE(ink.Left, 0);
  EXPECT_LT(ink.Right, 400);
  EXPECT_GT(ink.Top, 0);
  EXPECT_LT(ink.Bottom, 300);
}

TEST(Layout, EqualScaleShrinksTheLongerSide) {
  TDocPropsRecord s = PlainSettings();
  s.BoxedAxes = 1;
  s.EqualScale = 1;
  s.MinY = -5;
  s.MaxY = 5;
  TRecordedDocument document(s, {440, 440});  // margins of 20: a 400 x 400 plot
  document.Manager.CalcLayout();
  EXPECT_EQ(document.Manager.GetPlotRect(), (TRect{20, 120, 420, 320}));
  EXPECT_EQ(document.Manager.XToScreen(1) - document.Manager.XToScreen(0), 20);
  EXPECT_EQ(document.Manager.YToScreen(0) - document.Manager.YToScreen(1), 20);
}

TEST(Transforms, DirectionsAndInverse) {
  TDocPropsRecord s = PlainSettings();
  TRecordedDocument right(s);
  right.Manager.CalcLayout();
  const TRect p = right.Manager.GetPlotRect();
  EXPECT_EQ(right.Manager.XToScreen(0), p.Left + (p.Right - p.Left) / 2);
  EXPECT_EQ(right.Manager.XToScreen(-10), p.Left);
  EXPECT_EQ(right.Manager.YToScreen(-10), p.Bottom);
  EXPECT_EQ(right.Manager.YToScreen(10), p.Top);
  EXPECT_NEAR(static_cast<double>(right.Manager.ScreenToX(right.Manager.XToScreen(3))), 3, 0.05);
  EXPECT_NEAR(static_cast<double>(right.Manager.ScreenToY(right.Manager.YToScreen(-7))), -7, 0.05);

  s.AxisXDirection = 0;
  s.AxisYDirection = 0;
  TRecordedDocument left(s);
  left.Manager.CalcLayout();
  EXPECT_EQ(left.Manager.XToScreen(-10), p.Right);
  EXPECT_EQ(left.Manager.YToScreen(-10), p.Top);
  EXPECT_NEAR(static_cast<double>(left.Manager.ScreenToX(left.Manager.XToScreen(3))), 3, 0.05);
}

TEST(Transforms, ATinyPlotGivesTheMinimumAndHugeValuesRaise) {
  TDocPropsRecord s = PlainSettings();
  s.BoxedAxes = 1;
  TRecordedDocument tiny(s, {26, 300});  // margins leave a plot 8 pixels wide
  tiny.Manager.CalcLayout();
  ASSERT_LT(tiny.Manager.GetPlotRect().Width(), 10);
  EXPECT_EQ(tiny.Manager.ScreenToX(12), -10);
  EXPECT_EQ(tiny.Manager.ScreenToY(100), -10);

  s.BoxedAxes = 0;
  TRecordedDocument document(s);
  document.Manager.CalcLayout();
  EXPECT_THROW(document.Manager.XToScreen(1E30L), ERangeError);
  EXPECT_THROW(document.Manager.YToScreen(std::numeric_limits<Extended>::infinity()), ERangeError);
  int pixel = 0;
  EXPECT_FALSE(document.Manager.TryXToScreen(1E12L, pixel));
  EXPECT_TRUE(document.Manager.TryXToScreen(1E3L, pixel));
}

TEST(Transforms, AxisPositions) {
  TDocPropsRecord s = PlainSettings();
  s.MinY = 2;
  s.MaxY = 5;
  EXPECT_EQ(TGraphManager(s).XAxisPosition(), 2);
  s.MinY = -3;
  s.MaxY = 3;
  s.LogY = 1;
  EXPECT_EQ(TGraphManager(s).XAxisPosition(), -3);
  s.LogY = 0;
  EXPECT_EQ(TGraphManager(s).XAxisPosition(), 0);
  s.MinX = -9;
  s.MaxX = -1;
  EXPECT_EQ(TGraphManager(s).YAxisPosition(), -1);
  s.BoxedAxes = 1;
  s.AxisXDirection = 0;
  EXPECT_EQ(TGraphManager(s).YAxisPosition(), -1);  // the left edge of a reversed X axis
  s.AxisYDirection = 0;
  EXPECT_EQ(TGraphManager(s).XAxisPosition(), 3);
}

// ---- Axes and ticks ----

TEST(Ticks, AWideAxisGetsWideTicksAcrossIt) {
  TDocPropsRecord s = PlainSettings();
  s.TicksXShown = 1;
  s.AxisXWidth = 3;
  s.TickLengthX = 4;
  TImageDocument document(s, 400, 300);
  document.Manager.Paint();
  const int px = document.Manager.XToScreen(5);
  const int ya = document.Manager.YToScreen(0);
  for (int x = px - 1; x <= px + 1; ++x) {
    for (int y = ya - 5; y <= ya + 5; ++y) EXPECT_EQ(document.Pixel(x, y), clBlack) << x << "," << y;
    EXPECT_EQ(document.Pixel(x, ya - 6), clWhite) << x;
    EXPECT_EQ(document.Pixel(x, ya + 6), clWhite) << x;
  }
  EXPECT_EQ(document.Pixel(px - 2, ya - 5), clWhite);
  EXPECT_EQ(document.Pixel(px + 2, ya + 5), clWhite);
}

TEST(Ticks, OneAtEveryStepAndNoneOnTheOtherAxis) {
  TDocPropsRecord s = PlainSettings();
  s.TicksXShown = 1;
  s.TickLengthX = 3;
  s.TickStepX = 2.5L;
  TImageDocument document(s, 400, 300);
  document.Manager.Paint();
  const int probe = document.Manager.YToScreen(0) - 3;  // above the axis line: only ticks there
  std::vector<int> columns;
  for (int x = document.Manager.GetPlotRect().Left; x <= document.Manager.GetPlotRect().Right; ++x)
    if (document.Pixel(x, probe) == clBlack) columns.push_back(x);
  std::vector<int> expected;
  for (Extended t : {-10.0L, -7.5L, -5.0L, -2.5L, 2.5L, 5.0L, 7.5L, 10.0L}) {
    expected.push_back(document.Manager.XToScreen(t));
  }
  expected.insert(expected.begin() + 4, document.Manager.XToScreen(0));  // the Y axis itself
  EXPECT_EQ(columns, expected);
}

TEST(Axes, BoxedAxesWithTheBoxHiddenDrawNothing) {
  TDocPropsRecord s = DefaultSettings();
  s.BoxedAxes = 1;
  s.AxisXShown = 0;
  TRecordedDocument document(s);
  document.Manager.Paint();
  ASSERT_FALSE(document.Target.Calls.empty());
  for (std::size_t i = 1; i < document.Target.Calls.size(); ++i) {
    ADD_FAILURE() << "unexpected " << document.Target.Calls[i].Kind << " " << document.Target.Calls[i].Text;
  }
}

TEST(Axes, CrossedAxesMeetAtTheOrigin) {
  TDocPropsRecord s = PlainSettings();
  s.MinX = -2;
  s.MaxX = 8;
  TImageDocument document(s, 400, 300);
  document.Manager.Paint();
  const int xa = document.Manager.XToScreen(0);
  const int ya = document.Manager.YToScreen(0);
  const TRect plot = document.Manager.GetPlotRect();
  EXPECT_EQ(document.Pixel(xa, plot.Top + 3), clBlack);
  EXPECT_EQ(document.Pixel(xa + 1, plot.Top + 3), clWhite);
  EXPECT_EQ(document.Pixel(plot.Left + 3, ya), clBlack);
  EXPECT_EQ(document.Pixel(plot.Left + 3, ya + 1), clWhite);
  // The arrow heads lie beyond the plot, 15 pixels out.
  EXPECT_EQ(document.Pixel(plot.Right + 14, ya), clBlack);
  EXPECT_EQ(document.Pixel(xa, plot.Top - 14), clBlack);
}

// ---- Number labels ----

TEST(Numbers, TheStepDoublesUntilAtMost500LabelsFit) {
  TDocPropsRecord s = DefaultSettings();
  s.MinX = 0;
  s.MaxX = 1000;
  s.NumsYShown = 0;
  TRecordedDocument document(s, {2000, 300});
  document.Manager.Paint();
  const std::vector<std::string> texts = document.Texts();
  EXPECT_EQ(document.Count("2"), 1);
  EXPECT_EQ(document.Count("1000"), 1);
  EXPECT_EQ(document.Count("1"), 0);
  EXPECT_EQ(document.Count("3"), 0);
  EXPECT_EQ(document.Count("0"), 1);  // the origin's one label
}

TEST(Numbers, AValueNearZeroPrintsZeroAndTheOriginHasOneLabel) {
  TDocPropsRecord s = DefaultSettings();
  s.MinX = s.MinY = -1;
  s.MaxX = s.MaxY = 1;
  s.NumStepX = s.NumStepY = 0.1L;
  TRecordedDocument document(s);
  document.Manager.Paint();
  EXPECT_EQ(document.Count("0"), 1);
  EXPECT_EQ(document.Count("0.1"), 2);
  EXPECT_EQ(document.Count("-0.1"), 2);
  EXPECT_EQ(document.Count("-1"), 2);
  for (const std::string& text : document.Texts()) EXPECT_EQ(text.find("*10^"), std::string::npos) << text;

  s.BoxedAxes = 1;
  TRecordedDocument boxed(s);
  boxed.Manager.Paint();
  EXPECT_EQ(boxed.Count("0"), 2);  // each axis its own
}

TEST(Numbers, LogarithmicAxisLabels) {
  TDocPropsRecord s = DefaultSettings();
  s.LogX = 1;
  s.MinX = -2;
  s.MaxX = 3;
  s.NumsYShown = 0;
  TRecordedDocument ten(s);
  ten.Manager.Paint();
  EXPECT_EQ(ten.Texts(), (std::vector<std::string>{"X", "Y", "0.01", "0.1", "1", "10", "100", "1000"}));

  s.LogBaseX = 2;
  TRecordedDocument two(s);
  two.Manager.Paint();
  EXPECT_EQ(two.Texts(),
            (std::vector<std::string>{"X", "Y", "2^(-2)", "2^(-1)", "2^0", "2^1", "2^2", "2^3"}));
  EXPECT_EQ(two.Manager.LogLabelTextX("1.5"), "2^1.5");
}

TEST(Numbers, AdditionalStringsFollowEveryLabel) {
  TDocPropsRecord s = DefaultSettings();
  s.MinX = 1;
  s.MaxX = 3;
  s.NumsYShown = 0;
  s.AddNameX.SetText(" m");
  TRecordedDocument document(s);
  document.Manager.Paint();
  EXPECT_EQ(document.Count("1 m"), 1);
  EXPECT_EQ(document.Count("3 m"), 1);
}

// ---- Legend and titles ----

TEST(Legend, RowsOfVisibleGraphsBelowTheAxes) {
  TDocPropsRecord s = PlainSettings();
  s.LegendShown = 1;
  s.LegendSamples = 0;
  TRecordedDocument document(s);
  TGraphRecord a = Graph(gkYFromX, s, clRed);
  a.YFromX.Formula = "x";
  TGraphRecord b = a;
  b.YFromX.Formula = "x^2";
  b.Visible = 0;
  TGraphRecord c = a;
  c.Comment = "third";
  document.Manager.AddGraph(a);
  document.Manager.AddGraph(b);
  document.Manager.AddGraph(c);
  document.Manager.Paint();
  std::vector<TPoint> rows;
  for (const auto& call : document.Target.Calls)
    if (call.Kind == "text") rows.push_back(call.Points[0]);
  ASSERT_EQ(document.Texts(), (std::vector<std::string>{"Y(x)=x", "third"}));
  // Texts 13 pixels high: rows of 16 + 2; each text centred in its row.
  EXPECT_EQ(rows[1].Y - rows[0].Y, 18);
  EXPECT_EQ(rows[0].Y, document.Manager.GetAxesRect().Bottom + 8 + 9 - 6);
}

// Each row's sample is a box 68 wide and 16 high at the legend's left edge, centred on the row
// (rows of 16 + 2 for texts 13 pixels high, the first centred 8 + 9 below the axes). Side margins of 7
// leave 68 - 14 = 54 pixels: a line runs on the middle row from 7 to 7 + 3 * (54 div 3) = 61 in the
// graph's colour, style and width, and four markers stand on that row every 54 div 3 = 18 pixels from
// 7. An inequality instead shades columns 0..66 and rows -8..+8 of the middle with its hatch, laid from
// the picture's origin and transparent between its lines. Nothing is filled behind a sample: every
// other pixel keeps the document's background, and the text starts 3 pixels after the box.
struct TLegendSampleCase {
  const char* Name;
  TGraphRecord Record;
  // Whether the sample inks pixel (x, y) of a box with the given left edge and middle row.
  bool (*Ink)(int x, int y, int left, int middle);
};

TEST(Legend, SamplesStandWhereTheirStyleSays) {
  TDocPropsRecord s = PlainSettings();
  s.LegendShown = 1;
  s.LegendSamples = 1;
  s.LegendPosition = 0;
  s.BackgroundColor = clYellow;

  // Dashes of 24 on, 8 off from the line's left end; filled squares of side 5 on the four markers.
  TGraphRecord dashes = Graph(gkYFromX, s, clRed);
  dashes.YFromX.Formula = "x";
  dashes.LinesVisible = 1;
  dashes.LineStyle = 1;
  dashes.PointsVisible = 1;
  dashes.PointStyle = 3;
  dashes.PointWidth = 5;
  // Dashes of 4 on, 4 off at width 3: each dash keeps its 4 columns, 3 rows high; the line's end at
  // 54 falls in a gap, so the last dash is the one over 48..51.
  TGraphRecord thick = Graph(gkYFromX, s, clBlue);
  thick.YFromX.Formula = "x^2";
  thick.LinesVisible = 1;
  thick.LineStyle = 2;
  thick.LineWidth = 3;
  thick.PointsVisible = 0;
  // Forward diagonal hatch: the pixels whose x and y agree modulo 8; no line and no markers.
  TGraphRecord region = Graph(gkEquation, s, clGreen);
  region.Equation.Formula = "x^2+y^2-16";
  region.Equation.Relation = 1;
  region.BrushStyle = 2;
  region.PointsVisible = 1;
  region.LinesVisible = 1;

  const TLegendSampleCase cases[] = {
      {"dashes and markers", dashes,
       [](int x, int y, int left, int middle) {
         const int p = x - left - 7;
         if (y == middle && p >= 0 && p <= 54 && p % 32 < 24) return true;
         for (int k = 0; k < 4; ++k)
           if (std::abs(x - (left + 7 + 18 * k)) <= 2 && std::abs(y - middle) <= 2) return true;
         return false;
       }},
      {"thick dashes", thick,
       [](int x, int y, int left, int middle) {
         const int p = x - left - 7;
         return std::abs(y - middle) <= 1 && p >= 0 && p <= 51 && p % 8 < 4;
       }},
      {"inequality", region,
       [](int x, int y, int left, int middle) {
         return x >= left && x <= left + 66 && std::abs(y - middle) <= 8 && (x & 7) == (y & 7);
       }},
  };

  TImageDocument document(s, 400, 300);
  for (const TLegendSampleCase& c : cases) document.Add(c.Record);
  document.Manager.Paint();
  const TRect axes = document.Manager.GetAxesRect();
  const int left = axes.Left;
  for (int row = 0; row < 3; ++row) {
    const TLegendSampleCase& c = cases[row];
    const int middle = axes.Bottom + 8 + 9 + row * 18;
    // From a little left of the box to the text, over the row's own 18 pixels.
    int wrong = 0;
    std::string first;
    for (int y = middle - 9; y <= middle + 8; ++y) {
      for (int x = left - 3; x < left + 71; ++x) {
        const TColor expected = c.Ink(x, y, left, middle) ? c.Record.Color : clYellow;
        const TColor seen = document.Pixel(x, y);
        if (seen == expected) continue;
        if (++wrong <= 6)
          first += " (" + std::to_string(x - left) + "," + std::to_string(y - middle) +
                   ")=" + std::to_string(seen);
      }
    }
    EXPECT_EQ(wrong, 0) << c.Name << ", pixels (x - left, y - middle) that differ:" << first;
  }

  // The text follows the sample, 3 pixels after its 68.
  TRecordedDocument recorded(s);
  recorded.Manager.AddGraph(dashes);
  recorded.Manager.Paint();
  int texts = 0;
  for (const auto& call : recorded.Target.Calls) {
    if (call.Text != "Y(x)=x") continue;
    ++texts;
    EXPECT_EQ(call.Points[0].X, recorded.Manager.GetAxesRect().Left + 71);
  }
  EXPECT_EQ(texts, 1);
}

TEST(Titles, MeasuredTitlesMakeRoomAndAreDrawnRotated) {
  TDocPropsRecord s = PlainSettings();
  s.LeftTitle.Shown = 1;
  s.LeftTitle.Text.SetText("Left");
  s.BottomTitle.Shown = 1;
  s.BottomTitle.Text.SetText("Bottom");
  TRecordedDocument document(s);
  document.Manager.Paint();
  const TRect axes = document.Manager.GetAxesRect();
  bool left = false;
  bool bottom = false;
  for (const auto& call : document.Target.Calls) {
    if (call.Text == "Left") {
      left = true;
      EXPECT_EQ(call.State.Font.Orientation, 900);
      EXPECT_EQ(call.Points[0].X, axes.Left - 12);
    }
    if (call.Text == "Bottom") {
      bottom = true;
      EXPECT_EQ(call.State.Font.Orientation, 0);
      EXPECT_EQ(call.Points[0].Y, axes.Bottom + 12);
    }
  }
  EXPECT_TRUE(left && bottom);
  EXPECT_GT(document.Manager.GetPlotRect().Left, 28);  // moved right for the left title
  EXPECT_EQ(document.Manager.TitleDepth(), 12 + 13);
}

// ---- Graphs ----

TEST(Graphs, TheLineYEqualsXRunsThroughTheDiagonal) {
  const TDocPropsRecord s = PlainSettings();
  TImageDocument document(s, 400, 300);
  TGraphRecord line = Graph(gkYFromX, s, clRed);
  line.YFromX.Formula = "x";
  document.Add(line);
  document.Manager.Paint();
  for (int t = -9; t <= 9; ++t) {
    if (t == 0) continue;  // the axes cross there
    EXPECT_EQ(document.Pixel(document.Manager.XToScreen(t), document.Manager.YToScreen(t)), clRed) << t;
    EXPECT_NE(document.Pixel(document.Manager.XToScreen(t), document.Manager.YToScreen(-t)), clRed) << t;
  }
}

TEST(Graphs, AJumpTallerThanTheThresholdLeavesAGap) {
  TDocPropsRecord s = PlainSettings();
  TImageDocument document(s, 400, 300);
  TGraphRecord step = Graph(gkYFromX, s, clRed);
  step.YFromX.Formula = "1000*(x>0)-500";
  document.Add(step);
  document.Manager.Paint();
  // The two flat parts lie outside the view; the vertical jump spans 50 views and is not drawn.
  const int x = document.Manager.XToScreen(0);
  for (int y = document.Manager.GetPlotRect().Top; y < document.Manager.GetPlotRect().Bottom; ++y) {
    EXPECT_NE(document.Pixel(x, y), clRed) << y;
  }
}

TEST(Graphs, ARegionIsFilledInsideItsBoundary) {
  const TDocPropsRecord s = PlainSettings();
  TImageDocument document(s, 400, 400);
  TGraphRecord disc = Graph(gkEquation, s, clBlue);
  disc.Equation.Formula = "x^2+y^2-16";
  disc.Equation.Relation = 1;
  disc.BrushStyle = 0;
  document.Add(disc);
  document.Manager.Paint();
  const TGraphManager& m = document.Manager;
  EXPECT_EQ(document.Pixel(m.XToScreen(1), m.YToScreen(1)), clBlue);
  EXPECT_EQ(document.Pixel(m.XToScreen(-3), m.YToScreen(-2)), clBlue);
  EXPECT_NE(document.Pixel(m.XToScreen(4), m.YToScreen(4)), clBlue);
  // Every blue pixel lies within the circle, give or take one cell of the grid.
  const Extended cell = 20.0L / 50;
  int blue = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (document.Pixel(x, y) != clBlue) continue;
      ++blue;
      const Extended r = std::hypot(m.ScreenToX(x), m.ScreenToY(y));
      EXPECT_LE(r, 4 + 2 * cell) << x << "," << y;
    }
  }
  EXPECT_GT(blue, 1000);
}

TEST(Graphs, AFieldOfZeroLengthSegmentsDrawsNothing) {
  TDocPropsRecord s = PlainSettings();
  s.AxisXShown = s.AxisYShown = 0;
  TRecordedDocument document(s);
  TGraphRecord field = Graph(gkDifField, s, clGreen);
  field.DifField.Formula = "x-y";
  field.DifField.SegmentLength = 0;
  document.Manager.SetCalcComplete(true);
  CalculateInDocument(document.Manager, *document.Manager.AddGraph(field), s, 0);
  ASSERT_GT(document.Manager.GetGraph(0)->PointsSize(), 0);
  document.Manager.Paint();
  EXPECT_EQ(document.Target.Count("polyline"), 0);

  field.DifField.SegmentLength = 20;
  document.Manager.SetGraphRecord(document.Manager.GetGraph(0), field);
  document.Manager.Paint();
  EXPECT_EQ(document.Target.Count("polyline"), 15 * 15);
}

TEST(Graphs, NothingIsDrawnWhileCalculating) {
  const TDocPropsRecord s = PlainSettings();
  TImageDocument document(s, 400, 300);
  TGraphRecord line = Graph(gkYFromX, s, clRed);
  line.YFromX.Formula = "x";
  document.Add(line);
  document.Manager.SetCalculating(true);
  document.Manager.Paint();
  EXPECT_NE(document.Pixel(document.Manager.XToScreen(5), document.Manager.YToScreen(5)), clRed);
}

// ---- Robustness ----

// Settings that drive loops (steps of zero, negative or NaN, views empty, infinite or far out) neither
// hang the painting nor make it draw outside its output rectangle or keep the caller's canvas state.
TEST(Robustness, SettingsThatDriveLoopsCannotHangOrBreakThePainting) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  struct TCase {
    const char* Name;
    void (*Change)(TDocPropsRecord&);
  };
  static Extended sInf = inf;
  static Extended sNan = nan;
  const TCase cases[] = {
      {"zero steps",
       [](TDocPropsRecord& s) {
         s.NumStepX = s.TickStepY = s.VertLinesStep = s.RadiusStep = s.AngleStep = 0;
       }},
      {"negative steps",
       [](TDocPropsRecord& s) { s.NumStepY = s.TickStepX = s.HorLinesStep = s.RadiusStep = -1; }},
      {"not a number", [](TDocPropsRecord& s) { s.NumStepX = s.MinY = sNan; }},
      {"infinite view", [](TDocPropsRecord& s) { s.MaxX = sInf; }},
      {"empty view", [](TDocPropsRecord& s) { s.MinX = s.MaxX = 3; }},
      {"huge view tiny step",
       [](TDocPropsRecord& s) { s.MinX = -1E300L, s.MaxX = 1E300L, s.NumStepX = 1E-300L; }},
      {"far from the origin",
       [](TDocPropsRecord& s) { s.MinX = 1E18L, s.MaxX = 1E18L + 1E4L, s.TickStepX = 1; }},
      {"equal scale of nothing", [](TDocPropsRecord& s) { s.EqualScale = 1, s.TickStepX = 0; }},
  };
  // The output goes to a rectangle inside an image of a marker colour, with a clip, a font and an
  // alignment of the caller's.
  const TRect output{30, 30, 230, 180};
  const TColor marker = 0x00FF00FF;
  for (const TCase& c : cases) {
    TDocPropsRecord s = DefaultSettings();
    s.VertLinesShown = s.HorLinesShown = s.CirclesShown = s.RaysShown = 1;
    c.Change(s);
    TImageDocument document(s, 260, 210);
    TCanvas& canvas = document.Bitmap.Canvas();
    canvas.Brush().SetColor(marker);
    canvas.FillRect(TRect{0, 0, 260, 210});
    const TClipRegion clip = TRect{5, 5, 255, 205};
    canvas.SetClipRegion(clip);
    canvas.Font().SetName("Arial");
    canvas.Font().SetOrientation(450);
    canvas.SetTextAlign(taRight | taBottom);
    const TFontData font = canvas.Font().Data();
    document.Manager.SetPaintToScreen(false);
    document.Manager.SetOutputRect(output);
    TGraphRecord line = Graph(gkYFromX, s, clRed);
    line.YFromX.Formula = "x";
    document.Add(line);
    document.Manager.Paint();

    // Painting ends, draws its background into the rectangle and nothing outside it, and gives back
    // the caller's clip, font and alignment.
    EXPECT_EQ(canvas.ClipRegion(), clip) << c.Name;
    EXPECT_TRUE(canvas.Font().Data() == font) << c.Name;
    EXPECT_EQ(canvas.TextAlign(), taRight | taBottom) << c.Name;
    canvas.SetClipRegion(std::nullopt);  // pixels are read through the clip
    EXPECT_EQ(document.Pixel(output.Left, output.Top), s.BackgroundColor) << c.Name;
    EXPECT_EQ(document.Pixel(output.Right - 1, output.Bottom - 1), s.BackgroundColor) << c.Name;
    int outside = 0;
    for (int y = 0; y < 210; ++y)
      for (int x = 0; x < 260; ++x)
        if (!output.Contains(x, y) && document.Pixel(x, y) != marker) ++outside;
    EXPECT_EQ(outside, 0) << c.Name << ": pixels drawn outside the output rectangle";
  }
}

TEST(Robustness, PolarGridOnlyNearTheOrigin) {
  TDocPropsRecord s = PlainSettings();
  s.CirclesShown = 1;
  s.MinX = 1000;
  s.MaxX = 1010;
  TRecordedDocument far(s);
  far.Manager.Paint();
  EXPECT_EQ(far.Target.Count("ellipse"), 0);

  s.MinX = -10;
  s.MaxX = 10;
  s.RadiusStep = 1E-9L;  // doubled until at most 500 circles
  TRecordedDocument near(s);
  near.Manager.Paint();
  EXPECT_GT(near.Target.Count("ellipse"), 250);
  EXPECT_LE(near.Target.Count("ellipse"), 501);
}

TEST(Robustness, TheClipIsGivenBackAfterPainting) {
  TRecordedDocument document(DefaultSettings());
  const TRect clip{5, 6, 300, 200};
  document.Canvas.SetClipRegion(clip);
  document.Manager.Paint();
  EXPECT_EQ(document.Canvas.ClipRegion(), TClipRegion(clip));

  document.Manager.SetPaintToScreen(false);
  document.Manager.SetOutputRect(TRect{50, 50, 250, 200});
  const std::size_t first = document.Target.Calls.size();
  document.Manager.Paint();
  EXPECT_EQ(document.Canvas.ClipRegion(), TClipRegion(clip));
  // The output rectangle is filled, and everything after it is clipped to it.
  ASSERT_GT(document.Target.Calls.size(), first + 10);
  EXPECT_EQ(document.Target.Calls[first].Points[1], (TPoint{250, 200}));
  for (std::size_t i = first + 1; i < document.Target.Calls.size(); ++i) {
    EXPECT_EQ(document.Target.Calls[i].State.Clip, TClipRegion(TRect{50, 50, 250, 200})) << i;
  }
}

TEST(ScaledPainting, ThePictureGrowsAndTheDocumentStaysAsItWas) {
  TDocPropsRecord s = PlainSettings();
  TImageDocument screen(s, 200, 150);
  screen.Manager.Paint();
  const TRect plot = screen.Manager.GetPlotRect();

  TImageDocument picture(s, 400, 300);
  {
    TScaledOutput scaled(picture.Manager, 2);
    picture.Manager.Paint();
    const TRect big = picture.Manager.GetPlotRect();
    EXPECT_NEAR(big.Left, 2 * plot.Left, 3);
    EXPECT_NEAR(big.Right, 2 * plot.Right, 3);
    // The axis is two pixels wide at this scale.
    const int ya = picture.Manager.YToScreen(0);
    EXPECT_EQ(picture.Pixel(big.Left + 5, ya), clBlack);
    EXPECT_EQ(
        (picture.Pixel(big.Left + 5, ya - 1) == clBlack) + (picture.Pixel(big.Left + 5, ya + 1) == clBlack),
        1);
  }
  EXPECT_TRUE(SameDocProps(picture.Manager.Settings(), s));
  EXPECT_EQ(LineBoxScale().P, 1);
}

// A label of tens of megabytes (from a file) costs a painting and a hit test no more text than a label
// of half its length: the canvas is given a bounded part of it to measure and to write.
TEST(Robustness, AHugeLabelCostsWhatThePlotShows) {
  // One line, and millions of short lines.
  for (const std::string_view piece : {std::string_view("W"), std::string_view("abcdefgh\r\n")}) {
    std::size_t work[2] = {};
    for (int k = 0; k < 2; ++k) {
      // Doubled to at least 16 and 32 MB.
      TAnnotationRecord label;
      label.Text = piece;
      while (label.Text.size() < (std::size_t{16} << (20 + k))) label.Text += label.Text;
      SCOPED_TRACE(std::to_string(label.Text.size()) + " bytes of \"" + std::string(piece.substr(0, 8)) +
                   "\"");
      label.Font = DefaultLabelFont();
      label.X = label.Y = 0.25L;
      TRecordedDocument document(DefaultSettings());
      std::size_t measured = 0;
      document.Target.Extent = [&measured](std::string_view text) {
        measured += text.size();
        return TSize{static_cast<int>(text.size()) * 6, 13};
      };
      document.Manager.AddAnnotation(label);
      document.Manager.Paint();
      const TRect plot = document.Manager.GetPlotRect();
      const TPoint corner{plot.Left + plot.Width() / 4, plot.Top + plot.Height() / 4};
      EXPECT_NE(document.Manager.AnnotationAt(corner.X + 1, corner.Y + 1), nullptr);
      EXPECT_EQ(document.Manager.AnnotationAt(corner.X - 2, corner.Y - 2), nullptr);
      std::size_t written = 0;
      for (const std::string& text : document.Texts()) written += text.size();
      work[k] = measured + written;
      EXPECT_LT(work[k], std::size_t{1} << 20);
      EXPECT_EQ(document.Manager.GetAnnotation(0)->Record().Text, label.Text);
    }
    EXPECT_EQ(work[0], work[1]) << "the work grows with text the plot cannot show";
  }
}

// ---- Reference pictures ----

// The share of pixels that differ between two pictures of the same size; 1 when the sizes differ.
double DifferingShare(const TPicture& a, const TPicture& b) {
  if (a.Width != b.Width || a.Height != b.Height) return 1;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.Pixels.size(); ++i) differing += a.Pixels[i] != b.Pixels[i];
  return static_cast<double>(differing) / static_cast<double>(a.Pixels.size());
}

constexpr Extended kPi = 3.14159265358979323846264338327950288L;

struct TWorldPoint {
  Extended X, Y;
};

// Points of a curve x(t), y(t) for the parameters.
std::vector<TWorldPoint> CurvePoints(std::initializer_list<Extended> parameters, Extended (*x)(Extended),
                                     Extended (*y)(Extended)) {
  std::vector<TWorldPoint> points;
  for (const Extended t : parameters) points.push_back({x(t), y(t)});
  return points;
}

struct TReference {
  const char* File;
  std::int32_t Kind;
  void (*Setup)(TGraphRecord&, TDocPropsRecord&);
  // Where the graph must pass, computed from its formula, and points far from it (at least 15 pixels
  // in this picture).
  std::vector<TWorldPoint> On;
  std::vector<TWorldPoint> Off;
};

const TReference kReferences[] = {
    {"paint-yfromx.png",
     gkYFromX,
     [](TGraphRecord& g, TDocPropsRecord& s) {
       g.YFromX.Formula = "sin(x)*3";
       g.LineWidth = 2;
       s.VertLinesShown = s.HorLinesShown = 1;
       s.VertLinesColor = s.HorLinesColor = 0xD0D0D0;
     },
     CurvePoints(
         {-9, -6, -2, 1, 4, 8}, [](Extended t) { return t; }, [](Extended t) { return 3 * std::sin(t); }),
     {{-8, 6}, {-3, -6}, {0, 6}, {4, 6}, {7, -6}, {-6, -6}}},
    {"paint-xfromy.png",
     gkXFromY,
     [](TGraphRecord& g, TDocPropsRecord&) {
       g.XFromY.Formula = "y^2/4-5";
       g.PointsVisible = 1;
       g.PointStyle = 6;
       g.PointWidth = 5;
       g.XFromY.UseDocDefaults = 0;
       g.XFromY.StepsNum = 40;
       g.XFromY.MaxGap = 200;
     },
     CurvePoints(
         {-6, -3, -1, 0, 2, 5}, [](Extended t) { return t * t / 4 - 5; }, [](Extended t) { return t; }),
     {{-8, -6}, {-8, 0}, {-8, 6}, {0, 0}, {8, 0}, {4, -8}}},
    {"paint-polar.png",
     gkPolar,
     [](TGraphRecord& g, TDocPropsRecord& s) {
       g.Polar.Formula = "8*cos(3*a)";
       g.Polar.From = 0;
       g.Polar.To = 2;
       g.LineStyle = 2;
       s.CirclesShown = s.RaysShown = 1;
     },
     CurvePoints(
         {0, kPi / 12, kPi / 3, 2 * kPi / 3, 4 * kPi / 3, 1.9L * kPi},
         [](Extended a) { return 8 * std::cos(3 * a) * std::cos(a); },
         [](Extended a) { return 8 * std::cos(3 * a) * std::sin(a); }),
     {{-8, 0}, {0, 8}, {0, -8}, {6, 6}}},
    {"paint-param.png",
     gkParam,
     [](TGraphRecord& g, TDocPropsRecord& s) {
       g.Param.FormulaX = "8*cos(t)^3";
       g.Param.FormulaY = "8*sin(t)^3";
       g.LineWidth = 3;
       s.BoxedAxes = 1;
     },
     CurvePoints(
         {0, kPi / 6, kPi / 3, kPi / 2, 2 * kPi / 3, kPi, 4 * kPi / 3, 11 * kPi / 6},
         [](Extended t) { return 8 * std::pow(std::cos(t), 3); },
         [](Extended t) { return 8 * std::pow(std::sin(t), 3); }),
     {{0, 0}, {5, 5}, {-5, 5}, {-5, -5}, {5, -5}, {8, 8}}},
    {"paint-equation.png",
     gkEquation,
     [](TGraphRecord& g, TDocPropsRecord& s) {
       g.Equation.Formula = "x^2/36+y^2/16-1";
       g.LineWidth = 2;
       s.TopTitle.Shown = 1;
       s.TopTitle.Text.SetText("Ellipse");
     },
     CurvePoints(
         {0, kPi / 4, kPi / 2, 3 * kPi / 4, kPi, 5 * kPi / 4, 3 * kPi / 2, 7 * kPi / 4},
         [](Extended t) { return 6 * std::cos(t); }, [](Extended t) { return 4 * std::sin(t); }),
     {{0, 0}, {3, 0}, {0, -2}, {8, 8}, {-8, -8}, {-8, 6}}},
    {"paint-inequality.png",
     gkEquation,
     [](TGraphRecord& g, TDocPropsRecord&) {
       g.Equation.Formula = "y-sin(x)*4";
       g.Equation.Relation = 1;
       g.BrushStyle = 3;
     },
     {{0, -8}, {-6, -8}, {6, -8}, {-8, -4}},
     {{0, 8}, {-5, 8}, {5, 9}, {-8, 9}}},
    {"paint-field.png",
     gkDifField,
     [](TGraphRecord& g, TDocPropsRecord&) {
       g.DifField.Formula = "x-y";
       g.DifField.SegmentLength = 14;
     },
     {{0, 0}, {4, 4}, {-4, -4}, {-8, -8}},
     {}},
    {"paint-table.png",
     gkTable,
     [](TGraphRecord& g, TDocPropsRecord& s) {
       for (int i = 0; i < 9; ++i)
         g.TablePoints[static_cast<std::size_t>(i)] = TTablePoint{i * 2.0L - 8, (i % 3) * 3.0L - 3};
       g.TableOptions = TableSmoothedBit | (1 << TableQualityShift);
       g.PointsVisible = 1;
       g.PointStyle = 3;
       g.PointWidth = 5;
       s.LegendShown = 1;
     },
     {{-8, -3}, {-6, 0}, {-4, 3}, {-2, -3}, {0, 0}, {2, 3}, {4, -3}, {6, 0}, {8, 3}},
     {{-6, 8}, {0, 8}, {6, 8}, {-6, -8}, {0, -8}, {6, -8}}},
};

void PrintTo(const TReference& reference, std::ostream* out) {
  *out << reference.File;
}

class ReferencePicture : public ::testing::TestWithParam<TReference> {};

// Each graph kind painted as a whole document; the texts may differ slightly with the installed
// fonts, so a small share of differing pixels is allowed. That share could hide a whole thin graph, so
// where it must pass and where it must not is checked on its own. CURVELLA_UPDATE_REFERENCES=1 writes the
// pictures anew.
TEST_P(ReferencePicture, MatchesTheStoredPicture) {
  const TReference& reference = GetParam();
  TDocPropsRecord s = DefaultSettings();
  TGraphRecord graph = Graph(reference.Kind, s, clRed);
  graph.Color = 0x0000C0;
  reference.Setup(graph, s);
  TImageDocument document(s, 320, 240);
  document.Manager.SetSettings(s);
  document.Add(graph);
  ASSERT_GT(document.Manager.GetGraph(0)->PointsSize(), 0);
  document.Manager.Paint();
  const TPicture picture = CapturePicture(document.Bitmap.Canvas(), 320, 240);
  const std::string path = DataDir() + "/" + reference.File;
  if (const char* update = std::getenv("CURVELLA_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    ASSERT_TRUE(WritePng(path, picture));
  }
  const auto stored = ReadPng(path);
  ASSERT_TRUE(stored.has_value()) << path;
  EXPECT_LT(DifferingShare(*stored, picture), 0.01) << path;

  // Independently of the stored picture: the graph's colour where the curve passes, and nowhere near
  // the points far from it.
  const TGraphManager& m = document.Manager;
  const auto colourNear = [&document, &m, &graph](const TWorldPoint& p, int radius) {
    const int cx = m.XToScreen(p.X);
    const int cy = m.YToScreen(p.Y);
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if (document.Pixel(x, y) == graph.Color) return true;
    return false;
  };
  for (const TWorldPoint& p : reference.On)
    EXPECT_TRUE(colourNear(p, 3)) << "no graph at " << static_cast<double>(p.X) << ","
                                  << static_cast<double>(p.Y);
  for (const TWorldPoint& p : reference.Off)
    EXPECT_FALSE(colourNear(p, 4)) << "graph at " << static_cast<double>(p.X) << ","
                                   << static_cast<double>(p.Y);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReferencePicture, ::testing::ValuesIn(kReferences),
                         [](const ::testing::TestParamInfo<TReference>& info) {
                           std::string name = info.param.File + 6;  // without "paint-"
                           return name.substr(0, name.size() - 4);
                         });

}  // namespace paint_test
