// The derivative of a graph's formula, and the graph record of the derivative graph.
#include "calculus/Derivative.h"

#include "calculus/ResOpt.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"

std::string KindVariableName(int kind) {
  switch (kind) {
    case gkYFromX:
      return "x";
    case gkXFromY:
      return "y";
    case gkPolar:
      return "a";
    case gkParam:
      return "t";
    default:
      return std::string();
  }
}

namespace {

// The derivative text of one formula, or false with the message.
bool DerivativeText(const std::string& formula, const std::string& varName, std::string& text,
                    std::string& message) {
  Byte error = 0;
  if (GetExpressionDepth(formula, varName, error) > MaxDerivationDepth) {
    message = TranslateString("Too large expression for derivation");
    return false;
  }
  if (error != 0) {
    // A formula of a document read from a file need not compile; it has no derivative either.
    message = TranslateString(ErrorMessages[error < ErrorMessages.size() ? error : 2]);
    return false;
  }
  bool notDifferentiable = false;
  text.clear();
  GetDerivativeText(formula, varName, error, notDifferentiable, text);
  if (notDifferentiable) {
    message = TranslateString("The expression contains nondifferentiable function or operation");
    return false;
  }
  if (text.size() > MaxFormulaLength) {
    message = TranslateString("Too long formula of the derivative");
    return false;
  }
  return true;
}

}  // namespace

TDerivativeResult ComputeGraphDerivative(const TGraph& graph) {
  TDerivativeResult result;
  const TGraphRecord& record = graph.Record();
  const std::string varName = KindVariableName(record.Kind);
  if (varName.empty()) {
    result.Message = TranslateString("Cannot calculate derivative for this graph type");
    return result;
  }
  if (graph.IsEmpty()) {
    result.Message = TranslateString("Empty formula");
    return result;
  }
  switch (record.Kind) {
    case gkYFromX:
      DerivativeText(record.YFromX.Formula, varName, result.Formula, result.Message);
      break;
    case gkXFromY:
      DerivativeText(record.XFromY.Formula, varName, result.Formula, result.Message);
      break;
    case gkPolar:
      DerivativeText(record.Polar.Formula, varName, result.Formula, result.Message);
      break;
    case gkParam:
      if (DerivativeText(record.Param.FormulaX, varName, result.Formula, result.Message))
        DerivativeText(record.Param.FormulaY, varName, result.Formula2, result.Message);
      break;
  }
  if (!result.Message.empty()) {
    result.Formula.clear();
    result.Formula2.clear();
  }
  return result;
}

TGraphRecord MakeDerivativeRecord(const TGraphRecord& record, const TDerivativeResult& derivative) {
  TGraphRecord result = record;
  switch (record.Kind) {
    case gkYFromX:
      result.YFromX.Formula = derivative.Formula;
      break;
    case gkXFromY:
      result.XFromY.Formula = derivative.Formula;
      break;
    case gkPolar:
      result.Polar.Formula = derivative.Formula;
      break;
    case gkParam:
      result.Param.FormulaX = derivative.Formula;
      result.Param.FormulaY = derivative.Formula2;
      break;
  }
  return result;
}
