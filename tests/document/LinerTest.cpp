// Patterned lines: the dash patterns at width 1 and wider, the rhythm across segments, the output
// scale, solid lines, and one figure per dash on surfaces without pixels.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "document/Liner.h"
#include "tests/common/DrawingSupport.h"

namespace {

using curvella::test::Art;
using curvella::test::InkBounds;
using curvella::test::Mismatches;
using curvella::test::PointsBounds;
using curvella::test::TRecordingTarget;

// The on positions of a pattern.
std::vector<int> OnPositions(const TLinePattern& pattern) {
  std::vector<int> on;
  for (int i = 0; i < pattern.Length; ++i) {
    if (pattern.Positions[i]) on.push_back(i);
  }
  return on;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int i = first; i <= last; ++i) values.push_back(i);
  return values;
}

struct DashCase {
  int Style;
  std::function<bool(int)> On;  // whether pixel number i of a line is drawn
};

TEST(Liner, DashPatternsAtWidthOne) {
  const DashCase cases[] = {
      {1, [](int i) { return i % 32 < 24; }},
      {2, [](int i) { return i % 8 < 4; }},
      {3, [](int i) { return i % 21 < 12 || i % 21 == 16; }},
      {0, [](int) { return true; }},
      {7, [](int i) { return i % 32 < 24; }},   // above the pattern count: pattern 1
      {-2, [](int i) { return i % 32 < 24; }},  // below 0: pattern 1
  };
  for (const DashCase& c : cases) {
    TBitmap bitmap(40, 40);
    // Each line with a new liner: the pattern starts at its first end.
    const auto draw = [&](int x1, int y1, int x2, int y2) {
      TLiner liner(c.Style, 1, &bitmap.Canvas());
      liner.SetColor(clBlack);
      liner.DrawLine(x1, y1, x2, y2);
    };
    draw(0, 5, 39, 5);    // rightwards
    draw(39, 20, 0, 20);  // leftwards
    draw(30, 0, 30, 39);  // downwards
    EXPECT_TRUE(Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 40),
                           [&](int x, int y) {
                             return (y == 5 && c.On(x)) || (y == 20 && c.On(39 - x)) || (x == 30 && c.On(y));
                           })
                    .empty())
        << "style " << c.Style;
  }
}

TEST(Liner, ThePatternRunsOnAcrossTheSegmentsOfAPolyline) {
  TBitmap bitmap(40, 40);
  TLiner liner(2, 1, &bitmap.Canvas());
  liner.SetColor(clBlack);
  // An L-shaped path: 20 pixels right, then down; the corner pixel belongs to both segments.
  liner.DrawLine(5, 3, 13, 3);
  liner.DrawLine(13, 3, 25, 3);
  liner.DrawLine(25, 3, 25, 30);
  // Pixel number i along the path is on when i mod 8 < 4, as for one unbroken line.
  EXPECT_TRUE(Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 40), [](int x, int y) {
                if (y == 3 && x >= 5 && x <= 25) return (x - 5) % 8 < 4;
                if (x == 25 && y > 3 && y <= 30) return (20 + y - 3) % 8 < 4;
                return false;
              }).empty());
  EXPECT_EQ(liner.Phase(), (20 + 27) % 8);
}

TEST(Liner, ZeroLengthLines) {
  TBitmap bitmap(20, 20);
  TLiner pattern(1, 1, &bitmap.Canvas());
  pattern.SetColor(clBlack);
  pattern.DrawLine(0, 0, 4, 0);
  const std::int64_t phase = pattern.Phase();
  pattern.DrawLine(9, 9, 9, 9);  // a pattern draws nothing and keeps its phase
  EXPECT_EQ(pattern.Phase(), phase);
  EXPECT_EQ(bitmap.Canvas().Pixels(9, 9), clWhite);

  TRecordingTarget target;  // a solid line still reaches the canvas
  TCanvas canvas(&target);
  TLiner solid(0, 3, &canvas);
  solid.DrawLine(10, 15, 10, 15);
  ASSERT_EQ(target.Count("polyline"), 1);
  EXPECT_EQ(target.Calls[0].Points, (std::vector<TPoint>{{10, 15}, {10, 15}}));
  EXPECT_EQ(target.Calls[0].State.Pen.Width, 3);
}

