// The canvas on images: pixel geometry of lines and figures, pen modes, hatches, clipping, text,
// pixels, colours and fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "tests/common/DrawingSupport.h"

namespace {

// Art's rows run from top to bottom minus one, one character per column from left to right minus
// one; in the expectations below '#' is black, 'o' red and '.' white, so Art(canvas, 0, 0, 8, 4)
// gives four strings of eight characters.
std::vector<std::string> Art(TCanvas& canvas, int left, int top, int right, int bottom) {
  return curvella::test::Art(canvas, TRect{left, top, right, bottom});
}

// Counts the pixels of the half-open area whose colour differs from clWhite; the callers keep the
// area inside the image, so every pixel counted is one the canvas holds.
int CountNonWhite(TCanvas& canvas, const TRect& area) {
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y) {
    // The comparison adds 1 or 0, so a pixel of any colour but white counts once.
    for (int x = area.Left; x < area.Right; ++x) count += canvas.Pixels(x, y) != clWhite;
  }
  return count;
}

// The smallest rectangle holding every pixel that is not white; empty when there is none.
TRect InkBounds(TCanvas& canvas) {
  // Only the clip rectangle is searched: pixels outside the clip cannot be read.
  return curvella::test::InkBounds(canvas, canvas.ClipRect());
}

// The two ends of one line; the first is drawn, the second is left out.
struct LineCase {
  TPoint from, to;
};

// Each case starts at (20, 20) and reaches 7 pixels out, so the drawn pixels are steps 0 to 6 and
// the end itself is step 7.
TEST(Canvas, LinesLeaveOutTheirLastPixel) {
  // Horizontal, vertical and diagonal lines in all eight directions, from the middle of the image.
  const LineCase cases[] = {{{20, 20}, {27, 20}}, {{20, 20}, {13, 20}}, {{20, 20}, {20, 27}},
                            {{20, 20}, {20, 13}}, {{20, 20}, {27, 27}}, {{20, 20}, {13, 13}},
                            {{20, 20}, {27, 13}}, {{20, 20}, {13, 27}}};
  for (const LineCase& c : cases) {
    TBitmap bitmap(40, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.MoveTo(c.from.X, c.from.Y);
    canvas.LineTo(c.to.X, c.to.Y);
    // The sign of the step in x: towards 27 gives 1 - 0 = 1, towards 13 gives 0 - 1 = -1, and an
    // equal x gives 0.
    const int dx = (c.to.X > c.from.X) - (c.to.X < c.from.X);
    const int dy = (c.to.Y > c.from.Y) - (c.to.Y < c.from.Y);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(canvas.Pixels(c.from.X + i * dx, c.from.Y + i * dy), clBlack)
          << "step " << i << " to " << c.to.X << "," << c.to.Y;
    }
    // The end point is the one pixel a line leaves out.
    EXPECT_EQ(canvas.Pixels(c.to.X, c.to.Y), clWhite) << c.to.X << "," << c.to.Y;
    // Exactly 7 pixels means nothing beyond the stepped pixels was touched.
    EXPECT_EQ(CountNonWhite(canvas, canvas.ClipRect()), 7);
    // The pen moves to the end point even though that pixel stays undrawn.
    EXPECT_EQ(canvas.PenPos(), c.to);
  }
}

// From (0, 0) to (6, 2) x changes by 6 and y by 2, so every column gets one pixel and the row
// changes twice: columns 0 to 1 on row 0, 2 to 4 on row 1, 5 on row 2; column 6, the end, is left
// out.
TEST(Canvas, SlopedLinesStepAlongTheLongerAxis) {
  TBitmap bitmap(8, 4);
  TCanvas& canvas = bitmap.Canvas();
  canvas.MoveTo(0, 0);
  canvas.LineTo(6, 2);
  const std::vector<std::string> expected = {"##......", "..###...", ".....#..", "........"};
  EXPECT_EQ(Art(canvas, 0, 0, 8, 4), expected);
  // The steep line runs upwards from (2, 6) to (0, 0): one pixel per row, the start on row 6
  // drawn, the end on row 0 left out.
  TBitmap steep(4, 8);
  steep.Canvas().MoveTo(2, 6);
  steep.Canvas().LineTo(0, 0);
  const std::vector<std::string> upwards = {"....", "#...", ".#..", ".#..", ".#..", "..#.", "..#.", "...."};
  EXPECT_EQ(Art(steep.Canvas(), 0, 0, 4, 8), upwards);
}

// Clipping must not shift a line: the pixels inside a small image have to equal those of the same
// line drawn wholly inside an image large enough to hold both ends.
TEST(Canvas, LinesFarOutsideTheImageKeepTheirPixels) {
  // The same lines on a small image (mostly outside it) and on a large one (wholly inside).
  const LineCase cases[] = {{{-150, -40}, {190, 90}}, {{75, -170}, {-20, 60}}, {{-60, 30}, {100, 12}}};
  for (const LineCase& c : cases) {
    TBitmap small(40, 40), large(400, 400);
    small.Canvas().MoveTo(c.from.X, c.from.Y);
    small.Canvas().LineTo(c.to.X, c.to.Y);
    // The shift of 180 puts every end of the cases inside the 400 x 400 image, e.g. (-150, -40)
    // becomes (30, 140) and (190, 90) becomes (370, 270).
    large.Canvas().MoveTo(c.from.X + 180, c.from.Y + 180);
    large.Canvas().LineTo(c.to.X + 180, c.to.Y + 180);
    // More than 10 pixels shows the line really crosses the small image, so the comparison below
    // is not vacuous.
    EXPECT_GT(CountNonWhite(small.Canvas(), Rect(0, 0, 40, 40)), 10);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(small.Canvas().Pixels(x, y), large.Canvas().Pixels(x + 180, y + 180)) << x << "," << y;
      }
    }
  }
  // Ends at the far limits of the coordinates are cut, not walked.
  TBitmap bitmap(40, 40);
  // Ends two billion pixels out: stepping each pixel would take billions of steps, so the line has
  // to be cut to the image first.
  bitmap.Canvas().MoveTo(-2000000000, -1000000000);
  bitmap.Canvas().LineTo(2000000000, 1000000019);
  // The line changes more in x than in y, so it has one pixel in each of the 40 columns: 40 in
  // all.
  EXPECT_EQ(CountNonWhite(bitmap.Canvas(), Rect(0, 0, 40, 40)), 40);
}

