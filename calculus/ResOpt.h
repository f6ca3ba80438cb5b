// The parameters of the research of functions and of the intersection search, kept in the program
// options, and the checks of the two parameter dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculus/InputChecks.h"
#include "document/Options.h"
#include "formula/Extended.h"

// The "Research" values of the options, shared by the research and the intersection tools.
struct TResearchParams {
  Extended MinX = -10;
  Extended MaxX = 10;           // always above MinX
  std::int32_t StepsNum = 200;  // 100..20000 scan steps
  Byte DigitsNum = 2;           // 0..5 decimals kept in the listed results
  bool FindZeroes = true;
  bool FindExtremums = true;
  bool UseDerivative = false;
};

TResearchParams ResearchParamsFromOptions(const TProgramOptions& options = ProgramOptions);
void StoreResearchParams(const TResearchParams& params, TProgramOptions& options = ProgramOptions);

// Step counts and decimals the dialogs accept.
constexpr int MinResearchSteps = 100;
constexpr int MaxResearchSteps = 20000;
constexpr int MaxResearchDigits = 5;
// Formulas too deep for the symbolic derivative (GetExpressionDepth above this).
constexpr int MaxDerivationDepth = 25;

// The texts and check marks of the "Analyze Function" dialog.
struct TResearchInput {
  std::string Formula;
  std::string MinX, MaxX, StepsNum, DigitsNum;
  bool FindZeroes = true;
  bool FindExtremums = true;
  bool UseDerivative = false;
};

// The fields a fault of the two parameter dialogs names.
enum TResearchField {
  rfFormula,
  rfFormula2,  // the intersection dialog's second formula
  rfMinX,
  rfMaxX,
  rfStepsNum,
  rfDigitsNum,
  rfNulls,
  rfUseDerivative,
};

// The fields the "Analyze Function" dialog shows for the parameters and the formula.
TResearchInput ResearchInputFromParams(const TResearchParams& params, const std::string& formula);

// The checks of the "Analyze Function" dialog in their order; on success the parameters read from
// the input (the formula is the input's text).
TInputCheck CheckResearchInput(const TResearchInput& input, TResearchParams& params);

// The checks of the "Intersections" parameter dialog: both formulas, then the interval, steps and
// decimals as in the research dialog. On success the interval, steps and decimals of params are
// replaced by those read; its other values stay.
TInputCheck CheckIntersectionInput(const std::string& formula1, const std::string& formula2,
                                   const TResearchInput& input, TResearchParams& params);
