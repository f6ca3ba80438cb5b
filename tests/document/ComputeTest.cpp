// Graph computation: node placement, the computation frame, curves, direction fields, inequality
// regions, equation curves and tables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "document/Graph.h"
#include "document/GraphManager.h"
#include "document/NodeGrid.h"
#include "document/Records.h"
#include "document/ShellServices.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/GraphRecords.h"
#include "tests/common/TestSupport.h"

using curvella::test::CalculateInDocument;
using curvella::test::CurveGraph;
using curvella::test::FunctionGraph;
using curvella::test::GridGraph;

namespace {

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// The main window as computations see it: what they wrote and asked for.
class FakeShell : public TShellServices {
 public:
  void SetStatusText1(const std::string& text) override { Status1.push_back(text); }
  void SetStatusText2(const std::string& text) override { Status2 = text; }
  void ClearStatusPanel2() override { Status2.clear(); }
  void Update() override { ++Updates; }
  void SetHourglassCursor(bool on) override { Hourglass = on; }
  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }

  std::vector<std::string> Status1;
  std::string Status2;
  int Updates = 0;
  bool Hourglass = false;
  std::vector<std::string> Warnings;
};

// Esc is "pressed" at the poll with this number (from 1); 0 never.
int gEscAtPoll = 0;
int gPolls = 0;

bool FakeEscPoll() {
  ++gPolls;
  return gEscAtPoll != 0 && gPolls >= gEscAtPoll;
}

class Compute : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultDocProps(FSettings);
    FSettings.PointsAlign = 0;
    FManager = std::make_unique<TGraphManager>(FSettings);
    FManager->SetCalcComplete(true);
    SetShellServices(&FShell);
    gEscAtPoll = 0;
    gPolls = 0;
    EscapeCheckEnabled = true;
    SetEscapePollHook(FakeEscPoll);
  }
  void TearDown() override {
    SetShellServices(nullptr);
    SetEscapePollHook(nullptr);
    EscapeCheckEnabled = true;  // as the program has it, for the tests that follow
  }

  TGraph& Add(const TGraphRecord& record) { return *FManager->AddGraph(record); }

  // Settings of the document; Calculate gets the same record.
  void Apply() { FManager->SetSettings(FSettings); }
  bool Run(TGraph& graph, int number = 0) {
    Apply();
    return CalculateInDocument(*FManager, graph, FSettings, number);
  }

  static TGraphRecord Function(int kind, const std::string& formula, Extended from, Extended to, int steps) {
    TGraphRecord r = FunctionGraph(kind, formula, from, to, steps);
    (kind == gkYFromX ? r.YFromX.MaxGap : r.XFromY.MaxGap) = 50;
    return r;
  }
  static TGraphRecord Polar(const std::string& formula, Extended from, Extended to, int steps) {
    return CurveGraph(gkPolar, formula, "", from, to, steps);
  }
  static TGraphRecord Param(const std::string& fx, const std::string& fy, Extended from, Extended to,
                            int steps) {
    return CurveGraph(gkParam, fx, fy, from, to, steps);
  }
  // Equation (relation 0) or inequality over the whole view.
  static TGraphRecord Equation(const std::string& formula, int relation, int columns, int rows) {
    TGraphRecord r = GridGraph(gkEquation, formula, relation, columns, rows);
    r.Equation.MaxGap = 30;
    return r;
  }
  static TGraphRecord Field(const std::string& formula, int columns, int rows) {
    return GridGraph(gkDifField, formula, 0, columns, rows);
  }
  static TGraphRecord Table(const std::vector<TTablePoint>& rows, std::int32_t options) {
    TGraphRecord r;
    r.Kind = gkTable;
    r.TableOptions = options;
    for (std::size_t i = 0; i < rows.size(); ++i) r.TablePoints[i] = rows[i];
    return r;
  }

  TDocPropsRecord FSettings;
  std::unique_ptr<TGraphManager> FManager;
  FakeShell FShell;
};

// ---- Node placement ----

TEST(NodeGrid, FirstNodeAndEnd) {
  struct Case {
    Extended a, b;
    int steps;
    bool align;
    Extended first;
  } cases[] = {
      {-2, 2, 4, false, -2},
      {-2, 2, 4, true, -2},  // (Int(-2) - 1) * 1 = -3, one step up
      {0.05L, 1, 10, false, 0.05L},
      {-0.3L, 1, 13, true, -0.3L},  // h = 0.1: -0.4, then -0.3
      {-0.35L, 0.65L, 10, true, -0.3L},
  };
  for (const Case& c : cases) {
    const TNodeGrid grid(c.a, c.b, c.steps, c.align);
    EXPECT_NEAR(static_cast<double>(grid.First()), static_cast<double>(c.first), 1e-15)
        << c.a << " " << c.align;
    EXPECT_EQ(grid.Start(), NormalizeNumber(c.a));
    EXPECT_EQ(grid.End(), NormalizeNumber(c.b));
  }
}

TEST(NodeGrid, AlignedIntervalWalksBeyondTheEnd) {
  // h = 0.095: the first node starts at -0.095 and is advanced while below 0.05.
  const TNodeGrid grid(0.05L, 1, 10, true);
  EXPECT_EQ(NormalizeNumber(grid.First()), NormalizeNumber(0.095L));
  EXPECT_FALSE(grid.BeyondEnd(grid.Node(10)));
  EXPECT_EQ(NormalizeNumber(grid.Node(11)), NormalizeNumber(1.045L));
  EXPECT_TRUE(grid.BeyondEnd(grid.Node(11)));
  // Node k is the first node after k - 1 additions.
  Extended x = grid.First();
  for (int k = 2; k <= 11; ++k) x = grid.Next(x);
  EXPECT_EQ(grid.Node(11), x);
}

