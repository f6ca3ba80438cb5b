// The formula of a fit, and its own values.
#include "calculus/RegressionFormula.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calculus/DoubleExtended.h"
#include "calculus/ExactDecimal.h"
#include "calculus/FormulaFunction.h"
#include "formula/Ipunit.h"
#include "platform/SysUtils.h"

namespace {

// The usable rows in their order: X, Y and the fitted curve at X.
struct TFitRows {
  std::vector<Extended> Xs;
  std::vector<Extended> Ys;
  std::vector<Extended> Fitted;
};

// False where the fitted curve has no finite value.
bool ReadFitRows(const TTableRows& points, const TRegressionFit& fit, TFitRows& rows) {
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    rows.Xs.push_back(p.X);
    rows.Ys.push_back(p.Y);
    rows.Fitted.push_back(FittedValue(fit, p.X));
    if (!std::isfinite(rows.Fitted.back())) return false;
  }
  return true;
}

int PolynomialDegree(const TRegressionFit& fit) {
  return std::clamp(fit.Degree, 0, MaxPolynomPower);
}

// The formula of a fit from the texts of its coefficients: a and b (types 1 to 6) or c0..c_degree of the
// powers of x, or of (x - origin).
TRegressionFormula ComposeFormula(const TRegressionFit& fit, std::vector<TFormulaNumber> numbers,
                                  const std::string& origin = std::string()) {
  TRegressionFormula formula;
  formula.Type = fit.Type;
  formula.Origin = origin;
  std::string& text = formula.Text;
  // A number whose text carries its own minus follows without "+", and is an exponent or a base in
  // brackets.
  const std::string& b = numbers[1].Text;
  const bool negative = b.front() == '-';
  switch (fit.Type) {
    case rtLinear:
      text = numbers[0].Text + "*x" + (negative ? b : "+" + b);
      break;
    case rtHyperbolic:
      text = numbers[0].Text + "/x" + (negative ? b : "+" + b);
      break;
    case rtLogarithmic:
      text = numbers[0].Text + "*ln(x)" + (negative ? b : "+" + b);
      break;
    case rtPower:
      text = numbers[0].Text + "*x^" + (negative ? "(" + b + ")" : b);
      break;
    case rtExponential:
      text = numbers[0].Text + "*exp(" + b + "*x)";
      break;
    case rtExponential2:
      text = numbers[0].Text + "*" + (negative ? "(" + b + ")^x" : b + "^x");
      break;
    case rtPolynomial: {
      const std::string base =
          origin.empty() ? "x" : "(x" + (origin.front() == '-' ? "+" + origin.substr(1) : "-" + origin) + ")";
      const int degree = PolynomialDegree(fit);
      for (int k = degree; k >= 0; --k) {
        const std::string& term = numbers[static_cast<std::size_t>(k)].Text;
        // A term whose text carries its own minus needs no "+"; one that shows as 0 does.
        text += k == degree || term.front() == '-' ? term : "+" + term;
        if (k == 1) text += "*" + base;
        if (k > 1) text += "*" + base + "^" + IntToStr(k);
      }
      break;
    }
    default:
      break;
  }
  formula.Numbers = std::move(numbers);
  return formula;
}

