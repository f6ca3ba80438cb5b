// Regression: the seven model families and the best fit, their formula texts, deviation and R^2, and
// the faults of the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calculus/FormulaFunction.h"
#include "calculus/Regress.h"
#include "document/DocFile.h"
#include "document/Records.h"
#include "localization/TransUnit.h"
#include "tests/calculus/CalcTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

TGraphRecord Table(const std::vector<std::pair<Extended, Extended>>& points) {
  TGraphRecord record;
  record.Kind = gkTable;
  record.TableOptions = 2;  // as entered: the regression sorts a copy itself
  std::size_t i = 0;
  for (const auto& [x, y] : points) record.TablePoints[i++] = {x, y};
  return record;
}

// The deviation of a fit, from the label's text.
Extended LabelDeviation(const TRegressionView& view) {
  const std::string prefix = "Standard deviation=";
  EXPECT_EQ(view.SquareLabel.substr(0, prefix.size()), prefix);
  const std::string value = view.SquareLabel.substr(prefix.size());
  if (value.find("*10^") == std::string::npos) return std::stold(value);
  // m*10^(e): only tiny residues are written this way here.
  const std::size_t mark = value.find("*10^(");
  return std::stold(value.substr(0, mark)) * std::pow(10.0L, std::stold(value.substr(mark + 5)));
}

// A row of a table, and the exact least-squares fit's value at its X.
struct TExactRow {
  Extended X;
  Extended Y;
  Extended Fitted;
};

Extended Spread(const std::vector<TExactRow>& rows) {
  Extended low = rows.front().Y, high = rows.front().Y;
  for (const TExactRow& row : rows) {
    low = std::min(low, row.Y);
    high = std::max(high, row.Y);
  }
  return high - low;
}

// The greatest distance between the formula's curve, evaluated by the formula engine as a graph is drawn,
// and the exact fit at the rows' X, in units of the spread of Y; infinity when the formula fails.
Extended FormulaMiss(const std::string& formula, const std::vector<TExactRow>& rows) {
  TFormulaFunction function(formula, "x");
  if (!function.Valid()) return Infinity;
  Extended miss = 0;
  for (const TExactRow& row : rows) {
    Extended value = 0;
    if (!function.Evaluate(row.X, value)) return Infinity;
    miss = std::max(miss, std::fabs(value - row.Fitted));
  }
  return miss / Spread(rows);
}

// How far R^2 of a formula may lie from R^2 = SSreg / SStot of the exact fit, given how far the formula
// lies from the fit at the rows' X (at most e): SSreg moves by at most 2 e sqrt(n SSreg) + n e^2, and
// the label rounds to seven decimals.
Extended RSquaredAllowance(const std::string& formula, const std::vector<TExactRow>& rows,
                           Extended rSquared) {
  const Extended e = FormulaMiss(formula, rows) * Spread(rows);
  Extended mean = 0, total = 0;
  for (const TExactRow& row : rows) mean += row.Y / rows.size();
  for (const TExactRow& row : rows) total += (row.Y - mean) * (row.Y - mean);
  const Extended n = rows.size();
  return (2 * e * std::sqrt(n * rSquared * total) + n * e * e) / total + 5E-8L;
}

// The number of "R^2=..." (for R^2=1, 1).
Extended LabelRSquared(const std::string& label) {
  EXPECT_EQ(label.substr(0, 4), "R^2=");
  return std::stold(label.substr(4));
}

// A file of exact polynomial fits written by tests/data/regression/ExactFits.py --centred: the round numbers
// the formula may be written about, the degrees asked and fitted, R^2 of each exact fit, and the rows
// with the exact fit of each degree.
struct TExactFitsFile {
  std::vector<std::string> Origins;
  std::vector<int> Degrees;
  std::vector<int> Fitted;
  std::vector<Extended> RSquared;
  std::vector<std::pair<Extended, Extended>> Points;
  std::vector<std::vector<TExactRow>> Rows;  // a list of rows per degree
};

TExactFitsFile ReadExactFits(const std::string& name) {
  TExactFitsFile file;
  std::ifstream in(curvella::test::DataDir() + "/regression/" + name);
  EXPECT_TRUE(in) << name;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    if (line.rfind("# ", 0) == 0) {
      words >> word >> word;
      for (std::string value; words >> value;) {
        if (word == "origin") file.Origins.push_back(value);
        if (word == "degrees") file.Degrees.push_back(std::stoi(value));
        if (word == "fitted") file.Fitted.push_back(std::stoi(value));
        if (word == "r2") file.RSquared.push_back(std::stold(value));
      }
      file.Rows.resize(file.Degrees.size());
      continue;
    }
    std::string x, y;
    words >> x >> y;
    file.Points.emplace_back(std::stold(x), std::stold(y));
    for (std::vector<TExactRow>& rows : file.Rows) {
      std::string fitted;
      words >> fitted;
      rows.push_back({file.Points.back().first, file.Points.back().second, std::stold(fitted)});
    }
  }
  return file;
}

TEST(Regression, FitsByType) {
  struct Case {
    const char* name;
    std::vector<std::pair<Extended, Extended>> points;
    int type;
    const char* formula;  // empty: no fit, the message below
    const char* rSquared;
    const char* message;
  };
  const Case cases[] = {
      {"perfect line", {{3, 7}, {1, 3}, {2, 5}, {5, 11}, {4, 9}}, rtLinear, "2*x+1", "R^2=1", ""},
      {"negative intercept", {{0, -2}, {2, 1}}, rtLinear, "1.5*x-2", "R^2=1", ""},
      {"hyperbola", {{1, 3}, {2, 2}, {4, 1.5L}}, rtHyperbolic, "2/x+1", "R^2=1", ""},
      {"logarithm",
       {{1, 1}, {std::exp(1.0L), 3}, {std::exp(2.0L), 5}},
       rtLogarithmic,
       "2*ln(x)+1",
       "R^2=1",
       ""},
      {"negative power", {{1, 2}, {4, 1}, {16, 0.5L}}, rtPower, "2*x^(-0.5)", "R^2=1", ""},
      {"exponential",
       {{0, 3}, {1, 3 * std::exp(0.5L)}, {2, 3 * std::exp(1.0L)}},
       rtExponential,
       "3*exp(0.5*x)",
       "R^2=1",
       ""},
      {"exponential II", {{0, 2}, {1, 6}, {2, 18}}, rtExponential2, "2*3^x", "R^2=1", ""},
      {"falling exponential II", {{0, 8}, {1, 4}, {2, 2}}, rtExponential2, "8*0.5^x", "R^2=1", ""},
      {"same Y everywhere", {{1, 2}, {2, 2}, {3, 2}}, rtLinear, "0*x+2", "R^2=Error", ""},
      {"one point", {{1, 2}}, rtLinear, "", "", "Not enough numbers for regression"},
      {"one X value", {{1, 2}, {1, 3}, {1, 4}}, rtPolynomial, "", "", "Not enough numbers for regression"},
      {"logarithm of 0", {{0, 1}, {1, 2}}, rtLogarithmic, "", "", "Error data for this regression type"},
      {"power of a negative X", {{-1, 1}, {1, 2}}, rtPower, "", "", "Error data for this regression type"},
      {"exponential of a negative Y",
       {{0, -1}, {1, 2}},
       rtExponential,
       "",
       "",
       "Error data for this regression type"},
      {"exponential II of a zero Y",
       {{0, 0}, {1, 2}},
       rtExponential2,
       "",
       "",
       "Error data for this regression type"},
  };
  for (const Case& c : cases) {
    const TRegressionView view = CalculateRegression(Table(c.points), c.type, 2);
    EXPECT_EQ(view.Formula, c.formula) << c.name;
    EXPECT_EQ(view.RSquaredLabel, c.rSquared) << c.name;
    EXPECT_EQ(view.CanAdd, std::string(c.formula) != "") << c.name;
    if (view.CanAdd)
      // The formula's values are rounded to the twelve digits the engine gives: the exponential's data,
      // computed to more digits, lie that far off.
      EXPECT_LT(std::fabs(LabelDeviation(view)), c.type == rtExponential ? 1E-11L : 1E-15L)
          << c.name << ": " << view.SquareLabel;
    else
      EXPECT_EQ(view.SquareLabel, c.message) << c.name;
  }
}

