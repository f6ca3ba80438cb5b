// Functions of one variable that the tools sample.
#include "calculus/FormulaFunction.h"

#include <cmath>

#include "formula/ExpTree.h"

// CompileFormula sets FError when it fails; Prepare then leaves FCalculator null, so Valid() is
// false.
TFormulaFunction::TFormulaFunction(std::string_view formula, std::string_view varName) {
  FPostfix = CompileFormula(formula, varName, "", FError);
  Prepare();
}

TFormulaFunction::TFormulaFunction(std::unique_ptr<TStackList> postfix) : FPostfix(std::move(postfix)) {
  Prepare();
}

// A null postfix list with no code yet gets kMalformedListError, so an invalid function always
// reports a nonzero Error(). The calculator is kept only when it builds without error, and Valid()
// tests exactly that.
void TFormulaFunction::Prepare() {
  if (!FPostfix) {
    if (FError == 0) FError = kMalformedListError;
    return;
  }
  auto calculator = std::make_unique<TCalculator>(*FPostfix);
  if (calculator->ConstructionError() != 0) {
    FError = calculator->ConstructionError();
    return;
  }
  FCalculator = std::move(calculator);
}

// Without a calculator, the result is 0 with kMalformedListError.
Extended TFormulaFunction::Calculate(Extended x, Byte& error) {
  if (!FCalculator) {
    error = kMalformedListError;
    return 0;
  }
  error = 0;
  const Extended value = FCalculator->Calculate(*FPostfix, error, x);
  // The engine reports overflow itself; a value that is not finite is a failure all the same.
  if (error == 0 && !std::isfinite(value)) error = kMalformedListError;
  return value;
}

// Evaluate drops the engine's code and keeps only success or failure for the scans.
bool TFormulaFunction::Evaluate(Extended x, Extended& value) {
  Byte error = 0;
  value = Calculate(x, error);
  return error == 0;
}

std::unique_ptr<TFormulaFunction> MakeDerivativeFunction(std::string_view formula, std::string_view varName,
                                                         Byte& error, bool& notDifferentiable) {
  error = 0;
  notDifferentiable = false;
  std::unique_ptr<TStackList> infix;
  GetDerivativeList(formula, varName, infix, error, notDifferentiable);
  // A null infix list with no error and no notDifferentiable flag also gives null, with error left
  // at 0.
  if (error != 0 || notDifferentiable || !infix) return nullptr;
  std::unique_ptr<TStackList> postfix;
  TExpTransformator().Transform(std::move(infix), postfix, error);
  if (error != 0) return nullptr;
  auto function = std::make_unique<TFormulaFunction>(std::move(postfix));
  // A postfix list that the calculator cannot be built from passes its construction code out
  // through error.
  if (!function->Valid()) {
    error = function->Error();
    return nullptr;
  }
  return function;
}
