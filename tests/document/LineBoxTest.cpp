// The palette, fill patterns, cell filling, point markers in their shapes and sizes, arrow heads and
// the output scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "document/LineBox.h"
#include "tests/common/DrawingSupport.h"

namespace {

using curvella::test::Art;
using curvella::test::InkBounds;
using curvella::test::Mismatches;

// Resets the output scale after each test.
class LineBox : public testing::Test {
 protected:
  // The output scale is shared state, so a scale set by one test must not reach the next.
  void TearDown() override { SetLineBoxScale(1, 1, 1); }
};

TEST_F(LineBox, PaletteIndexesAndColours) {
  const TColor expected[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                               0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                               0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) {
    // The fallback (-5 for the index, -1 for the colour) is never returned for the 16 palette
    // entries.
    EXPECT_EQ(ColorIndexToColor(i, -5), expected[i]);
    EXPECT_EQ(ColorToColorIndex(expected[i], -1), i);
  }
  // An index outside 0..15 returns the given fallback colour.
  EXPECT_EQ(ColorIndexToColor(16, 0x123456), 0x123456);
  EXPECT_EQ(ColorIndexToColor(-1, 0x123456), 0x123456);
  // A colour that is not in the palette returns the given fallback index.
  EXPECT_EQ(ColorToColorIndex(0x010101, 3), 3);
  EXPECT_EQ(ColorToColorIndex(clSilver, -1), 8);
  // A system colour is not matched even when the palette has an entry with the same index.
  EXPECT_EQ(ColorToColorIndex(clWindow, -1), -1);  // a system colour is not a palette colour
}

TEST_F(LineBox, BrushIndexes) {
  const TBrushStyle expected[7] = {bsSolid,     bsBDiagonal,  bsFDiagonal, bsCross,
                                   bsDiagCross, bsHorizontal, bsVertical};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(BrushIndexToStyle(i, bsClear), expected[i]);
  // Only 0..6 map to styles; any other index returns the given fallback.
  EXPECT_EQ(BrushIndexToStyle(7, bsClear), bsClear);
  EXPECT_EQ(BrushIndexToStyle(-1, bsCross), bsCross);
}

struct CornerCase {
  int X1, Y1, X2, Y2;
  TRect Filled;
};

TEST_F(LineBox, FillRectBetweenIncludesBothCorners) {
  // Both corners are inclusive and their order does not matter: (5,6)-(10,8) fills [5,11)×[6,9);
  // corners off the image are cut off at its edge, as in (-5,-5)-(2,1) giving (0,0)-(3,2).
  const CornerCase cases[] = {
      {5, 6, 10, 8, Rect(5, 6, 11, 9)}, {10, 8, 5, 6, Rect(5, 6, 11, 9)}, {10, 6, 5, 8, Rect(5, 6, 11, 9)},
      {7, 7, 7, 7, Rect(7, 7, 8, 8)},   {0, 3, 39, 3, Rect(0, 3, 40, 4)}, {-5, -5, 2, 1, Rect(0, 0, 3, 2)},
  };
  for (const CornerCase& c : cases) {
    TBitmap bitmap(40, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clBlack);
    FillRectBetween(&canvas, c.X1, c.Y1, c.X2, c.Y2);
    // The pen is left clear after the fill, so no outline is added.
    EXPECT_EQ(canvas.Pen().Style(), psClear);
    EXPECT_TRUE(
        Mismatches(canvas, Rect(0, 0, 40, 40), [&](int x, int y) { return c.Filled.Contains(x, y); }).empty())
        << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
  }
}

TEST_F(LineBox, FillRectBetweenFillsWithHatches) {
  TBitmap bitmap(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBlack);
  // Index 5 is bsHorizontal, so the filled pixels are those HatchPixel marks inside the inclusive
  // rectangle.
  canvas.Brush().SetStyle(BrushIndexToStyle(5, bsSolid));
  FillRectBetween(&canvas, 4, 4, 30, 30);
  EXPECT_TRUE(Mismatches(canvas, Rect(0, 0, 40, 40), [](int x, int y) {
                return x >= 4 && x <= 30 && y >= 4 && y <= 30 && HatchPixel(bsHorizontal, x, y);
              }).empty());
}

// Draws a marker in black at (20, 20) on a white 40 x 40 image.
TBitmap& Marker(TBitmap& bitmap, int style, int size) {
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(clBlack);
  DrawPointMarker(&canvas, 20, 20, static_cast<Byte>(style), static_cast<Byte>(size));
  return bitmap;
}

struct MarkerCase {
  int Style;
  int Size;
  std::function<bool(int, int)> Black;  // by offset from the centre
};

TEST_F(LineBox, MarkersOfLineAndFlatShapes) {
  // Both diagonals out to a in each direction.
  const auto cross = [](int a) {
    return [a](int dx, int dy) { return std::abs(dx) <= a && std::abs(dx) == std::abs(dy); };
  };
  const auto plus = [](int a) {
    return [a](int dx, int dy) { return (dy == 0 && std::abs(dx) <= a) || (dx == 0 && std::abs(dy) <= a); };
  };
  const auto frame = [](int a) {
    return [a](int dx, int dy) { return std::max(std::abs(dx), std::abs(dy)) == a; };
  };
  const auto square = [](int a) {
    return [a](int dx, int dy) { return std::abs(dx) <= a && std::abs(dy) <= a; };
  };
  const auto rhomb = [](int a) { return [a](int dx, int dy) { return std::abs(dx) + std::abs(dy) == a; }; };
  const auto diamond = [](int a) { return [a](int dx, int dy) { return std::abs(dx) + std::abs(dy) <= a; }; };
  // Size 5 gives a half-width of 2 and size 9 gives 4.
  const MarkerCase cases[] = {
      {0, 5, cross(2)},   {0, 9, cross(4)},   {1, 5, plus(2)},   {1, 9, plus(4)},  {2, 5, frame(2)},
      {2, 9, frame(4)},   {3, 5, square(2)},  {3, 9, square(4)}, {4, 5, rhomb(2)}, {4, 9, rhomb(4)},
      {5, 5, diamond(2)}, {5, 9, diamond(4)}, {3, 4, square(2)},  // an even size draws as the next odd one
  };
  for (const MarkerCase& c : cases) {
    TBitmap bitmap(40, 40);
    Marker(bitmap, c.Style, c.Size);
    EXPECT_TRUE(
        Mismatches(bitmap.Canvas(), Rect(0, 0, 40, 40), [&](int x, int y) { return c.Black(x - 20, y - 20); })
            .empty())
        << "style " << c.Style << " size " << c.Size;
  }
}

TEST_F(LineBox, MarkersOfSizeFiveLookAsDesigned) {
  const std::vector<std::vector<std::string>> expected = {
      {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}, {"..#..", "..#..", "#####", "..#..", "..#.."},
      {"#####", "#...#", "#...#", "#...#", "#####"}, {"#####", "#####", "#####", "#####", "#####"},
      {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."}, {"..#..", ".###.", "#####", ".###.", "..#.."},
  };
  for (int style = 0; style < 6; ++style) {
    TBitmap bitmap(40, 40);
    Marker(bitmap, style, 5);
    // Each shape fits exactly in the 5×5 box centred on (20, 20), with no ink outside it.
    EXPECT_EQ(Art(bitmap.Canvas(), Rect(18, 18, 23, 23)), expected[style]) << "style " << style;
    EXPECT_EQ(InkBounds(bitmap.Canvas(), Rect(0, 0, 40, 40)), Rect(18, 18, 23, 23)) << "style " << style;
  }
}

TEST_F(LineBox, CircleMarkers) {
  for (int size : {5, 9}) {
    // Half-width in whole pixels: size 5 gives 2 and size 9 gives 4.
    const int a = size / 2;
    for (int style : {6, 7}) {
      TBitmap bitmap(40, 40);
      TCanvas& canvas = Marker(bitmap, style, size).Canvas();
      EXPECT_EQ(InkBounds(canvas, Rect(0, 0, 40, 40)), Rect(20 - a, 20 - a, 21 + a, 21 + a));
      for (const TPoint& end : {Point(20 - a, 20), Point(20 + a, 20), Point(20, 20 - a), Point(20, 20 + a)}) {
        EXPECT_EQ(canvas.Pixels(end.X, end.Y), clBlack) << style << "/" << size;
      }
      EXPECT_EQ(canvas.Pixels(20 + a, 20 + a), clWhite);  // corners of the box stay free
      EXPECT_EQ(canvas.Pixels(20 - a, 20 - a), clWhite);
      // Style 7 fills the circle and style 6 draws only its ring.
      EXPECT_EQ(canvas.Pixels(20, 20), style == 7 ? clBlack : clWhite);
      // The circle is symmetric about both axes.
      EXPECT_TRUE(Mismatches(canvas, Rect(0, 0, 40, 40), [&](int x, int y) {
                    // Mirroring about 20 maps x to 40 - x; a pixel is black exactly when both of
                    // its mirror images are black.
                    return canvas.Pixels(40 - x, y) == clBlack && canvas.Pixels(x, 40 - y) == clBlack;
                  }).empty());
    }
  }
}

TEST_F(LineBox, SizeOneIsOnePixelAndUnknownStylesDrawNothing) {
  // Every style 0..9 draws one pixel at size 1, even style 9, which draws nothing at size 5.
  for (int style = 0; style < 10; ++style) {
    TBitmap bitmap(40, 40);
    Marker(bitmap, style, 1);
    EXPECT_EQ(InkBounds(bitmap.Canvas(), Rect(0, 0, 40, 40)), Rect(20, 20, 21, 21)) << style;
  }
  TBitmap bitmap(40, 40);
  Marker(bitmap, 9, 5);
  EXPECT_TRUE(InkBounds(bitmap.Canvas(), Rect(0, 0, 40, 40)).IsEmpty());
}

TEST_F(LineBox, MarkersFollowTheOutputScale) {
  SetLineBoxScale(2, 2, 3);
  TBitmap bitmap(40, 40);
  Marker(bitmap, 3, 5);  // 10 by 15: a = 5, b = 7; the pen two pixels wide
  const TRect ink = InkBounds(bitmap.Canvas(), Rect(0, 0, 40, 40));
  EXPECT_EQ(ink.Width(), 12);
  EXPECT_EQ(ink.Height(), 16);
  EXPECT_EQ(bitmap.Canvas().Pen().Width(), 2);

  // At pen scale 2 a size-1 marker is no longer a single pixel.
  TBitmap small(40, 40);
  Marker(small, 1, 1);
  EXPECT_GT(InkBounds(small.Canvas(), Rect(0, 0, 40, 40)).Width(), 1);
}

TEST_F(LineBox, TheScaleIsNeverBelowOne) {
  SetLineBoxScale(0, std::numeric_limits<Extended>::quiet_NaN(), -3);
  // Zero, NaN and a negative value are each raised to 1.
  EXPECT_EQ(LineBoxScale().P, 1);
  EXPECT_EQ(LineBoxScale().SX, 1);
  EXPECT_EQ(LineBoxScale().SY, 1);
  // Infinity is also set to 1, 0.5 is raised to 1, and 2.5 is kept.
  SetLineBoxScale(std::numeric_limits<Extended>::infinity(), 0.5L, 2.5L);
  EXPECT_EQ(LineBoxScale().P, 1);
  EXPECT_EQ(LineBoxScale().SX, 1);
  EXPECT_EQ(LineBoxScale().SY, 2.5L);
  TBitmap bitmap(40, 40);
  // Every factor is raised to 1, so the marker is the unscaled 5-pixel circle.
  SetLineBoxScale(0.2L, 0.2L, 0.2L);  // would round sizes and pen to nothing
  Marker(bitmap, 7, 5);
  EXPECT_EQ(InkBounds(bitmap.Canvas(), Rect(0, 0, 40, 40)), Rect(18, 18, 23, 23));
}

struct ArrowCase {
  int Direction;
  TPoint Base1, Base2, Beyond;
};

TEST_F(LineBox, ArrowHeads) {
  // Tip at (20, 20); direction 0 points right, with its base at x = 11 and Beyond just past the
  // tip, and the others point left, up and down.
  const ArrowCase cases[] = {
      {0, {11, 24}, {11, 16}, {21, 20}},
      {1, {29, 24}, {29, 16}, {19, 20}},
      {2, {24, 29}, {16, 29}, {20, 19}},
      {3, {24, 11}, {16, 11}, {20, 21}},
  };
  for (const ArrowCase& c : cases) {
    TBitmap bitmap(40, 40);
    TCanvas& canvas = bitmap.Canvas();
    DrawArrowHead(&canvas, false, 20, 20, c.Direction, clRed);
    EXPECT_EQ(canvas.Pixels(20, 20), clRed) << c.Direction;
    EXPECT_EQ(canvas.Pixels(c.Base1.X, c.Base1.Y), clRed) << c.Direction;
    EXPECT_EQ(canvas.Pixels(c.Base2.X, c.Base2.Y), clRed) << c.Direction;
    EXPECT_EQ(canvas.Pixels(c.Beyond.X, c.Beyond.Y), clWhite) << c.Direction;
    // Filled: the middle of the base line and a point half way to the tip.
    EXPECT_EQ(canvas.Pixels((c.Base1.X + c.Base2.X) / 2, (c.Base1.Y + c.Base2.Y) / 2), clRed) << c.Direction;
    // Half way from the base's middle to the tip is (B1 + B2 + 2·tip) / 4, with the tip at 20 on
    // both axes.
    EXPECT_EQ(canvas.Pixels((c.Base1.X + c.Base2.X + 40) / 4, (c.Base1.Y + c.Base2.Y + 40) / 4), clRed);
    const TRect ink = InkBounds(canvas, Rect(0, 0, 40, 40));
    // The head is 10 pixels along its direction (tip and nine behind it) and 9 across.
    EXPECT_EQ(ink.Width() * ink.Height(), 10 * 9) << c.Direction;
    EXPECT_EQ(canvas.BkMode(), bkTransparent);
  }
  // The arrow drawn at the output scale: 18 long and 12 wide.
  SetLineBoxScale(1, 2, 1.5L);
  TBitmap bitmap(40, 40);
  DrawArrowHead(&bitmap.Canvas(), false, 30, 20, 0, clBlack);
  // The tip is at x = 30 and the ink runs back to x = 12, 18 pixels behind it, and across y 14..26
  // around the tip's row.
  EXPECT_EQ(InkBounds(bitmap.Canvas(), Rect(0, 0, 40, 40)), Rect(12, 14, 31, 27));
}

TEST_F(LineBox, NoArrowDrawsNothingButLeavesTheBackgroundTransparent) {
  TBitmap bitmap(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.FillRect(Rect(0, 0, 1, 1));
  // Starting opaque shows that the transparent mode found afterwards was set by DrawArrowHead.
  ASSERT_EQ(canvas.BkMode(), bkOpaque);
  DrawArrowHead(&canvas, true, 20, 20, 0, clRed);
  // Direction 4 is past the four known ones and draws nothing, yet the mode is still set.
  DrawArrowHead(&canvas, false, 20, 20, 4, clRed);  // no such direction
  EXPECT_TRUE(InkBounds(canvas, Rect(0, 0, 40, 40)).IsEmpty());
  EXPECT_EQ(canvas.BkMode(), bkTransparent);
}

}  // namespace
