// The derivative of a graph's formula, and the graph record of the derivative graph.
#include "calculus/Derivative.h"

#include "calculus/ResOpt.h"
#include "document/GraphKinds.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

std::string KindVariableName(int kind) {
  if (!ValidGraphKind(kind)) return std::string();
  const TGraphKindRow& row = GraphKindRow(kind);
  if (row.FormulaCount == 0 || row.Formulas[0].Variable2) return std::string();
  return LowerCase(row.Formulas[0].Variable);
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
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      for (int i = 0; i < kind.FormulaCount(); ++i)
        if (!DerivativeText(kind.Formula(record, i), varName, result.FormulaAt(i), result.Message)) break;
    }
  });
  if (!result.Message.empty()) {
    result.Formula.clear();
    result.Formula2.clear();
  }
  return result;
}

TGraphRecord MakeDerivativeRecord(const TGraphRecord& record, const TDerivativeResult& derivative) {
  TGraphRecord result = record;
  if (KindVariableName(record.Kind).empty()) return result;
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      for (int i = 0; i < kind.FormulaCount(); ++i) kind.Formula(result, i) = derivative.FormulaAt(i);
    }
  });
  return result;
}
