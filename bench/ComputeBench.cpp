// Graph computation speed: time per graph for a curve, an equation curve, two inequality regions and a
// direction field over the default view -10 .. 10, without a main window, on the machine's threads (or
// --threads=N); the curve's formula evaluated natively in 80 bits at the same nodes on one thread for
// comparison. A summary of the ratio follows the run. Options of bench/ThreadOptions.h: --threads=N,
// --load, --against-one-thread[=R].
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/ThreadOptions.h"
#include "document/Graph.h"
#include "document/GraphManager.h"
#include "document/NodeGrid.h"
#include "document/Records.h"
#include "document/WorkerTeam.h"
#include "formula/Ipunit.h"
#include "tests/common/GraphRecords.h"

namespace {

using curvella::test::FormulaGraph;
using curvella::test::GridGraph;

struct TBenchDocument {
  TBenchDocument() {
    SetDefaultDocProps(settings);
    manager = std::make_unique<TGraphManager>(settings);
  }

  // Computes the graph once per iteration; the counters give its size and the time per unit of work.
  void Run(benchmark::State& state, const TGraphRecord& record, double units) {
    TGraph* graph = manager->AddGraph(record);
    for (auto _ : state) {
      const bool done = manager->RunCalculation({});
      benchmark::DoNotOptimize(done);
    }
    state.counters["bytes"] = graph->PointsSize();
    // Seconds per node or cell.
    state.counters["per_unit"] = benchmark::Counter(
        units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }

  TDocPropsRecord settings;
  std::unique_ptr<TGraphManager> manager;
};

void BM_Curve_SineGauss_65535(benchmark::State& state) {
  TBenchDocument document;
  TGraphRecord r = FormulaGraph(gkYFromX, "sin(x)*exp(-x^2/10)");
  r.YFromX.WholeView = 1;
  r.YFromX.StepsNum = 65535;
  document.Run(state, r, 65536);  // nodes
}
BENCHMARK(BM_Curve_SineGauss_65535)->Unit(benchmark::kMillisecond);

// The curve's formula as native code at the same nodes (normalized as the computation takes them).
void BM_Curve_SineGauss_Native_65535(benchmark::State& state) {
  const TNodeGrid grid(-10, 10, 65535, false);
  std::vector<Extended> nodes;
  for (Extended x = grid.First(); nodes.size() < 65536; x = grid.Next(x)) nodes.push_back(NormalizeNumber(x));
  std::vector<Extended> values(nodes.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Extended x = nodes[i];
      values[i] = std::sin(x) * std::exp(-x * x / 10);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Curve_SineGauss_Native_65535)->Unit(benchmark::kMillisecond);

void BM_Equation_SinXY_200x200(benchmark::State& state) {
  TBenchDocument document;
  document.Run(state, GridGraph(gkEquation, "sin(x*y)-0.3", 0, 200, 200), 401.0 * 401.0);  // nodes
}
BENCHMARK(BM_Equation_SinXY_200x200)->Unit(benchmark::kMillisecond);

void BM_Inequality_Disc_400x400(benchmark::State& state) {
  TBenchDocument document;
  document.Run(state, GridGraph(gkEquation, "x^2+y^2-25", 1, 400, 400), 400.0 * 400.0);  // cells
}
BENCHMARK(BM_Inequality_Disc_400x400)->Unit(benchmark::kMillisecond);

void BM_Inequality_SinSin_400x400(benchmark::State& state) {
  TBenchDocument document;
  document.Run(state, GridGraph(gkEquation, "sin(x)*sin(y)", 2, 400, 400), 400.0 * 400.0);  // cells
}
BENCHMARK(BM_Inequality_SinSin_400x400)->Unit(benchmark::kMillisecond);

void BM_DirectionField_200x200(benchmark::State& state) {
  TBenchDocument document;
  document.Run(state, GridGraph(gkDifField, "x*y-sin(y)", 0, 200, 200), 200.0 * 200.0);  // cells
}
BENCHMARK(BM_DirectionField_200x200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  TThreadOptions options(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TMedianReporter reporter;
  options.Run(reporter,
              {"BM_Curve_SineGauss_65535", "BM_Curve_SineGauss_Native_65535", "BM_Equation_SinXY_200x200",
               "BM_Inequality_Disc_400x400", "BM_Inequality_SinSin_400x400", "BM_DirectionField_200x200"});
  const double curve = reporter.Time("BM_Curve_SineGauss_65535");
  const double native = reporter.Time("BM_Curve_SineGauss_Native_65535");
  if (curve >= 0) {
    std::printf("\nThreads: %d of %u hardware threads\n", TWorkerTeam::ThreadCount(),
                std::thread::hardware_concurrency());
    std::printf("Curve of 65535 steps: %s ms, its formula natively: %s ms, ratio %s\n",
                TMedianReporter::Figure(curve).c_str(), TMedianReporter::Figure(native).c_str(),
                TMedianReporter::Ratio(curve, native).c_str());
  }
  benchmark::Shutdown();
  return 0;
}