TEST(Regression, PolynomialDegreeFollowsTheDistinctX) {
  // Degree 5 asked of three distinct X values: a parabola through them.
  const TRegressionView view = CalculateRegression(Table({{1, 1}, {2, 4}, {3, 9}, {3, 9}}), rtPolynomial, 5);
  EXPECT_EQ(view.Fit.Degree, 2);
  EXPECT_EQ(view.Formula.substr(0, 5), "1*x^2") << view.Formula;
  EXPECT_NEAR(static_cast<double>(view.Fit.C[1]), 0.0, 1E-15);
  EXPECT_NEAR(static_cast<double>(view.Fit.C[0]), 0.0, 1E-15);
  EXPECT_EQ(view.RSquaredLabel, "R^2=1");
  // y = x^3 - 2x + 1 on seven points, degree 3; only the low byte of the stored power counts.
  std::vector<std::pair<Extended, Extended>> cubic;
  for (int x = -3; x <= 3; ++x) cubic.emplace_back(x, static_cast<Extended>(x) * x * x - 2 * x + 1);
  for (const int power : {3, 256 + 3}) {
    const TRegressionView exact = CalculateRegression(Table(cubic), rtPolynomial, power);
    ASSERT_EQ(exact.Fit.Degree, 3);
    const Extended expected[] = {1, -2, 0, 1};
    for (int k = 0; k <= 3; ++k)
      EXPECT_NEAR(static_cast<double>(exact.Fit.C[k]), static_cast<double>(expected[k]), 1E-15);
    EXPECT_EQ(exact.Formula.substr(0, 6), "1*x^3" + std::string(exact.Formula[5] == '-' ? "-" : "+"));
    EXPECT_NE(exact.Formula.find("*x^2-2*x+1"), std::string::npos) << exact.Formula;
    EXPECT_LT(LabelDeviation(exact), 1E-15L);
  }
}

TEST(Regression, StatisticsDescribeTheFormulaShown) {
  // Coefficients far below 1E-30 stay as the formula shows them: a fit over a wide X range.
  const TRegressionView line = CalculateRegression(Table({{1E35L, 1}, {2E35L, 2}, {3E35L, 3}}), rtLinear, 2);
  EXPECT_EQ(line.Formula.substr(0, 14), "(1*10^(-35))*x") << line.Formula;
  EXPECT_LT(LabelDeviation(line), 1E-15L);
  EXPECT_EQ(line.RSquaredLabel, "R^2=1");
  // A line through (0, 0), (1, 2), (2, 2): slope 1, intercept 1/3.
  const TRegressionView rough = CalculateRegression(Table({{0, 0}, {1, 2}, {2, 2}}), rtLinear, 2);
  EXPECT_EQ(rough.Formula, "1*x+0.3333333");
  // Residuals -1/3, 2/3 and -1/3: sqrt((1/9 + 4/9 + 1/9) / 2) = sqrt(1/3).
  EXPECT_EQ(rough.SquareLabel, "Standard deviation=0.5773503");
  // Predictions 1/3, 4/3, 7/3 around the mean 4/3: SSreg 2 of SStot 8/3.
  EXPECT_EQ(rough.RSquaredLabel, "R^2=0.75");
}

// The standard deviation and R^2 describe the text shown: its own values at the table's X as typed, its
// numbers as written, so that they hold to their last digit shown where the terms cancel (powers of x near
// a million) or the exponential magnifies its argument, and a text that meets its data shows 0 and R^2=1.
// The labels are computed outside the program (tests/data/regression/FormulaStatistics.py); the last
// cases are the help page's examples.
TEST(Regression, StatisticsAreThoseOfTheTextShown) {
  struct Case {
    const char* name;
    std::vector<std::pair<Extended, Extended>> points;
    const char* file;  // the points of a file of tests/data/regression instead
    int type;
    int power;
    const char* formula;
    const char* deviation;
    const char* rSquared;
  };
  // The help page's five points.
  const std::vector<std::pair<Extended, Extended>> five = {
      {1, 2.1L}, {2, 3.9L}, {3, 6.2L}, {4, 7.8L}, {5, 10.1L}};
  const Case cases[] = {
      {"a line a million from 0",
       {{1L, 10000000L}, {2L, 10000001L}, {3L, 10000002L}, {4L, 10000003L}, {5L, 10000004L}},
       nullptr,
       1,
       2,
       "1*x+(9.999999*10^6)",
       "Standard deviation=0",
       "R^2=1"},
      {"a constant of 1E-5",
       {{1L, 0.00001L}, {2L, 0.00001L}, {3L, 0.00001L}},
       nullptr,
       1,
       2,
       "0*x+(1*10^(-5))",
       "Standard deviation=0",
       "R^2=Error"},
      {"1E60 (1E-30)^x",
       {{0L, 1E60L}, {1L, 1E30L}, {2L, 1E0L}, {3L, 1E-30L}, {4L, 1E-60L}},
       nullptr,
       6,
       2,
       "(1*10^60)*(1*10^(-30))^x",
       "Standard deviation=0",
       "R^2=1"},
      {"2.5 x at 1000..1010, n=9",
       {},
       "ExactLineNearAThousand.txt",
       7,
       9,
       "0*x^9+0*x^8+0*x^7+0*x^6+0*x^5+0*x^4+0*x^3+0*x^2+2.5*x+0",
       "Standard deviation=0",
       "R^2=1"},
      {"the exact quartic, n=4",
       {},
       "ExactQuarticOverYears.txt",
       7,
       4,
       "-(2*10^(-5))*x^4+0.16*x^3-479.7*x^2+638801.5*x-(3.188029*10^8)",
       "Standard deviation=0",
       "R^2=1"},
      {"the exact quadratic over Julian days, n=2",
       {},
       "ExactQuadraticOverJulianDays.txt",
       7,
       2,
       "-0.01*(x-2459015)^2-0.04*(x-2459015)+4.5225",
       "Standard deviation=0",
       "R^2=1"},
      {"noisy years, n=6",
       {},
       "NoisyYears.txt",
       7,
       6,
       "-(3.073*10^(-6))*(x-2001)^6+(6.9921*10^(-5))*(x-2001)^5+(6.3871*10^(-4))*(x-2001)^4-0.01376173*(x-"
       "2001)^3-0.1372456*(x-2001)^2+2.490079*(x-2001)+100.1894",
       "Standard deviation=0.7767969",
       "R^2=0.9967988"},
      {"values near 1.2E9 at x to a million, n=3",
       {},
       "LargeValues.txt",
       7,
       3,
       "(8.171266*10^(-14))*x^3-(1.0013716*10^(-4))*x^2+300.0673767*x+(1.1999913*10^9)",
       "Standard deviation=29693.9460318",
       "R^2=0.9999997"},
      {"an exponential to 1E52",
       {{0L, 1L}, {0.005L, 1.1420074E26L}, {0.01L, 1.3041809E52L}},
       nullptr,
       5,
       2,
       "1*exp(12000.0000017*x)",
       "Standard deviation=3.9930843*10^42",
       "R^2=1"},
      {"ten years, n=9",
       {{2010L, 86.812L},
        {2011L, 89.488L},
        {2012L, 92.164L},
        {2013L, 98.84L},
        {2014L, 101.516L},
        {2015L, 104.192L},
        {2016L, 106.868L},
        {2017L, 109.544L},
        {2018L, 112.22L},
        {2019L, 114.896L}},
       nullptr,
       7,
       9,
       "(3.0864*10^(-4))*(x-2014.5)^9-(6.94444*10^(-4))*(x-2014.5)^8-0.01124331*(x-2014.5)^7+0.02569443*(x-"
       "2014.5)^6+0.1130778*(x-2014.5)^5-0.2662325*(x-2014.5)^4-0.2227009*(x-2014.5)^3+0.5283414*(x-2014.5)^"
       "2+2.72478*(x-2014.5)+102.738157",
       "Standard deviation=2.1915982*10^(-6)",
       "R^2=1"},
      {"clustered years, n=7",
       {},
       "ClusteredYears.txt",
       7,
       7,
       "-0.0468*(x-1990.19)^7-2.36962*(x-1990.19)^6+167.440123*(x-1990.19)^5+42.6336144*(x-1990.19)^4-9."
       "7133357*(x-1990.19)^3-1.252981804*(x-1990.19)^2+0.591205*(x-1990.19)+100.09905",
       "Standard deviation=0.012735",
       "R^2=0.9999997"},
      {"help: linear", five, nullptr, 1, 2, "1.99*x+0.05", "Standard deviation=0.1635543", "R^2=0.9973053"},
      {"help: power", five, nullptr, 4, 2, "2.0645148*x^0.9753847", "Standard deviation=0.1736831",
       "R^2=0.9977128"},
      {"help: polynomial, n=2", five, nullptr, 7, 2, "0.0214286*x^2+1.8614286*x+0.2",
       "Standard deviation=0.158565", "R^2=0.9974674"},
      {"help: best fit", five, nullptr, 8, 2,
       "0.108333333*x^4-1.283333333*x^3+5.24166667*x^2-6.5666667*x+4.6",
       "Standard deviation=1.5412333*10^(-7)", "R^2=0.9999999"},
      {"help: exponential",
       {{0L, 1L}, {1L, 2.7L}, {2L, 7.4L}, {3L, 20.1L}, {4L, 54.6L}},
       nullptr,
       5,
       2,
       "0.9975928*exp(1.0007536*x)",
       "Standard deviation=0.0211034",
       "R^2=0.9999962"},
  };
  for (const Case& c : cases) {
    const TRegressionView view =
        CalculateRegression(Table(c.file ? ReadExactFits(c.file).Points : c.points), c.type, c.power);
    EXPECT_EQ(view.Formula, c.formula) << c.name;
    EXPECT_EQ(view.SquareLabel, c.deviation) << c.name;
    EXPECT_EQ(view.RSquaredLabel, c.rSquared) << c.name;
  }
  // Values that do not cover the rows make no statistics.
  const TTableRows rows = CopySortedTable(Table(five));
  EXPECT_TRUE(std::isnan(RegressionDeviation(rows, {1, 2})));
  EXPECT_TRUE(std::isnan(RegressionRSquared(rows, rtLinear, {1, 2})));
  // "Error" of R^2 in the language of the interface.
  InitTranslator();
  LoadBuiltInLanguage(*Translator());
  const TRegressionView russian = CalculateRegression(Table(cases[1].points), rtLinear, 2);
  FreeTranslator();
  EXPECT_EQ(russian.RSquaredLabel, "R^2=\u041e\u0448\u0438\u0431\u043a\u0430");
}

