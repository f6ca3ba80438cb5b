// Graphs computed and drawn from the contexts they are handed: no document, window or shell takes part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Graph.h"
#include "document/GraphContext.h"
#include "document/Records.h"
#include "document/ShellServices.h"
#include "platform/Graphics.h"
#include "tests/common/GraphRecords.h"
#include "tests/common/TestSupport.h"

namespace {

using curvella::test::CurveGraph;
using curvella::test::FunctionGraph;
using curvella::test::GridGraph;

// What a computation or drawing showed through its context; Esc answers true from the poll with the
// given number on (from 1; 0 never).
class TRecordingProgress : public TCalcProgress {
 public:
  explicit TRecordingProgress(int escAtPoll = 0) : FEscAtPoll(escAtPoll) {}
  void Begin() override { ++Begins; }
  void End() override { ++Ends; }
  void Progress(int percent) override { Percents.push_back(percent); }
  bool EscapePressed() override { return ++Polls >= FEscAtPoll && FEscAtPoll != 0; }
  void Update() override { ++Updates; }
  void Warning(const std::string& text) override { Warnings.push_back(text); }

  int Begins = 0;
  int Ends = 0;
  int Polls = 0;
  int Updates = 0;
  std::vector<int> Percents;
  std::vector<std::string> Warnings;

 private:
  int FEscAtPoll;
};

// A main window that must not be reached: what a graph shows goes through its context alone.
class TUntouchedShell : public TShellServices {
 public:
  void SetStatusText1(const std::string& text) override { ADD_FAILURE() << "status " << text; }
  void SetStatusText2(const std::string& text) override { ADD_FAILURE() << "hint " << text; }
  void Update() override { ADD_FAILURE() << "update"; }
  void SetHourglassCursor(bool) override { ADD_FAILURE() << "hourglass"; }
  void ShowWarning(const std::string& text) override { ADD_FAILURE() << "warning " << text; }
};

// A function of x over its own interval whose segments are never left out.
TGraphRecord Function(const std::string& formula, Extended from, Extended to, int steps) {
  TGraphRecord r = FunctionGraph(gkYFromX, formula, from, to, steps);
  r.YFromX.MaxGap = 1000;
  return r;
}

// An equation or field over the whole view; an equation's segments may span 30% of it.
TGraphRecord Grid(int kind, const std::string& formula, int relation, int columns, int rows) {
  TGraphRecord r = GridGraph(kind, formula, relation, columns, rows);
  if (kind == gkEquation) r.Equation.MaxGap = 30;
  return r;
}

class GraphContext : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultDocProps(Settings);
    Settings.PointsAlign = 0;
    Settings.MinX = -10;
    Settings.MaxX = 10;
    Settings.MinY = -10;
    Settings.MaxY = 10;
    SetShellServices(&Shell);
  }
  void TearDown() override { SetShellServices(nullptr); }

  TDocPropsRecord Settings;
  TUntouchedShell Shell;
};

struct TComputeCase {
  const char* Name;
  TGraphRecord Record;
};

std::vector<TComputeCase> ComputeCases() {
  return {
      {"function", Function("sin(x)", -10, 10, 4000)},
      {"parametric", CurveGraph(gkParam, "cos(t)", "sin(t)", 0, 1, 4000)},
      {"direction field", Grid(gkDifField, "x*y", 0, 60, 60)},
      {"inequality", Grid(gkEquation, "x*x+y*y-25", 1, 60, 60)},
      {"equation", Grid(gkEquation, "x*x+y*y-25", 0, 60, 60)},
  };
}

// Computed whole, every kind shows its progress through the context: one begin and end, percentages
// at whole tens, rising, and an Esc poll for every percentage shown.
TEST_F(GraphContext, AComputationShowsItsProgressThroughTheContext) {
  for (const TComputeCase& c : ComputeCases()) {
    SCOPED_TRACE(c.Name);
    TGraph graph;
    graph.Record() = c.Record;
    TRecordingProgress progress;
    EXPECT_TRUE(graph.Calculate(TComputeContext{Settings, progress}));
    EXPECT_GT(graph.PointsSize(), 0);
    EXPECT_EQ(progress.Begins, 1);
    EXPECT_EQ(progress.Ends, 1);
    ASSERT_FALSE(progress.Percents.empty());
    for (std::size_t i = 0; i < progress.Percents.size(); ++i) {
      EXPECT_EQ(progress.Percents[i] % 10, 0) << progress.Percents[i];
      if (i > 0) EXPECT_GT(progress.Percents[i], progress.Percents[i - 1]);
    }
    EXPECT_GT(progress.Polls, static_cast<int>(progress.Percents.size()));
    EXPECT_TRUE(progress.Warnings.empty());
  }
}