TEST(NodeGrid, AdvanceEndsWhenTheStepIsBelowTheSpacingOfNumbers) {
  // Three representable numbers apart in six steps: each step is half the spacing there, so adding
  // it to the aligned first node (one spacing below a) leaves that node unchanged.
  const Extended a = 0xe.2025615dbea8de3p+8301L;
  const Extended b = 0xe.2025615dbea8de6p+8301L;
  const TNodeGrid grid(a, b, 6, true);
  EXPECT_LE(grid.First(), a);
  EXPECT_GE(grid.First(), a - 2 * (b - a));
}

// ---- Ranges, steps and mappings ----

TEST_F(Compute, EffectiveRangesAndCounts) {
  TGraphRecord r = Function(gkYFromX, "X", -20, 5, 7);
  TGraph& own = Add(r);
  EXPECT_EQ(own.GetXMin(FSettings), -10);
  EXPECT_EQ(own.GetXMax(FSettings), 5);
  EXPECT_EQ(own.GetStepCount(FSettings), 7);
  EXPECT_EQ(own.GetBreakThreshold(FSettings), 50);
  r.YFromX.WholeView = 1;
  r.YFromX.UseDocDefaults = 1;
  TGraph& whole = Add(r);
  EXPECT_EQ(whole.GetXMin(FSettings), -10);
  EXPECT_EQ(whole.GetXMax(FSettings), 10);
  EXPECT_EQ(whole.GetStepCount(FSettings), 500);
  EXPECT_EQ(whole.GetBreakThreshold(FSettings), 200);
  FSettings.StepsNum = 0x10000 + 3;  // only the low 16 bits count
  EXPECT_EQ(whole.GetStepCount(FSettings), 3);

  TGraphRecord y = Function(gkXFromY, "Y", 1, 30, 7);
  EXPECT_EQ(Add(y).GetYMin(FSettings), 1);
  EXPECT_EQ(Add(y).GetYMax(FSettings), 10);
  TGraphRecord e = Equation("X", 0, 10, 10);
  e.Equation.WholeView = 0;
  e.Equation.XFrom = -3, e.Equation.XTo = 30, e.Equation.YFrom = -30, e.Equation.YTo = 4;
  TGraph& eq = Add(e);
  EXPECT_EQ(eq.GetXMin(FSettings), -3);
  EXPECT_EQ(eq.GetXMax(FSettings), 10);
  EXPECT_EQ(eq.GetYMin(FSettings), -10);
  EXPECT_EQ(eq.GetYMax(FSettings), 4);
  EXPECT_EQ(eq.GetStepCount(FSettings), 0);
  EXPECT_EQ(eq.GetBreakThreshold(FSettings), 30);
  EXPECT_EQ(Add(Table({}, 0)).GetBreakThreshold(FSettings), 1000000);
}

TEST_F(Compute, AxisAndWorldValues) {
  FSettings.CoeffX = 2;
  FSettings.LogY = 1;
  FSettings.LogBaseY = 10;
  FSettings.CoeffY = 3;
  EXPECT_EQ(TGraph::AxisToWorldX(FSettings, 1.5L), 3);
  EXPECT_EQ(TGraph::WorldToAxisX(FSettings, 3), 1.5L);
  EXPECT_EQ(TGraph::AxisToWorldY(FSettings, 2), 300);
  EXPECT_EQ(TGraph::AxisToWorldY(FSettings, -2), 0.03L);
  EXPECT_NEAR(static_cast<double>(TGraph::WorldToAxisY(FSettings, 300)), 2, 1e-15);
  EXPECT_EQ(TGraph::WorldToAxisY(FSettings, -3), Inf);
  EXPECT_EQ(TGraph::WorldToAxisY(FSettings, 0), Inf);
}

TEST_F(Compute, EmptyFormulas) {
  EXPECT_TRUE(Add(Function(gkYFromX, " \t ", -1, 1, 2)).IsEmpty());
  EXPECT_FALSE(Add(Function(gkYFromX, " X ", -1, 1, 2)).IsEmpty());
  EXPECT_TRUE(Add(Param("T", "  ", 0, 1, 2)).IsEmpty());
  EXPECT_FALSE(Add(Table({}, 0)).IsEmpty());
}

// ---- Curves of functions ----

TEST_F(Compute, ParabolaWithFourSteps) {
  TGraph& g = Add(Function(gkYFromX, "x^2", -2, 2, 4));
  EXPECT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 50);
  const Extended expected[] = {4, 1, 0, 1, 4};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(g.GetValue(i), expected[i - 1]) << i;
  EXPECT_FALSE(g.PastEnd());
  // Progress at 20% steps, texts only at whole tens, and the end of the frame.
  EXPECT_EQ(FShell.Status1,
            (std::vector<std::string>{"Graph N 1: 0%", "Graph N 1: 20%", "Graph N 1: 40%", "Graph N 1: 60%",
                                      "Graph N 1: 80%", "Graph N 1: 100%", "Ready"}));
  EXPECT_EQ(FShell.Status2, "");
  EXPECT_FALSE(FShell.Hourglass);
  EXPECT_EQ(gPolls, 5);
}

TEST_F(Compute, ProgressTextsAreTranslated) {
  const std::string file = curvella::test::ConfigDir() + "/Test.cvl";
  {
    std::ofstream out(file, std::ios::binary);
    out << "\"Graph N\" = \"Grafik Nr.\"\r\n\"Ready\" = \"Fertig\"\r\n"
        << "\"Press Esc to interrupt the calculation\" = \"Esc bricht ab\"\r\n";
  }
  InitTranslator();
  Translator()->LoadFromFile(file);
  gEscAtPoll = 2;
  TGraph& g = Add(Function(gkYFromX, "x", -1, 1, 100));
  EXPECT_FALSE(Run(g));
  FreeTranslator();
  EXPECT_EQ(FShell.Status1, (std::vector<std::string>{"Grafik Nr. 1: 0%", "Fertig"}));
}

