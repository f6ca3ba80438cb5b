// Functions of one variable that the tools sample: a compiled formula, or its symbolic derivative.
#pragma once

#include <memory>
#include <string_view>

#include "formula/Extended.h"
#include "formula/Ipunit.h"

// A function the scans sample and the refinements narrow down.
class TRealFunction {
 public:
  virtual ~TRealFunction() = default;
  // The value at x; false when the function cannot be evaluated there.
  virtual bool Evaluate(Extended x, Extended& value) = 0;
};

// A formula compiled once and evaluated point by point.
class TFormulaFunction : public TRealFunction {
 public:
  // "(" + formula + ")" tokenized with the variable name and transformed.
  TFormulaFunction(std::string_view formula, std::string_view varName);
  // A postfix list built elsewhere (the derivative's).
  explicit TFormulaFunction(std::unique_ptr<TStackList> postfix);

  // False when the formula did not compile; Error() then holds the engine's code.
  bool Valid() const { return FCalculator != nullptr; }
  Byte Error() const { return FError; }
  // The evaluation's code at x: 0, or the engine's failure code (8 for an invalid function).
  Extended Calculate(Extended x, Byte& error);
  bool Evaluate(Extended x, Extended& value) override;

 private:
  void Prepare();

  std::unique_ptr<TStackList> FPostfix;
  std::unique_ptr<TCalculator> FCalculator;
  Byte FError = 0;
};

// The symbolic derivative of a formula in the variable, as a function. Null when the formula does not
// compile (error holds the code) or holds a function or operation without a derivative
// (notDifferentiable set).
std::unique_ptr<TFormulaFunction> MakeDerivativeFunction(std::string_view formula, std::string_view varName,
                                                         Byte& error, bool& notDifferentiable);