// Esc at the third poll stops every kind there: the computation reports the interruption, keeps no
// points and still ends its progress.
TEST_F(GraphContext, EscAfterSomePollsStopsTheComputation) {
  for (const TComputeCase& c : ComputeCases()) {
    SCOPED_TRACE(c.Name);
    TGraph graph;
    graph.Record() = c.Record;
    TRecordingProgress progress(3);
    EXPECT_FALSE(graph.Calculate(TComputeContext{Settings, progress}));
    EXPECT_EQ(graph.PointsSize(), 0);
    EXPECT_EQ(progress.Polls, 3);
    EXPECT_EQ(progress.Begins, 1);
    EXPECT_EQ(progress.Ends, 1);
  }
}

// After an interrupted graph of the same run, a graph is left without points and passes the
// interruption on, without showing any progress.
TEST_F(GraphContext, AnInterruptedRunComputesNothingMore) {
  for (const TComputeCase& c : ComputeCases()) {
    SCOPED_TRACE(c.Name);
    TGraph graph;
    graph.Record() = c.Record;
    TRecordingProgress first;
    ASSERT_TRUE(graph.Calculate(TComputeContext{Settings, first}));
    ASSERT_GT(graph.PointsSize(), 0);
    TRecordingProgress progress;
    EXPECT_FALSE(graph.Calculate(TComputeContext{Settings, progress, false}));
    EXPECT_EQ(graph.PointsSize(), 0);
    EXPECT_EQ(progress.Begins, 0);
    EXPECT_EQ(progress.Polls, 0);
  }
}

// A block beyond the memory cap is no interruption: nothing is computed, the windows are repainted
// and "Not enough memory" is shown, both through the context.
TEST_F(GraphContext, RunningOutOfMemoryWarnsThroughTheContext) {
  TGraph graph;
  graph.Record() = Grid(gkDifField, "x", 0, 100000, 100000);
  TRecordingProgress progress;
  EXPECT_TRUE(graph.Calculate(TComputeContext{Settings, progress}));
  EXPECT_EQ(graph.PointsSize(), 0);
  EXPECT_EQ(progress.Updates, 1);
  EXPECT_EQ(progress.Warnings, std::vector<std::string>{"Not enough memory"});
  EXPECT_EQ(progress.Begins, 0);
}

// The nodes follow the settings handed in, point alignment included: aligned, the
// first node of [0.05, 1.05] in steps of 0.1 is the first multiple of the step inside it.
TEST_F(GraphContext, TheNodesFollowTheSettingsHandedIn) {
  TGraph graph;
  graph.Record() = Function("x", 0.05L, 1.05L, 10);
  graph.Record().YFromX.UseDocDefaults = 1;
  TDocPropsRecord aligned = Settings;
  aligned.PointsAlign = 1;
  aligned.StepsNum = 10;
  TRecordingProgress progress;
  ASSERT_TRUE(graph.Calculate(TComputeContext{aligned, progress}));
  ASSERT_EQ(graph.PointsSize(), 11 * 10);
  EXPECT_NEAR(static_cast<double>(graph.GetValue(1)), 0.1, 1e-12);
  aligned.PointsAlign = 0;
  ASSERT_TRUE(graph.Calculate(TComputeContext{aligned, progress}));
  EXPECT_NEAR(static_cast<double>(graph.GetValue(1)), 0.05, 1e-12);
}

// A drawing surface and the mapping of the view [-10, 10] x [-10, 10] onto 200 x 200 pixels, shifted
// by the given columns.
struct TDrawing {
  explicit TDrawing(const TDocPropsRecord& settings, int shift = 0, int penScale = 1, int escAtPoll = 0)
      : Bitmap(241, 201),
        Progress(escAtPoll),
        Context{&Bitmap.Canvas(),
                settings,
                TAxisPixels(-10, 10, shift, 200 + shift, true),
                TAxisPixels(-10, 10, 0, 200, false),
                10,
                10,
                penScale,
                1,
                1,
                Progress} {
    Bitmap.Canvas().Brush().SetColor(clWhite);
    Bitmap.Canvas().FillRect(TRect{0, 0, 241, 201});
  }
  bool Red(int x, int y) { return Bitmap.Canvas().Pixels(x, y) == clRed; }
  int RedCount() {
    int count = 0;
    for (int y = 0; y < 201; ++y)
      for (int x = 0; x < 241; ++x) count += Red(x, y) ? 1 : 0;
    return count;
  }

  TBitmap Bitmap;
  TRecordingProgress Progress;
  TDrawContext Context;
};

