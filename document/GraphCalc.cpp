// Computation of curves, direction fields, inequality regions and equation curves into point blocks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/Graph.h"
#include "document/GraphKinds.h"
#include "document/NodeGrid.h"
#include "document/WorkerTeam.h"
#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"
#include "platform/SysUtils.h"

namespace {

Extended N(Extended v) {
  return NormalizeNumber(v);
}

// A range that lies wholly outside the view collapses to its start.
void Collapse(Extended start, Extended& end, Extended viewMin, Extended viewMax) {
  if (viewMin > end || viewMax < start) end = start;
}

// "(" + formula + ")" tokenized with the variable names and transformed; null on any error.
std::unique_ptr<TStackList> Compile(const std::string& formula, std::string_view name) {
  Byte error = ecNone;
  return CompileFormula(formula, name, "", error);
}

std::unique_ptr<TStackList> Compile2Var(const std::string& formula) {
  Byte error = ecNone;
  return CompileFormula(formula, "X", "Y", error);
}

// The product of two counts, or -1 when either is not positive or the product passes the limit.
std::int64_t CountProduct(std::int64_t a, std::int64_t b, std::int64_t limit) {
  if (a <= 0 || b <= 0 || a > limit / b) return -1;
  return a * b;
}

// The percentages and Esc polls of one graph's computation loop, through the context's progress.
class TProgress {
 public:
  explicit TProgress(TCalcProgress& progress) : FProgress(progress) {}

  // Progress text at 0%, the Esc hint, the hourglass.
  void Start() { FProgress.Begin(); }

  // After a unit of work at percentage p: when p passed the last percentage shown, the progress (at
  // whole tens) and the Esc poll. True when Esc was pressed.
  bool Step(int p) {
    if (p <= FLastShown) return false;
    FLastShown = p;
    if (p % 10 == 0) FProgress.Progress(p);
    return FProgress.EscapePressed();
  }

  void SetLastShown(int p) { FLastShown = p; }

  // A pass over units 1 .. units whose percentage after unit k is percent(k), which never falls as k
  // grows. Unit(k) after each unit in order gives what Step(percent(k)) gives, but computes the
  // percentage only where it passes the last one shown: the next such unit is found by bisection.
  void Count(std::int64_t units, std::function<int(std::int64_t)> percent) {
    FUnits = units;
    FPercent = std::move(percent);
    FNextUnit = NextUnit(1);
  }
  bool Unit(std::int64_t k) {
    if (k < FNextUnit) return false;
    const bool escape = Step(FPercent(k));
    FNextUnit = NextUnit(k + 1);
    return escape;
  }

  // "Ready", the Esc hint cleared, the window updated, the default cursor.
  void Finish() { FProgress.End(); }

