// Formulas in two variables: tokenizer, transformer, validation and evaluator for kinds 200 and 201.
#include "formula/Ipunit2Var.h"

#include <string>

void TLexAnalysator2Var::Analyze(std::string_view formula, std::string_view varName1,
                                 std::string_view varName2, std::unique_ptr<TStackList>& list, Byte& error) {
  // Both names go to AnalyzeVars, which produces the token list and sets error; this method adds
  // nothing else.
  AnalyzeVars(formula, varName1, varName2, list, error);
}

bool CheckExpression2Var(std::string_view formula, std::string_view varName1, std::string_view varName2,
                         Byte& error) {
  if (DeleteSpaces(formula).empty()) return true;
  // Validity rests only on whether CompileFormula returns a list, and that list is discarded here.
  return CompileFormula(formula, varName1, varName2, error) != nullptr;
}

TCalculator2Var::TCalculator2Var(const TStackList& postfixList) : TCalculator(postfixList, true) {}

Extended TCalculator2Var::Calculate(const TStackList& postfixList, Byte& error, Extended value1,
                                    Extended value2) {
  return Evaluate(postfixList, error, value1, value2);
}

void TCalculator2Var::FindVariables(const TStackList& postfixList, bool& usesFirst, bool& usesSecond) {
  // Both flags are cleared first, so a caller's earlier values never carry over.
  usesFirst = false;
  usesSecond = false;
  // Once a flag is set it stays set. For example, kinds 200, 5, 200 give usesFirst true and
  // usesSecond false, and an empty list leaves both false.
  for (const TToken& token : postfixList.Tokens()) {
    usesFirst = usesFirst || token.kind == tkVariable1;
    usesSecond = usesSecond || token.kind == tkVariable2;
  }
}
