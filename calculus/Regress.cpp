// Least-squares fits to the points of a table graph.
#include "calculus/Regress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "calculus/FormulaText.h"
#include "calculus/InputChecks.h"
#include "calculus/ToolServices.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

// Pivots, determinants and transformed values below this count as zero.
constexpr Extended kTiny = 1E-60L;

bool Usable(const TTablePoint& p) {
  return IsUsableValue(p.X) && IsUsableValue(p.Y);
}

// Types 4 to 6 are fitted and judged in the logarithm of Y.
bool LogarithmicY(int type) {
  return type == rtPower || type == rtExponential || type == rtExponential2;
}

}  // namespace

bool IsUsableValue(Extended v) {
  return NormalizeNumber(v) < Infinity;
}

Extended IntPower(Extended x, int n) {
  if (x == 0) return n == 0 ? 1 : 0;
  const Extended magnitude = std::exp(n * std::log(std::fabs(x)));
  return x < 0 && n % 2 != 0 ? -magnitude : magnitude;
}

Extended PowerOf(Extended base, Extended e) {
  return std::exp(e * std::log(base));
}

TTableRows CopySortedTable(const TGraphRecord& record) {
  // The document's own sort, on a graph of its own whose order is "by X".
  TGraph sorter;
  sorter.Record().TablePoints = record.TablePoints;
  sorter.Record().TableOptions = 0;
  sorter.QuickSortPoints(1, TablePointCount);
  return sorter.Record().TablePoints;
}

int CountUsablePoints(const TTableRows& points) {
  return static_cast<int>(std::count_if(points.begin(), points.end(), Usable));
}

void DropRepeatedX(TTableRows& points) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    TTablePoint& p = points[i];
    const TTablePoint& q = points[i + 1];
    if (p.X == q.X && IsUsableValue(p.Y) && IsUsableValue(q.Y) && IsUsableValue(q.X)) p.Y = Infinity;
  }
}

int CountDistinctX(const TTableRows& points) {
  std::vector<Extended> xs;
  for (const TTablePoint& p : points)
    if (Usable(p)) xs.push_back(p.X);
  std::sort(xs.begin(), xs.end());
  return static_cast<int>(std::unique(xs.begin(), xs.end()) - xs.begin());
}

Extended SumPowers(const TTableRows& points, int i, int j) {
  Extended sum = 0;
  for (const TTablePoint& p : points)
    if (Usable(p)) sum += IntPower(p.X, i) * IntPower(p.Y, j);
  return sum;
}

bool LinearizePoints(TTableRows& points, int type) {
  bool result = true;
  const bool inverseX = type == rtHyperbolic;
  const bool logX = type == rtLogarithmic || type == rtPower;
  const bool logY = LogarithmicY(type);
  for (TTablePoint& p : points) {
    if (!Usable(p)) continue;
    if (inverseX) {
      if (std::fabs(p.X) < kTiny)
        result = false;
      else
        p.X = 1 / p.X;
    }
    if (logX) {
      if (std::fabs(p.X) < kTiny || p.X < 0)
        result = false;
      else
        p.X = std::log(p.X);
    }
    if (logY) {
      if (std::fabs(p.Y) < kTiny || p.Y < 0)
        result = false;
      else
        p.Y = std::log(p.Y);
    }
  }
  return result;
}

bool SolveLinear2x2(const TTableRows& points, Extended& a, Extended& b) {
  const Extended s10 = SumPowers(points, 1, 0);
  const Extended s00 = SumPowers(points, 0, 0);
  const Extended s01 = SumPowers(points, 0, 1);
  const Extended s20 = SumPowers(points, 2, 0);
  const Extended s11 = SumPowers(points, 1, 1);
  const Extended d = s10 * s10 - s20 * s00;
  const Extended na = s01 * s10 - s11 * s00;
  const Extended nb = s10 * s11 - s20 * s01;
  if (std::fabs(d) >= kTiny) {
    a = na / d;
    b = nb / d;
    return true;
  }
  if (std::fabs(na) < kTiny && std::fabs(nb) < kTiny) {
    a = 0;
    b = 0;
    return true;
  }
  return false;
}

