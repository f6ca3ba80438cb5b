// Expression trees: building, depth, symbolic derivatives, simplification, bracket removal and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formula/ExpTree.h"
#include "formula/Ipunit.h"

namespace {

// The postfix list of a formula, wrapped in brackets as every caller does.
std::unique_ptr<TStackList> Postfix(const std::string& formula, const std::string& varName = "x") {
  // Two stages run in order: the lexer turns the bracketed text into an infix list, then the
  // transformator takes that list by move and yields the postfix list. A nonzero error at either
  // stage fails the test through EXPECT, which records the formula but lets the helper go on and
  // return.
  TLexAnalysator lex;
  TExpTransformator transformator;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.Analyze("(" + formula + ")", varName, infix, error);
  EXPECT_EQ(error, 0) << formula;
  std::unique_ptr<TStackList> postfix;
  transformator.Transform(std::move(infix), postfix, error);
  EXPECT_EQ(error, 0) << formula;
  return postfix;
}

std::unique_ptr<TExpTreeNode> Tree(const std::string& formula) {
  // The postfix list is dereferenced at once, so only formulas the front end accepts may be passed
  // here.
  return BuildExpressionTree(*Postfix(formula));
}

// A chain as text with a blank between tokens, the notation of raw derivative chains.
std::string Spaced(const TTokenChain& chain) {
  // Each token is printed by TokenText under the name x, so numbers take FormatTreeNumber's forms
  // such as (-2). An empty chain gives an empty string, and the chain (, x, ) gives "( x )".
  std::string text;
  for (const TToken& token : chain.Tokens()) {
    if (!text.empty()) text += ' ';
    text += TokenText(token.kind, "x", token.value);
  }
  return text;
}

// Evaluates a postfix list; returns false on an evaluation error.
bool Evaluate(const TStackList& postfix, Extended x, Extended& value) {
  // The calculator is built from the same list it then evaluates at x. The value is written even
  // when an error is set, so callers must check the returned flag before using it.
  TCalculator calculator(postfix);
  Byte error = 0;
  value = calculator.Calculate(postfix, error, x);
  return error == 0;
}

// ---- building, depth and differentiability ----

TEST(ExpTreeBuild, TwoOperandNodesHoldTheRightOperandFirst) {
  // x-2 in postfix is x 2 -, and the builder pops the top operand first, so the first child is 2
  // and the second is x, the reverse of reading order.
  const auto root = Tree("x-2");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->kind, tkMinus);
  ASSERT_TRUE(root->firstChild && root->secondChild);
  EXPECT_EQ(root->firstChild->kind, tkNumber);
  EXPECT_EQ(root->firstChild->value, 2);
  EXPECT_EQ(root->secondChild->kind, tkVariable1);

  // A unary minus holds its only operand in firstChild and leaves secondChild empty; a function
  // such as sin does the same.
  const auto negation = Tree("-sin(x)");
  EXPECT_EQ(negation->kind, tkUnaryMinus);
  ASSERT_TRUE(negation->firstChild);
  EXPECT_FALSE(negation->secondChild);
  EXPECT_EQ(negation->firstChild->kind, tkSin);
  EXPECT_EQ(negation->firstChild->firstChild->kind, tkVariable1);
}

TEST(ExpTreeBuild, ComparisonTakesOneOperandAndLeavesNoLeak) {
  // x<1 and x>0: each comparison takes the operand nearest before it; the others are left over and
  // must be freed (the leak check of the sanitizer run watches this).
  const auto root = Tree("x<1 and x>0");
  // The root 'and' keeps a single child, the last comparison x>0 with 0 as its operand, so the
  // earlier comparison x<1 does not appear in the tree at all.
  ASSERT_TRUE(root);
  EXPECT_EQ(root->kind, tkAnd);
  EXPECT_FALSE(root->secondChild);
  ASSERT_TRUE(root->firstChild);
  EXPECT_EQ(root->firstChild->kind, tkGreater);
  EXPECT_EQ(root->firstChild->firstChild->value, 0);
  // A comparison anywhere in the tree makes the whole tree non-differentiable.
  EXPECT_FALSE(IsDifferentiable(root.get()));
}

TEST(ExpTreeBuild, EmptyListGivesNoTree) {
  TStackList empty;
  // An empty list gives a null root, and the helpers accept null: IsDifferentiable reports true,
  // TreeToTokenList gives an empty chain, and FreeExpressionTree takes the pointer by reference
  // and leaves it null.
  auto root = BuildExpressionTree(empty);
  EXPECT_FALSE(root);
  EXPECT_TRUE(IsDifferentiable(nullptr));
  EXPECT_TRUE(TreeToTokenList(nullptr).Empty());
  FreeExpressionTree(root);
  EXPECT_FALSE(root);
}

// One row of the depth table: a formula and the depth GetExpressionDepth must return for it under
// the variable x.
struct DepthCase {
  const char* formula;
  int depth;
};

