// Inequality regions filled column by column in merged strips set exactly the pixels that filling
// them rectangle by rectangle (a run of whole cells or one sub-cell at a time) sets: detailed and
// simple regions, every brush, odd, even and fractional cell sizes, views cut by the picture's edges,
// a clip and the graph's own ranges, either direction of the axes, and a fill ended by Esc.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "document/Graph.h"
#include "document/GraphContext.h"
#include "document/LineBox.h"
#include "document/Records.h"
#include "platform/Graphics.h"

namespace {

// Esc answers true from the poll with the given number on (from 1; 0 never).
class TRegionEscape : public TCalcProgress {
 public:
  explicit TRegionEscape(int escAtPoll = 0) : FEscAtPoll(escAtPoll) {}
  bool EscapePressed() override { return ++Polls >= FEscAtPoll && FEscAtPoll != 0; }
  int Polls = 0;

 private:
  int FEscAtPoll;
};

// The document's settings the regions are computed and drawn with.
struct TRegionOwner {
  TDocPropsRecord OwnSettings;
};

// Where the view [-10, 10] x [-10, 10] lands on the picture: pixels per unit, the pixel of the view's
// left (top) edge, and whether Y grows upwards.
struct TRegionMapping {
  const char* Name;
  int Width, Height;
  Extended ScaleX, ScaleY;
  int ShiftX, ShiftY;
  bool YUp;
  int Columns, Rows;
};

const TRegionMapping kRegionMappings[] = {
    // Cells of 7 by 7 pixels (sub-cells of 1.75), the view wider than the picture on both sides.
    {"odd cells, view cut", 260, 250, 14, 14, -13, -9, true, 40, 40},
    // Cells of 8 by 8 pixels (sub-cells of 2).
    {"even cells", 330, 330, 16, 16, 5, 3, true, 40, 40},
    // Cells of 6.4 by 3.1 pixels; Y grows downwards.
    {"fractional cells, Y down", 300, 330, 16, 15.5, 7, 12, false, 50, 100},
    // Cells under a pixel wide and sub-cells of a quarter pixel.
    {"cells under a pixel", 230, 230, 10, 11, 12, 4, true, 230, 70},
};

struct TRegionFormula {
  const char* Formula;
  int Relation;
};

const TRegionFormula kRegionFormulas[] = {
    {"sin(10*x)*sin(10*y)", 1}, {"x^2+y^2-49", 1}, {"sin(x*y)-0.3", 2}, {"y-tan(x)", 1}, {"sin(x^2+y^2)", 2},
};

class RegionFill : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultDocProps(Owner.OwnSettings);
    TDocPropsRecord& s = Owner.OwnSettings;
    s.PointsAlign = 0;
    s.MinX = s.MinY = -10;
    s.MaxX = s.MaxY = 10;
  }

  // A graph of the formula computed on the mapping's grid, within the own ranges when given.
  std::unique_ptr<TGraph> Region(const TRegionFormula& formula, const TRegionMapping& m, bool ownRanges) {
    auto graph = std::make_unique<TGraph>();
    TGraphRecord& r = graph->Record();
    r.Kind = gkEquation;
    r.Equation.Formula = formula.Formula;
    r.Equation.Relation = formula.Relation;
    r.Equation.WholeView = ownRanges ? 0 : 1;
    r.Equation.XFrom = -13.3L;  // beyond the view: cut to it
    r.Equation.XTo = 6.7L;
    r.Equation.YFrom = -4.1L;
    r.Equation.YTo = 17;
    r.Equation.Columns = m.Columns;
    r.Equation.Rows = m.Rows;
    r.Equation.MaxGap = 30;
    r.Color = 0x2040C0;
    r.Visible = 1;
    TRegionEscape progress;
    EXPECT_TRUE(graph->Calculate(TComputeContext{Owner.OwnSettings, progress})) << formula.Formula;
    return graph;
  }

  struct TPicture {
    std::string Bytes;  // the picture as a bitmap file: every pixel
    int Polls = 0;
    TBrushStyle BrushAfter = bsSolid;
  };

  // The graph drawn on a white picture of the mapping, with the cell-by-cell fill or the merged one.
  // The canvas may have a clip, a pen mode, and an opaque background behind the hatch (the graph's
  // brush put into effect beforehand, so that drawing with it keeps the background set).
  TPicture Draw(TGraph& graph, const TRegionMapping& m, bool cellByCell,
                const TClipRegion& clip = std::nullopt, int escAtPoll = 0, TPenMode mode = pmCopy,
                bool opaque = false) {
    TBitmap bitmap(m.Width, m.Height);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SetClipRegion(clip);
    canvas.Pen().SetMode(mode);
    if (opaque) {
      canvas.Brush().SetColor(graph.Record().Color);
      canvas.Brush().SetStyle(BrushIndexToStyle(graph.Record().BrushStyle, bsSolid));
      canvas.FillRect(TRect{0, 0, 0, 0});
      canvas.SetBkMode(bkOpaque);
      canvas.SetBkColor(0x00E0FF);
    }
    TRegionEscape progress(escAtPoll);
    TDrawContext context{
        &canvas,
        Owner.OwnSettings,
        TAxisPixels(-10, m.ScaleX, m.ShiftX, m.ShiftX + static_cast<int>(20 * m.ScaleX), true),
        TAxisPixels(-10, m.ScaleY, m.ShiftY, m.ShiftY + static_cast<int>(20 * m.ScaleY), !m.YUp),
        m.ScaleX,
        m.ScaleY,
        1,
        1,
        1,
        progress};
    context.RegionCellByCell = cellByCell;
    graph.Draw(context);
    return TPicture{bitmap.SaveToBytes(), progress.Polls, canvas.Brush().Style()};
  }

  // How many pixels of the picture differ from white.
  static int Painted(const TPicture& picture, const TRegionMapping& m) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.LoadFromBytes(picture.Bytes, m.Width, m.Height));
    int painted = 0;
    for (int y = 0; y < m.Height; ++y)
      for (int x = 0; x < m.Width; ++x) painted += bitmap.Canvas().Pixels(x, y) != clWhite;
    return painted;
  }

  TRegionOwner Owner;
};