 private:
  // The first unit from `from` on whose percentage exceeds the last shown; past the end when none.
  std::int64_t NextUnit(std::int64_t from) const {
    std::int64_t low = from;
    std::int64_t high = FUnits + 1;
    while (low < high) {
      const std::int64_t middle = low + (high - low) / 2;
      if (FPercent(middle) > FLastShown) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

  TCalcProgress& FProgress;
  int FLastShown = 0;
  std::int64_t FUnits = 0;
  std::function<int(std::int64_t)> FPercent;
  std::int64_t FNextUnit = 1;
};

// RANDOM draws from one generator in the order of the evaluations: a formula that uses it is computed
// on one thread.
bool UsesRandom(const TStackList& postfix) {
  for (const TToken& token : postfix.Tokens())
    if (token.kind == tkRandom) return true;
  return false;
}

int ThreadsFor(const TStackList& postfix, std::int64_t units, int items) {
  return UsesRandom(postfix) ? 1 : TWorkerTeam::ThreadsFor(units, items);
}

// Nodes of a curve per item of work.
constexpr int kChunkNodes = 256;

int NodeChunks(int nodes) {
  return (nodes + kChunkNodes - 1) / kChunkNodes;
}

// An exception that ended a computation on worker threads, on the calling thread after the graph was
// left without points: running out of memory shows "Not enough memory", anything else goes on.
void ReportComputationFailure(TCalcProgress& progress) {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    progress.Warning("Not enough memory");
  }
}

}  // namespace

// ---- Curves of a function: kinds 0 and 1 ----

bool TGraph::CalculateFunction(const TComputeContext& context) {
  const TDocPropsRecord& settings = context.Settings;
  const bool byX = GraphKindRow(FRecord.Kind).VariableAxis == kaX;
  const Extended a = byX ? GetXMin(settings) : GetYMin(settings);
  Extended b = byX ? GetXMax(settings) : GetYMax(settings);
  Collapse(a, b, byX ? settings.MinX : settings.MinY, byX ? settings.MaxX : settings.MaxY);
  const std::string& formula = byX ? FRecord.YFromX.Formula : FRecord.XFromY.Formula;
  FreePoints();
  if (!context.RunComplete) return false;
  const int steps = GetStepCount(settings);
  if (Trim(formula).empty() || N(a) == N(b) || steps <= 0) return true;
  const std::unique_ptr<TStackList> postfix = Compile(formula, byX ? "X" : "Y");
  if (!postfix) return true;
  if (!AllocateValues(std::int64_t{steps} + 1, (std::int64_t{steps} + 1) * 10)) {
    ReportOutOfMemory(context.Progress);
    return true;
  }
  const TNodeGrid grid(a, b, steps, settings.PointsAlign != 0);
  const int nodes = steps + 1;
  const int threads = ThreadsFor(*postfix, nodes, NodeChunks(nodes));
  std::vector<std::unique_ptr<TCalculator>> calculators(static_cast<std::size_t>(threads));
  Extended* const values = FValues.data();
  return CalculateNodes(context.Progress, grid, threads, [&](int worker, int first, int last, Extended node) {
    std::unique_ptr<TCalculator>& calculator = calculators[static_cast<std::size_t>(worker)];
    if (!calculator) calculator = std::make_unique<TCalculator>(*postfix);
    for (int i = first; i < last; ++i) {
      const Extended w = byX ? AxisToWorldX(settings, N(node)) : AxisToWorldY(settings, N(node));
      Byte error = ecNone;
      Extended v = calculator->Calculate(*postfix, error, w);
      if (error != ecNone || grid.BeyondEnd(node)) v = Infinity;  // a failure, or a node beyond the end
      values[i] = v;
      node = grid.Next(node);
    }
  });
}

// ---- Polar and parametric curves: kinds 2 and 3 ----

bool TGraph::CalculateCurve(const TComputeContext& context) {
  const TDocPropsRecord& settings = context.Settings;
  const bool polar = GraphKindRow(FRecord.Kind).AngleInPi;
  const TCurveSettings& curve = polar ? static_cast<const TCurveSettings&>(FRecord.Polar) : FRecord.Param;
  const Extended a = curve.From;
  const Extended b = curve.To;
  const int steps = GetStepCount(settings);
  FreePoints();
  if (!context.RunComplete) return false;
  if (IsEmpty() || a == b || steps <= 0) return true;
  std::unique_ptr<TStackList> postfixX;
  std::unique_ptr<TStackList> postfixY;
  if (polar) {
    postfixX = Compile(FRecord.Polar.Formula, "A");
    if (!postfixX) return true;
  } else {
    postfixX = Compile(FRecord.Param.FormulaX, "T");
    if (!postfixX) return true;
    postfixY = Compile(FRecord.Param.FormulaY, "T");
    if (!postfixY) return true;
  }
  if (!AllocateValues((std::int64_t{steps} + 1) * 2, (std::int64_t{steps} + 1) * 20)) {
    ReportOutOfMemory(context.Progress);
    return true;
  }
  const TNodeGrid grid(a, b, steps, settings.PointsAlign != 0);
  const int nodes = steps + 1;
  const int chunks = NodeChunks(nodes);
  const bool random = UsesRandom(*postfixX) || (postfixY && UsesRandom(*postfixY));
  const int threads = random ? 1 : TWorkerTeam::ThreadsFor(nodes * (polar ? 1 : 2), chunks);
  // Each worker's evaluators of X (or R) and Y.
  std::vector<std::unique_ptr<TCalculator>> calculatorsX(static_cast<std::size_t>(threads));
  std::vector<std::unique_ptr<TCalculator>> calculatorsY(static_cast<std::size_t>(threads));
  Extended* const values = FValues.data();
  return CalculateNodes(context.Progress, grid, threads, [&](int worker, int first, int last, Extended node) {
    std::unique_ptr<TCalculator>& calculatorX = calculatorsX[static_cast<std::size_t>(worker)];
    std::unique_ptr<TCalculator>& calculatorY = calculatorsY[static_cast<std::size_t>(worker)];
    if (!calculatorX) calculatorX = std::make_unique<TCalculator>(*postfixX);
    if (postfixY && !calculatorY) calculatorY = std::make_unique<TCalculator>(*postfixY);
    for (int i = first; i < last; ++i) {
      Extended* const point = values + 2 * i;
      Byte errorX = ecNone;
      Byte errorY = ecNone;
      Extended x = 0;
      Extended y = 0;
      Extended r = 0;
      if (polar) {
        r = calculatorX->Calculate(*postfixX, errorX, N(node) * Pi);
      } else {
        const Extended parameter = N(node);
        x = calculatorX->Calculate(*postfixX, errorX, parameter);
        y = calculatorY->Calculate(*postfixY, errorY, parameter);
      }
      // A node beyond the end counts as a failure of the first coordinate.
      const bool failedX = errorX != ecNone || grid.BeyondEnd(node);
      const bool failedY = errorY != ecNone;
      if (failedX || failedY) {
        // A parametric point keeps the coordinate that did not fail.
        point[0] = !polar && !failedX ? x : Infinity;
        point[1] = !polar && !failedY ? y : Infinity;
      } else if (polar) {
        point[0] = r * std::cos(node * Pi);
        point[1] = r * std::sin(node * Pi);
      } else {
        point[0] = x;
        point[1] = y;
      }
      node = grid.Next(node);
    }
  });
}

// ---- The nodes of kinds 0 to 3 ----

bool TGraph::CalculateNodes(TCalcProgress& calcProgress, const TNodeGrid& grid, int threads,
                            const std::function<void(int, int, int, Extended)>& compute) {
  TProgress progress(calcProgress);
  progress.Start();
  FPastEnd = false;
  const int nodes = grid.StepCount() + 1;
  const int chunks = NodeChunks(nodes);
  // The first node of every chunk, walked by repeated addition like every node.
  std::vector<Extended> chunkStarts(static_cast<std::size_t>(chunks));
  Extended x = grid.First();
  for (int i = 0; i < nodes; ++i) {
    if (i % kChunkNodes == 0) chunkStarts[static_cast<std::size_t>(i / kChunkNodes)] = x;
    x = grid.Next(x);
  }
  const auto computeChunk = [&](int worker, int chunk) {
    compute(worker, chunk * kChunkNodes, std::min(nodes, (chunk + 1) * kChunkNodes),
            chunkStarts[static_cast<std::size_t>(chunk)]);
  };
  progress.Count(nodes,
                 [&](std::int64_t i) { return RoundHalfEvenInt(static_cast<Extended>(i) / nodes * 100); });
  int reached = nodes;  // the last node computed
  const auto take = [&](int chunk) {
    const int last = std::min(nodes, (chunk + 1) * kChunkNodes);
    for (int i = chunk * kChunkNodes + 1; i <= last; ++i) {
      if (progress.Unit(i)) {
        reached = i;
        return false;
      }
    }
    return true;
  };
  bool result = true;
  try {
    result = TWorkerTeam::Run(chunks, threads, computeChunk, take);
  } catch (...) {
    FreePoints();
    progress.Finish();
    ReportComputationFailure(calcProgress);
    return false;
  }
  if (!result) FreePoints();
  Extended node = chunkStarts[static_cast<std::size_t>((reached - 1) / kChunkNodes)];
  for (int i = (reached - 1) / kChunkNodes * kChunkNodes + 1; i < reached; ++i) node = grid.Next(node);
  if (N(grid.Next(node) - grid.Step()) > grid.End()) FPastEnd = true;
  progress.Finish();
  return result;
}

// ---- Computations in X and Y: kinds 4 and 5 ----

struct TGraph::TGridStart {
  Extended AX = 0;
  Extended BX = 0;
  Extended AY = 0;
  Extended BY = 0;
  std::unique_ptr<TStackList> Postfix;
};

std::optional<bool> TGraph::StartGridCalculation(const TComputeContext& context, const std::string& formula,
                                                 std::int32_t columns, std::int32_t rows, TGridBlock block,
                                                 TGridStart& start) {
  const TDocPropsRecord& settings = context.Settings;
  start.AX = GetXMin(settings);
  start.BX = GetXMax(settings);
  Collapse(start.AX, start.BX, settings.MinX, settings.MaxX);
  start.AY = GetYMin(settings);
  start.BY = GetYMax(settings);
  Collapse(start.AY, start.BY, settings.MinY, settings.MaxY);
  FreePoints();
  if (!context.RunComplete) return false;
  if (Trim(formula).empty() || N(start.AX) == N(start.BX) || N(start.AY) == N(start.BY) || columns <= 0 ||
      rows <= 0) {
    return true;
  }
  start.Postfix = Compile2Var(formula);
  if (!start.Postfix) return true;
  // An equation samples the nodes of a grid twice as fine as its cells.
  const std::int64_t count =
      block == TGridBlock::NodeValues
          ? CountProduct(2 * std::int64_t{columns} + 1, 2 * std::int64_t{rows} + 1, MaxGraphArrayBytes)
          : CountProduct(columns, rows, MaxGraphArrayBytes);
  const bool allocated = count > 0 && (block == TGridBlock::CellCodes ? AllocateCellCodes(count)
                                                                      : AllocateValues(count, count * 10));
  if (!allocated) {
    ReportOutOfMemory(context.Progress);
    return true;
  }
  return std::nullopt;
}

namespace {

// A grid computation's evaluators, one per worker, made by the worker that uses it.
class TGridCalculators {
 public:
  TGridCalculators(const TStackList& postfix, int threads)
      : FPostfix(postfix), FCalculators(static_cast<std::size_t>(threads)) {}