class DepthTable : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthTable, MeasuresTheTree) {
  // The error starts at 99, so the check below proves that a successful call writes 0.
  Byte error = 99;
  EXPECT_EQ(GetExpressionDepth(GetParam().formula, "x", error), GetParam().depth) << GetParam().formula;
  EXPECT_EQ(error, 0);
}

// As the table shows, a leaf counts 1; plus, minus and unary minus add no level; each product,
// quotient, power, function or comparison adds one. For example, 2*x+sin(x*x*x) is sin (one level)
// over two nested products (two levels) over a leaf, which gives 4.
INSTANTIATE_TEST_SUITE_P(Cases, DepthTable,
                         testing::Values(DepthCase{"x", 1}, DepthCase{"5", 1}, DepthCase{"-x", 1},
                                         DepthCase{"x+1", 1}, DepthCase{"x-1+x", 1}, DepthCase{"2*x", 2},
                                         DepthCase{"sin(x)", 2}, DepthCase{"-sin(2*x)", 3},
                                         DepthCase{"x*x*x", 3}, DepthCase{"x^2/3", 3},
                                         DepthCase{"sin(cos(x))+x", 3}, DepthCase{"x<1", 2},
                                         DepthCase{"2*x+sin(x*x*x)", 4}));

TEST(ExpTreeDepth, ReportsTheFrontEndCodes) {
  // The expected codes are those the lexer and transformator report, and the empty formula reports
  // the same code as a trailing operator.
  const struct {
    const char* formula;
    int error;
  } cases[] = {{"sin x", 2}, {"x+", 2}, {"1E5", 1}, {"(x", 3}, {"x)", 4}, {"", 2}};
  for (const auto& c : cases) {
    Byte error = 0;
    GetExpressionDepth(c.formula, "x", error);
    EXPECT_EQ(error, c.error) << c.formula;
  }
}

TEST(ExpTreeDifferentiable, KindsThatCannotBeDifferentiated) {
  // Any one of these kinds anywhere in the tree is enough, as the abs nested inside sin in the
  // last formula shows.
  for (const char* formula : {"abs(x)", "int(x)", "round(x)", "sign(x)", "random(x)", "frac(x)", "x<1",
                              "x>=1", "x=1", "x<>1", "not x", "x or 1", "x xor 1", "2*sin(abs(x))+1"}) {
    EXPECT_FALSE(IsDifferentiable(Tree(formula).get())) << formula;
  }
  // Constants, the variable, the arithmetic operators and every elementary function listed pass,
  // however deeply they are nested.
  for (const char* formula :
       {"x", "7", "-x^2/x-1", "sin(cos(sqrt(atan(exp(ln(lg(tan(cot(x)))))))))",
        "asin(x)+acos(x)+sinh(x)+cosh(x)+tanh(x)+coth(x)", "asinh(x)+acosh(x)+atanh(x)+acoth(x)"}) {
    EXPECT_TRUE(IsDifferentiable(Tree(formula).get())) << formula;
  }
}

TEST(ExpTreeDifferentiable, SecondVariableIsNotDifferentiable) {
  TLexAnalysator lex;
  TExpTransformator transformator;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  // The brackets are written by hand here because the Postfix helper knows only one variable name.
  // The second variable's kind alone makes the tree non-differentiable, even though + and x would
  // pass.
  lex.AnalyzeVars("(x+y)", "x", "y", infix, error);
  ASSERT_EQ(error, 0);
  std::unique_ptr<TStackList> postfix;
  transformator.Transform(std::move(infix), postfix, error);
  ASSERT_EQ(error, 0);
  EXPECT_FALSE(IsDifferentiable(BuildExpressionTree(*postfix).get()));
}

// ---- raw chains ----

TEST(ExpTreeChains, FullyBracketedForm) {
  // Every operator and negation node is wrapped in its own bracket pair, and a function keeps only
  // its argument brackets, so sin(x)^3 becomes ( sin ( x ) ^ 3 ). A lone leaf gets no brackets.
  EXPECT_EQ(Spaced(TreeToTokenList(Tree("-x+2*sin(x)^3").get())), "( ( - x ) + ( 2 * ( sin ( x ) ^ 3 ) ) )");
  EXPECT_EQ(Spaced(TreeToTokenList(Tree("x").get())), "x");
}

