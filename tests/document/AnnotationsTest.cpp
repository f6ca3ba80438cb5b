// Text labels: defaults, placement in fractions of the plot, damaged fractions, measuring, hit
// tests and drawing inside their box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "document/Annotations.h"
#include "document/LineBox.h"
#include "tests/common/DrawingSupport.h"

namespace {

using curvella::test::InkBounds;
using curvella::test::TRecordingTarget;

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

TEST(Annotation, Defaults) {
  TAnnotation label;
  EXPECT_EQ(label.Record().Text, "");
  EXPECT_EQ(label.Record().Font, MakeFontRecord("MS Sans Serif", 8, 0, 0));
  EXPECT_EQ(label.Record().BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(label.Record().Transparent, 0);
  EXPECT_EQ(label.Record().X, 0.5L);
  EXPECT_EQ(label.Record().Y, 0.5L);
  EXPECT_EQ(label.Canvas(), nullptr);
}

struct PositionCase {
  TRect Plot;
  int PixelX, PixelY;
  Extended X, Y;
};

TEST(Annotation, PositionsAreFractionsOfThePlot) {
  const PositionCase cases[] = {
      {Rect(10, 20, 110, 70), 35, 45, 0.25L, 0.5L}, {Rect(10, 20, 110, 70), 10, 70, 0, 1},
      {Rect(10, 20, 10, 70), 35, 45, 0.5L, 0.5L},    // no width
      {Rect(10, 20, 110, 20), 35, 45, 0.25L, 0.5L},  // no height
      {Rect(110, 70, 10, 20), 35, 45, 0.5L, 0.5L},   // inverted
  };
  for (const PositionCase& c : cases) {
    TAnnotation label;
    label.SetPosition(c.PixelX, c.PixelY, c.Plot);
    EXPECT_EQ(label.Record().X, c.X);
    EXPECT_EQ(label.Record().Y, c.Y);
  }
  TAnnotation label;
  label.SetPosition(35, 45, Rect(10, 20, 110, 70));
  EXPECT_EQ(label.PixelX(Rect(10, 20, 110, 70)), 35);
  EXPECT_EQ(label.PixelY(Rect(10, 20, 110, 70)), 45);
  EXPECT_EQ(label.PixelX(Rect(0, 0, 400, 300)), 100);  // the same place on a larger plot
  EXPECT_EQ(label.PixelY(Rect(0, 0, 400, 300)), 150);
}

TEST(Annotation, PixelsRoundHalvesToEven) {
  TAnnotation label;
  label.Record().X = 0.5L;
  EXPECT_EQ(label.PixelX(Rect(0, 0, 3, 0)), 2);  // 1.5
  EXPECT_EQ(label.PixelX(Rect(0, 0, 5, 0)), 2);  // 2.5
  EXPECT_EQ(label.PixelX(Rect(1, 0, 6, 0)), 4);  // 3.5
  label.Record().Y = 0.3L;
  EXPECT_EQ(label.PixelY(Rect(0, 10, 0, 20)), 13);
}

struct FractionCase {
  Extended Fraction;
  int Pixel;  // on the plot 100..300
};

TEST(Annotation, DamagedFractionsAreBroughtNearThePlot) {
  const FractionCase cases[] = {
      {std::numeric_limits<Extended>::quiet_NaN(), 200},
      {kInfinity, 500},
      {-kInfinity, -100},
      {1E4000L, 500},
      {-1E300L, -100},
      {1.5L, 400},  // outside 0..1 but near: kept
      {-0.25L, 50},
  };
  for (const FractionCase& c : cases) {
    TAnnotation label;
    label.Record().X = c.Fraction;
    label.Record().Y = c.Fraction;
    EXPECT_EQ(label.PixelX(Rect(100, 100, 300, 300)), c.Pixel) << static_cast<double>(c.Fraction);
    EXPECT_EQ(label.PixelY(Rect(100, 100, 300, 300)), c.Pixel) << static_cast<double>(c.Fraction);
    // The stored value stays as read.
    if (std::isnan(c.Fraction)) {
      EXPECT_TRUE(std::isnan(label.Record().X));
    } else {
      EXPECT_EQ(label.Record().X, c.Fraction);
    }
  }
  // Extreme plot rectangles do not overflow either.
  TAnnotation label;
  label.Record().X = 2;
  EXPECT_EQ(label.PixelX(Rect(-2000000000, 0, 2000000000, 0)), 1073741824);
}

TEST(Annotation, LinesOfTheText) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLabelLines(""), Lines{});
  EXPECT_EQ(SplitLabelLines("one"), Lines{"one"});
  EXPECT_EQ(SplitLabelLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLabelLines("a\r\n"), Lines{"a"});
  EXPECT_EQ(SplitLabelLines("\r\n"), Lines{""});
  EXPECT_EQ(SplitLabelLines("a\n\nb"), (Lines{"a", "", "b"}));
}

