// The derivative of a graph's formula (both formulas of a parametric graph) and the graph record of
// the derivative graph. The "Derivative" dialog shows and adds what this computes.
#pragma once

#include <string>

#include "calculus/ToolDialog.h"
#include "document/Graph.h"

// The longest formula text a graph takes.
constexpr std::size_t MaxFormulaLength = 250;

// The variable of a graph kind's formula: "x", "y", "a", "t"; empty for kinds without a derivative.
std::string KindVariableName(int kind);

// The derivative of the graph: the formula texts for the kind's fields (Formula2 only for kind 3), or
// the message that replaces them. Add Graph is possible exactly when there is no message.
struct TDerivativeResult {
  std::string Formula;   // Y(x)=, X(y)=, R(a)= or X(t)=
  std::string Formula2;  // Y(t)=
  std::string Message;   // translated; empty when the fields are shown
  bool CanAdd() const { return Message.empty(); }
};

TDerivativeResult ComputeGraphDerivative(const TGraph& graph);

// The record of the derivative graph: a copy of the graph's record (style, interval and steps kept)
// with the kind's formula(s) replaced by the derivative's.
TGraphRecord MakeDerivativeRecord(const TGraphRecord& record, const TDerivativeResult& derivative);

// The "Derivative" dialog: the derivative of the chosen graph of the active document, added as a
// graph of the same kind.
class TDerivativeForm : public TToolDialog {
 public:
  explicit TDerivativeForm(TComponent* owner);

  void GraphComboBoxChange(TObject* sender);
  void AddGraphButtonClick(TObject* sender);
  // Hides every formula field, its label and the message line, then shows the fields of the kind
  // (the message line alone for kinds without a derivative, nothing for kind -1).
  void ShowFormulaFields(int kind);
  // The derivative of the chosen graph, or its message; Add Graph is enabled exactly when fields
  // are shown.
  void ShowDerivative();

  TComboBox* GraphComboBox;
  TGroupBox* FormulaGroupBox;
  TEdit* FormulaYFromXEdit;
  TEdit* FormulaXFromYEdit;
  TEdit* FormulaPolarEdit;
  TEdit* FormulaParamXEdit;
  TEdit* FormulaParamYEdit;
  TEdit* ErrorEdit;
  TButton* AddGraphButton;
  TButton* CancelButton;

 protected:
  // Lists the graphs of the active document and chooses the main window's current graph.
  void FormActivate() override;

 private:
  const TGraph* SelectedGraph() const;

  TLabel* FYFromXLabel;
  TLabel* FXFromYLabel;
  TLabel* FPolarLabel;
  TLabel* FParamXLabel;
  TLabel* FParamYLabel;
  TDerivativeResult FDerivative;
};