// DifferentiateTree returns the raw chain-rule result before any folding: the inner derivative
// stays as a visible * 1, and the power rule lowers the exponent only as a new number, as in x^3
// giving 3 * x ^ 2 * 1.
TEST(ExpTreeChains, UnsimplifiedDerivatives) {
  const struct {
    const char* formula;
    const char* chain;
  } cases[] = {
      {"5", "0"},
      {"x", "1"},
      {"x^2", "( 2 * x ^ 1 * 1 )"},
      {"x^3", "( 3 * x ^ 2 * 1 )"},
      {"2^x", "( ( 2 ^ x ) * ln ( 2 ) * 1 )"},
      {"x^x", "( ( x ^ x ) * ( x / x * 1 + 1 * ln ( x ) ) )"},
      {"sqrt(x)", "( 1 / ( 2 * sqrt ( x ) ) * 1 )"},
      {"lg(x)", "( 1 / ( x * ln ( 10 ) ) * 1 )"},
      {"x/x", "( ( 1 * x - x * 1 ) / x ^ 2 )"},
      {"-cos(x)", "( - ( - sin ( x ) * 1 ) )"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Spaced(DifferentiateTree(Tree(c.formula).get())), c.chain) << c.formula;
}

// ---- the derivative table ----

struct DerivativeCase {
  const char* formula;
  // The variable name the formula is lexed with and that the derivative text is printed with.
  const char* varName;
  // The expected text of the simplified derivative; constants in it are rounded to 7 decimals.
  const char* text;
  std::vector<double> points;  // where the derivative is compared with the formula's slope
};

// googletest calls this overload to print a parameter, so failing cases are named by their formula
// instead of by a byte dump.
void PrintTo(const DerivativeCase& c, std::ostream* out) {
  *out << '"' << c.formula << '"';
}

class DerivativeTable : public testing::TestWithParam<DerivativeCase> {};

// Three checks run for each row: the derivative text matches; the derivative list, evaluated,
// matches a central-difference slope of the formula; and the text, parsed again, evaluates to the
// same value as the list.
TEST_P(DerivativeTable, TextAndSlope) {
  const DerivativeCase& c = GetParam();
  // Each output starts with a value the call must overwrite, so a call that leaves any output
  // untouched fails.
  Byte error = 99;
  bool notDifferentiable = true;
  std::string text = "unchanged";
  GetDerivativeText(c.formula, c.varName, error, notDifferentiable, text);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(notDifferentiable);
  EXPECT_EQ(text, c.text);

  std::unique_ptr<TStackList> list;
  // GetDerivativeList returns an infix list wrapped in brackets, so it must go through the
  // transformator before it can be evaluated.
  GetDerivativeList(c.formula, c.varName, list, error, notDifferentiable);
  ASSERT_EQ(error, 0);
  ASSERT_TRUE(list);
  std::unique_ptr<TStackList> derivative;
  TExpTransformator().Transform(std::move(list), derivative, error);
  ASSERT_EQ(error, 0);

  const std::unique_ptr<TStackList> function = Postfix(c.formula, c.varName);
  const std::unique_ptr<TStackList> fromText = Postfix(text, c.varName);
  for (const double point : c.points) {
    const Extended x = point;
    // The step grows with the size of x but never falls below 1E-4. At x=2.2, h is 2.2E-4, and the
    // central difference then differs from the true slope by an amount of order h squared, well
    // inside the tolerance.
    const Extended h = 1E-4L * std::max<Extended>(1, std::fabs(x));
    Extended high = 0, low = 0, slope = 0, shown = 0;
    ASSERT_TRUE(Evaluate(*function, x + h, high));
    ASSERT_TRUE(Evaluate(*function, x - h, low));
    ASSERT_TRUE(Evaluate(*derivative, x, slope)) << "at " << point;
    const Extended difference = (high - low) / (2 * h);
    // The tolerance is relative, with a floor of 1, so a slope of 500 allows an error of 5E-4 and
    // a slope of 0.01 allows 1E-6.
    const Extended tolerance = 1E-6L * std::max<Extended>(1, std::fabs(difference));
    EXPECT_NEAR(static_cast<double>(slope), static_cast<double>(difference), static_cast<double>(tolerance))
        << "at " << point;
    // The text reads back as the same function, its numbers rounded to 7 decimals.
    ASSERT_TRUE(Evaluate(*fromText, x, shown)) << "at " << point;
    EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(slope),
                static_cast<double>(1E-6L * std::max<Extended>(1, std::fabs(slope))))
        << "at " << point;
  }
}

// The point sets keep each function inside its domain, and none of them contains 0, so quotients
// such as 1/x stay defined. kOutside avoids the pole of coth at 0 and the domain limit of acoth,
// and acosh gets its own points above 1.
const std::vector<double> kPositive = {0.3, 0.8, 1.7};
const std::vector<double> kInside = {-0.6, 0.2, 0.7};   // within (-1, 1)
const std::vector<double> kOutside = {-2.5, 1.3, 3.1};  // beyond 1 in magnitude
const std::vector<double> kAny = {-1.3, 0.4, 2.2};

