// The "Copy Table" / "Cut Table" dialog of the numeric table: the chosen columns of the chosen rows
// go to the clipboard as text (and, to cut, leave the table once the clipboard holds them).
#pragma once

#include "calculus/TableCells.h"
#include "calculus/ToolDialog.h"

class TCopyTableForm : public TToolDialog {
 public:
  explicit TCopyTableForm(TComponent* owner);

  // Set by the caller before showing: true to cut, false to copy.
  bool CutMode = false;
  // The table to copy from, set by the caller before showing (not owned).
  TTableCells* Table = nullptr;

  void LeftEditChange(TObject* sender);
  void RightEditChange(TObject* sender);
  // Checks the columns and the rows, closes with OK, keeps the decimal separator as the option and
  // puts the text on the clipboard; cutting then empties the copied cells. A clipboard that does not
  // take the text gets "Copy error", and the table keeps its cells.
  void OKButtonClick(TObject* sender);

  TGroupBox* XYGroupBox;
  TCheckBox* XCheckBox;
  TCheckBox* YCheckBox;
  TGroupBox* GroupBox1;
  TComboBox* DecimalComboBox;
  TGroupBox* GroupBox2;
  TRadioButton* AllRadioButton;
  TRadioButton* CustomRadioButton;
  TEdit* LeftEdit;
  TEdit* RightEdit;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  // The caption for the mode and the decimal separator from the options.
  void FormActivate() override;
};
