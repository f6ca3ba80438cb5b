// The "Find" dialog of the numeric table: the next cell, forward or backward from the current one,
// that holds a value.
#pragma once

#include "calculus/TableCells.h"
#include "calculus/ToolDialog.h"

class TFindForm : public TToolDialog {
 public:
  explicit TFindForm(TComponent* owner);

  // The table to search, set by the caller before showing (not owned).
  TTableCells* Table = nullptr;

  // Checks the value, hides the dialog and makes the next match the current cell; "Value not
  // found" when there is none. The direction becomes the option.
  void OKButtonClick(TObject* sender);

  TEdit* ValueEdit;
  TGroupBox* GroupBox1;
  TRadioButton* ForwardRadioButton;
  TRadioButton* BackwardRadioButton;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  // The direction from the options.
  void FormActivate() override;
};