// The line of y = x lies where the handed-in mapping puts it, as thick as the pen scale makes it.
TEST_F(GraphContext, ALineIsDrawnThroughTheMappingHandedIn) {
  TGraph graph;
  graph.Record() = Function("x", -10, 10, 200);
  graph.Record().Color = clRed;
  graph.Record().LinesVisible = 1;
  graph.Record().LineWidth = 1;
  TRecordingProgress progress;
  ASSERT_TRUE(graph.Calculate(TComputeContext{Settings, progress}));

  TDrawing plain(Settings);
  graph.Draw(plain.Context);
  EXPECT_TRUE(plain.Red(100, 100));
  for (const int x : {5, -5, 8}) {
    EXPECT_TRUE(plain.Red(10 * (x + 10), 200 - 10 * (x + 10))) << x;
    EXPECT_FALSE(plain.Red(10 * (x + 10), 10 * (x + 10))) << x;
  }
  EXPECT_FALSE(plain.Red(100, 101));
  EXPECT_EQ(plain.Progress.Polls, 201);  // Esc is polled after every point

  TDrawing shifted(Settings, 20);
  graph.Draw(shifted.Context);
  EXPECT_TRUE(shifted.Red(120, 100));
  EXPECT_FALSE(shifted.Red(100, 100));

  TDrawing thick(Settings, 0, 3);
  graph.Draw(thick.Context);
  EXPECT_TRUE(thick.Red(100, 101));
  EXPECT_GT(thick.RedCount(), 2 * plain.RedCount());
}

// Esc at a poll ends the drawing of point markers there: one marker per poll before it.
TEST_F(GraphContext, EscEndsTheDrawingAtItsPoll) {
  TGraph graph;
  graph.Record() = Function("x", -10, 10, 20);
  graph.Record().Color = clRed;
  graph.Record().PointsVisible = 1;
  graph.Record().PointStyle = 3;  // filled square
  graph.Record().PointWidth = 1;
  TRecordingProgress progress;
  ASSERT_TRUE(graph.Calculate(TComputeContext{Settings, progress}));
  TDrawing whole(Settings);
  graph.Draw(whole.Context);
  EXPECT_EQ(whole.Progress.Polls, 21);
  EXPECT_EQ(whole.RedCount(), 21);
  TDrawing stopped(Settings, 0, 1, 5);
  graph.Draw(stopped.Context);
  EXPECT_EQ(stopped.Progress.Polls, 5);
  EXPECT_EQ(stopped.RedCount(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(stopped.Red(10 * k, 200 - 10 * k)) << k;
}

// Without a canvas nothing is drawn and Esc is not polled.
TEST_F(GraphContext, NothingIsDrawnWithoutACanvas) {
  TGraph graph;
  graph.Record() = Function("x", -10, 10, 20);
  graph.Record().LinesVisible = 1;
  TRecordingProgress progress;
  ASSERT_TRUE(graph.Calculate(TComputeContext{Settings, progress}));
  TDrawing drawing(Settings);
  drawing.Context.Canvas = nullptr;
  graph.Draw(drawing.Context);
  EXPECT_EQ(drawing.Progress.Polls, 0);
}

// While the graph is computed, a painting that the computation's Esc poll lets through leaves it out,
// although the points of its last computation are still there: nothing is drawn and Esc is not polled.
TEST_F(GraphContext, NothingIsDrawnWhileTheGraphIsComputed) {
  TGraph graph;
  graph.Record() = Function("x", -10, 10, 400);
  graph.Record().Color = clRed;
  graph.Record().LinesVisible = 1;
  TRecordingProgress first;
  ASSERT_TRUE(graph.Calculate(TComputeContext{Settings, first}));

  // Each Esc poll of the second computation paints the graph into the same picture.
  class TPaintingPoll : public TCalcProgress {
   public:
    TPaintingPoll(TGraph& graph, TDrawing& drawing) : FGraph(graph), FDrawing(drawing) {}
    bool EscapePressed() override {
      ++Polls;
      FGraph.Draw(FDrawing.Context);
      return false;
    }
    int Polls = 0;

   private:
    TGraph& FGraph;
    TDrawing& FDrawing;
  };
  TDrawing during(Settings);
  TPaintingPoll poll(graph, during);
  ASSERT_TRUE(graph.Calculate(TComputeContext{Settings, poll}));
  EXPECT_GT(poll.Polls, 0);
  EXPECT_EQ(during.RedCount(), 0);
  EXPECT_EQ(during.Progress.Polls, 0);

  // The same painting once the computation is over draws the line.
  graph.Draw(during.Context);
  EXPECT_TRUE(during.Red(100, 100));
}

}  // namespace
