// Least-squares fits of seven model families, and the best of them, to the points of a table graph:
// the fitted formula, its standard deviation and R^2. The "Regression" dialog shows and adds what this
// computes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/Graph.h"
#include "formula/Extended.h"

// Model families: 1 linear y=a*x+b, 2 hyperbolic y=a/x+b, 3 logarithmic y=a*ln(x)+b, 4 power
// y=a*x^b, 5 exponential y=a*exp(b*x), 6 exponential II y=a*b^x, 7 polynomial of a degree 2..9,
// 8 the best of the others (types 1-6 and polynomials of degree 2 to 9).
constexpr int rtLinear = 1;
constexpr int rtHyperbolic = 2;
constexpr int rtLogarithmic = 3;
constexpr int rtPower = 4;
constexpr int rtExponential = 5;
constexpr int rtExponential2 = 6;
constexpr int rtPolynomial = 7;
constexpr int rtBestFit = 8;

constexpr int MinPolynomPower = 2;
constexpr int MaxPolynomPower = 9;

// A fit: its type and degree (both may change: the best fit chooses, the polynomial fit lowers the
// degree to what the distinct X values allow), a and b of types 1 to 6, c0..c9 of the polynomial
// (c_k multiplies x^k).
struct TRegressionFit {
  int Type = rtLinear;
  int Degree = MinPolynomPower;
  Extended A = 0;
  Extended B = 0;
  std::array<Extended, 10> C{};
  // The polynomial as it was solved: T[k] multiplies t^k, t = (x - Centre) / Scale, t from -1 to 1
  // over the X values. Its values are the fitted curve, free of the cancellation that raw powers of X
  // far from 0 suffer; C holds the same polynomial converted to raw powers.
  Extended Centre = 0;
  Extended Scale = 1;
  std::array<Extended, 10> T{};
};

// A value that NormalizeNumber leaves below +infinity (+infinity marks an empty slot).
bool IsUsableValue(Extended v);
// A row whose X and Y are both usable values.
bool IsUsablePoint(const TTablePoint& p);
// exp(e ln base).
Extended PowerOf(Extended base, Extended e);

// The table's 2000 rows sorted by X (rows with a missing coordinate first), the record unchanged.
TTableRows CopySortedTable(const TGraphRecord& record);
// Rows whose X and Y are both usable.
int CountUsablePoints(const TTableRows& points);
// Of neighbouring rows with equal X (sorted rows), the earlier one loses its Y.
void DropRepeatedX(TTableRows& points);
// The number of distinct X values of the usable rows.
int CountDistinctX(const TTableRows& points);
// The least-squares solution of the columns `a` (row count n, m columns one after another) against y
// by Householder reflections, which keep the precision that normal equations lose; false when a column
// depends on the earlier ones or a value is not finite. `a` and `y` are used up.
bool SolveLeastSquares(std::vector<Extended>& a, std::vector<Extended>& y, int n, int m, Extended* x);
// The same reflections kept, to solve for any right side with the first columns: the reflections of
// the first k columns are those of those columns alone.
class TLeastSquares {
 public:
  // Reflects the m columns of n rows (one after another) to a triangle; false as SolveLeastSquares.
  bool Factor(std::vector<Extended> columns, int n, int m);
  // The least-squares solution x[0..count) of the first `count` columns against y.
  bool Solve(std::vector<Extended> y, int count, Extended* x) const;

 private:
  Extended* Column(int j) { return FColumns.data() + static_cast<std::size_t>(j) * FRows; }
  const Extended* Column(int j) const { return FColumns.data() + static_cast<std::size_t>(j) * FRows; }
  // Applies the k-th reflection to a vector of n rows.
  void Reflect(int k, Extended* w) const;