// Negative constants are printed in brackets, as in (-2). Numbers outside the plain range switch
// to the scientific form: 0.0001 is printed as (1*10^(-4)), while 1000000 stays plain. X^2 and T^3
// show that the lexer matches the variable regardless of case and that the output uses the
// caller's spelling.
INSTANTIATE_TEST_SUITE_P(
    Rules, DerivativeTable,
    testing::Values(
        // The worked examples.
        DerivativeCase{"x^2", "x", "2*x", kAny}, DerivativeCase{"3*x+1", "x", "3", kAny},
        DerivativeCase{"5", "x", "0", kAny}, DerivativeCase{"x", "x", "1", kAny},
        DerivativeCase{"sin(2*x)", "x", "cos(2*x)*2", kAny},
        DerivativeCase{"x*sin(x)", "x", "sin(x)+x*cos(x)", kAny},
        DerivativeCase{"exp(x)", "x", "exp(x)", kAny}, DerivativeCase{"ln(x)", "x", "1/x", kPositive},
        DerivativeCase{"lg(x)", "x", "1/(x*2.3025851)", kPositive},
        DerivativeCase{"2^x", "x", "2^x*0.6931472", kAny}, DerivativeCase{"1/x", "x", "(-1)/x^2", kAny},
        DerivativeCase{"-2*x", "x", "(-2)", kAny}, DerivativeCase{"-x^2", "x", "-2*x", kAny},
        // The variable is printed as the caller names it.
        DerivativeCase{"X^2", "x", "2*x", kAny}, DerivativeCase{"T^3+t", "t", "3*t^2+1", kAny},
        DerivativeCase{"Time*Time", "Time", "Time+Time", kAny},
        // Every function.
        DerivativeCase{"cos(x)", "x", "-sin(x)", kAny},
        DerivativeCase{"sqrt(x)", "x", "1/(2*sqrt(x))", kPositive},
        DerivativeCase{"atan(x)", "x", "1/(1+x^2)", kAny}, DerivativeCase{"tan(x)", "x", "1/cos(x)^2", kAny},
        DerivativeCase{"cot(x)", "x", "-1/sin(x)^2", kPositive},
        DerivativeCase{"asin(x)", "x", "1/sqrt(1-x^2)", kInside},
        DerivativeCase{"acos(x)", "x", "-1/sqrt(1-x^2)", kInside},
        DerivativeCase{"sinh(x)", "x", "cosh(x)", kAny}, DerivativeCase{"cosh(x)", "x", "sinh(x)", kAny},
        DerivativeCase{"tanh(x)", "x", "1/cosh(x)^2", kAny},
        DerivativeCase{"coth(x)", "x", "-1/sinh(x)^2", kOutside},
        DerivativeCase{"asinh(x)", "x", "1/sqrt(x^2+1)", kAny},
        DerivativeCase{"acosh(x)", "x", "1/sqrt(x^2-1)", {1.3, 2.0, 4.5}},
        DerivativeCase{"atanh(x)", "x", "1/(1-x^2)", kInside},
        DerivativeCase{"acoth(x)", "x", "1/(1-x^2)", kOutside},
        // The three power rules.
        DerivativeCase{"x^3", "x", "3*x^2", kAny}, DerivativeCase{"x^0.5", "x", "0.5*x^(-0.5)", kPositive},
        DerivativeCase{"x^x", "x", "x^x*(x/x+ln(x))", kPositive},
        DerivativeCase{"2^(3*x)", "x", "2^(3*x)*0.6931472*3", kAny},
        DerivativeCase{"(x+1)^2", "x", "2*(x+1)", kAny},
        DerivativeCase{"sin(x)^2", "x", "2*sin(x)*cos(x)", kAny},
        DerivativeCase{"x^sin(x)", "x", "x^sin(x)*(sin(x)/x+cos(x)*ln(x))", kPositive},
        // Quotients, sums, differences and negations.
        DerivativeCase{"x/(x+1)", "x", "(x+1-x)/(x+1)^2", kPositive},
        DerivativeCase{"sin(x)/x", "x", "(cos(x)*x-sin(x))/x^2", kAny},
        DerivativeCase{"x-x^2", "x", "1-2*x", kAny}, DerivativeCase{"1-x", "x", "(-1)", kAny},
        DerivativeCase{"5-x^2", "x", "-2*x", kAny}, DerivativeCase{"x+cos(x)", "x", "1-sin(x)", kAny},
        DerivativeCase{"x-cos(x)", "x", "1+sin(x)", kAny}, DerivativeCase{"-cos(x)", "x", "sin(x)", kAny},
        DerivativeCase{"5-cos(x)", "x", "sin(x)", kAny}, DerivativeCase{"-sin(x)", "x", "-cos(x)", kAny},
        DerivativeCase{"(-1)*sin(x)", "x", "-cos(x)", kAny}, DerivativeCase{"cos(-x)", "x", "sin(-x)", kAny},
        DerivativeCase{"sin(1-x)", "x", "-cos(1-x)", kAny}, DerivativeCase{"0/x", "x", "0", kAny},
        DerivativeCase{"x^1", "x", "1", kAny}, DerivativeCase{"x^2/1", "x", "2*x", kAny},
        DerivativeCase{"2^3+pi*x", "x", "3.1415927", kAny},
        // The chain rule through composite operands.
        DerivativeCase{"exp(2*x)", "x", "exp(2*x)*2", kAny},
        DerivativeCase{"ln(x^2+1)", "x", "1/(x^2+1)*2*x", kAny},
        DerivativeCase{"sqrt(1-x^2)", "x", "1/(2*sqrt(1-x^2))*(-2*x)", kInside},
        DerivativeCase{"atan(2*x)", "x", "1/(1+(2*x)^2)*2", kAny},
        DerivativeCase{"cos(x^2)", "x", "-sin(x^2)*2*x", kAny},
        DerivativeCase{"1000000*x^2", "x", "1000000*2*x", kAny},
        DerivativeCase{"0.0001*x^2", "x", "(1*10^(-4))*2*x", kAny}));

