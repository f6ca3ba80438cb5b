// The "Analysis Results" dialog and the "Analyze function" command.
#include "calculus/ResearchForm.h"

#include <memory>

#include "calculus/ResearchOptionsForm.h"
#include "document/StatusServices.h"

TResearchForm::TResearchForm(TComponent* owner) : TToolDialog(owner) {
  SetName("ResearchForm");
  SetCaption("Analysis Results");
  SetClientSize(489, 379);

  ParametersGroupBox = MakeGroupBox(this, "ParametersGroupBox", "Analysis Parameters", 8, 8, 473, 93);
  FormulaShowEdit = Make<TEdit>(ParametersGroupBox, "FormulaShowEdit", 12, 20, 449, 21);
  FormulaShowEdit->SetReadOnly(true);
  FormulaShowEdit->SetText("Y=");
  MinXLabel = MakeLabel(ParametersGroupBox, "MinXLabel", "Minimum of X", 12, 50);
  MaxXLabel = MakeLabel(ParametersGroupBox, "MaxXLabel", "Maximum of X", 12, 70);
  DigitsNumLabel = MakeLabel(ParametersGroupBox, "DigitsNumLabel", "Accuracy (decimal signs)", 240, 50);
  StepsNumLabel = MakeLabel(ParametersGroupBox, "StepsNumLabel", "Number of steps", 240, 70);
  DerivativeEdit = Make<TEdit>(this, "DerivativeEdit", 8, 108, 473, 21);
  DerivativeEdit->SetReadOnly(true);
  DerivativeEdit->SetText("Y'=");

  NullsStringGrid = Make<TStringGrid>(this, "NullsStringGrid", 8, 156, 214, 183);
  SetupResultGrid(NullsStringGrid, 1, 17);
  NullsStringGrid->SetDefaultColWidth(192);
  NullsLabel = MakeLabel(this, "NullsLabel", "Zeroes of function:", 8, 138, NullsStringGrid);
  ExtremumsStringGrid = Make<TStringGrid>(this, "ExtremumsStringGrid", 232, 156, 249, 183);
  SetupResultGrid(ExtremumsStringGrid, 3, 17);
  // Column 0 holds each extremum's kind, and columns 1 and 2 hold its X and Y (see ShowResults).
  ExtremumsStringGrid->SetColWidths(0, 24);
  ExtremumsStringGrid->SetColWidths(1, 101);
  ExtremumsStringGrid->SetColWidths(2, 101);
  ExtremumsLabel = MakeLabel(this, "ExtremumsLabel", "Extrema:", 232, 138, ExtremumsStringGrid);

  ProgressBar = Make<TProgressBar>(this, "ProgressBar", 8, 350, 473, 17);
  // These buttons share the bottom strip with the progress bar, so FormActivate hides them while
  // the bar is shown.
  CopyButton = MakeButton(this, "CopyButton", "Copy to Clipboard", 8, 346, mrNone, 121);
  CopyButton->OnClick = [this](TObject* sender) { CopyButtonClick(sender); };
  SaveToFileButton = MakeButton(this, "SaveToFileButton", "Save to File...", 137, 346, mrNone, 105);
  SaveToFileButton->OnClick = [this](TObject* sender) { SaveToFileButtonClick(sender); };
  CloseButton = MakeButton(this, "CloseButton", "Close", 406, 346, mrOk);
  CloseButton->SetCancel(true);
  CloseButton->Hide();

  ResultsSaveDialog = new TSaveDialog(this);
  ResultsSaveDialog->SetName("ResultsSaveDialog");
  ResultsSaveDialog->SetTitle("Save Analysis Results");
  ResultsSaveDialog->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  ResultsSaveDialog->SetDefaultExt("txt");
  ResultsSaveDialog->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing});

  // Headers (not translated), and the grids at the screen's resolution.
  NullsStringGrid->SetCells(0, 0, " X");
  ExtremumsStringGrid->SetCells(1, 0, " X");
  ExtremumsStringGrid->SetCells(2, 0, " Y");
  ScaleGrid(NullsStringGrid, Screen->PixelsPerInch(), {0});
  ScaleGrid(ExtremumsStringGrid, Screen->PixelsPerInch(), {1, 2});
}

void TResearchForm::FitZerosColumns() {
  NullsStringGrid->SetColWidths(0, GridClientWidth(NullsStringGrid) - 1);
}

void TResearchForm::FitExtremaColumns() {
  // The kind column keeps its width, and what is left, less 2, is split evenly by integer
  // division: client width 245 with column 0 at 24 gives (245 - 24 - 2) / 2 = 109 each for X and
  // for Y.
  const int width = (GridClientWidth(ExtremumsStringGrid) - ExtremumsStringGrid->ColWidths(0) - 2) / 2;
  ExtremumsStringGrid->SetColWidths(1, width);
  ExtremumsStringGrid->SetColWidths(2, width);
}

