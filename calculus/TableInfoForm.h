// The "Table Info" window: statistics of the X and Y columns of the numeric table, filled and shown
// by the graph properties dialog.
#pragma once

#include "calculus/ToolDialog.h"

class TTableInfoForm : public TToolDialog {
 public:
  explicit TTableInfoForm(TComponent* owner);

  TEdit* MinXEdit;
  TEdit* MaxXEdit;
  TEdit* AMeanXEdit;
  TEdit* SqMeanXEdit;
  TEdit* StdDevXEdit;
  TEdit* MinYEdit;
  TEdit* MaxYEdit;
  TEdit* AMeanYEdit;
  TEdit* SqMeanYEdit;
  TEdit* StdDevYEdit;
  TButton* OKButton;
};
