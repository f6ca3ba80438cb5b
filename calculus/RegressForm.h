// The "Regression" dialog.
#pragma once

#include <cstdint>

#include "calculus/Regress.h"
#include "calculus/ToolDialog.h"

// The "Regression" dialog: a fit of a chosen type to a table graph of the active document, its
// formula and goodness, and the fitted curve added as a y=f(x) graph.
class TRegressForm : public TToolDialog {
 public:
  explicit TRegressForm(TComponent* owner);

  // Checks the radio button of the stored type and shows the stored polynomial power.
  void ApplyOptions();
  // The type of the checked radio button (1..8).
  int SelectedType() const;
  // Fits the chosen table with the chosen type and shows the result.
  void Recalculate();

  void TableComboBoxChange(TObject* sender);
  // Any of the type buttons: the type becomes the option and the fit is made again.
  void RegressCombBoxClick(TObject* sender);
  // Leaving the power field: a power from 2 to 9 becomes the option and the fit is made again;
  // anything else is refused and the field gets the focus back.
  void PolynomPowerEditExit(TObject* sender);
  // Enter in the power field takes the power (and chooses the polynomial type when it is valid).
  void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
  void AddGraphButtonClick(TObject* sender);
  void HelpButtonClick(TObject* sender);

  TComboBox* TableComboBox;
  TGroupBox* TypeGroupBox;
  TRadioButton* LineRadioButton;
  TRadioButton* HiperbRadioButton;
  TRadioButton* LogRadioButton;
  TRadioButton* PowerRadioButton;
  TRadioButton* ExpRadioButton;
  TRadioButton* ShowPowerRadioButton;
  TRadioButton* PolynomRadioButton;
  TRadioButton* BestRadioButton;
  TEdit* PolynomPowerEdit;
  TEdit* FormulaEdit;
  TGroupBox* FitGroupBox;
  TLabel* SquareLabel;
  TLabel* RSquaredLabel;
  TButton* AddGraphButton;
  TButton* CancelButton;
  TButton* HelpButton;

 protected:
  // Lists the table graphs, chooses the current one when it is a table, and fits it.
  void FormActivate() override;

 private:
  // Checks the power field: true (and the option stored) for a power from 2 to 9; otherwise the
  // message, and the field gets the focus.
  bool TakePolynomPower();
  TRadioButton* TypeButton(int type) const;

  bool FApplying = false;
};
