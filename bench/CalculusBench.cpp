// Calculus tools: a regression of 2000 points by every type and by the best fit, and a value table of
// 5000 rows. Peers in the same run: a least-squares line summed directly in native code (what the
// general sums of powers cost beyond it) and the 5000 evaluations of the table's formula alone (what
// the rows' texts cost beyond them).
//
// Best Fit Curve must stay within twice the time of the fits by normal equations in raw powers that
// it replaced, whose formulas did not draw their fits. Medians of 3 runs, the two programs run one
// after the other, twice, on one machine whose 8 cores were busy with other builds (on a quieter one the
// normal equations took 60 ms for the first):
//   BM_Regression/8 (2000 points, x from 0.5 to 20.5)    normal equations 80 and 98 ms, now 16 ms
//   BM_Regression_YearsBestFit (2000 points over years)  normal equations 75 and 103 ms, now 16 to 21 ms
// Polynomials that powers of x cannot draw are written about a round number near the middle of their
// x since, and the statistics take the formula's values from its check: Best Fit Curve stays within
// 1.5 times the time before that. The least of 10 runs, three rounds, the programs one after the
// other on a busy machine: BM_Regression/8 12 to 16 ms before, 9.5 to 12.8 ms after;
// BM_Regression_YearsBestFit (now degree 9 about 2001, before degree 5 in powers of x) 13.2 to 19.0 ms
// before, 14.2 to 16.5 ms after.
// The fits themselves cost little now (Householder reflections on at most 10 columns); what remains
// is the check of the winning formula with the formula engine at every point, and the sums and
// logarithms of the fourteen candidates.
// Exact data are then written exactly, polynomials about a round number wherever powers of x need more
// than twelve digits, and the statistics take the text's own values at x as typed, to 38 digits at
// every point and exactly where those could round either way: Best Fit Curve stays within 1.5 times the
// time before. The machine's speed swung by half between minutes, so the programs ran one after the
// other, six rounds of medians of 5, the least of each kept: BM_Regression/8 12.1 ms before, 13.3 ms
// after; BM_Regression_YearsBestFit 18.8 ms before, 20.1 ms after. Counted in instructions (callgrind,
// one regression each) 54.4 and 67.6 million before, 58.5 and 72.2 million after. A single fit pays for
// the 38-digit values of its statistics: e^x and ln x at every point make the logarithmic, power and
// exponential types 3.5 to 6.5 ms (0.7 to 1.5 ms before), the line 0.9 ms (0.45 ms before).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "calculus/FormulaFunction.h"
#include "calculus/Regress.h"
#include "calculus/ToolServices.h"
#include "calculus/ValTable.h"

namespace {

// 2000 points of a noisy rising curve with positive X and Y, so that every type can fit them.
const TGraphRecord& Table() {
  static const TGraphRecord table = [] {
    TGraphRecord record;
    record.Kind = gkTable;
    for (int i = 0; i < TablePointCount; ++i) {
      const Extended x = 0.5L + i * 0.01L;
      const Extended noise = 0.05L * std::sin(17.0L * i);
      record.TablePoints[static_cast<std::size_t>(i)] = {x, 2 + 0.3L * x * x + noise};
    }
    return record;
  }();
  return table;
}

// 2000 points over the years 1990 to 2012 (x far from 0 against its spread): the polynomials of high
// degree cannot be written closely enough, and the best fit tries their formulas before it passes over
// them.
const TGraphRecord& YearsTable() {
  static const TGraphRecord table = [] {
    TGraphRecord record;
    record.Kind = gkTable;
    for (int i = 0; i < TablePointCount; ++i) {
      const Extended t = i * 0.011L - 11;
      const Extended noise = 2 * std::sin(17.0L * i);
      record.TablePoints[static_cast<std::size_t>(i)] = {2001 + t, 100 + 2 * t - 0.1L * t * t + noise};
    }
    return record;
  }();
  return table;
}

void BM_Regression(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  TRegressionView view;
  for (auto _ : state) {
    view = CalculateRegression(Table(), type, 5);
    benchmark::DoNotOptimize(view);
  }
  state.SetLabel(view.Formula.substr(0, 40));
  if (!view.CanAdd) state.SkipWithError("no fit");
}
BENCHMARK(BM_Regression)->DenseRange(rtLinear, rtBestFit)->Unit(benchmark::kMicrosecond);

void BM_Regression_YearsBestFit(benchmark::State& state) {
  TRegressionView view;
  for (auto _ : state) {
    view = CalculateRegression(YearsTable(), rtBestFit, 2);
    benchmark::DoNotOptimize(view);
  }
  state.SetLabel(view.Formula.substr(0, 40));
  if (!view.CanAdd) state.SkipWithError("no fit");
}
BENCHMARK(BM_Regression_YearsBestFit)->Unit(benchmark::kMicrosecond);

// The peer: the least-squares line of the same points in one pass of plain sums.
void BM_Regression_NativeLine(benchmark::State& state) {
  const TGraphRecord& table = Table();
  for (auto _ : state) {
    Extended sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const TTablePoint& p : table.TablePoints) {
      sx += p.X;
      sy += p.Y;
      sxx += p.X * p.X;
      sxy += p.X * p.Y;
    }
    const Extended n = TablePointCount;
    const Extended a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_Regression_NativeLine)->Unit(benchmark::kMicrosecond);

TValueTableParams TableParams() {
  TValueTableParams params;
  params.VariableName = "x";
  params.Formula = "sin(x)*exp(-x^2/10)";
  params.Min = 0;
  params.Max = 4999;
  params.Step = 1;
  return params;
}

void BM_ValueTable_5000Rows(benchmark::State& state) {
  const TValueTableParams params = TableParams();
  TValueTable table;
  TCalcProgress progress;
  std::size_t bytes = 0;
  for (auto _ : state) {
    table.Fill(params, progress);
    bytes = table.Text().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(table.Rows().size());
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ValueTable_5000Rows)->Unit(benchmark::kMicrosecond);

// The peer: the same 5000 evaluations without rows or texts.
void BM_ValueTable_EvaluationsOnly(benchmark::State& state) {
  const TValueTableParams params = TableParams();
  TFormulaFunction f(params.Formula, params.VariableName);
  for (auto _ : state) {
    Extended sum = 0;
    Extended x = params.Min;
    for (int i = 0; i < 5000; ++i, x += params.Step) {
      Extended y = 0;
      if (f.Evaluate(x, y)) sum += y;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ValueTable_EvaluationsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
