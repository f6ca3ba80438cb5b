// Formulas the tools write for new graphs carry the digits their curves need, as the formula engine
// evaluates them: the tangent and normal lines pass through their point, the derivative's text draws the
// derivative; seven decimals where they do, more digits where they would not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "calculus/Derivative.h"
#include "calculus/FormulaFunction.h"
#include "calculus/Tangent.h"
#include "document/Records.h"
#include "formula/Ipunit.h"
#include "platform/Restore.h"
#include "tests/common/GraphRecords.h"

namespace {

using curvella::test::FormulaGraph;

// The derivative's text over the function's own interval: its greatest distance from the derivative the
// program computes, in units of the spread of the derivative's values there.
Extended DerivativeMiss(const std::string& formula, const std::string& text, Extended from, Extended to) {
  Byte error = 0;
  bool notDifferentiable = false;
  const std::unique_ptr<TFormulaFunction> derivative =
      MakeDerivativeFunction(formula, "x", error, notDifferentiable);
  TFormulaFunction written(text, "x");
  if (!derivative || !written.Valid()) return Infinity;
  Extended low = Infinity, high = -Infinity, miss = 0;
  for (int i = 0; i <= 1000; ++i) {
    const Extended x = from + (to - from) * i / 1000;
    Extended exact = 0, value = 0;
    if (!derivative->Evaluate(x, exact) || !written.Evaluate(x, value)) return Infinity;
    low = std::min(low, exact);
    high = std::max(high, exact);
    miss = std::max(miss, std::fabs(value - exact));
  }
  return miss / (high - low);
}

TEST(Derivative, TextDrawsTheDerivative) {
  // The view holds every interval below: a function is drawn over its own interval within the view.
  const TRestore keepSettings(CurrentDocProps);
  SetDefaultDocProps(CurrentDocProps);
  CurrentDocProps.MaxX = 100;
  struct Case {
    const char* formula;
    Extended from, to;  // the function's own interval
    const char* text;   // the text expected, where it is known
  };
  const Case cases[] = {
      {"x^2", -10, 10, "2*x"},
      {"2^x", -10, 10, "2^x*0.6931472"},
      {"sin(x)*1.23456789", -10, 10, "cos(x)*1.2345679"},
      // Seven decimals keep five digits of 0.0024691356.
      {"0.0012345678*x^2", -10, 10, nullptr},
      // The derivative crosses 0 near x = 1, where the digits of the large constant decide its value.
      {"1000000.123456789*x^2-2000000*x", 0.99999L, 1.00001L, nullptr},
      // A long constant in an exponent: its eighth digit moves the curve by a part in a million at x = 100.
      {"exp(2.718281828459045*x)", 99, 100, nullptr},
      // Constants of the scientific form, and a derivative that spreads over 2E-7 of its magnitude near
      // its zero: seven decimals miss by 8% of the spread, 12 digits by 1.6E-5 of it, 15 digits by
      // 5E-11 (texts and misses computed in exact decimal arithmetic apart from this program).
      {"61728394.38271604938*x^2-123456788.7654321*x", 0.9999999L, 1.0000001L,
       "(6.1728394382716*10^7)*2*x-(1.23456788765432*10^8)"},
      {"0.000006172839438271604938*x^2-0.00001234567887654321*x", 0.9999999L, 1.0000001L,
       "(6.1728394382716*10^(-6))*2*x-(1.23456788765432*10^(-5))"},
  };
  for (const Case& c : cases) {
    TGraph graph;
    graph.Record() = FormulaGraph(gkYFromX, c.formula);
    graph.Record().YFromX.WholeView = 0;
    graph.Record().YFromX.From = c.from;
    graph.Record().YFromX.To = c.to;
    const TDerivativeResult result = ComputeGraphDerivative(graph);
    ASSERT_TRUE(result.CanAdd()) << c.formula << ": " << result.Message;
    if (c.text) EXPECT_EQ(result.Formula, c.text) << c.formula;
    EXPECT_LE(DerivativeMiss(c.formula, result.Formula, c.from, c.to), 1E-6L)
        << c.formula << ": " << result.Formula;
  }
}

TEST(Tangent, LinePassesThroughItsPoint) {
  struct Case {
    const char* name;
    TGraphRecord record;
    Extended t;
    bool normal;
    const char* text;  // the text expected, where seven decimals suffice
    Extended miss;     // the greatest distance from the point allowed
  };
  const Case cases[] = {
      {"a parabola near 0", FormulaGraph(gkYFromX, "x^2"), 1.1L, false, "2.2*x-1.21", 1E-15L},
      {"a parabola near 0, normal", FormulaGraph(gkYFromX, "x^2"), 1.1L, true, nullptr, 1E-15L},
      // Amplitude 0.001 around 1000000: the intercept needs more than the eight digits of its scientific
      // form (with them the line missed the point by 0.013).
      {"a ripple on a large offset", FormulaGraph(gkYFromX, "1000000+0.001*sin(x)"), 1995, false, nullptr,
       1E-5L},
      {"a ripple on a large offset, normal", FormulaGraph(gkYFromX, "1000000+0.001*sin(x)"), 1995, true,
       nullptr, 1E-5L},
      {"the ripple as x=f(y)", FormulaGraph(gkXFromY, "1000000+0.001*sin(y)"), 1995, false, nullptr, 1E-5L},
      // A slope far from 0 over a large argument.
      {"a steep line far out", FormulaGraph(gkYFromX, "1234.56789*x+0.001*sin(x)"), 987654.321L, false,
       nullptr, 1E-2L},
      {"a parametric curve far out", FormulaGraph(gkParam, "t+1000000", "sin(t)"), 2, false, nullptr, 1E-5L},
  };
  for (const Case& c : cases) {
    bool xForm = false;
    std::string text;
    ASSERT_EQ(BuildLineEquation(c.record, c.t, c.normal, xForm, text), 0) << c.name;
    if (c.text) EXPECT_EQ(text, c.text) << c.name;
    // The point, and the line's value at its argument, both by the engine.
    Byte code = 0;
    Extended x0 = c.t, y0 = 0;
    if (c.record.Kind == gkYFromX) y0 = EvalFormula(c.record.YFromX.Formula, "x", code, c.t);
    if (c.record.Kind == gkXFromY) {
      y0 = c.t;
      x0 = EvalFormula(c.record.XFromY.Formula, "y", code, c.t);
    }
    if (c.record.Kind == gkParam) {
      x0 = EvalFormula(c.record.Param.FormulaX, "t", code, c.t);
      y0 = EvalFormula(c.record.Param.FormulaY, "t", code, c.t);
    }
    ASSERT_EQ(code, 0) << c.name;
    const Extended line = EvalFormula(text, xForm ? "y" : "x", code, xForm ? y0 : x0);
    ASSERT_EQ(code, 0) << c.name << ": " << text;
    EXPECT_LE(std::fabs(line - (xForm ? x0 : y0)), c.miss) << c.name << ": " << text;
  }
  // A slope of 1E450 has no text the engine reads (its 10^450 overflows): no line, the general message.
  bool xForm = false;
  std::string text;
  EXPECT_EQ(BuildLineEquation(FormulaGraph(gkYFromX, "10^400*10^50*x"), 1, false, xForm, text),
            tcNotThroughPoint);
  EXPECT_EQ(text, "");
  EXPECT_EQ(TangentErrorMessage(tcNotThroughPoint, false),
            "Error of the determination of the equation of the tangent");
}

}  // namespace