// The coefficients of a fit in the order ComposeFormula takes them.
std::vector<Extended> Coefficients(const TRegressionFit& fit) {
  if (fit.Type == rtPolynomial)
    return std::vector<Extended>(fit.C.begin(), fit.C.begin() + PolynomialDegree(fit) + 1);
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

// Whether the formula fits in a graph's formula and, evaluated by the engine at each X, lies within the
// tolerance of the fitted value.
bool Draws(const TRegressionFormula& formula, const TFitRows& rows, Extended tolerance) {
  if (formula.Text.size() > MaxFormulaLength) return false;
  TFormulaFunction function(formula.Text, "x");
  if (!function.Valid()) return false;
  for (std::size_t i = 0; i < rows.Xs.size(); ++i) {
    Extended value = 0;
    if (!function.Evaluate(rows.Xs[i], value) || !(std::fabs(value - rows.Fitted[i]) <= tolerance))
      return false;
  }
  return true;
}

// The formula of fewer digits, then of fewer characters.
bool Shorter(const TRegressionFormula& a, const TRegressionFormula& b) {
  const int digitsA = MostDigits(a), digitsB = MostDigits(b);
  return digitsA != digitsB ? digitsA < digitsB : a.Text.size() < b.Text.size();
}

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

  // The numbers that draw the values within `share` for each coefficient; false when the powers or a
  // coefficient do not allow it.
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
      number = IsNegligibleCoefficient(coefficient, allowed) ? TFormulaNumber{"0", 0}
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

// The formula in powers of x: the coefficients as FloatToFormulaText writes them, then within each one's
// share of the tolerance (a quarter of it over their count, the rest left to the engine's arithmetic),
// then with all their digits; a polynomial's negligible coefficients 0.
bool WriteInPowersOfX(const TFitRows& rows, const TRegressionFit& fit, Extended tolerance,
                      TRegressionFormula& formula) {
  const std::vector<Extended> coefficients = Coefficients(fit);
  const std::vector<Extended> sensitivities = Sensitivities(rows.Xs, fit);
  std::vector<Extended> allowed;
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    allowed.push_back(tolerance / (4 * coefficients.size() * sensitivities[k]));
  std::vector<TFormulaNumber> numbers;
  return CurveFormulaNumbers(
      coefficients, allowed,
      [&](const std::vector<TFormulaNumber>& texts) {
        formula = ComposeFormula(fit, texts);
        return Draws(formula, rows, tolerance);
      },
      numbers, fit.Type == rtPolynomial);
}

// The polynomial in powers of x less an origin with the fewest digits that draws the fit: for each
// origin the coefficients' shares make up the whole tolerance, then a half and a quarter of it, last
// they have all their digits.
bool WriteAboutAnOrigin(const TFitRows& rows, const TRegressionFit& fit, Extended tolerance,
                        const std::vector<TPolynomialOrigin>& origins, TRegressionFormula& formula) {
  const int degree = PolynomialDegree(fit);
  bool found = false;
  std::vector<TFormulaNumber> numbers;
  for (const TPolynomialOrigin& origin : origins) {
    const TCentredWriter writer(rows.Xs, degree, origin.Value, fit.Scale);
    for (const Extended part : {1.0L, 2.0L, 4.0L, Infinity}) {
      if (!writer.Numbers(rows.Fitted, tolerance / (part * (degree + 1)), numbers)) break;
      TRegressionFormula candidate = ComposeFormula(fit, numbers, origin.Text);
      if (!Draws(candidate, rows, tolerance)) continue;
      if (!found || Shorter(candidate, formula)) formula = std::move(candidate);
      found = true;
      break;
    }
  }
  return found;
}

// The polynomial about an origin in powers of x, exactly: x^j takes sum over k >= j of
// a_k C(k, j) (-origin)^(k-j), built by Horner's rule on polynomials as
// (...(a_n (x - origin) + a_(n-1)) (x - origin) + ...) + a_0.
std::vector<TExactDecimal> ShiftToPowersOfX(const std::vector<TExactDecimal>& a,
                                            const TExactDecimal& origin) {
  const std::size_t n = a.size();
  std::vector<TExactDecimal> raw(n);
  for (std::size_t step = 0; step < n; ++step) {
    for (std::size_t k = step; k >= 1; --k) raw[k] = raw[k - 1] - origin * raw[k];
    raw[0] = a[n - 1 - step] - origin * raw[0];
  }
  return raw;
}

// The text of an exact decimal of at most MaxPlainDigits significant digits, in FloatToFormulaText's
// form; false for a longer one.
bool PlainNumber(const TExactDecimal& x, TFormulaNumber& number) {
  if (x.IsZero()) {
    number = {"0", 0};
    return true;
  }
  std::string digits = x.DigitText();
  digits.erase(digits.find_last_not_of('0') + 1);
  if (static_cast<int>(digits.size()) > MaxPlainDigits) return false;
  // The Extended nearest to the decimal holds its twelve digits, and the fewest digits that write it
  // within a millionth of a unit of the last are those digits.
  const Extended value = x.ToExtended();
  number = FormulaNumberFewest(value, 1E-18L * std::fabs(value));
  TExactDecimal written;
  return TExactDecimal::Read(number.Text, written) && (written - x).IsZero();
}

// How far the fit of data that lie exactly on a polynomial may lie from them by the rounding of its
// solution: far more than that rounding, far less than the scatter of any measured data.
Extended ExactRounding(const std::vector<Extended>& ys) {
  Extended largest = 0;
  for (const Extended y : ys) largest = std::max(largest, std::fabs(y));
  return 1E-12L * (largest > 0 ? largest : 1);
}

// The values a formula meets exactly: its own values at every X those of the table.
bool MeetsData(const TRegressionFormula& formula, const TFitRows& rows) {
  return RegressionFormulaValues(formula, rows.Xs) == rows.Ys;
}

// How far the fit lies from the usable rows' Y at most: the rounding of its solution where the data lie
// exactly on a polynomial of its degree or lower.
Extended FitMiss(const TFitRows& rows) {
  Extended miss = 0;
  for (std::size_t i = 0; i < rows.Ys.size(); ++i)
    miss = std::max(miss, std::fabs(rows.Ys[i] - rows.Fitted[i]));
  return miss;
}

// Data that lie exactly on a polynomial of short decimal coefficients, of the fit's degree or lower:
// that polynomial, its coefficients exactly. The fit meets such data to within the rounding of its
// solution; its coefficients are taken, from the highest power down, as the shortest decimals within
// that rounding (the higher powers 0), first within the least rounding the data allow, about each
// origin, and kept where the formula's own values are the table's. Written in powers of x where each
// coefficient in them has at most MaxPlainDigits digits and the engine draws it so, otherwise about the
// origin of the fewest digits.
bool WriteExactData(const TFitRows& rows, const TRegressionFit& fit, Extended tolerance, Extended noise,
                    Extended rounding, const std::vector<TPolynomialOrigin>& origins,
                    TRegressionFormula& formula) {
  // A line is the polynomial of degree 1, written b*x+a.
  const bool line = fit.Type == rtLinear;
  const int degree = line ? 1 : PolynomialDegree(fit);
  bool found = false;
  std::vector<TFormulaNumber> numbers;
  for (const Extended share : {std::clamp(16 * noise, 1E-5L * rounding, rounding), rounding}) {
    // Powers of x first (near x = 0 their coefficients come out exactly too), then about each origin.
    for (std::size_t k = 0; k <= origins.size(); ++k) {
      const TPolynomialOrigin origin = k == 0 ? TPolynomialOrigin{} : origins[k - 1];
      const TCentredWriter writer(rows.Xs, degree, origin.Value, fit.Scale);
      if (!writer.Numbers(rows.Ys, share, numbers)) continue;
      if (line) std::swap(numbers[0], numbers[1]);
      TRegressionFormula candidate = ComposeFormula(fit, numbers, origin.Text);
      if (!MeetsData(candidate, rows) || !Draws(candidate, rows, tolerance)) continue;
      if (k == 0 && MostDigits(candidate) <= MaxPlainDigits) {
        formula = std::move(candidate);
        return true;
      }
      if (!found || Shorter(candidate, formula)) formula = std::move(candidate);
      found = true;
    }
    if (found) break;
  }
  if (!found || formula.Origin.empty()) return found;
  // The same polynomial in powers of x, where no coefficient then has more than MaxPlainDigits digits.
  std::vector<TExactDecimal> a(formula.Numbers.size());
  TExactDecimal origin;
  for (std::size_t k = 0; k < a.size(); ++k) TExactDecimal::Read(formula.Numbers[k].Text, a[k]);
  TExactDecimal::Read(formula.Origin, origin);
  std::vector<TFormulaNumber> plain(a.size());
  const std::vector<TExactDecimal> raw = ShiftToPowersOfX(a, origin);
  for (std::size_t k = 0; k < raw.size(); ++k)
    if (!PlainNumber(raw[k], plain[k])) return true;
  TRegressionFormula inPowersOfX = ComposeFormula(fit, std::move(plain));
  if (Draws(inPowersOfX, rows, tolerance)) formula = std::move(inPowersOfX);
  return true;
}

// Rounds x to a tenth of the order of magnitude of a spread (to a whole number where that is coarser):
// a number within a twentieth of the spread of x, in as few digits as that allows.
bool RoundOrigin(Extended x, Extended spread, TPolynomialOrigin& origin) {
  if (!(spread > 0) || !std::isfinite(spread) || !std::isfinite(x)) return false;
  const int order = static_cast<int>(std::floor(std::log10(spread))) - 1;
  if (order > 0) {
    const Extended place = std::pow(10.0L, static_cast<Extended>(order));
    x = std::nearbyint(x / place) * place;
  }
  origin.Text = FixedDecimalText(x, std::max(0, -order));
  // A long origin makes no short formula; the formula engine reads the text as from_chars does.
  if (origin.Text.empty() || origin.Text.size() > MaxOriginLength) return false;
  origin.Value = 0;
  std::from_chars(origin.Text.data(), origin.Text.data() + origin.Text.size(), origin.Value,
                  std::chars_format::fixed);
  return origin.Value != 0;
}

}  // namespace

