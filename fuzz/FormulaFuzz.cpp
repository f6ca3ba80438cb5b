// Fuzz target of the formula engine: any text goes through the checks, the two-variable pipeline, the
// evaluator and the symbolic derivative. Beyond not failing, a formula the engine accepts must compile
// into an evaluator that accepts its list, and a derivative text must itself be a valid formula.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "formula/ExpTree.h"
#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"

namespace {

std::unique_ptr<TStackList> Compile(const std::string& formula, bool twoVariables, Byte& error) {
  return CompileFormula(formula, "x", twoVariables ? "y" : "", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string formula(reinterpret_cast<const char*>(data), size);
  static const Extended points[] = {0.0L, -1.5L, 2.0L, 1E300L, -1E-300L};

  Byte error = ecNone;
  const bool valid = CheckExpression(formula, "x", error);
  Byte error2 = 0;
  CheckExpression2Var(formula, "x", "y", error2);

  if (auto postfix = Compile(formula, false, error)) {
    if (!valid) std::abort();
    TCalculator calculator(*postfix);
    if (calculator.ConstructionError() != 0) std::abort();
    for (Extended x : points) calculator.Calculate(*postfix, error, x);
  }
  if (auto postfix = Compile(formula, true, error)) {
    TCalculator2Var calculator(*postfix);
    if (calculator.ConstructionError() != 0) std::abort();
    for (Extended x : points) calculator.Calculate(*postfix, error, x, -x);
  }

  // The calculus tools differentiate only formulas below this depth.
  error = ecNone;
  if (GetExpressionDepth(formula, "x", error) >= 25 || error != ecNone) return 0;
  bool notDifferentiable = false;
  std::string text;
  error = ecNone;
  GetDerivativeText(formula, "x", error, notDifferentiable, text);
  if (error == ecNone && !notDifferentiable && !text.empty()) {
    Byte textError = 0;
    if (!CheckExpression(text, "x", textError)) std::abort();
  }
  return 0;
}