TEST_F(Compute, FunctionNodes) {
  struct Case {
    int kind;
    const char* formula;
    Extended from, to;
    int steps;
    bool align;
    std::vector<Extended> values;
    bool pastEnd;
  } cases[] = {
      {gkYFromX, "1/x", -1, 1, 2, false, {-1, Inf, 1}, false},
      {gkXFromY, "y*10", 0, 1, 4, false, {0, 2.5L, 5, 7.5L, 10}, false},
      // Aligned: nodes 0.095, 0.19, ... 1.045; the last lies beyond 1.
      {gkYFromX,
       "x",
       0.05L,
       1,
       10,
       true,
       {0.095L, 0.19L, 0.285L, 0.38L, 0.475L, 0.57L, 0.665L, 0.76L, 0.855L, 0.95L, Inf},
       true},
      {gkYFromX, "ln(x)", -1, 1, 2, false, {Inf, Inf, 0}, false},
  };
  for (const Case& c : cases) {
    FSettings.PointsAlign = c.align;
    TGraph& g = Add(Function(c.kind, c.formula, c.from, c.to, c.steps));
    ASSERT_TRUE(Run(g)) << c.formula;
    ASSERT_EQ(g.PointsSize(), static_cast<int>(c.values.size()) * 10) << c.formula;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(NormalizeNumber(g.GetValue(static_cast<int>(i) + 1)), NormalizeNumber(c.values[i]))
          << c.formula << " node " << i + 1;
    EXPECT_EQ(g.PastEnd(), c.pastEnd) << c.formula;
  }
}

TEST_F(Compute, LogarithmicAxisAndCoefficients) {
  FSettings.LogX = 1;
  FSettings.LogBaseX = 10;
  FSettings.CoeffY = 7;  // values stay world values
  TGraph& g = Add(Function(gkYFromX, "x", 0, 2, 2));
  ASSERT_TRUE(Run(g));
  EXPECT_EQ(g.GetValue(1), 1);
  EXPECT_EQ(g.GetValue(2), 10);
  EXPECT_EQ(g.GetValue(3), 100);
}

TEST_F(Compute, NothingComputedButTrue) {
  struct Case {
    const char* what;
    TGraphRecord record;
  } cases[] = {
      {"own interval right of the view", Function(gkYFromX, "x", 20, 30, 10)},
      {"own interval left of the view", Function(gkXFromY, "y", -30, -20, 10)},
      {"blank formula", Function(gkYFromX, "  ", -1, 1, 10)},
      {"formula that does not compile", Function(gkYFromX, "sin(", -1, 1, 10)},
      {"zero steps", Function(gkYFromX, "x", -1, 1, 0x10000)},
      {"polar interval of no length", Polar("1", 0.5L, 0.5L, 4)},
      {"parametric with a blank Y(t)", Param("T", " ", 0, 1, 4)},
      {"parametric Y(t) that does not compile", Param("T", "T+", 0, 1, 4)},
      {"equation without columns", Equation("x", 0, 0, 10)},
      {"inequality with negative rows", Equation("x", 1, 10, -3)},
      {"direction field without rows", Field("x", 5, 0)},
      {"equation range collapsed",
       [] {
         TGraphRecord r = Equation("x", 0, 10, 10);
         r.Equation.WholeView = 0;
         r.Equation.XFrom = -40, r.Equation.XTo = -20, r.Equation.YFrom = -1, r.Equation.YTo = 1;
         return r;
       }()},
  };
  for (Case& c : cases) {
    TGraph& g = Add(c.record);
    EXPECT_TRUE(Run(g)) << c.what;
    EXPECT_EQ(g.PointsSize(), 0) << c.what;
  }
  EXPECT_TRUE(FShell.Warnings.empty());
  EXPECT_TRUE(FShell.Status1.empty());
}

TEST_F(Compute, InterruptedRunSkipsTheGraph) {
  TGraph& g = Add(Function(gkYFromX, "x", -1, 1, 10));
  ASSERT_TRUE(Run(g));
  ASSERT_NE(g.PointsSize(), 0);
  FShell.Status1.clear();
  FManager->SetCalcComplete(false);
  EXPECT_FALSE(Run(g));
  EXPECT_EQ(g.PointsSize(), 0);
  EXPECT_TRUE(FShell.Status1.empty());
  // A table keeps its block then, and answers with the run's flag.
  TGraph& t = Add(Table({{1, 2}}, 0));
  EXPECT_FALSE(Run(t));
  EXPECT_EQ(t.PointsSize(), 0);
}

TEST_F(Compute, StepBelowTheSpacingOfNumbersStillEnds) {
  FSettings.PointsAlign = 1;
  FSettings.MinX = 0xe.2025615dbea8de3p+8301L;
  FSettings.MaxX = 0xe.2025615dbea8de6p+8301L;
  TGraphRecord r = Function(gkYFromX, "1", 0, 0, 6);
  r.YFromX.WholeView = 1;
  TGraph& g = Add(r);
  EXPECT_TRUE(Run(g));
  EXPECT_EQ(g.PointsSize(), 70);
}

// ---- Polar and parametric curves ----

TEST_F(Compute, PolarUnitCircle) {
  TGraph& g = Add(Polar("1", 0, 2, 4));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 100);
  const Extended expected[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NEAR(static_cast<double>(g.GetValue(2 * i - 1)), static_cast<double>(expected[i - 1][0]), 1e-15);
    EXPECT_NEAR(static_cast<double>(g.GetValue(2 * i)), static_cast<double>(expected[i - 1][1]), 1e-15);
  }
  EXPECT_FALSE(g.PastEnd());
}

