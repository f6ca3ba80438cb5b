// The definite integral of the difference of two functions, and the region between them.
#include "calculus/CalcIntegral.h"

#include <cmath>

#include "calculus/Derivative.h"
#include "calculus/FormulaFunction.h"
#include "document/NumberText.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

void IntegralInputFromOptions(TIntegralInput& input, const TProgramOptions& options) {
  // Numbers stored in the options become field texts; StoreIntegralOptions does the reverse from
  // checked params.
  input.MinX = FormatNumber(options.IntegrateMinX);
  input.MaxX = FormatNumber(options.IntegrateMaxX);
  input.StepsNum = IntToStr(options.IntegrateStepsNum);
  input.AbsIntegrate = options.AbsIntegrate;
}

void StoreIntegralOptions(const TIntegralParams& params, TProgramOptions& options) {
  options.IntegrateMinX = params.MinX;
  options.IntegrateMaxX = params.MaxX;
  options.IntegrateStepsNum = params.StepsNum;
  options.AbsIntegrate = params.AbsIntegrate;
}

TInputCheck CheckIntegralInput(const TIntegralInput& input, TIntegralParams& params) {
  // Checks run in this order: formulas, MinX, MaxX, the order of the bounds, steps; the first
  // failure returns with the field to focus.
  std::string message = FormulaFaultMessage(input.Formula1, "X");
  if (!message.empty()) return TInputFault{ifFormula1, message};
  message = FormulaFaultMessage(input.Formula2, "X");
  if (!message.empty()) return TInputFault{ifFormula2, message};
  Extended value = 0;
  // ReadNumberField only tests the text here; the value is read again by StrToNumber below.
  if (!ReadNumberField(input.MinX, value)) return TInputFault{ifMinX, NumberRangeMessage()};
  if (!ReadNumberField(input.MaxX, value)) return TInputFault{ifMaxX, NumberRangeMessage()};
  const Extended minX = StrToNumber(input.MinX);
  const Extended maxX = StrToNumber(input.MaxX);
  // The negated test refuses equal bounds and NaN, e.g. MinX 2 with MaxX 2.
  if (!(maxX > minX))
    return TInputFault{ifMaxX, TranslateString("Maximum of X must be more\rthan minimum of X")};
  int steps = 0;
  if (!ReadIntegerField(input.StepsNum, steps) || steps < MinIntegralSteps || steps > MaxIntegralSteps)
    return TInputFault{ifStepsNum, IntegerRangeMessage(MinIntegralSteps, MaxIntegralSteps)};
  params.Formula1 = input.Formula1;
  params.Formula2 = input.Formula2;
  params.MinX = minX;
  params.MaxX = maxX;
  params.StepsNum = steps;
  params.AbsIntegrate = input.AbsIntegrate;
  return std::nullopt;
}

TIntegralResult ComputeIntegral(const TIntegralParams& params, TCalcProgress& progress) {
  TIntegralResult result;
  TFormulaFunction f1(params.Formula1, "X");
  TFormulaFunction f2(params.Formula2, "X");
  // Simpson's rule needs an even count of subintervals, hence twice the steps: MinX 0, MaxX 1 and
  // StepsNum 2 give n 4 and h 0.25, with weights 1,4,2,4,1 at x 0 to 1, each times h/3.
  const int n = 2 * params.StepsNum;
  const Extended a = params.MinX;
  const Extended h = (params.MaxX - a) / n;
  Extended sum = 0;
  progress.Begin();
  for (int i = 0; i <= n; ++i) {
    const Extended x = i * h + a;
    Extended y1 = 0;
    Extended y2 = 0;
    if (!f1.Evaluate(x, y1) || !f2.Evaluate(x, y2)) {
      result.Status = TIntegralStatus::EvaluationError;
      break;
    }
    // With AbsIntegrate the area between the curves is summed, otherwise the signed difference f1
    // minus f2.
    const Extended d = params.AbsIntegrate ? std::fabs(y2 - y1) : y1 - y2;
    const int weight = i == 0 || i == n ? 1 : (i % 2 == 1 ? 4 : 2);
    sum += d * weight * h / 3;
    // The negated test also stops on a NaN sum.
    if (!(sum <= MaxIntegralValue)) {
      result.Status = TIntegralStatus::TooLarge;
      break;
    }
    if (progress.EscapePressed()) {
      result.Status = TIntegralStatus::Interrupted;
      break;
    }
  }
  // End runs after every exit from the loop, and Value keeps the partial sum of an interrupted or
  // failed run.
  progress.End();
  result.Value = sum;
  switch (result.Status) {
    case TIntegralStatus::Interrupted:
      result.Text = TranslateString("Calculation interrupted");
      break;
    case TIntegralStatus::EvaluationError:
      result.Text = TranslateString("Error at function evaluation");
      break;
    case TIntegralStatus::TooLarge:
      result.Text = TranslateString("Too large value of the integral");
      break;
    case TIntegralStatus::Ok:
      result.Text = FormatNumber(sum);
      break;
  }
  return result;
}

bool MakeIntegralRegionRecord(const TIntegralParams& params, const TDocPropsRecord& settings,
                              TGraphRecord& record, std::string& message) {
  // The product is negative exactly where y lies strictly between the two curves: with f1 = x, f2
  // = 0 and x = 1, y = 0.5 gives 0.5 times -0.5.
  const std::string formula = "((" + Trim(params.Formula1) + ")-y)*((" + Trim(params.Formula2) + ")-y)";
  // The limit applies to the built formula, brackets and y included.
  if (formula.size() > MaxFormulaLength) {
    message = TranslateString("Too long formulas");
    return false;
  }
  record = MakeToolGraphRecord(gkEquation, settings);
  record.Equation.Relation = 1;  // "<0": the region between the curves is filled
  record.Equation.Formula = formula;
  record.Equation.WholeView = 0;
  record.Equation.XFrom = params.MinX;
  record.Equation.XTo = params.MaxX;
  // The wide y range leaves the filled region bounded by the curves in any usual view.
  record.Equation.YFrom = -1E100L;
  record.Equation.YTo = 1E100L;
  message.clear();
  return true;
}
