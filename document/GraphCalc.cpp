// Computation of curves, direction fields, inequality regions and equation curves into point blocks.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/Graph.h"
#include "document/GraphManager.h"
#include "document/NodeGrid.h"
#include "document/ShellServices.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();
constexpr Extended Pi = std::numbers::pi_v<Extended>;

Extended N(Extended v) {
  return NormalizeNumber(v);
}

// Rounds to the nearest integer, a half to the even neighbour.
int RoundHalfEven(Extended x) {
  Extended r = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5L) r = 2 * std::round(x / 2);
  return static_cast<int>(r);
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

// The status bar, cursor and Esc poll around one graph's computation loop.
class TProgress {
 public:
  explicit TProgress(int number) : FNumber(number) {}

  // Progress text at 0%, the Esc hint, the hourglass.
  void Start() {
    if (TShellServices* shell = ShellServices()) {
      shell->SetStatusText1(Text(0));
      shell->SetStatusText2(TranslateString("Press Esc to interrupt the calculation"));
      shell->SetHourglassCursor(true);
    }
  }

  // After a unit of work at percentage p: when p passed the last percentage shown, the progress text
  // (at whole tens) and the Esc poll. True when Esc was pressed.
  bool Step(int p) {
    if (p <= FLastShown) return false;
    FLastShown = p;
    if (p % 10 == 0) {
      if (TShellServices* shell = ShellServices()) {
        shell->SetStatusText1(Text(p));
        shell->Update();
      }
    }
    return EscapePressed();
  }

  void SetLastShown(int p) { FLastShown = p; }

  // "Ready", the Esc hint cleared, the window updated, the default cursor.
  void Finish() {
    if (TShellServices* shell = ShellServices()) {
      shell->SetStatusText1(TranslateString("Ready"));
      shell->ClearStatusPanel2();
      shell->Update();
      shell->SetHourglassCursor(false);
    }
  }

 private:
  std::string Text(int p) const {
    return TranslateString("Graph N") + " " + IntToStr(FNumber + 1) + ": " + IntToStr(p) + "%";
  }

  int FNumber;
  int FLastShown = 0;
};

void UpdateMainWindow() {
  if (TShellServices* shell = ShellServices()) shell->Update();
}

}  // namespace

// ---- Curves of a function: kinds 0 and 1 ----

bool TGraph::CalculateFunction(const TDocPropsRecord& settings, int number) {
  bool result = true;
  const bool byX = FRecord.Kind == gkYFromX;
  const Extended a = byX ? GetXMin(settings) : GetYMin(settings);
  Extended b = byX ? GetXMax(settings) : GetYMax(settings);
  Collapse(a, b, byX ? settings.MinX : settings.MinY, byX ? settings.MaxX : settings.MaxY);
  const std::string& formula = byX ? FRecord.YFromX.Formula : FRecord.XFromY.Formula;
  FreePoints();
  if (!FOwner->CalcComplete()) return false;
  const int steps = GetStepCount(settings);
  if (Trim(formula).empty() || N(a) == N(b) || steps <= 0) return true;
  const std::unique_ptr<TStackList> postfix = Compile(formula, byX ? "X" : "Y");
  if (!postfix) return true;
  if (!AllocateValues(std::int64_t{steps} + 1, (std::int64_t{steps} + 1) * 10)) {
    ReportOutOfMemory();
    return true;
  }
  TProgress progress(number);
  progress.Start();
  TCalculator calculator(*postfix);
  FPastEnd = false;

  const TNodeGrid grid(a, b, steps, PointsAlign(settings));
  Extended x = grid.First();
  for (int i = 1; i <= steps + 1; ++i) {
    const Extended w = byX ? AxisToWorldX(settings, N(x)) : AxisToWorldY(settings, N(x));
    Byte error = ecNone;
    Extended v = calculator.Calculate(*postfix, error, w);
    if (error != ecNone) v = Infinity;
    if (grid.BeyondEnd(x)) v = Infinity;
    SetValue(i, v);
    x = grid.Next(x);
    if (progress.Step(RoundHalfEven(static_cast<Extended>(i) / (steps + 1) * 100))) {
      result = false;
      FreePoints();
      break;
    }
  }
  if (N(x - grid.Step()) > grid.End()) FPastEnd = true;
  progress.Finish();
  return result;
}

// ---- Polar and parametric curves: kinds 2 and 3 ----