// The dash pattern goes on across the polyline's corner instead of starting again: from 0 to 32,
// pixels 0 to 17 are on, 18 to 23 off and 24 to 32 on, and the end at 33 is left out.
TEST(Canvas, StyledLinesRunTheirStyleOnAcrossAPolyline) {
  TBitmap bitmap(40, 3);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetStyle(psDash);  // 18 on, 6 off
  const TPoint points[] = {{0, 1}, {10, 1}, {33, 1}};
  canvas.Polyline(points);
  EXPECT_EQ(Art(canvas, 0, 1, 40, 2), std::vector<std::string>{"##################......#########......."});
  // With an opaque background the gaps take the background colour.
  canvas.Pen().SetStyle(psDot);
  // With the dotted pen, dots of 3 alternate with gaps of 3, and an opaque background paints the
  // gaps red: 0 to 2 black, 3 to 5 red, up to pixel 12, with 13 left out.
  canvas.SetBkMode(bkOpaque);
  canvas.SetBkColor(clRed);
  canvas.MoveTo(0, 2);
  canvas.LineTo(13, 2);
  EXPECT_EQ(Art(canvas, 0, 2, 14, 3), std::vector<std::string>{"###ooo###ooo#."});
}

// The corner (6, 1) is drawn even though the first segment leaves it out, because the second
// segment starts there; only the final point (6, 5) stays empty.
TEST(Canvas, PolylineIsContinuousAndLeavesOutOnlyTheLastPoint) {
  TBitmap bitmap(10, 6);
  TCanvas& canvas = bitmap.Canvas();
  const TPoint points[] = {{1, 1}, {6, 1}, {6, 5}};
  canvas.Polyline(points);
  const std::vector<std::string> expected = {"..........", ".######...", "......#...",
                                             "......#...", "......#...", ".........."};
  EXPECT_EQ(Art(canvas, 0, 0, 10, 6), expected);
}

// A square cap adds the end pixel: from 2 to 8 gives 7 pixels, not 6.
TEST(Canvas, SquareCapsIncludeBothEnds) {
  TBitmap bitmap(12, 3);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetCap(pcSquare);
  canvas.MoveTo(2, 1);
  canvas.LineTo(8, 1);
  EXPECT_EQ(Art(canvas, 0, 1, 12, 2), std::vector<std::string>{"..#######..."});
}

// Many separate lines given at once set the pixels those lines set drawn one after the other with
// MoveTo and LineTo (and SetPixels of their last points), whatever the pen (widths, styles, modes,
// caps), the background and the clip: random lines inside, across and far outside the image,
// zero-length and repeated ones.
TEST(Canvas, LinesAtOnceSetThePixelsOfTheLinesOneByOne) {
  // A fixed seed makes a failing trial repeatable by its traced number.
  std::mt19937 random(7);
  constexpr int kSide = 60;
  // A value in [-reach, reach] around the middle of the image; a reach of 400 puts ends far
  // outside the 60-pixel image.
  const auto coordinate = [&](int reach) {
    return static_cast<int>(random() % (2 * reach + 1)) - reach + kSide / 2;
  };
  // Solid appears twice so solid pens are drawn in two of the six style slots.
  const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDotDot, psSolid, psClear};
  const TPenMode modes[] = {pmCopy, pmXor, pmNot};
  int trialsDrawn = 0;
  // Each trial mixes the settings by its number: width 1 to 3 from trial % 3, the style changing
  // every 3 trials, the mode every 12, square caps every fifth trial, an opaque background on odd
  // trials and a clip every fourth.
  for (int trial = 0; trial < 180; ++trial) {
    SCOPED_TRACE(trial);
    TBitmap apart(kSide, kSide);
    TBitmap joined(kSide, kSide);
    std::vector<TPoint> ends;
    // The count is even, from 2 to 80, so the ends pair off into whole lines.
    for (int i = 0, count = 2 * (1 + static_cast<int>(random() % 40)); i < count; ++i) {
      // Index 0 and each multiple of 7 reach 400, other multiples of 3 reach 40, the rest 12: i =
      // 0 gives 400, i = 3 gives 40, i = 1 gives 12.
      const int reach = i % 7 == 0 ? 400 : i % 3 == 0 ? 40 : 12;
      ends.push_back(TPoint{coordinate(reach), coordinate(reach)});
    }
    // As the count is even, the four extra ends form two more lines: ends[0] to ends[1], the first
    // line again, and ends[2] to ends[2], a line of no length.
    ends.push_back(ends[0]);  // a line again, and one of no length
    ends.push_back(ends[1]);
    ends.push_back(ends[2]);
    ends.push_back(ends[2]);
    for (TBitmap* bitmap : {&apart, &joined}) {
      TCanvas& canvas = bitmap->Canvas();
      // Half of the image is green so the inverting modes act on two different backgrounds.
      canvas.Brush().SetColor(static_cast<TColor>(0x30A050));
      canvas.FillRect(TRect{0, 0, kSide, kSide / 2});
      canvas.Pen().SetColor(static_cast<TColor>(0x0000FF + 0x1000 * (trial % 7)));
      canvas.Pen().SetWidth(1 + trial % 3);
      canvas.Pen().SetStyle(styles[trial / 3 % 6]);
      canvas.Pen().SetMode(modes[trial / 12 % 3]);
      if (trial % 5 == 4) canvas.Pen().SetCap(pcSquare);
      canvas.SetBkMode(trial % 2 ? bkOpaque : bkTransparent);
      canvas.SetBkColor(clYellow);
      // Both canvases get the same settings, so any difference comes from Lines alone.
      if (trial % 4 == 3) canvas.IntersectClipRect(TRect{7, 5, 45, 52});
    }
    // Every other trial sets the pixel each line leaves out, in the pen colour.
    const bool lastPixels = trial / 2 % 2 == 1;
    // Stepping by pairs, i + 1 < size stops before a lone end could be read.
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
      apart.Canvas().MoveTo(ends[i].X, ends[i].Y);
      apart.Canvas().LineTo(ends[i + 1].X, ends[i + 1].Y);
      if (lastPixels) apart.Canvas().SetPixels(ends[i + 1].X, ends[i + 1].Y, apart.Canvas().Pen().Color());
    }
    joined.Canvas().Lines(ends, lastPixels);
    // Drawn together or apart, the pen ends at the last line's end.
    EXPECT_EQ(joined.Canvas().PenPos(), apart.Canvas().PenPos());
    int differing = 0;
    int drawn = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        differing += apart.Canvas().Pixels(x, y) != joined.Canvas().Pixels(x, y);
        // Measured against the image as filled before any line, to tell whether the trial drew
        // anything.
        drawn += apart.Canvas().Pixels(x, y) != (y < kSide / 2 ? static_cast<TColor>(0x30A050) : clWhite);
      }
    }
    // Clear pens and lines inverted back leave nothing; counting the trials that did draw shows
    // the equality below is not met only by blank images.
    trialsDrawn += drawn > 0;  // inverting lines drawn twice may leave nothing
    ASSERT_EQ(differing, 0);
  }
  // More than 140 of the 180 trials must have left visible pixels.
  EXPECT_GT(trialsDrawn, 140);
}

