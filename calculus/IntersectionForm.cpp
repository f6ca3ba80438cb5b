// The "Intersections" results dialog and the "Intersections" command.
#include "calculus/IntersectionForm.h"

#include <memory>

#include "calculus/IntersectOpt.h"
#include "document/StatusServices.h"

// These persist between runs of the command and are written only after an accepted parameter
// dialog.
std::string IntersectFormula1;
std::string IntersectFormula2;

TIntersectionForm::TIntersectionForm(TComponent* owner) : TToolDialog(owner) {
  SetName("IntersectionForm");
  SetCaption("Intersections");
  SetClientSize(436, 337);

  ParametersGroupBox = MakeGroupBox(this, "ParametersGroupBox", "Parameters", 8, 8, 420, 117);
  Formula1ShowEdit = Make<TEdit>(ParametersGroupBox, "Formula1ShowEdit", 12, 20, 396, 21);
  Formula1ShowEdit->SetReadOnly(true);
  Formula1ShowEdit->SetText("Y1=");
  Formula2ShowEdit = Make<TEdit>(ParametersGroupBox, "Formula2ShowEdit", 12, 46, 396, 21);
  Formula2ShowEdit->SetReadOnly(true);
  Formula2ShowEdit->SetText("Y2=");
  MinXLabel = MakeLabel(ParametersGroupBox, "MinXLabel", "Minimum of X", 12, 76);
  MaxXLabel = MakeLabel(ParametersGroupBox, "MaxXLabel", "Maximum of X", 12, 96);
  DigitsNumLabel = MakeLabel(ParametersGroupBox, "DigitsNumLabel", "Accuracy (decimal signs)", 212, 76);
  StepsNumLabel = MakeLabel(ParametersGroupBox, "StepsNumLabel", "Number of steps", 212, 96);

  IntersectStringGrid = Make<TStringGrid>(this, "IntersectStringGrid", 8, 152, 420, 143);
  SetupResultGrid(IntersectStringGrid, 2, 17);
  IntersectStringGrid->SetColWidths(0, 202);
  IntersectStringGrid->SetColWidths(1, 192);
  IntersectionLabel =
      MakeLabel(this, "IntersectionLabel", "Intersection points:", 8, 134, IntersectStringGrid);

  ProgressBar = Make<TProgressBar>(this, "ProgressBar", 8, 308, 420, 17);
  // Copy sits over the area where the progress bar appears. Close is hidden here and shown by
  // FormActivate once the scan ends.
  CopyButton = MakeButton(this, "CopyButton", "Copy to Clipboard", 8, 304, mrNone, 121);
  CopyButton->OnClick = [this](TObject* sender) { CopyButtonClick(sender); };
  SaveToFileButton = MakeButton(this, "SaveToFileButton", "Save to File...", 137, 304, mrNone, 105);
  SaveToFileButton->OnClick = [this](TObject* sender) { SaveToFileButtonClick(sender); };
  CloseButton = MakeButton(this, "CloseButton", "Close", 353, 304, mrOk);
  CloseButton->SetCancel(true);
  CloseButton->Hide();

  ResultsSaveDialog = new TSaveDialog(this);
  ResultsSaveDialog->SetName("ResultsSaveDialog");
  ResultsSaveDialog->SetTitle("Save Analysis Results");
  ResultsSaveDialog->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  ResultsSaveDialog->SetDefaultExt("txt");
  ResultsSaveDialog->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing});

  IntersectStringGrid->SetCells(0, 0, " X");
  IntersectStringGrid->SetCells(1, 0, " Y");
  FitColumns();
}

// The client width is split between the columns. With width 401: first = 200, second = 401-200-2 =
// 199.
void TIntersectionForm::FitColumns() {
  const int width = GridClientWidth(IntersectStringGrid);
  const int first = (width - 1) / 2;
  IntersectStringGrid->SetColWidths(0, first);
  IntersectStringGrid->SetColWidths(1, width - first - 2);
}