TEST(Annotation, EmptyTextMakesATwoByTwoBoxAndWritesNothing) {
  TRecordingTarget target;
  TCanvas canvas(&target);
  TAnnotation label;
  label.SetCanvas(&canvas);
  const TRect plot = Rect(0, 0, 100, 60);
  EXPECT_EQ(label.GetBounds(plot), Rect(50, 30, 52, 32));
  label.Draw(plot);
  EXPECT_EQ(target.Count("text"), 0);
  ASSERT_EQ(target.Count("fill"), 1);
  EXPECT_EQ(target.Calls[0].Points, (std::vector<TPoint>{{50, 30}, {52, 32}}));
}

TEST(Annotation, SeveralLinesAreSpacedByTheTallestLine) {
  TRecordingTarget target;
  // Each "g" makes a text a pixel taller.
  target.Extent = [](std::string_view text) {
    int tall = 0;
    for (char c : text) tall += c == 'g';
    return TSize{static_cast<int>(text.size()) * 6, 13 + tall};
  };
  TCanvas canvas(&target);
  TAnnotation label;
  label.SetCanvas(&canvas);
  label.Record().Text = "ab\r\nggg defgh\r\nx\r\n";
  label.Record().Transparent = 1;
  const TRect plot = Rect(0, 0, 200, 100);
  EXPECT_EQ(label.TextWidth(), 9 * 6 + 2);
  EXPECT_EQ(label.TextHeight(), 3 * 17 + 2);  // the second line is 17 high
  label.Draw(plot);
  ASSERT_EQ(target.Count("text"), 3);
  EXPECT_EQ(target.Count("fill"), 0);  // transparent
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(target.Calls[i].Points[0], Point(101, 51 + 17 * i));
    EXPECT_EQ(target.Calls[i].State.Clip, Rect(100, 50, 156, 103));  // clipped to the box
    EXPECT_EQ(target.Calls[i].State.BkMode, bkTransparent);
    EXPECT_EQ(target.Calls[i].State.TextAlign, taLeft | taTop);
  }
  EXPECT_EQ(target.Calls[1].Text, "ggg defgh");
}

TEST(Annotation, ScaledOutputGrowsTheLabelsFont) {
  TRecordingTarget target;
  TCanvas canvas(&target);
  TAnnotation label;
  label.SetCanvas(&canvas);
  label.Record().Text = "label";
  label.Record().Font.Size = 10;
  label.Draw(Rect(0, 0, 200, 100));
  EXPECT_EQ(target.Calls.back().State.Font.Height, -13);  // 10 points at 96 pixels per inch
  SetLineBoxScale(12.5L, 12.5L, 12.5L);
  label.Draw(Rect(0, 0, 2000, 1000));
  SetLineBoxScale(1, 1, 1);
  EXPECT_EQ(target.Calls.back().State.Font.Height, -167);  // 125 points
  EXPECT_EQ(label.Record().Font.Size, 10);
}

