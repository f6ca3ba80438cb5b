// The evaluator: every operation's results, domain rules and error codes, the depth measure, refused
// lists, and the number helpers.
#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>

#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"

namespace evaluator_test {

// Non-finite inputs for the table and the loops below. A NaN never equals itself, so every
// comparison that may meet one also accepts two NaNs through std::isnan.
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// The postfix list of a formula in x, wrapped in brackets as every caller does.
std::unique_ptr<TStackList> Compile(const std::string& formula) {
  // The formula is lexed with "x" as its only variable name, then turned from infix into postfix
  // order. Both stages report through the same error byte.
  TLexAnalysator lex;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.Analyze("(" + formula + ")", "x", infix, error);
  // EXPECT rather than ASSERT lets the function go on, so the caller still receives the
  // transform's output and its own checks still report.
  EXPECT_EQ(error, 0) << formula;
  std::unique_ptr<TStackList> postfix;
  // The infix list is moved in and is not touched again here.
  TExpTransformator().Transform(std::move(infix), postfix, error);
  EXPECT_EQ(error, 0) << formula;
  return postfix;
}

// One row of the table. y is read only by the two-variable calculator, and an error of 0 means the
// row expects success.
struct EvalCase {
  const char* formula;
  Extended x, y;
  Extended expected;  // compared after NormalizeNumber; ignored when error is nonzero
  int error;
};

// gtest finds this overload by argument-dependent lookup in this namespace and uses it to name a
// failing row. The expected value and error code are left out of the printout.
void PrintTo(const EvalCase& c, std::ostream* out) {
  *out << '"' << c.formula << "\" x=" << static_cast<double>(c.x) << " y=" << static_cast<double>(c.y);
}

// The fixture is empty. Each row given to INSTANTIATE_TEST_SUITE_P below becomes one run of
// Evaluates.
class EvalTable : public testing::TestWithParam<EvalCase> {};

// The postfix list of a formula in x and y.
std::unique_ptr<TStackList> Compile2(const std::string& formula) {
  // Same two stages as Compile, but with a lexer and transformator that know both "x" and "y".
  TLexAnalysator2Var lex;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.Analyze("(" + formula + ")", "x", "y", infix, error);
  EXPECT_EQ(error, 0) << formula;
  std::unique_ptr<TStackList> postfix;
  TExpTransformator2Var().Transform(std::move(infix), postfix, error);
  EXPECT_EQ(error, 0) << formula;
  return postfix;
}

void ExpectResult(const EvalCase& c, Extended value, Byte error, const char* calculator) {
  // The codes must match exactly. The value is compared only when both sides report success,
  // because this EXPECT already flags any difference in the codes.
  EXPECT_EQ(error, c.error) << calculator;
  if (c.error != 0 || error != 0) return;
  // The expected value is normalized first, so rows can give exact library values such as
  // std::exp(999.0L) and still be compared with ==.
  const Extended expected = NormalizeNumber(c.expected);
  EXPECT_TRUE(value == expected || (std::isnan(value) && std::isnan(expected)))
      << calculator << ": " << static_cast<double>(value) << " instead of " << static_cast<double>(expected);
  // A zero result must carry a positive sign. -0 == 0 holds, so only signbit tells them apart;
  // "x-1" at 1+2^-60 is such a case.
  EXPECT_FALSE(std::signbit(value) && value == 0) << calculator << ": negative zero";
}

// Every case runs through the two-variable calculator, and through the one-variable calculator when
// it does not use y.
TEST_P(EvalTable, Evaluates) {
  const EvalCase& c = GetParam();
  auto list2 = Compile2(c.formula);
  TCalculator2Var calculator2(*list2);
  ASSERT_EQ(calculator2.ConstructionError(), 0);
  // 99 is not a code any row expects, so a Calculate that leaves the byte untouched cannot pass by
  // accident.
  Byte error = 99;
  const Extended value2 = calculator2.Calculate(*list2, error, c.x, c.y);
  ExpectResult(c, value2, error, "two variables");
  // The calculator stays usable after a failure: the same call gives the same answer.
  Byte again = 99;
  // A second call on the same calculator and list must give the same code, even after a failure.
  const Extended second = calculator2.Calculate(*list2, again, c.x, c.y);
  EXPECT_EQ(again, error);
  // NaN results are skipped here because NaN != NaN would fail even when both calls agree.
  if (error == 0 && !std::isnan(value2)) EXPECT_EQ(second, value2);

  bool usesFirst = false, usesSecond = false;
  // FindVariables reports which variables the postfix list reads. Formulas that read y are not run
  // through the one-variable lexer, which knows only "x".
  TCalculator2Var::FindVariables(*list2, usesFirst, usesSecond);
  if (usesSecond) return;
  auto list = Compile(c.formula);
  TCalculator calculator(*list);
  ASSERT_EQ(calculator.ConstructionError(), 0);
  // The one-variable result is checked against the same row and the same expected code.
  const Extended value = calculator.Calculate(*list, error, c.x);
  ExpectResult(c, value, error, "one variable");
}

// Long double pi, used for the expected values of the inverse trigonometric rows.
constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Each row is formula, x, y, expected value, expected code. The hex literals show the cleaning of
// sums: "x-1" at 1+2^-60 must give 0, while at 1+2^-40 it must give 2^-40. The first difference is
// too small beside the operands to survive, the second survives. Rows with codes 7 or 8 check only
// the code. 1E600 passes through "x" unchanged, but "x*x" at 1E300 fails.
INSTANTIATE_TEST_SUITE_P(
    Operations, EvalTable,
    testing::Values(
        // zero-cleaning of sums and differences
        EvalCase{"0.1+0.2-0.3", 0, 0, 0, 0}, EvalCase{"x+0", 1E-60L, 0, 1E-60L, 0},
        EvalCase{"0+x", 1E-60L, 0, 1E-60L, 0}, EvalCase{"x-1", 1 + 0x1p-60L, 0, 0, 0},
        EvalCase{"x-1", 1 + 0x1p-40L, 0, 0x1p-40L, 0}, EvalCase{"1-x", 1 + 0x1p-60L, 0, 0, 0},
        // powers
        EvalCase{"(-8)^3", 0, 0, -512, 0}, EvalCase{"(-8)^2", 0, 0, 64, 0}, EvalCase{"(-2)^0.5", 0, 0, 0, 8},
        EvalCase{"0^0", 0, 0, 0, 8}, EvalCase{"0^(-1)", 0, 0, 0, 8}, EvalCase{"0^2", 0, 0, 0, 0},
        EvalCase{"10^400", 0, 0, 1E400L, 0}, EvalCase{"10^500", 0, 0, 0, 7},
        EvalCase{"10^(-500)", 0, 0, 0, 0}, EvalCase{"(-10)^(-501)", 0, 0, 0, 0},
        EvalCase{"(-10)^501", 0, 0, 0, 7}, EvalCase{"x^0.5", -4, 0, 0, 8}, EvalCase{"(-32)^0.2", 0, 0, -2, 0},
        EvalCase{"(-8)^(-1)", 0, 0, -0.125L, 0}, EvalCase{"x^0", -3, 0, 1, 0},
        EvalCase{"2^3^2", 0, 0, 512, 0}, EvalCase{"-x^2", 3, 0, -9, 0}, EvalCase{"x^2", -3, 0, 9, 0},
        // exponential and logarithms
        EvalCase{"exp(999)", 0, 0, std::exp(999.0L), 0}, EvalCase{"exp(1000)", 0, 0, 0, 7},
        EvalCase{"exp(-1000)", 0, 0, 0, 0}, EvalCase{"exp(900)*exp(900)", 0, 0, 0, 8},
        EvalCase{"sqrt(-1)", 0, 0, 0, 8}, EvalCase{"sqrt(x)", 2, 0, std::sqrt(2.0L), 0},
        EvalCase{"ln(0)", 0, 0, 0, 8}, EvalCase{"lg(0)", 0, 0, 0, 8}, EvalCase{"ln(x)", -1, 0, 0, 8},
        EvalCase{"lg(1000)", 0, 0, 3, 0}, EvalCase{"ln(x)", 10, 0, std::log(10.0L), 0},
        // division and the trigonometric functions
        EvalCase{"1/0", 0, 0, 0, 7}, EvalCase{"x/(x-x)", 5, 0, 0, 7}, EvalCase{"cot(0)", 0, 0, 0, 7},
        EvalCase{"tan(0)", 0, 0, 0, 0}, EvalCase{"tan(x)", 1, 0, std::sin(1.0L) / std::cos(1.0L), 0},
        EvalCase{"sin(x)", 1E19L, 0, 0, 0}, EvalCase{"cos(x)", -1E19L, 0, 0, 0},
        EvalCase{"tan(x)", 1E19L, 0, 0, 7}, EvalCase{"sin(x)", 9E18L, 0, std::sin(9E18L), 0},
        EvalCase{"cos(pi)", 0, 0, -1, 0}, EvalCase{"asin(1)", 0, 0, kPi / 2, 0},
        EvalCase{"acos(-1)", 0, 0, kPi, 0}, EvalCase{"acos(1)", 0, 0, 0, 0},
        EvalCase{"asin(-1)", 0, 0, -kPi / 2, 0}, EvalCase{"asin(1.0000001)", 0, 0, 0, 7},
        EvalCase{"acos(x)", 0.5L, 0, std::acos(0.5L), 0}, EvalCase{"atan(x)", 1, 0, kPi / 4, 0},
        // hyperbolic functions and their inverses
        EvalCase{"coth(0)", 0, 0, 0, 7}, EvalCase{"sinh(1000)", 0, 0, 0, 7},
        EvalCase{"cosh(-1000)", 0, 0, 0, 7}, EvalCase{"tanh(999)", 0, 0, 1, 0},
        EvalCase{"sinh(x)", 1, 0, std::sinh(1.0L), 0}, EvalCase{"cosh(x)", 1, 0, std::cosh(1.0L), 0},
        EvalCase{"coth(x)", 1, 0, 1 / std::tanh(1.0L), 0}, EvalCase{"asinh(x)", 1, 0, std::asinh(1.0L), 0},
        EvalCase{"asinh(x)", -1E10L, 0, std::asinh(-1E10L), 0},
        EvalCase{"asinh(x)", -5, 0, std::asinh(-5.0L), 0}, EvalCase{"acosh(1)", 0, 0, 0, 0},
        EvalCase{"acosh(x)", 0.5L, 0, 0, 7}, EvalCase{"acosh(x)", -2, 0, 0, 7},
        EvalCase{"acosh(x)", 2, 0, std::acosh(2.0L), 0}, EvalCase{"atanh(1)", 0, 0, 0, 7},
        EvalCase{"atanh(-1)", 0, 0, 0, 7}, EvalCase{"atanh(x)", 0.5L, 0, std::atanh(0.5L), 0},
        EvalCase{"acoth(1)", 0, 0, 0, 7}, EvalCase{"acoth(x)", 0.5L, 0, 0, 7},
        EvalCase{"acoth(x)", 2, 0, std::atanh(0.5L), 0},
        // near 0: the true value rounded to 12 digits
        EvalCase{"sinh(x)", 1E-10L, 0, 1E-10L, 0}, EvalCase{"sinh(x)", -1E-30L, 0, -1E-30L, 0},
        EvalCase{"sinh(x)", 1E-3L, 0, 1.00000016667E-3L, 0}, EvalCase{"tanh(x)", 1E-10L, 0, 1E-10L, 0},
        EvalCase{"tanh(x)", -1E-3L, 0, -9.99999666667E-4L, 0}, EvalCase{"coth(x)", 1E-10L, 0, 1E10L, 0},
        EvalCase{"coth(x)", -1E-30L, 0, -1E30L, 0}, EvalCase{"coth(x)", 1E-60L, 0, 0, 7},
        EvalCase{"asinh(x)", 1E-10L, 0, 1E-10L, 0}, EvalCase{"asinh(x)", -1E-3L, 0, -9.99999833333E-4L, 0},
        EvalCase{"atanh(x)", 1E-10L, 0, 1E-10L, 0}, EvalCase{"atanh(x)", 1E-3L, 0, 1.00000033333E-3L, 0},
        // rounding functions
        EvalCase{"int(-2.5)", 0, 0, -3, 0}, EvalCase{"frac(-2.5)", 0, 0, 0.5L, 0},
        EvalCase{"round(-2.5)", 0, 0, -3, 0}, EvalCase{"round(2.5)", 0, 0, 3, 0},
        EvalCase{"sign(0)", 0, 0, 0, 0}, EvalCase{"sign(x)", -0.1L, 0, -1, 0},
        EvalCase{"int(x)", 1E30L, 0, 1E30L, 0}, EvalCase{"frac(x)", 3, 0, 0, 0},
        EvalCase{"abs(x)", -2, 0, 2, 0},
        // truth values
        EvalCase{"0.5 and 2", 0, 0, 1, 0}, EvalCase{"not(0)", 0, 0, 1, 0}, EvalCase{"not -1", 0, 0, 1, 0},
        EvalCase{"0.5 xor 2", 0, 0, 0, 0}, EvalCase{"0 or x", -1, 0, 0, 0}, EvalCase{"x<1", 1, 0, 0, 0},
        EvalCase{"x<=1", 1, 0, 1, 0}, EvalCase{"x>=1", 1, 0, 1, 0}, EvalCase{"x>1", 1, 0, 0, 0},
        EvalCase{"x=1", 1, 0, 1, 0}, EvalCase{"x<>1", 1, 0, 0, 0}, EvalCase{"x^2+1>2x", 1, 0, 0, 0},
        // results beyond 1E500 and values the processor cannot compute
        EvalCase{"x*x", 1E300L, 0, 0, 8}, EvalCase{"x", 1E600L, 0, 1E600L, 0}, EvalCase{"x+1", kNaN, 0, 0, 8},
        EvalCase{"x>0", kNaN, 0, 0, 8}, EvalCase{"x", kNaN, 0, kNaN, 0}, EvalCase{"x-x", kInf, 0, 0, 8},
        EvalCase{"sin(x)", kInf, 0, 0, 8}, EvalCase{"x*0", kInf, 0, 0, 8}, EvalCase{"x>0", kInf, 0, 1, 0},
        EvalCase{"1^x", kInf, 0, 0, 8}, EvalCase{"x^0", kInf, 0, 0, 8}, EvalCase{"x^(-1)", kInf, 0, 0, 0},
        EvalCase{"x^2", kInf, 0, 0, 7}, EvalCase{"asin(x)", kInf, 0, 0, 7},
        EvalCase{"acos(x)", -kInf, 0, 0, 7}, EvalCase{"asin(x)", 1E3000L, 0, 0, 8},
        // two variables
        EvalCase{"x+1", 2, 99, 3, 0}, EvalCase{"x^2+y^2<4", 1, 1, 1, 0}, EvalCase{"x^2+y^2<4", 2, 1, 0, 0},
        EvalCase{"y/x", 0, 1, 0, 7}, EvalCase{"xy", 3, -2, -6, 0}, EvalCase{"2xy+y", 1, 2, 6, 0},
        EvalCase{"y^x", -2, 0, 0, 8}, EvalCase{"x-y", 1, 1 + 0x1p-60L, 0, 0},
        EvalCase{"sqrt(y)", 5, -1, 0, 8}, EvalCase{"y<sin(x)", 1, 0.5L, 1, 0}, EvalCase{"x+y", 2, kNaN, 0, 8},
        // results are rounded to 12 significant digits
        EvalCase{"1/3", 0, 0, 0.333333333333L, 0}, EvalCase{"2x^3-4x^2+x-7", 1.5L, 0, -7.75L, 0}));

// The evaluation token by token with Operation, as a plain stack machine does it, against the
// compiled program.
Extended Interpret(const TStackList& list, Byte& error, Extended x) {
  // A plain value stack. Its peak size is what Capacity measures for the compiled calculator.
  std::vector<Extended> stack;
  // Tokens() puts the most recently pushed token last, and that token is evaluated first. The walk
  // therefore runs from the end of the vector back to index 0.
  const std::vector<TToken>& tokens = list.Tokens();
  // The test-then-decrement form gives the body indices size-1 down to 0 and ends without the
  // unsigned index wrapping. For example, three tokens give i = 2, 1, 0.
  for (std::size_t i = tokens.size(); i-- > 0;) {
    const TToken& token = tokens[i];
    if (token.kind == tkNumber) {
      stack.push_back(token.value);
    } else if (token.kind == tkVariable1) {
      stack.push_back(x);
    } else {
      // Every token that is neither a number nor x takes its right operand from the top.
      // One-operand kinds, such as functions and unary minus, get a left operand of 0, as
      // Operation expects.
      const Extended right = stack.back();
      stack.pop_back();
      Extended left = 0;
      if (IsBinaryOperatorKind(token.kind)) {
        // Binary operators also pop the value pushed before the right operand, which is their left
        // operand.
        left = stack.back();
        stack.pop_back();
      }
      stack.push_back(TCalculator::Operation(token.kind, error, left, right));
      // The walk stops at the first nonzero code and returns 0. Later tokens are not evaluated, so
      // the compiled program must report the same first failure.
      if (error != 0) return 0;
    }
  }
  // Set explicitly because a list with no operator, such as plain "x", never calls Operation,
  // which is what writes the code.
  error = 0;
  // The compiled calculator's result is compared exactly with this value, so both must be
  // normalized the same way.
  return NormalizeNumber(stack.back());
}

TEST(Calculator, CompiledProgramAgreesWithTheTokenWalk) {
  // The formulas mix every operation with right-associative powers, negative bases, divisions that
  // fail only at some x, long chains and deep nesting.
  const char* formulas[] = {
      "2x^3-4x^2+x-7",
      "sin(x)*exp(-x^2/10)",
      "sqrt(abs(x))+ln(x^2+1)",
      "x^x",
      "x^(1/3)",
      "(x-1)^(-2)",
      "x^2.5-x^0.5",
      "2^x",
      "(-2)^x",
      "x^x^0.5",
      "1/x+1/(x-1)-1/(x+1)",
      "x+1/0",
      "1/0+x",
      "x-x+x*0",
      "tan(x)+cot(x)",
      "asin(x/10)+acos(x/10)+atan(x)",
      "sinh(x)+cosh(x)-tanh(x)*coth(x)",
      "asinh(x)+acosh(x)+atanh(x/10)+acoth(x)",
      "int(x)+frac(x)+round(x)+sign(x)",
      "lg(x)+ln(x)",
      "x<1 and x>-1 or not x=0 xor x<>2",
      "(x<=2)+(x>=3)",
      "-x^2+(-x)",
      "exp(x)*exp(x)*exp(x)",
      "((((((x+1)*x-2)/3+x)*(x-4)+5)/(x+6)-x)*((x+7)/(x*x+8))+(x-9)*(x+10))/((x+11)-x/12)",
      "x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x*x",
      "2*3+x*(4-5)/(6-6+1)",
      "(x+1)-(x+1)+(x-x)",
      "sqrt(x)*sqrt(x)-x",
      "exp(ln(x))-x",
      "x/3*3-x",
      "pi*x-x*pi",
      "cos(x)^2+sin(x)^2"};
  // The inputs cover zero, tiny and huge magnitudes, 1E600, infinity, NaN, and 1+2^-62, which sits
  // next to 1 where differences get cleaned.
  const Extended values[] = {0,        1,           -1,
                             2,        -2,          0.5L,
                             -0.5L,    3,           -3,
                             10,       -10,         1E-30L,
                             1E-60L,   -1E-60L,     1E30L,
                             -1E30L,   1E300L,      1E19L,
                             1000,     -1000,       0.1L,
                             1.0L / 3, 12345.678L,  -8,
                             64,       1E600L,      std::numeric_limits<Extended>::infinity(),
                             kNaN,     1 + 0x1p-62L};
  for (const char* formula : formulas) {
    auto list = Compile(formula);
    TCalculator calculator(*list);
    for (const Extended x : values) {
      // Interpret always writes its code, and 99 on the calculator side reveals a call that did
      // not write one.
      Byte expectedError = 99, error = 99;
      const Extended expected = Interpret(*list, expectedError, x);
      const Extended value = calculator.Calculate(*list, error, x);
      // ASSERT ends the test at the first differing code, since the values mean nothing once the
      // codes disagree.
      ASSERT_EQ(error, expectedError) << formula << " at " << static_cast<double>(x);
      if (error == 0)
        EXPECT_TRUE(value == expected || (std::isnan(value) && std::isnan(expected)))
            << formula << " at " << static_cast<double>(x) << ": " << static_cast<double>(value)
            << " instead of " << static_cast<double>(expected);
    }
  }
}

TEST(Calculator, OperationSetsTheCodeFirst) {
  // Starting from a nonzero byte shows that a successful operation writes 0 rather than keeping
  // the old code.
  Byte error = 42;
  EXPECT_EQ(TCalculator::Operation(tkPlus, error, 1, 2), 3);
  EXPECT_EQ(error, 0);
  // The next call succeeds and must replace this 7 with 0, so the code reflects only the latest
  // call.
  TCalculator::Operation(tkDivide, error, 1, 0);
  EXPECT_EQ(error, 7);
  // The left argument of a one-operand kind is ignored, and 0 is passed as Interpret does.
  EXPECT_EQ(TCalculator::Operation(tkUnaryMinus, error, 0, 2), -2);
  EXPECT_EQ(error, 0);
  // Kinds that are no operation: brackets, tree-only kinds, unused codes.
  const TTokenKind noOperations[] = {tkNumber, tkOpenBracket, tkEmptyOperand, tkSubtree,
                                     44,       126,           tkVariable1};
  // Each kind in the list must produce code 8, including raw values that name no kind.
  for (TTokenKind kind : noOperations) {
    TCalculator::Operation(kind, error, 1, 2);
    EXPECT_EQ(error, 8) << int(kind);
  }
}

// Near 0 the hyperbolic functions and their inverses give the true value rounded to 12 digits; their
// Taylor series, which converge fast there, are the reference.
TEST(Calculator, HyperbolicFunctionsNearZeroKeepEveryDigit) {
  // Pairs each function name with the first four terms of its Taylor series in x and q.
  struct TFunction {
    const char* name;
    Extended (*series)(Extended x, Extended q);  // q = x * x
  };
  const TFunction functions[] = {
      {"sinh", [](Extended x, Extended q) { return x * (1 + q / 6 + q * q / 120 + q * q * q / 5040); }},
      {"tanh",
       [](Extended x, Extended q) { return x * (1 - q / 3 + 2 * q * q / 15 - 17 * q * q * q / 315); }},
      {"coth", [](Extended x, Extended q) { return 1 / x + x / 3 - x * q / 45 + 2 * x * q * q / 945; }},
      {"asinh",
       [](Extended x, Extended q) { return x * (1 - q / 6 + 3 * q * q / 40 - 5 * q * q * q / 112); }},
      {"atanh", [](Extended x, Extended q) { return x * (1 + q / 3 + q * q / 5 + q * q * q / 7); }},
  };
  // The largest input is 1E-3. There q is 1E-6, so each series' first omitted term is far below
  // the 12 digits kept after normalizing. The signs alternate so odd symmetry is checked too.
  const Extended values[] = {1E-3L,     -2.7E-4L, 3.3E-6L, -1E-7L, 7.77E-9L, 1E-10L,
                             -4.2E-12L, 1E-15L,   2E-20L,  1E-33L, -5E-45L};
  for (const TFunction& f : functions) {
    auto list = Compile(std::string(f.name) + "(x)");
    TCalculator calculator(*list);
    for (const Extended x : values) {
      Byte error = 99;
      const Extended value = calculator.Calculate(*list, error, x);
      ASSERT_EQ(error, 0) << f.name << " at " << static_cast<double>(x);
      // The series value is normalized and then compared exactly, so every one of the 12 digits
      // must match.
      EXPECT_EQ(value, NormalizeNumber(f.series(x, x * x)))
          << f.name << " at " << static_cast<double>(x) << ": " << static_cast<double>(value);
    }
  }
}

// From a magnitude of 0.5 on they are the exponential and logarithm forms, bit for bit.
TEST(Calculator, HyperbolicFunctionsAwayFromZeroUseTheirExponentialForms) {
  // These magnitudes run from 0.5 to 999 with both signs. Equality is exact, so the calculator
  // must use the same expressions in the same order.
  for (const Extended a : {0.5L, -0.5L, 0.75L, 1.0L, -2.5L, 10.0L, -123.0L, 999.0L}) {
    const Extended up = std::exp(a);
    const Extended down = std::exp(-a);
    Byte error = 99;
    EXPECT_EQ(TCalculator::Operation(tkSinh, error, 0, a), (up - down) / 2) << static_cast<double>(a);
    EXPECT_EQ(TCalculator::Operation(tkTanh, error, 0, a), (up - down) / (up + down))
        << static_cast<double>(a);
    EXPECT_EQ(TCalculator::Operation(tkCoth, error, 0, a), (up + down) / (up - down))
        << static_cast<double>(a);
    // The reference asinh is built on |a| and the sign restored afterwards, so a negative input
    // mirrors the positive one bit for bit.
    const Extended m = std::fabs(a);
    const Extended asinh = std::log(m + std::sqrt(m * m + 1));
    EXPECT_EQ(TCalculator::Operation(tkAsinh, error, 0, a), a < 0 ? -asinh : asinh) << static_cast<double>(a);
    // Operation writes its code on every call, so this checks the last of the four calls.
    EXPECT_EQ(error, 0);
  }
  // atanh is defined only strictly inside (-1, 1). The table rows check that 1 and -1 give code 7.
  for (const Extended a : {0.5L, -0.5L, 0.9L, -0.999L}) {
    Byte error = 99;
    EXPECT_EQ(TCalculator::Operation(tkAtanh, error, 0, a), std::log((a + 1) / (1 - a)) / 2)
        << static_cast<double>(a);
    EXPECT_EQ(error, 0);
  }
}

TEST(Calculator, RandomFollowsTheSeed) {
  auto list = Compile("random(x)");
  TCalculator calculator(*list);
  Byte error = 0;
  // Reseeding makes the 50 draws reproducible.
  SetRandomSeed(12345);
  std::vector<Extended> first;
  for (int i = 0; i < 50; ++i) {
    // Each evaluation draws a new value. With x = 10 every draw must lie in [0, 10).
    first.push_back(calculator.Calculate(*list, error, 10));
    ASSERT_EQ(error, 0);
    EXPECT_GE(first.back(), 0);
    EXPECT_LT(first.back(), 10);
  }
  SetRandomSeed(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(calculator.Calculate(*list, error, 10), first[i]);
  // Two different first draws show that the generator is not stuck on one value.
  EXPECT_NE(first[0], first[1]);
}

TEST(Calculator, DepthMeasure) {
  struct Case {
    const char* formula;
    int capacity;
  } cases[] = {{"x", 1}, {"x+1", 2}, {"2^3^2", 3}, {"sin(x)*2", 2}, {"1+(2+(3+(4+x)))", 5}, {"1+2+3+4+x", 2}};
  for (const Case& c : cases) {
    auto list = Compile(c.formula);
    EXPECT_EQ(TCalculator(*list).Capacity(), c.capacity) << c.formula;
  }
}

// Lists no formula produces are refused at construction and never evaluated.
TEST(Calculator, RefusesListsItCannotEvaluate) {
  struct Case {
    const char* name;
    // topFirst[0] is the token evaluated first.
    std::vector<TToken> topFirst;  // tokens in evaluation order
  } cases[] = {
      {"empty", {}},
      {"operator without operands", {{tkVariable1, 0}, {tkPlus, 0}}},
      {"function without operand", {{tkSin, 0}}},
      {"two values left", {{tkNumber, 1}, {tkNumber, 2}}},
      {"unknown kind", {{tkNumber, 1}, {TTokenKind{150}, 0}}},
      {"unknown two-operand kind", {{tkNumber, 1}, {tkNumber, 2}, {TTokenKind{60}, 0}}},
      {"bracket", {{tkNumber, 1}, {tkOpenBracket, 0}}},
      {"second variable", {{tkVariable2, 0}}},
      {"other variable kind", {{TTokenKind{205}, 0}}},
  };
  for (const Case& c : cases) {
    TStackList list;
    // Pushing in reverse makes topFirst[0] the last token pushed, which the evaluator takes first.
    for (auto it = c.topFirst.rbegin(); it != c.topFirst.rend(); ++it) list.Push(it->kind, it->value);
    TCalculator calculator(list);
    // Each case must be refused with the same code, whether operands are missing, values are left
    // over, the kind is unknown, or it is a bracket or a second variable.
    EXPECT_EQ(calculator.ConstructionError(), kMalformedListError) << c.name;
    Byte error = 0;
    // The refused list stays refused on evaluation, and Calculate reports the same code instead of
    // a result.
    calculator.Calculate(list, error, 1);
    EXPECT_EQ(error, kMalformedListError) << c.name;
  }
}

// A different list than the one the calculator was made from is prepared before it is evaluated.
TEST(Calculator, AnotherListIsPreparedAgain) {
  auto first = Compile("x+1");
  auto second = Compile("1+(2+(3+(4+x)))");
  TCalculator calculator(*first);
  Byte error = 0;
  // The calculator was built for "x+1", whose capacity is 2, but the second list needs 5. It must
  // be prepared again and give 1+2+3+4+1 = 11.
  EXPECT_EQ(calculator.Calculate(*second, error, 1), 11);
  EXPECT_EQ(error, 0);
  // Switching back to the first list prepares it again and gives 1+1 = 2.
  EXPECT_EQ(calculator.Calculate(*first, error, 1), 2);
  EXPECT_EQ(error, 0);
}

// ---- number helpers ----

TEST(NumberHelpers, NormalizeNumber) {
  // Twelve significant digits are kept, and a tie at the twelfth digit goes to the even neighbour.
  // 1E-201 becomes 0 while 1.00000000000049E-200 rounds to 1E-200. 1E2001 passes unchanged while
  // 1.23456789012345E1999 is rounded. In the last case, -9.99999999999951E1999 carries over into a
  // new leading digit.
  struct Case {
    Extended x, expected;
  } cases[] = {
      {1.0L / 3, 0.333333333333L},
      {-2.0L / 3, -0.666666666667L},
      {0.1L + 0.2L, 0.3L},
      {123456789012.5L, 123456789012.0L},  // an exact tie goes to the even neighbour
      {123456789013.5L, 123456789014.0L},
      {9.9999999999996E5L, 1E6L},
      {1E-201L, 0},
      {-1E-201L, 0},
      {1.00000000000049E-200L, 1E-200L},
      {0, 0},
      {1E2001L, 1E2001L},  // beyond the range: unchanged
      {1.23456789012345E1999L, 1.23456789012E1999L},
      {-9.99999999999951E1999L, -1E2000L},
      {kInf, kInf},
      {-kInf, -kInf},
      {std::numeric_limits<Extended>::denorm_min(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalizeNumber(c.x), c.expected) << static_cast<double>(c.x);
    // The arithmetic helper and the text-based helper must agree on every case.
    EXPECT_EQ(NormalizeNumberByText(c.x), c.expected) << static_cast<double>(c.x);
  }
  EXPECT_TRUE(std::isnan(NormalizeNumber(kNaN)));
  // A negative value flushed to zero becomes +0, not -0.
  EXPECT_FALSE(std::signbit(NormalizeNumber(-1E-300L)));
}

TEST(NumberHelpers, NormalizeNumberIgnoresTheProcessLocale) {
  // A German numeric locale writes a comma as the decimal separator. setlocale returns null when
  // the locale is not installed, and the checks then run under the current locale.
  const char* previous = setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(NormalizeNumberByText(1.25L), 1.25L);
  EXPECT_EQ(NormalizeNumberByText(2.0L / 3), 0.666666666667L);
  // Resets to "C" only if the switch took place.
  if (previous) setlocale(LC_NUMERIC, "C");
}

TEST(NumberHelpers, RoundHalfAway) {
  struct Case {
    Extended x, expected;
  } cases[] = {{2.5L, 3},
               {-2.5L, -3},
               {2.4999L, 2},
               {-2.4999L, -2},
               {0.5L, 1},
               {-0.5L, -1},
               {0, 0},
               {3, 3},
               {-3, -3},
               {1E30L, 1E30L},
               {0.49999999999999999997L, 0},
               {7.5L, 8},
               {-7.5L, -8},
               {-0.2L, 0}};
  // Halves move away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A value just below a half,
  // or -0.2, still goes to 0.
  for (const Case& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.expected) << static_cast<double>(c.x);
}

// Ties go to the even neighbour, on both sides of zero, and the processor's rounding mode changes
// nothing (a rounding through the mode would send 2.5 to 3 upwards and -1.5 to -1 towards zero).
TEST(NumberHelpers, RoundHalfEvenWhateverTheRoundingMode) {
  struct Case {
    Extended x, expected;
  } cases[] = {{0.5L, 0},
               {1.5L, 2},
               {2.5L, 2},
               {3.5L, 4},
               {-0.5L, 0},
               {-1.5L, -2},
               {-2.5L, -2},
               {-3.5L, -4},
               {2.4999L, 2},
               {-2.4999L, -2},
               {2.6L, 3},
               {-2.6L, -3},
               {std::nextafter(2.5L, 3.0L), 3},
               {std::nextafter(-2.5L, -3.0L), -3},
               {0.49999999999999999997L, 0},
               {-0.2L, 0},
               {7, 7},
               {-7, -7},
               {0x1p62L + 0.5L, 0x1p62L},  // the largest ties: 64 bits of mantissa
               {0x1p62L + 1.5L, 0x1p62L + 2},
               {-0x1p62L - 1.5L, -0x1p62L - 2},
               {1E30L, 1E30L},
               {1E-4000L, 0},
               {std::numeric_limits<Extended>::infinity(), std::numeric_limits<Extended>::infinity()},
               {-std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity()}};
  struct TRestoreMode {
    // The destructor puts back round-to-nearest even when an ASSERT leaves the loop early.
    ~TRestoreMode() { std::fesetround(FE_TONEAREST); }
  } restore;
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    // fesetround returns 0 only when the mode was set. Otherwise the cases would not test that
    // mode.
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const Case& c : cases)
      EXPECT_EQ(RoundHalfEven(c.x), c.expected) << "mode " << mode << ", " << static_cast<double>(c.x);
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<Extended>::quiet_NaN())));
    // The integer form follows the same tie rule: -2.5 gives -2, and 1000001.5 goes up to the even
    // 1000002.
    EXPECT_EQ(RoundHalfEvenInt(-2.5L), -2);
    EXPECT_EQ(RoundHalfEvenInt(1000000.5L), 1000000);
    EXPECT_EQ(RoundHalfEvenInt(1000001.5L), 1000002);
  }
}

