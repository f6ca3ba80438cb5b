// The "Intersections" parameter dialog: the two functions and the interval, steps and decimals of
// the intersection search. OK closes it only when every field is valid.
#pragma once

#include <string>
#include <vector>

#include "calculus/ResOpt.h"
#include "calculus/ToolDialog.h"

class TIntersectionOptionsForm : public TToolDialog {
 public:
  explicit TIntersectionOptionsForm(TComponent* owner);

  // The fields for the two formulas and the parameters; both formula lists offer the formulas.
  void LoadFields(const std::string& formula1, const std::string& formula2, const TResearchParams& params,
                  const std::vector<std::string>& formulas);
  // The parameters read by the OK that closed the dialog (the others as they were loaded).
  const TResearchParams& AcceptedParams() const { return FAccepted; }

  void OKButtonClick(TObject* sender);
  void HelpButtonClick(TObject* sender);

  TComboBox* Formula1ComboBox;
  TComboBox* Formula2ComboBox;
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