TEST(Annotation, HitTestIncludesTheRightAndBottomEdges) {
  TRecordingTarget target;
  TCanvas canvas(&target);
  TAnnotation label;
  label.SetCanvas(&canvas);
  label.Record().Text = "abc";  // 20 by 15 with the measures of the recording surface
  const TRect plot = Rect(0, 0, 100, 100);
  ASSERT_EQ(label.GetBounds(plot), Rect(50, 50, 70, 65));
  EXPECT_TRUE(label.HitTest(50, 50, plot));
  EXPECT_TRUE(label.HitTest(70, 65, plot));
  EXPECT_TRUE(label.HitTest(70, 50, plot));
  EXPECT_FALSE(label.HitTest(71, 60, plot));
  EXPECT_FALSE(label.HitTest(60, 66, plot));
  EXPECT_FALSE(label.HitTest(49, 60, plot));
  EXPECT_FALSE(label.HitTest(60, 49, plot));
}

TEST(Annotation, DrawingStaysInTheBoxAndGivesTheClipBack) {
  TBitmap bitmap(120, 60);
  TCanvas& canvas = bitmap.Canvas();
  TAnnotation label;
  label.SetCanvas(&canvas);
  label.Record().Text = "Label text\r\nsecond line";
  label.Record().Font = MakeFontRecord("Arial", 10, 0x000000, fsBold);
  label.Record().BackgroundColor = 0x00FFFF;
  label.Record().X = 0.3L;
  label.Record().Y = 0.2L;
  const TRect plot = Rect(10, 5, 110, 55);
  const TRect box = label.GetBounds(plot);
  EXPECT_EQ(box.Left, 40);
  EXPECT_EQ(box.Top, 15);
  // The document's own clip (the plot area) cuts the label's right part.
  canvas.IntersectClipRect(Rect(0, 0, 70, 60));
  label.Draw(plot);
  EXPECT_EQ(canvas.ClipRegion(), Rect(0, 0, 70, 60));
  canvas.SetClipRegion(std::nullopt);
  EXPECT_EQ(InkBounds(canvas, Rect(0, 0, 120, 60)), Rect(40, 15, 70, box.Bottom));
  int black = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 120; ++x) {
      const TColor color = canvas.Pixels(x, y);
      const bool inBox = box.Contains(x, y) && x < 70;
      if (!inBox) ASSERT_EQ(color, clWhite) << x << "," << y;
      black += color == clBlack;
    }
  }
  EXPECT_GT(black, 20);                                          // text was written
  EXPECT_EQ(canvas.Pixels(box.Left, box.Bottom - 1), clYellow);  // the background fills the box
  EXPECT_EQ(canvas.Font().Name(), "Arial");
  EXPECT_EQ(canvas.Font().Size(), 10);
  EXPECT_EQ(canvas.Font().Style(), fsBold);
}

TEST(Annotation, TransparentLabelsLeaveTheBackgroundAlone) {
  TBitmap bitmap(100, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(0, 0, 100, 40));
  TAnnotation label;
  label.SetCanvas(&canvas);
  label.Record().Text = "Text";
  label.Record().Transparent = 1;
  label.Record().Font = MakeFontRecord("Times New Roman", 12, 0xFF0000);
  label.Draw(Rect(0, 0, 100, 40));
  const TRect box = label.GetBounds(Rect(0, 0, 100, 40));
  int ink = 0, outside = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (canvas.Pixels(x, y) == clRed) continue;
      ++ink;
      outside += !box.Contains(x, y);
    }
  }
  EXPECT_GT(ink, 30);  // only the letters changed the picture
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(canvas.Pixels(box.Left, box.Top), clRed);
}

TEST(Annotation, ApplyFontRecordSetsTheCanvasFont) {
  TRecordingTarget target;
  TCanvas canvas(&target);
  ApplyFontRecord(&canvas, MakeFontRecord("Courier New", 12, 0x0000FF, fsItalic | fsUnderline));
  EXPECT_EQ(canvas.Font().Name(), "Courier New");
  EXPECT_EQ(canvas.Font().Size(), 12);
  EXPECT_EQ(canvas.Font().Height(), -16);
  EXPECT_EQ(canvas.Font().Color(), clRed);
  EXPECT_EQ(canvas.Font().Style(), fsItalic | fsUnderline);
}

}  // namespace
