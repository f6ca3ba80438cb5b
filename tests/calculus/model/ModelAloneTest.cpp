// A program of the document model and the calculus computations alone: it links no document window,
// control, bar or shell unit, and a document's graph still computes, derives and is researched in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculus/Derivative.h"
#include "calculus/Research.h"
#include "document/GraphContext.h"
#include "document/GraphManager.h"
#include "document/Records.h"

namespace {

// A progress that reports nothing and never asks to stop, so each calculation below runs to its
// end without any window to report to.
class TSilentProgress : public TCalcProgress {
 public:
  void Begin() override {}
  void End() override {}
  void Progress(int) override {}
  bool EscapePressed() override { return false; }
};

TEST(ModelAlone, ADocumentsGraphComputesDerivesAndIsResearched) {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  // The document is built from settings alone, with no window around it.
  TGraphManager document(settings);

  TGraphRecord record;
  record.Kind = gkYFromX;
  record.YFromX.Formula = "x*x-4";
  record.YFromX.From = -5;
  record.YFromX.To = 5;
  record.YFromX.StepsNum = 100;
  record.YFromX.MaxGap = 1000;
  TGraph* graph = document.AddGraph(record);
  ASSERT_NE(graph, nullptr);

  TSilentProgress progress;
  // The graph must compute first: its computed points are what the derivative and the later checks
  // are taken from.
  ASSERT_TRUE(graph->Calculate(TComputeContext{document.Settings(), progress}));
  EXPECT_GT(graph->PointsSize(), 0);

  const TDerivativeResult derivative = ComputeGraphDerivative(*graph);
  // When the derivative cannot be added, its Message is printed with the failure.
  ASSERT_TRUE(derivative.CanAdd()) << derivative.Message;
  // The derived record is a y(x) graph whose formula is the derivative's own text.
  const TGraphRecord derived = MakeDerivativeRecord(graph->Record(), derivative);
  EXPECT_EQ(derived.Kind, gkYFromX);
  EXPECT_EQ(derived.YFromX.Formula, derivative.Formula);
  TGraph* derivedGraph = document.AddGraph(derived);
  // The first graph sits at index 0, so the derived graph added after it is at index 1.
  EXPECT_EQ(derivedGraph, document.GetGraph(1));
  EXPECT_TRUE(derivedGraph->Calculate(TComputeContext{document.Settings(), progress}));

  TResearchParams params;
  params.MinX = -5;
  params.MaxX = 5;
  params.StepsNum = 100;
  params.DigitsNum = 3;
  params.FindZeroes = true;
  params.FindExtremums = true;
  // The research takes only the formula text and its parameters, not the document.
  TResearch research(graph->Record().YFromX.Formula, params);
  research.Run(progress);
  // Over -5 to 5, x*x-4 is zero at -2 and 2, and its one extremum is the minimum at x=0, where y
  // is -4.
  EXPECT_EQ(research.Zeros(), (std::vector<std::string>{"-2", "2"}));
  ASSERT_EQ(research.Extrema().size(), 1u);
  EXPECT_EQ(research.Extrema()[0].Y, "-4");
}

}  // namespace