bool FitPolynomial(const TTableRows& points, int& degree, std::array<Extended, 10>& c) {
  c.fill(0);
  const int distinct = CountDistinctX(points);
  if (distinct < degree + 1) degree = distinct - 1;
  if (degree < 0 || degree > MaxPolynomPower) return false;
  const int m = degree + 1;
  // Power sums P_0 .. P_2degree and the normal equations M c = r (1-based as written).
  Extended power[2 * MaxPolynomPower + 1];
  power[0] = CountUsablePoints(points);
  for (int k = 1; k <= 2 * degree; ++k) power[k] = SumPowers(points, k, 0);
  Extended matrix[MaxPolynomPower + 2][MaxPolynomPower + 2];
  Extended right[MaxPolynomPower + 2];
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) matrix[i][j] = power[i + j - 2];
    right[i] = SumPowers(points, i - 1, 1);
  }
  for (int k = 1; k <= m - 1; ++k) {
    int pivot = k;
    for (int p = k + 1; p <= m; ++p)
      if (std::fabs(matrix[p][k]) > std::fabs(matrix[pivot][k])) pivot = p;
    if (pivot > k) {
      for (int j = 1; j <= m; ++j) std::swap(matrix[k][j], matrix[pivot][j]);
      std::swap(right[k], right[pivot]);
    }
    for (int i = k + 1; i <= m; ++i) {
      if (std::fabs(matrix[k][k]) < kTiny) return false;
      const Extended f = matrix[i][k] / matrix[k][k];
      matrix[i][k] = 0;
      for (int j = k + 1; j <= m; ++j) matrix[i][j] -= f * matrix[k][j];
      right[i] -= f * right[k];
    }
  }
  if (std::fabs(matrix[m][m]) < kTiny) return false;
  c[static_cast<std::size_t>(m - 1)] = right[m] / matrix[m][m];
  for (int i = m - 1; i >= 1; --i) {
    Extended s = 0;
    for (int j = i + 1; j <= m; ++j) s += matrix[i][j] * c[static_cast<std::size_t>(j - 1)];
    if (std::fabs(matrix[i][i]) < kTiny) return false;
    c[static_cast<std::size_t>(i - 1)] = (right[i] - s) / matrix[i][i];
  }
  return true;
}

namespace {

// Every coefficient of the fit, and the number its text stands for, is finite.
bool FiniteFit(const TRegressionFit& fit) {
  const TRegressionFit shown = ShownFit(fit);
  const auto finite = [](Extended v) { return std::isfinite(v); };
  if (fit.Type == rtPolynomial)
    return std::all_of(shown.C.begin(), shown.C.begin() + std::min(fit.Degree, MaxPolynomPower) + 1, finite);
  return finite(shown.A) && finite(shown.B);
}

// Types 1 to 7: the fit by the least squares of the linearized points.
bool SolveType(const TTableRows& points, TRegressionFit& fit) {
  TTableRows work = points;
  if (!LinearizePoints(work, fit.Type)) return false;
  if (fit.Type == rtPolynomial) return FitPolynomial(work, fit.Degree, fit.C);
  if (fit.Type < rtLinear || fit.Type > rtExponential2) return false;
  Extended slope = 0;
  Extended intercept = 0;
  if (!SolveLinear2x2(work, slope, intercept)) return false;
  switch (fit.Type) {
    case rtPower:
    case rtExponential:
      fit.B = slope;
      fit.A = std::exp(intercept);
      break;
    case rtExponential2:
      fit.B = std::exp(slope);
      fit.A = std::exp(intercept);
      break;
    default:
      fit.A = slope;
      fit.B = intercept;
      break;
  }
  return true;
}

}  // namespace

bool SolveRegression(const TTableRows& points, TRegressionFit& fit) {
  if (fit.Type == rtBestFit) return FindBestFit(points, fit);
  // Coefficients that overflowed (the exponential of a large intercept or slope) or are no number
  // (sums that overflowed) make no formula.
  return SolveType(points, fit) && FiniteFit(fit);
}

bool ShowsRSquared(Extended r) {
  return r >= 0 && r <= 2;
}

bool FindBestFit(const TTableRows& points, TRegressionFit& fit) {
  bool found = false;
  bool foundShown = false;
  TRegressionFit best;
  Extended bestR = 0;
  for (int k = 1; k <= 14; ++k) {
    TRegressionFit candidate;
    candidate.Type = k <= 6 ? k : rtPolynomial;
    candidate.Degree = k <= 6 ? fit.Degree : k - 5;
    if (!SolveRegression(points, candidate)) continue;
    const Extended r = RegressionRSquared(points, candidate);
    // Only an R^2 the dialog shows competes: a value outside its range is the rounding noise of a fit
    // that went wrong. Y without spread (-1, the same for every candidate) leaves the first candidate.
    const bool shown = ShowsRSquared(r);
    if (shown ? !foundShown || r > bestR : !found && r == -1) {
      found = true;
      foundShown = shown;
      best = candidate;
      bestR = r;
    }
  }
  if (!found) return false;
  fit.Type = best.Type;
  fit.Degree = best.Degree;
  return SolveRegression(points, fit);
}

TRegressionFit ShownFit(const TRegressionFit& fit) {
  TRegressionFit shown = fit;
  if (fit.Type == rtPolynomial) {
    for (int k = 0; k <= fit.Degree && k < 10; ++k)
      shown.C[static_cast<std::size_t>(k)] = FormulaTextValue(fit.C[static_cast<std::size_t>(k)]);
  } else {
    shown.A = FormulaTextValue(fit.A);
    shown.B = FormulaTextValue(fit.B);
  }
  return shown;
}

