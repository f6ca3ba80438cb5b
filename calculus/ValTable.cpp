// The value table and its text.
#include "calculus/ValTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "calculus/FormulaFunction.h"
#include "document/GraphManager.h"
#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

// The value as its 20-character exponent text (twelve significant digits) reads back.
Extended TwelveDigits(Extended y) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, y, std::chars_format::scientific, 11);
  Extended value = y;
  std::from_chars(buffer, written.ptr, value, std::chars_format::scientific);
  return value;
}

}  // namespace

std::vector<std::string> ValueTableFormulas(const TGraphManager* manager) {
  std::vector<std::string> formulas;
  if (!manager) return formulas;
  for (int i = 0; i < manager->GraphCount(); ++i) {
    const TGraph* graph = manager->GetGraph(i);
    if (graph->IsEmpty()) continue;
    const TGraphRecord& record = graph->Record();
    switch (record.Kind) {
      case gkYFromX:
        formulas.push_back(record.YFromX.Formula);
        break;
      case gkXFromY:
        formulas.push_back(record.XFromY.Formula);
        break;
      case gkPolar:
        formulas.push_back(record.Polar.Formula);
        break;
      case gkParam:
        formulas.push_back(record.Param.FormulaX);
        formulas.push_back(record.Param.FormulaY);
        break;
      default:
        break;
    }
  }
  return formulas;
}

void ValueTableInputFromOptions(TValueTableInput& input, const TProgramOptions& options) {
  input.Min = FormatNumber(options.ValTableMin);
  input.Max = FormatNumber(options.ValTableMax);
  input.Step = FormatNumber(options.ValTableStep);
}

void StoreValueTableOptions(const TValueTableParams& params, TProgramOptions& options) {
  options.ValTableMin = params.Min;
  options.ValTableMax = params.Max;
  options.ValTableStep = params.Step;
}

TInputCheck CheckValueTableInput(const TValueTableInput& input, TValueTableParams& params) {
  if (!IsLatinLetterName(input.VariableName)) return TInputFault{vfVariableName, LatinLetterMessage()};
  const std::string message = FormulaFaultMessage(input.Formula, input.VariableName);
  if (!message.empty()) return TInputFault{vfFormula, message};
  Extended value = 0;
  if (!ReadNumberField(input.Min, value)) return TInputFault{vfMin, NumberRangeMessage()};
  if (!ReadNumberField(input.Max, value)) return TInputFault{vfMax, NumberRangeMessage()};
  const Extended minimum = StrToNumber(input.Min);
  const Extended maximum = StrToNumber(input.Max);
  if (!(maximum > minimum))
    return TInputFault{vfMax,
                       TranslateString("Maximum of the variable must be more\rthan minimum of the variable")};
  if (!ReadNumberField(input.Step, value) || !(StrToNumber(input.Step) > 0))
    return TInputFault{
        vfStep, Format(TranslateString("This value must be a positive\rnumber up to %s"), {"1*10^100"})};
  const Extended step = StrToNumber(input.Step);
  if (!(NormalizeNumber((maximum - minimum) / step) <= MaxValueTableRows - 1))
    return TInputFault{vfStep, TranslateString("Too many values to calculate") + " (>5000)"};
  params.VariableName = input.VariableName;
  params.Formula = input.Formula;
  params.Min = minimum;
  params.Max = maximum;
  params.Step = step;
  return std::nullopt;
}

bool TValueTable::Fill(const TValueTableParams& params, TCalcProgress& progress) {
  FFormula = params.Formula;
  FArgumentHeader = " " + params.VariableName;
  FValueHeader = " f(" + params.VariableName + ")";
  FRows.clear();
  TFormulaFunction f(params.Formula, params.VariableName);
  if (!f.Valid()) return false;
  const Extended step = params.Step;
  const Extended span = params.Max - params.Min;
  bool completed = true;
  progress.Begin();
  Extended x = params.Min;
  // Rounding in the repeated addition may add a value past the checked count, never more than one.
  while (static_cast<int>(FRows.size()) <= MaxValueTableRows) {
    if (std::fabs(x / step) < 1E-10L && x != params.Min) x = 0;
    Extended y = 0;
    if (f.Evaluate(NormalizeNumber(x), y))
      y = TwelveDigits(y);
    else
      y = kInfinity;
    FRows.push_back({x, y, FormatNumber(x), y == kInfinity ? TranslateString("Error") : FormatNumber(y)});
    x += step;
    progress.Progress(static_cast<int>(std::nearbyint(std::fmin((x - params.Min) / span, 1) * 100)));
    if (progress.EscapePressed()) {
      completed = false;
      break;
    }
    if (NormalizeNumber(x) > params.Max) break;
  }
  progress.End();
  return completed;
}

std::vector<std::string> TValueTable::TextLines() const {
  std::vector<std::string> lines{Trim(FValueHeader) + "=" + FFormula, std::string()};
  const std::vector<int> widths{19, 19};
  lines.push_back(PadColumns({Trim(FArgumentHeader), Trim(FValueHeader)}, widths));
  for (const TValueRow& row : FRows) lines.push_back(PadColumns({Trim(row.XText), Trim(row.YText)}, widths));
  return lines;
}

// ---- The "Value Table" dialog ----

TValTableForm::TValTableForm(TComponent* owner) : TToolDialog(owner) {
  SetName("ValTableForm");
  SetCaption("Value Table");
  SetHelpContext(219);
  SetClientSize(457, 353);

  VariableNameEdit = Make<TEdit>(this, "VariableNameEdit", 24, 8, 21, 21);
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
  const int width = GridClientWidth(ValuesStringGrid) / 2 - 1;
  ValuesStringGrid->SetColWidths(0, width);
  ValuesStringGrid->SetColWidths(1, width);
}

void TValTableForm::FormActivate() {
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
  if (rows.size() == FRowsShown) return;
  ValuesStringGrid->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (std::size_t i = FRowsShown; i < rows.size(); ++i) {
    ValuesStringGrid->SetCells(0, static_cast<int>(i) + 1, rows[i].XText);
    ValuesStringGrid->SetCells(1, static_cast<int>(i) + 1, rows[i].YText);
  }
  FRowsShown = rows.size();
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
  if (TInputCheck fault = CheckValueTableInput(input, params)) {
    TWinControl* fields[] = {VariableNameEdit, FormulaComboBox, MinEdit, MaxEdit, StepEdit};
    ShowFault(*fault,
              fault->Field >= vfVariableName && fault->Field <= vfStep ? fields[fault->Field] : nullptr);
    return;
  }
  StoreValueTableOptions(params);
  // The headers of the variable, and an empty table to start from.
  ValuesStringGrid->SetCells(0, 0, " " + params.VariableName);
  ValuesStringGrid->SetCells(1, 0, " f(" + params.VariableName + ")");
  SetGridRows(ValuesStringGrid, {});
  FRowsShown = 0;
  int rowsSincePaint = 0;
  TDialogProgress progress(nullptr, nullptr, [this, &rowsSincePaint] {
    // The grid follows every row; the window is painted now and then, which is what can be seen.
    ShowNewRows();
    if (++rowsSincePaint >= 64) {
      rowsSincePaint = 0;
      Update();
    }
  });
  FTable.Fill(params, progress);
  ShowNewRows();
}

void TValTableForm::SaveToFileButtonClick(TObject* /*sender*/) {
  if (ResultsSaveDialog->Execute()) FTable.WriteToFile(ResultsSaveDialog->FileName());
}

void TValTableForm::CopyButtonClick(TObject* /*sender*/) {
  CopyTextToClipboard(FTable.Text());
}
