// Regression: the seven model families and the best fit, their formula texts, deviation and R^2, and
// the faults of the data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calculus/Regress.h"
#include "tests/calculus/CalcTestSupport.h"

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
      EXPECT_LT(std::fabs(LabelDeviation(view)), 1E-15L) << c.name << ": " << view.SquareLabel;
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
  // Exponential data whose factor is too small to show (about 1E-261): the exponential candidates
  // predict 0 and have no finite R^2; they are passed over.
  std::vector<std::pair<Extended, Extended>> tiny;
  for (int x = 500; x <= 520; x += 10) tiny.emplace_back(x, std::exp(static_cast<Extended>(x) - 600));
  const TRegressionView skipped = CalculateRegression(Table(tiny), rtBestFit, 2);
  EXPECT_NE(skipped.Fit.Type, rtExponential);
  EXPECT_NE(skipped.Fit.Type, rtExponential2);
  EXPECT_NE(skipped.RSquaredLabel, "R^2=Error");
  EXPECT_EQ(CalculateRegression(Table({{1, 2}}), rtBestFit, 2).SquareLabel,
            "Not enough numbers for regression");
}

// Coefficients that overflow or come out as no number are no fit, whatever the type: the formula would
// not compile and its statistics would mean nothing.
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

// The best fit never chooses a candidate whose R^2 shows as "Error", however large the number behind it.
TEST(Regression, BestFitPassesOverRSquaredShownAsError) {
  // y = exp(20000 - 10x) as the table shows it, x = 2000..2006. The exponential candidates overflow; the
  // polynomials of degree 3 to 6 fit the ill-conditioned normal equations so badly that their R^2 comes
  // out far above 1 (degree 6: 1187270.9).
  const TGraphRecord steep = Table({{2000, 1},
                                    {2001, 4.539993E-5L},
                                    {2002, 2.0611536E-9L},
                                    {2003, 9.357623E-14L},
                                    {2004, 4.2483543E-18L},
                                    {2005, 1.9287498E-22L},
                                    {2006, 8.7565108E-27L}});
  for (const int power : {3, 6}) {
    const TRegressionView wild = CalculateRegression(steep, rtPolynomial, power);
    EXPECT_EQ(wild.Fit.Degree, power);
    EXPECT_EQ(wild.RSquaredLabel, "R^2=Error") << power;
  }
  const TRegressionView best = CalculateRegression(steep, rtBestFit, 2);
  EXPECT_EQ(best.Fit.Type, rtPolynomial);
  EXPECT_EQ(best.Fit.Degree, 2);
  EXPECT_EQ(best.Formula, "0.0595238*x^2-238.5593336*x+239024.3841598");
  EXPECT_EQ(best.RSquaredLabel, "R^2=0.9186565");
  EXPECT_TRUE(best.CanAdd);
  // Y = 0.1 everywhere has no spread for any candidate: the first, the line, stays.
  std::vector<std::pair<Extended, Extended>> flat;
  for (int x = 1; x <= 8; ++x) flat.emplace_back(x, 0.1L);
  const TRegressionView level = CalculateRegression(Table(flat), rtBestFit, 2);
  EXPECT_EQ(level.Fit.Type, rtLinear);
  EXPECT_EQ(level.Formula, "0*x+0.1");
  EXPECT_EQ(level.RSquaredLabel, "R^2=Error");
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