TEST_F(Compute, PolarAngleIsInRadiansAndSignCarries) {
  // R(a) = a: at a = pi the point is (-pi, 0), R being rounded to 12 digits by the evaluator; a failing
  // R gives both coordinates +infinity.
  TGraph& g = Add(Polar("a", 0, 1, 2));
  ASSERT_TRUE(Run(g));
  const Extended pi = std::numbers::pi_v<Extended>;
  EXPECT_NEAR(static_cast<double>(g.GetValue(3)), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(g.GetValue(4)), static_cast<double>(pi / 2), 1e-11);
  EXPECT_NEAR(static_cast<double>(g.GetValue(5)), static_cast<double>(-pi), 1e-11);
  EXPECT_EQ(g.GetValue(5), -NormalizeNumber(pi));
  TGraph& f = Add(Polar("1/a", 0, 1, 2));
  ASSERT_TRUE(Run(f));
  EXPECT_EQ(f.GetValue(1), Inf);
  EXPECT_EQ(f.GetValue(2), Inf);
}

TEST_F(Compute, ParametricCircleAndFailingCoordinate) {
  TGraph& g = Add(Param("cos(t)", "sin(t)", 0, 6.283185307179586L, 16));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 17 * 20);
  for (int i = 1; i <= 17; ++i) {
    const Extended x = g.GetValue(2 * i - 1);
    const Extended y = g.GetValue(2 * i);
    EXPECT_NEAR(static_cast<double>(x * x + y * y), 1, 1e-12) << i;
  }
  // Y(t) fails at t = 1: that point keeps its X.
  TGraph& f = Add(Param("t*2", "1/(t-1)", 0, 2, 2));
  ASSERT_TRUE(Run(f));
  EXPECT_EQ(f.GetValue(3), 2);
  EXPECT_EQ(f.GetValue(4), Inf);
  EXPECT_EQ(f.GetValue(6), 1);
}

TEST_F(Compute, AlignedParametricPastEnd) {
  FSettings.PointsAlign = 1;
  TGraph& g = Add(Param("t", "t", 0.05L, 1, 10));
  ASSERT_TRUE(Run(g));
  // The last node lies beyond the end: its X is missing, its Y kept.
  EXPECT_EQ(g.GetValue(21), Inf);
  EXPECT_EQ(NormalizeNumber(g.GetValue(22)), NormalizeNumber(1.045L));
  EXPECT_TRUE(g.PastEnd());
}

// ---- Direction field ----

TEST_F(Compute, DirectionFieldSlots) {
  TGraph& g = Add(Field("x*y", 4, 4));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 160);
  const Extended centres[] = {-7.5L, -2.5L, 2.5L, 7.5L};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(g.GetValue((i - 1) * 4 + j), centres[i - 1] * centres[j - 1]);
  EXPECT_EQ(g.GetValue(1), 56.25L);
  EXPECT_EQ(g.GetValue(4), -56.25L);
  // 16 cells: the percentages 0, 6, 12, 19, ... 94 change the text once (50%) and poll Esc 15 times.
  EXPECT_EQ(FShell.Status1, (std::vector<std::string>{"Graph N 1: 0%", "Graph N 1: 50%", "Ready"}));
  EXPECT_EQ(gPolls, 15);
}

TEST_F(Compute, DirectionFieldFailuresAndOwnRange) {
  TGraph& g = Add(Field("1/x", 5, 3));
  ASSERT_TRUE(Run(g));
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(g.GetValue((i - 1) * 3 + j) == Inf, i == 3) << i << "," << j;
  TGraphRecord left = Field("x", 4, 4);
  left.DifField.WholeView = 0;
  left.DifField.XFrom = -30, left.DifField.XTo = -20, left.DifField.YFrom = -1, left.DifField.YTo = 1;
  TGraph& l = Add(left);
  EXPECT_TRUE(Run(l));
  EXPECT_EQ(l.PointsSize(), 0);
}

// ---- Inequality regions ----

TEST_F(Compute, InequalityCellCodes) {
  TGraph& g = Add(Equation("x*x+y*y-25", 1, 10, 10));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 200);
  auto code = [&](int i, int j) { return g.GetCellCode((i - 1) * 10 + j); };
  EXPECT_EQ(code(6, 6), 0xFFFF);
  EXPECT_EQ(code(8, 6), 0x007F);
  EXPECT_EQ(code(1, 1), 0);
  // Mirrored cell (3, 6), centre (-5, 1): sub-column 4 (x = -4.25) wholly inside, sub-column 3 in its
  // three lower sub-cells.
  EXPECT_EQ(code(3, 6), 0xF700);
  // The progress runs to 50% in pass 1 and from 60% in pass 2.
  EXPECT_EQ(FShell.Status1,
            (std::vector<std::string>{"Graph N 1: 0%", "Graph N 1: 10%", "Graph N 1: 20%", "Graph N 1: 30%",
                                      "Graph N 1: 40%", "Graph N 1: 50%", "Graph N 1: 60%", "Graph N 1: 70%",
                                      "Graph N 1: 80%", "Graph N 1: 90%", "Graph N 1: 100%", "Ready"}));
}

