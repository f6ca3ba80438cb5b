// The "Analysis Results" dialog, which runs the research of a function each time it is shown, and the
// "Analyze function" command around it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "calculus/Research.h"
#include "calculus/ToolDialog.h"

// The "Analysis Results" dialog: the parameters, the derivative, and the zeros and extrema of the
// research, run each time the dialog is shown, with a progress bar while the scans run; the results
// can be saved to a file or copied as the report. The program keeps one for its whole run.
class TResearchForm : public TToolDialog {
 public:
  explicit TResearchForm(TComponent* owner);

  // The formula of the function to analyse (without "Y(x)="); set from the parameter dialog.
  std::string Formula;

  // The research shown (null before the first run).
  const TResearch* Research() const { return FResearch.get(); }

  void SaveToFileButtonClick(TObject* sender);
  void CopyButtonClick(TObject* sender);
  // Column widths: the zeros column fills the grid; the x and y columns of the extrema share it.
  void FitZerosColumns();
  void FitExtremaColumns();

  TGroupBox* ParametersGroupBox;
  TEdit* FormulaShowEdit;
  TLabel* MinXLabel;
  TLabel* MaxXLabel;
  TLabel* StepsNumLabel;
  TLabel* DigitsNumLabel;
  TEdit* DerivativeEdit;
  TLabel* NullsLabel;
  TStringGrid* NullsStringGrid;
  TLabel* ExtremumsLabel;
  TStringGrid* ExtremumsStringGrid;
  TProgressBar* ProgressBar;
  TButton* CopyButton;
  TButton* SaveToFileButton;
  TButton* CloseButton;
  TSaveDialog* ResultsSaveDialog;

 protected:
  // The analysis run: parameters and derivative shown, then the scans, their results appearing as
  // they are found; Close, Copy and Save appear when it ends.
  void FormActivate() override;

 private:
  // Shows the captions and rows the research has so far.
  void ShowResults();

  std::unique_ptr<TResearch> FResearch;
  std::size_t FZerosShown = 0;
  std::size_t FExtremaShown = 0;
};

// The "Analyze function" command: the parameter dialog, filled from the options, the formula of the
// results dialog and the y=f(x) graphs of the active document; each accepted run stores the
// parameters and shows the results dialog, until the parameter dialog is cancelled.
void AnalyzeFunctionCommand(TResearchForm* resultsForm);
