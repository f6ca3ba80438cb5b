// The "Modify Table" / "Fill Table" dialog of the numeric table: a formula for the X or the Y column
// and the rows it applies to. The graph properties dialog applies it after OK.
#pragma once

#include "calculus/TableCells.h"
#include "calculus/ToolDialog.h"

class TModifyTableForm : public TToolDialog {
 public:
  explicit TModifyTableForm(TComponent* owner);

  // Set by the caller before showing: true to modify the column, false to fill it.
  bool ModifyMode = true;

  void XRadioButtonClick(TObject* sender);
  void YRadioButtonClick(TObject* sender);
  // Typing a row number chooses the custom range.
  void LeftEditChange(TObject* sender);
  void RightEditChange(TObject* sender);
  // Checks the range and the formula; closes with OK when both are valid.
  void OKButtonClick(TObject* sender);

  // What the caller applies after OK: the column, the rows (all, or first..last) and the formula.
  bool XColumn() const { return XRadioButton->Checked(); }
  bool AllRows() const { return AllRadioButton->Checked(); }
  int FirstRow() const { return FFirstRow; }
  int LastRow() const { return FLastRow; }

  TGroupBox* XYGroupBox;
  TRadioButton* XRadioButton;
  TRadioButton* YRadioButton;
  TLabel* GraphLabel;
  TEdit* FormulaEdit;
  TGroupBox* GroupBox2;
  TRadioButton* AllRadioButton;
  TRadioButton* CustomRadioButton;
  TEdit* LeftEdit;
  TEdit* RightEdit;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  // Caption, group caption and formula prompt for the mode and the column.
  void FormActivate() override;

 private:
  void ShowMode();
  int FFirstRow = 1;
  int FLastRow = TableRowCount;
};