TEST_F(Compute, InequalitySubCellsMatchTheFormula) {
  // x^2 + y^2 < 4 over -3 .. 3, 6 x 6: every refined bit is the formula's answer at its sub-cell
  // centre, whole cells are inside at their centres, and the disc's border cells are refined.
  FSettings.MinX = FSettings.MinY = -3;
  FSettings.MaxX = FSettings.MaxY = 3;
  TGraph& g = Add(Equation("x^2+y^2-4", 1, 6, 6));
  ASSERT_TRUE(Run(g));
  int refined = 0;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      const std::uint16_t code = g.GetCellCode((i - 1) * 6 + j);
      const Extended cx = -3 + (i - 0.5L), cy = -3 + (j - 0.5L);
      if (code == 0xFFFF) {
        EXPECT_LT(cx * cx + cy * cy, 4) << i << "," << j;
      } else if (code != 0) {
        ++refined;
        for (int a = 1; a <= 4; ++a)
          for (int b = 1; b <= 4; ++b) {
            const Extended x = -3 + (i - 1) + (a - 0.5L) / 4, y = -3 + (j - 1) + (b - 0.5L) / 4;
            EXPECT_EQ((code >> (4 * (a - 1) + (b - 1))) & 1, x * x + y * y < 4 ? 1 : 0) << i << "," << j;
          }
      }
    }
  }
  EXPECT_GT(refined, 8);
  // F is 0 at no centre: ">0" refines the same cells and gives the complement everywhere.
  TGraph& o = Add(Equation("x^2+y^2-4", 2, 6, 6));
  ASSERT_TRUE(Run(o));
  for (int k = 1; k <= 36; ++k)
    EXPECT_EQ(o.GetCellCode(k), static_cast<std::uint16_t>(~g.GetCellCode(k))) << k;
}

TEST_F(Compute, InequalityEmptyCases) {
  struct Case {
    const char* formula;
    int relation;
    int n;
    bool negativeX;  // own x range -10 .. -1
  } cases[] = {
      // The unit disc lies inside, but every centre is outside it, so nothing differs and nothing is
      // refined.
      {"x*x+y*y-1", 1, 4, false}, {"ln(x)", 2, 4, true},  // fails everywhere
      {"ln(x)", 1, 4, true},      {"0*x", 1, 3, false},   // exactly 0 is outside for both relations
      {"0*x", 2, 3, false},
  };
  for (const Case& c : cases) {
    TGraphRecord r = Equation(c.formula, c.relation, c.n, c.n);
    if (c.negativeX) {
      r.Equation.WholeView = 0;
      r.Equation.XFrom = -10, r.Equation.XTo = -1, r.Equation.YFrom = -10, r.Equation.YTo = 10;
    }
    TGraph& g = Add(r);
    ASSERT_TRUE(Run(g)) << c.formula;
    ASSERT_EQ(g.PointsSize(), c.n * c.n * 2);
    for (int k = 1; k <= c.n * c.n; ++k) EXPECT_EQ(g.GetCellCode(k), 0) << c.formula << " " << k;
  }
}

// ---- Equation curves ----

TEST_F(Compute, HorizontalLineSegments) {
  TGraph& g = Add(Equation("y-0.5", 0, 10, 10));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 800);
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(g.GetValue(4 * r + 1), -10 + r);
    EXPECT_EQ(g.GetValue(4 * r + 2), 0.5L);
    EXPECT_EQ(g.GetValue(4 * r + 3), -9 + r);
    EXPECT_EQ(g.GetValue(4 * r + 4), 0.5L);
  }
  // Pass 1 shows at most 50%, pass 2 at most 90%; pass 3 polls Esc after every segment.
  EXPECT_EQ(FShell.Status1.back(), "Ready");
  EXPECT_EQ(FShell.Status1[FShell.Status1.size() - 2], "Graph N 1: 90%");
  EXPECT_EQ(gPolls, 50 + 40 + 20);
}

TEST_F(Compute, CircleSegmentsLieOnTheCircle) {
  FSettings.MinX = FSettings.MinY = -3;
  FSettings.MaxX = FSettings.MaxY = 3;
  TGraph& g = Add(Equation("x^2+y^2-4", 0, 20, 20));
  ASSERT_TRUE(Run(g));
  const int segments = g.PointsSize() / 40;
  ASSERT_GT(segments, 50);
  // Grid step 0.15: crossings are linear interpolations between nodes, so each end lies within a
  // small tolerance of the circle, and every segment is short.
  Extended minAngle = 10, maxAngle = -10;
  for (int r = 0; r < segments; ++r) {
    const Extended x1 = g.GetValue(4 * r + 1), y1 = g.GetValue(4 * r + 2);
    const Extended x2 = g.GetValue(4 * r + 3), y2 = g.GetValue(4 * r + 4);
    EXPECT_NEAR(static_cast<double>(std::sqrt(x1 * x1 + y1 * y1)), 2, 0.01) << r;
    EXPECT_NEAR(static_cast<double>(std::sqrt(x2 * x2 + y2 * y2)), 2, 0.01) << r;
    EXPECT_LT(static_cast<double>(std::hypot(x2 - x1, y2 - y1)), 0.31) << r;
    EXPECT_FALSE(x1 == x2 && y1 == y2);
    minAngle = std::min(minAngle, std::atan2(y1, x1));
    maxAngle = std::max(maxAngle, std::atan2(y1, x1));
  }
  EXPECT_LT(minAngle, -3.0L);  // the curve goes all round
  EXPECT_GT(maxAngle, 3.0L);
}

TEST_F(Compute, ZeroOnNodesAndNoZeros) {
  // x = 0 runs along a column of nodes: the crossings lie on the nodes, and the segments joining a
  // crossing with itself are not stored.
  TGraph& g = Add(Equation("x", 0, 10, 10));
  ASSERT_TRUE(Run(g));
  ASSERT_GT(g.PointsSize(), 0);
  for (int r = 0; r < g.PointsSize() / 40; ++r) {
    EXPECT_EQ(g.GetValue(4 * r + 1), 0);
    EXPECT_EQ(g.GetValue(4 * r + 3), 0);
    EXPECT_NE(g.GetValue(4 * r + 2), g.GetValue(4 * r + 4));
  }
  TGraph& none = Add(Equation("x*x+y*y+1", 0, 10, 10));
  EXPECT_TRUE(Run(none));
  EXPECT_EQ(none.PointsSize(), 0);
  // Nodes where F fails leave a gap: no edge touching them crosses.
  TGraph& gap = Add(Equation("y-0.5+0*ln(x)", 0, 10, 10));
  ASSERT_TRUE(Run(gap));
  for (int r = 0; r < gap.PointsSize() / 40; ++r) EXPECT_GT(gap.GetValue(4 * r + 1), 0);
}

