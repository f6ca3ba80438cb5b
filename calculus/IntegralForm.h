// The "Definite Integral" dialog.
#pragma once

#include "calculus/CalcIntegral.h"
#include "calculus/ToolDialog.h"

// The "Definite Integral" dialog: the integral of the difference of two functions (or the area
// between them) over an interval, and the region between them added as an inequality graph.
class TIntegralForm : public TToolDialog {
 public:
  explicit TIntegralForm(TComponent* owner);

  // What the fields hold.
  TIntegralInput Input() const;
  // Checks the fields; on a fault shows it, focuses its field and returns false.
  bool ValidateInput(TIntegralParams& params);
  // Calculate: the result (or why there is none) in the result field; the interval, steps and
  // check box become the options.
  void OKButtonClick(TObject* sender);
  void AddGraphButtonClick(TObject* sender);

  TComboBox* Formula1ComboBox;
  TComboBox* Formula2ComboBox;
  TCheckBox* AbsIntegrateCheckBox;
  TGroupBox* ParametersGroupBox;
  TEdit* MinXEdit;
  TEdit* MaxXEdit;
  TEdit* StepsNumEdit;
  TEdit* ResultEdit;
  TButton* OKButton;
  TButton* AddGraphButton;
  TButton* CancelButton;

 protected:
  // Fills both formula lists, the fields from the options, and enables Add Graph when a document
  // window is open.
  void FormActivate() override;
};