// Pixels given at once are set as one by one: inside, outside the image and outside the clip.
TEST(Canvas, PixelsAtOnceAsOneByOne) {
  TBitmap apart(20, 20);
  TBitmap joined(20, 20);
  // (5, 7) repeats, (-1, 3) and (3, 20) lie outside the image, (19, 19) outside the clip; the red
  // pixels left are (0, 0), (5, 7), (12, 2) and (2, 12).
  const std::vector<TPoint> points = {{0, 0}, {19, 19}, {5, 7}, {5, 7}, {-1, 3}, {3, 20}, {12, 2}, {2, 12}};
  for (TBitmap* bitmap : {&apart, &joined}) {
    // Under xor the repeated (5, 7) would vanish; the count of 4 shows the second write sets red
    // again.
    bitmap->Canvas().Pen().SetMode(pmXor);  // pixels ignore the pen mode
    bitmap->Canvas().IntersectClipRect(TRect{0, 0, 18, 20});
  }
  for (const TPoint& p : points) apart.Canvas().SetPixels(p.X, p.Y, clRed);
  joined.Canvas().SetPixels(points, clRed);
  int red = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(joined.Canvas().Pixels(x, y), apart.Canvas().Pixels(x, y)) << x << "," << y;
      red += joined.Canvas().Pixels(x, y) == clRed;
    }
  }
  EXPECT_EQ(red, 4);  // (19, 19) lies outside the clip
}

TEST(Canvas, RectangleOutlineExcludesRightAndBottom) {
  TBitmap bitmap(10, 8);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clRed);
  // The corners are put in order to (1, 1, 7, 6): the outline runs over columns 1 to 6 and rows 1
  // to 5, and the red fill lies inside it.
  canvas.Rectangle(7, 6, 1, 1);  // corners in any order
  const std::vector<std::string> expected = {"..........", ".######...", ".#oooo#...", ".#oooo#...",
                                             ".#oooo#...", ".######...", "..........", ".........."};
  EXPECT_EQ(Art(canvas, 0, 0, 10, 8), expected);
}

// Without a pen, a rectangle fills one pixel less on the right and bottom than FillRect of the
// same corners: (1, 1, 5, 4) fills columns 1 to 3 and rows 1 to 2.
TEST(Canvas, RectangleWithoutPenFillsOnePixelLessEachWay) {
  TBitmap bitmap(8, 6);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetStyle(psClear);
  canvas.Brush().SetColor(clBlack);
  canvas.Rectangle(1, 1, 5, 4);
  const std::vector<std::string> expected = {"........", ".###....", ".###....",
                                             "........", "........", "........"};
  EXPECT_EQ(Art(canvas, 0, 0, 8, 6), expected);
}

TEST(Canvas, FillRectCoversLeftTopToRightBottomExclusive) {
  TBitmap bitmap(8, 5);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBlack);
  canvas.Pen().SetMode(pmNot);  // a fill copies whatever the pen mode
  // Right and bottom are exclusive: columns 2 to 5, rows 1 to 2.
  canvas.FillRect(Rect(2, 1, 6, 3));
  // A rectangle of zero width draws nothing.
  canvas.FillRect(Rect(7, 4, 7, 5));  // empty
  const std::vector<std::string> expected = {"........", "..####..", "..####..", "........", "........"};
  EXPECT_EQ(Art(canvas, 0, 0, 8, 5), expected);
}

// Unlike a polyline, the outline closes back to the first vertex and every vertex is drawn; the
// fill takes the pixels inside.
TEST(Canvas, PolygonIsOutlinedThroughItsVerticesAndFilled) {
  TBitmap bitmap(9, 9);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clRed);
  const TPoint diamond[] = {{1, 4}, {4, 1}, {7, 4}, {4, 7}};
  canvas.Polygon(diamond);
  const std::vector<std::string> expected = {".........", "....#....", "...#o#...", "..#ooo#..", ".#ooooo#.",
                                             "..#ooo#..", "...#o#...", "....#....", "........."};
  EXPECT_EQ(Art(canvas, 0, 0, 9, 9), expected);
}

