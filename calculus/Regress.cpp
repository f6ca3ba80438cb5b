// Least-squares fits to the points of a table graph.
#include "calculus/Regress.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calculus/FormulaFunction.h"
#include "calculus/FormulaText.h"
#include "calculus/InputChecks.h"
#include "calculus/ToolServices.h"
#include "document/Records.h"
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
    if (!Usable(p)) continue;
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
    if (!Usable(p)) continue;
    dx += p.X - mx;
    dy += p.Y - my;
  }
  mx += dx / n;
  my += dy / n;
  Extended sxx = 0, sxy = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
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
    if (!Usable(p)) continue;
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
    if (!Usable(p)) continue;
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

bool PolynomialOrigin(const TRegressionFit& fit, std::string& text, Extended& value) {
  text.clear();
  value = 0;
  if (!(fit.Scale > 0) || !std::isfinite(fit.Centre) || !std::isfinite(fit.Scale)) return false;
  // The middle of the X values rounded to a tenth of the order of magnitude of their half-range: within
  // a twentieth of the half-range of the middle, in as few digits as that allows.
  const int order = static_cast<int>(std::floor(std::log10(fit.Scale))) - 1;
  Extended middle = fit.Centre;
  if (order > 0) {
    const Extended place = std::pow(10.0L, static_cast<Extended>(order));
    middle = std::nearbyint(middle / place) * place;
  }
  const std::string origin = FixedDecimalText(middle, std::max(0, -order));
  // A long origin makes no short formula; the formula engine reads the text as from_chars does.
  if (origin.empty() || origin.size() > MaxOriginLength) return false;
  std::from_chars(origin.data(), origin.data() + origin.size(), value, std::chars_format::fixed);
  if (value == 0) return false;
  text = origin;
  return true;
}

namespace {

// Every coefficient of the fit is finite.
bool FiniteFit(const TRegressionFit& fit) {
  const auto finite = [](Extended v) { return std::isfinite(v); };
  if (fit.Type == rtPolynomial)
    return std::all_of(fit.C.begin(), fit.C.begin() + std::min(fit.Degree, MaxPolynomPower) + 1, finite);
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

bool SolveRegression(const TTableRows& points, TRegressionFit& fit, TDrawnFormula* formula) {
  if (fit.Type == rtBestFit) return FindBestFit(points, fit, formula);
  // Coefficients that overflowed (the exponential of a large intercept or slope) or are no number
  // (sums that overflowed) make no formula.
  return SolveType(points, fit) && FiniteFit(fit);
}

bool ShowsRSquared(Extended r) {
  return r >= 0 && r <= 2;
}

bool FindBestFit(const TTableRows& points, TRegressionFit& fit, TDrawnFormula* formula) {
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
  TDrawnFormula drawn;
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

// The formula's values at the X of the usable rows, in their order, as the formula engine evaluates
// them when it draws the formula's graph: rounded as the engine rounds its results. NaN where the
// engine fails.
std::vector<Extended> EngineValues(const TTableRows& points, const std::string& formula) {
  TFormulaFunction function(formula, "x");
  std::vector<Extended> values;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    Extended value = 0;
    values.push_back(function.Evaluate(p.X, value) ? value : std::numeric_limits<Extended>::quiet_NaN());
  }
  return values;
}

// The deviation of the usable rows from the values at their X.
Extended DeviationOf(const TTableRows& points, const std::vector<Extended>& values) {
  Extended sum = 0;
  std::size_t count = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    const Extended residual = p.Y - values[count++];
    sum += residual * residual;
  }
  return count > 1 ? std::sqrt(sum / static_cast<Extended>(count - 1)) : 0;
}

}  // namespace