// Constant subexpressions that cannot be folded are kept as text: ln(-1) stays, and the quotient
// rule applied to 1/0 leaves 0/0. The constant 0^0, by contrast, differentiates to zero and drops
// out of the sum.
TEST(ExpTreeDerivative, FailedFoldsStayInTheText) {
  const struct {
    const char* formula;
    const char* text;
  } cases[] = {{"x*ln(-1)", "ln((-1))"}, {"x+1/0", "1+0/0"}, {"x+0^0", "1"}};
  for (const auto& c : cases) {
    Byte error = 99;
    bool notDifferentiable = true;
    std::string text;
    GetDerivativeText(c.formula, "x", error, notDifferentiable, text);
    EXPECT_EQ(error, 0) << c.formula;
    EXPECT_FALSE(notDifferentiable) << c.formula;
    EXPECT_EQ(text, c.text) << c.formula;
  }
}

TEST(ExpTreeDerivative, NotDifferentiableFormulas) {
  for (const char* formula : {"abs(x)", "int(x)", "round(x)", "sign(x)", "random(x)", "frac(x)", "x<1",
                              "not x", "x>0 and x<1", "x^2+abs(x)"}) {
    // When the formula parses but cannot be differentiated, the error is 0, the flag is set, the
    // text is cleared to empty, and a list passed in already filled is released to null.
    Byte error = 99;
    bool notDifferentiable = false;
    std::string text = "previous";
    GetDerivativeText(formula, "x", error, notDifferentiable, text);
    EXPECT_EQ(error, 0) << formula;
    EXPECT_TRUE(notDifferentiable) << formula;
    EXPECT_EQ(text, "") << formula;

    auto list = std::make_unique<TStackList>();
    error = 99;
    notDifferentiable = false;
    GetDerivativeList(formula, "x", list, error, notDifferentiable);
    EXPECT_EQ(error, 0) << formula;
    EXPECT_TRUE(notDifferentiable) << formula;
    EXPECT_FALSE(list) << formula;
  }
}

// After a lexer or transformator error, the error code is set and the flag cleared to false, while
// the text and the list object are left exactly as they were.
TEST(ExpTreeDerivative, FrontEndErrorsLeaveTheOutputs) {
  const struct {
    const char* formula;
    int error;
  } cases[] = {{"sin x", 2}, {"sinx", 1}, {"x+", 2}, {"(x", 3}, {"x)", 4}};
  for (const auto& c : cases) {
    Byte error = 0;
    bool notDifferentiable = true;
    std::string text = "previous";
    GetDerivativeText(c.formula, "x", error, notDifferentiable, text);
    EXPECT_EQ(error, c.error) << c.formula;
    EXPECT_FALSE(notDifferentiable) << c.formula;
    EXPECT_EQ(text, "previous") << c.formula;

    auto list = std::make_unique<TStackList>();
    TStackList* const before = list.get();
    error = 0;
    GetDerivativeList(c.formula, "x", list, error, notDifferentiable);
    EXPECT_EQ(error, c.error) << c.formula;
    EXPECT_EQ(list.get(), before) << c.formula;
  }
}

TEST(ExpTreeDerivative, EmptyFormulaSetsNothing) {
  // A formula that is empty or only blanks makes both calls return without writing anything: the
  // error keeps 42, the flag stays true, the text is unchanged and the list stays null.
  for (const char* formula : {"", "   "}) {
    Byte error = 42;
    bool notDifferentiable = true;
    std::string text = "previous";
    GetDerivativeText(formula, "x", error, notDifferentiable, text);
    EXPECT_EQ(error, 42);
    EXPECT_TRUE(notDifferentiable);
    EXPECT_EQ(text, "previous");

    std::unique_ptr<TStackList> list;
    GetDerivativeList(formula, "x", list, error, notDifferentiable);
    EXPECT_EQ(error, 42);
    EXPECT_FALSE(list);
  }
}

TEST(ExpTreeDerivative, ListIsWrappedInBrackets) {
  std::unique_ptr<TStackList> list;
  Byte error = 0;
  bool notDifferentiable = false;
  GetDerivativeList("x*sin(x)", "x", list, error, notDifferentiable);
  ASSERT_TRUE(list);
  TTokenChain chain;
  // The tokens are copied into a chain only so that Spaced can print them. The fully bracketed
  // derivative then appears inside one more outer pair.
  for (const TToken& token : list->Tokens()) chain.Append(token.kind, token.value);
  EXPECT_EQ(Spaced(chain), "( ( sin ( x ) + ( x * cos ( x ) ) ) )");
}

// ---- very long formulas ----

