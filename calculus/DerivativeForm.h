// The "Derivative" dialog: shows the derivative of a graph and adds it as a graph.
#pragma once

#include <array>

#include "calculus/Derivative.h"
#include "calculus/ToolDialog.h"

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

  // The formula fields and their labels of each kind with a derivative, in the order of its formulas.
  struct TKindFields {
    std::array<TEdit*, 2> Edits{};
    std::array<TLabel*, 2> Labels{};
  };
  std::array<TKindFields, MaxGraphKind + 1> FKindFields{};
  TDerivativeResult FDerivative;
};
