// Least-squares fits to the points of a table graph.
#include "calculus/Regress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calculus/FormulaText.h"
#include "calculus/InputChecks.h"
#include "calculus/RegressionFormula.h"
#include "calculus/ToolServices.h"
#include "document/Records.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"

namespace {

// Pivots, determinants and transformed values below this count as zero.
constexpr Extended kTiny = 1E-60L;

// Types 4 to 6 are fitted and judged in the logarithm of Y.
bool LogarithmicY(int type) {
  return type == rtPower || type == rtExponential || type == rtExponential2;
}

}  // namespace

bool IsUsableValue(Extended v) {
  return NormalizeNumber(v) < Infinity;
}

bool IsUsablePoint(const TTablePoint& p) {
  return IsUsableValue(p.X) && IsUsableValue(p.Y);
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
  return static_cast<int>(std::count_if(points.begin(), points.end(), IsUsablePoint));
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
    if (IsUsablePoint(p)) xs.push_back(p.X);
  std::sort(xs.begin(), xs.end());
  return static_cast<int>(std::unique(xs.begin(), xs.end()) - xs.begin());
}

bool LinearizePoints(TTableRows& points, int type) {
  bool result = true;
  const bool inverseX = type == rtHyperbolic;
  const bool logX = type == rtLogarithmic || type == rtPower;
  const bool logY = LogarithmicY(type);
  for (TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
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

bool TLeastSquares::Factor(std::vector<Extended> columns, int n, int m) {
  FColumns = std::move(columns);
  FRows = n;
  FCount = 0;
  if (m < 1 || m > MaxPolynomPower + 1 || n < m ||
      FColumns.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(m))
    return false;
  for (int k = 0; k < m; ++k) {
    Extended* v = Column(k);
    // The reflection that takes v[k..n) to (alpha, 0, ..., 0), its length taken with a scale against
    // overflow.
    Extended scale = 0;
    for (int i = k; i < n; ++i) scale = std::max(scale, std::fabs(v[i]));
    if (!(scale > 0) || !std::isfinite(scale)) return false;
    Extended sum = 0;
    for (int i = k; i < n; ++i) sum += (v[i] / scale) * (v[i] / scale);
    const Extended length = scale * std::sqrt(sum);
    const Extended alpha = v[k] > 0 ? -length : length;
    v[k] -= alpha;
    // v.v = 2 length (length + |v[k]|) without forming squares of large values.
    const Extended half = length * (length + std::fabs(v[k] + alpha));
    FDiagonal[static_cast<std::size_t>(k)] = alpha;
    FHalf[static_cast<std::size_t>(k)] = half;
    if (!(half > 0) || !std::isfinite(half)) return false;
    for (int j = k + 1; j < m; ++j) Reflect(k, Column(j));
    FCount = k + 1;
  }
  return true;
}

void TLeastSquares::Reflect(int k, Extended* w) const {
  const Extended* v = Column(k);
  Extended dot = 0;
  for (int i = k; i < FRows; ++i) dot += v[i] * w[i];
  const Extended f = dot / FHalf[static_cast<std::size_t>(k)];
  for (int i = k; i < FRows; ++i) w[i] -= f * v[i];
}

bool TLeastSquares::Solve(std::vector<Extended> y, int count, Extended* x) const {
  if (count < 1 || count > FCount || y.size() != static_cast<std::size_t>(FRows)) return false;
  for (int k = 0; k < count; ++k) Reflect(k, y.data());
  for (int k = count - 1; k >= 0; --k) {
    Extended s = y[static_cast<std::size_t>(k)];
    for (int j = k + 1; j < count; ++j) s -= Column(j)[k] * x[j];
    x[k] = s / FDiagonal[static_cast<std::size_t>(k)];
    if (!std::isfinite(x[k])) return false;
  }
  return true;
}

bool SolveLeastSquares(std::vector<Extended>& a, std::vector<Extended>& y, int n, int m, Extended* x) {
  TLeastSquares solver;
  return solver.Factor(std::move(a), n, m) && solver.Solve(std::move(y), m, x);
}

bool SolveLinear2x2(const TTableRows& points, Extended& a, Extended& b) {
  // Means first, corrected once by the mean of the deviations; then sums of products of deviations,
  // which keep the digits that sums of raw powers cancel where X or Y lie far from 0. The determinant
  // of the normal equations is -count times the sum of squared deviations of X.
  int n = 0;
  Extended mx = 0, my = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    mx += p.X;
    my += p.Y;
    ++n;
  }
  a = 0;
  b = 0;
  if (n == 0) return true;
  mx /= n;
  my /= n;
  Extended dx = 0, dy = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    dx += p.X - mx;
    dy += p.Y - my;
  }
  mx += dx / n;
  my += dy / n;
  Extended sxx = 0, sxy = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    sxx += (p.X - mx) * (p.X - mx);
    sxy += (p.X - mx) * (p.Y - my);
  }
  // X without spread: the least squares do not decide the slope; as with a zero determinant whose
  // numerators vanish, the line is y = 0.
  if (sxx == 0) return true;
  a = sxy / sxx;
  b = my - a * mx;
  return true;
}

