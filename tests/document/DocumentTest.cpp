// The document model: graph and label lists, points still valid, recalculation decisions, computation
// runs, scaled output and graph descriptions.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/GraphManager.h"
#include "document/LineBox.h"
#include "document/Liner.h"
#include "document/Utilities.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/DrawingSupport.h"
#include "tests/document/DocumentSamples.h"

using namespace curvella::test;

namespace {

TDocPropsRecord DefaultSettings() {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  return settings;
}

// Builds a y=f(x) graph whose other fields come from MakeGraph under these settings. The list
// tests tell graphs apart by their formula alone.
TGraphRecord Function(const std::string& formula, const TDocPropsRecord& settings) {
  TGraphRecord graph = MakeGraph(gkYFromX, settings);
  graph.YFromX.Formula = formula;
  return graph;
}

// A window that counts what the document asks of it.
class TFakeWindow : public TDocumentWindow {
 public:
  explicit TFakeWindow(TCanvas* canvas) : FCanvas(canvas) {}
  TCanvas* WindowCanvas() override { return FCanvas; }
  // The client area is fixed at 300 by 200, the same size as the bitmaps the window tests paint
  // into.
  TRect ClientRect() const override { return TRect{0, 0, 300, 200}; }
  bool Closing() const override { return ClosingFlag; }
  // Each rectangle is kept, so a test can count partial repaints separately from the whole-window
  // ones counted below.
  void InvalidateRect(const TRect& rect) override { InvalidatedRects.push_back(rect); }
  // ApplyOptions with unchanged settings must cause exactly one of these whole-window
  // invalidations.
  void Invalidate() override { ++Invalidations; }

  bool ClosingFlag = false;
  int Invalidations = 0;
  std::vector<TRect> InvalidatedRects;

 private:
  TCanvas* FCanvas;
};

// Reads the formulas in list order through GetGraph, for indices 0 to GraphCount()-1, so a single
// comparison checks the order after inserts, moves and deletes.
std::vector<std::string> Formulas(const TGraphManager& manager) {
  std::vector<std::string> formulas;
  for (int i = 0; i < manager.GraphCount(); ++i)
    formulas.push_back(manager.GetGraph(i)->Record().YFromX.Formula);
  return formulas;
}

}  // namespace