Extended DrawTolerance(const TTableRows& points) {
  Extended low = Infinity, high = -Infinity, largest = 0;
  for (const TTablePoint& p : points) {
    if (!IsUsablePoint(p)) continue;
    low = std::min(low, p.Y);
    high = std::max(high, p.Y);
    largest = std::max(largest, std::fabs(p.Y));
  }
  return CurveTolerance(low, high, largest);
}

std::vector<TPolynomialOrigin> PolynomialOrigins(const TRegressionFit& fit, const std::vector<Extended>& xs) {
  std::vector<TPolynomialOrigin> origins;
  const auto add = [&origins](Extended x, Extended spread) {
    TPolynomialOrigin origin;
    if (!RoundOrigin(x, spread, origin)) return;
    if (std::none_of(origins.begin(), origins.end(),
                     [&origin](const TPolynomialOrigin& o) { return o.Text == origin.Text; }))
      origins.push_back(origin);
  };
  add(fit.Centre, fit.Scale);
  if (xs.empty()) return origins;
  std::vector<Extended> sorted = xs;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t half = sorted.size() / 2;
  const Extended median = sorted.size() % 2 ? sorted[half] : sorted[half - 1] / 2 + sorted[half] / 2;
  for (Extended& x : sorted) x = std::fabs(x - median);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(half), sorted.end());
  add(median, sorted[half]);
  return origins;
}