void TResearchForm::ShowResults() {
  if (!FResearch) return;
  NullsLabel->SetCaption(FResearch->ZerosCaption());
  ExtremumsLabel->SetCaption(FResearch->ExtremaCaption());
  // Rows are rebuilt only when their count differs from the count last shown, or when none has
  // been shown yet, so progress callbacks that bring no new zero leave the grid untouched.
  if (FResearch->Zeros().size() != FZerosShown || FZerosShown == 0) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& zero : FResearch->Zeros()) rows.push_back({zero});
    SetGridRows(NullsStringGrid, rows);
    FZerosShown = rows.size();
    // The columns are refitted after each rebuild, since their width is taken from the grid's
    // client width as it is now.
    FitZerosColumns();
  }
  if (FResearch->Extrema().size() != FExtremaShown || FExtremaShown == 0) {
    std::vector<std::vector<std::string>> rows;
    for (const TExtremumRow& row : FResearch->Extrema()) rows.push_back({row.Kind, row.X, row.Y});
    SetGridRows(ExtremumsStringGrid, rows);
    FExtremaShown = rows.size();
    FitExtremaColumns();
  }
}

void TResearchForm::FormActivate() {
  CloseButton->Hide();
  SaveToFileButton->Hide();
  CopyButton->Hide();
  ProgressBar->SetPosition(0);
  ProgressBar->Show();
  const TResearchParams params = ResearchParamsFromOptions();
  // Each activation replaces the previous research with a new one built from the stored options
  // and Formula, so the parameters must be stored before the dialog is shown.
  FResearch = std::make_unique<TResearch>(Formula, params);
  // Zero counts force the next ShowResults to rebuild both grids, which drops the rows of the
  // previous run.
  FZerosShown = FExtremaShown = 0;
  const std::vector<std::string> lines = FResearch->ParameterLines();
  // ParameterLines must return at least four lines, because they are indexed without a check.
  MinXLabel->SetCaption(lines[0]);
  MaxXLabel->SetCaption(lines[1]);
  DigitsNumLabel->SetCaption(lines[2]);
  StepsNumLabel->SetCaption(lines[3]);
  FormulaShowEdit->SetText(FResearch->FormulaLine());
  // The dialog is repainted so the parameters and formula show before the derivative line is
  // fetched and the scans start.
  Update();
  DerivativeEdit->SetText(FResearch->DerivativeLine());
  NullsStringGrid->SetEnabled(params.FindZeroes);
  ExtremumsStringGrid->SetEnabled(params.FindExtremums);
  ShowResults();
  Update();
  // The callback lets progress reports during Run refresh the captions and grids, so results
  // appear as they are found.
  TDialogProgress progress(this, ProgressBar, [this] { ShowResults(); });
  FResearch->Run(progress);
  ShowResults();
  CloseButton->Show();
  CopyButton->Show();
  SaveToFileButton->Show();
  ProgressBar->Hide();
  FocusControl(CloseButton);
}

void TResearchForm::SaveToFileButtonClick(TObject* /*sender*/) {
  // The save dialog asks before overwriting (ofOverwritePrompt). Nothing happens before the first
  // run or when the dialog is cancelled.
  if (FResearch && ResultsSaveDialog->Execute()) FResearch->WriteResults(ResultsSaveDialog->FileName());
}

void TResearchForm::CopyButtonClick(TObject* /*sender*/) {
  if (FResearch) CopyTextToClipboard(FResearch->ReportText());
}

void AnalyzeFunctionCommand(TResearchForm* resultsForm) {
  // The options form has no owner, so the deleter frees it however the loop ends.
  std::unique_ptr<TResearchOptionsForm, void (*)(TResearchOptionsForm*)> options(
      CreateToolForm<TResearchOptionsForm>(nullptr), [](TResearchOptionsForm* form) { form->Free(); });
  for (;;) {
    // The fields are reloaded each round from the stored options, so after a run the dialog
    // reopens with the parameters just accepted.
    options->LoadFields(ResearchParamsFromOptions(), resultsForm->Formula,
                        FunctionFormulas(ActiveToolManager()));
    if (options->ShowModal() != mrOk) break;
    // The parameters are stored before the results dialog opens, because its FormActivate reads
    // them back from the options.
    StoreResearchParams(options->AcceptedParams());
    resultsForm->Formula = options->FormulaComboBox->Text();
    if (TStatusServices* shell = StatusServices()) shell->Update();
    resultsForm->ShowModal();
  }
}