TEST(Regression, BestFit) {
  // Two points fit a line and a hyperbola equally well: the earlier candidate stays.
  TRegressionView tie = CalculateRegression(Table({{1, 1}, {2, 2}}), rtBestFit, 2);
  EXPECT_EQ(tie.Fit.Type, rtLinear);
  EXPECT_EQ(tie.Formula, "1*x+0");
  // A parabola is found among the polynomials.
  TRegressionView parabola =
      CalculateRegression(Table({{-2, 5}, {-1, 2}, {0, 1}, {1, 2}, {2, 5}, {3, 10}}), rtBestFit, 2);
  EXPECT_EQ(parabola.Fit.Type, rtPolynomial);
  EXPECT_EQ(parabola.Fit.Degree, 2);
  EXPECT_NEAR(static_cast<double>(parabola.Fit.C[0]), 1.0, 1E-15);
  EXPECT_NEAR(static_cast<double>(parabola.Fit.C[1]), 0.0, 1E-15);
  EXPECT_NEAR(static_cast<double>(parabola.Fit.C[2]), 1.0, 1E-15);
  EXPECT_EQ(parabola.RSquaredLabel, "R^2=1");
  // Exponential data whose factor (about 2.65E-261) FloatToFormulaText writes as 0: the factor gets the
  // digits its curve needs, and the exponential, which fits exactly, is chosen.
  std::vector<std::pair<Extended, Extended>> tiny;
  std::vector<TExactRow> tinyRows;
  for (int x = 500; x <= 520; x += 10) {
    tiny.emplace_back(x, std::exp(static_cast<Extended>(x) - 600));
    tinyRows.push_back({tiny.back().first, tiny.back().second, tiny.back().second});
  }
  const TRegressionView exponential = CalculateRegression(Table(tiny), rtBestFit, 2);
  EXPECT_EQ(exponential.Fit.Type, rtExponential);
  EXPECT_EQ(exponential.RSquaredLabel, "R^2=1");
  EXPECT_LE(FormulaMiss(exponential.Formula, tinyRows), 1E-6L) << exponential.Formula;
  EXPECT_EQ(CalculateRegression(Table({{1, 2}}), rtBestFit, 2).SquareLabel,
            "Not enough numbers for regression");
}

// Coefficients that overflow, vanish below the least Extended or come out as no number are no fit,
// whatever the type: the formula would not compile or would not be the fit, and its statistics would
// mean nothing.
TEST(Regression, CoefficientsThatAreNotFiniteGiveNoFit) {
  // ln Y = 20000 - 10x: the intercept's exponential overflows.
  const std::vector<std::pair<Extended, Extended>> steep = {
      {2000, 1}, {2001, std::exp(-10.0L)}, {2002, std::exp(-20.0L)}};
  // Sums of Y overflow: the slope and intercept are no numbers.
  const std::vector<std::pair<Extended, Extended>> huge = {{1, 1E4932L}, {2, -1E4932L}, {3, 1E4932L}};
  struct Case {
    const char* name;
    std::vector<std::pair<Extended, Extended>> points;
    int type;
  };
  const Case cases[] = {
      {"exponential II, b = exp(12000)",
       {{0, 1}, {0.005L, 1.1420074E26L}, {0.01L, 1.3041809E52L}},
       rtExponential2},
      // The base falls below the least Extended: the formula would be 1*0^x.
      {"exponential II, b = exp(-12000)",
       {{0, 1}, {0.005L, 8.7565107E-27L}, {0.01L, 7.6676480E-53L}},
       rtExponential2},
      // The factor falls below it: 0*exp(10*x).
      {"exponential, a = exp(-20000)",
       {{2000, 1}, {2001, std::exp(10.0L)}, {2002, std::exp(20.0L)}},
       rtExponential},
      {"power, a overflows", steep, rtPower},
      {"exponential, a overflows", steep, rtExponential},
      {"exponential II, a overflows", steep, rtExponential2},
      {"linear", huge, rtLinear},
      {"hyperbolic", huge, rtHyperbolic},
      {"logarithmic", huge, rtLogarithmic},
      {"polynomial", huge, rtPolynomial},
      {"best fit", huge, rtBestFit},
  };
  for (const Case& c : cases) {
    const TRegressionView view = CalculateRegression(Table(c.points), c.type, 2);
    EXPECT_EQ(view.SquareLabel, "Error data for this regression type") << c.name;
    EXPECT_EQ(view.Formula, "") << c.name;
    EXPECT_EQ(view.RSquaredLabel, "") << c.name;
    EXPECT_FALSE(view.CanAdd) << c.name;
  }
}