TEST(GraphList, AddsInsertsMovesAndDeletesInOrder) {
  const TDocPropsRecord settings = DefaultSettings();
  TGraphManager manager(settings);
  manager.AddGraph(Function("a", settings));
  manager.AddGraph(Function("b", settings));
  // Inserting at index 0 puts c ahead of a and b. The new graph has not been computed, so it holds
  // no points.
  TGraph* c = manager.InsertGraph(Function("c", settings), 0);
  EXPECT_EQ(c->PointsSize(), 0);
  EXPECT_EQ(Formulas(manager), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(manager.IndexOfGraph(c), 0);
  // Moving from index 0 to index 2 takes c from the front to the last place: c,a,b becomes a,b,c.
  manager.MoveGraph(0, 2);
  EXPECT_EQ(Formulas(manager), (std::vector<std::string>{"a", "b", "c"}));
  // Deleting index 1 removes b, which leaves a,c.
  manager.DeleteGraph(1);
  EXPECT_EQ(Formulas(manager), (std::vector<std::string>{"a", "c"}));
  // With two graphs only 0 and 1 are valid indices, so 2 and -1 both throw.
  EXPECT_THROW(manager.GetGraph(2), EListError);
  EXPECT_THROW(manager.GetGraph(-1), EListError);
  // Inserting at 3 throws while the count is 2; whether index 2 is accepted is not checked here.
  EXPECT_THROW(manager.InsertGraph(Function("d", settings), 3), EListError);
  EXPECT_THROW(manager.DeleteGraph(5), EListError);
  // None of the calls that threw changed the list.
  EXPECT_EQ(manager.GraphCount(), 2);
}

TEST(GraphList, SetGraphRecordCopiesAndKeepsThePoints) {
  const TDocPropsRecord settings = DefaultSettings();
  TGraphManager manager(settings);
  manager.SetCalcComplete(true);
  TGraph* graph = manager.AddGraph(Function("x", settings));
  ASSERT_TRUE(CalculateInDocument(manager, *graph, settings, 0));
  const int size = graph->PointsSize();
  ASSERT_GT(size, 0);
  TGraphRecord record = graph->Record();
  record.Color = 0x123456;
  manager.SetGraphRecord(graph, record);
  record.Color = 0;
  EXPECT_EQ(graph->Record().Color, 0x123456);
  // The point count is unchanged: SetGraphRecord neither dropped the points nor computed them
  // again.
  EXPECT_EQ(graph->PointsSize(), size);
}

TEST(LabelList, InsertsDeletesAndFindsTheTopmost) {
  TBitmap bitmap(300, 200);
  TFakeWindow window(&bitmap.Canvas());
  TGraphManager manager(DefaultSettings(), &window);
  // The layout is computed before any label is placed, so GetPlotRect and the labels' pixel
  // positions are defined.
  manager.CalcLayout();
  TAnnotationRecord record;
  record.Text = "first";
  record.Font = DefaultLabelFont();
  record.X = 0.5L;
  record.Y = 0.5L;
  TAnnotation* first = manager.AddAnnotation(record);
  record.Text = "second, wider";
  // Index 1 is the end of the one-label list. The new label has the same X and Y as the first and
  // longer text, so it covers the first label's corner.
  TAnnotation* second = manager.InsertAnnotation(record, 1);
  // Exactly one rectangle is recorded after AddAnnotation and InsertAnnotation together.
  EXPECT_EQ(window.InvalidatedRects.size(), 1u);  // inserting shows the label
  EXPECT_EQ(first->Canvas(), &bitmap.Canvas());
  const TRect plot = manager.GetPlotRect();
  // This point lies 2 pixels right of and below the first label's position, inside both labels
  // because they start at the same place.
  const int x = first->PixelX(plot) + 2;
  const int y = first->PixelY(plot) + 2;
  EXPECT_EQ(manager.AnnotationAt(x, y), second);  // both overlap there; the later one lies on top
  // This label is not in the list. DeleteAnnotation ignores it without throwing, and the count
  // stays 2.
  TAnnotation stranger;
  manager.DeleteAnnotation(&stranger);
  EXPECT_EQ(manager.AnnotationCount(), 2);
  manager.DeleteAnnotation(second);
  EXPECT_EQ(manager.AnnotationAt(x, y), first);
  // A point above and to the left of the plot rectangle hits no label.
  EXPECT_EQ(manager.AnnotationAt(plot.Left - 5, plot.Top - 5), nullptr);
  // Only one label is left, so index 3 throws.
  EXPECT_THROW(manager.InsertAnnotation(record, 3), EListError);
}

// ---- Points still valid ----

struct TValidityCase {
  const char* Name;
  // Edits the record given to AddGraph (before) and the proposed replacement (after); most cases
  // edit only after.
  std::function<void(TGraphRecord& before, TGraphRecord& after)> Change;
  // The answer PointsStillValid is expected to give for this pair of records.
  bool Valid;
};

class PointsStillValidTest : public ::testing::TestWithParam<TValidityCase> {};

TEST_P(PointsStillValidTest, ComparesWhatThePointsDependOn) {
  TDocPropsRecord settings = DefaultSettings();  // view -10 .. 10
  TGraphManager manager(settings);
  TGraphRecord before = Function("sin(x)", settings);
  TGraphRecord after = before;
  // The change runs before AddGraph, so the stored graph already carries the edited before record.
  GetParam().Change(before, after);
  const TGraph* graph = manager.AddGraph(before);
  EXPECT_EQ(manager.PointsStillValid(graph, after), GetParam().Valid) << GetParam().Name;
}

const TValidityCase kValidityCases[] = {
    {"own interval limited to the same view",
     [](TGraphRecord& b, TGraphRecord& a) {
       // Both intervals reach beyond the view -10 .. 10. Limited to the view, [-20, 20] and [-15,
       // 15] both become [-10, 10], so the points still fit.
       b.YFromX.WholeView = a.YFromX.WholeView = 0;
       b.YFromX.From = -20, b.YFromX.To = 20;
       a.YFromX.From = -15, a.YFromX.To = 15;
     },
     true},
    {"own interval within the view changed",
     [](TGraphRecord& b, TGraphRecord& a) {
       // Inside the view the interval counts as given, so moving From from -5 to -4 changes it.
       b.YFromX.WholeView = a.YFromX.WholeView = 0;
       b.YFromX.From = -5, a.YFromX.From = -4;
     },
     false},
    {"colour and comment", [](TGraphRecord&, TGraphRecord& a) { a.Color = 0xFF, a.Comment = "note"; }, true},
    {"formula in other case and blanks",
     [](TGraphRecord&, TGraphRecord& a) { a.YFromX.Formula = " SIN(X) "; }, true},
    {"formula with an inner blank", [](TGraphRecord&, TGraphRecord& a) { a.YFromX.Formula = "sin(x )"; },
     false},
    {"own step count",
     [](TGraphRecord& b, TGraphRecord& a) {
       // With UseDocDefaults 0 in both records, the graph's own StepsNum decides the nodes.
       b.YFromX.UseDocDefaults = a.YFromX.UseDocDefaults = 0, a.YFromX.StepsNum = 7;
     },
     false},
    {"own step count unused while both take the document's",
     [](TGraphRecord& b, TGraphRecord& a) {
       // With UseDocDefaults 1, StepsNum is not read, so changing it keeps the points.
       b.YFromX.UseDocDefaults = a.YFromX.UseDocDefaults = 1, a.YFromX.StepsNum = 7;
     },
     true},
    {"another kind", [](TGraphRecord&, TGraphRecord& a) { a.Kind = gkXFromY; }, false},
    {"polar interval",
     [](TGraphRecord& b, TGraphRecord& a) {
       b.Kind = a.Kind = gkPolar;
       b.Polar.Formula = a.Polar.Formula = "1";
       // Only the polar From differs; the formula is set equal in both records.
       a.Polar.From = b.Polar.From + 1;
     },
     false},
    {"equation grid",
     [](TGraphRecord& b, TGraphRecord& a) {
       b.Kind = a.Kind = gkEquation;
       b.Equation.Formula = a.Equation.Formula = "x-y";
       // One more grid column changes the equation's sampling.
       a.Equation.Columns = b.Equation.Columns + 1;
     },
     false},
    {"equation relation",
     [](TGraphRecord& b, TGraphRecord& a) {
       b.Kind = a.Kind = gkEquation;
       a.Equation.Relation = b.Equation.Relation + 1;
     },
     false},
    {"field form",
     [](TGraphRecord& b, TGraphRecord& a) {
       b.Kind = a.Kind = gkDifField;
       // 1 - Orientation flips the field's form between 0 and 1.
       a.DifField.Orientation = 1 - b.DifField.Orientation;
     },
     false},
    {"table point moved",
     [](TGraphRecord& b, TGraphRecord& a) {
       b.Kind = a.Kind = gkTable;
       // Row 3 is filled in both records first, so the only difference is Y moving from 2 to 2.5.
       b.TablePoints[3] = a.TablePoints[3] = TTablePoint{1, 2};
       a.TablePoints[3].Y = 2.5L;
     },
     false},
    {"table style only",
     [](TGraphRecord& b, TGraphRecord& a) {
       b.Kind = a.Kind = gkTable;
       b.TablePoints[3] = a.TablePoints[3] = TTablePoint{1, 2};
       // Toggling marker visibility changes only the drawing style.
       a.PointsVisible = !b.PointsVisible;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PointsStillValidTest, ::testing::ValuesIn(kValidityCases));

// ---- Recalculation under new settings ----

struct TRecalculationCase {
  const char* Name;
  std::int32_t Kind;
  std::function<void(TDocPropsRecord& old, TDocPropsRecord& now)> Change;
  // The answer NeedsRecalculation should give when the settings go from old to now.
  bool Needed;
};

class NeedsRecalculationTest : public ::testing::TestWithParam<TRecalculationCase> {};

TEST_P(NeedsRecalculationTest, AnswersForWhatTheKindDependsOn) {
  TDocPropsRecord old = DefaultSettings();
  TDocPropsRecord now = old;
  GetParam().Change(old, now);
  // The manager and the graph are built under the old settings, and the graph is then asked about
  // the move to now.
  TGraphManager manager(old);
  const TGraph* graph = manager.AddGraph(MakeGraph(GetParam().Kind, old));
  EXPECT_EQ(graph->NeedsRecalculation(old, now), GetParam().Needed) << GetParam().Name;
}

const TRecalculationCase kRecalculationCases[] = {
    {"log base of a logarithmic x", gkYFromX, [](auto& o, auto& n) { o.LogX = n.LogX = 1, n.LogBaseX = 2; },
     true},
    {"log base of a linear x", gkYFromX, [](auto&, auto& n) { n.LogBaseX = 2; }, false},
    {"y view of y=f(x)", gkYFromX, [](auto&, auto& n) { n.MinY = -3; }, false},
    {"x view of y=f(x)", gkYFromX, [](auto&, auto& n) { n.MaxX = 3; }, true},
    {"y view of x=f(y)", gkXFromY, [](auto&, auto& n) { n.MinY = -3; }, true},
    {"document steps of x=f(y)", gkXFromY, [](auto&, auto& n) { n.StepsNum = 77; }, true},
    {"view of a polar curve", gkPolar, [](auto&, auto& n) { n.MaxX = 3, n.MinY = -2; }, false},
    {"document steps of a parametric curve", gkParam, [](auto&, auto& n) { n.StepsNum = 77; }, true},
    {"y coefficient of a field", gkDifField, [](auto&, auto& n) { n.CoeffY = 2; }, true},
    {"y view of an equation", gkEquation, [](auto&, auto& n) { n.MaxY = 3; }, true},
    {"view of a table", gkTable, [](auto&, auto& n) { n.MaxX = 3, n.LogY = 1; }, false},
    {"point alignment of a table", gkTable, [](auto&, auto& n) { n.PointsAlign = !n.PointsAlign; }, true},
    {"grid only", gkEquation, [](auto&, auto& n) { n.VertLinesShown = 1, n.TickStepX = 2; }, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, NeedsRecalculationTest, ::testing::ValuesIn(kRecalculationCases));

// ---- Computation runs ----

TEST(ApplyOptions, IdenticalSettingsChangeNothingAndInvalidate) {
  const TDocPropsRecord settings = DefaultSettings();
  TBitmap bitmap(300, 200);
  TFakeWindow window(&bitmap.Canvas());
  TGraphManager manager(settings, &window);
  TGraph* graph = manager.AddGraph(Function("x", settings));
  // The graph was never computed. Because the settings are identical, ApplyOptions leaves it
  // without points and only invalidates the window.
  manager.ApplyOptions(settings);
  EXPECT_FALSE(manager.Modified());
  EXPECT_EQ(graph->PointsSize(), 0);  // not computed again
  EXPECT_EQ(window.Invalidations, 1);
  EXPECT_TRUE(manager.CalcComplete());
  EXPECT_FALSE(manager.Calculating());
}

TEST(ApplyOptions, RecomputesOnlyTheGraphsThatDependOnTheChange) {
  TDocPropsRecord settings = DefaultSettings();
  TBitmap bitmap(300, 200);
  TFakeWindow window(&bitmap.Canvas());
  TGraphManager manager(settings, &window);
  TGraph* function = manager.AddGraph(Function("x", settings));
  TGraphRecord polar = MakeGraph(gkPolar, settings);
  polar.Polar.Formula = "1";
  TGraph* curve = manager.AddGraph(polar);
  // Changing MaxX moves the x view. Only the y=f(x) graph depends on that, so the polar curve
  // stays without points.
  settings.MaxX = 5;
  manager.ApplyOptions(settings);
  EXPECT_TRUE(manager.Modified());
  EXPECT_GT(function->PointsSize(), 0);
  EXPECT_EQ(curve->PointsSize(), 0);
  EXPECT_EQ(manager.Settings().MaxX, 5);
  EXPECT_EQ(window.Invalidations, 0);  // drawn at once instead
  EXPECT_FALSE(manager.Calculating());
}

TEST(FinishCalculation, ComputesOnlyGraphsWithoutPoints) {
  const TDocPropsRecord settings = DefaultSettings();
  TRecordingTarget target;
  TCanvas canvas(&target);
  TGraphManager manager(settings);
  manager.SetCanvas(&canvas);
  manager.SetCalcComplete(true);
  TGraph* first = manager.AddGraph(Function("x", settings));
  ASSERT_TRUE(CalculateInDocument(manager, *first, settings, 0));
  TGraph* second = manager.AddGraph(Function("x^2", settings));
  const Extended firstValue = first->GetValue(1);
  manager.FinishCalculation();
  EXPECT_TRUE(manager.CalcComplete());
  EXPECT_FALSE(manager.Calculating());
  EXPECT_EQ(first->GetValue(1), firstValue);
  EXPECT_GT(second->PointsSize(), 0);
  // Two paints: each begins by filling the whole surface with the background.
  int backgrounds = 0;
  for (const auto& call : target.Calls) {
    // A fill counts only when its corners are (0,0) and (400,400), the size of the recording
    // target's surface.
    backgrounds +=
        call.Kind == "fill" && call.Points[0] == TPoint{0, 0} && call.Points[1] == TPoint{400, 400};
  }
  EXPECT_EQ(backgrounds, 2);
}

TEST(FinishCalculation, AnInterruptionLeavesTheRestUncomputed) {
  const TDocPropsRecord settings = DefaultSettings();
  TGraphManager manager(settings);
  manager.AddGraph(Function("x", settings));
  manager.AddGraph(Function("x^2", settings));
  // The hook makes every Esc poll answer pressed. It is cleared right after the call, so later
  // tests poll normally.
  SetEscapePollHook([] { return true; });
  manager.FinishCalculation();
  SetEscapePollHook(nullptr);
  EXPECT_FALSE(manager.CalcComplete());
  EXPECT_FALSE(manager.Calculating());
  // The interruption left both graphs without points and CalcComplete false.
  EXPECT_EQ(manager.GetGraph(0)->PointsSize(), 0);
  EXPECT_EQ(manager.GetGraph(1)->PointsSize(), 0);
}

// ---- Scaled output ----

TEST(ScaledOutput, ScalesWhatIsDrawnAndLeavesTheDocumentAlone) {
  TDocPropsRecord settings = DefaultSettings();
  settings.AxisXWidth = 3;
  settings.TickLengthY = 2;
  settings.LegendFont.Size = 8;
  TGraphManager manager(settings);
  TGraphRecord graph = Function("x", settings);
  graph.LineWidth = 2;
  manager.AddGraph(graph);
  // Every value is multiplied by 3 in the drawing settings only: AxisXWidth 3 becomes 9,
  // TickLengthY 2 becomes 6 and font size 8 becomes 24. Settings() and the graph record keep the
  // originals.
  manager.BeginScaledOutput(3);
  EXPECT_TRUE(SameDocProps(manager.Settings(), settings));
  EXPECT_EQ(manager.GetGraph(0)->Record().LineWidth, 2);
  EXPECT_EQ(manager.DrawSettings().AxisXWidth, 9);
  EXPECT_EQ(manager.DrawSettings().TickLengthY, 6);
  EXPECT_EQ(manager.DrawSettings().LegendFont.Size, 24);
  EXPECT_EQ(manager.PenScale(), 3);
  // PatternScale and LineBoxScale are free functions, so scaled output also sets global scales;
  // EndScaledOutput puts them back to 1.
  EXPECT_EQ(PatternScale(), 3);
  EXPECT_EQ(LineBoxScale().SX, 3);
  manager.EndScaledOutput();
  EXPECT_TRUE(SameDocProps(manager.DrawSettings(), settings));
  EXPECT_EQ(manager.PenScale(), 1);
  EXPECT_EQ(PatternScale(), 1);
  EXPECT_EQ(LineBoxScale().P, 1);
}

TEST(ScaledOutput, EachDirectionHasItsOwnScale) {
  TDocPropsRecord settings = DefaultSettings();
  settings.AxisXWidth = 2;      // across Y
  settings.VertLinesWidth = 2;  // across X
  settings.LegendFont.Size = 8;
  TGraphManager manager(settings);
  {
    // A printer of 600 by 300 pixels per inch: X 6.25, Y 3.125, pens and fonts the smaller.
    TScaledOutput scaled(manager, 3.125L, 6.25L, 3.125L);
    // AxisXWidth runs across Y: 2 × 3.125 = 6.25 gives 6. VertLinesWidth runs across X: 2 × 6.25 =
    // 12.5 gives 12. The font gets 8 × 3.125 = 25, and the pen 3.125 gives 3.
    EXPECT_EQ(manager.DrawSettings().AxisXWidth, 6);
    EXPECT_EQ(manager.DrawSettings().VertLinesWidth, 12);
    EXPECT_EQ(manager.DrawSettings().LegendFont.Size, 25);
    EXPECT_EQ(manager.PenScale(), 3);
    EXPECT_TRUE(SameDocProps(manager.Settings(), settings));
  }
  // Factors below 1 count as 1: nothing drawn can shrink to nothing.
  {
    TScaledOutput scaled(manager, 0.5L, 0.75L, 0);
    EXPECT_EQ(manager.DrawSettings().AxisXWidth, 2);
    EXPECT_EQ(manager.DrawSettings().VertLinesWidth, 2);
    EXPECT_EQ(manager.PenScale(), 1);
  }
  // Leaving the guards' scopes restored the global box scale.
  EXPECT_EQ(LineBoxScale().SX, 1);
}

TEST(ScaledOutput, TheGuardEndsScaledOutputWhenPaintingFails) {
  TGraphManager manager(DefaultSettings());
  try {
    TScaledOutput scaled(manager, 4);
    EXPECT_EQ(LineBoxScale().SY, 4);
    throw std::runtime_error("printer gone");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(LineBoxScale().SY, 1);
  EXPECT_EQ(PatternScale(), 1);
  EXPECT_EQ(manager.DrawSettings().AxisXWidth, manager.Settings().AxisXWidth);
}

// ---- Descriptions ----

TEST(GraphDescription, NamesKindFormulaAndComment) {
  const TDocPropsRecord settings = DefaultSettings();
  TGraphRecord y = Function("x^2", settings);
  // A comment of blanks only adds nothing; "parabola" is appended in brackets after a space.
  y.Comment = "  ";
  EXPECT_EQ(GetGraphDescription(y), "Y(x)=x^2");
  y.Comment = "parabola";
  EXPECT_EQ(GetGraphDescription(y), "Y(x)=x^2 [parabola]");

  TGraphRecord equation = MakeGraph(gkEquation, settings);
  equation.Equation.Formula = "x^2+y^2-1";
  // Relation 1 gives "<0". Relation 7 gives an empty description.
  equation.Equation.Relation = 1;
  EXPECT_EQ(GetGraphDescription(equation), "x^2+y^2-1<0");
  equation.Equation.Relation = 7;
  EXPECT_EQ(GetGraphDescription(equation), "");

  TGraphRecord param = MakeGraph(gkParam, settings);
  param.Param.FormulaX = "cos(t)";
  param.Param.FormulaY = "sin(t)";
  // Both parametric formulas appear, joined by "; ".
  EXPECT_EQ(GetGraphDescription(param), "X(t)=cos(t); Y(t)=sin(t)");

  TGraphRecord field = MakeGraph(gkDifField, settings);
  field.DifField.Formula = "x-y";
  // Orientation 1 gives the dx/dy form.
  field.DifField.Orientation = 1;
  EXPECT_EQ(GetGraphDescription(field), "dx/dy=x-y");

  TGraphRecord table = MakeGraph(gkTable, settings);
  table.TablePoints[0] = TTablePoint{1, 2};
  // Only rows with values are counted, wherever they sit: rows 0, 5 and 9 give "3 items" with the
  // plural. Row 10 holds EmptyCell and is skipped.
  EXPECT_EQ(GetGraphDescription(table), "Table: 1 item");
  table.TablePoints[5] = TTablePoint{3, 4};
  table.TablePoints[9] = TTablePoint{5, 6};
  table.TablePoints[10] = TTablePoint{5, EmptyCell};  // not counted
  EXPECT_EQ(GetGraphDescription(table), "Table: 3 items");
}