bool TGraph::CalculateCurve(const TDocPropsRecord& settings, int number) {
  bool result = true;
  const bool polar = FRecord.Kind == gkPolar;
  const TCurveSettings& curve = polar ? static_cast<const TCurveSettings&>(FRecord.Polar) : FRecord.Param;
  const Extended a = curve.From;
  const Extended b = curve.To;
  const int steps = GetStepCount(settings);
  FreePoints();
  if (!FOwner->CalcComplete()) return false;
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
    ReportOutOfMemory();
    return true;
  }
  TProgress progress(number);
  progress.Start();
  TCalculator calculatorX(*postfixX);
  std::unique_ptr<TCalculator> calculatorY;
  if (postfixY) calculatorY = std::make_unique<TCalculator>(*postfixY);
  FPastEnd = false;

  const TNodeGrid grid(a, b, steps, PointsAlign(settings));
  Extended t = grid.First();
  for (int i = 1; i <= steps + 1; ++i) {
    Byte errorX = ecNone;
    Byte errorY = ecNone;
    Extended x = 0;
    Extended y = 0;
    Extended r = 0;
    if (polar) {
      r = calculatorX.Calculate(*postfixX, errorX, N(t) * Pi);
    } else {
      x = calculatorX.Calculate(*postfixX, errorX, N(t));
      y = calculatorY->Calculate(*postfixY, errorY, N(t));
    }
    // A node beyond the end counts as a failure of the first coordinate.
    const bool failedX = errorX != ecNone || grid.BeyondEnd(t);
    const bool failedY = errorY != ecNone;
    if (failedX || failedY) {
      SetValue(2 * i - 1, Infinity);
      SetValue(2 * i, Infinity);
      if (!polar) {
        // A parametric point keeps the coordinate that did not fail.
        if (!failedX) SetValue(2 * i - 1, x);
        if (!failedY) SetValue(2 * i, y);
      }
    } else if (polar) {
      SetValue(2 * i - 1, r * std::cos(t * Pi));
      SetValue(2 * i, r * std::sin(t * Pi));
    } else {
      SetValue(2 * i - 1, x);
      SetValue(2 * i, y);
    }
    t = grid.Next(t);
    if (progress.Step(RoundHalfEven(static_cast<Extended>(i) / (steps + 1) * 100))) {
      result = false;
      FreePoints();
      break;
    }
  }
  if (N(t - grid.Step()) > grid.End()) FPastEnd = true;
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

std::optional<bool> TGraph::StartGridCalculation(const TDocPropsRecord& settings, const std::string& formula,
                                                 std::int32_t columns, std::int32_t rows, TGridBlock block,
                                                 TGridStart& start) {
  start.AX = GetXMin(settings);
  start.BX = GetXMax(settings);
  Collapse(start.AX, start.BX, settings.MinX, settings.MaxX);
  start.AY = GetYMin(settings);
  start.BY = GetYMax(settings);
  Collapse(start.AY, start.BY, settings.MinY, settings.MaxY);
  FreePoints();
  if (!FOwner->CalcComplete()) return false;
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
    ReportOutOfMemory();
    return true;
  }
  return std::nullopt;
}

// ---- Direction field: kind 5 ----

bool TGraph::CalculateDirectionField(const TDocPropsRecord& settings, int number) {
  const std::int32_t nx = FRecord.DifField.Columns;
  const std::int32_t ny = FRecord.DifField.Rows;
  TGridStart start;
  if (const std::optional<bool> stop =
          StartGridCalculation(settings, FRecord.DifField.Formula, nx, ny, TGridBlock::CellValues, start)) {
    return *stop;
  }
  bool result = true;
  TProgress progress(number);
  progress.Start();
  const TStackList& postfix = *start.Postfix;
  TCalculator2Var calculator(postfix);

  const Extended ax = start.AX;
  const Extended ay = start.AY;
  const Extended hx = (start.BX - ax) / nx;
  const Extended hy = (start.BY - ay) / ny;
  const Extended count = static_cast<Extended>(nx) * ny;
  for (int i = 1; i <= nx && result; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const Extended x = (i - 0.5L) * hx + ax;
      const Extended y = (j - 0.5L) * hy + ay;
      Byte error = ecNone;
      Extended v =
          calculator.Calculate(postfix, error, AxisToWorldX(settings, N(x)), AxisToWorldY(settings, N(y)));
      if (error != ecNone) v = Infinity;
      const int k = (i - 1) * ny + j;
      SetValue(k, v);
      if (progress.Step(RoundHalfEven((k - 1) / count * 100))) {
        result = false;
        FreePoints();
        break;
      }
    }
  }
  progress.Finish();
  return result;
}

