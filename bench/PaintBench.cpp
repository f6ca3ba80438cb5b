// Painting speed of a full document: 1280 x 800 pixels with 30 graphs (27 curves of 10000 steps, an
// inequality region, an equation curve and a direction field), its computation and its painting
// measured apart; an equation curve of 200 x 200 cells computed and painted; an equation whose formula
// is zero almost everywhere (a mesh of segments over the whole grid) painted beside an inequality region
// of the same grid; a detailed region (a boundary in most cells) beside a disc on the same grid, solid
// and hatched, and a document of 28 detailed hatched regions; a label of a short text beside one of
// 60 MB; and the frame of reference alone for comparison. Options of bench/ThreadOptions.h: --threads=N,
// --load, --against-one-thread[=R].
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/ThreadOptions.h"

#include "document/GraphManager.h"
#include "document/Records.h"
#include "document/WorkerTeam.h"
#include "platform/Graphics.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

TGraphRecord Styled(std::int32_t kind, const TDocPropsRecord& settings, int index) {
  TGraphRecord r;
  r.Kind = kind;
  r.Style() = settings.NewGraphStyle;
  CopyKindDefaults(r, settings);
  r.Color = static_cast<TColor>(0x101010 * (index % 12) + 0x0000A0);
  r.LineWidth = 1 + index % 3;
  r.LineStyle = index % 4;
  return r;
}

struct TPaintDocument {
  explicit TPaintDocument(bool withGraphs) : bitmap(kWidth, kHeight) {
    SetDefaultDocProps(settings);
    settings.VertLinesShown = settings.HorLinesShown = 1;
    settings.VertLinesColor = settings.HorLinesColor = 0xE0E0E0;
    settings.LegendShown = 1;
    manager = std::make_unique<TGraphManager>(settings);
    manager->SetCanvas(&bitmap.Canvas());
    if (!withGraphs) return;
    for (int i = 0; i < 27; ++i) {
      TGraphRecord r = Styled(gkYFromX, settings, i);
      r.YFromX.Formula =
          "sin(x*" + std::to_string(1 + i % 5) + ")*" + std::to_string(1 + i / 3) + "+cos(x/3)";
      r.YFromX.UseDocDefaults = 0;
      r.YFromX.StepsNum = 10000;
      r.YFromX.MaxGap = 200;
      manager->AddGraph(r);
    }
    TGraphRecord region = Styled(gkEquation, settings, 27);
    region.Equation.Formula = "x^2+y^2-25";
    region.Equation.Relation = 1;
    region.BrushStyle = 3;
    manager->AddGraph(region);
    TGraphRecord curve = Styled(gkEquation, settings, 28);
    curve.Equation.Formula = "x^2/81+y^2/16-1";
    curve.Equation.Relation = 0;
    manager->AddGraph(curve);
    TGraphRecord field = Styled(gkDifField, settings, 29);
    field.DifField.Formula = "x-y";
    manager->AddGraph(field);
  }

  // As the document computes all its graphs.
  void Compute() { manager->RunCalculation({}); }

  TDocPropsRecord settings;
  TBitmap bitmap;
  std::unique_ptr<TGraphManager> manager;
};

void BM_Compute_30Graphs(benchmark::State& state) {
  TPaintDocument document(true);
  for (auto _ : state) document.Compute();
  state.counters["graphs"] = document.manager->GraphCount();
}
BENCHMARK(BM_Compute_30Graphs)->Unit(benchmark::kMillisecond);

void BM_Paint_30Graphs_1280x800(benchmark::State& state) {
  TPaintDocument document(true);
  document.Compute();
  for (auto _ : state) document.manager->Paint();
  state.counters["pixels"] = kWidth * kHeight;
}
BENCHMARK(BM_Paint_30Graphs_1280x800)->Unit(benchmark::kMillisecond);

// One equation curve of 200 x 200 cells computed and painted, as a picture of it is made.
void BM_ComputePaint_Equation_1280x800(benchmark::State& state) {
  TPaintDocument document(false);
  TGraphRecord curve = Styled(gkEquation, document.settings, 0);
  curve.Equation.Formula = "sin(x*y)-0.3";
  curve.Equation.Relation = 0;
  curve.Equation.Columns = curve.Equation.Rows = 200;
  curve.LineWidth = 1;
  document.manager->AddGraph(curve);
  for (auto _ : state) {
    document.Compute();
    document.manager->Paint();
  }
}
BENCHMARK(BM_ComputePaint_Equation_1280x800)->Unit(benchmark::kMillisecond);

// A document with one graph of 200 x 200 cells, computed once, painted once per iteration; a region
// takes the brush style given, else that of new graphs.
void PaintOneGraph(benchmark::State& state, const std::string& formula, std::int32_t relation,
                   int brushStyle = -1) {
  TPaintDocument document(false);
  TGraphRecord graph = Styled(gkEquation, document.settings, 0);
  graph.Equation.Formula = formula;
  graph.Equation.Relation = relation;
  if (brushStyle >= 0) graph.BrushStyle = brushStyle;
  graph.Equation.Columns = graph.Equation.Rows = 200;
  graph.LineWidth = 1;
  graph.LineStyle = 0;
  document.manager->AddGraph(graph);
  document.Compute();
  for (auto _ : state) document.manager->Paint();
  state.counters["bytes"] = document.manager->GetGraph(0)->PointsSize();
}

// x^2+y^2=9 as an equation "=0": the comparison is 0 at nearly every node, so every grid edge crosses
// and the curve is a mesh of segments over the whole grid.
void BM_Paint_EquationMesh_200x200(benchmark::State& state) {
  PaintOneGraph(state, "x^2+y^2=9", 0);
}
BENCHMARK(BM_Paint_EquationMesh_200x200)->Unit(benchmark::kMillisecond);

