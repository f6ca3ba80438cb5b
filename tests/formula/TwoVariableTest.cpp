// Two-variable formulas: tokenizing with two names, validation, FindVariables and the lists the
// two-variable calculator accepts or refuses.
#include <gtest/gtest.h>

#include "formula/Ipunit2Var.h"

namespace {

std::unique_ptr<TStackList> Postfix(const char* formula, const char* name1, const char* name2) {
  TLexAnalysator2Var lex;
  std::unique_ptr<TStackList> infix;
  Byte error = 0;
  lex.Analyze("(" + std::string(formula) + ")", name1, name2, infix, error);
  EXPECT_EQ(error, 0) << formula;
  std::unique_ptr<TStackList> postfix;
  TExpTransformator2Var().Transform(std::move(infix), postfix, error);
  EXPECT_EQ(error, 0) << formula;
  return postfix;
}

TEST(TwoVariables, TokenizerNamesBothVariables) {
  struct Case {
    const char* formula;
    const char* name1;
    const char* name2;
    std::vector<TTokenKind> kinds;  // bottom (the formula's first token) first
  } cases[] = {
      {"xy", "x", "y", {tkVariable1, tkTimes, tkVariable2}},
      {"2xy", "X", "Y", {tkNumber, tkTimes, tkVariable1, tkTimes, tkVariable2}},
      {"x+x", "x", "x", {tkVariable2, tkPlus, tkVariable2}},
      {"Y*x", "x", "y", {tkVariable2, tkTimes, tkVariable1}},
      {"t+A", "T", "a", {tkVariable1, tkPlus, tkVariable2}},
  };
  for (const Case& c : cases) {
    TLexAnalysator2Var lex;
    std::unique_ptr<TStackList> list;
    Byte error = 99;
    lex.Analyze(c.formula, c.name1, c.name2, list, error);
    EXPECT_EQ(error, 0) << c.formula;
    ASSERT_EQ(list->Count(), c.kinds.size()) << c.formula;
    for (std::size_t i = 0; i < c.kinds.size(); ++i)
      EXPECT_EQ(list->Tokens()[i].kind, c.kinds[i]) << c.formula;
  }
}

TEST(TwoVariables, CheckExpression2Var) {
  struct Case {
    const char* formula;
    bool ok;
    int error;  // starts at 42 to show when it is left alone
  } cases[] = {{"", true, 42},      {"  ", true, 42},   {"x^2+y^2<4", true, 0}, {"y<sin(x)", true, 0},
               {"xy-2", true, 0},   {"x+z", false, 1},  {"(x+y", false, 3},     {"x+y)", false, 4},
               {"sin y", false, 2}, {"x*-y", false, 1}, {"x y", true, 0}};
  for (const Case& c : cases) {
    Byte error = 42;
    EXPECT_EQ(CheckExpression2Var(c.formula, "X", "Y", error), c.ok) << c.formula;
    EXPECT_EQ(error, c.error) << c.formula;
  }
}

TEST(TwoVariables, FindVariables) {
  struct Case {
    const char* formula;
    const char* name2;
    bool first, second;
  } cases[] = {{"x+1", "y", true, false}, {"sin(y)", "y", false, true}, {"2+3*pi", "y", false, false},
               {"xy", "y", true, true},   {"x^2", "x", false, true},    {"y-x<x", "y", true, true}};
  for (const Case& c : cases) {
    auto list = Postfix(c.formula, "x", c.name2);
    bool first = !c.first, second = !c.second;
    TCalculator2Var::FindVariables(*list, first, second);
    EXPECT_EQ(first, c.first) << c.formula;
    EXPECT_EQ(second, c.second) << c.formula;
  }
}

TEST(TwoVariables, ListsAcceptedAndRefused) {
  // The second variable is an operand here, and the depth measure counts it.
  auto list = Postfix("y*(x+y)", "x", "y");
  TCalculator2Var calculator(*list);
  EXPECT_EQ(calculator.ConstructionError(), 0);
  EXPECT_EQ(calculator.Capacity(), 3);
  Byte error = 99;
  EXPECT_EQ(calculator.Calculate(*list, error, 2, 3), 15);
  EXPECT_EQ(error, 0);
  // Asked for one variable only, a calculator whose list uses the second one evaluates nothing.
  TCalculator& asOneVariable = calculator;
  asOneVariable.Calculate(*list, error, 2);
  EXPECT_EQ(error, kMalformedListError);

  TStackList broken;
  broken.Push(tkPlus, 0);
  broken.Push(tkVariable2, 0);  // top: y, then + without a second operand
  TCalculator2Var refused(broken);
  EXPECT_EQ(refused.ConstructionError(), kMalformedListError);
  refused.Calculate(broken, error, 1, 2);
  EXPECT_EQ(error, kMalformedListError);
}

// A different list is prepared before it is evaluated, and its first instruction may read either
// variable.
TEST(TwoVariables, AnotherListIsPreparedAgain) {
  auto first = Postfix("x+1", "x", "y");
  auto second = Postfix("y^3-x", "x", "y");
  auto third = Postfix("y*x-y", "x", "y");
  TCalculator2Var calculator(*first);
  Byte error = 99;
  EXPECT_EQ(calculator.Calculate(*second, error, 2, -3), -29);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(calculator.Calculate(*third, error, 5, 7), 28);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(calculator.Calculate(*first, error, 2, -3), 3);
  EXPECT_EQ(error, 0);
}

}  // namespace