// ---- Inequality region: kind 4, relations "<0" and ">0" ----

bool TGraph::CalculateInequality(const TDocPropsRecord& settings, int number) {
  const std::int32_t nx = FRecord.Equation.Columns;
  const std::int32_t ny = FRecord.Equation.Rows;
  const std::int32_t relation = FRecord.Equation.Relation;
  TGridStart start;
  if (const std::optional<bool> stop =
          StartGridCalculation(settings, FRecord.Equation.Formula, nx, ny, TGridBlock::CellCodes, start)) {
    return *stop;
  }
  bool result = true;
  TProgress progress(number);
  progress.Start();
  const TStackList& postfix = *start.Postfix;
  TCalculator2Var calculator(postfix);

  const Extended ax = start.AX;
  const Extended ay = start.AY;
  const Extended hx = (start.BX - ax) / nx;
  const Extended hy = (start.BY - ay) / ny;
  const Extended count = static_cast<Extended>(nx) * ny;
  // Zero, +infinity and failed evaluations are outside.
  auto inside = [&](Extended x, Extended y) {
    Byte error = ecNone;
    const Extended v =
        calculator.Calculate(postfix, error, AxisToWorldX(settings, N(x)), AxisToWorldY(settings, N(y)));
    if (error != ecNone || v == Infinity) return false;
    return (relation == 1 && N(v) < 0) || (relation == 2 && N(v) > 0);
  };

  // Pass 1: whole cells decided at their centres.
  for (int i = 1; i <= nx && result; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const int k = (i - 1) * ny + j;
      SetCellCode(k, inside((i - 0.5L) * hx + ax, (j - 0.5L) * hy + ay) ? 0xFFFF : 0);
      if (progress.Step(RoundHalfEven((k - 1) / count * 50))) {
        result = false;
        FreePoints();
        break;
      }
    }
  }

  // Pass 2: every cell that differs from a neighbour (as stored at that moment, so refined cells
  // earlier in the scan take part with their refined codes) is split into 4 x 4 sub-cells.
  progress.SetLastShown(50);
  for (int i = 1; i <= nx && result; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const int k = (i - 1) * ny + j;
      const std::uint16_t own = GetCellCode(k);
      bool boundary = false;
      for (int di = -1; di <= 1 && !boundary; ++di) {
        for (int dj = -1; dj <= 1; ++dj) {
          if (di == 0 && dj == 0) continue;
          const int ni = i + di;
          const int nj = j + dj;
          if (ni < 1 || ni > nx || nj < 1 || nj > ny) continue;
          if (GetCellCode((ni - 1) * ny + nj) != own) {
            boundary = true;
            break;
          }
        }
      }
      if (boundary) {
        std::uint16_t code = 0;
        for (int a = 1; a <= 4; ++a) {
          for (int b = 1; b <= 4; ++b) {
            const Extended x = (i - 1) * hx + ax + (a - 0.5L) * hx / 4;
            const Extended y = (j - 1) * hy + ay + (b - 0.5L) * hy / 4;
            if (inside(x, y)) code = static_cast<std::uint16_t>(code + (1u << (4 * (a - 1) + (b - 1))));
          }
        }
        SetCellCode(k, code);
      }
      if (progress.Step(50 + RoundHalfEven((k - 1) / count * 50))) {
        result = false;
        FreePoints();
        break;
      }
    }
  }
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

}  // namespace