TEST(Liner, WidthThreeDashesCoverTheirFullLength) {
  TBitmap bitmap(40, 40);
  TLiner liner(1, 3, &bitmap.Canvas());
  liner.SetColor(clBlack);
  EXPECT_EQ(OnPositions(liner.WorkingPattern()), Range(1, 22));
  liner.DrawLine(0, 10, 39, 10);
  // Dashes of 24 pixels, 3 rows thick, with gaps of 8: columns 0..23 and 32..39.
  EXPECT_TRUE(Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 40), [](int x, int y) {
                return y >= 9 && y <= 11 && x % 32 < 24;
              }).empty());
}

TEST(Liner, WideShortDashesShrinkToOneSquare) {
  TBitmap bitmap(40, 12);
  TLiner liner(2, 4, &bitmap.Canvas());
  liner.SetColor(clBlack);
  EXPECT_EQ(OnPositions(liner.WorkingPattern()), std::vector<int>{1});
  liner.DrawLine(0, 5, 39, 5);
  // A 4 x 4 square at pixels 1, 9, ..., 33: columns x - 2 .. x + 1, rows 3..6.
  EXPECT_TRUE(Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 12), [](int x, int y) {
                return y >= 3 && y <= 6 && (x + 1) % 8 < 4 && x <= 34;
              }).empty());
}

struct AdjustCase {
  int Style;
  int Width;
  std::vector<int> On;
};

TEST(Liner, PatternsAreAdjustedToTheWidth) {
  std::vector<int> style3Width3 = Range(1, 10);
  style3Width3.push_back(16);
  const AdjustCase cases[] = {
      {1, 1, Range(0, 23)},
      {1, 2, Range(0, 22)},
      {1, 3, Range(1, 22)},
      {1, 5, Range(1, 20)},  // 2..21, moved down to start at 1
      {2, 2, Range(0, 2)},
      {2, 3, std::vector<int>{1, 2}},
      {2, 4, std::vector<int>{1}},
      {2, 9, std::vector<int>{1}},
      {3, 3, style3Width3},
      {3, 7, std::vector<int>{1, 2, 3, 4, 5, 6, 14}},  // 3..8 and 16, moved down by 2
      {1, 0, Range(0, 23)},                            // widths below 1 draw as 1
  };
  for (const AdjustCase& c : cases) {
    TBitmap bitmap(4, 4);
    TLiner liner(c.Style, c.Width, &bitmap.Canvas());
    EXPECT_EQ(OnPositions(liner.WorkingPattern()), c.On) << "style " << c.Style << " width " << c.Width;
  }
}

TEST(Liner, PatternScaleStretchesEachPosition) {
  SetPatternScale(2);
  TBitmap bitmap(40, 4);
  TLiner liner(2, 1, &bitmap.Canvas());
  liner.SetColor(clBlack);
  liner.DrawLine(0, 1, 39, 1);
  EXPECT_EQ(liner.Phase(), 39 % 16);
  SetPatternScale(1);
  EXPECT_TRUE(Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 4), [](int x, int y) {
                return y == 1 && x % 16 < 8;
              }).empty());

  SetPatternScale(0);  // never below 1: no division by zero
  EXPECT_EQ(PatternScale(), 1);
  SetPatternScale(-4);
  EXPECT_EQ(PatternScale(), 1);
}