// The ellipse's box is half-open like FillRect's: its ink spans exactly the box, touching each
// side at the middle but not the corners.
TEST(Canvas, EllipseStaysInsideItsBoxAndTouchesItsSides) {
  TBitmap bitmap(20, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.Ellipse(3, 4, 14, 13);  // columns 3..13, rows 4..12
  EXPECT_EQ(InkBounds(canvas), Rect(3, 4, 14, 13));
  EXPECT_EQ(canvas.Pixels(3, 8), clBlack);
  EXPECT_EQ(canvas.Pixels(13, 8), clBlack);
  EXPECT_EQ(canvas.Pixels(8, 4), clBlack);
  EXPECT_EQ(canvas.Pixels(8, 12), clBlack);
  EXPECT_EQ(canvas.Pixels(8, 8), clWhite);  // hollow
  EXPECT_EQ(canvas.Pixels(3, 4), clWhite);  // corners lie outside
}

// A 5 x 5 filled circle and a 4 x 4 hollow one: the expectations show each left-right and
// top-bottom symmetric, with no doubled outline pixels.
TEST(Canvas, EllipsesAreSymmetricAndTouchEachOutlinePixelOnce) {
  TBitmap bitmap(20, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clRed);
  canvas.Ellipse(2, 2, 7, 7);
  canvas.Brush().SetStyle(bsClear);
  canvas.Ellipse(9, 2, 13, 6);
  const std::vector<std::string> expected = {".###....##.", "#ooo#..#..#", "#ooo#..#..#", "#ooo#...##.",
                                             ".###......."};
  EXPECT_EQ(Art(canvas, 2, 2, 13, 7), expected);
  // Without a pen the fill is one pixel smaller each way.
  canvas.Pen().SetStyle(psClear);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clBlack);
  canvas.Ellipse(14, 10, 20, 16);
  EXPECT_EQ(InkBounds(canvas), Rect(2, 2, 19, 15));
  // Inverted twice, an outline leaves no trace.
  TBitmap other(30, 30);
  other.Canvas().Pen().SetMode(pmNot);
  other.Canvas().Brush().SetStyle(bsClear);
  other.Canvas().Ellipse(3, 5, 27, 22);
  // More than 40 changed pixels shows the first outline was drawn.
  EXPECT_GT(CountNonWhite(other.Canvas(), Rect(0, 0, 30, 30)), 40);
  other.Canvas().Ellipse(3, 5, 27, 22);
  // Nothing left after the second inversion means no pixel was inverted twice within either
  // drawing.
  EXPECT_EQ(CountNonWhite(other.Canvas(), Rect(0, 0, 30, 30)), 0);
}

TEST(Canvas, HugeEllipsesDrawOnlyWhatShows) {
  TBitmap bitmap(40, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetStyle(bsClear);
  // A circle of radius 100000 whose top passes through row 10.
  canvas.Ellipse(20 - 100000, 10, 20 + 100001, 200011);
  EXPECT_EQ(Art(canvas, 0, 10, 40, 11), std::vector<std::string>{std::string(40, '#')});
  EXPECT_EQ(CountNonWhite(canvas, Rect(0, 0, 40, 40)), 40);
}

// The left half is coloured so inversion shows on two backgrounds; the hollow brush leaves the
// inside alone.
TEST(Canvas, InvertingTwiceRestoresThePicture) {
  TBitmap bitmap(20, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(RGBColor(0x12, 0x34, 0x56));
  canvas.FillRect(Rect(0, 0, 10, 20));
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetStyle(psDot);
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(3, 3, 17, 15);
  // Dots of 3 pixels from the top left corner clockwise round the outline.
  for (int x = 3; x < 17; ++x) {
    const TColor below = x < 10 ? RGBColor(0x12, 0x34, 0x56) : clWhite;
    // Inverting a colour gives 0xFFFFFF minus it; x = 3 to 5 lie on a dot, 6 to 8 in a gap, and so
    // on.
    EXPECT_EQ(canvas.Pixels(x, 3), (x - 3) % 6 < 3 ? 0xFFFFFF - below : below) << x;
  }
  // The count goes on round the corner: (16, 3) is step 13 and (16, 4) step 14, both inside a dot
  // (13 % 6 and 14 % 6 below 3), while (16, 5) is step 15, a gap.
  EXPECT_EQ(canvas.Pixels(16, 4), clBlack);
  EXPECT_EQ(canvas.Pixels(16, 5), clWhite);
  EXPECT_EQ(canvas.Pixels(8, 8), RGBColor(0x12, 0x34, 0x56));  // hollow inside untouched
  // The same dotted outline inverted again restores every pixel of both halves.
  canvas.Rectangle(3, 3, 17, 15);
  EXPECT_EQ(CountNonWhite(canvas, Rect(10, 0, 20, 20)), 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(canvas.Pixels(x, y), RGBColor(0x12, 0x34, 0x56)) << x << "," << y;
  }
}

TEST(Canvas, ExclusiveOrMixesThePenColourIn) {
  TBitmap bitmap(10, 3);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetMode(pmXor);
  canvas.Pen().SetColor(RGBColor(0xFF, 0x00, 0x0F));
  canvas.MoveTo(0, 1);
  canvas.LineTo(5, 1);
  // Xor of white with (FF, 00, 0F) gives (00, FF, F0); xoring the same line again gives white
  // back.
  EXPECT_EQ(canvas.Pixels(2, 1), RGBColor(0x00, 0xFF, 0xF0));
  canvas.MoveTo(0, 1);
  canvas.LineTo(5, 1);
  EXPECT_EQ(canvas.Pixels(2, 1), clWhite);
}

// A hatch's pixel depends on its place relative to the brush origin, not on the corner of the
// rectangle being filled.
TEST(Canvas, HatchesAreAlignedToTheDevice) {
  const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  for (TBrushStyle style : hatches) {
    TBitmap bitmap(40, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clBlack);
    canvas.Brush().SetStyle(style);
    canvas.SetBrushOrigin(Point(3, 5));
    // Two fills at different offsets continue the same device-wide pattern.
    canvas.FillRect(Rect(1, 2, 20, 21));
    canvas.FillRect(Rect(20, 21, 37, 39));
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool inside = Rect(1, 2, 20, 21).Contains(x, y) || Rect(20, 21, 37, 39).Contains(x, y);
        // The pattern is read at the pixel's offset from the origin (3, 5), the same for both
        // rectangles.
        const bool hatch = inside && HatchPixel(style, x - 3, y - 5);
        ASSERT_EQ(canvas.Pixels(x, y), hatch ? clBlack : clWhite)
            << "style " << int(style) << " at " << x << "," << y;
      }
    }
  }
}