bool FitPolynomial(const TTableRows& points, TRegressionFit& fit) {
  fit.C.fill(0);
  fit.T.fill(0);
  fit.Centre = 0;
  fit.Scale = 1;
  const int distinct = CountDistinctX(points);
  if (distinct < fit.Degree + 1) fit.Degree = distinct - 1;
  if (fit.Degree < 0 || fit.Degree > MaxPolynomPower) return false;
  const int m = fit.Degree + 1;
  Extended low = Infinity, high = -Infinity;
  std::vector<Extended> ys;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    low = std::min(low, p.X);
    high = std::max(high, p.X);
    ys.push_back(p.Y);
  }
  const int n = static_cast<int>(ys.size());
  // t = (x - centre) / scale runs from -1 to 1.
  const Extended centre = low / 2 + high / 2;
  const Extended scale = high / 2 - low / 2;
  fit.Centre = centre;
  fit.Scale = scale > 0 ? scale : 1;
  if (!std::isfinite(centre) || !std::isfinite(fit.Scale)) return false;
  std::vector<Extended> columns(static_cast<std::size_t>(n) * static_cast<std::size_t>(m));
  int row = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    const Extended t = (p.X - centre) / fit.Scale;
    Extended power = 1;
    for (int j = 0; j < m; ++j, power *= t)
      columns[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(row)] =
          power;
    ++row;
  }
  if (std::all_of(ys.begin(), ys.end(), [&ys](Extended y) { return y == ys.front(); })) {
    // Y of one value is its own least-squares polynomial, exactly: the reflections would leave rounding
    // noise in the higher powers, which raw powers far from 0 magnify into long coefficients.
    fit.T[0] = ys.front();
    fit.C[0] = ys.front();
    return std::isfinite(ys.front());
  }
  if (!SolveLeastSquares(columns, ys, n, m, fit.T.data())) return false;
  // Raw powers by Horner's rule on polynomials: q := q * (x - centre) / scale + T_j, from the top.
  std::array<Extended, MaxPolynomPower + 1> raw{};
  raw[0] = fit.T[static_cast<std::size_t>(m - 1)];
  const Extended shift = centre / fit.Scale;
  for (int j = m - 2; j >= 0; --j) {
    for (int k = m - 1 - j; k >= 1; --k)
      raw[static_cast<std::size_t>(k)] =
          raw[static_cast<std::size_t>(k - 1)] / fit.Scale - shift * raw[static_cast<std::size_t>(k)];
    raw[0] = fit.T[static_cast<std::size_t>(j)] - shift * raw[0];
  }
  std::copy(raw.begin(), raw.end(), fit.C.begin());
  return true;
}

