// Formulas in two variables: tokenizer, transformer, validation and evaluator for kinds 200 and 201.
#pragma once

#include <memory>
#include <string_view>

#include "formula/Ipunit.h"

// Tokenizer of two-variable formulas: the first name becomes kind 200, the second kind 201 (the second
// wins when both names are equal).
class TLexAnalysator2Var : public TLexAnalysator {
 public:
  void Analyze(std::string_view formula, std::string_view varName1, std::string_view varName2,
               std::unique_ptr<TStackList>& list, Byte& error);
};

// The transformer that two-variable callers create; it adds nothing.
class TExpTransformator2Var : public TExpTransformator {};

// CheckExpression with two variable names: true for a formula that is empty after removing blanks
// (error unchanged) or that tokenizes and transforms; false with the code in `error` otherwise.
bool CheckExpression2Var(std::string_view formula, std::string_view varName1, std::string_view varName2,
                         Byte& error);

// Evaluates a postfix list in two variables.
class TCalculator2Var : public TCalculator {
 public:
  explicit TCalculator2Var(const TStackList& postfixList);

  // The evaluation of TCalculator::Calculate with kind 200 equal to value1 and kind 201 to value2.
  Extended Calculate(const TStackList& postfixList, Byte& error, Extended value1, Extended value2);
  // Whether the list holds the first (kind 200) and the second (kind 201) variable.
  static void FindVariables(const TStackList& postfixList, bool& usesFirst, bool& usesSecond);
};
