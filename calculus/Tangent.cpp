// The tangent or normal line of a graph at a point, and its graph record.
#include "calculus/Tangent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculus/Derivative.h"
#include "calculus/FormulaFunction.h"
#include "calculus/FormulaText.h"
#include "calculus/ResOpt.h"
#include "calculus/ToolServices.h"
#include "document/GraphKinds.h"
#include "document/NumberText.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"

namespace {

// How closely a line's formula must pass through its point: one unit in the twelfth significant digit
// of the largest magnitude of its equation at the point, |w0| or |k v0| (the formula engine keeps twelve
// digits of every value it computes, the point's own included), and no closer than 1E-200, below which
// the engine's values are 0.
Extended LineTolerance(Extended k, Extended v0, Extended w0) {
  return std::max(1E-11L * std::max(std::fabs(w0), std::fabs(k * v0)), 1E-200L);
}

}  // namespace

Extended EvalFormula(std::string_view formula, std::string_view varName, Byte& code, Extended x) {
  TFormulaFunction f(formula, varName);
  if (!f.Valid()) {
    code = f.Error();
    return 0;
  }
  return f.Calculate(x, code);
}

Extended EvalDerivative(std::string_view formula, std::string_view varName, Byte& code, Extended x) {
  Byte error = 0;
  if (GetExpressionDepth(formula, varName, error) > MaxDerivationDepth) {
    code = tcTooDeep;
    return 0;
  }
  bool notDifferentiable = false;
  std::unique_ptr<TFormulaFunction> derivative =
      MakeDerivativeFunction(formula, varName, error, notDifferentiable);
  if (!derivative) {
    code = tcNotDifferentiable;
    return 0;
  }
  return derivative->Calculate(x, code);
}

Byte BuildLineEquation(const TGraphRecord& record, Extended t, bool normal, bool& xForm, std::string& text) {
  xForm = false;
  text.clear();
  Byte code = 0;
  Extended x0 = 0, y0 = 0, dx = 0, dy = 0;
  switch (record.Kind) {
    case gkYFromX:
      x0 = t;
      y0 = EvalFormula(record.YFromX.Formula, "x", code, t);
      if (code == 0) dy = EvalDerivative(record.YFromX.Formula, "x", code, t);
      dx = 1;
      break;
    case gkXFromY:
      y0 = t;
      x0 = EvalFormula(record.XFromY.Formula, "y", code, t);
      if (code == 0) dx = EvalDerivative(record.XFromY.Formula, "y", code, t);
      dy = 1;
      break;
    case gkPolar: {
      const Extended a = t * Pi;
      const Extended r = EvalFormula(record.Polar.Formula, "a", code, a);
      if (code != 0) break;
      x0 = std::cos(a) * r;
      y0 = std::sin(a) * r;
      const Extended dr = EvalDerivative(record.Polar.Formula, "a", code, a);
      dx = dr * std::cos(a) - r * std::sin(a);
      dy = dr * std::sin(a) + r * std::cos(a);
      break;
    }
    case gkParam:
      x0 = EvalFormula(record.Param.FormulaX, "t", code, t);
      if (code == 0) y0 = EvalFormula(record.Param.FormulaY, "t", code, t);
      if (code == 0) dx = EvalDerivative(record.Param.FormulaX, "t", code, t);
      if (code == 0) dy = EvalDerivative(record.Param.FormulaY, "t", code, t);
      break;
    default:
      return tcNoDirection;
  }
  if (code != 0) return code;
  if (normal) {
    const Extended d = dx;
    dx = dy;
    dy = -d;
  }
  const Extended ndx = NormalizeNumber(dx);
  const Extended ndy = NormalizeNumber(dy);
  if (GraphKindRow(record.Kind).VariableAxis == kaY)
    xForm = !(ndx != 0 && std::fabs(NormalizeNumber(dy / dx)) <= 1E-6L);
  else
    xForm = ndy != 0 && std::fabs(NormalizeNumber(dx / dy)) <= 1E-6L;
  if (ndx == 0 && ndy == 0) return tcNoDirection;
  // The line v -> k*v + b in its variable v (x, or y for xForm), through (v0, w0).
  const Extended v0 = xForm ? y0 : x0;
  const Extended w0 = xForm ? x0 : y0;
  const Extended k = xForm ? dx / dy : dy / dx;
  const Extended b = w0 - k * v0;
  const char* const variable = xForm ? "y" : "x";
  const Extended tolerance = LineTolerance(k, v0, w0);
  // Seven decimals where the line passes through its point with them; otherwise the digits that keep
  // each number's share of the tolerance, and last all the digits written.
  const std::vector<Extended> allowed{v0 != 0 ? tolerance / (4 * std::fabs(v0)) : Infinity, tolerance / 4};
  std::vector<TFormulaNumber> numbers;
  const auto passes = [&](const std::vector<TFormulaNumber>& kb) {
    text = kb[0].Text + "*" + variable + (NormalizeNumber(b) < 0 ? kb[1].Text : "+" + kb[1].Text);
    Byte lineCode = 0;
    const Extended w = EvalFormula(text, variable, lineCode, v0);
    return lineCode == 0 && std::fabs(w - w0) <= tolerance;
  };
  if (CurveFormulaNumbers({k, b}, allowed, passes, numbers)) return 0;
  text.clear();
  return tcNotThroughPoint;
}

TTangentSetup SetupTangent(const TGraph& graph) {
  TTangentSetup setup;
  const int kind = graph.Record().Kind;
  setup.PiVisible = ValidGraphKind(kind) && GraphKindRow(kind).AngleInPi;
  if (KindVariableName(kind).empty()) {
    setup.PointLabel = TranslateString("It is impossible to plot a tangent/normal");
  } else if (graph.IsEmpty()) {
    setup.PointLabel = TranslateString("Empty formula");
  } else {
    static const char* const kLabels[] = {"X=", "Y=", "A=", "T="};
    setup.PointEditVisible = true;
    setup.CanAdd = true;
    setup.PointLabel = kLabels[kind];
  }
  return setup;
}

TInputCheck CheckTangentPoint(std::string_view text, Extended& t) {
  int code = 0;
  t = ValNumber(text, code);
  if (code != 0) return TInputFault{0, TranslateString("The value of the variable must be a number")};
  if (std::fabs(t) > 1E100L) return TInputFault{0, TranslateString("Too large absolute value of variable")};
  return std::nullopt;
}

std::string TangentErrorMessage(Byte code, bool normal) {
  if (code == tcTooDeep) return TranslateString("Too large expression for derivation");
  if (code == tcNotDifferentiable)
    return TranslateString("The expression contains nondifferentiable function or operation");
  return TranslateString(normal ? "Error of the determination of the equation of the normal"
                                : "Error of the determination of the equation of the tangent");
}

TGraphRecord MakeTangentRecord(bool xForm, const std::string& text, const TDocPropsRecord& settings) {
  TGraphRecord record = MakeToolGraphRecord(xForm ? gkXFromY : gkYFromX, settings);
  if (xForm)
    record.XFromY.Formula = text;
  else
    record.YFromX.Formula = text;
  return record;
}