// Does nothing before a run. Otherwise the whole grid is rebuilt from all rows, so it is also safe
// to call from the progress callback while the scan is adding rows.
void TIntersectionForm::ShowResults() {
  if (!FIntersection) return;
  IntersectionLabel->SetCaption(FIntersection->Caption());
  std::vector<std::vector<std::string>> rows;
  for (const TIntersectionRow& row : FIntersection->Rows()) rows.push_back({row.X, row.Y});
  SetGridRows(IntersectStringGrid, rows);
  FitColumns();
}

// The result buttons stay hidden and the progress bar is shown until the scan returns. Each
// activation starts a fresh search from the current global formulas and stored options.
void TIntersectionForm::FormActivate() {
  CloseButton->Hide();
  SaveToFileButton->Hide();
  CopyButton->Hide();
  ProgressBar->SetPosition(0);
  ProgressBar->Show();
  FIntersection =
      std::make_unique<TIntersection>(IntersectFormula1, IntersectFormula2, ResearchParamsFromOptions());
  const std::vector<std::string> lines = FIntersection->ParameterLines();
  // This assumes ParameterLines returns at least four lines, in the order minimum, maximum,
  // digits, steps.
  MinXLabel->SetCaption(lines[0]);
  MaxXLabel->SetCaption(lines[1]);
  DigitsNumLabel->SetCaption(lines[2]);
  StepsNumLabel->SetCaption(lines[3]);
  Formula1ShowEdit->SetText(FIntersection->Formula1Line());
  Formula2ShowEdit->SetText(FIntersection->Formula2Line());
  ShowResults();
  // Repaints before the scan blocks, so the formulas and the empty table are visible while it
  // runs.
  Update();
  // The progress callback redraws the table, so points appear while they are found.
  TDialogProgress progress(this, ProgressBar, [this] { ShowResults(); });
  FIntersection->FindIntersections(progress);
  ShowResults();
  CloseButton->Show();
  CopyButton->Show();
  SaveToFileButton->Show();
  ProgressBar->Hide();
  FocusControl(CloseButton);
}

// Nothing is written when the save dialog is cancelled.
void TIntersectionForm::SaveToFileButtonClick(TObject* /*sender*/) {
  if (FIntersection && ResultsSaveDialog->Execute())
    FIntersection->WriteResults(ResultsSaveDialog->FileName());
}

void TIntersectionForm::CopyButtonClick(TObject* /*sender*/) {
  // The clipboard form indents the formula lines with a blank.
  if (FIntersection) CopyTextToClipboard(FIntersection->ReportText(true));
}

void IntersectionCommand() {
  // The Free deleter releases the options dialog on any exit from the loop.
  std::unique_ptr<TIntersectionOptionsForm, void (*)(TIntersectionOptionsForm*)> options(
      CreateToolForm<TIntersectionOptionsForm>(nullptr),
      [](TIntersectionOptionsForm* form) { form->Free(); });
  for (;;) {
    // The dialog is reloaded every round, so it shows the formulas and parameters the previous run
    // accepted.
    options->LoadFields(IntersectFormula1, IntersectFormula2, ResearchParamsFromOptions(),
                        FunctionFormulas(ActiveToolManager()));
    if (options->ShowModal() != mrOk) break;
    // The parameters and formulas are stored before the results dialog opens, because its
    // FormActivate reads them.
    StoreResearchParams(options->AcceptedParams());
    IntersectFormula1 = options->Formula1ComboBox->Text();
    IntersectFormula2 = options->Formula2ComboBox->Text();
    if (TStatusServices* shell = StatusServices()) shell->Update();
    // A new results dialog is used for each run and freed after it closes, since the scan runs
    // when it is shown.
    std::unique_ptr<TIntersectionForm, void (*)(TIntersectionForm*)> results(
        CreateToolForm<TIntersectionForm>(nullptr), [](TIntersectionForm* form) { form->Free(); });
    results->ShowModal();
  }
}