int MostDigits(const TRegressionFormula& formula) {
  int digits = 0;
  for (const TFormulaNumber& number : formula.Numbers)
    digits = std::max(digits, SignificantDigits(number.Text));
  return digits;
}

bool DrawRegressionFormula(const TTableRows& points, const TRegressionFit& fit, TRegressionFormula& formula) {
  formula = TRegressionFormula();
  TFitRows rows;
  if (!ReadFitRows(points, fit, rows)) return false;
  const Extended tolerance = DrawTolerance(points);
  const bool polynomial = fit.Type == rtPolynomial;
  // The origins are few rounded numbers, found from the X sorted.
  std::vector<TPolynomialOrigin> origins;
  const auto about = [&]() -> const std::vector<TPolynomialOrigin>& {
    if (origins.empty() && polynomial && PolynomialDegree(fit) > 0) origins = PolynomialOrigins(fit, rows.Xs);
    return origins;
  };
  if (polynomial || fit.Type == rtLinear) {
    const Extended noise = FitMiss(rows);
    const Extended rounding = ExactRounding(rows.Ys);
    if (noise <= rounding && WriteExactData(rows, fit, tolerance, noise, rounding, about(), formula))
      return true;
  }
  if (!polynomial) return WriteInPowersOfX(rows, fit, tolerance, formula);
  TRegressionFormula plain;
  const bool plainDraws = WriteInPowersOfX(rows, fit, tolerance, plain);
  if (plainDraws && MostDigits(plain) <= MaxPlainDigits) {
    formula = std::move(plain);
    return true;
  }
  // Powers of x that need more digits than the engine computes with nearly cancel: about an origin
  // the same curve takes fewer.
  if (WriteAboutAnOrigin(rows, fit, tolerance, about(), formula) &&
      !(plainDraws && MostDigits(plain) <= MostDigits(formula)))
    return true;
  if (plainDraws) {
    formula = std::move(plain);
    return true;
  }
  // Last, powers of x written as about an origin, from the highest power down: where each coefficient's
  // own share of the tolerance takes too many digits for a formula, the lower powers take up the
  // rounding of the higher ones.
  return WriteAboutAnOrigin(rows, fit, tolerance, {TPolynomialOrigin{}}, formula);
}