TEST(NumberHelpers, RoundMantissa) {
  // The same limits as NormalizeNumber: below them the result is 0, above them the value passes
  // unchanged.
  EXPECT_EQ(RoundMantissa(1E-201L), 0);
  EXPECT_EQ(RoundMantissa(1E2001L), 1E2001L);
  // 0.75 and -96 are exact in binary and come back unchanged.
  EXPECT_EQ(RoundMantissa(0.75L), 0.75L);
  EXPECT_EQ(RoundMantissa(-96), -96);
  // 0.1 + 0.2 and 0.3 differ in their last bits and agree once the mantissas are rounded.
  EXPECT_EQ(RoundMantissa(0.1L + 0.2L), RoundMantissa(0.3L));
  // 1/3 = 0.666... * 2^-1; the mantissa keeps 11 decimals.
  EXPECT_EQ(RoundMantissa(1.0L / 3), 0.66666666667L / 2);
}

TEST(NumberHelpers, Power10) {
  // Small positive exponents must be exact, up to 1E27.
  EXPECT_EQ(Power10(0), 1);
  EXPECT_EQ(Power10(1), 10);
  EXPECT_EQ(Power10(3), 1000);
  EXPECT_EQ(Power10(27), 1E27L);
  EXPECT_EQ(Power10(-2), 1 / 100.0L);
  // Negative and large exponents are checked by ratio to within 1E-17, not for exact equality.
  EXPECT_NEAR(static_cast<double>(Power10(-10) / 1E-10L), 1, 1E-17);
  EXPECT_NEAR(static_cast<double>(Power10(300) / 1E300L), 1, 1E-17);
  // Far outside the range, the result is infinity upward and 0 downward.
  EXPECT_TRUE(std::isinf(Power10(5000)));
  EXPECT_EQ(Power10(-5000), 0);
}

TEST(NumberHelpers, Truth) {
  // Only strictly positive values are true, so -1 is false, which is why "not -1" gives 1 in the
  // table.
  EXPECT_TRUE(IsTrue(0.1L));
  EXPECT_FALSE(IsTrue(0));
  EXPECT_FALSE(IsTrue(-1));
  // Truth values become 1 and 0, the results the comparison and logic rows expect.
  EXPECT_EQ(BoolToFloat(true), 1);
  EXPECT_EQ(BoolToFloat(false), 0);
}

}  // namespace evaluator_test