TEST_F(RegionFill, MergedStripsSetThePixelsOfTheCellByCellFill) {
  for (const TRegionMapping& m : kRegionMappings) {
    for (const TRegionFormula& f : kRegionFormulas) {
      for (const bool ownRanges : {false, true}) {
        const std::unique_ptr<TGraph> graph = Region(f, m, ownRanges);
        // Every brush on the detailed region, three on the others.
        const bool everyBrush = &f == &kRegionFormulas[0];
        for (int brush = 0; brush <= 6; brush += everyBrush ? 1 : 3) {
          graph->Record().BrushStyle = brush;
          const TPicture cells = Draw(*graph, m, true);
          const TPicture strips = Draw(*graph, m, false);
          const std::string name = std::string(m.Name) + ", " + f.Formula + ", brush " +
                                   std::to_string(brush) + (ownRanges ? ", own ranges" : "");
          ASSERT_EQ(strips.Bytes, cells.Bytes) << name;
          EXPECT_EQ(strips.Polls, m.Columns) << name;
          EXPECT_EQ(strips.BrushAfter, bsSolid) << name;
          // The region covers a good part of the picture.
          if (brush == 0 || brush == 3) EXPECT_GT(Painted(cells, m), m.Width * m.Height / 50) << name;
        }
      }
    }
  }
}

// A clip, an opaque background behind the hatch and a pen mode that inverts are the canvas's, and the
// merged fill keeps to them as the cell-by-cell one does.
TEST_F(RegionFill, TheCanvasStateActsAsOnTheCellByCellFill) {
  const TRegionMapping& m = kRegionMappings[0];
  const std::unique_ptr<TGraph> graph = Region(kRegionFormulas[0], m, false);
  const TClipRegion clip = TRect{31, 17, 190, 203};
  for (int brush = 0; brush <= 6; ++brush) {
    graph->Record().BrushStyle = brush;
    const std::string name = "brush " + std::to_string(brush);
    const TPicture clipped = Draw(*graph, m, false, clip);
    EXPECT_EQ(clipped.Bytes, Draw(*graph, m, true, clip).Bytes) << name << ", clipped";
    EXPECT_NE(clipped.Bytes, Draw(*graph, m, false).Bytes) << name << ", clipped";
    const TPicture opaque = Draw(*graph, m, false, std::nullopt, 0, pmCopy, true);
    EXPECT_EQ(opaque.Bytes, Draw(*graph, m, true, std::nullopt, 0, pmCopy, true).Bytes) << name << ", opaque";
    if (brush != 0) EXPECT_NE(opaque.Bytes, Draw(*graph, m, false).Bytes) << name << ", opaque";
    // Overlapping rectangles invert their common pixels twice.
    const TPicture inverted = Draw(*graph, m, false, std::nullopt, 0, pmNot);
    EXPECT_EQ(inverted.Bytes, Draw(*graph, m, true, std::nullopt, 0, pmNot).Bytes) << name << ", inverted";
  }
}

// Esc is polled after every column, and the fill ends at the column it was pressed in, leaving what
// was drawn and the graph's brush on the canvas.
TEST_F(RegionFill, EscEndsTheFillAfterTheColumnItWasPressedIn) {
  const TRegionMapping& m = kRegionMappings[1];
  const std::unique_ptr<TGraph> graph = Region(kRegionFormulas[0], m, false);
  for (int brush : {0, 4}) {
    graph->Record().BrushStyle = brush;
    const TPicture whole = Draw(*graph, m, false);
    for (int poll : {1, 7, m.Columns}) {
      const std::string name = "brush " + std::to_string(brush) + ", Esc at poll " + std::to_string(poll);
      const TPicture cells = Draw(*graph, m, true, std::nullopt, poll);
      const TPicture strips = Draw(*graph, m, false, std::nullopt, poll);
      EXPECT_EQ(strips.Bytes, cells.Bytes) << name;
      EXPECT_EQ(strips.Polls, poll) << name;
      EXPECT_EQ(strips.BrushAfter, BrushIndexToStyle(brush, bsSolid)) << name;
      if (poll < m.Columns) EXPECT_LT(Painted(strips, m), Painted(whole, m)) << name;
    }
  }
}

}  // namespace
