// The derivative of a graph's formula, and the graph record of the derivative graph.
#include "calculus/Derivative.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "calculus/FormulaFunction.h"
#include "calculus/FormulaText.h"
#include "calculus/ResOpt.h"
#include "document/GraphKinds.h"
#include "document/Records.h"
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

// The significant digits the numbers of a derivative's text get, in turn, when the seven decimals of
// the plain text do not draw its curve: up to as many as an Extended holds.
constexpr int kDerivativeDigits[] = {12, 15, 18, 21};
// Arguments at which the derivative's curve is checked.
constexpr int kDerivativeSamples = 200;

// The arguments at which the derivative graph is drawn, evenly sampled: the graph's own interval within
// the document's view, or the whole view, of x or y; the interval of a polar angle (in radians) or of a
// parameter. Empty when the interval is empty.
std::vector<Extended> DerivativeArguments(const TGraphRecord& record, const TDocPropsRecord& settings) {
  Extended from = 0, to = 0;
  const auto within = [&](const TFunctionSettings& own, Extended low, Extended high) {
    from = own.WholeView ? low : std::max(low, own.From);
    to = own.WholeView ? high : std::min(high, own.To);
  };
  switch (record.Kind) {
    case gkYFromX:
      within(record.YFromX, settings.MinX, settings.MaxX);
      break;
    case gkXFromY:
      within(record.XFromY, settings.MinY, settings.MaxY);
      break;
    case gkPolar:
      from = record.Polar.From * Pi;
      to = record.Polar.To * Pi;
      break;
    case gkParam:
      from = record.Param.From;
      to = record.Param.To;
      break;
    default:
      break;
  }
  std::vector<Extended> arguments;
  if (!(from < to) || !std::isfinite(to - from)) return arguments;
  for (int i = 0; i <= kDerivativeSamples; ++i)
    arguments.push_back(from + (to - from) * i / kDerivativeSamples);
  return arguments;
}

// Whether the text, evaluated by the formula engine as the graph is drawn, stays within a millionth of
// the spread of the derivative's values (of the greatest magnitude when they do not spread) of the
// derivative the program computes, wherever that has a value.
bool DrawsDerivative(const std::string& text, TFormulaFunction& derivative, const std::string& varName,
                     const std::vector<Extended>& arguments) {
  TFormulaFunction function(text, varName);
  if (!function.Valid()) return false;
  std::vector<std::pair<Extended, Extended>> values;
  Extended low = Infinity, high = -Infinity, largest = 0;
  for (const Extended t : arguments) {
    Extended exact = 0;
    if (!derivative.Evaluate(t, exact)) continue;
    Extended written = 0;
    if (!function.Evaluate(t, written)) return false;
    values.emplace_back(exact, written);
    low = std::min(low, exact);
    high = std::max(high, exact);
    largest = std::max(largest, std::fabs(exact));
  }
  const Extended tolerance = CurveTolerance(low, high, largest);
  return std::all_of(values.begin(), values.end(), [tolerance](const std::pair<Extended, Extended>& v) {
    return std::fabs(v.second - v.first) <= tolerance;
  });
}

// The derivative text of one formula, or false with the message. Its numbers keep seven decimals where
// the text draws the derivative's curve over the arguments, more digits where it would not (the most
// that a formula's length allows when none does).
bool DerivativeText(const std::string& formula, const std::string& varName,
                    const std::vector<Extended>& arguments, std::string& text, std::string& message) {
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
  std::unique_ptr<TFormulaFunction> derivative =
      MakeDerivativeFunction(formula, varName, error, notDifferentiable);
  if (!derivative || arguments.empty() || DrawsDerivative(text, *derivative, varName, arguments)) return true;
  for (const int digits : kDerivativeDigits) {
    std::string candidate;
    GetDerivativeText(formula, varName, error, notDifferentiable, candidate, digits);
    if (candidate.size() > MaxFormulaLength) break;
    text = candidate;
    if (DrawsDerivative(text, *derivative, varName, arguments)) break;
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
  const std::vector<Extended> arguments = DerivativeArguments(record, CurrentDocProps);
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      for (int i = 0; i < kind.FormulaCount(); ++i)
        if (!DerivativeText(kind.Formula(record, i), varName, arguments, result.FormulaAt(i), result.Message))
          break;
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