// ---- Esc and the computation run ----

TEST_F(Compute, EscStopsEveryKind) {
  const TGraphRecord records[] = {
      Function(gkYFromX, "x", -1, 1, 1000), Param("t", "t", 0, 1, 1000), Field("x+y", 40, 40),
      Equation("x-y", 1, 40, 40),           Equation("x-y", 0, 40, 40),
  };
  for (const TGraphRecord& record : records) {
    for (int poll : {1, 3, 60}) {
      gPolls = 0;
      gEscAtPoll = poll;
      FShell.Status1.clear();
      FShell.Status2 = "x";
      TGraph& g = Add(record);
      EXPECT_FALSE(Run(g)) << record.Kind << " poll " << poll;
      EXPECT_EQ(g.PointsSize(), 0);
      EXPECT_EQ(gPolls, poll);
      EXPECT_EQ(FShell.Status1.back(), "Ready");
      EXPECT_EQ(FShell.Status2, "");
      EXPECT_FALSE(FShell.Hourglass);
    }
  }
}

TEST_F(Compute, EscDuringThePassThatStoresSegments) {
  // Pass 1 and 2 of y - 0.5 = 0 on 10 x 10 poll 50 and 40 times; the poll after the third segment
  // stops the computation.
  gEscAtPoll = 50 + 40 + 3;
  TGraph& g = Add(Equation("y-0.5", 0, 10, 10));
  EXPECT_FALSE(Run(g));
  EXPECT_EQ(g.PointsSize(), 0);
  EXPECT_EQ(FShell.Status1.back(), "Ready");
}

TEST_F(Compute, EscDuringTheThirdGraphOfARun) {
  for (int i = 0; i < 5; ++i) Add(Function(gkYFromX, "x", -1, 1, 100));
  Apply();
  gEscAtPoll = 2 * 100 + 7;  // each graph polls 100 times
  FManager->RunCalculation({});
  EXPECT_FALSE(FManager->CalcComplete());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FManager->GetGraph(i)->PointsSize() != 0, i < 2) << i;
  EXPECT_EQ(gPolls, 207);
  // The graph number counts from 1.
  EXPECT_EQ(FShell.Status1[FShell.Status1.size() - 2], "Graph N 3: 0%");
}

// A computation that needs the block of the same size again works in the memory it had; Esc empties the
// block, and a much smaller block gives the large one back.
TEST_F(Compute, RecomputingReusesTheBlock) {
  struct TCase {
    const char* name;
    TGraphRecord record;
    bool codes;
  };
  const TCase cases[] = {{"curve", Function(gkYFromX, "sin(x)", -5, 5, 20000), false},
                         {"region", Equation("x^2+y^2-4", 1, 400, 300), true},
                         {"equation", Equation("x^2+y^2-4", 0, 200, 150), false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGraph& g = Add(c.record);
    const auto block = [&] {
      return c.codes ? static_cast<const void*>(g.CellCodes().data())
                     : static_cast<const void*>(g.Values().data());
    };
    ASSERT_TRUE(Run(g));
    const void* first = block();
    const std::int32_t size = g.PointsSize();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Run(g));
    EXPECT_EQ(block(), first);
    EXPECT_EQ(g.PointsSize(), size);
    gPolls = 0;
    gEscAtPoll = 3;
    EXPECT_FALSE(Run(g));
    EXPECT_EQ(g.PointsSize(), 0);
    EXPECT_TRUE(g.Values().empty() && g.CellCodes().empty());
    gEscAtPoll = 0;
    FManager->SetCalcComplete(true);
    ASSERT_TRUE(Run(g));
    EXPECT_EQ(block(), first);
    EXPECT_EQ(g.PointsSize(), size);
    if (c.codes) {
      g.Record().Equation.Columns = g.Record().Equation.Rows = 10;
      ASSERT_TRUE(Run(g));
      EXPECT_LT(g.CellCodes().capacity(), 1000u);
    } else if (g.Record().Kind == gkYFromX) {
      g.Record().YFromX.StepsNum = 10;
      ASSERT_TRUE(Run(g));
      EXPECT_LT(g.Values().capacity(), 1000u);
    }
  }
}

TEST_F(Compute, NoEscWhilePrinting) {
  EscapeCheckEnabled = false;
  gEscAtPoll = 1;
  TGraph& g = Add(Function(gkYFromX, "x", -1, 1, 100));
  EXPECT_TRUE(Run(g));
  EXPECT_EQ(gPolls, 0);
  EXPECT_FALSE(EscapePressed());
}

TEST_F(Compute, WithoutShellOrPoll) {
  SetShellServices(nullptr);
  SetEscapePollHook(nullptr);
  TGraph& g = Add(Equation("x^2+y^2-4", 0, 20, 20));
  EXPECT_TRUE(Run(g));
  EXPECT_GT(g.PointsSize(), 0);
}

// ---- Sizes from counts that files control ----

TEST_F(Compute, OversizedGridsRunOutOfMemory) {
  const TGraphRecord records[] = {
      Equation("x", 0, 100000, 100000),
      Equation("x", 1, 0x7FFFFFFF, 0x7FFFFFFF),
      Field("x", 0x40000000, 0x40000000),
      Field("x", 100000, 100000),
  };
  for (const TGraphRecord& record : records) {
    FShell.Warnings.clear();
    TGraph& g = Add(record);
    EXPECT_TRUE(Run(g));
    EXPECT_EQ(g.PointsSize(), 0);
    EXPECT_EQ(FShell.Warnings, std::vector<std::string>{"Not enough memory"});
  }
  EXPECT_TRUE(FShell.Status1.empty());
}

