// Drawing routines of the header family: gradient bands, strips taken from rectangles, frames and
// images with a transparent colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/HdOutCommon.h"
#include "platform/Graphics.h"
#include "tests/common/DrawingSupport.h"

namespace {

using curvella::test::TRecordingTarget;

int Red(TColor color) {
  return color & 0xFF;
}

TEST(FillGradientBands, RunsInEqualBandsFromTheBeginColour) {
  // Button shadow (160) to button face (240): 81 bands, each 457 div 81 + 1 = 6 pixels wide.
  TBitmap bitmap(457, 4);
  FillGradientBands(bitmap.Canvas(), 457, 4, false, clBtnShadow, clBtnFace);
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), RGBColor(160, 160, 160));
  // Band i is 160 + 6 i 80 div 457: 1 at x = 6, 2 at 12, 21 at 120 (band 20), 79 at the right edge.
  const std::pair<int, int> samples[] = {{5, 160}, {6, 161}, {12, 162}, {119, 179}, {120, 181}, {456, 239}};
  for (const auto& [x, red] : samples) EXPECT_EQ(Red(bitmap.Canvas().Pixels(x, 2)), red) << x;
  // Every band differs from the one before, so the colour changes exactly every 6 columns.
  for (int x = 1; x < 457; ++x) {
    EXPECT_EQ(bitmap.Canvas().Pixels(x, 0) != bitmap.Canvas().Pixels(x - 1, 0), x % 6 == 0) << x;
    EXPECT_EQ(bitmap.Canvas().Pixels(x, 3), bitmap.Canvas().Pixels(x, 0)) << x;
  }

  // Vertical: top to bottom, a falling channel and the others fixed.
  TBitmap vertical(3, 10);
  FillGradientBands(vertical.Canvas(), 3, 10, true, RGBColor(10, 0, 200), RGBColor(0, 0, 200));
  // 11 bands of 10 div 11 + 1 = 1 pixel: row y is 10 - y.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(vertical.Canvas().Pixels(1, y), RGBColor(10 - y, 0, 200)) << y;
}

TEST(FillGradientBands, EqualColoursGiveOneBandAndNothingFitsNothing) {
  TRecordingTarget target;
  TCanvas canvas(&target);
  FillGradientBands(canvas, 120, 24, false, clBtnFace, clBtnFace);
  ASSERT_EQ(target.Count("fill"), 1);
  EXPECT_EQ(target.Calls[0].Points, (std::vector<TPoint>{{0, 0}, {121, 24}}));
  EXPECT_EQ(target.Calls[0].State.Brush.Color, RGBColor(240, 240, 240));
  target.Calls.clear();
  FillGradientBands(canvas, 0, 24, false, clBlack, clWhite);
  FillGradientBands(canvas, 20, 0, true, clBlack, clWhite);
  EXPECT_TRUE(target.Calls.empty());
}

TEST(TakeSpace, TakesStripsKeepingTheRest) {
  struct TCase {
    int w;
    bool fromRight;
    int minRest;
    TRect rest;
    bool filled;
  };
  const TCase cases[] = {
      {4, false, 0, {14, 0, 50, 9}, true},   // 4 from the left
      {4, true, 0, {10, 0, 46, 9}, true},    // 4 from the right
      {60, false, 5, {45, 0, 50, 9}, true},  // no more than leaves 5
      {60, true, 5, {10, 0, 15, 9}, true},
      {-1, false, 0, {10, 0, 50, 9}, false},   // a negative width takes nothing
      {10, false, 40, {10, 0, 50, 9}, false},  // nothing can be taken
  };
  for (const TCase& c : cases) {
    TRecordingTarget target;
    TCanvas canvas(&target);
    TRect rect{10, 0, 50, 9};
    TakeSpace(canvas, rect, c.w, true, c.fromRight, c.minRest);
    EXPECT_EQ(rect, c.rest) << c.w << " " << c.fromRight << " " << c.minRest;
    EXPECT_EQ(target.Count("fill"), c.filled ? 1 : 0);
  }
}

TEST(ButtonFrames, LightAndDarkSidesMeetAtTheCorners) {
  // White ('.') top and left; black right and bottom, which also take the top-right and bottom-left
  // corners; on grey, so that the frame's white shows.
  TBitmap grey(6, 5);
  grey.Canvas().Brush().SetColor(clGray);
  grey.Canvas().FillRect(TRect{0, 0, 6, 5});
  DrawUpFrame(grey.Canvas(), TRect{1, 1, 5, 5}, clBlack);
  EXPECT_EQ(curvella::test::Art(grey.Canvas(), TRect{0, 0, 6, 5}),
            (std::vector<std::string>{"oooooo", "o...#o", "o.oo#o", "o.oo#o", "o####o"}));
  DrawDownFrame(grey.Canvas(), TRect{1, 1, 5, 5}, clBlack);
  EXPECT_EQ(curvella::test::Art(grey.Canvas(), TRect{0, 0, 6, 5}),
            (std::vector<std::string>{"oooooo", "o###.o", "o#oo.o", "o#oo.o", "o....o"}));
}

TEST(DrawImage, CentresBitmapsWithTheirTopLeftColourTransparent) {
  TBitmap glyph(3, 3);
  glyph.Canvas().Brush().SetColor(clFuchsia);
  glyph.Canvas().FillRect(TRect{0, 0, 3, 3});
  glyph.Canvas().SetPixels(1, 1, clBlack);
  glyph.Canvas().SetPixels(2, 2, clBlack);
  TBitmap target(9, 7);
  DrawImage(target.Canvas(), nullptr, &glyph, clGray, false, 0, TRect{1, 1, 8, 6});
  // Centred: (1 + (7 - 3) / 2, 1 + (5 - 3) / 2) = (3, 2); the magenta pixels leave the white.
  EXPECT_EQ(curvella::test::Art(target.Canvas(), TRect{0, 0, 9, 7}),
            (std::vector<std::string>{".........", ".........", ".........", "....#....", ".....#...",
                                      ".........", "........."}));
  // Filling first, and clipped to a rectangle smaller than the bitmap.
  TBitmap clipped(9, 7);
  DrawImage(clipped.Canvas(), nullptr, &glyph, clBlack, true, 0, TRect{2, 2, 3, 3});
  EXPECT_EQ(curvella::test::Art(clipped.Canvas(), TRect{0, 0, 9, 7})[2], "..#......");
  EXPECT_EQ(curvella::test::InkBounds(clipped.Canvas(), TRect{0, 0, 9, 7}), (TRect{2, 2, 3, 3}));

  // An image list's image, centred the same way.
  TImageList images(nullptr);
  images.SetSize(3, 3);
  images.AddMasked(glyph, clFuchsia);
  TBitmap listed(9, 7);
  DrawImage(listed.Canvas(), &images, nullptr, clGray, false, 0, TRect{1, 1, 8, 6});
  EXPECT_EQ(curvella::test::Art(listed.Canvas(), TRect{0, 0, 9, 7}),
            curvella::test::Art(target.Canvas(), TRect{0, 0, 9, 7}));
}

}  // namespace
