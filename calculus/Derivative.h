// The derivative of a graph's formula (both formulas of a parametric graph) and the graph record of
// the derivative graph. The "Derivative" dialog (DerivativeForm.h) shows and adds what this computes.
#pragma once

#include <string>

#include "document/Graph.h"

// The variable of a graph kind's formula: "x", "y", "a", "t"; empty for kinds without a derivative
// (those whose formula is of two variables, and the table).
std::string KindVariableName(int kind);

// The derivative of the graph: the formula texts for the kind's fields (Formula2 only for kind 3), or
// the message that replaces them. Add Graph is possible exactly when there is no message.
struct TDerivativeResult {
  std::string Formula;   // Y(x)=, X(y)=, R(a)= or X(t)=
  std::string Formula2;  // Y(t)=
  std::string Message;   // translated; empty when the fields are shown
  bool CanAdd() const { return Message.empty(); }
  // The derivative of the kind's formula number index (0 or 1).
  std::string& FormulaAt(int index) { return index == 0 ? Formula : Formula2; }
  const std::string& FormulaAt(int index) const { return index == 0 ? Formula : Formula2; }
};

TDerivativeResult ComputeGraphDerivative(const TGraph& graph);

// The record of the derivative graph: a copy of the graph's record (style, interval and steps kept)
// with the kind's formula(s) replaced by the derivative's.
TGraphRecord MakeDerivativeRecord(const TGraphRecord& record, const TDerivativeResult& derivative);
