// The formula a person is given for a fit: written so that its curve, as the formula engine draws it,
// lies on the fitted curve, in the fewest digits that allow it; and the formula's own values, from
// which its statistics are computed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calculus/FormulaText.h"
#include "calculus/Regress.h"
#include "formula/Extended.h"

// A formula written of a fit: its text, and what the text is made of: the numbers in the order the
// model takes them (a and b, or c0..c_degree), and for a polynomial written in powers of (x - origin)
// the origin's decimal text (empty for powers of x).
struct TRegressionFormula {
  std::string Text;
  int Type = rtLinear;
  std::vector<TFormulaNumber> Numbers;
  std::string Origin;
};

// How closely a formula must draw the fit: a millionth of the spread of Y over the usable rows (of
// the greatest |Y| when Y has no spread, 1 when all Y are 0).
Extended DrawTolerance(const TTableRows& points);

// The longest text of an origin that a polynomial's formula is written about.
constexpr std::size_t MaxOriginLength = 20;
// A number a polynomial is written about: its decimal text and the value the formula engine reads.
struct TPolynomialOrigin {
  std::string Text;
  Extended Value = 0;
};
// The short round numbers a polynomial may be written about, where powers of x need many digits: the
// middle of the X values, and their median, each rounded to a tenth of the order of magnitude of the
// spread around it (of the half-range, of the median distance from the median): 2001 for the years
// 1990 to 2012, 1000020 for x from 1000000 to 1000040, 16 for x from 1 to 30 and 1000. Each once; none
// that is 0 or longer than MaxOriginLength characters.
std::vector<TPolynomialOrigin> PolynomialOrigins(const TRegressionFit& fit, const std::vector<Extended>& xs);

// The fit's formula, whose curve, evaluated by the formula engine as a graph is drawn, lies within
// DrawTolerance of the fitted curve (FittedValue) at the X of every usable row, in at most
// MaxFormulaLength characters:
// - data that lie exactly on a polynomial (a line) of short decimal coefficients get that polynomial,
//   its coefficients exactly and those of the powers above its degree 0, in powers of x where every
//   coefficient has at most MaxPlainDigits significant digits, otherwise about an origin;
// - otherwise the coefficients as FloatToFormulaText writes them when that formula draws the fit,
//   else with the digits each needs for its share of the tolerance, a polynomial's coefficient whose
//   whole term stays within its share 0;
// - a polynomial whose coefficients in powers of x need more than MaxPlainDigits significant digits,
//   or that powers of x do not draw, in powers of (x - origin) about the one of PolynomialOrigins that
//   needs the fewest, from the highest power down, each coefficient with the fewest digits its share
//   allows and the lower ones fitted again to what the written higher ones leave; powers of x stay
//   where no such formula draws the fit or it needs more digits;
// - last, a polynomial that none of these draws, in powers of x written in the same way from the
//   highest power down.
// False when no formula with up to 21 significant digits a coefficient draws the fit that closely.
bool DrawRegressionFormula(const TTableRows& points, const TRegressionFit& fit, TRegressionFormula& formula);

// The most significant digits a coefficient of a polynomial written in powers of x may have: the
// formula engine computes with twelve, and more are a sign that the powers of x cancel.
constexpr int MaxPlainDigits = 12;

// The greatest number of significant digits of the formula's numbers.
int MostDigits(const TRegressionFormula& formula);

// The formula's own values at the X as typed (TExactDecimal::Typed), rounded once to Extended: its
// numbers as their decimal texts say, computed to about 38 digits, so that the values hold where the
// terms cancel or the exponential magnifies its argument, and a line's or polynomial's exactly where
// those digits could round either way (a value of 0 above all); NaN where the formula has no value.
std::vector<Extended> RegressionFormulaValues(const TRegressionFormula& formula,
                                              const std::vector<Extended>& xs);