TEST(Canvas, HatchPatterns) {
  EXPECT_TRUE(HatchPixel(bsHorizontal, 5, 0));
  EXPECT_FALSE(HatchPixel(bsHorizontal, 0, 1));
  EXPECT_TRUE(HatchPixel(bsVertical, 0, 6));
  EXPECT_TRUE(HatchPixel(bsFDiagonal, 3, 3));  // "\"
  EXPECT_TRUE(HatchPixel(bsBDiagonal, 2, 5));  // "/"
  EXPECT_FALSE(HatchPixel(bsBDiagonal, 3, 3));
  EXPECT_TRUE(HatchPixel(bsCross, 0, 4));
  EXPECT_TRUE(HatchPixel(bsDiagCross, 1, 6));
  // A negative coordinate still gives a hatch pixel: the pattern repeats instead of ending at 0.
  EXPECT_TRUE(HatchPixel(bsHorizontal, 4, -8));  // repeats in both directions
}

TEST(Canvas, HatchGapsShowTheBackgroundOnlyWhenOpaque) {
  TBitmap bitmap(16, 16);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBlack);
  canvas.Brush().SetStyle(bsHorizontal);
  canvas.FillRect(Rect(0, 0, 16, 8));
  // A hatched brush that takes effect sets a transparent background, so the gaps keep the white
  // below.
  EXPECT_EQ(canvas.BkMode(), bkTransparent);  // a hatched brush in use makes the background transparent
  EXPECT_EQ(canvas.Pixels(4, 3), clWhite);
  canvas.SetBkMode(bkOpaque);
  canvas.SetBkColor(clRed);
  canvas.FillRect(Rect(0, 8, 16, 16));
  // Row 8 falls on a hatch line, row 11 in a gap, which the opaque background paints red.
  EXPECT_EQ(canvas.Pixels(4, 8), clBlack);
  EXPECT_EQ(canvas.Pixels(4, 11), clRed);
}

// FillRects sets the pixels that FillRect sets filling the rectangles one after the other: every brush,
// brush origins, an opaque background, a clip, and rectangles that overlap, touch, lie partly or wholly
// outside the image, are empty or turned round.
TEST(Canvas, FillRectsSetsThePixelsOfFillRectInTurn) {
  std::mt19937 random(7);
  const auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const TBrushStyle styles[] = {bsSolid,     bsClear,     bsHorizontal, bsVertical,
                                bsFDiagonal, bsBDiagonal, bsCross,      bsDiagCross};
  // Origins with negative parts test that the pattern wraps the same way in both calls.
  const TPoint origins[] = {{0, 0}, {3, 5}, {-2, 7}, {13, -11}};
  for (TBrushStyle style : styles) {
    for (const TPoint origin : origins) {
      for (int variant = 0; variant < 3; ++variant) {
        std::vector<TRect> rects;
        for (int i = 0; i < 40; ++i) {
          const int left = between(-10, 45);
          const int top = between(-10, 35);
          // Width and height may be from -3 upwards, so some rectangles are empty or turned round.
          rects.push_back(TRect{left, top, left + between(-3, 12), top + between(-3, 20)});
        }
        // A rectangle wholly outside the image must draw nothing in either way.
        rects.push_back(TRect{-100, -100, 100, -50});
        TBitmap one(40, 30);
        TBitmap each(40, 30);
        for (TBitmap* bitmap : {&one, &each}) {
          TCanvas& canvas = bitmap->Canvas();
          canvas.Brush().SetColor(RGBColor(0x10, 0x80, 0xC0));
          canvas.Brush().SetStyle(style);
          canvas.SetBrushOrigin(origin);
          // An empty fill puts the brush into effect first; otherwise that first fill would reset
          // the background set just below, as the next test shows.
          canvas.FillRect(Rect(0, 0, 0, 0));
          if (variant == 1) {
            canvas.SetBkMode(bkOpaque);
            canvas.SetBkColor(clYellow);
          }
          if (variant == 2) canvas.SetClipRegion(Rect(3, 4, 33, 21));
        }
        one.Canvas().FillRects(rects);
        for (const TRect& rect : rects) each.Canvas().FillRect(rect);
        // The whole images, compared through their saved bytes.
        ASSERT_EQ(one.SaveToBytes(), each.SaveToBytes()) << "style " << int(style) << ", origin " << origin.X
                                                         << "," << origin.Y << ", variant " << variant;
        // Any brush but a clear one has drawn something, so the equality is not met by two blank
        // images.
        if (style != bsClear) EXPECT_NE(one.SaveToBytes(), TBitmap(40, 30).SaveToBytes());
      }
    }
  }
}

// Filling with a brush that has changed sets the background mode and colour from that brush; an
// explicit SetBkMode holds only until a changed brush fills.
TEST(Canvas, TheBrushInUseDecidesTheBackgroundUntilSetExplicitly) {
  TBitmap bitmap(4, 4);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clYellow);
  canvas.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(canvas.BkMode(), bkOpaque);
  EXPECT_EQ(canvas.BkColor(), clYellow);
  canvas.SetBkMode(bkTransparent);
  canvas.FillRect(Rect(0, 0, 1, 1));  // the same brush: the explicit mode holds
  EXPECT_EQ(canvas.BkMode(), bkTransparent);
  canvas.Brush().SetColor(clRed);
  canvas.MoveTo(0, 0);
  canvas.LineTo(2, 2);  // lines do not use the brush
  EXPECT_EQ(canvas.BkMode(), bkTransparent);
  canvas.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(canvas.BkMode(), bkOpaque);
  EXPECT_EQ(canvas.BkColor(), clRed);
  // Filling an empty rectangle paints nothing but puts a changed brush into effect.
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(Rect(-1, -1, -1, -1));
  EXPECT_EQ(canvas.BkColor(), clBlack);
  // The empty fill painted nothing, so the pixel keeps the red of the last real fill.
  EXPECT_EQ(canvas.Pixels(0, 0), clRed);
}