TEST(ExpTreeLong, SumOfManyTerms) {
  // A sum of 20000 terms has depth 1 because plus adds no level, and its derivative folds 20000
  // ones into the single number 20000.
  constexpr int kTerms = 20000;
  std::string formula = "x";
  for (int i = 1; i < kTerms; ++i) formula += "+x";
  Byte error = 0;
  EXPECT_EQ(GetExpressionDepth(formula, "x", error), 1);
  EXPECT_EQ(error, 0);
  bool notDifferentiable = true;
  std::string text;
  GetDerivativeText(formula, "x", error, notDifferentiable, text);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(text, std::to_string(kTerms));
}

TEST(ExpTreeLong, SumOfManySquares) {
  // The terms are not collected into one, so each x^2 keeps its own 2*x in the text. At x=1.5 each
  // term contributes 3, so 3000 terms give exactly 9000, which is why an exact comparison is used.
  constexpr int kTerms = 3000;
  std::string formula = "x^2";
  std::string expected = "2*x";
  for (int i = 1; i < kTerms; ++i) {
    formula += "+x^2";
    expected += "+2*x";
  }
  Byte error = 0;
  bool notDifferentiable = true;
  std::string text;
  GetDerivativeText(formula, "x", error, notDifferentiable, text);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(text, expected);

  std::unique_ptr<TStackList> list;
  GetDerivativeList(formula, "x", list, error, notDifferentiable);
  ASSERT_TRUE(list);
  std::unique_ptr<TStackList> postfix;
  TExpTransformator().Transform(std::move(list), postfix, error);
  ASSERT_EQ(error, 0);
  Extended value = 0;
  ASSERT_TRUE(Evaluate(*postfix, 1.5L, value));
  EXPECT_EQ(value, 3 * kTerms);
}

TEST(ExpTreeLong, DeeplyNestedNegations) {
  // An even number of nested negations cancels out, and unary minus adds no depth, so the depth
  // stays 2, as for x^2 alone.
  constexpr int kLevels = 10000;
  std::string formula;
  for (int i = 0; i < kLevels; ++i) formula += "-(";
  formula += "x^2";
  formula += std::string(kLevels, ')');
  Byte error = 0;
  EXPECT_EQ(GetExpressionDepth(formula, "x", error), 2);
  EXPECT_EQ(error, 0);
  bool notDifferentiable = true;
  std::string text;
  GetDerivativeText(formula, "x", error, notDifferentiable, text);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(text, "2*x");

  auto tree = Tree(formula);
  EXPECT_TRUE(IsDifferentiable(tree.get()));
  // Each negation level flattens to three tokens, an opening bracket, the minus and a closing
  // bracket, and x^2 flattens to five: 3*10000+5 = 30005.
  EXPECT_EQ(TreeToTokenList(tree.get()).Count(), 3u * kLevels + 5);
  // Simplification removes all 10000 negation pairs, leaving only the bracketed power.
  SimplifyTree(tree);
  EXPECT_EQ(Spaced(TreeToTokenList(tree.get())), "( x ^ 2 )");
}

// ---- simplification ----

std::string Simplified(const std::string& formula) {
  // The tree is simplified, flattened, stripped of redundant brackets and printed under x, the
  // same sequence the derivative text goes through.
  auto tree = Tree(formula);
  SimplifyTree(tree);
  TTokenChain chain = TreeToTokenList(tree.get());
  RemoveRedundantBrackets(chain);
  return TokenListToText(chain, "x");
}

