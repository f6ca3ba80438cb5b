// The tangent or normal line of a graph at a point, and its graph record.
#include "calculus/Tangent.h"

#include <cmath>

#include "calculus/Derivative.h"
#include "calculus/FormulaFunction.h"
#include "calculus/FormulaText.h"
#include "calculus/ResOpt.h"
#include "calculus/ToolServices.h"
#include "document/GraphKinds.h"
#include "document/NumberText.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"

namespace {}  // namespace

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
  Extended k = 0;
  Extended b = 0;
  if (!xForm) {
    k = dy / dx;
    text = FloatToFormulaText(k) + "*x";
    b = y0 - k * x0;
  } else {
    k = dx / dy;
    text = FloatToFormulaText(k) + "*y";
    b = x0 - k * y0;
  }
  text += NormalizeNumber(b) < 0 ? FloatToFormulaText(b) : "+" + FloatToFormulaText(b);
  return 0;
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
