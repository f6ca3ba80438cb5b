// The tangent or normal line of a graph at a point of its argument, written as y = k*x + b or, for
// steep lines, x = k*y + b, and its graph record. The "Tangent or Normal" dialog adds what this builds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calculus/InputChecks.h"
#include "document/Graph.h"
#include "formula/Extended.h"

// Codes of the line equation besides the formula engine's evaluation codes.
constexpr Byte tcNoDirection = 5;         // both components of the direction are 0
constexpr Byte tcTooDeep = 11;            // the formula is too deep for the derivative
constexpr Byte tcNotDifferentiable = 12;  // a function or operation without a derivative
constexpr Byte tcNotThroughPoint = 13;    // no formula text of the line passes through its point

// "(" + formula + ")" compiled with the variable and evaluated at x; code 0 or the engine's code.
Extended EvalFormula(std::string_view formula, std::string_view varName, Byte& code, Extended x);
// The formula's symbolic derivative evaluated at x; codes tcTooDeep, tcNotDifferentiable or the
// engine's.
Extended EvalDerivative(std::string_view formula, std::string_view varName, Byte& code, Extended x);

// The line of the graph (kinds 0 to 3) at the argument t (a polar angle in units of pi): its formula
// text in x (xForm false) or in y (xForm true), k*x+b with k and b as FloatToFormulaText writes them
// where that line passes through its point (the formula engine's value at the point within one unit of
// the twelfth significant digit of the equation's magnitude), with more digits where it would not. The
// code is 0, or what made it impossible.
Byte BuildLineEquation(const TGraphRecord& record, Extended t, bool normal, bool& xForm, std::string& text);

// The dialog's controls for the chosen graph.
struct TTangentSetup {
  bool PointEditVisible = false;
  std::string PointLabel;  // "X=", "Y=", "A=", "T=", or the translated message
  bool PiVisible = false;  // polar graphs take the angle in units of pi
  bool CanAdd = false;
};
TTangentSetup SetupTangent(const TGraph& graph);

// The point text: a number of magnitude up to 1E100. Field 0 is the point edit.
TInputCheck CheckTangentPoint(std::string_view text, Extended& t);
// The message of a failed line equation (translated).
std::string TangentErrorMessage(Byte code, bool normal);

// The record of the line graph: kind 1 (x=f(y)) for xForm, else kind 0, with the style and kind
// defaults of the settings and the line's formula.
TGraphRecord MakeTangentRecord(bool xForm, const std::string& text, const TDocPropsRecord& settings);
