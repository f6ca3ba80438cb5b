// Text labels: defaults, placement in fractions of the plot, damaged fractions, measuring, hit
// tests, drawing inside their box, and the work on texts far longer than a plot shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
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
  using Lines = std::vector<std::string_view>;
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

// ---- Texts of any length ----

// A surface that keeps the lines written, with their places, and counts the bytes of text it is given
// to measure and to write. It measures as the given surface does (a bitmap's: the font's real widths)
// or, without one, 6 pixels a byte and 13 high.
class TTextTally : public TCanvasTarget {
 public:
  struct TWritten {
    TPoint At;
    std::string Text;
    friend bool operator==(const TWritten&, const TWritten&) = default;
  };

  explicit TTextTally(const TCanvasTarget* measure = nullptr) : FMeasure(measure) {}

  TSize SurfaceSize() const override { return {400, 300}; }
  void SetPixel(const TDrawState&, int, int, TColor) override {}
  void Polyline(const TDrawState&, std::span<const TPoint>) override {}
  void Polygon(const TDrawState&, std::span<const TPoint>) override {}
  void Rectangle(const TDrawState&, const TRect&) override {}
  void Ellipse(const TDrawState&, const TRect&) override {}
  void FillRect(const TDrawState&, const TRect&) override {}
  void TextOut(const TDrawState&, int x, int y, std::string_view text) override {
    WrittenBytes += text.size();
    Written.push_back(TWritten{{x, y}, std::string(text)});
  }
  TSize TextExtent(const TFontData& font, std::string_view text) const override {
    MeasuredBytes += text.size();
    return FMeasure ? FMeasure->TextExtent(font, text) : TSize{static_cast<int>(text.size()) * 6, 13};
  }

  mutable std::size_t MeasuredBytes = 0;
  std::size_t WrittenBytes = 0;
  std::vector<TWritten> Written;

 private:
  const TCanvasTarget* FMeasure;
};

// The piece repeated until the text holds at least the given bytes.
std::string Repeated(std::string_view piece, std::size_t bytes) {
  std::string text(piece);
  while (text.size() * 2 <= bytes) text += text;
  const std::size_t pieces = (bytes - std::min(bytes, text.size()) + piece.size() - 1) / piece.size();
  text += text.substr(0, pieces * piece.size());
  return text;
}

// Everything a document asks of a label: painting, its box, hit tests, and its size for a drag.
void UseLabel(TAnnotation& label, const TRect& plot) {
  label.Draw(plot);
  const TRect box = label.GetBounds(plot);
  label.HitTest(box.Left + 1, box.Top + 1, plot);
  label.HitTest(box.Left - 1, box.Top - 1, plot);
  label.TextWidth();
  label.TextHeight();
}

struct HugeTextCase {
  const char* Name;
  std::string Piece;  // repeated to the text's size
  std::string Line;   // the text of each line written for a text of several lines; empty for one line
};

TEST(Annotation, ATextFarLongerThanThePlotCostsWhatThePlotShows) {
  const HugeTextCase cases[] = {
      {"one line", "W", ""},
      {"one line of three-byte characters", "\xE2\x82\xAC", ""},  // the euro sign
      {"millions of short lines", "ab\r\n", "ab"},
  };
  const TRect plot = Rect(0, 0, 400, 300);
  for (const HugeTextCase& c : cases) {
    const std::size_t sizes[] = {std::size_t{20} << 20, std::size_t{40} << 20};
    std::size_t work[2] = {};
    for (int k = 0; k < 2; ++k) {
      const std::size_t size = sizes[k];
      SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(size >> 20) + " MB");
      const std::string text = Repeated(c.Piece, size);
      TTextTally target;
      TCanvas canvas(&target);
      TAnnotation label;
      label.SetCanvas(&canvas);
      label.Record().Text = text;
      label.Record().X = 0.25L;
      label.Record().Y = 0.25L;
      UseLabel(label, plot);
      work[k] = target.MeasuredBytes + target.WrittenBytes;
      EXPECT_LT(work[k], std::size_t{1} << 20);
      EXPECT_EQ(label.Record().Text, text);  // the stored text stays whole

      // The label still runs out of the plot, and what the plot shows of it is written as before.
      const TRect box = label.GetBounds(plot);
      EXPECT_EQ(box.Left, 100);
      EXPECT_EQ(box.Top, 75);
      ASSERT_FALSE(target.Written.empty());
      if (c.Line.empty()) {
        EXPECT_GT(box.Right, plot.Right);
        ASSERT_EQ(target.Written.size(), 1u);
        const std::string& written = target.Written[0].Text;
        EXPECT_EQ(target.Written[0].At, Point(101, 76));
        EXPECT_GT(written.size() * 6, static_cast<std::size_t>(plot.Width()));
        // Whole characters only: the written text is a run of whole pieces.
        EXPECT_EQ(written.size() % c.Piece.size(), 0u);
        EXPECT_EQ(written, text.substr(0, written.size()));
      } else {
        EXPECT_GT(box.Bottom, plot.Bottom);
        ASSERT_GT(target.Written.size(), 300u / 13);
        for (std::size_t i = 0; i <= 300 / 13; ++i) {
          EXPECT_EQ(target.Written[i],
                    (TTextTally::TWritten{Point(101, 76 + 13 * static_cast<int>(i)), c.Line}))
              << i;
        }
      }
    }
    EXPECT_EQ(work[0], work[1]) << c.Name << ": the work grows with text the plot cannot show";
  }
}

