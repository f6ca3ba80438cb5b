// The "Intersections" results dialog, which searches the intersection points each time it is shown, and
// the "Intersections" command around it.
#pragma once

#include <memory>
#include <string>

#include "calculus/Intersection.h"
#include "calculus/ToolDialog.h"

// The two formulas of the last accepted intersection search (empty at start), kept for the next one.
extern std::string IntersectFormula1;
extern std::string IntersectFormula2;

// The "Intersections" results dialog: the two functions, the parameters and the intersection points,
// found when the dialog is shown, with a progress bar while the scan runs; the points can be saved to
// a file or copied as the report. One dialog serves one run.
class TIntersectionForm : public TToolDialog {
 public:
  explicit TIntersectionForm(TComponent* owner);

  // The search shown (null before the run).
  const TIntersection* Intersection() const { return FIntersection.get(); }

  void SaveToFileButtonClick(TObject* sender);
  void CopyButtonClick(TObject* sender);
  // The two columns share the grid.
  void FitColumns();

  TGroupBox* ParametersGroupBox;
  TEdit* Formula1ShowEdit;
  TEdit* Formula2ShowEdit;
  TLabel* MinXLabel;
  TLabel* MaxXLabel;
  TLabel* StepsNumLabel;
  TLabel* DigitsNumLabel;
  TLabel* IntersectionLabel;
  TStringGrid* IntersectStringGrid;
  TProgressBar* ProgressBar;
  TButton* CopyButton;
  TButton* SaveToFileButton;
  TButton* CloseButton;
  TSaveDialog* ResultsSaveDialog;

 protected:
  // The run: the formulas and parameters shown, then the scan, its points appearing as they are
  // found; Close, Copy and Save appear when it ends.
  void FormActivate() override;

 private:
  void ShowResults();

  std::unique_ptr<TIntersection> FIntersection;
};

// The "Intersections" command: the parameter dialog, filled from the last formulas, the options and
// the y=f(x) graphs of the active document; each accepted run stores the formulas and the interval,
// steps and decimals, and shows a new results dialog, until the parameter dialog is cancelled.
void IntersectionCommand();