// x^2+y^2<9 on the same grid.
void BM_Paint_InequalityDisc_200x200(benchmark::State& state) {
  PaintOneGraph(state, "x^2+y^2-9", 1);
}
BENCHMARK(BM_Paint_InequalityDisc_200x200)->Unit(benchmark::kMillisecond);

// The brush styles of the region comparisons: solid, "/" lines, crossed lines and vertical lines.
constexpr int kRegionBrushes[] = {0, 1, 3, 6};

// A region benchmark runs once per brush style, timed in milliseconds.
void RegionBrushArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("brush")->Unit(benchmark::kMillisecond);
  for (const int brush : kRegionBrushes) b->Arg(brush);
}

// x^2+y^2<9 and sin(10*x)*sin(10*y)<0 on the same grid with the brush style of the argument. The
// detailed region has a boundary in most cells, which are filled in parts of a quarter cell.
void BM_Paint_RegionDisc_200x200(benchmark::State& state) {
  PaintOneGraph(state, "x^2+y^2-9", 1, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Paint_RegionDisc_200x200)->Apply(RegionBrushArgs);

void BM_Paint_RegionDetailed_200x200(benchmark::State& state) {
  PaintOneGraph(state, "sin(10*x)*sin(10*y)", 1, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Paint_RegionDetailed_200x200)->Apply(RegionBrushArgs);

// 28 detailed regions of 200 x 200 cells, each of its own phase, colour and hatch, computed once and
// repainted as a pan or resize repaints them.
void BM_Paint_28DetailedRegions_1280x800(benchmark::State& state) {
  TPaintDocument document(false);
  for (int i = 0; i < 28; ++i) {
    TGraphRecord region = Styled(gkEquation, document.settings, i);
    region.Equation.Formula = "sin(10*x+" + std::to_string(i) + ")*sin(10*y-" + std::to_string(i) + ")";
    region.Equation.Relation = 1 + i % 2;
    region.Equation.Columns = region.Equation.Rows = 200;
    region.BrushStyle = 1 + i % 6;
    document.manager->AddGraph(region);
  }
  document.Compute();
  for (auto _ : state) document.manager->Paint();
  state.counters["graphs"] = document.manager->GraphCount();
}
BENCHMARK(BM_Paint_28DetailedRegions_1280x800)->Unit(benchmark::kMillisecond);

// The frame with one label at the middle of the plot: a short text, or one line of 60 MB as a file
// may hold, which runs out of the plot.
void BM_Paint_Label_1280x800(benchmark::State& state) {
  TPaintDocument document(false);
  TAnnotationRecord label;
  label.Font = DefaultLabelFont();
  label.X = label.Y = 0.5L;
  label.Text = state.range(0) == 0 ? std::string("Label") : std::string(state.range(0) * 1000000, 'W');
  document.manager->AddAnnotation(label);
  for (auto _ : state) document.manager->Paint();
  state.counters["bytes"] = static_cast<double>(label.Text.size());
}
BENCHMARK(BM_Paint_Label_1280x800)->ArgName("megabytes")->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_Paint_FrameOnly_1280x800(benchmark::State& state) {
  TPaintDocument document(false);
  for (auto _ : state) document.manager->Paint();
}
BENCHMARK(BM_Paint_FrameOnly_1280x800)->Unit(benchmark::kMillisecond);

// The name under which a region benchmark of the shape and brush style reports.
std::string RegionName(const char* shape, int brush) {
  return std::string("BM_Paint_Region") + shape + "_200x200/brush:" + std::to_string(brush);
}

}  // namespace

int main(int argc, char** argv) {
  TThreadOptions options(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TMedianReporter reporter;
  std::vector<std::string> workloads = {"BM_Compute_30Graphs", "BM_Paint_30Graphs_1280x800",
                                        "BM_ComputePaint_Equation_1280x800", "BM_Paint_EquationMesh_200x200",
                                        "BM_Paint_InequalityDisc_200x200"};
  for (const int brush : kRegionBrushes) {
    workloads.push_back(RegionName("Disc", brush));
    workloads.push_back(RegionName("Detailed", brush));
  }
  workloads.push_back("BM_Paint_28DetailedRegions_1280x800");
  workloads.push_back("BM_Paint_Label_1280x800/megabytes:0");
  workloads.push_back("BM_Paint_Label_1280x800/megabytes:60");
  workloads.push_back("BM_Paint_FrameOnly_1280x800");
  options.Run(reporter, workloads);
  const double mesh = reporter.Time("BM_Paint_EquationMesh_200x200");
  const double disc = reporter.Time("BM_Paint_InequalityDisc_200x200");
  if (mesh >= 0 && disc >= 0) {
    std::printf("\nPainting the mesh of 200 x 200 cells: %s ms, the region: %s ms, ratio %s\n",
                TMedianReporter::Figure(mesh).c_str(), TMedianReporter::Figure(disc).c_str(),
                TMedianReporter::Ratio(mesh, disc).c_str());
  }
  bool heading = false;
  for (const int brush : kRegionBrushes) {
    const double detailed = reporter.Time(RegionName("Detailed", brush));
    const double region = reporter.Time(RegionName("Disc", brush));
    if (detailed < 0 || region < 0) continue;
    if (!heading)
      std::printf("\nPainting regions of 200 x 200 cells, ms: brush style, disc, detailed, ratio\n");
    heading = true;
    std::printf("%d %s %s %s\n", brush, TMedianReporter::Figure(region).c_str(),
                TMedianReporter::Figure(detailed).c_str(), TMedianReporter::Ratio(detailed, region).c_str());
  }
  benchmark::Shutdown();
  return 0;
}