namespace {

// A formula's numbers, each exactly and to about 38 digits: a and b, or for a line and a polynomial the
// numbers of the powers of x (the line's b, a) and the origin of those powers; for a b^x also ln b,
// the same at every x.
struct TWideFormula {
  int Type = rtLinear;
  std::vector<TExactDecimal> Exact;
  std::vector<TDoubleExtended> Numbers;
  bool About = false;
  TExactDecimal ExactOrigin;
  TDoubleExtended Origin;
  TDoubleExtended LnB;
};

// False where a text is no number.
bool ReadWideFormula(const TRegressionFormula& formula, TWideFormula& wide) {
  wide.Type = formula.Type;
  const std::size_t count = formula.Numbers.size();
  if (formula.Type == rtPolynomial ? count == 0 : count != 2) return false;
  wide.Exact.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (!TExactDecimal::Read(formula.Numbers[k].Text, wide.Exact[k])) return false;
    wide.Numbers.push_back(ToWide(wide.Exact[k]));
  }
  if (formula.Type == rtLinear) {
    std::swap(wide.Exact[0], wide.Exact[1]);
    std::swap(wide.Numbers[0], wide.Numbers[1]);
  }
  wide.About = !formula.Origin.empty();
  if (wide.About && !TExactDecimal::Read(formula.Origin, wide.ExactOrigin)) return false;
  wide.Origin = ToWide(wide.ExactOrigin);
  if (formula.Type == rtExponential2) wide.LnB = WideLn(wide.Numbers[1]);
  return true;
}

// The model's value at x as typed, to about 38 digits; for a line or a polynomial also a bound of its
// rounding.
TDoubleExtended WideValue(const TWideFormula& formula, Extended x, Extended& rounding) {
  const std::vector<TDoubleExtended>& n = formula.Numbers;
  const TDoubleExtended wx = WideTyped(x);
  rounding = 0;
  switch (formula.Type) {
    case rtHyperbolic:
      return n[0] / wx + n[1];
    case rtLogarithmic:
      return n[0] * WideLn(wx) + n[1];
    case rtPower:
      return n[0] * WideExp(n[1] * WideLn(wx));
    case rtExponential:
      return n[0] * WideExp(n[1] * wx);
    case rtExponential2:
      return n[0] * WideExp(wx * formula.LnB);
    case rtLinear:
    case rtPolynomial: {
      // Horner's rule on the powers, and on their magnitudes for the bound: each step rounds by a few
      // units of the 128th bit of what it sums, and the numbers' texts are held that closely.
      const TDoubleExtended u = formula.About ? wx - formula.Origin : wx;
      const Extended size = std::fabs(u.Hi);
      TDoubleExtended p;
      Extended magnitude = 0;
      for (std::size_t k = n.size(); k-- > 0;) {
        p = p * u + n[k];
        magnitude = magnitude * size + std::fabs(n[k].Hi);
      }
      rounding = 0x1p-100L * magnitude;
      return p;
    }
    default:
      return TDoubleExtended(std::numeric_limits<Extended>::quiet_NaN());
  }
}

// The value of a line or polynomial at x as typed, exactly, rounded once to an Extended.
Extended ExactValue(const TWideFormula& formula, Extended x) {
  const TExactDecimal u =
      formula.About ? TExactDecimal::Typed(x) - formula.ExactOrigin : TExactDecimal::Typed(x);
  TExactDecimal p;
  for (std::size_t k = formula.Exact.size(); k-- > 0;) p = p * u + formula.Exact[k];
  return p.ToExtended();
}

}  // namespace

std::vector<Extended> RegressionFormulaValues(const TRegressionFormula& formula,
                                              const std::vector<Extended>& xs) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  std::vector<Extended> values(xs.size(), nan);
  TWideFormula wide;
  if (!ReadWideFormula(formula, wide)) return values;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    Extended rounding = 0;
    const TDoubleExtended value = WideValue(wide, xs[i], rounding);
    Extended rounded = value.Hi;
    // Where the value's rounding to an Extended might go either way (a value of 0 above all), a line or
    // a polynomial is computed exactly.
    if (rounding > 0 && (value - TDoubleExtended(rounding)).Hi != (value + TDoubleExtended(rounding)).Hi)
      rounded = ExactValue(wide, xs[i]);
    // A value beyond the Extended range has none.
    if (std::isfinite(rounded)) values[i] = rounded;
  }
  return values;
}