TEST(Canvas, ClipIsIntersectedSavedAndRestored) {
  TBitmap bitmap(20, 20);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBlack);
  EXPECT_FALSE(canvas.ClipRegion().has_value());
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 20, 20));
  // The saved value holds no region, which stands for the whole image.
  const TClipRegion saved = canvas.ClipRegion();
  canvas.IntersectClipRect(Rect(2, 2, 12, 12));
  canvas.IntersectClipRect(Rect(15, 8, 5, 18));  // corners in any order
  // (2, 2, 12, 12) meets (5, 8, 15, 18) in (5, 8, 12, 12).
  EXPECT_EQ(canvas.ClipRect(), Rect(5, 8, 12, 12));
  canvas.FillRect(Rect(0, 0, 20, 20));
  canvas.SetPixels(1, 1, clBlack);  // outside the clip: ignored
  EXPECT_EQ(InkBounds(canvas), Rect(5, 8, 12, 12));
  // Pixels outside the clip cannot be read either.
  EXPECT_EQ(canvas.Pixels(1, 1), clInvalidPixel);
  EXPECT_EQ(canvas.Pixels(6, 9), clBlack);

  canvas.IntersectClipRect(Rect(0, 0, 3, 3));  // no common part: nothing can be drawn
  EXPECT_TRUE(canvas.ClipRect().IsEmpty());
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(0, 0, 20, 20));
  canvas.SetClipRegion(saved);
  // The red fill fell in the empty clip and drew nothing: only the 7 x 4 black pixels remain.
  EXPECT_EQ(CountNonWhite(canvas, Rect(0, 0, 20, 20)), 7 * 4);
  // With the clip restored, (1, 1) is readable again and still white.
  EXPECT_EQ(canvas.Pixels(1, 1), clWhite);
}

TEST(Canvas, PixelsOutsideTheImageAreNeitherReadNorWritten) {
  TBitmap bitmap(5, 5);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetPixels(-1, 2, clBlack);
  canvas.SetPixels(5, 2, clBlack);
  canvas.SetPixels(2, 2, clRed);
  // Reads outside the image give clInvalidPixel; the writes there changed nothing, leaving only
  // the red pixel.
  EXPECT_EQ(canvas.Pixels(-1, 2), clInvalidPixel);
  EXPECT_EQ(canvas.Pixels(2, 5), clInvalidPixel);
  EXPECT_EQ(canvas.Pixels(2, 2), clRed);
  EXPECT_EQ(CountNonWhite(canvas, Rect(0, 0, 5, 5)), 1);
  EXPECT_TRUE(canvas.HasPixels());

  // A canvas made on its own has no pixels to read or draw on.
  TCanvas detached;
  EXPECT_FALSE(detached.HasPixels());
  EXPECT_EQ(detached.Pixels(0, 0), clInvalidPixel);
  detached.LineTo(3, 3);  // drawing without a surface does nothing
}

TEST(Canvas, PixelsAndPainterDrawingMix) {
  TBitmap bitmap(6, 1);
  TCanvas& canvas = bitmap.Canvas();
  canvas.SetPixels(0, 0, clBlack);
  canvas.MoveTo(1, 0);
  canvas.LineTo(3, 0);
  canvas.SetPixels(3, 0, clRed);
  canvas.MoveTo(4, 0);
  canvas.LineTo(6, 0);
  // The line from 1 leaves out 3, which SetPixels makes red; the line from 4 to 6 draws 4 and 5.
  EXPECT_EQ(Art(canvas, 0, 0, 6, 1), std::vector<std::string>{"###o##"});
}

TEST(Canvas, TextExtentMeasuresWidthAndCellHeight) {
  TBitmap bitmap(10, 10);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(10);
  const TSize one = canvas.TextExtent("W");
  const TSize three = canvas.TextExtent("WWW");
  EXPECT_GT(one.cx, 0);
  EXPECT_NEAR(three.cx, 3 * one.cx, 2);
  EXPECT_EQ(three.cy, one.cy);
  EXPECT_GE(one.cy, 13);  // a 13-pixel character plus descent
  EXPECT_EQ(canvas.TextExtent("").cx, 0);
  EXPECT_EQ(canvas.TextExtent("").cy, one.cy);
  canvas.Font().SetStyle(fsBold);
  // The lambda measures the plain width and sets bold again, so whichever side is evaluated first,
  // the left width is measured in bold.
  EXPECT_GT(canvas.TextWidth("Wide text"), [&] {
    canvas.Font().SetStyle(0);
    const int plain = canvas.TextWidth("Wide text");
    canvas.Font().SetStyle(fsBold);
    return plain;
  }());
  canvas.Font().SetSize(20);
  EXPECT_GT(canvas.TextHeight("W"), one.cy);
}

struct AlignCase {
  unsigned Align;
  int Orientation;
};

