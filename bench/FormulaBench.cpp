// Formula evaluation speed: nanoseconds per evaluation of a few formulas through TCalculator and
// TCalculator2Var and as native C++ code, over a shuffled sweep of variable values or, for a grid
// formula, row by row over a 64 x 64 grid as equation curves and inequality regions are computed;
// NormalizeNumber alone, fast and by text. For the polynomials, the evaluator's own arithmetic in native
// code (powers through exp and ln, one logarithm per evaluation) shows what the evaluator's frame costs
// beyond it. The same cubic written with products has almost no arithmetic to subtract: its frame is the
// interpreter's share alone (dispatch, operands, checks, the evaluation's setup), free of the noise of
// two large times. A summary of the ratios follows the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"

namespace {

// 25 nested arithmetic operations; the same text is a formula and a C++ expression.
// clang-format off
#define DEEP_FORMULA (((((((((((((((((((((((x+1)*x)-2)/3)+x)*4)-x)/5)+6)*x)-7)/(x+8))+x)*9)-10)/11)+x)*x)-12)/13)*x)-15)/(x+16))
// clang-format on
#define STRINGIZE_(text) #text
#define STRINGIZE(text) STRINGIZE_(text)

constexpr std::size_t kSweep = 4096;   // values per sweep, visited in shuffled order
constexpr std::size_t kGridSide = 64;  // kGridSide * kGridSide = kSweep

struct TFormula {
  std::string name;
  std::string text;  // in the program's formula language
  bool twoVariables;
  Extended (*native)(Extended x, Extended y);
  Extended low, high;  // range of the variables
  bool grid = false;   // x stays for a row of 64 values of y
  // The evaluator's arithmetic in native code, with its final NormalizeNumber: for the polynomials,
  // powers through exp and ln as the evaluator computes them.
  Extended (*arithmetic)(Extended x) = nullptr;
};

// x^n as the evaluator computes it for an integer n >= 1: e^(n ln|x|), negative for an odd n and a
// negative x, 0 for x = 0; lnAbs is ln|x|.
Extended PowerRule(Extended x, Extended lnAbs, int n) {
  if (x == 0) return 0;
  const Extended value = std::exp(n * lnAbs);
  return x < 0 && n % 2 != 0 ? -value : value;
}

const std::vector<TFormula>& Formulas() {
  static const std::vector<TFormula> formulas = {
      {"Polynomial", "2*x^3-4*x^2+x-7", false,
       [](Extended x, Extended) { return 2 * x * x * x - 4 * x * x + x - 7; }, -10, 10, false,
       [](Extended x) {
         const Extended lnAbs = x != 0 ? std::log(std::fabs(x)) : 0;
         return NormalizeNumber(2 * PowerRule(x, lnAbs, 3) - 4 * PowerRule(x, lnAbs, 2) + x - 7);
       }},
      {"Cubic", "x^3-2*x^2+x-1", false, [](Extended x, Extended) { return x * x * x - 2 * x * x + x - 1; },
       -10, 10, false,
       [](Extended x) {
         const Extended lnAbs = x != 0 ? std::log(std::fabs(x)) : 0;
         return NormalizeNumber(PowerRule(x, lnAbs, 3) - 2 * PowerRule(x, lnAbs, 2) + x - 1);
       }},
      {"ProductCubic", "x*x*x-2*x*x+x-1", false,
       [](Extended x, Extended) { return x * x * x - 2 * x * x + x - 1; }, -10, 10, false,
       [](Extended x) { return NormalizeNumber(x * x * x - 2 * x * x + x - 1); }},
      {"SineGauss", "sin(x)*exp(-x^2/10)", false,
       [](Extended x, Extended) { return std::sin(x) * std::exp(-x * x / 10); }, -10, 10},
      {"RootLog", "sqrt(abs(x))+ln(x^2+1)", false,
       [](Extended x, Extended) { return std::sqrt(std::fabs(x)) + std::log(x * x + 1); }, -10, 10},
      {"Disc", "x^2+y^2<4", true,
       [](Extended x, Extended y) { return static_cast<Extended>(x * x + y * y < 4); }, -3, 3},
      {"DiscGrid", "x^2+y^2<4", true,
       [](Extended x, Extended y) { return static_cast<Extended>(x * x + y * y < 4); }, -3, 3, true},
      {"Deep25",
       STRINGIZE(DEEP_FORMULA), false, [](Extended x, Extended) -> Extended { return DEEP_FORMULA; }, -2, 2},
      };
  return formulas;
}

std::vector<Extended> Sweep(Extended low, Extended high, unsigned seed) {
  std::mt19937_64 random(seed);
  std::vector<Extended> values(kSweep);
  for (std::size_t i = 0; i < kSweep; ++i)
    values[i] = low + (high - low) * static_cast<Extended>(i) / static_cast<Extended>(kSweep - 1);
  std::shuffle(values.begin(), values.end(), random);
  return values;
}

// The variable values of the i-th evaluation: from the two sweeps, or the grid's row and column.
struct TPoints {
  std::vector<Extended> xs, ys;
  bool grid;
  Extended X(std::size_t i) const { return grid ? xs[i / kGridSide] : xs[i]; }
  Extended Y(std::size_t i) const { return grid ? ys[i % kGridSide] : ys[i]; }
};

TPoints Points(const TFormula& formula) {
  if (!formula.grid) return {Sweep(formula.low, formula.high, 1), Sweep(formula.low, formula.high, 2), false};
  TPoints points{{}, {}, true};
  for (std::size_t i = 0; i < kGridSide; ++i) {
    const Extended t = static_cast<Extended>(i) / static_cast<Extended>(kGridSide - 1);
    points.xs.push_back(formula.low + (formula.high - formula.low) * t);
    points.ys.push_back(formula.low + (formula.high - formula.low) * t);
  }
  return points;
}

std::unique_ptr<TStackList> Postfix(const TFormula& formula) {
  TLexAnalysator2Var lex;
  std::unique_ptr<TStackList> infix, postfix;
  Byte error = ecNone;
  lex.Analyze("(" + formula.text + ")", "x", formula.twoVariables ? "y" : "", infix, error);
  TExpTransformator2Var().Transform(std::move(infix), postfix, error);
  if (error != ecNone) std::fprintf(stderr, "%s: error %d\n", formula.text.c_str(), error);
  return postfix;
}

void Curvella(benchmark::State& state, const TFormula* formula) {
  const TPoints points = Points(*formula);
  const auto list = Postfix(*formula);
  std::size_t i = 0;
  Byte error = ecNone;
  if (formula->twoVariables) {
    TCalculator2Var calculator(*list);
    for (auto _ : state) {
      benchmark::DoNotOptimize(calculator.Calculate(*list, error, points.X(i), points.Y(i)));
      i = (i + 1) % kSweep;
    }
  } else {
    TCalculator calculator(*list);
    for (auto _ : state) {
      benchmark::DoNotOptimize(calculator.Calculate(*list, error, points.X(i)));
      i = (i + 1) % kSweep;
    }
  }
}

void Native(benchmark::State& state, const TFormula* formula) {
  const TPoints points = Points(*formula);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formula->native(points.X(i), points.Y(i)));
    i = (i + 1) % kSweep;
  }
}

