// Least-squares fits of seven model families, and the best of them, to the points of a table graph:
// the fitted formula, its standard deviation and R^2. The "Regression" dialog shows and adds what this
// computes.
#pragma once

#include <array>
#include <string>
#include <string_view>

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
};

// A value that NormalizeNumber leaves below +infinity (+infinity marks an empty slot).
bool IsUsableValue(Extended v);
// x^n: 1 for 0^0, 0 for 0^n, else exp(n ln|x|) with the sign of x for odd n.
Extended IntPower(Extended x, int n);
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
// The sum over usable rows of X^i * Y^j.
Extended SumPowers(const TTableRows& points, int i, int j);
// Takes X to 1/X (type 2), ln X (types 3, 4) and Y to ln Y (types 4 to 6); false when a value has no
// such image (the rest are transformed all the same).
bool LinearizePoints(TTableRows& points, int type);
// The least-squares line Y = a X + b of the usable rows.
bool SolveLinear2x2(const TTableRows& points, Extended& a, Extended& b);
// The least-squares polynomial of the degree (lowered to the distinct X values minus 1) by the normal
// equations with partial pivoting.
bool FitPolynomial(const TTableRows& points, int& degree, std::array<Extended, 10>& c);
// The fit of fit.Type (and fit.Degree) to the points; false when the data does not allow it or a
// coefficient is not finite.
bool SolveRegression(const TTableRows& points, TRegressionFit& fit);
// The candidate of greatest R^2 among those whose R^2 is shown (the earlier on ties), fitted once more
// into fit. When Y has no spread, no R^2 is shown and the first candidate that fits is taken.
bool FindBestFit(const TTableRows& points, TRegressionFit& fit);
// An R^2 the dialog shows as a number (0 to 2); any other shows as "Error".
bool ShowsRSquared(Extended r);

// The coefficients as the formula shows them (FormulaTextValue): what the user is given and adds.
TRegressionFit ShownFit(const TRegressionFit& fit);
// The value of the shown fit at x.
Extended RegressionValue(const TRegressionFit& fit, Extended x);
// sqrt(sum of squared residuals / (count - 1)) of the shown fit over the usable rows.
Extended RegressionDeviation(const TTableRows& points, const TRegressionFit& fit);
// The share of the spread of Y (of ln Y for types 4 to 6) that the shown fit explains; -1 when Y has
// no spread; values just above 1 become 1.
Extended RegressionRSquared(const TTableRows& points, const TRegressionFit& fit);

// The fitted formula in x, as the dialog shows it and the added graph takes it.
std::string RegressionFormula(const TRegressionFit& fit);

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