TEST(Canvas, TextLiesInItsCellAsAlignedAndRotated) {
  // Orientation is in tenths of a degree: 900 and 2700 are a quarter turn each way.
  const AlignCase cases[] = {{taLeft | taTop, 0},      {taRight | taTop, 0},     {taCenter | taBottom, 0},
                             {taLeft | taBaseline, 0}, {taLeft | taBottom, 900}, {taLeft | taTop, 2700}};
  for (const AlignCase& c : cases) {
    TBitmap bitmap(80, 80);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetColor(clBlack);
    canvas.Font().SetOrientation(c.Orientation);
    canvas.SetBkMode(bkTransparent);
    canvas.SetTextAlign(c.Align);
    const TSize size = canvas.TextExtent("Hg");
    canvas.TextOut(40, 40, "Hg");
    const TRect ink = InkBounds(canvas);
    ASSERT_FALSE(ink.IsEmpty());
    // The cell relative to the reference point, before rotation.
    int left = 0, top = 0;
    if ((c.Align & taHorizontalMask) == taRight) left = -size.cx;
    if ((c.Align & taHorizontalMask) == taCenter) left = -size.cx / 2;
    if ((c.Align & taVerticalMask) == taBottom) top = -size.cy;
    // On the baseline the cell lies almost a whole height above the point, reaching 2 pixels below
    // it.
    if ((c.Align & taVerticalMask) == taBaseline) top = -size.cy + 2;  // the cell reaches a little below
    TRect cell{40 + left, 40 + top, 40 + left + size.cx, 40 + top + size.cy};
    // At 900 the text runs upwards, so the cell's width lies along y above the point; at 2700 it
    // runs downwards, with the cell's height to the left of x.
    if (c.Orientation == 900) cell = TRect{40 + top, 40 - left - size.cx, 40 + top + size.cy, 40 - left};
    if (c.Orientation == 2700) cell = TRect{40 - top - size.cy, 40 + left, 40 - top, 40 + left + size.cx};
    // Antialiased edges may reach one pixel out.
    EXPECT_GE(ink.Left, cell.Left - 1) << c.Align << "/" << c.Orientation;
    EXPECT_GE(ink.Top, cell.Top - (c.Align == taBaseline ? size.cy : 1)) << c.Align << "/" << c.Orientation;
    EXPECT_LE(ink.Right, cell.Right + 1) << c.Align << "/" << c.Orientation;
    EXPECT_LE(ink.Bottom, cell.Bottom + (c.Align == taBaseline ? size.cy : 1))
        << c.Align << "/" << c.Orientation;
    // Unrotated text is wider than half its height; turned text is taller than half its width.
    if (c.Orientation == 0) {
      EXPECT_GT(ink.Width(), ink.Height() / 2);
    } else {
      EXPECT_GT(ink.Height(), ink.Width() / 2);  // the text runs vertically
    }
  }
}

TEST(Canvas, OpaqueTextFillsItsCell) {
  TBitmap bitmap(60, 30);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clYellow);
  canvas.Font().SetColor(clBlack);
  // A solid brush in effect paints the whole text cell yellow behind the letters.
  canvas.TextOut(5, 6, "ab");  // a solid brush in use: opaque background in its colour
  const TSize size = canvas.TextExtent("ab");
  EXPECT_EQ(canvas.Pixels(5, 6), clYellow);
  // The cell's corners are yellow, while the pixels just past its right and bottom edges stay
  // white.
  EXPECT_EQ(canvas.Pixels(5 + size.cx - 1, 6 + size.cy - 1), clYellow);
  EXPECT_EQ(canvas.Pixels(5 + size.cx, 6), clWhite);
  EXPECT_EQ(canvas.Pixels(5, 6 + size.cy), clWhite);
}

TEST(Fonts, SizeAndHeight) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Size(), 8);
  font.SetSize(8);
  // A negative height is the character's height in pixels; the pairs agree with points at 96
  // pixels per inch: 8 gives 10.67, so -11, and 13 pixels give 9.75, so size 10.
  EXPECT_EQ(font.Height(), -11);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), -16);
  font.SetHeight(-13);
  EXPECT_EQ(font.Size(), 10);
  TFontData data;
  data.Height = -2000000000;
  // An absurd height is clamped to 32767 pixels, and a height of 0 still gives a usable positive
  // size.
  EXPECT_EQ(FontPixelHeight(data), 32767);
  data.Height = 0;
  EXPECT_GT(FontPixelHeight(data), 0);
}

TEST(Fonts, StoredNamesMapToInstalledFonts) {
  EXPECT_EQ(SubstituteFontName("MS Sans Serif"), "Liberation Sans");
  // The stored name is matched without regard to case, and a name already installed maps to
  // itself.
  EXPECT_EQ(SubstituteFontName("arial"), "Liberation Sans");
  EXPECT_EQ(SubstituteFontName("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(SubstituteFontName("Courier New"), "Liberation Mono");
  EXPECT_EQ(SubstituteFontName("Symbol"), "DejaVu Sans");
  EXPECT_EQ(SubstituteFontName("DejaVu Serif"), "DejaVu Serif");
  // Faces of the same metrics: a stored Arial label measures as the installed face does.
  TBitmap bitmap(4, 4);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("Liberation Sans");
  const int installed = canvas.TextWidth("Metrics");
  canvas.Font().SetName("Arial");
  // The stored name and its installed face measure alike, so stored labels keep their widths.
  EXPECT_EQ(canvas.TextWidth("Metrics"), installed);
}

TEST(Colors, SystemColoursResolve) {
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  // A plain colour keeps its low 24 bits: 0x12345678 gives 0x345678.
  EXPECT_EQ(ColorToRGB(0x12345678), 0x345678);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  // A system colour number the table lacks gives black.
  EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);
  // System colours have the top bit set; their low bits pick the entry.
  EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
  // Red goes in the lowest byte: (1, 2, 3) gives 0x030201.
  EXPECT_EQ(RGBColor(1, 2, 3), 0x030201);

  TBitmap bitmap(3, 3);
  bitmap.Canvas().Brush().SetColor(clBtnFace);
  bitmap.Canvas().FillRect(Rect(0, 0, 3, 3));
  // Filling with a system colour writes its resolved value.
  EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), ColorToRGB(clBtnFace));
}