// ---- Tables ----

std::vector<TTablePoint> BlockRows(const TGraph& g) {
  std::vector<TTablePoint> rows;
  for (int r = 1; r <= TablePointCount; ++r) rows.push_back({g.GetValue(2 * r - 1), g.GetValue(2 * r)});
  return rows;
}

TEST_F(Compute, TableBlockIsSortedAndTheRecordKeepsItsOrder) {
  const std::vector<TTablePoint> user = {{3, 1}, {1, 3}, {Inf, 5}, {2, 2}};
  struct Case {
    std::int32_t options;
    std::vector<TTablePoint> head;  // the complete rows at the end of the block, in order
  } cases[] = {
      {0, {{1, 3}, {2, 2}, {3, 1}}},
      {1, {{3, 1}, {2, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    TGraph& g = Add(Table(user, c.options));
    ASSERT_TRUE(Run(g));
    ASSERT_EQ(g.PointsSize(), 40000);
    const std::vector<TTablePoint> rows = BlockRows(g);
    // 1997 missing rows first (one of them the row without X), then the complete rows ascending.
    for (int r = 0; r < 1997; ++r) EXPECT_TRUE(rows[r].X == Inf || rows[r].Y == Inf) << r;
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(rows[1997 + r].X, c.head[r].X) << c.options;
      EXPECT_EQ(rows[1997 + r].Y, c.head[r].Y) << c.options;
    }
    for (std::size_t r = 0; r < user.size(); ++r) EXPECT_EQ(g.Record().TablePoints[r].X, user[r].X);
  }
  // As entered: the block is the table itself.
  TGraph& g = Add(Table(user, 2));
  ASSERT_TRUE(Run(g));
  const std::vector<TTablePoint> rows = BlockRows(g);
  for (std::size_t r = 0; r < user.size(); ++r) EXPECT_EQ(rows[r].X, user[r].X);
}

TEST_F(Compute, QuickSortPointsOnTheRecord) {
  for (const bool withNaN : {false, true}) {
    std::vector<TTablePoint> rows;
    for (int i = 0; i < 300; ++i)
      rows.push_back({static_cast<Extended>((i * 37) % 101), static_cast<Extended>(i)});
    rows[50].Y = Inf;
    // A value that orders with nothing must not lead the scans out of the table.
    if (withNaN) rows[51].X = std::numeric_limits<Extended>::quiet_NaN();
    TGraph& g = Add(Table(rows, 0));
    g.QuickSortPoints(1, TablePointCount);
    const TTableRows& sorted = g.Record().TablePoints;
    int missing = 0;
    while (missing < TablePointCount && (sorted[missing].X == Inf || sorted[missing].Y == Inf)) ++missing;
    EXPECT_EQ(missing, TablePointCount - 299);
    Extended sum = 0;
    for (int r = missing; r < TablePointCount; ++r) sum += sorted[r].Y;
    EXPECT_EQ(sum, 299 * 300 / 2 - 50);
    if (!withNaN)
      for (int r = missing + 1; r < TablePointCount; ++r) EXPECT_LE(sorted[r - 1].X, sorted[r].X) << r;
  }
}

TEST_F(Compute, CompactionKeepsTheLaterOfRepeatedRows) {
  struct Case {
    std::int32_t mode;
    std::vector<TTablePoint> rows;
    std::vector<TTablePoint> kept;
  } cases[] = {
      // Sorted by X: of equal X the later row stays.
      {0, {{1, 1}, {2, 5}, {2, 7}, {3, 0}}, {{1, 1}, {2, 7}, {3, 0}}},
      {1, {{5, 1}, {6, 2}, {7, 2}, {8, 2}, {0, 3}}, {{5, 1}, {8, 2}, {0, 3}}},
      // As entered: repeats in both coordinates go, also when missing rows separate them.
      {2, {{0, 0}, {1, 1}, {Inf, 4}, {1, 1}, {2, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 0}, {1, 1}}},
      {2, {{0, 0}, {0, 1}, {0, 0}}, {{0, 0}, {0, 1}, {0, 0}}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    TGraph& g = Add(Table({}, c.mode));
    TTableRows rows;
    for (std::size_t i = 0; i < c.rows.size(); ++i) rows[i + 5] = c.rows[i];
    const int n = g.CompactTable(rows);
    ASSERT_EQ(n, static_cast<int>(c.kept.size())) << c.mode;
    for (int r = 0; r < n; ++r) {
      EXPECT_EQ(rows[r].X, c.kept[r].X) << c.mode << " row " << r;
      EXPECT_EQ(rows[r].Y, c.kept[r].Y) << c.mode << " row " << r;
    }
    for (int r = n; r < TablePointCount; ++r) EXPECT_TRUE(rows[r].X == Inf && rows[r].Y == Inf);
  }
}

TEST_F(Compute, SplineThroughThreePoints) {
  TGraph& g = Add(Table({{2, 0}, {0, 0}, {1, 1}}, TableSmoothedBit));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.PointsSize(), 200004);
  ASSERT_EQ(g.SmoothedCount(), 3);
  // Powers of t: X(t) = t on both intervals; Y: (0, 1.5, 0, -0.5) and (-1, 4.5, -3, 0.5).
  const Extended xs[] = {0, 1, 0, 0, 0, 1, 0, 0};
  const Extended ys[] = {0, 1.5L, 0, -0.5L, -1, 4.5L, -3, 0.5L};
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(g.GetValue(4000 + 2 * k - 1), xs[4 * k - 4]);
    EXPECT_EQ(g.GetValue(4000 + 2 * k), xs[4 * k - 3]);
    EXPECT_EQ(g.GetValue(8000 + 2 * k - 1), xs[4 * k - 2]);
    EXPECT_EQ(g.GetValue(8000 + 2 * k), xs[4 * k - 1]);
    EXPECT_EQ(g.GetValue(12000 + 2 * k - 1), ys[4 * k - 4]) << k;
    EXPECT_EQ(g.GetValue(12000 + 2 * k), ys[4 * k - 3]) << k;
    EXPECT_EQ(g.GetValue(16000 + 2 * k - 1), ys[4 * k - 2]) << k;
    EXPECT_EQ(g.GetValue(16000 + 2 * k), ys[4 * k - 1]) << k;
  }
  // The local form gives the same values as the power form where both are exact.
  for (Extended t : {0.0L, 0.5L, 1.0L, 1.25L, 2.0L}) {
    const int k = t < 1 ? 1 : 2;
    const Extended a0 = g.GetValue(12000 + 2 * k - 1), a1 = g.GetValue(12000 + 2 * k);
    const Extended a2 = g.GetValue(16000 + 2 * k - 1), a3 = g.GetValue(16000 + 2 * k);
    EXPECT_EQ(g.SplineValue(1, k, t), a0 + a1 * t + a2 * t * t + a3 * t * t * t) << t;
    EXPECT_EQ(g.SplineValue(0, k, t), t);
    EXPECT_EQ(g.SplineKnot(k), k - 1);
  }
}

TEST_F(Compute, SplineFarFromZeroKeepsItsPrecision) {
  // The same data shifted by 1E6 along X: the local form gives the shifted spline's values to
  // rounding, where the power form loses every digit.
  const std::vector<TTablePoint> base = {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 4}};
  std::vector<TTablePoint> far = base;
  for (TTablePoint& p : far) p.X += 1E6L;
  TGraph& near = Add(Table(base, TableSmoothedBit));
  TGraph& shifted = Add(Table(far, TableSmoothedBit));
  ASSERT_TRUE(Run(near));
  ASSERT_TRUE(Run(shifted));
  ASSERT_EQ(shifted.SmoothedCount(), 5);
  for (int k = 1; k <= 4; ++k) {
    for (Extended f : {0.0L, 0.3L, 0.5L, 1.0L}) {
      const Extended y0 = near.SplineValue(1, k, k - 1 + f);
      EXPECT_NEAR(static_cast<double>(shifted.SplineValue(1, k, 1E6L + k - 1 + f)), static_cast<double>(y0),
                  1e-9);
    }
    EXPECT_EQ(shifted.SplineValue(1, k, shifted.SplineKnot(k)), base[k - 1].Y);
  }
}