// A zero factor folds a product to 0 even when the other factor is undefined, as in 0*(1/0).
// Division by zero and 0^0 are left as written. Double negations cancel, and adding a negation
// becomes a subtraction.
TEST(ExpTreeSimplify, Rules) {
  const struct {
    const char* formula;
    const char* text;
  } cases[] = {
      {"2*3", "6"},           {"x*0", "0"},
      {"0*sin(x)", "0"},      {"x*1", "x"},
      {"x*(-1)", "-x"},       {"1*x", "x"},
      {"(-1)*x", "-x"},       {"0*(1/0)", "0"},
      {"6/3", "2"},           {"x/1", "x"},
      {"0/x", "0"},           {"5/0", "5/0"},
      {"2+3", "5"},           {"x+0", "x"},
      {"0+x", "x"},           {"x+(-sin(x))", "x-sin(x)"},
      {"0.1+0.2-0.3", "0"},   {"x-0", "x"},
      {"0-x", "-x"},          {"0-(-x)", "x"},
      {"x-(-x)", "x+x"},      {"2^10", "1024"},
      {"x^0", "1"},           {"x^1", "x"},
      {"0^0", "0^0"},         {"-(-x)", "x"},
      {"-(3)", "(-3)"},       {"sin(0)", "0"},
      {"ln(-1)", "ln((-1))"}, {"sqrt(0-4)", "sqrt((-4))"},
      {"(x*1+0)*(2-1)", "x"}, {"-(-(-(x)))", "-x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Simplified(c.formula), c.text) << c.formula;
}

// ---- bracket removal ----

std::string WithoutRedundantBrackets(const std::string& formula) {
  // The lexer's infix output is used directly, with no outer brackets and no tree, so only the
  // bracket scan acts on the tokens.
  TLexAnalysator lex;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.Analyze(formula, "x", infix, error);
  EXPECT_EQ(error, 0) << formula;
  TTokenChain chain;
  for (const TToken& token : infix->Tokens()) chain.Append(token.kind, token.value);
  RemoveRedundantBrackets(chain);
  return TokenListToText(chain, "x");
}

// Brackets stay when precedence needs them: around a sum inside a product; around a product or sum
// to the right of / or -; around a product used as a power's base; and around a power used as an
// exponent. A bracketed negation after + also stays, while x^(2) and sin((x)) lose their extra
// pair.
TEST(ExpTreeBrackets, RemovesOnlyWhatPrecedenceAllows) {
  const struct {
    const char* formula;
    const char* text;
  } cases[] = {
      {"((x))", "x"},           {"(x+1)*2", "(x+1)*2"}, {"(2*x)/3", "2*x/3"},     {"2*(x+1)", "2*(x+1)"},
      {"2*(x*3)", "2*x*3"},     {"2*(x^3)", "2*x^3"},   {"2/(x*3)", "2/(x*3)"},   {"2/(x^3)", "2/x^3"},
      {"2/(x+3)", "2/(x+3)"},   {"(x*2)^3", "(x*2)^3"}, {"((x+1))^2", "(x+1)^2"}, {"x^(2)", "x^2"},
      {"x^(2^x)", "x^(2^x)"},   {"x-(1+x)", "x-(1+x)"}, {"x-(2*x)", "x-2*x"},     {"x-(2*x)^2", "x-(2*x)^2"},
      {"x+(2-x)", "x+2-x"},     {"x+(-x)", "x+(-x)"},   {"x+(2*x)", "x+2*x"},     {"x+(x+1)*2", "x+(x+1)*2"},
      {"(x+1)-(x)", "x+1-x"},   {"(-(x+1))", "-(x+1)"}, {"(-(2*x))", "-2*x"},     {"(-(x)^2)", "-x^2"},
      {"(-(x^2)*3)", "-x^2*3"}, {"sin((x))", "sin(x)"}, {"sin(x+1)", "sin(x+1)"}, {"(x)", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutRedundantBrackets(c.formula), c.text) << c.formula;
}

TEST(ExpTreeBrackets, UnbalancedChainsDoNotBreakTheScan) {
  // In an unbalanced chain only a matched pair is removed, and the stray bracket is kept. An empty
  // chain is left as it is, and a bare () pair disappears entirely.
  EXPECT_EQ(WithoutRedundantBrackets("((x)"), "(x");
  EXPECT_EQ(WithoutRedundantBrackets("(x))"), "x)");
  TTokenChain chain;
  RemoveRedundantBrackets(chain);
  EXPECT_TRUE(chain.Empty());
  chain.Append(tkOpenBracket);
  chain.Append(tkCloseBracket);
  RemoveRedundantBrackets(chain);
  EXPECT_TRUE(chain.Empty());
}

// ---- token and number text ----

TEST(ExpTreeText, FormatTreeNumber) {
  // By default, values from 0.001 up to 1000000 are written plainly, rounded to 7 decimals. Values
  // outside that range use the (m*10^e) form with up to 8 significant digits. Magnitudes as small
  // as 1E-250, and negative zero, print as 0.
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      {2.5L, "2.5"},
      {100, "100"},
      {0.125L, "0.125"},
      {-2.5L, "-2.5"},
      {1.0L / 3, "0.3333333"},
      {2.0L / 3, "0.6666667"},
      {0.001L, "0.001"},
      {1000000, "1000000"},
      {1000001, "(1.000001*10^6)"},
      {1234567, "(1.234567*10^6)"},
      {-1234567, "(-1.234567*10^6)"},
      {0.0001L, "(1*10^(-4))"},
      {0.000123456789L, "(1.2345679*10^(-4))"},
      {1E100L, "(1*10^100)"},
      {-2.5E-150L, "(-2.5*10^(-150))"},
      {123456789012345.0L, "(1.2345679*10^14)"},
      {0, "0"},
      {-0.0L, "0"},
      {1E-250L, "0"},
      {-1E-250L, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTreeNumber(c.value), c.text) << static_cast<double>(c.value);
}

TEST(ExpTreeText, FormatTreeNumberKeepsTheDigitsAskedFor) {
  // Numbers outside 1E-3 to 1E6 in the scientific form with each count of significant digits the
  // derivative's text may ask for. Expected texts: the Extended nearest each literal rounded to the
  // digits in exact decimal arithmetic, apart from this program.
  const struct {
    Extended value;
    int digits;
    const char* text;
  } cases[] = {
      {1234567890.123456789L, 8, "(1.2345679*10^9)"},
      {1234567890.123456789L, 12, "(1.23456789012*10^9)"},
      {1234567890.123456789L, 15, "(1.23456789012346*10^9)"},
      {1234567890.123456789L, 18, "(1.23456789012345679*10^9)"},
      {1234567890.123456789L, 21, "(1.23456789012345678895*10^9)"},
      {-98765432109876.54321L, 8, "(-9.8765432*10^13)"},
      {-98765432109876.54321L, 12, "(-9.87654321099*10^13)"},
      {-98765432109876.54321L, 15, "(-9.87654321098765*10^13)"},
      {-98765432109876.54321L, 18, "(-9.87654321098765432*10^13)"},
      {-98765432109876.54321L, 21, "(-9.87654321098765432129*10^13)"},
      {-0.00000000031415926535897932384626L, 8, "(-3.1415927*10^(-10))"},
      {-0.00000000031415926535897932384626L, 12, "(-3.14159265359*10^(-10))"},
      {-0.00000000031415926535897932384626L, 15, "(-3.14159265358979*10^(-10))"},
      {-0.00000000031415926535897932384626L, 18, "(-3.14159265358979324*10^(-10))"},
      {-0.00000000031415926535897932384626L, 21, "(-3.14159265358979323858*10^(-10))"},
      // Rounding carries into the exponent below 18 digits.
      {99999999999999.99L, 15, "(1*10^14)"},
      {99999999999999.99L, 18, "(9.999999999999999*10^13)"},
      {99999999999999.99L, 21, "(9.99999999999999899979*10^13)"},
      // Zeros the value does not have are not written; those it has are.
      {6.02214076E23L, 15, "(6.02214076*10^23)"},
      {6.02214076E23L, 21, "(6.02214076*10^23)"},
      {1E-250L, 18, "(1*10^(-250))"},
      {1E-250L, 21, "(1.00000000000000000001*10^(-250))"},
  };
  // Unlike the default call, which prints 1E-250 as 0, a call with an explicit digit count writes
  // it in the scientific form.
  for (const auto& c : cases)
    EXPECT_EQ(FormatTreeNumber(c.value, c.digits), c.text)
        << static_cast<double>(c.value) << ", " << c.digits;
}

TEST(ExpTreeText, TokenText) {
  // Numbers are formatted as in FormatTreeNumber, with negative ones bracketed. Both minus kinds
  // print as "-", and the variable prints under the name passed in. Comparisons, random and the
  // second variable have no text form and give an empty string.
  EXPECT_EQ(TokenText(tkNumber, "x", 3), "3");
  EXPECT_EQ(TokenText(tkNumber, "x", -2), "(-2)");
  EXPECT_EQ(TokenText(tkNumber, "x", -1234567), "(-1.234567*10^6)");
  EXPECT_EQ(TokenText(tkPi, "x", 0), "Pi");
  EXPECT_EQ(TokenText(tkUnaryMinus, "x", 0), "-");
  EXPECT_EQ(TokenText(tkMinus, "x", 0), "-");
  EXPECT_EQ(TokenText(tkPower, "x", 0), "^");
  EXPECT_EQ(TokenText(tkVariable1, "Alpha", 0), "Alpha");
  EXPECT_EQ(TokenText(tkSin, "x", 0), "sin");
  EXPECT_EQ(TokenText(tkAbs, "x", 0), "abs");
  EXPECT_EQ(TokenText(tkAcoth, "x", 0), "acoth");
  EXPECT_EQ(TokenText(tkLess, "x", 0), "");
  EXPECT_EQ(TokenText(tkRandom, "x", 0), "");
  EXPECT_EQ(TokenText(tkVariable2, "x", 0), "");
}

TEST(ExpTreeChain, Operations) {
  // The chain can be built token by token or by appending a whole chain, and Count reports the
  // tokens appended.
  TTokenChain chain;
  chain.Append(tkNumber, 1);
  chain.Append(tkPlus);
  TTokenChain tail;
  tail.Append(tkVariable1);
  chain.Append(tail);
  EXPECT_EQ(chain.Count(), 3u);

  // Both outputs start with values a failed lookup must leave unchanged. Item counts from 1, so
  // indexes 0 and 4 are out of range for three tokens.
  TTokenKind kind = 99;
  Extended value = 7;
  EXPECT_FALSE(chain.Item(0, kind, value));
  EXPECT_FALSE(chain.Item(4, kind, value));
  EXPECT_EQ(kind, 99);
  EXPECT_TRUE(chain.Item(1, kind, value));
  EXPECT_EQ(kind, tkNumber);
  EXPECT_EQ(value, 1);

  // ToStackList keeps the chain's order, with the first token at the front of the list.
  const std::unique_ptr<TStackList> list = chain.ToStackList();
  ASSERT_EQ(list->Count(), 3u);
  EXPECT_EQ(list->Tokens().front().kind, tkNumber);  // first token at the bottom
  EXPECT_EQ(list->Tokens().back().kind, tkVariable1);

  // Deleting index 1 shifts the plus to the front. Delete(5) is out of range and leaves both
  // remaining tokens in place.
  chain.Delete(1);
  EXPECT_TRUE(chain.Item(1, kind, value));
  EXPECT_EQ(kind, tkPlus);
  chain.Delete(5);
  EXPECT_EQ(chain.Count(), 2u);
  EXPECT_EQ(TokenListToText(chain, "t"), "+t");
}

}  // namespace
