// The "Value Table" dialog.
#include "calculus/ValTableForm.h"

// Controls are placed at fixed client coordinates. The grid's header row is filled from FTable's
// defaults (" x" and " f(x)") until the first Calculate. The columns are fitted only after
// ScaleGrid, so their widths come from the scaled client width.
TValTableForm::TValTableForm(TComponent* owner) : TToolDialog(owner) {
  SetName("ValTableForm");
  SetCaption("Value Table");
  SetHelpContext(219);
  SetClientSize(457, 353);

  VariableNameEdit = Make<TEdit>(this, "VariableNameEdit", 24, 8, 21, 21);
  // The variable name is limited to one character.
  VariableNameEdit->SetMaxLength(1);
  VariableNameEdit->SetText("x");
  MakeLabel(this, "OpenLabel", "f(", 8, 12, VariableNameEdit);
  FormulaComboBox = Make<TComboBox>(this, "FormulaComboBox", 66, 8, 383, 21);
  FormulaComboBox->SetMaxLength(250);
  MakeLabel(this, "CloseLabel", ")=", 50, 12, FormulaComboBox);

  MinEdit = Make<TEdit>(this, "MinEdit", 48, 38, 89, 21);
  MakeLabel(this, "MinLabel", "from", 8, 42, MinEdit);
  MaxEdit = Make<TEdit>(this, "MaxEdit", 192, 38, 89, 21);
  MakeLabel(this, "MaxLabel", "up to", 148, 42, MaxEdit);
  StepEdit = Make<TEdit>(this, "StepEdit", 328, 38, 121, 21);
  MakeLabel(this, "StepLabel", "Step", 292, 42, StepEdit);

  ValuesStringGrid = Make<TStringGrid>(this, "ValuesStringGrid", 8, 68, 281, 277);
  SetupResultGrid(ValuesStringGrid, 2, 17);

  CalcButton = MakeButton(this, "CalcButton", "Calculate", 296, 68, mrNone, 153);
  CalcButton->SetDefault(true);
  CalcButton->OnClick = [this](TObject* sender) { CalcButtonClick(sender); };
  SaveToFileButton = MakeButton(this, "SaveToFileButton", "Save...", 296, 100, mrNone, 153);
  SaveToFileButton->OnClick = [this](TObject* sender) { SaveToFileButtonClick(sender); };
  CopyButton = MakeButton(this, "CopyButton", "Copy to Clipboard", 296, 132, mrNone, 153);
  CopyButton->OnClick = [this](TObject* sender) { CopyButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 296, 320, mrCancel, 153);
  CancelButton->SetCancel(true);

  ResultsSaveDialog = new TSaveDialog(this);
  ResultsSaveDialog->SetName("ResultsSaveDialog");
  ResultsSaveDialog->SetTitle("Save Value Table");
  ResultsSaveDialog->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  ResultsSaveDialog->SetDefaultExt("txt");
  ResultsSaveDialog->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});

  ValuesStringGrid->SetCells(0, 0, FTable.ArgumentHeader());
  ValuesStringGrid->SetCells(1, 0, FTable.ValueHeader());
  ScaleGrid(ValuesStringGrid, Screen->PixelsPerInch(), {0});
  FitColumns();
}

void TValTableForm::FitColumns() {
  // Each column gets half the client width less one pixel. For example, a client width of 279
  // gives 279 / 2 - 1 = 138 per column.
  const int width = GridClientWidth(ValuesStringGrid) / 2 - 1;
  ValuesStringGrid->SetColWidths(0, width);
  ValuesStringGrid->SetColWidths(1, width);
}

void TValTableForm::FormActivate() {
  // The list is cleared and rebuilt on every activation, so it follows the active document without
  // piling up duplicates. Only the interval fields are reloaded from the options; the variable
  // name and formula keep what was typed.
  FormulaComboBox->Items().Clear();
  for (const std::string& formula : ValueTableFormulas(ActiveToolManager()))
    FormulaComboBox->Items().Add(formula);
  TValueTableInput input;
  ValueTableInputFromOptions(input);
  MinEdit->SetText(input.Min);
  MaxEdit->SetText(input.Max);
  StepEdit->SetText(input.Step);
}