namespace {

// Every coefficient of the fit is finite, and an exponential's factor and base are not lost below the
// least Extended: the exponential of the intercept or slope of types 4 to 6 is no number the formula
// can write where it overflowed or came out 0 or too small to hold its digits.
bool RepresentableFit(const TRegressionFit& fit) {
  const auto finite = [](Extended v) { return std::isfinite(v); };
  if (fit.Type == rtPolynomial)
    return std::all_of(fit.C.begin(), fit.C.begin() + std::min(fit.Degree, MaxPolynomPower) + 1, finite);
  if (LogarithmicY(fit.Type) && !std::isnormal(fit.A)) return false;
  if (fit.Type == rtExponential2 && !std::isnormal(fit.B)) return false;
  return finite(fit.A) && finite(fit.B);
}

// Types 1 to 7: the fit by the least squares of the linearized points.
bool SolveType(const TTableRows& points, TRegressionFit& fit) {
  TTableRows work = points;
  if (!LinearizePoints(work, fit.Type)) return false;
  if (fit.Type == rtPolynomial) return FitPolynomial(work, fit);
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

bool SolveRegression(const TTableRows& points, TRegressionFit& fit, TRegressionFormula* formula) {
  if (fit.Type == rtBestFit) return FindBestFit(points, fit, formula);
  // Coefficients that overflowed (the exponential of a large intercept or slope) or are no number
  // (sums that overflowed) make no formula.
  return SolveType(points, fit) && RepresentableFit(fit);
}

bool ShowsRSquared(Extended r) {
  return r >= 0 && r <= 2;
}

bool FindBestFit(const TTableRows& points, TRegressionFit& fit, TRegressionFormula* formula) {
  struct TCandidate {
    TRegressionFit Fit;
    Extended R = 0;
  };
  std::vector<TCandidate> candidates;
  for (int k = 1; k <= 14; ++k) {
    TCandidate candidate;
    candidate.Fit.Type = k <= 6 ? k : rtPolynomial;
    candidate.Fit.Degree = k <= 6 ? fit.Degree : k - 5;
    if (!SolveRegression(points, candidate.Fit)) continue;
    candidate.R = FitRSquared(points, candidate.Fit);
    // An R^2 that is no number comes from values that overflowed: such a fit does not compete.
    if (!std::isnan(candidate.R)) candidates.push_back(candidate);
  }
  if (candidates.empty()) return false;
  // By R^2, the earlier first on ties (Y without spread gives every candidate -1); the first whose
  // formula can be drawn wins.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCandidate& p, const TCandidate& q) { return p.R > q.R; });
  fit = candidates.front().Fit;
  TRegressionFormula drawn;
  for (const TCandidate& candidate : candidates) {
    if (DrawRegressionFormula(points, candidate.Fit, drawn)) {
      fit = candidate.Fit;
      if (formula) *formula = std::move(drawn);
      break;
    }
  }
  return true;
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

Extended FittedValue(const TRegressionFit& fit, Extended x) {
  if (fit.Type != rtPolynomial) return RegressionValue(fit, x);
  const Extended t = (x - fit.Centre) / fit.Scale;
  Extended p = 0;
  for (int k = std::min(fit.Degree, 9); k >= 0; --k) p = p * t + fit.T[static_cast<std::size_t>(k)];
  return p;
}

namespace {

// The mean of Y (of ln Y for types 4 to 6) over the usable rows; false when all those values are equal
// (their mean, rounded at every step of the sum, may differ from them).
bool SpreadMean(const TTableRows& points, bool logY, Extended& mean) {
  mean = 0;
  int count = 0;
  Extended first = 0;
  bool spread = false;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    const Extended y = logY ? std::log(p.Y) : p.Y;
    if (count == 0)
      first = y;
    else if (y != first)
      spread = true;
    mean += y;
    ++count;
  }
  if (count > 0) mean /= count;
  return spread;
}

}  // namespace

Extended RegressionDeviation(const TTableRows& points, const std::vector<Extended>& values) {
  Extended sum = 0;
  std::size_t count = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    if (count >= values.size()) return std::numeric_limits<Extended>::quiet_NaN();
    // Y and the value are Extended: their difference is exact where they are close.
    const Extended residual = p.Y - values[count++];
    sum += residual * residual;
  }
  return count > 1 ? std::sqrt(sum / static_cast<Extended>(count - 1)) : 0;
}

Extended RegressionRSquared(const TTableRows& points, int type, const std::vector<Extended>& values) {
  const bool logY = LogarithmicY(type);
  Extended mean = 0;
  if (!SpreadMean(points, logY, mean)) return -1;
  Extended regression = 0;
  Extended total = 0;
  std::size_t count = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    if (count >= values.size()) return std::numeric_limits<Extended>::quiet_NaN();
    const Extended predicted = values[count++];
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

Extended FitRSquared(const TTableRows& points, const TRegressionFit& fit) {
  const bool logY = LogarithmicY(fit.Type);
  Extended mean = 0;
  if (!SpreadMean(points, logY, mean)) return -1;
  Extended residual = 0;
  Extended total = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    const Extended fitted = FittedValue(fit, p.X);
    const Extended y = logY ? std::log(p.Y) : p.Y;
    const Extended e = y - (logY ? std::log(fitted) : fitted);
    residual += e * e;
    total += (y - mean) * (y - mean);
  }
  if (total == 0) return -1;
  return 1 - residual / total;
}

const char* const FormulaNotCloseText = "This fit cannot be written as a formula closely enough";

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
  // The best fit has written the formula of the fit it chose.
  TRegressionFormula formula;
  if (!SolveRegression(points, view.Fit, &formula)) {
    view.SquareLabel = TranslateString("Error data for this regression type");
    return view;
  }
  if (formula.Text.empty() && !DrawRegressionFormula(points, view.Fit, formula)) {
    view.SquareLabel = TranslateString(FormulaNotCloseText);
    return view;
  }
  view.Formula = formula.Text;
  // The statistics describe the formula as written: its own values at the X.
  std::vector<Extended> xs;
  for (const TTablePoint& p : points)
    if (IsUsablePoint(p)) xs.push_back(p.X);
  const std::vector<Extended> values = RegressionFormulaValues(formula, xs);
  view.SquareLabel =
      TranslateString("Standard deviation") + "=" + FloatToFormulaText7(RegressionDeviation(points, values));
  const Extended r = RegressionRSquared(points, view.Fit.Type, values);
  view.RSquaredLabel = "R^2=" + (ShowsRSquared(r) ? FloatToFormulaText7(r) : TranslateString("Error"));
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