TEST(Bitmap, ResizingKeepsThePixelsThatRemain) {
  TBitmap bitmap(4, 4);
  bitmap.Canvas().SetPixels(1, 1, clBlack);
  bitmap.Canvas().SetPixels(3, 3, clBlack);
  // At width 3, (3, 3) falls outside and is lost; (1, 1) keeps its colour and the new rows are
  // white.
  bitmap.SetSize(3, 6);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 6);
  EXPECT_EQ(bitmap.Canvas().Pixels(1, 1), clBlack);
  EXPECT_EQ(bitmap.Canvas().Pixels(2, 5), clWhite);
  EXPECT_EQ(CountNonWhite(bitmap.Canvas(), Rect(0, 0, 3, 6)), 1);
  // A negative width is kept as 0, leaving no pixels to draw on or read.
  bitmap.SetSize(-5, 2);
  EXPECT_EQ(bitmap.Width(), 0);
  bitmap.Canvas().FillRect(Rect(0, 0, 2, 2));  // nothing to draw on, no failure
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clInvalidPixel);
}

TEST(Persistent, PensBrushesAndFontsAssign) {
  TFont a, b;
  a.SetName("Courier New");
  a.SetStyle(fsItalic | fsUnderline);
  a.SetOrientation(900);
  b.Assign(&a);
  // Every field of the font's data is copied, orientation and styles included.
  EXPECT_EQ(b.Data(), a.Data());
  TPen pen;
  // A pen cannot take a font's data.
  EXPECT_THROW(pen.Assign(&a), EConvertError);
}

}  // namespace

namespace {

TEST(Canvas, CopyRectCopiesAndStretchesPixels) {
  TBitmap source(2, 2);
  source.Canvas().SetPixels(0, 0, clRed);
  source.Canvas().SetPixels(1, 0, clBlue);
  source.Canvas().SetPixels(0, 1, clGreen);
  source.Canvas().SetPixels(1, 1, clBlack);
  TBitmap target(8, 8);
  // Each source pixel becomes a 2 x 2 block at (2, 3).
  target.Canvas().CopyRect(TRect{2, 3, 6, 7}, source.Canvas(), TRect{0, 0, 2, 2});
  const TColor expected[2][2] = {{clRed, clBlue}, {clGreen, clBlack}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
      // Each target pixel reads the source at ((x - 2) / 2, (y - 3) / 2): (5, 4) gives (1, 0),
      // blue.
      EXPECT_EQ(target.Canvas().Pixels(x, y), inside ? expected[(y - 3) / 2][(x - 2) / 2] : clWhite)
          << x << "," << y;
    }
  }
  // Draw copies a whole bitmap, within the clip; pixels beyond the source are left alone.
  TBitmap clipped(8, 8);
  clipped.Canvas().SetClipRegion(TRect{0, 0, 3, 8});
  // The source's 2 x 2 pixels land on columns 1 and 2, inside the clip's 3 columns.
  clipped.Canvas().Draw(1, 1, source);
  EXPECT_EQ(clipped.Canvas().Pixels(1, 1), clRed);
  EXPECT_EQ(clipped.Canvas().Pixels(2, 2), clBlack);
  // The clip is removed before reading (3, 1), since a pixel outside the clip cannot be read.
  clipped.Canvas().SetClipRegion(std::nullopt);
  EXPECT_EQ(clipped.Canvas().Pixels(3, 1), clWhite);
  TBitmap partial(4, 4);
  // Only (1, 1) of the source rectangle lies in the 2 x 2 source; at the same scale it lands on
  // (0, 0), and the target pixels copied from beyond the source stay white.
  partial.Canvas().CopyRect(TRect{0, 0, 4, 4}, source.Canvas(), TRect{1, 1, 5, 5});
  EXPECT_EQ(partial.Canvas().Pixels(0, 0), clBlack);
  EXPECT_EQ(partial.Canvas().Pixels(1, 1), clWhite);
}

}  // namespace

TEST(Fonts, TheSymbolFontsLettersAreGreek) {
  const struct {
    const char* font;
    const char* text;
    const char* shown;
  } cases[] = {
      {"Symbol", "p", "\u03C0"},
      {"symbol", "2p", "2\u03C0"},
      {"Symbol", "ABab-1*10^2", "\u0391\u0392\u03B1\u03B2-1*10^2"},
      {"Symbol", "Ww", "\u03A9\u03C9"},
      {"Arial", "p", "p"},
      {"Symbols", "p", "p"},
  };
  // The letters turn Greek only for the symbol font's own name, in any case; digits and signs
  // stay, another font or a longer name changes nothing.
  for (const auto& c : cases) EXPECT_EQ(SymbolFontText(c.font, c.text), c.shown) << c.font << " " << c.text;
  // The installed font draws the Greek letter: "p" in the symbol font measures as pi, not as "p".
  TBitmap bitmap(10, 10);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetHeight(-40);
  canvas.Font().SetName("Symbol");
  const int pi = canvas.TextWidth("p");
  canvas.Font().SetName(SubstituteFontName("Symbol"));
  // The width of "p" in the symbol font equals the Greek letter's width in the face it maps to.
  EXPECT_EQ(pi, canvas.TextWidth("\u03C0"));
  EXPECT_NE(pi, canvas.TextWidth("p"));
}

TEST(FontFamilies, EveryInstalledFamilyOnceWithTheFontsTheProgramUses) {
  const std::vector<TFontFamily> families = EnumFontFamilies();
  ASSERT_FALSE(families.empty());
  std::set<std::string> names;
  for (const TFontFamily& family : families) {
    EXPECT_FALSE(family.Name.empty());
    // Inserting a name already seen fails, so each family is listed once.
    EXPECT_TRUE(names.insert(family.Name).second) << family.Name;
  }
  // The fonts that stored names stand for are installed outline fonts.
  for (const char* stored : {"Arial", "Times New Roman", "Courier New"}) {
    const std::string installed = SubstituteFontName(stored);
    const auto found = std::find_if(families.begin(), families.end(),
                                    [&](const TFontFamily& f) { return f.Name == installed; });
    ASSERT_NE(found, families.end()) << installed;
    // The faces the stored names map to are scalable, so text keeps its size at any height.
    EXPECT_TRUE(found->Scalable) << installed;
  }
}