  std::vector<Extended> FColumns;
  int FRows = 0;
  int FCount = 0;  // the columns reflected
  std::array<Extended, MaxPolynomPower + 1> FDiagonal{};
  std::array<Extended, MaxPolynomPower + 1> FHalf{};
};
// Takes X to 1/X (type 2), ln X (types 3, 4) and Y to ln Y (types 4 to 6); false when a value has no
// such image (the rest are transformed all the same).
bool LinearizePoints(TTableRows& points, int type);
// The least-squares line Y = a X + b of the usable rows, from sums around the means; a = b = 0 when the
// X values do not spread.
bool SolveLinear2x2(const TTableRows& points, Extended& a, Extended& b);
// The least-squares polynomial of fit.Degree (lowered to the distinct X values minus 1) in powers of
// t = (x - centre) / scale with t from -1 to 1 (fit.T), solved by Householder reflections, and its
// coefficients in raw powers of x (fit.C); false when the values do not allow it.
bool FitPolynomial(const TTableRows& points, TRegressionFit& fit);
struct TRegressionFormula;

// The fit of fit.Type (and fit.Degree) to the points; false when the data does not allow it or a
// coefficient is not finite. The best fit also gives the formula it wrote of the fit it chose (its
// text empty when it could write none).
bool SolveRegression(const TTableRows& points, TRegressionFit& fit, TRegressionFormula* formula = nullptr);
// Of the candidates that fit (types 1 to 6, polynomials of degree 2 to 9), the one of greatest R^2 of
// the fit itself (FitRSquared; the earlier on ties) whose formula can be drawn (DrawRegressionFormula);
// when none can, the one of greatest R^2. When Y has no spread, the first candidate that fits and can be
// drawn. False when no candidate fits. The formula written of the fit chosen, when there is one.
bool FindBestFit(const TTableRows& points, TRegressionFit& fit, TRegressionFormula* formula = nullptr);
// An R^2 the dialog shows as a number (0 to 2); any other shows as "Error".
bool ShowsRSquared(Extended r);

// The value at x of the fit's formula: a and b, or c0..c_degree in raw powers by Horner's rule.
Extended RegressionValue(const TRegressionFit& fit, Extended x);
// The fitted curve at x: as RegressionValue, but a polynomial from its powers of t.
Extended FittedValue(const TRegressionFit& fit, Extended x);
// The statistics of a formula, from its values at the X of the usable rows in their order
// (RegressionFormulaValues): sqrt(sum of squared residuals / (count - 1)).
Extended RegressionDeviation(const TTableRows& points, const std::vector<Extended>& values);
// The share of the spread of Y (of ln Y for types 4 to 6) around its mean that the values of a formula
// of the type explain, sum of (value - mean)^2 over sum of (Y - mean)^2; -1 when Y has no spread;
// values just above 1 become 1.
Extended RegressionRSquared(const TTableRows& points, int type, const std::vector<Extended>& values);
// R^2 of the fitted curve itself, 1 - (sum of squared residuals) / (spread of Y around its mean), in ln
// Y for types 4 to 6: for a least-squares fit the same share as RegressionRSquared, computed without
// the cancellation of nearly equal sums; -1 when Y has no spread.
Extended FitRSquared(const TTableRows& points, const TRegressionFit& fit);

// The message for a fit that no formula draws closely enough.
extern const char* const FormulaNotCloseText;

// What the dialog shows for a table graph, a type and the stored polynomial power.
struct TRegressionView {
  std::string Formula;        // the Y(x)= field
  std::string SquareLabel;    // "Standard deviation=..." or the message why there is no fit
  std::string RSquaredLabel;  // "R^2=..." or "R^2=Error"; empty without a fit
  bool CanAdd = false;
  TRegressionFit Fit;
};
TRegressionView CalculateRegression(const TGraphRecord& table, int type, int polynomPower);

// The polynomial power field: a decimal integer from 2 to 9.
bool ReadPolynomPower(std::string_view text, int& power);

// The record of the fitted curve: a y=f(x) graph with the style and kind defaults of the settings.
TGraphRecord MakeRegressionRecord(const std::string& formula, const TDocPropsRecord& settings);
