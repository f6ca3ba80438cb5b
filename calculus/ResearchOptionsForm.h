// The "Analyze Function" parameter dialog of the research of functions.
#pragma once

#include <string>
#include <vector>

#include "calculus/ResOpt.h"
#include "calculus/ToolDialog.h"

// The "Analyze Function" dialog: the function to analyse and the parameters of the research. OK
// closes it only when every field is valid.
class TResearchOptionsForm : public TToolDialog {
 public:
  explicit TResearchOptionsForm(TComponent* owner);

  // The fields for the parameters and the formula; the formula list offers the formulas.
  void LoadFields(const TResearchParams& params, const std::string& formula,
                  const std::vector<std::string>& formulas);
  // What the fields hold.
  TResearchInput Input() const;
  // The parameters read by the OK that closed the dialog.
  const TResearchParams& AcceptedParams() const { return FAccepted; }

  void OKButtonClick(TObject* sender);
  void HelpButtonClick(TObject* sender);

  TComboBox* FormulaComboBox;
  TGroupBox* CalculationsGroupBox;
  TCheckBox* NullsCheckBox;
  TCheckBox* ExtremumsCheckBox;
  TCheckBox* UseDerivativeCheckBox;
  TGroupBox* ParametersGroupBox;
  TEdit* MinXEdit;
  TEdit* MaxXEdit;
  TEdit* StepsNumEdit;
  TEdit* DigitsNumEdit;
  TButton* OKButton;
  TButton* CancelButton;
  TButton* HelpButton;

 private:
  TWinControl* FieldControl(int field) const;
  TResearchParams FAccepted;
};