TEST(Liner, SolidLinesWithAndWithoutSquareEnds) {
  TBitmap bitmap(30, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(clRed);
  {
    TLiner liner(0, 1, &canvas);
    liner.SetColor(clBlack);
    liner.DrawLine(2, 2, 8, 2);  // square ends: both end pixels
    liner.SetSquareCaps(false);
    liner.DrawLine(2, 4, 8, 4);  // the canvas pen: the last pixel left out
  }
  EXPECT_EQ(Art(canvas, Rect(0, 2, 10, 5)),
            (std::vector<std::string>{"..#######.", "..........", "..######.."}));
  EXPECT_EQ(canvas.Pen().Color(), clBlack);  // the solid style draws with the liner's colour as pen colour

  TLiner wide(0, 3, &canvas);
  EXPECT_EQ(canvas.Pen().Width(), 3);
  wide.SetColor(clBlack);
  wide.DrawLine(12, 10, 20, 10);
  EXPECT_EQ(InkBounds(canvas, Rect(10, 6, 30, 20)), Rect(11, 9, 22, 12));
  EXPECT_EQ(canvas.Pen().Width(), 3);  // the pen as it was before the line
}

TEST(Liner, DrawPatternLineUsesThePenColourAndLeavesTheBackgroundTransparent) {
  TBitmap bitmap(40, 10);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(clBlue);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 1, 1));
  ASSERT_EQ(canvas.BkMode(), bkOpaque);
  DrawPatternLine(0, 5, 39, 5, &canvas, 2, 2);
  EXPECT_EQ(canvas.BkMode(), bkTransparent);
  EXPECT_EQ(canvas.Pixels(1, 5), clBlue);
  EXPECT_EQ(canvas.Pixels(6, 5), clWhite);
  EXPECT_EQ(canvas.Brush().Color(), clBlue);  // a pattern fills with the brush
}

TEST(Liner, LinesFarBeyondTheCanvasAreCutButKeepTheirPhase) {
  TBitmap bitmap(40, 10);
  TLiner liner(1, 3, &bitmap.Canvas());
  liner.SetColor(clBlack);
  liner.DrawLine(-2000000000, 5, 2000000000, 5);
  // Pixel number i is at x = i - 2000000000; it is on when i mod 32 lies in 1..22 (width 3).
  EXPECT_EQ(liner.Phase(), 4000000000LL % 32);
  EXPECT_TRUE(Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 10), [](int x, int y) {
                const long long i = x + 2000000000LL;
                // Squares of pixels i with i mod 32 in 1..22 cover i mod 32 in 0..23.
                return y >= 4 && y <= 6 && i % 32 < 24;
              }).empty());
}

TEST(Liner, TheClipLimitsPatternPixels) {
  TBitmap bitmap(40, 10);
  TCanvas& canvas = bitmap.Canvas();
  canvas.IntersectClipRect(Rect(10, 0, 20, 10));
  TLiner liner(1, 1, &canvas);
  liner.SetColor(clBlack);
  liner.DrawLine(0, 5, 39, 5);
  canvas.SetClipRegion(std::nullopt);
  EXPECT_EQ(InkBounds(canvas, Rect(0, 0, 40, 10)), Rect(10, 5, 20, 6));
}

TEST(Liner, SurfacesWithoutPixelsGetOneFigurePerDash) {
  TRecordingTarget target;
  TCanvas canvas(&target);
  TLiner liner(1, 1, &canvas);
  liner.SetColor(clRed);
  liner.DrawLine(0, 0, 99, 0);  // dashes at 0..23, 32..55, 64..87, 96..99
  ASSERT_EQ(target.Count("polygon"), 4);
  EXPECT_EQ(target.Count("pixel"), 0);
  EXPECT_EQ(target.Count("fill"), 0);
  EXPECT_EQ(PointsBounds(target.Calls[0].Points), Rect(0, 0, 24, 1));
  EXPECT_EQ(PointsBounds(target.Calls[3].Points), Rect(96, 0, 100, 1));
  EXPECT_EQ(target.Calls[0].State.Brush.Color, clRed);
  EXPECT_EQ(target.Calls[0].State.Pen.Style, psClear);
  EXPECT_EQ(canvas.Pen().Style(), psSolid);  // the pen is given back

  // Wider dashes: the squares of the first and last pixel and what lies between.
  target.Calls.clear();
  TLiner wide(1, 3, &canvas);
  wide.DrawLine(10, 50, 10, 150);
  ASSERT_EQ(target.Count("polygon"), 4);
  EXPECT_EQ(PointsBounds(target.Calls[0].Points), Rect(9, 50, 12, 74));  // pixels 51..72 and their squares

  // A diagonal dash is one six-sided figure.
  target.Calls.clear();
  TLiner diagonal(1, 3, &canvas);
  diagonal.DrawLine(100, 100, 130, 130);
  ASSERT_GE(target.Count("polygon"), 1);
  EXPECT_EQ(target.Calls[0].Points.size(), 6u);
  EXPECT_EQ(PointsBounds(target.Calls[0].Points), Rect(100, 100, 124, 124));
}

}  // namespace