// Y of a single value has no spread for any candidate: the first, the line, stays.
TEST(Regression, BestFitOfYWithoutSpreadIsTheLine) {
  std::vector<std::pair<Extended, Extended>> flat;
  for (int x = 1; x <= 8; ++x) flat.emplace_back(x, 0.1L);
  const TRegressionView level = CalculateRegression(Table(flat), rtBestFit, 2);
  EXPECT_EQ(level.Fit.Type, rtLinear);
  EXPECT_EQ(level.Formula, "0*x+0.1");
  EXPECT_EQ(level.RSquaredLabel, "R^2=Error");
}

// Fits against the exact least-squares fits of the same decimal data, computed outside the program in
// rational arithmetic (normal equations solved with Python's fractions.Fraction; see
// tests/data/regression/ExactFits.py). The formula's curve stays within a millionth of the spread of Y of
// the exact fit at every X, R^2 describes it and never exceeds 1, and seven decimals stay where they
// suffice.
TEST(Regression, FormulaDrawsTheExactLeastSquaresFit) {
  struct Case {
    const char* name;
    int type;
    int power;
    int fittedType;
    int degree;
    Extended rSquared;    // of the exact fit
    const char* formula;  // the text expected, where it is known
    std::vector<TExactRow> rows;
  };
  const Case cases[] = {
      {"points near 0, cubic: the text of seven decimals",
       7,
       3,
       7,
       3,
       0.995858895138781003521L,
       "0.0883447*x^3+3.058971*x^2-0.5411084*x+1.9917403",
       {{-0.9L, 4.7826L, 4.89210102529049897471L},
        {-0.8L, 4.4064L, 4.33713593073593073593L},
        {-0.7L, 3.8902L, 3.83910970742363931218L},
        {-0.6L, 3.434L, 3.39855242384034953694L},
        {-0.5L, 3.0378L, 3.01599414847278624368L},
        {-0.4L, 2.7016L, 2.69196494980767426588L},
        {-0.3L, 2.4254L, 2.426994896331738437L},
        {-0.2L, 2.2092L, 2.22161405653170359053L},
        {-0.1L, 2.053L, 2.07635249889429455993L},
        {0L, 1.9568L, 1.99174029190623617868L},
        {0.1L, 1.9206L, 1.96830750405425328026L},
        {0.2L, 1.9444L, 2.00658420382507069814L},
        {0.3L, 2.0282L, 2.10710045970541326578L},
        {0.4L, 2.372L, 2.27038634018200581668L},
        {0.5L, 2.5758L, 2.4969719137415731843L},
        {0.6L, 2.8396L, 2.78738724887084020211L},
        {0.7L, 3.1634L, 3.14216241405653170359L},
        {0.8L, 3.5472L, 3.56182747778537252221L},
        {0.9L, 3.991L, 4.04691250854408749146L}}},
      {"points near 0, line: the text of seven decimals",
       1,
       2,
       1,
       2,
       0.0981803292912773246095L,
       "-0.4935789*x+2.9094316",
       {{-0.9L, 4.7826L, 3.35365263157894736842L},
        {-0.8L, 4.4064L, 3.30429473684210526316L},
        {-0.7L, 3.8902L, 3.25493684210526315789L},
        {-0.6L, 3.434L, 3.20557894736842105263L},
        {-0.5L, 3.0378L, 3.15622105263157894737L},
        {-0.4L, 2.7016L, 3.10686315789473684211L},
        {-0.3L, 2.4254L, 3.05750526315789473684L},
        {-0.2L, 2.2092L, 3.00814736842105263158L},
        {-0.1L, 2.053L, 2.95878947368421052632L},
        {0L, 1.9568L, 2.90943157894736842105L},
        {0.1L, 1.9206L, 2.86007368421052631579L},
        {0.2L, 1.9444L, 2.81071578947368421053L},
        {0.3L, 2.0282L, 2.76135789473684210526L},
        {0.4L, 2.372L, 2.712L},
        {0.5L, 2.5758L, 2.66264210526315789474L},
        {0.6L, 2.8396L, 2.61328421052631578947L},
        {0.7L, 3.1634L, 2.56392631578947368421L},
        {0.8L, 3.5472L, 2.51456842105263157895L},
        {0.9L, 3.991L, 2.46521052631578947368L}}},
      {"noisy points at x = 1..20, best fit",
       8,
       2,
       7,
       9,
       0.995862045530136415341L,
       nullptr,
       {{1L, 13.246L, 13.2292083958020989505L},  {2L, 14.853L, 14.9157475735816302375L},
        {3L, 16.36L, 16.3206722954312317525L},   {4L, 17.767L, 17.6933612775655515895L},
        {5L, 19.074L, 19.0839943836131469869L},  {6L, 20.281L, 20.3858398401418485804L},
        {7L, 21.388L, 21.477828769825613509L},   {8L, 22.395L, 22.3407224947897568244L},
        {9L, 23.302L, 23.0901062564692885755L},  {10L, 24.109L, 23.9225795879150208178L},
        {11L, 24.816L, 25.007858559884144615L},  {12L, 25.423L, 26.3790585032561118821L},
        {13L, 28.93L, 27.8761875873208906383L},  {14L, 29.337L, 29.1838518062949949174L},
        {15L, 29.644L, 29.9733504950311222098L}, {16L, 29.851L, 30.1117284592997618838L},
        {17L, 29.958L, 29.8359461662357675651L}, {18L, 29.965L, 29.7091331965596149294L},
        {19L, 29.872L, 30.0779023120018937899L}, {20L, 29.679L, 29.6349220389805097451L}}},
      {"exact cubic over the years",
       7,
       3,
       7,
       3,
       1.0L,
       "0.01*x^3-60.33*x^2+121320.68*x-(8.132135336*10^7)",
       {{1990L, -43.16L, -43.16L}, {1991L, -33.5L, -33.5L},   {1992L, -25.04L, -25.04L},
        {1993L, -17.72L, -17.72L}, {1994L, -11.48L, -11.48L}, {1995L, -6.26L, -6.26L},
        {1996L, -2L, -2.0L},       {1997L, 1.36L, 1.36L},     {1998L, 3.88L, 3.88L},
        {1999L, 5.62L, 5.62L},     {2000L, 6.64L, 6.64L},     {2001L, 7L, 7.0L},
        {2002L, 6.76L, 6.76L},     {2003L, 5.98L, 5.98L},     {2004L, 4.72L, 4.72L},
        {2005L, 3.04L, 3.04L},     {2006L, 1L, 1.0L},         {2007L, -1.34L, -1.34L},
        {2008L, -3.92L, -3.92L},   {2009L, -6.68L, -6.68L},   {2010L, -9.56L, -9.56L},
        {2011L, -12.5L, -12.5L},   {2012L, -15.44L, -15.44L}}},
      {"noisy years, degree 5",
       7,
       5,
       7,
       5,
       0.996712115969780961164L,
       nullptr,
       {{1990L, 67.515L, 67.3338405797101449275L},  {1991L, 71.21L, 71.4853623188405797101L},
        {1992L, 74.705L, 74.9441304347826086957L},  {1993L, 78L, 77.9855072463768115942L},
        {1994L, 81.095L, 80.8116285278413424867L},  {1995L, 83.99L, 83.5597940503432494279L},
        {1996L, 86.685L, 86.3108581235697940503L},  {1997L, 89.18L, 89.097620137299771167L},
        {1998L, 91.475L, 91.9132151029748283753L},  {1999L, 93.57L, 94.7195041952707856598L},
        {2000L, 95.465L, 97.4554652936689549962L},  {2001L, 102.16L, 100.045583524027459954L},
        {2002L, 103.655L, 102.408241800152555301L}, {2003L, 104.95L, 104.464111365369946606L},
        {2004L, 106.045L, 106.14454233409610984L},  {2005L, 106.94L, 107.399954233409610984L},
        {2006L, 107.635L, 108.208226544622425629L}, {2007L, 108.13L, 108.583089244851258581L},
        {2008L, 108.425L, 108.582513348588863463L}, {2009L, 108.52L, 108.317101449275362319L},
        {2010L, 108.415L, 107.958478260869565217L}, {2011L, 108.11L, 107.747681159420289855L},
        {2012L, 107.605L, 108.003550724637681159L}}},
      {"noisy years, best fit: the polynomial of degree 9, written about 2001",
       8,
       2,
       7,
       9,
       0.998087343437564340907L,
       nullptr,
       {{1990L, 67.515L, 67.5078906514484693137L},  {1991L, 71.21L, 71.2810934855153068627L},
        {1992L, 74.705L, 74.5464502426206251713L},  {1993L, 78L, 77.9978559107543002692L},
        {1994L, 81.095L, 81.2965528738177600504L},  {1995L, 83.99L, 84.1305977826027563468L},
        {1996L, 86.685L, 86.5271403499788106546L},  {1997L, 89.18L, 88.7760487248635744047L},
        {1998L, 91.475L, 91.2147030536963616464L},  {1999L, 93.57L, 94.0312028850250795904L},
        {2000L, 95.465L, 97.1667952124507006459L},  {2001L, 102.16L, 100.338028183551288373L},
        {2002L, 103.655L, 103.154970827529409169L}, {2003L, 104.95L, 105.283811572192531518L},
        {2004L, 106.045L, 106.590257831485735211L}, {2005L, 106.94L, 107.204405548149724199L},
        {2006L, 107.635L, 107.468131272174758521L}, {2007L, 108.13L, 107.762580144562693187L},
        {2008L, 108.425L, 108.265981037494834925L}, {2009L, 108.52L, 108.760815076332801341L},
        {2010L, 108.415L, 108.694295835952991246L}, {2011L, 108.11L, 107.797188663732649804L},
        {2012L, 107.605L, 107.683202834066837549L}}},
      {"line far from 0",
       1,
       2,
       1,
       2,
       0.946749656660973111689L,
       nullptr,
       {{1000000001L, 3.932L, 3.64945454545454545455L},
        {1000000002L, 4.189L, 4.13724242424242424242L},
        {1000000003L, 4.284L, 4.6250303030303030303L},
        {1000000004L, 5.217L, 5.11281818181818181818L},
        {1000000005L, 5.988L, 5.60060606060606060606L},
        {1000000006L, 5.597L, 6.08839393939393939394L},
        {1000000007L, 6.044L, 6.57618181818181818182L},
        {1000000008L, 7.329L, 7.0639696969696969697L},
        {1000000009L, 7.452L, 7.55175757575757575758L},
        {1000000010L, 8.413L, 8.03954545454545454545L}}},
      {"steep exponential over years, best fit: the exponentials overflow, degree 6 passes through the "
       "points",
       8,
       2,
       7,
       6,
       1.0L,
       nullptr,
       {{2000L, 1L, 1.0L},
        {2001L, 4.539993e-5L, 0.00004539993L},
        {2002L, 2.0611536e-9L, 2.0611536e-9L},
        {2003L, 9.357623e-14L, 9.357623e-14L},
        {2004L, 4.2483543e-18L, 4.2483543e-18L},
        {2005L, 1.9287498e-22L, 1.9287498e-22L},
        {2006L, 8.7565108e-27L, 8.7565108e-27L}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<Extended, Extended>> points;
    for (const TExactRow& row : c.rows) points.emplace_back(row.X, row.Y);
    const TRegressionView view = CalculateRegression(Table(points), c.type, c.power);
    ASSERT_TRUE(view.CanAdd) << c.name << ": " << view.SquareLabel;
    EXPECT_EQ(view.Fit.Type, c.fittedType) << c.name;
    if (c.fittedType == rtPolynomial) EXPECT_EQ(view.Fit.Degree, c.degree) << c.name;
    if (c.formula) EXPECT_EQ(view.Formula, c.formula) << c.name;
    EXPECT_LE(FormulaMiss(view.Formula, c.rows), 1E-6L) << c.name << ": " << view.Formula;
    EXPECT_LE(view.Formula.size(), MaxFormulaLength) << c.name;
    // R^2 of the formula shown: within what the formula's distance from the fit allows, and at most 1.
    const Extended r = LabelRSquared(view.RSquaredLabel);
    EXPECT_LE(r, 1) << c.name;
    EXPECT_NEAR(static_cast<double>(r), static_cast<double>(c.rSquared),
                static_cast<double>(RSquaredAllowance(view.Formula, c.rows, c.rSquared)))
        << c.name;
  }
}

// The power a polynomial written about an origin raises: "(x-2001)", "(x+2001)" for -2001.
std::string OriginPower(const std::string& origin) {
  return origin.front() == '-' ? "(x+" + origin.substr(1) + ")" : "(x-" + origin + ")";
}

// The most significant digits of a number of the formula, its origin and exponents aside: "2.5" 2,
// "(1.64622*10^(-6))" 6, "-66514.5" 6.
int MostFormulaDigits(std::string formula) {
  for (std::size_t open = formula.find("(x"); open != std::string::npos; open = formula.find("(x", open + 1))
    formula.erase(open + 2, formula.find(')', open) - open - 2);
  int most = 0;
  for (std::size_t i = 0; i < formula.size();) {
    if (formula[i] == '^') {
      i = formula.find_first_not_of("0123456789()-", i + 1);
      if (i == std::string::npos) break;
      continue;
    }
    const std::size_t end = formula.find_first_not_of("0123456789.", i);
    if (end != i) {
      std::string digits = formula.substr(i, end - i);
      digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
      const std::size_t first = digits.find_first_not_of('0');
      if (first != std::string::npos)
        most = std::max(most, static_cast<int>(digits.find_last_not_of('0') - first + 1));
      if (end == std::string::npos) break;
      i = end;
    } else {
      ++i;
    }
  }
  return most;
}

TEST(Regression, MostFormulaDigitsCountsTheCoefficientsOnly) {
  EXPECT_EQ(MostFormulaDigits("-(1.64622*10^(-6))*(x-2001)^7+0.0214286*(x-2001)^2+100.1894"), 7);
  EXPECT_EQ(MostFormulaDigits("-0.015*x^2+63.4*x-66514.5"), 6);
  EXPECT_EQ(MostFormulaDigits("0*(x+1000150)^3+2.5*(x+1000150)+2000"), 2);
  EXPECT_EQ(MostFormulaDigits("(4.310298255*10^(-6))*x^3-0.035518412897*x^2"), 11);
}

// Polynomials of measured data, which the formula engine computes with twelve significant digits: written
// in powers of x where no coefficient then needs more than twelve, otherwise in powers of x less a short
// round number near the middle of the X values or near their median (x far from 0, below it, close
// together, mostly together with a few far; millionths, whose coefficients the formula holds only when
// the lower powers take up the rounding of the higher): the formula draws the exact least-squares fit
// (computed outside the program) within a millionth of the spread of Y, in at most the characters a
// formula holds, with at most twelve digits a coefficient, and R^2 describes it.
TEST(Regression, PolynomialsAreWrittenInTwelveDigitsAboutARoundNumberWhereNeeded) {
  const char* const files[] = {"NoisyYears.txt",
                               "NoisyWideYears.txt",
                               "SmoothYears.txt",
                               "NearAMillion.txt",
                               "NoisyYearsBelowZero.txt",
                               "NoisyCubicBelowZero.txt",
                               "NoisyQuadraticNearAHalf.txt",
                               "ClusteredYears.txt",
                               "OneFarPoint.txt",
                               "LargeValues.txt",
                               "SmallValues.txt"};
  int cases = 0;
  for (const char* name : files) {
    const TExactFitsFile file = ReadExactFits(name);
    ASSERT_FALSE(file.Degrees.empty()) << name;
    for (std::size_t k = 0; k < file.Degrees.size(); ++k, ++cases) {
      const std::string label = std::string(name) + ", n=" + std::to_string(file.Degrees[k]);
      const TRegressionView view = CalculateRegression(Table(file.Points), rtPolynomial, file.Degrees[k]);
      EXPECT_TRUE(view.CanAdd) << label << ": " << view.SquareLabel;
      if (!view.CanAdd) continue;
      EXPECT_EQ(view.Fit.Degree, file.Fitted[k]) << label;
      EXPECT_LE(view.Formula.size(), MaxFormulaLength) << label << ": " << view.Formula;
      EXPECT_LE(FormulaMiss(view.Formula, file.Rows[k]), 1E-6L) << label << ": " << view.Formula;
      EXPECT_LE(MostFormulaDigits(view.Formula), 12) << label << ": " << view.Formula;
      // Powers of x, or powers of x less one of the file's round numbers.
      if (view.Formula.find("*x") == std::string::npos) {
        bool about = false;
        for (const std::string& origin : file.Origins)
          about |= view.Formula.find("*" + OriginPower(origin) + "^" + std::to_string(file.Degrees[k])) !=
                   std::string::npos;
        EXPECT_TRUE(about) << label << ": " << view.Formula;
      }
      const Extended r = LabelRSquared(view.RSquaredLabel);
      EXPECT_LE(r, 1) << label;
      EXPECT_NEAR(static_cast<double>(r), static_cast<double>(file.RSquared[k]),
                  static_cast<double>(RSquaredAllowance(view.Formula, file.Rows[k], file.RSquared[k])))
          << label;
    }
  }
  EXPECT_EQ(cases, 3 + 7 + 7 + 6 + 2 + 3 + 2 + 6 + 1 + 3 + 1);
  // Where powers of x need more than twelve digits: x below 0 about a number below 0, and mostly
  // together about their median.
  struct Case {
    const char* file;
    int power;
    const char* about;
  };
  const Case centred[] = {
      {"NoisyYearsBelowZero.txt", 7, "(x+2001)^7"},
      {"NoisyCubicBelowZero.txt", 3, "(x+1000150)^3"},
      {"OneFarPoint.txt", 8, "(x-16)^8"},
      {"SmoothYears.txt", 4, "(x-2008)^4"},
  };
  for (const Case& c : centred) {
    const TRegressionView view =
        CalculateRegression(Table(ReadExactFits(c.file).Points), rtPolynomial, c.power);
    EXPECT_NE(view.Formula.find(std::string("*") + c.about), std::string::npos)
        << c.file << ": " << view.Formula;
  }
}

// Data that lie exactly on a polynomial of short decimal coefficients give that polynomial at every
// degree from its own to 9: its coefficients exactly, 0 for the higher powers, in powers of x where none
// of them has more than twelve digits, otherwise about a round number, with Standard deviation=0 and
// R^2=1; Best Fit Curve gives it too (the line as the linear type).
TEST(Regression, ExactDataGiveTheirPolynomialAtEveryDegree) {
  struct Case {
    const char* file;
    int degree;              // of the polynomial the data lie on
    const char* power;       // what its terms raise to a power
    const char* polynomial;  // its text
    const char* bestFit;
  };
  const Case cases[] = {
      {"ExactSexticOverYears.txt", 6, "(x-2000)",
       "(1*10^(-6))*(x-2000)^6-(2*10^(-5))*(x-2000)^5-(3*10^(-4))*(x-2000)^4+0.01*(x-2000)^3+0.2*(x-2000)^2-"
       "3*(x-2000)+500",
       nullptr},
      {"ExactQuadraticEveryFiveYears.txt", 2, "x", "-0.015*x^2+63.4*x-66514.5", nullptr},
      {"ExactQuarticOverYears.txt", 4, "x", "-(2*10^(-5))*x^4+0.16*x^3-479.7*x^2+638801.5*x-(3.188029*10^8)",
       nullptr},
      {"ExactLineOverYears.txt", 1, "x", "2*x-2999.75", "2*x-2999.75"},
      {"ExactLineNearAThousand.txt", 1, "x", "2.5*x+0", "2.5*x+0"},
      {"ExactQuadraticOverJulianDays.txt", 2, "(x-2459015)", "-0.01*(x-2459015)^2-0.04*(x-2459015)+4.5225",
       nullptr},
      // x in tenths, which binary numbers do not hold: the line as typed.
      {"ExactLineOverTenths.txt", 1, "x", "350*x-105", "350*x-105"},
      // y = 0 at 1995: the formula's value there is 0 exactly.
      {"ExactQuarticThroughZero.txt", 4, "(x-2001)",
       "(5*10^(-4))*(x-2001)^4+12.512*(x-2001)^3+225.098*(x-2001)^2+1800.312*(x-2001)+5400.288", nullptr},
      // Five x: no degree above 4; Best Fit Curve is the line, its intercept 0.
      {"ExactLineAtUnevenX.txt", 1, "x", "7*x+0", "7*x+0"},
      // Coefficients far smaller than their share of a millionth of the spread allows.
      {"ExactQuarticOfSmallCoefficients.txt", 4, "x",
       "-(1.25*10^(-11))*x^4+(1.5*10^(-7))*x^3-0.00125*x^2-0.3*x+15", nullptr},
  };
  int fits = 0;
  for (const Case& c : cases) {
    const TExactFitsFile file = ReadExactFits(c.file);
    const TGraphRecord table = Table(file.Points);
    for (int n = std::max(c.degree, MinPolynomPower); n <= MaxPolynomPower; ++n, ++fits) {
      // The degree asked, lowered to the distinct x less one.
      const int fitted = std::min(n, static_cast<int>(file.Points.size()) - 1);
      std::string expected;
      for (int k = fitted; k > c.degree; --k)
        expected += "0*" + std::string(c.power) + "^" + std::to_string(k) + "+";
      // A term that carries its own minus needs no "+".
      if (c.polynomial[0] == '-' && !expected.empty()) expected.pop_back();
      expected += c.polynomial;
      const TRegressionView view = CalculateRegression(table, rtPolynomial, n);
      EXPECT_EQ(view.Formula, expected) << c.file << ", n=" << n;
      EXPECT_EQ(view.SquareLabel, "Standard deviation=0") << c.file << ", n=" << n;
      EXPECT_EQ(view.RSquaredLabel, "R^2=1") << c.file << ", n=" << n;
    }
    const TRegressionView best = CalculateRegression(table, rtBestFit, 2);
    EXPECT_EQ(best.Formula, c.bestFit ? c.bestFit : c.polynomial) << c.file << ", best fit";
    EXPECT_EQ(best.SquareLabel, "Standard deviation=0") << c.file << ", best fit";
  }
  EXPECT_EQ(fits, 4 + 8 + 6 + 8 + 8 + 8 + 8 + 6 + 8 + 6);
  // Near 0 the same: the terms above the parabola 0.
  std::vector<std::pair<Extended, Extended>> parabola;
  for (int x = 1; x <= 11; ++x) parabola.emplace_back(x, x * x);
  EXPECT_EQ(CalculateRegression(Table(parabola), rtPolynomial, 9).Formula,
            "0*x^9+0*x^8+0*x^7+0*x^6+0*x^5+0*x^4+0*x^3+1*x^2+0*x+0");
}

// Fits that no formula draws closely enough in the characters a formula holds are not offered: the
// dialog's message takes the place of the formula and of the statistics, and Add Graph is disabled.
TEST(Regression, FitThatCannotBeDrawnIsNotOffered) {
  // 41 noisy points at x near a million, degree 9: ten coefficients of about seven digits each in powers
  // of (x-1000020) take more than the 250 characters of a graph's formula.
  const TExactFitsFile million = ReadExactFits("NearAMillion.txt");
  const TRegressionView nine = CalculateRegression(Table(million.Points), rtPolynomial, 9);
  EXPECT_EQ(nine.SquareLabel, FormulaNotCloseText);
  EXPECT_EQ(nine.Formula, "");
  EXPECT_EQ(nine.RSquaredLabel, "");
  EXPECT_FALSE(nine.CanAdd);
  // The same data, a fit that can be drawn.
  EXPECT_TRUE(CalculateRegression(Table(million.Points), rtPolynomial, 8).CanAdd);
  // Noisy points at x = 51..70: degree 9, which powers of x would need more than 250 characters for, is
  // written about 60.5.
  std::vector<std::pair<Extended, Extended>> shifted;
  for (int i = 1; i <= 20; ++i)
    shifted.emplace_back(
        50 + i, 10 + 2 * i - 0.05L * i * i + static_cast<Extended>((i * 7919 + 13) % 1000 - 500) / 1000 * 3);
  const TRegressionView shiftedNine = CalculateRegression(Table(shifted), rtPolynomial, 9);
  ASSERT_TRUE(shiftedNine.CanAdd) << shiftedNine.SquareLabel;
  EXPECT_NE(shiftedNine.Formula.find(")*(x-60.5)^9-"), std::string::npos) << shiftedNine.Formula;
  EXPECT_LE(shiftedNine.Formula.size(), MaxFormulaLength);
  // Y that varies in its last digits only: no formula evaluated to the engine's twelve digits shows it.
  const TRegressionView flat =
      CalculateRegression(Table({{1, 1000000}, {2, 1000000.000001L}, {3, 1000000.000003L}}), rtLinear, 2);
  EXPECT_EQ(flat.SquareLabel, FormulaNotCloseText);
  EXPECT_FALSE(flat.CanAdd);
  // The message has its translation.
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  EXPECT_NE(translator.Translate(FormulaNotCloseText), FormulaNotCloseText);
}

// The document's table of measured values (nine points): Best Fit Curve passes through them with the
// polynomial of degree 8, R^2 = 1, its formula on the points.
TEST(Regression, SeveralKindsDocumentBestFit) {
  TDocumentData document;
  ASSERT_EQ(ReadDocumentFile(curvella::test::DataDir() + "/documents/SeveralKinds.cvg", document),
            TDocReadStatus::Ok);
  const auto table = std::find_if(document.Graphs.begin(), document.Graphs.end(),
                                  [](const TGraphRecord& graph) { return graph.Kind == gkTable; });
  ASSERT_NE(table, document.Graphs.end());
  const TRegressionView view = CalculateRegression(*table, rtBestFit, 2);
  ASSERT_TRUE(view.CanAdd) << view.SquareLabel;
  EXPECT_EQ(view.Fit.Type, rtPolynomial);
  EXPECT_EQ(view.Fit.Degree, 8);
  EXPECT_EQ(view.RSquaredLabel, "R^2=1");
  // Nine distinct X and degree 8: the exact fit is the table itself.
  std::vector<TExactRow> rows;
  for (const TTablePoint& p : table->TablePoints)
    if (IsUsableValue(p.X) && IsUsableValue(p.Y)) rows.push_back({p.X, p.Y, p.Y});
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_LE(FormulaMiss(view.Formula, rows), 1E-6L) << view.Formula;
}

// Faulty tables get a message or a formula that draws, never a text that is no number, and the table is
// left as it was.
TEST(Regression, FaultyTablesGiveAMessageOrAFormula) {
  struct Case {
    const char* name;
    std::vector<std::pair<Extended, Extended>> points;
    int type;
    const char* message;  // empty: a formula that draws the line y = 2 x / 1E300 + 1 or y = 3 x + 5
    Extended slope;
  };
  const Extended inf = Infinity;
  const Case cases[] = {
      {"empty cells are left out", {{1, 5 + 3}, {inf, 7}, {2, inf}, {3, 14}, {4, 17}}, rtLinear, "", 3},
      {"a cell of -infinity",
       {{1, 8}, {2, -inf}, {3, 14}},
       rtLinear,
       "Error data for this regression type",
       0},
      {"an X of -infinity",
       {{1, 8}, {-inf, 11}, {3, 14}},
       rtPolynomial,
       "Error data for this regression type",
       0},
      {"X of 1E300", {{1E300L, 3}, {2E300L, 5}, {3E300L, 7}}, rtLinear, "", 2E-300L},
      {"X of 1E300, best fit", {{1E300L, 3}, {2E300L, 5}, {3E300L, 7}}, rtBestFit, "", 2E-300L},
      {"Y of 1E-300", {{1, 1E-300L}, {2, 3E-300L}, {3, 2E-300L}}, rtLinear, FormulaNotCloseText, 0},
      {"Y of 1E-300, best fit",
       {{1, 1E-300L}, {2, 3E-300L}, {3, 2E-300L}},
       rtBestFit,
       FormulaNotCloseText,
       0},
      {"all X equal", {{2, 1}, {2, 3}, {2, 5}}, rtBestFit, "Not enough numbers for regression", 0},
  };
  for (const Case& c : cases) {
    const TGraphRecord table = Table(c.points);
    const TGraphRecord before = table;
    const TRegressionView view = CalculateRegression(table, c.type, 2);
    EXPECT_EQ(view.SquareLabel.find("NAN"), std::string::npos) << c.name;
    EXPECT_EQ(view.Formula.find("INF"), std::string::npos) << c.name;
    EXPECT_EQ(view.Formula.find("NAN"), std::string::npos) << c.name;
    EXPECT_EQ(std::memcmp(&before.TablePoints, &table.TablePoints, sizeof before.TablePoints), 0) << c.name;
    if (*c.message) {
      EXPECT_EQ(view.SquareLabel, c.message) << c.name;
      EXPECT_FALSE(view.CanAdd) << c.name;
      continue;
    }
    ASSERT_TRUE(view.CanAdd) << c.name << ": " << view.SquareLabel;
    std::vector<TExactRow> rows;
    const Extended intercept = c.slope == 3 ? 5 : 1;
    for (const auto& [x, y] : c.points)
      if (IsUsableValue(x) && IsUsableValue(y)) rows.push_back({x, y, c.slope * x + intercept});
    EXPECT_LE(FormulaMiss(view.Formula, rows), 1E-6L) << c.name << ": " << view.Formula;
  }
  // 2000 rows of one Y that no text holds exactly: the constant, written to a millionth of itself (the
  // engine's twelve digits could not meet a tolerance of 0), and no spread.
  std::vector<std::pair<Extended, Extended>> level;
  for (int i = 0; i < TablePointCount; ++i) level.emplace_back(1990 + i * 0.01L, 100 / 3.0L);
  for (const int type : {rtLinear, rtPolynomial, rtBestFit}) {
    const TRegressionView view = CalculateRegression(Table(level), type, 9);
    ASSERT_TRUE(view.CanAdd) << type << ": " << view.SquareLabel;
    EXPECT_EQ(view.RSquaredLabel, "R^2=Error") << type;
    std::vector<TExactRow> rows;
    for (const auto& [x, y] : level) rows.push_back({x, y, y});
    TFormulaFunction function(view.Formula, "x");
    for (const TExactRow& row : rows) {
      Extended value = 0;
      ASSERT_TRUE(function.Evaluate(row.X, value)) << view.Formula;
      EXPECT_NEAR(static_cast<double>(value), 100 / 3.0, 100 / 3.0 * 1E-6) << type << ": " << view.Formula;
    }
  }
}

// The best fit chooses by the R^2 of the fits themselves, which never exceeds 1, and keeps the earlier
// candidate on ties: data on a parabola is the parabola of degree 2, not a higher degree that fits it as
// well up to rounding.
TEST(Regression, BestFitChoosesByTheFitItself) {
  std::vector<std::pair<Extended, Extended>> parabola;
  for (int x = 1990; x <= 2012; ++x) parabola.emplace_back(x, 0.5L * (x - 2001) * (x - 2001) - 3);
  const TRegressionView view = CalculateRegression(Table(parabola), rtBestFit, 2);
  EXPECT_EQ(view.Fit.Type, rtPolynomial);
  EXPECT_EQ(view.Fit.Degree, 2);
  EXPECT_EQ(view.RSquaredLabel, "R^2=1");
  const TTableRows points = CopySortedTable(Table(parabola));
  for (int type = rtLinear; type <= rtPolynomial; ++type) {
    for (int degree = MinPolynomPower; degree <= (type == rtPolynomial ? MaxPolynomPower : MinPolynomPower);
         ++degree) {
      TRegressionFit fit;
      fit.Type = type;
      fit.Degree = degree;
      if (!SolveRegression(points, fit)) continue;
      EXPECT_LE(FitRSquared(points, fit), 1) << type << " " << degree;
      if (type == rtPolynomial) EXPECT_EQ(FitRSquared(points, fit), 1) << degree;
    }
  }
}

// Y of one value has no spread, although the mean of such values, rounded at every step, may differ
// from the value: every type and point count shows "R^2=Error".
TEST(Regression, ConstantYHasNoSpreadForEveryTypeAndCount) {
  const Extended values[] = {0.1L, 0.3L, 0.7L, 2.2L, 123.456L, 1E-5L};
  int fits = 0;
  for (const Extended y : values) {
    for (int count = 2; count <= 40; ++count) {
      std::vector<std::pair<Extended, Extended>> points;
      for (int x = 1; x <= count; ++x) points.emplace_back(x, y);
      const TGraphRecord table = Table(points);
      for (int type = rtLinear; type <= rtBestFit; ++type) {
        for (int power = MinPolynomPower; power <= (type == rtPolynomial ? MaxPolynomPower : MinPolynomPower);
             ++power) {
          const TRegressionView view = CalculateRegression(table, type, power);
          if (!view.CanAdd) continue;  // a polynomial whose pivots vanish: no fit at all
          ++fits;
          EXPECT_EQ(view.RSquaredLabel, "R^2=Error")
              << "Y=" << static_cast<double>(y) << " count " << count << " type " << type << " power "
              << power << ": " << view.Formula;
        }
      }
    }
  }
  // Nearly all of them are fits.
  EXPECT_GT(fits, 3000);
  const TRegressionView hyperbola = CalculateRegression(Table({{1, 2.2L},
                                                               {2, 2.2L},
                                                               {3, 2.2L},
                                                               {4, 2.2L},
                                                               {5, 2.2L},
                                                               {6, 2.2L},
                                                               {7, 2.2L},
                                                               {8, 2.2L},
                                                               {9, 2.2L},
                                                               {10, 2.2L}}),
                                                        rtHyperbolic, 2);
  EXPECT_EQ(hyperbola.RSquaredLabel, "R^2=Error");
}

// The points of a list in the help page's text, "(1, 2.1), (2, 3.9)" or "1990 67.515, 1991 71.21".
std::vector<std::pair<Extended, Extended>> HelpPoints(const std::string& text) {
  std::string list = text;
  for (char& c : list)
    if (c == '(' || c == ')' || c == ',' || c == '\n') c = ' ';
  std::istringstream words(list);
  std::vector<std::pair<Extended, Extended>> points;
  for (std::string x, y; words >> x >> y;) points.emplace_back(std::stold(x), std::stold(y));
  return points;
}

// The text between two marks, from `from` on; empty when they are not there.
std::string Between(const std::string& page, const std::string& open, const std::string& close,
                    std::size_t from = 0) {
  const std::size_t start = page.find(open, from);
  if (start == std::string::npos) return std::string();
  const std::size_t end = page.find(close, start + open.size());
  return end == std::string::npos ? std::string()
                                  : page.substr(start + open.size(), end - start - open.size());
}

// The help page's examples show what the program computes for their data: each formula in a <code> of
// the page, the labels that follow it (in the same table row, or before the next formula) those the
// program shows. The data are read from the page itself.
TEST(Regression, HelpPageExamplesAreWhatTheProgramComputes) {
  std::ifstream in(curvella::test::DataDir() + "/../../help/Dialogs/Regression.htm");
  ASSERT_TRUE(in);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t line = page.find("Example: a line through measured values");
  const std::size_t years = page.find("Example: a polynomial over years");
  const std::size_t exact = page.find("Example: values on a polynomial");
  ASSERT_NE(line, std::string::npos);
  ASSERT_NE(years, std::string::npos);
  ASSERT_NE(exact, std::string::npos);
  const auto five = HelpPoints(Between(page, "with the points", ":", line));
  const auto growth = HelpPoints(Between(page, "<p>The points", "grow like", line));
  const auto measured = HelpPoints(Between(page, "<samp>", "</samp>", years));
  const auto daily = HelpPoints(Between(page, "<samp>", "</samp>", exact));
  ASSERT_EQ(five.size(), 5u);
  ASSERT_EQ(growth.size(), 5u);
  ASSERT_EQ(measured.size(), 23u);
  ASSERT_EQ(daily.size(), 30u);
  struct Case {
    const char* name;
    const std::vector<std::pair<Extended, Extended>>& points;
    std::size_t example;
    int type;
    int power;
    bool deviation;  // the page shows the deviation
    bool rSquared;   // and R^2
  };
  const Case cases[] = {
      {"linear", five, line, rtLinear, 2, true, true},
      {"power", five, line, rtPower, 2, true, true},
      {"polynomial, n=2", five, line, rtPolynomial, 2, true, true},
      {"best fit", five, line, rtBestFit, 2, false, true},
      {"exponential", growth, line, rtExponential, 2, false, true},
      {"years, n=5", measured, years, rtPolynomial, 5, true, true},
      {"years, n=7", measured, years, rtPolynomial, 7, true, true},
      {"Julian days, n=5", daily, exact, rtPolynomial, 5, true, true},
      {"Julian days, n=2", daily, exact, rtPolynomial, 2, false, false},
      {"Julian days, best fit", daily, exact, rtBestFit, 2, false, false},
  };
  for (const Case& c : cases) {
    const TRegressionView view = CalculateRegression(Table(c.points), c.type, c.power);
    const std::string code = "<code>" + view.Formula + "</code>";
    const std::size_t at = page.find(code, c.example);
    ASSERT_NE(at, std::string::npos) << c.name << ": " << view.Formula;
    // What the page says of the formula: up to the end of its table row, or to the next formula.
    const std::size_t next = std::min(page.find("</tr>", at), page.find("<code>", at + code.size()));
    const std::string said = page.substr(at + code.size(), next - at - code.size());
    if (c.deviation) EXPECT_NE(said.find(view.SquareLabel), std::string::npos) << c.name << ": " << said;
    if (c.rSquared) EXPECT_NE(said.find(view.RSquaredLabel), std::string::npos) << c.name << ": " << said;
  }
}

TEST(Regression, PowerFieldAndRecord) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {{"2", true},   {"9", true},  {" 5 ", true}, {"1", false},
                        {"10", false}, {"x", false}, {"", false}};
  for (const Case& c : cases) {
    int power = 0;
    EXPECT_EQ(ReadPolynomPower(c.text, power), c.ok) << c.text;
  }
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  const TGraphRecord record = MakeRegressionRecord("2*x+1", settings);
  EXPECT_EQ(record.Kind, gkYFromX);
  EXPECT_EQ(record.YFromX.Formula, "2*x+1");
  EXPECT_EQ(record.YFromX.StepsNum, settings.YFromXDefaults.StepsNum);
}

}  // namespace
