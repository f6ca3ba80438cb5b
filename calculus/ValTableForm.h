// The "Value Table" dialog.
#pragma once

#include <cstddef>

#include "calculus/ToolDialog.h"
#include "calculus/ValTable.h"

// The "Value Table" dialog: a formula tabulated in the grid, saved to a file or copied as text.
class TValTableForm : public TToolDialog {
 public:
  explicit TValTableForm(TComponent* owner);

  // The table shown (the last one calculated).
  const TValueTable& Table() const { return FTable; }

  // Checks the fields and fills the grid; the interval and step become the options.
  void CalcButtonClick(TObject* sender);
  void SaveToFileButtonClick(TObject* sender);
  void CopyButtonClick(TObject* sender);

  TComboBox* FormulaComboBox;
  TEdit* VariableNameEdit;
  TEdit* MinEdit;
  TEdit* MaxEdit;
  TEdit* StepEdit;
  TButton* CalcButton;
  TButton* SaveToFileButton;
  TButton* CopyButton;
  TButton* CancelButton;
  TStringGrid* ValuesStringGrid;
  TSaveDialog* ResultsSaveDialog;

 protected:
  // The formulas of the active document's graphs, and the interval and step from the options.
  void FormActivate() override;

 private:
  // Shows the rows calculated since the last call.
  void ShowNewRows();
  // The two columns share the grid.
  void FitColumns();

  TValueTable FTable;
  std::size_t FRowsShown = 0;
};