struct DialogTextCase {
  const char* Name;
  std::vector<std::string> Lines;  // joined by CR LF
  TFontRecord Font;
};

// The lines of a text of the given characters (UTF-8 pieces), each line the given number long.
std::vector<std::string> LinesOf(std::initializer_list<std::string_view> characters, int lines, int length) {
  std::vector<std::string> result;
  std::size_t next = 0;
  for (int i = 0; i < lines; ++i) {
    std::string line;
    for (int k = 0; k < length + i % 7; ++k) line += *(characters.begin() + next++ % characters.size());
    result.push_back(line);
  }
  return result;
}

// The largest texts the label dialog makes (10000 characters, a line break counting as one) are
// measured and written whole, as their lines measure on the surface, in any font.
TEST(Annotation, TextsOfTheLabelDialogAreMeasuredAndDrawnWhole) {
  std::vector<std::string> manyEmpty(9999);
  manyEmpty.front() = "a";
  manyEmpty.back() = "b";
  const DialogTextCase cases[] = {
      // 10000 characters of four bytes (musical G clef) on one line: 40000 bytes.
      {"one line of four-byte characters", {Repeated("\xF0\x9D\x84\x9E", 40000)}, DefaultLabelFont()},
      // 195 lines of 47 to 53 characters and their breaks, mixed widths of one to four bytes.
      {"lines of mixed characters",
       LinesOf({"A", "\xD0\x96", "\xE2\x82\xAC", " ", "g", "\xF0\x9D\x84\x9E", "W", "\xD0\xB6"}, 195, 47),
       MakeFontRecord("Arial", 10, 0, fsBold)},
      {"a large font", LinesOf({"\xD0\xAF", "x", "\xE2\x82\xAC"}, 40, 240),
       MakeFontRecord("Times New Roman", 72, 0, fsItalic)},
      {"9999 lines, most of them empty", manyEmpty, DefaultLabelFont()},
  };
  TBitmap bitmap(10, 10);
  TCanvas& measure = bitmap.Canvas();
  const TRect plot = Rect(0, 0, 400, 300);
  for (const DialogTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text = c.Lines.front();
    for (std::size_t i = 1; i < c.Lines.size(); ++i) text += "\r\n" + c.Lines[i];
    std::size_t characters = 0;
    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 && byte != '\n';
    ASSERT_LE(characters, 10000u);
    ASSERT_GE(characters, 9000u);

    // What the whole text measures, line by line on the bitmap in the label's font.
    ApplyFontRecord(&measure, c.Font);
    int widest = 0, tallest = 0;
    for (const std::string& line : c.Lines) {
      widest = std::max(widest, measure.TextWidth(line));
      tallest = std::max(tallest, measure.TextHeight(line));
    }
    std::vector<TTextTally::TWritten> expected;
    for (std::size_t i = 0; i < c.Lines.size(); ++i) {
      if (!c.Lines[i].empty())
        expected.push_back({Point(101, 76 + tallest * static_cast<int>(i)), c.Lines[i]});
    }

    TTextTally target(bitmap.Canvas().Target());
    TCanvas canvas(&target);
    TAnnotation label;
    label.SetCanvas(&canvas);
    label.Record().Text = text;
    label.Record().Font = c.Font;
    label.Record().X = 0.25L;
    label.Record().Y = 0.25L;
    EXPECT_EQ(label.GetBounds(plot),
              Rect(100, 75, 100 + widest + 2, 75 + static_cast<int>(c.Lines.size()) * tallest + 2));
    label.Draw(plot);
    EXPECT_EQ(target.Written.size(), expected.size());
    const auto [written, wanted] =
        std::mismatch(target.Written.begin(), target.Written.end(), expected.begin(), expected.end());
    EXPECT_TRUE(written == target.Written.end() && wanted == expected.end())
        << "written differently from line " << (wanted - expected.begin());
  }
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