// The evaluator's arithmetic and its final NormalizeNumber, compiled.
void Arithmetic(benchmark::State& state, const TFormula* formula) {
  const TPoints points = Points(*formula);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formula->arithmetic(points.X(i)));
    i = (i + 1) % kSweep;
  }
}

void NormalizeFast(benchmark::State& state) {
  const auto values = Sweep(-1E6L, 1E6L, 3);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NormalizeNumber(values[i] / 7));
    i = (i + 1) % kSweep;
  }
}

void NormalizeByText(benchmark::State& state) {
  const auto values = Sweep(-1E6L, 1E6L, 3);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NormalizeNumberByText(values[i] / 7));
    i = (i + 1) % kSweep;
  }
}

// The division by 7 of the two runs above, to subtract.
void NormalizeBaseline(benchmark::State& state) {
  const auto values = Sweep(-1E6L, 1E6L, 3);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(values[i] / 7);
    i = (i + 1) % kSweep;
  }
}

// The summary of ratios after the run.
class TSummaryReporter : public TMedianReporter {
 public:
  void PrintSummary() const {
    std::printf("\nNanoseconds per evaluation (NormalizeNumber on) and ratios:\n");
    std::printf("%-12s %10s %10s %12s\n", "formula", "curvella", "native", "/native");
    for (const TFormula& formula : Formulas()) {
      const double ours = Time("Curvella/" + formula.name);
      const double native = Time("Native/" + formula.name);
      std::printf("%-12s %10s %10s %12s\n", formula.name.c_str(), Figure(ours).c_str(),
                  Figure(native).c_str(), Ratio(ours, native).c_str());
    }
    const double baseline = Time("NormalizeNumber/Baseline");
    const double normalize = Time("NormalizeNumber/Fast") - baseline;
    std::printf("NormalizeNumber: %.1f ns fast, %.1f ns by text (loop and division subtracted)\n", normalize,
                Time("NormalizeNumber/ByText") - baseline);
    std::printf(
        "\nThe evaluator's frame: its time beyond the same arithmetic and NormalizeNumber compiled\n");
    std::printf("%-12s %10s %10s %10s\n", "formula", "curvella", "compiled", "frame");
    for (const TFormula& formula : Formulas()) {
      if (formula.arithmetic == nullptr) continue;
      const double ours = Time("Curvella/" + formula.name);
      const double compiled = Time("Arithmetic/" + formula.name);
      std::printf("%-12s %10s %10s %10s\n", formula.name.c_str(), Figure(ours).c_str(),
                  Figure(compiled).c_str(), ours < 0 || compiled < 0 ? "-" : Figure(ours - compiled).c_str());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (const TFormula& formula : Formulas()) {
    benchmark::RegisterBenchmark(("Curvella/" + formula.name).c_str(), Curvella, &formula);
    benchmark::RegisterBenchmark(("Native/" + formula.name).c_str(), Native, &formula);
    if (formula.arithmetic != nullptr)
      benchmark::RegisterBenchmark(("Arithmetic/" + formula.name).c_str(), Arithmetic, &formula);
  }
  benchmark::RegisterBenchmark("NormalizeNumber/Fast", NormalizeFast);
  benchmark::RegisterBenchmark("NormalizeNumber/ByText", NormalizeByText);
  benchmark::RegisterBenchmark("NormalizeNumber/Baseline", NormalizeBaseline);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
