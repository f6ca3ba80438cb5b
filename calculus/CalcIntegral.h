// The definite integral of the difference of two functions, or of its absolute value (the area
// between the curves), by the composite Simpson rule, and the record of the region between them.
// The "Definite Integral" dialog shows and adds what this computes.
#pragma once

#include <string>

#include "calculus/InputChecks.h"
#include "calculus/ToolServices.h"
#include "document/Options.h"
#include "formula/Extended.h"

constexpr int MinIntegralSteps = 10;
constexpr int MaxIntegralSteps = 2000;
// Sums beyond this are "Too large value of the integral".
constexpr Extended MaxIntegralValue = 1E500L;

// The dialog's texts and its check box.
struct TIntegralInput {
  std::string Formula1 = "0";
  std::string Formula2 = "0";
  std::string MinX, MaxX, StepsNum;
  bool AbsIntegrate = false;
};

enum TIntegralField { ifFormula1, ifFormula2, ifMinX, ifMaxX, ifStepsNum };

// What a checked input reads as. StepsNum is the number typed; the rule takes twice as many intervals.
struct TIntegralParams {
  std::string Formula1 = "0";
  std::string Formula2 = "0";
  Extended MinX = -10;
  Extended MaxX = 10;
  int StepsNum = 200;
  bool AbsIntegrate = false;
};

// The interval, steps and check box as the options hold them; the formulas are left alone.
void IntegralInputFromOptions(TIntegralInput& input, const TProgramOptions& options = ProgramOptions);
void StoreIntegralOptions(const TIntegralParams& params, TProgramOptions& options = ProgramOptions);

// The checks of both buttons in their order; on success the values read.
TInputCheck CheckIntegralInput(const TIntegralInput& input, TIntegralParams& params);

// How a computation ended.
enum class TIntegralStatus { Ok, Interrupted, EvaluationError, TooLarge };

struct TIntegralResult {
  TIntegralStatus Status = TIntegralStatus::Ok;
  Extended Value = 0;
  // The result field's text: the value, or the translated message of the status.
  std::string Text;
};

// The Simpson sum over 2 * StepsNum intervals of f1 - f2, or |f2 - f1|. Esc is polled at every node;
// a node where either formula fails ends the sum with an evaluation error, a sum beyond
// MaxIntegralValue (or not a number) ends it as too large.
TIntegralResult ComputeIntegral(const TIntegralParams& params, TCalcProgress& progress);

// The region between the two curves as an inequality graph over the X interval, or false when the
// formula ((f1)-y)*((f2)-y) is longer than a formula may be (the message then says so).
bool MakeIntegralRegionRecord(const TIntegralParams& params, const TDocPropsRecord& settings,
                              TGraphRecord& record, std::string& message);