  // F at world values, +infinity where the evaluation fails. The result is normalized already.
  Extended Value(int worker, Extended wx, Extended wy) {
    std::unique_ptr<TCalculator2Var>& calculator = FCalculators[static_cast<std::size_t>(worker)];
    if (!calculator) calculator = std::make_unique<TCalculator2Var>(FPostfix);
    Byte error = ecNone;
    const Extended v = calculator->Calculate(FPostfix, error, wx, wy);
    return error != ecNone ? Infinity : v;
  }

 private:
  const TStackList& FPostfix;
  std::vector<std::unique_ptr<TCalculator2Var>> FCalculators;
};

// The world values of axis coordinates start + (k - 0.5) * step, k = 1 .. count (cell centres), or
// start + (k - 1) * step (nodes), each normalized once.
std::vector<Extended> WorldValues(const TDocPropsRecord& settings, bool yAxis, Extended start, Extended step,
                                  int count, bool centres) {
  std::vector<Extended> values(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) {
    const Extended v = centres ? (k - 0.5L) * step + start : start + (k - 1) * step;
    values[static_cast<std::size_t>(k) - 1] =
        yAxis ? TGraph::AxisToWorldY(settings, N(v)) : TGraph::AxisToWorldX(settings, N(v));
  }
  return values;
}

}  // namespace

// ---- Direction field: kind 5 ----

bool TGraph::CalculateDirectionField(const TComputeContext& context) {
  const TDocPropsRecord& settings = context.Settings;
  const std::int32_t nx = FRecord.DifField.Columns;
  const std::int32_t ny = FRecord.DifField.Rows;
  TGridStart start;
  if (const std::optional<bool> stop =
          StartGridCalculation(context, FRecord.DifField.Formula, nx, ny, TGridBlock::CellValues, start)) {
    return *stop;
  }
  TProgress progress(context.Progress);
  progress.Start();
  const TStackList& postfix = *start.Postfix;
  const Extended hx = (start.BX - start.AX) / nx;
  const Extended hy = (start.BY - start.AY) / ny;
  const std::vector<Extended> worldX = WorldValues(settings, false, start.AX, hx, nx, true);
  const std::vector<Extended> worldY = WorldValues(settings, true, start.AY, hy, ny, true);
  const std::int64_t cells = std::int64_t{nx} * ny;
  const int threads = ThreadsFor(postfix, cells, nx);
  TGridCalculators calculators(postfix, threads);
  Extended* const values = FValues.data();
  const auto compute = [&](int worker, int column) {
    Extended* const cell = values + std::int64_t{column} * ny;
    for (int j = 0; j < ny; ++j) cell[j] = calculators.Value(worker, worldX[column], worldY[j]);
  };
  const Extended count = static_cast<Extended>(cells);
  progress.Count(cells, [&](std::int64_t k) { return RoundHalfEvenInt((k - 1) / count * 100); });
  const auto take = [&](int column) {
    for (int j = 1; j <= ny; ++j)
      if (progress.Unit(std::int64_t{column} * ny + j)) return false;
    return true;
  };
  bool result = true;
  try {
    result = TWorkerTeam::Run(nx, threads, compute, take);
  } catch (...) {
    FreePoints();
    progress.Finish();
    ReportComputationFailure(context.Progress);
    return false;
  }
  if (!result) FreePoints();
  progress.Finish();
  return result;
}

// ---- Inequality region: kind 4, relations "<0" and ">0" ----

bool TGraph::CalculateInequality(const TComputeContext& context) {
  const TDocPropsRecord& settings = context.Settings;
  const std::int32_t nx = FRecord.Equation.Columns;
  const std::int32_t ny = FRecord.Equation.Rows;
  const std::int32_t relation = FRecord.Equation.Relation;
  TGridStart start;
  if (const std::optional<bool> stop =
          StartGridCalculation(context, FRecord.Equation.Formula, nx, ny, TGridBlock::CellCodes, start)) {
    return *stop;
  }
  TProgress progress(context.Progress);
  progress.Start();
  const TStackList& postfix = *start.Postfix;
  const Extended ax = start.AX;
  const Extended ay = start.AY;
  const Extended hx = (start.BX - ax) / nx;
  const Extended hy = (start.BY - ay) / ny;
  const std::int64_t cells = std::int64_t{nx} * ny;
  const int threads = ThreadsFor(postfix, cells, nx);
  TGridCalculators calculators(postfix, threads);
  // Zero, +infinity and failed evaluations are outside.
  const auto inside = [&](int worker, Extended wx, Extended wy) {
    const Extended v = calculators.Value(worker, wx, wy);
    if (v == Infinity) return false;
    return (relation == 1 && v < 0) || (relation == 2 && v > 0);
  };
  std::uint16_t* const codes = FCellCodes.data();
  const Extended count = static_cast<Extended>(cells);
  bool result = true;
  try {
    // Pass 1: whole cells decided at their centres.
    const std::vector<Extended> centreX = WorldValues(settings, false, ax, hx, nx, true);
    const std::vector<Extended> centreY = WorldValues(settings, true, ay, hy, ny, true);
    const auto computeCentres = [&](int worker, int column) {
      std::uint16_t* const cell = codes + std::int64_t{column} * ny;
      for (int j = 0; j < ny; ++j) cell[j] = inside(worker, centreX[column], centreY[j]) ? 0xFFFF : 0;
    };
    progress.Count(cells, [&](std::int64_t k) { return RoundHalfEvenInt((k - 1) / count * 50); });
    const auto takeColumn = [&](int column) {
      for (int j = 1; j <= ny; ++j)
        if (progress.Unit(std::int64_t{column} * ny + j)) return false;
      return true;
    };
    result = TWorkerTeam::Run(nx, threads, computeCentres, takeColumn);

    // Pass 2: every cell that differs from a neighbour (as stored at that moment, so refined cells
    // earlier in the scan take part with their refined codes) is split into 4 x 4 sub-cells. The
    // workers refine ahead, in any order, the cells that differ from a neighbour in the codes of pass 1
    // (the sixteen points of a cell give the same code whenever they are evaluated); the calling
    // thread scans the cells in order, takes their codes from there and refines itself the few cells
    // that an earlier refinement put on the boundary. RANDOM is evaluated in the order of the scan.
    if (result) {
      progress.SetLastShown(50);
      const bool ahead = !UsesRandom(postfix);
      const std::vector<std::uint16_t> initial(codes, codes + cells);
      std::vector<std::uint16_t> refined(static_cast<std::size_t>(cells));
      std::vector<char> haveRefined(static_cast<std::size_t>(cells), 0);
      const auto differs = [&](const std::uint16_t* grid, int i, int j) {
        const std::uint16_t own = grid[std::int64_t{i - 1} * ny + j - 1];
        for (int di = -1; di <= 1; ++di) {
          for (int dj = -1; dj <= 1; ++dj) {
            const int ni = i + di;
            const int nj = j + dj;
            if ((di == 0 && dj == 0) || ni < 1 || ni > nx || nj < 1 || nj > ny) continue;
            if (grid[std::int64_t{ni - 1} * ny + nj - 1] != own) return true;
          }
        }
        return false;
      };
      // The world values of the sub-cell centres of every row, each normalized once.
      std::vector<Extended> subY(static_cast<std::size_t>(ny) * 4);
      for (int j = 1; j <= ny; ++j) {
        for (int b = 1; b <= 4; ++b) {
          const Extended y = (j - 1) * hy + ay + (b - 0.5L) * hy / 4;
          subY[static_cast<std::size_t>(j - 1) * 4 + static_cast<std::size_t>(b - 1)] =
              AxisToWorldY(settings, N(y));
        }
      }
      const auto refine = [&](int worker, int i, int j) {
        std::uint16_t code = 0;
        for (int a = 1; a <= 4; ++a) {
          const Extended x = (i - 1) * hx + ax + (a - 0.5L) * hx / 4;
          const Extended wx = AxisToWorldX(settings, N(x));
          for (int b = 1; b <= 4; ++b) {
            if (inside(worker, wx,
                       subY[static_cast<std::size_t>(j - 1) * 4 + static_cast<std::size_t>(b - 1)]))
              code = static_cast<std::uint16_t>(code + (1u << (4 * (a - 1) + (b - 1))));
          }
        }
        return code;
      };
      const auto computeRefined = [&](int worker, int column) {
        if (!ahead) return;
        for (int j = 1; j <= ny; ++j) {
          if (!differs(initial.data(), column + 1, j)) continue;
          const std::int64_t k = std::int64_t{column} * ny + j - 1;
          refined[static_cast<std::size_t>(k)] = refine(worker, column + 1, j);
          haveRefined[static_cast<std::size_t>(k)] = 1;
        }
      };
      progress.Count(cells, [&](std::int64_t k) { return 50 + RoundHalfEvenInt((k - 1) / count * 50); });
      const auto scanColumn = [&](int column) {
        const int i = column + 1;
        for (int j = 1; j <= ny; ++j) {
          const std::int64_t k = std::int64_t{column} * ny + j;
          if (differs(codes, i, j)) {
            codes[k - 1] = haveRefined[static_cast<std::size_t>(k - 1)]
                               ? refined[static_cast<std::size_t>(k - 1)]
                               : refine(0, i, j);
          }
          if (progress.Unit(k)) return false;
        }
        return true;
      };
      result = TWorkerTeam::Run(nx, threads, computeRefined, scanColumn);
    }
  } catch (...) {
    FreePoints();
    progress.Finish();
    ReportComputationFailure(context.Progress);
    return false;
  }
  if (!result) FreePoints();
  progress.Finish();
  return result;
}

// ---- Equation curve: kind 4, relation "=0" ----

namespace {

struct TSegment {
  Extended X1, Y1, X2, Y2;
};

struct TPoint2 {
  Extended X, Y;
};

// The segments found in one column of nodes, and where those of each node end.
struct TColumnSegments {
  std::vector<TSegment> Segments;
  std::vector<std::uint32_t> Ends;
};

}  // namespace

bool TGraph::CalculateEquation(const TComputeContext& context) {
  const TDocPropsRecord& settings = context.Settings;
  const std::int32_t nx = FRecord.Equation.Columns;
  const std::int32_t ny = FRecord.Equation.Rows;
  TGridStart start;
  if (const std::optional<bool> stop =
          StartGridCalculation(context, FRecord.Equation.Formula, nx, ny, TGridBlock::NodeValues, start)) {
    return *stop;
  }
  TProgress progress(context.Progress);
  progress.Start();
  const TStackList& postfix = *start.Postfix;
  const Extended ax = start.AX;
  const Extended ay = start.AY;
  const Extended hx = (start.BX - ax) / (2 * static_cast<Extended>(nx));
  const Extended hy = (start.BY - ay) / (2 * static_cast<Extended>(ny));

  const int I = 2 * nx + 1;
  const int J = 2 * ny + 1;
  const std::int64_t nodes = std::int64_t{I} * J;
  const Extended count = static_cast<Extended>(nodes);
  auto nodeX = [&](int i) { return ax + (i - 1) * hx; };
  auto nodeY = [&](int j) { return ay + (j - 1) * hy; };
  const int threads = ThreadsFor(postfix, nodes, I);
  Extended* const grid = FValues.data();
  const auto G = [&](int i, int j) { return grid[std::int64_t{i - 1} * J + j - 1]; };

  const std::size_t maxSegments = static_cast<std::size_t>(MaxGraphArrayBytes / sizeof(TSegment));
  std::vector<TSegment> segments;
  bool outOfMemory = false;
  bool result = true;
  try {
    // Pass 1: the value of F at every node.
    {
      TGridCalculators calculators(postfix, threads);
      const std::vector<Extended> worldX = WorldValues(settings, false, ax, hx, I, false);
      const std::vector<Extended> worldY = WorldValues(settings, true, ay, hy, J, false);
      const auto compute = [&](int worker, int column) {
        Extended* const node = grid + std::int64_t{column} * J;
        for (int j = 0; j < J; ++j) node[j] = calculators.Value(worker, worldX[column], worldY[j]);
      };
      progress.Count(nodes, [&](std::int64_t k) { return RoundHalfEvenInt((k - 1) / count * 50); });
      const auto take = [&](int column) {
        for (int j = 1; j <= J; ++j)
          if (progress.Unit(std::int64_t{column} * J + j)) return false;
        return true;
      };
      result = TWorkerTeam::Run(I, threads, compute, take);
    }

    // Pass 2: crossings on the grid edges, joined into segments. An edge crosses when neither value
    // is +infinity and the values do not have the same strict sign (compared by sign, not by their
    // product, which can overflow or underflow). The workers find the segments of whole columns; the
    // calling thread collects them in order.
    if (result) {
      auto crosses = [](Extended g0, Extended g1) {
        if (g0 == Infinity || g1 == Infinity) return false;
        return (g0 <= 0 && g1 >= 0) || (g0 >= 0 && g1 <= 0);
      };
      auto vertical = [&](int i, int j) { return crosses(G(i, j), G(i, j + 1)); };
      auto horizontal = [&](int i, int j) { return crosses(G(i, j), G(i + 1, j)); };
      auto verticalPoint = [&](int i, int j) {
        const Extended g0 = G(i, j);
        const Extended g1 = G(i, j + 1);
        if (g0 == g1) return TPoint2{nodeX(i), nodeY(j + 1)};
        return TPoint2{nodeX(i), nodeY(j) + hy * g0 / (g0 - g1)};
      };
      auto horizontalPoint = [&](int i, int j) {
        const Extended g0 = G(i, j);
        const Extended g1 = G(i + 1, j);
        if (g0 == g1) return TPoint2{nodeX(i + 1), nodeY(j)};
        return TPoint2{nodeX(i) + hx * g0 / (g0 - g1), nodeY(j)};
      };
      std::vector<TColumnSegments> columns(static_cast<std::size_t>(I));
      const auto compute = [&](int, int column) {
        const int i = column + 1;
        TColumnSegments& found = columns[static_cast<std::size_t>(column)];
        found.Ends.resize(static_cast<std::size_t>(J));
        auto add = [&](TPoint2 p, TPoint2 q) {
          if (p.X == q.X && p.Y == q.Y) return;
          found.Segments.push_back({p.X, p.Y, q.X, q.Y});
        };
        for (int j = 1; j <= J; ++j) {
          if (j < J && vertical(i, j)) {
            const TPoint2 p = verticalPoint(i, j);
            if (j + 1 < J && vertical(i, j + 1)) {
              const TPoint2 q = verticalPoint(i, j + 1);
              if (std::fabs(q.Y - p.Y) < 2 * hy) add(p, q);
            }
            if (i < I && horizontal(i, j)) add(p, horizontalPoint(i, j));
            if (i < I && horizontal(i, j + 1)) add(p, horizontalPoint(i, j + 1));
            if (i < I && vertical(i + 1, j)) add(p, verticalPoint(i + 1, j));
          }
          if (i < I && horizontal(i, j)) {
            const TPoint2 q = horizontalPoint(i, j);
            if (i + 1 < I && horizontal(i + 1, j)) {
              const TPoint2 p = horizontalPoint(i + 1, j);
              if (std::fabs(p.X - q.X) < 2 * hx) add(p, q);
            }
            if (j < J) {
              if (horizontal(i, j + 1)) add(horizontalPoint(i, j + 1), q);
              if (j > 1 && vertical(i + 1, j - 1)) add(verticalPoint(i + 1, j - 1), q);
              if (vertical(i + 1, j)) add(verticalPoint(i + 1, j), q);
            } else {
              if (vertical(i + 1, j - 1)) add(verticalPoint(i + 1, j - 1), q);
              if (vertical(i, j - 1)) add(verticalPoint(i, j - 1), q);
            }
          }
          found.Ends[static_cast<std::size_t>(j) - 1] = static_cast<std::uint32_t>(found.Segments.size());
        }
      };
      progress.SetLastShown(50);
      progress.Count(nodes, [&](std::int64_t k) { return 50 + RoundHalfEvenInt((k - 1) / count * 40); });
      const auto take = [&](int column) {
        TColumnSegments& found = columns[static_cast<std::size_t>(column)];
        std::size_t first = 0;
        for (int j = 1; j <= J; ++j) {
          const std::size_t end = found.Ends[static_cast<std::size_t>(j) - 1];
          for (; first < end; ++first) {
            if (segments.size() >= maxSegments) {
              outOfMemory = true;
              return false;
            }
            try {
              // Grow by doubling, but never past the cap.
              if (segments.size() == segments.capacity())
                segments.reserve(std::min(maxSegments, std::max<std::size_t>(2 * segments.capacity(), 1024)));
              segments.push_back(found.Segments[first]);
            } catch (const std::bad_alloc&) {
              outOfMemory = true;
              return false;
            }
          }
          if (progress.Unit(std::int64_t{column} * J + j)) return false;
        }
        TColumnSegments().Segments.swap(found.Segments);
        return true;
      };
      result = TWorkerTeam::Run(I, threads, compute, take);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory while the workers gathered segments: as when the list outgrows the memory.
    outOfMemory = true;
    result = false;
  } catch (...) {
    FreePoints();
    progress.Finish();
    throw;
  }
  if (outOfMemory || !result) {
    std::vector<TSegment>().swap(segments);
    FreePoints();
    progress.Finish();
    if (outOfMemory) context.Progress.Warning("Not enough memory");
    return false;
  }

  // Pass 3: the segments become the block.
  FreePoints();
  const std::int64_t slots = static_cast<std::int64_t>(segments.size()) * 4;
  if (slots != 0 && !AllocateValues(slots, slots * 10, true)) {
    std::vector<TSegment>().swap(segments);
    progress.Finish();
    ReportOutOfMemory(context.Progress);
    return true;
  }
  for (std::size_t r = 0; r < segments.size(); ++r) {
    const int base = static_cast<int>(4 * r);
    SetValue(base + 1, segments[r].X1);
    SetValue(base + 2, segments[r].Y1);
    SetValue(base + 3, segments[r].X2);
    SetValue(base + 4, segments[r].Y2);
    context.Progress.Update();
    if (context.Progress.EscapePressed()) {
      result = false;
      FreePoints();
      break;
    }
  }
  progress.Finish();
  return result;
}