bool TGraph::CalculateEquation(const TDocPropsRecord& settings, int number) {
  const std::int32_t nx = FRecord.Equation.Columns;
  const std::int32_t ny = FRecord.Equation.Rows;
  TGridStart start;
  if (const std::optional<bool> stop =
          StartGridCalculation(settings, FRecord.Equation.Formula, nx, ny, TGridBlock::NodeValues, start)) {
    return *stop;
  }
  bool result = true;
  TProgress progress(number);
  progress.Start();
  const TStackList& postfix = *start.Postfix;
  TCalculator2Var calculator(postfix);
  const Extended ax = start.AX;
  const Extended ay = start.AY;
  const Extended hx = (start.BX - ax) / (2 * static_cast<Extended>(nx));
  const Extended hy = (start.BY - ay) / (2 * static_cast<Extended>(ny));

  const int I = 2 * nx + 1;
  const int J = 2 * ny + 1;
  const Extended count = static_cast<Extended>(I) * J;
  auto nodeX = [&](int i) { return ax + (i - 1) * hx; };
  auto nodeY = [&](int j) { return ay + (j - 1) * hy; };

  // Pass 1: the value of F at every node.
  for (int i = 1; i <= I && result; ++i) {
    for (int j = 1; j <= J; ++j) {
      Byte error = ecNone;
      Extended v = calculator.Calculate(postfix, error, AxisToWorldX(settings, N(nodeX(i))),
                                        AxisToWorldY(settings, N(nodeY(j))));
      v = error != ecNone ? Infinity : N(v);
      SetGridValue(i, j, v);
      const int k = (i - 1) * J + j;
      if (progress.Step(RoundHalfEven((k - 1) / count * 50))) {
        result = false;
        FreePoints();
        break;
      }
    }
  }
  if (!result) {
    progress.Finish();
    return false;
  }

  // Pass 2: crossings on the grid edges, joined into segments. An edge crosses when neither value
  // is +infinity and the values do not have the same strict sign (compared by sign, not by their
  // product, which can overflow or underflow).
  auto crosses = [](Extended g0, Extended g1) {
    if (g0 == Infinity || g1 == Infinity) return false;
    return (g0 <= 0 && g1 >= 0) || (g0 >= 0 && g1 <= 0);
  };
  auto vertical = [&](int i, int j) { return crosses(GetGridValue(i, j), GetGridValue(i, j + 1)); };
  auto horizontal = [&](int i, int j) { return crosses(GetGridValue(i, j), GetGridValue(i + 1, j)); };
  auto verticalPoint = [&](int i, int j) {
    const Extended g0 = GetGridValue(i, j);
    const Extended g1 = GetGridValue(i, j + 1);
    if (g0 == g1) return TPoint2{nodeX(i), nodeY(j + 1)};
    return TPoint2{nodeX(i), nodeY(j) + hy * g0 / (g0 - g1)};
  };
  auto horizontalPoint = [&](int i, int j) {
    const Extended g0 = GetGridValue(i, j);
    const Extended g1 = GetGridValue(i + 1, j);
    if (g0 == g1) return TPoint2{nodeX(i + 1), nodeY(j)};
    return TPoint2{nodeX(i) + hx * g0 / (g0 - g1), nodeY(j)};
  };

  const std::size_t maxSegments = static_cast<std::size_t>(MaxGraphArrayBytes / sizeof(TSegment));
  std::vector<TSegment> segments;
  bool outOfMemory = false;
  auto add = [&](TPoint2 p, TPoint2 q) {
    if (p.X == q.X && p.Y == q.Y) return;
    if (segments.size() >= maxSegments) {
      outOfMemory = true;
      return;
    }
    try {
      // Grow by doubling, but never past the cap.
      if (segments.size() == segments.capacity())
        segments.reserve(std::min(maxSegments, std::max<std::size_t>(2 * segments.capacity(), 1024)));
      segments.push_back({p.X, p.Y, q.X, q.Y});
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  };

  progress.SetLastShown(50);
  for (int i = 1; i <= I && result && !outOfMemory; ++i) {
    for (int j = 1; j <= J && !outOfMemory; ++j) {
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
      if (outOfMemory) break;
      const int k = (i - 1) * J + j;
      if (progress.Step(50 + RoundHalfEven((k - 1) / count * 40))) {
        result = false;
        break;
      }
    }
  }
  if (outOfMemory || !result) {
    std::vector<TSegment>().swap(segments);
    FreePoints();
    progress.Finish();
    if (outOfMemory) {
      if (TShellServices* shell = ShellServices()) shell->ShowWarning("Not enough memory");
    }
    return false;
  }

  // Pass 3: the segments become the block.
  FreePoints();
  const std::int64_t slots = static_cast<std::int64_t>(segments.size()) * 4;
  if (slots != 0 && !AllocateValues(slots, slots * 10)) {
    std::vector<TSegment>().swap(segments);
    progress.Finish();
    ReportOutOfMemory();
    return true;
  }
  for (std::size_t r = 0; r < segments.size(); ++r) {
    const int base = static_cast<int>(4 * r);
    SetValue(base + 1, segments[r].X1);
    SetValue(base + 2, segments[r].Y1);
    SetValue(base + 3, segments[r].X2);
    SetValue(base + 4, segments[r].Y2);
    UpdateMainWindow();
    if (EscapePressed()) {
      result = false;
      FreePoints();
      break;
    }
  }
  progress.Finish();
  return result;
}
