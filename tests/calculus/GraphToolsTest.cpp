// The tools that turn a graph into another graph (derivative, tangent and normal), the trace walk
// along computed points, and the Add Graph road they share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calculus/Derivative.h"
#include "calculus/Tangent.h"
#include "calculus/Trace.h"
#include "document/GraphManager.h"
#include "formula/Ipunit.h"
#include "tests/calculus/CalcTestSupport.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/GraphRecords.h"

namespace {

using curvella::test::CalculateInDocument;

using curvella::test::TFakeMainWindow;

using curvella::test::FormulaGraph;

TEST(Derivative, FieldsOrMessageByKind) {
  TFakeMainWindow window;
  // Builds x*sin(2*x)*sin(3*x)*...*sin(7*x), seven factors, whose derivative text is expected to
  // exceed the allowed length and give "Too long formula of the derivative" rather than a formula.
  std::string longFormula = "x";
  for (int i = 2; i <= 7; ++i) longFormula += "*sin(" + std::to_string(i) + "*x)";
  struct Case {
    TGraphRecord record;
    const char* formula;
    const char* formula2;
    const char* message;
  };
  // Explicit, polar and parametric graphs give derivative texts, with Formula2 only for the
  // parametric kind. A nondifferentiable int(t) or a blank second formula gives a message instead,
  // and equations, fields and tables are refused by kind.
  const Case cases[] = {
      {FormulaGraph(gkYFromX, "x^3"), "3*x^2", "", ""},
      {FormulaGraph(gkXFromY, "y^3"), "3*y^2", "", ""},
      {FormulaGraph(gkPolar, "sin(a)"), "cos(a)", "", ""},
      {FormulaGraph(gkParam, "t^3", "sin(t)"), "3*t^2", "cos(t)", ""},
      {FormulaGraph(gkParam, "int(t)", "t^3"), "", "",
       "The expression contains nondifferentiable function or operation"},
      {FormulaGraph(gkParam, "t", "  "), "", "", "Empty formula"},
      {FormulaGraph(gkEquation, "x*y-1"), "", "", "Cannot calculate derivative for this graph type"},
      {FormulaGraph(gkDifField, ""), "", "", "Cannot calculate derivative for this graph type"},
      {FormulaGraph(gkTable, ""), "", "", "Cannot calculate derivative for this graph type"},
      {FormulaGraph(gkYFromX, longFormula.c_str()), "", "", "Too long formula of the derivative"},
  };
  for (const Case& c : cases) {
    // The graph goes through the fake window's manager because ComputeGraphDerivative takes a
    // TGraph, not a bare record.
    TGraph* graph = window.Manager->AddGraph(c.record);
    const TDerivativeResult result = ComputeGraphDerivative(*graph);
    EXPECT_EQ(result.Formula, c.formula) << c.record.Kind;
    EXPECT_EQ(result.Formula2, c.formula2) << c.record.Kind;
    EXPECT_EQ(result.Message, c.message) << c.record.Kind;
    // CanAdd is expected to be true exactly when no message was set.
    EXPECT_EQ(result.CanAdd(), std::string(c.message).empty());
  }
}

// MakeDerivativeRecord takes the settings from the source record and only the formulas from the
// result, so From, StepsNum and Color must survive unchanged.
TEST(Derivative, RecordKeepsTheGraphsSettings) {
  TGraphRecord record = FormulaGraph(gkParam, "t^3", "sin(t)");
  record.Param.From = -2;
  record.Param.StepsNum = 321;
  record.Color = 0x0000FF;
  TDerivativeResult derivative;
  derivative.Formula = "3*t^2";
  derivative.Formula2 = "cos(t)";
  const TGraphRecord result = MakeDerivativeRecord(record, derivative);
  EXPECT_EQ(result.Kind, gkParam);
  EXPECT_EQ(result.Param.FormulaX, "3*t^2");
  EXPECT_EQ(result.Param.FormulaY, "cos(t)");
  EXPECT_EQ(result.Param.From, -2);
  EXPECT_EQ(result.Param.StepsNum, 321);
  EXPECT_EQ(result.Color, 0x0000FFu);
}

// Lines come back as k*x+b, or as k*y+b when xForm is set. For x^2 at t=1 the slope is 2 and b = 1
// - 2 = -1, giving "2*x-1". The normal there has slope -1/2 and b = 1 + 0.5 = 1.5. At t=0 the
// tangent is flat, so the normal is vertical and switches to x = 0*y+0.
TEST(Tangent, LineEquations) {
  struct Case {
    TGraphRecord record;
    Extended t;
    bool normal;
    Byte code;
    bool xForm;
    const char* text;
  };
  // The polar circle r=1 at angle 0 sits at (1,0) with a vertical tangent, hence x = 0*y+1. For
  // (t, 2t+1) at t=3 the point is (3,7), so b = 7 - 6 = 1. For (t^2, t^3) at 0 both derivatives
  // vanish, which gives tcNoDirection.
  const Case cases[] = {
      {FormulaGraph(gkYFromX, "x^2"), 1, false, ecNone, false, "2*x-1"},
      {FormulaGraph(gkYFromX, "x^2"), 1, true, ecNone, false, "-0.5*x+1.5"},
      {FormulaGraph(gkYFromX, "x^2"), 2, false, ecNone, false, "4*x-4"},
      {FormulaGraph(gkYFromX, "x^2"), 0, false, ecNone, false, "0*x+0"},
      {FormulaGraph(gkYFromX, "x^2"), 0, true, ecNone, true, "0*y+0"},  // vertical normal: x = k*y + b
      {FormulaGraph(gkXFromY, "y^2"), 0, false, ecNone, true, "0*y+0"},
      {FormulaGraph(gkXFromY, "y^2"), 0, true, ecNone, false, "0*x+0"},
      {FormulaGraph(gkPolar, "1"), 0, false, ecNone, true, "0*y+1"},  // the unit circle at angle 0
      {FormulaGraph(gkParam, "t", "2*t+1"), 3, false, ecNone, false, "2*x+1"},
      {FormulaGraph(gkParam, "t^2", "t^3"), 0, false, tcNoDirection, false, ""},
      {FormulaGraph(gkYFromX, "int(x)"), 1, false, tcNotDifferentiable, false, ""},
      {FormulaGraph(gkYFromX, "ln(x)"), -1, false, ecInvalidOperation, false, ""},  // ln(-1)
      {FormulaGraph(gkYFromX, "1/x"), 0, false, ecDivisionByZero, false, ""},
  };
  for (const Case& c : cases) {
    bool xForm = false;
    std::string text;
    const Byte code = BuildLineEquation(c.record, c.t, c.normal, xForm, text);
    EXPECT_EQ(code, c.code) << c.text << " " << int(code);
    // On a failing code no line text is compared, so the cases leave their text empty.
    if (c.code != ecNone) continue;
    EXPECT_EQ(xForm, c.xForm) << c.text;
    EXPECT_EQ(text, c.text);
  }
  std::string deep = "x";
  // Twenty-six nested sin calls around x make an expression deep enough to return tcTooDeep
  // instead of a line.
  for (int i = 0; i < 26; ++i) deep = "sin(" + deep + ")";
  bool xForm = false;
  std::string text;
  EXPECT_EQ(BuildLineEquation(FormulaGraph(gkYFromX, deep.c_str()), 1, false, xForm, text), tcTooDeep);
  // tcTooDeep has its own message. The other failure codes shown share the general text, which
  // names the tangent or the normal according to the second argument.
  EXPECT_EQ(TangentErrorMessage(tcTooDeep, false), "Too large expression for derivation");
  EXPECT_EQ(TangentErrorMessage(tcNoDirection, true),
            "Error of the determination of the equation of the normal");
  EXPECT_EQ(TangentErrorMessage(ecDivisionByZero, false),
            "Error of the determination of the equation of the tangent");
  EXPECT_EQ(TangentErrorMessage(ecInvalidOperation, true),
            "Error of the determination of the equation of the normal");
}

// SetupTangent decides what the dialog shows. A polar graph gets the point edit, the pi toggle and
// the "A=" label. A direction field cannot take a line, and a blank formula puts its message into
// PointLabel.
TEST(Tangent, SetupPointCheckAndRecord) {
  TFakeMainWindow window;
  const TTangentSetup polar = SetupTangent(*window.Manager->AddGraph(FormulaGraph(gkPolar, "1")));
  EXPECT_TRUE(polar.PointEditVisible && polar.PiVisible && polar.CanAdd);
  EXPECT_EQ(polar.PointLabel, "A=");
  const TTangentSetup field = SetupTangent(*window.Manager->AddGraph(FormulaGraph(gkDifField, "x")));
  EXPECT_FALSE(field.PointEditVisible || field.CanAdd);
  EXPECT_EQ(field.PointLabel, "It is impossible to plot a tangent/normal");
  EXPECT_EQ(SetupTangent(*window.Manager->AddGraph(FormulaGraph(gkXFromY, " "))).PointLabel, "Empty formula");

  Extended t = 0;
  // CheckTangentPoint returns no error for an accepted value. 1*10^100 passes and 1.5*10^100 does
  // not, so the size bound lies between them. "1e5" is refused because formula text has no e
  // notation.
  EXPECT_FALSE(CheckTangentPoint("1*10^100", t));
  EXPECT_EQ(CheckTangentPoint("1.5*10^100", t)->Message, "Too large absolute value of variable");
  EXPECT_EQ(CheckTangentPoint("1e5", t)->Message, "The value of the variable must be a number");

  // MakeTangentRecord draws its step count and color from the window settings rather than from any
  // graph. Its first argument picks an x = f(y) record for lines in the k*y+b form.
  window.Settings.YFromXDefaults.StepsNum = 777;
  window.Settings.NewGraphStyle.Color = 0x00FF00;
  const TGraphRecord line = MakeTangentRecord(false, "2*x-1", window.Settings);
  EXPECT_EQ(line.Kind, gkYFromX);
  EXPECT_EQ(line.YFromX.Formula, "2*x-1");
  EXPECT_EQ(line.YFromX.StepsNum, 777);
  EXPECT_EQ(line.Color, 0x00FF00u);
  const TGraphRecord steep = MakeTangentRecord(true, "0*y+0", window.Settings);
  EXPECT_EQ(steep.Kind, gkXFromY);
  EXPECT_EQ(steep.XFromY.Formula, "0*y+0");
}

// Accept on the fake window stands for the user's answer in the graph properties dialog.
// AddGraphAndCheck reports false on a cancel, yet Added counts both attempts.
TEST(ToolServices, AddGraphRoadAndLimit) {
  TFakeMainWindow window;
  TGraphRecord record = FormulaGraph(gkYFromX, "x");
  EXPECT_FALSE(GraphLimitReached());
  EXPECT_TRUE(AddGraphAndCheck(record));
  window.Accept = false;  // the user cancels the graph properties dialog
  EXPECT_FALSE(AddGraphAndCheck(record));
  EXPECT_EQ(window.Added.size(), 2u);
  // Fills the document up to MaxGraphCount so that GraphLimitReached turns true and
  // FunctionFormulas yields one entry per graph.
  for (int i = window.Manager->GraphCount(); i < MaxGraphCount; ++i) window.Manager->AddGraph(record);
  EXPECT_TRUE(GraphLimitReached());
  EXPECT_EQ(FunctionFormulas(window.Manager.get()).size(), static_cast<std::size_t>(MaxGraphCount));
  window.CurrentIndex = 31;
  // CurrentIndex 31 is expected to map to -1, while 3 is passed through unchanged.
  EXPECT_EQ(CurrentGraphIndex(), -1);
  window.CurrentIndex = 3;
  EXPECT_EQ(CurrentGraphIndex(), 3);
}

TEST(ToolServices, TableGraphLists) {
  TFakeMainWindow window;
  for (const int kind : {gkYFromX, gkTable, gkParam, gkTable, gkTable})
    window.Manager->AddGraph(FormulaGraph(kind, "x", "x"));
  // TableGraphIndices lists the positions of table graphs among all graphs, here 1, 3 and 4.
  // CurrentTableEntry maps a graph index to its place in that list: 3 gives 1, while a non-table
  // index or a null manager gives entry 0.
  EXPECT_EQ(TableGraphIndices(window.Manager.get()), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(CurrentTableEntry(window.Manager.get(), 3), 1);
  EXPECT_EQ(CurrentTableEntry(window.Manager.get(), 2), 0);  // not a table: the first entry
  EXPECT_EQ(CurrentTableEntry(nullptr, 0), 0);
}

// ---- trace ----

class Trace : public testing::Test {
 protected:
  // Settings are edited on the window's copy and then pushed with SetSettings, since Settings()
  // reads them back from the manager.
  void SetUp() override {
    FWindow.Settings.PointsAlign = 0;
    FWindow.Manager->SetSettings(FWindow.Settings);
    FWindow.Manager->SetCalcComplete(true);
  }

  // Adds the graph with its own step count and interval and computes it.
  TGraph& Computed(TGraphRecord record, int steps, Extended from, Extended to) {
    // YFromX and XFromY share the TFunctionSettings base, so one reference sets whichever the kind
    // uses. Polar and parametric fields get the same interval and step count, so any kind is
    // computed over from..to.
    TFunctionSettings& function = record.Kind == gkXFromY ? static_cast<TFunctionSettings&>(record.XFromY)
                                                          : static_cast<TFunctionSettings&>(record.YFromX);
    function.UseDocDefaults = 0;
    function.WholeView = 0;
    function.From = from;
    function.To = to;
    function.StepsNum = steps;
    function.MaxGap = 100;
    record.Polar.UseDocDefaults = record.Param.UseDocDefaults = 0;
    record.Polar.From = record.Param.From = from;
    record.Polar.To = record.Param.To = to;
    record.Polar.StepsNum = record.Param.StepsNum = steps;
    TGraph& graph = *FWindow.Manager->AddGraph(record);
    CalculateInDocument(*FWindow.Manager, graph, FWindow.Manager->Settings(), 0);
    return graph;
  }

  const TDocPropsRecord& Settings() { return FWindow.Manager->Settings(); }

  TFakeMainWindow FWindow;
};

// Four steps over -1..1 give five nodes at -1, -0.5, 0, 0.5 and 1, numbered from 1. Indices 0 and
// 6 fall outside and fail.
TEST_F(Trace, CurvePointsAndTheirTexts) {
  TGraph& graph = Computed(FormulaGraph(gkYFromX, "x*x"), 4, -1, 1);
  const TTraceSetup setup = SetupTrace(graph, Settings());
  ASSERT_TRUE(setup.Ready);
  EXPECT_EQ(setup.Count, 5);
  EXPECT_FALSE(setup.ShowAT || setup.ShowR);
  struct Case {
    int index;
    Extended x, y;
  };
  const Case cases[] = {{1, -1, 1}, {2, -0.5L, 0.25L}, {3, 0, 0}, {5, 1, 1}};
  for (const Case& c : cases) {
    TTracePoint point;
    ASSERT_TRUE(GetTracePoint(graph, Settings(), c.index, point));
    EXPECT_NEAR(static_cast<double>(point.X), static_cast<double>(c.x), 1E-15) << c.index;
    EXPECT_NEAR(static_cast<double>(point.Y), static_cast<double>(c.y), 1E-15) << c.index;
  }
  TTracePoint point;
  EXPECT_FALSE(GetTracePoint(graph, Settings(), 0, point));
  EXPECT_FALSE(GetTracePoint(graph, Settings(), 6, point));

  // Two steps over -1..1 put node 1 at x = -1, where ln fails. The point is still returned, but
  // its Y text reads as an error and the pointer is not moved.
  TGraph& failing = Computed(FormulaGraph(gkYFromX, "ln(x)"), 2, -1, 1);
  ASSERT_TRUE(GetTracePoint(failing, Settings(), 1, point));
  const TTraceTexts texts = TracePointTexts(gkYFromX, point);
  EXPECT_EQ(texts.X, "X=-1");
  EXPECT_EQ(texts.Y, "Y: Error");
  EXPECT_FALSE(texts.MovePointer);
}

TEST_F(Trace, FunctionOfYWalksItsOwnYInterval) {
  // The view is -10..10 on both axes: the nodes come from the graph's own Y interval, not from X.
  TGraph& graph = Computed(FormulaGraph(gkXFromY, "y*y"), 4, -1, 1);
  const TTraceSetup setup = SetupTrace(graph, Settings());
  ASSERT_TRUE(setup.Ready);
  EXPECT_EQ(setup.Count, 5);
  struct Case {
    int index;
    Extended x, y;
  };
  // For x = y*y the first node is y = -1, so X is 1 while Y walks -1, -0.5, ... 1.
  const Case cases[] = {{1, 1, -1}, {2, 0.25L, -0.5L}, {5, 1, 1}};
  for (const Case& c : cases) {
    TTracePoint point;
    ASSERT_TRUE(GetTracePoint(graph, Settings(), c.index, point));
    EXPECT_NEAR(static_cast<double>(point.X), static_cast<double>(c.x), 1E-15) << c.index;
    EXPECT_NEAR(static_cast<double>(point.Y), static_cast<double>(c.y), 1E-15) << c.index;
  }
}

TEST_F(Trace, CurvesOf65536NodesAndAStoredZeroStepCount) {
  FWindow.Settings.MaxX = 100000;  // the view holds the whole interval
  FWindow.Manager->SetSettings(FWindow.Settings);
  // 65535 steps give 65536 nodes, one more than the steps, with the last at x = 65535.
  TGraph& graph = Computed(FormulaGraph(gkYFromX, "x"), 65535, 0, 65535);
  TTraceSetup setup = SetupTrace(graph, Settings());
  ASSERT_TRUE(setup.Ready);
  EXPECT_EQ(setup.Count, 65536);
  TTracePoint point;
  ASSERT_TRUE(GetTracePoint(graph, Settings(), 65536, point));
  EXPECT_EQ(point.X, 65535);
  EXPECT_EQ(point.Y, 65535);
  EXPECT_EQ(TracePointTexts(gkYFromX, point).X, "X=65535");

  // The record's step count changes to one whose low 16 bits are 0 after the points were computed.
  TGraphRecord record = graph.Record();
  record.YFromX.StepsNum = 65536;
  FWindow.Manager->SetGraphRecord(&graph, record);
  setup = SetupTrace(graph, Settings());
  EXPECT_FALSE(setup.Ready);
  EXPECT_EQ(setup.Message, "There are no values");
  EXPECT_FALSE(GetTracePoint(graph, Settings(), 1, point));
  // A larger step count than the points were computed with never reads past them.
  TGraph& small = Computed(FormulaGraph(gkYFromX, "x"), 10, 0, 10);
  TGraphRecord more = small.Record();
  more.YFromX.StepsNum = 40;
  FWindow.Manager->SetGraphRecord(&small, more);
  // The graph was computed with 10 steps, that is 11 points. Raising the record to 40 steps
  // afterwards still yields a count of 11.
  EXPECT_EQ(SetupTrace(small, Settings()).Count, 11);
}

TEST_F(Trace, PolarParametricAndTableGraphs) {
  // One step over 0..1 gives two nodes. The angle is shown in units of pi, so node 2 is angle pi
  // and r = 2 lands at X = -2.
  TGraph& circle = Computed(FormulaGraph(gkPolar, "2"), 1, 0, 1);
  TTracePoint point;
  ASSERT_TRUE(GetTracePoint(circle, Settings(), 2, point));  // angle 1 (pi): X = -2, Y = 0
  TTraceTexts texts = TracePointTexts(gkPolar, point);
  EXPECT_EQ(texts.AT, "A=1 Pi");
  EXPECT_EQ(texts.R, "R=2");
  EXPECT_EQ(texts.X, "X=-2");
  TGraph& negative = Computed(FormulaGraph(gkPolar, "-2"), 1, 0, 1);
  // With r = -2 the point at angle 0 lies at X = -2. ShowR is expected on, so the signed radius is
  // shown beside X and Y.
  ASSERT_TRUE(GetTracePoint(negative, Settings(), 1, point));  // angle 0 with X = -2
  EXPECT_EQ(TracePointTexts(gkPolar, point).R, "R=-2");
  EXPECT_TRUE(SetupTrace(negative, Settings()).ShowR);

  // Two steps over t in 0..2 give nodes at t = 0, 1 and 2, so node 3 is (2, 4).
  TGraph& param = Computed(FormulaGraph(gkParam, "t", "t*t"), 2, 0, 2);
  ASSERT_TRUE(GetTracePoint(param, Settings(), 3, point));
  texts = TracePointTexts(gkParam, point);
  EXPECT_EQ(texts.AT, "T=2");
  EXPECT_EQ(texts.Y, "Y=4");
  EXPECT_TRUE(texts.MovePointer);

  TGraphRecord table = FormulaGraph(gkTable, "");
  // Rows 0, 2 and 6 are filled and the rows between are skipped. The trace therefore counts 3
  // points, and its point 2 is the row (3, 30).
  table.TablePoints[0] = {1, 10};
  table.TablePoints[2] = {3, 30};
  table.TablePoints[6] = {7, 70};
  TGraph& rows = *FWindow.Manager->AddGraph(table);
  CalculateInDocument(*FWindow.Manager, rows, Settings(), 0);
  const TTraceSetup setup = SetupTrace(rows, Settings());
  EXPECT_EQ(setup.Count, 3);
  ASSERT_TRUE(GetTracePoint(rows, Settings(), 2, point));
  EXPECT_EQ(point.X, 3);
  EXPECT_EQ(point.Y, 30);

  // Three distinct refusals follow: an empty table, an equation graph, and a graph added but never
  // computed.
  TGraph& empty = *FWindow.Manager->AddGraph(FormulaGraph(gkTable, ""));
  CalculateInDocument(*FWindow.Manager, empty, Settings(), 0);
  EXPECT_EQ(SetupTrace(empty, Settings()).Message, "The table is empty");
  TGraph& region = Computed(FormulaGraph(gkEquation, "x*x+y*y-1"), 10, -1, 1);
  EXPECT_EQ(SetupTrace(region, Settings()).Message, "The tracing is impossible");
  TGraph& never = *FWindow.Manager->AddGraph(FormulaGraph(gkYFromX, "x"));
  EXPECT_EQ(SetupTrace(never, Settings()).Message, "There are no values");
}

TEST_F(Trace, LogarithmicAxisShowsTheWorldValue) {
  // With a base-10 logarithmic X axis the view 0..2 is in exponents. The last of three nodes lies
  // at exponent 2, so the trace reports the world value X = 100, and y = x gives Y = 100 as well.
  FWindow.Settings.LogX = 1;
  FWindow.Settings.LogBaseX = 10;
  FWindow.Settings.MinX = 0;
  FWindow.Settings.MaxX = 2;
  FWindow.Manager->SetSettings(FWindow.Settings);
  TGraph& graph = Computed(FormulaGraph(gkYFromX, "x"), 2, 0, 2);
  TTracePoint point;
  ASSERT_TRUE(GetTracePoint(graph, Settings(), 3, point));
  EXPECT_NEAR(static_cast<double>(point.X), 100.0, 1E-12);
  EXPECT_NEAR(static_cast<double>(point.Y), 100.0, 1E-12);
}

}  // namespace