TEST_F(Compute, SmoothedTableCounts) {
  struct Case {
    std::vector<TTablePoint> rows;
    std::int32_t mode;
    int count;
  } cases[] = {
      {{{0, 0}, {1, 1}}, 0, 2},                            // two rows: no coefficients
      {{{1, 1}, {1, 2}, {1, 3}}, 0, 1},                    // one X
      {{{0, 0}, {1, 1}, {Inf, 0}, {1, 1}, {2, 0}}, 2, 3},  // repeat behind a missing row
      {{{0, 0}, {1, 1}, {2, 4}, {3, 9}}, 1, 4},
      // Values that cannot carry a parameter: no spline, drawn unsmoothed.
      {{{-1E4932L, 0}, {1E4932L, 1}, {1.1E4932L, 0}}, 0, 0},
      {{{0, 0}, {1, -Inf}, {2, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    TGraph& g = Add(Table(c.rows, TableSmoothedBit | c.mode));
    ASSERT_TRUE(Run(g));
    EXPECT_EQ(g.SmoothedCount(), c.count) << c.rows.size() << " mode " << c.mode;
    if (c.count < 3)
      for (int s = 4001; s <= 20000; ++s) ASSERT_EQ(g.GetValue(s), 0) << s;
    for (int k = 1; c.count >= 3 && k < c.count; ++k)
      for (int coordinate = 0; coordinate < 2; ++coordinate) {
        EXPECT_TRUE(std::isfinite(g.SplineValue(coordinate, k, g.SplineKnot(k))));
        EXPECT_TRUE(std::isfinite(g.GetValue(4000 + 2 * k - 1)));
      }
  }
}

TEST_F(Compute, EqualXInSortedOrderUsesTheSecond) {
  TGraph& g = Add(Table({{0, 0}, {1, 5}, {1, 1}, {2, 0}}, TableSmoothedBit));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.SmoothedCount(), 3);
  const std::vector<TTablePoint> rows = BlockRows(g);
  ASSERT_EQ(rows[1998].X, 1);
  EXPECT_EQ(g.SplineValue(1, 2, 1), rows[1998].Y);
}

TEST_F(Compute, ChordParameter) {
  // As entered, the parameter is the accumulated chord length: 0, 5, 10.
  TGraph& g = Add(Table({{0, 0}, {3, 4}, {6, 0}}, TableSmoothedBit | 2));
  ASSERT_TRUE(Run(g));
  ASSERT_EQ(g.SmoothedCount(), 3);
  EXPECT_EQ(g.SplineKnot(1), 0);
  EXPECT_EQ(g.SplineKnot(2), 5);
  EXPECT_EQ(g.SplineKnot(3), 10);
  EXPECT_NEAR(static_cast<double>(g.SplineValue(0, 2, 10)), 6, 1e-15);
  EXPECT_NEAR(static_cast<double>(g.SplineValue(1, 1, 5)), 4, 1e-15);
}

}  // namespace