Extended RegressionDeviation(const TTableRows& points, const std::string& formula) {
  return DeviationOf(points, EngineValues(points, formula));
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
    if (!Usable(p)) continue;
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

namespace {

// R^2 of the values at the X of the usable rows.
Extended RSquaredOf(const TTableRows& points, int type, const std::vector<Extended>& values) {
  const bool logY = LogarithmicY(type);
  Extended mean = 0;
  if (!SpreadMean(points, logY, mean)) return -1;
  Extended regression = 0;
  Extended total = 0;
  std::size_t count = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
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

}  // namespace

Extended RegressionRSquared(const TTableRows& points, int type, const std::string& formula) {
  return RSquaredOf(points, type, EngineValues(points, formula));
}

Extended FitRSquared(const TTableRows& points, const TRegressionFit& fit) {
  const bool logY = LogarithmicY(fit.Type);
  Extended mean = 0;
  if (!SpreadMean(points, logY, mean)) return -1;
  Extended residual = 0;
  Extended total = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    const Extended fitted = FittedValue(fit, p.X);
    const Extended y = logY ? std::log(p.Y) : p.Y;
    const Extended e = y - (logY ? std::log(fitted) : fitted);
    residual += e * e;
    total += (y - mean) * (y - mean);
  }
  if (total == 0) return -1;
  return 1 - residual / total;
}

namespace {

// The formula of a fit from the texts of its coefficients: a and b (types 1 to 6) or c0..c_degree of the
// powers of `base` ("x", or "(x-2001)" about an origin).
std::string ComposeFormula(const TRegressionFit& fit, const std::vector<TFormulaNumber>& numbers,
                           const std::string& base) {
  const auto tail = [&numbers](Extended b) {
    return NormalizeNumber(b) >= 0 ? "+" + numbers[1].Text : numbers[1].Text;
  };
  switch (fit.Type) {
    case rtLinear:
      return numbers[0].Text + "*x" + tail(fit.B);
    case rtHyperbolic:
      return numbers[0].Text + "/x" + tail(fit.B);
    case rtLogarithmic:
      return numbers[0].Text + "*ln(x)" + tail(fit.B);
    case rtPower:
      return numbers[0].Text + "*x^" +
             (NormalizeNumber(fit.B) >= 0 ? numbers[1].Text : "(" + numbers[1].Text + ")");
    case rtExponential:
      return numbers[0].Text + "*exp(" + numbers[1].Text + "*x)";
    case rtExponential2:
      return numbers[0].Text + "*" +
             (NormalizeNumber(fit.B) >= 0 ? numbers[1].Text + "^x" : "(" + numbers[1].Text + ")^x");
    case rtPolynomial: {
      std::string text;
      for (int k = std::min(fit.Degree, 9); k >= 0; --k) {
        const std::string& term = numbers[static_cast<std::size_t>(k)].Text;
        // A term whose text carries its own minus needs no "+"; one that shows as 0 does.
        text += k == fit.Degree || term.front() == '-' ? term : "+" + term;
        if (k == 1) text += "*" + base;
        if (k > 1) text += "*" + base + "^" + IntToStr(k);
      }
      return text;
    }
    default:
      return std::string();
  }
}

// The coefficients of a fit in the order ComposeFormula takes them.
std::vector<Extended> Coefficients(const TRegressionFit& fit) {
  if (fit.Type == rtPolynomial)
    return std::vector<Extended>(fit.C.begin(), fit.C.begin() + std::min(fit.Degree, 9) + 1);
  return {fit.A, fit.B};
}

// How much the fitted curve moves, at most over the X values, per unit change of each coefficient.
std::vector<Extended> Sensitivities(const std::vector<Extended>& xs, const TRegressionFit& fit) {
  const std::size_t count = Coefficients(fit).size();
  std::vector<Extended> result(count, 0);
  const auto raise = [&result](std::size_t k, Extended v) { result[k] = std::max(result[k], std::fabs(v)); };
  for (const Extended x : xs) {
    switch (fit.Type) {
      case rtLinear:
        raise(0, x);
        raise(1, 1);
        break;
      case rtHyperbolic:
        raise(0, 1 / x);
        raise(1, 1);
        break;
      case rtLogarithmic:
        raise(0, std::log(x));
        raise(1, 1);
        break;
      case rtPower:
        raise(0, PowerOf(x, fit.B));
        raise(1, fit.A * PowerOf(x, fit.B) * std::log(x));
        break;
      case rtExponential:
        raise(0, std::exp(fit.B * x));
        raise(1, fit.A * x * std::exp(fit.B * x));
        break;
      case rtExponential2:
        raise(0, PowerOf(fit.B, x));
        raise(1, fit.A * x * PowerOf(fit.B, x) / fit.B);
        break;
      case rtPolynomial: {
        Extended power = 1;
        for (std::size_t k = 0; k < count; ++k, power *= x) raise(k, power);
        break;
      }
      default:
        break;
    }
  }
  return result;
}

// Whether the formula, evaluated by the engine at each X, lies within the tolerance of the fitted value;
// its values when it does.
bool DrawsFit(const std::string& text, const std::vector<Extended>& xs, const std::vector<Extended>& fitted,
              Extended tolerance, std::vector<Extended>& values) {
  TFormulaFunction function(text, "x");
  if (!function.Valid()) return false;
  values.resize(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (!function.Evaluate(xs[i], values[i]) || !(std::fabs(values[i] - fitted[i]) <= tolerance))
      return false;
  return true;
}

}  // namespace

Extended DrawTolerance(const TTableRows& points) {
  Extended low = Infinity, high = -Infinity, largest = 0;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    low = std::min(low, p.Y);
    high = std::max(high, p.Y);
    largest = std::max(largest, std::fabs(p.Y));
  }
  return CurveTolerance(low, high, largest);
}

const char* const FormulaNotCloseText = "This fit cannot be written as a formula closely enough";

namespace {

// Writes a polynomial of a degree in powers of u = x - origin that draws given values at the X: from
// the highest power down, each coefficient with the fewest digits that keep its share of the tolerance,
// the lower powers fitted again by least squares to what the written higher ones leave. So the rounding
// of a coefficient moves the curve only by the part of its power that the lower powers cannot take up
// (for u^9 over the years a few hundredth of u^9 itself), and the terms of a lower degree that the data
// lie on are written 0.
class TCentredWriter {
 public:
  TCentredWriter(const std::vector<Extended>& xs, int degree, Extended origin, Extended scale)
      : FRows(static_cast<int>(xs.size())), FDegree(degree) {
    const auto n = static_cast<std::size_t>(FRows);
    const auto m = static_cast<std::size_t>(degree + 1);
    // The powers of w = u / scale, about -1 to 1 over the X, are solved; u^k = scale^k w^k.
    FColumns.resize(n * m);
    for (std::size_t i = 0; i < n; ++i) {
      const Extended w = (xs[i] - origin) / scale;
      Extended power = 1;
      for (std::size_t j = 0; j < m; ++j, power *= w) FColumns[j * n + i] = power;
    }
    FValid = FSolver.Factor(FColumns, FRows, degree + 1);
    // How far the curve moves per unit of a coefficient once the lower powers take up what they can:
    // the greatest residual of u^k against the lower powers over the X.
    for (int k = 0; k <= degree && FValid; ++k) {
      FUnits[static_cast<std::size_t>(k)] = std::pow(scale, static_cast<Extended>(k));
      Extended& moves = FMoves[static_cast<std::size_t>(k)];
      moves = 1;
      if (k == 0) continue;
      const std::vector<Extended> power(Column(k), Column(k) + n);
      std::array<Extended, MaxPolynomPower + 1> lower{};
      FValid = FSolver.Solve(power, k, lower.data());
      moves = 0;
      for (std::size_t i = 0; i < n; ++i) {
        Extended p = 0;
        for (int j = k - 1; j >= 0; --j) p = p * Column(1)[i] + lower[static_cast<std::size_t>(j)];
        moves = std::max(moves, std::fabs(power[i] - p));
      }
      moves *= FUnits[static_cast<std::size_t>(k)];
    }
  }

  // The numbers that draw the values within `share` for each coefficient (0: all digits); false when
  // the powers or a coefficient do not allow it.
  bool Numbers(const std::vector<Extended>& values, Extended share,
               std::vector<TFormulaNumber>& numbers) const {
    if (!FValid) return false;
    const auto n = static_cast<std::size_t>(FRows);
    numbers.assign(static_cast<std::size_t>(FDegree + 1), TFormulaNumber{"0", 0});
    std::vector<Extended> rest = values;
    std::array<Extended, MaxPolynomPower + 1> a{};
    for (int k = FDegree; k >= 0; --k) {
      if (!FSolver.Solve(rest, k + 1, a.data())) return false;
      const Extended unit = FUnits[static_cast<std::size_t>(k)];
      const Extended coefficient = a[static_cast<std::size_t>(k)] / unit;
      if (!std::isfinite(coefficient)) return false;
      const Extended allowed = share / FMoves[static_cast<std::size_t>(k)];
      TFormulaNumber& number = numbers[static_cast<std::size_t>(k)];
      number = std::fabs(coefficient) <= allowed ? TFormulaNumber{"0", 0}
                                                 : FormulaNumberFewest(coefficient, allowed);
      for (std::size_t i = 0; i < n; ++i) rest[i] -= number.Value * unit * Column(k)[i];
    }
    return true;
  }

 private:
  const Extended* Column(int j) const { return FColumns.data() + static_cast<std::size_t>(j) * FRows; }

  int FRows;
  int FDegree;
  std::vector<Extended> FColumns;
  TLeastSquares FSolver;
  bool FValid = false;
  std::array<Extended, MaxPolynomPower + 1> FUnits{};
  std::array<Extended, MaxPolynomPower + 1> FMoves{};
};

}  // namespace

bool DrawRegressionFormula(const TTableRows& points, const TRegressionFit& fit, TDrawnFormula& drawn) {
  std::vector<Extended> xs;
  std::vector<Extended> fitted;
  for (const TTablePoint& p : points) {
    if (!Usable(p)) continue;
    xs.push_back(p.X);
    fitted.push_back(FittedValue(fit, p.X));
    if (!std::isfinite(fitted.back())) return false;
  }
  const Extended tolerance = DrawTolerance(points);
  std::string& formula = drawn.Text;
  const auto draws = [&](const std::vector<TFormulaNumber>& numbers, const std::string& base) {
    formula = ComposeFormula(fit, numbers, base);
    // A graph's formula holds at most MaxFormulaLength characters.
    return formula.size() <= MaxFormulaLength && DrawsFit(formula, xs, fitted, tolerance, drawn.Values);
  };
  // In powers of x each coefficient's share is a quarter of the tolerance over their count, the rest left
  // to the engine's arithmetic.
  const std::vector<Extended> coefficients = Coefficients(fit);
  const std::vector<Extended> sensitivities = Sensitivities(xs, fit);
  std::vector<Extended> allowed;
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    allowed.push_back(tolerance / (4 * coefficients.size() * sensitivities[k]));
  std::vector<TFormulaNumber> numbers;
  // The coefficients of a polynomial multiply their powers: one whose whole term stays within its
  // share is written 0.
  if (CurveFormulaNumbers(
          coefficients, allowed, [&](const std::vector<TFormulaNumber>& texts) { return draws(texts, "x"); },
          numbers, fit.Type == rtPolynomial))
    return true;
  // A polynomial that powers of x do not draw (their values cancel over X far from 0) in powers of x
  // less a short round number near the middle of the X values, which lose nothing to cancellation: the
  // coefficients' shares make up the whole tolerance, then a half and a quarter of it, last all digits.
  std::string origin;
  Extended value = 0;
  if (fit.Type == rtPolynomial && fit.Degree > 0 && PolynomialOrigin(fit, origin, value)) {
    const std::string base = "(x" + (origin.front() == '-' ? "+" + origin.substr(1) : "-" + origin) + ")";
    const int degree = std::min(fit.Degree, MaxPolynomPower);
    const TCentredWriter writer(xs, degree, value, fit.Scale);
    for (const Extended part : {1.0L, 2.0L, 4.0L, Infinity}) {
      if (writer.Numbers(fitted, tolerance / (part * (degree + 1)), numbers) && draws(numbers, base))
        return true;
    }
  }
  formula.clear();
  drawn.Values.clear();
  return false;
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
  // The best fit has drawn the formula of the fit it chose.
  TDrawnFormula drawn;
  if (!SolveRegression(points, view.Fit, &drawn)) {
    view.SquareLabel = TranslateString("Error data for this regression type");
    return view;
  }
  if (drawn.Text.empty() && !DrawRegressionFormula(points, view.Fit, drawn)) {
    view.SquareLabel = TranslateString(FormulaNotCloseText);
    return view;
  }
  view.Formula = drawn.Text;
  // The statistics describe the formula as written, its values at the X as its graph is drawn.
  const std::vector<Extended>& values = drawn.Values;
  view.SquareLabel =
      TranslateString("Standard deviation") + "=" + FloatToFormulaText7(DeviationOf(points, values));
  const Extended r = RSquaredOf(points, view.Fit.Type, values);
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
