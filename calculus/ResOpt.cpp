// The parameters of the research and intersection tools, and the checks of their parameter dialogs.
#include "calculus/ResOpt.h"

#include "document/NumberText.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

// Copies the seven research values field by field. StoreResearchParams below is its exact inverse,
// so loading and storing again leaves the options unchanged.
TResearchParams ResearchParamsFromOptions(const TProgramOptions& options) {
  TResearchParams params;
  params.MinX = options.MinX;
  params.MaxX = options.MaxX;
  params.StepsNum = options.StepsNum;
  params.DigitsNum = options.DigitsNum;
  params.FindZeroes = options.FindZeroes;
  params.FindExtremums = options.FindExtremums;
  params.UseDerivative = options.UseDerivative;
  return params;
}

void StoreResearchParams(const TResearchParams& params, TProgramOptions& options) {
  options.MinX = params.MinX;
  options.MaxX = params.MaxX;
  options.StepsNum = params.StepsNum;
  options.DigitsNum = params.DigitsNum;
  options.FindZeroes = params.FindZeroes;
  options.FindExtremums = params.FindExtremums;
  options.UseDerivative = params.UseDerivative;
}

// Turns the numbers into the texts the dialog fields hold. CheckResearchInput reads them back the
// other way.
TResearchInput ResearchInputFromParams(const TResearchParams& params, const std::string& formula) {
  TResearchInput input;
  input.Formula = formula;
  input.MinX = FormatNumber(params.MinX);
  input.MaxX = FormatNumber(params.MaxX);
  input.StepsNum = IntToStr(params.StepsNum);
  input.DigitsNum = IntToStr(params.DigitsNum);
  input.FindZeroes = params.FindZeroes;
  input.FindExtremums = params.FindExtremums;
  input.UseDerivative = params.UseDerivative;
  return input;
}

namespace {

// The interval, steps and decimals, shared by both dialogs; on success they are stored in params.
TInputCheck CheckIntervalInput(const TResearchInput& input, TResearchParams& params) {
  // value only serves ReadNumberField as a test that the text reads as a number. The ends actually
  // used are read again with StrToNumber below.
  Extended value = 0;
  if (!ReadNumberField(input.MinX, value)) return TInputFault{rfMinX, NumberRangeMessage()};
  if (!ReadNumberField(input.MaxX, value)) return TInputFault{rfMaxX, NumberRangeMessage()};
  const Extended minX = StrToNumber(input.MinX);
  const Extended maxX = StrToNumber(input.MaxX);
  // Equal ends are rejected too: MinX "-5" with MaxX "-5" fails here and names the MaxX field.
  if (!(maxX > minX))
    return TInputFault{rfMaxX, TranslateString("Maximum of X must be more\rthan minimum of X")};
  int steps = 0;
  // An unreadable text and an out-of-range count give the same fault. For example, "50" gets the
  // message for the range 100..20000.
  if (!ReadIntegerField(input.StepsNum, steps) || steps < MinResearchSteps || steps > MaxResearchSteps)
    return TInputFault{rfStepsNum, IntegerRangeMessage(MinResearchSteps, MaxResearchSteps)};
  int digits = 0;
  // Limiting digits to 0..5 guarantees the cast to Byte below never truncates.
  if (!ReadIntegerField(input.DigitsNum, digits) || digits < 0 || digits > MaxResearchDigits)
    return TInputFault{rfDigitsNum, IntegerRangeMessage(0, MaxResearchDigits)};
  // params is written only after every check has passed, so a failing input leaves the caller's
  // values as they were.
  params.MinX = minX;
  params.MaxX = maxX;
  params.StepsNum = steps;
  params.DigitsNum = static_cast<Byte>(digits);
  return std::nullopt;
}

}  // namespace

TInputCheck CheckResearchInput(const TResearchInput& input, TResearchParams& params) {
  // The formula is checked first, with variable "X". A non-empty message is the fault and names
  // the formula field.
  std::string message = FormulaFaultMessage(input.Formula, "X");
  if (!message.empty()) return TInputFault{rfFormula, message};
  // The checks fill a copy. params changes only at the end, when every check has passed.
  TResearchParams read = params;
  if (TInputCheck fault = CheckIntervalInput(input, read)) return fault;
  // With neither zeros nor extrema marked there is nothing to compute, so the check fails on the
  // zeros field.
  if (!input.FindZeroes && !input.FindExtremums)
    return TInputFault{rfNulls,
                       TranslateString("Not marked on an evaluation neither zeros\rnor extrema of function")};
  // The symbolic derivative matters only when extrema are found through it. Otherwise both
  // derivative checks are skipped.
  if (input.UseDerivative && input.FindExtremums) {
    Byte error = 0;
    if (GetExpressionDepth(input.Formula, "x", error) > MaxDerivationDepth)
      return TInputFault{
          rfUseDerivative,
          TranslateString("It is impossible to calculate extrema with\rthe help of analytically "
                          "obtained derivative\ras the formula is too long for derivation")};
    bool notDifferentiable = false;
    std::string derivative;
    // error is reset after the depth test. Only the notDifferentiable flag is used here; the
    // derivative text is discarded.
    error = 0;
    GetDerivativeText(input.Formula, "x", error, notDifferentiable, derivative);
    if (notDifferentiable)
      return TInputFault{
          rfUseDerivative,
          TranslateString("It is impossible to calculate extrema with\rthe help of analytically "
                          "obtained derivative\ras the formula contains nondifferentiable "
                          "function\ror operation")};
  }
  read.FindZeroes = input.FindZeroes;
  read.FindExtremums = input.FindExtremums;
  read.UseDerivative = input.UseDerivative;
  params = read;
  return std::nullopt;
}

// Each formula gets its own field in the fault, so the dialog can point at the right edit.
TInputCheck CheckIntersectionInput(const std::string& formula1, const std::string& formula2,
                                   const TResearchInput& input, TResearchParams& params) {
  std::string message = FormulaFaultMessage(formula1, "X");
  if (!message.empty()) return TInputFault{rfFormula, message};
  message = FormulaFaultMessage(formula2, "X");
  if (!message.empty()) return TInputFault{rfFormula2, message};
  // Only CheckIntervalInput writes to the copy, so the flags FindZeroes, FindExtremums and
  // UseDerivative of params stay as they were.
  TResearchParams read = params;
  if (TInputCheck fault = CheckIntervalInput(input, read)) return fault;
  params = read;
  return std::nullopt;
}