Extended RegressionValue(const TRegressionFit& fit, Extended x) {
  switch (fit.Type) {
    case rtLinear:
      return fit.A * x + fit.B;
    case rtHyperbolic:
      return fit.A / x + fit.B;
    case rtLogarithmic:
      return fit.A * std::log(x) + fit.B;
    case rtPower:
      return fit.A * PowerOf(x, fit.B);
    case rtExponential:
      return fit.A * std::exp(fit.B * x);
    case rtExponential2:
      return fit.A * PowerOf(fit.B, x);
    case rtPolynomial: {
      Extended p = 0;
      for (int k = std::min(fit.Degree, 9); k >= 0; --k) p = p * x + fit.C[static_cast<std::size_t>(k)];
      return p;
    }
    default:
      return std::numeric_limits<Extended>::quiet_NaN();
  }
}

Extended RegressionDeviation(const TTableRows& points, const TRegressionFit& fit) {
  const TRegressionFit shown = ShownFit(fit);
  Extended sum = 0;
  int count = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    const Extended residual = p.Y - RegressionValue(shown, p.X);
    sum += residual * residual;
    ++count;
  }
  return count > 1 ? std::sqrt(sum / (count - 1)) : 0;
}

Extended RegressionRSquared(const TTableRows& points, const TRegressionFit& fit) {
  const TRegressionFit shown = ShownFit(fit);
  const bool logY = LogarithmicY(fit.Type);
  Extended mean = 0;
  int count = 0;
  Extended first = 0;
  bool spread = false;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    const Extended y = logY ? std::log(p.Y) : p.Y;
    if (count == 0)
      first = y;
    else if (y != first)
      spread = true;
    mean += y;
    ++count;
  }
  // Equal values have no spread, although their mean, rounded at every step of the sum, may differ
  // from them.
  if (!spread) return -1;
  mean /= count;
  Extended regression = 0;
  Extended total = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    const Extended predicted = RegressionValue(shown, p.X);
    const Extended dp = (logY ? std::log(predicted) : predicted) - mean;
    const Extended dy = (logY ? std::log(p.Y) : p.Y) - mean;
    regression += dp * dp;
    total += dy * dy;
  }
  if (total == 0) return -1;
  Extended r = regression / total;
  if (r > 1 && r < 1.0001L) r = 1;
  return r;
}

std::string RegressionFormula(const TRegressionFit& fit) {
  const auto tail = [](Extended b) {
    return NormalizeNumber(b) >= 0 ? "+" + FloatToFormulaText(b) : FloatToFormulaText(b);
  };
  const std::string a = FloatToFormulaText(fit.A);
  const std::string b = FloatToFormulaText(fit.B);
  const bool bNonNegative = NormalizeNumber(fit.B) >= 0;
  switch (fit.Type) {
    case rtLinear:
      return a + "*x" + tail(fit.B);
    case rtHyperbolic:
      return a + "/x" + tail(fit.B);
    case rtLogarithmic:
      return a + "*ln(x)" + tail(fit.B);
    case rtPower:
      return a + "*x^" + (bNonNegative ? b : "(" + b + ")");
    case rtExponential:
      return a + "*exp(" + b + "*x)";
    case rtExponential2:
      return a + "*" + (bNonNegative ? b + "^x" : "(" + b + ")^x");
    case rtPolynomial: {
      std::string text;
      for (int k = std::min(fit.Degree, 9); k >= 0; --k) {
        const std::string term = FloatToFormulaText(fit.C[static_cast<std::size_t>(k)]);
        // A term whose text carries its own minus needs no "+"; one that shows as 0 does.
        text += k == fit.Degree || term.front() == '-' ? term : "+" + term;
        if (k == 1) text += "*x";
        if (k > 1) text += "*x^" + IntToStr(k);
      }
      return text;
    }
    default:
      return std::string();
  }
}

TRegressionView CalculateRegression(const TGraphRecord& table, int type, int polynomPower) {
  TRegressionView view;
  const TTableRows points = CopySortedTable(table);
  view.Fit.Type = type;
  view.Fit.Degree = polynomPower & 0xFF;
  TTableRows distinct = points;
  DropRepeatedX(distinct);
  if (CountUsablePoints(distinct) <= 1) {
    view.SquareLabel = TranslateString("Not enough numbers for regression");
    return view;
  }
  if (!SolveRegression(points, view.Fit)) {
    view.SquareLabel = TranslateString("Error data for this regression type");
    return view;
  }
  view.Formula = RegressionFormula(view.Fit);
  view.SquareLabel = TranslateString("Standard deviation") + "=" +
                     FloatToFormulaText7(RegressionDeviation(table.TablePoints, view.Fit));
  const Extended r = RegressionRSquared(points, view.Fit);
  view.RSquaredLabel = ShowsRSquared(r) ? "R^2=" + FloatToFormulaText7(r) : "R^2=Error";
  view.CanAdd = true;
  return view;
}

bool ReadPolynomPower(std::string_view text, int& power) {
  int value = 0;
  if (!ReadIntegerField(text, value) || value < MinPolynomPower || value > MaxPolynomPower) return false;
  power = value;
  return true;
}

TGraphRecord MakeRegressionRecord(const std::string& formula, const TDocPropsRecord& settings) {
  TGraphRecord record = MakeToolGraphRecord(gkYFromX, settings);
  record.YFromX.Formula = formula;
  return record;
}