void TValTableForm::ShowNewRows() {
  const std::vector<TValueRow>& rows = FTable.Rows();
  // Nothing new means no resize and no refit. FRowsShown must be reset to 0 whenever the grid is
  // emptied, as CalcButtonClick does.
  if (rows.size() == FRowsShown) return;
  // Grid row 0 is the header, so table row i goes to grid row i + 1. At least two rows are kept:
  // an empty table still shows one blank data row, 0 rows give 2, and 10 rows give 11.
  ValuesStringGrid->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  // Only rows past FRowsShown are written. Rows already shown are taken to be unchanged since the
  // previous call.
  for (std::size_t i = FRowsShown; i < rows.size(); ++i) {
    ValuesStringGrid->SetCells(0, static_cast<int>(i) + 1, rows[i].XText);
    ValuesStringGrid->SetCells(1, static_cast<int>(i) + 1, rows[i].YText);
  }
  FRowsShown = rows.size();
  // GridClientWidth is read again after the row count changes, so the columns are refitted each
  // time.
  FitColumns();
}

void TValTableForm::CalcButtonClick(TObject* /*sender*/) {
  TValueTableInput input;
  input.VariableName = VariableNameEdit->Text();
  input.Formula = FormulaComboBox->Text();
  input.Min = MinEdit->Text();
  input.Max = MaxEdit->Text();
  input.Step = StepEdit->Text();
  TValueTableParams params;
  // On a fault the grid and FTable keep the previous result. The fields array follows the order of
  // TValueTableField, so fault->Field indexes it directly; any other value focuses nothing.
  if (TInputCheck fault = CheckValueTableInput(input, params)) {
    TWinControl* fields[] = {VariableNameEdit, FormulaComboBox, MinEdit, MaxEdit, StepEdit};
    ShowFault(*fault,
              fault->Field >= vfVariableName && fault->Field <= vfStep ? fields[fault->Field] : nullptr);
    return;
  }
  // The options are stored before filling, so the interval is kept even when Esc ends the table
  // early.
  StoreValueTableOptions(params);
  // The headers of the variable, and an empty table to start from.
  ValuesStringGrid->SetCells(0, 0, " " + params.VariableName);
  ValuesStringGrid->SetCells(1, 0, " f(" + params.VariableName + ")");
  // The grid is emptied and FRowsShown reset, so ShowNewRows starts again from the first row.
  SetGridRows(ValuesStringGrid, {});
  FRowsShown = 0;
  // The counter lives on the stack and is captured by reference. The progress object and its
  // callback only live during this call.
  int rowsSincePaint = 0;
  TDialogProgress progress(nullptr, nullptr, [this, &rowsSincePaint] {
    // The grid follows every row; the window is painted now and then, which is what can be seen.
    ShowNewRows();
    // The grid gets every row, but the window is repainted only every 64th row. For example, 5000
    // rows cause 78 repaints.
    if (++rowsSincePaint >= 64) {
      rowsSincePaint = 0;
      Update();
    }
  });
  // Fill's result is not used. Whatever rows it produced are still shown by the call below.
  FTable.Fill(params, progress);
  // This shows the rows added after the last progress callback.
  ShowNewRows();
}

void TValTableForm::SaveToFileButtonClick(TObject* /*sender*/) {
  // The file receives the table from the last Calculate, not the current field contents.
  // WriteToFile's result is not used.
  if (ResultsSaveDialog->Execute()) FTable.WriteToFile(ResultsSaveDialog->FileName());
}

void TValTableForm::CopyButtonClick(TObject* /*sender*/) {
  // This is the same text that Save writes, CR LF line ends included.
  CopyTextToClipboard(FTable.Text());
}
