// The definite integral of the difference of two functions, and the region between them.
#include "calculus/CalcIntegral.h"

#include <cmath>

#include "calculus/Derivative.h"
#include "calculus/FormulaFunction.h"
#include "document/NumberText.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

void IntegralInputFromOptions(TIntegralInput& input, const TProgramOptions& options) {
  input.MinX = FormatNumber(options.IntegrateMinX);
  input.MaxX = FormatNumber(options.IntegrateMaxX);
  input.StepsNum = IntToStr(options.IntegrateStepsNum);
  input.AbsIntegrate = options.AbsIntegrate;
}

void StoreIntegralOptions(const TIntegralParams& params, TProgramOptions& options) {
  options.IntegrateMinX = params.MinX;
  options.IntegrateMaxX = params.MaxX;
  options.IntegrateStepsNum = params.StepsNum;
  options.AbsIntegrate = params.AbsIntegrate;
}

TInputCheck CheckIntegralInput(const TIntegralInput& input, TIntegralParams& params) {
  std::string message = FormulaFaultMessage(input.Formula1, "X");
  if (!message.empty()) return TInputFault{ifFormula1, message};
  message = FormulaFaultMessage(input.Formula2, "X");
  if (!message.empty()) return TInputFault{ifFormula2, message};
  Extended value = 0;
  if (!ReadNumberField(input.MinX, value)) return TInputFault{ifMinX, NumberRangeMessage()};
  if (!ReadNumberField(input.MaxX, value)) return TInputFault{ifMaxX, NumberRangeMessage()};
  const Extended minX = StrToNumber(input.MinX);
  const Extended maxX = StrToNumber(input.MaxX);
  if (!(maxX > minX))
    return TInputFault{ifMaxX, TranslateString("Maximum of X must be more\rthan minimum of X")};
  int steps = 0;
  if (!ReadIntegerField(input.StepsNum, steps) || steps < MinIntegralSteps || steps > MaxIntegralSteps)
    return TInputFault{ifStepsNum, IntegerRangeMessage(MinIntegralSteps, MaxIntegralSteps)};
  params.Formula1 = input.Formula1;
  params.Formula2 = input.Formula2;
  params.MinX = minX;
  params.MaxX = maxX;
  params.StepsNum = steps;
  params.AbsIntegrate = input.AbsIntegrate;
  return std::nullopt;
}

TIntegralResult ComputeIntegral(const TIntegralParams& params, TCalcProgress& progress) {
  TIntegralResult result;
  TFormulaFunction f1(params.Formula1, "X");
  TFormulaFunction f2(params.Formula2, "X");
  const int n = 2 * params.StepsNum;
  const Extended a = params.MinX;
  const Extended h = (params.MaxX - a) / n;
  Extended sum = 0;
  progress.Begin();
  for (int i = 0; i <= n; ++i) {
    const Extended x = i * h + a;
    Extended y1 = 0;
    Extended y2 = 0;
    if (!f1.Evaluate(x, y1) || !f2.Evaluate(x, y2)) {
      result.Status = TIntegralStatus::EvaluationError;
      break;
    }
    const Extended d = params.AbsIntegrate ? std::fabs(y2 - y1) : y1 - y2;
    const int weight = i == 0 || i == n ? 1 : (i % 2 == 1 ? 4 : 2);
    sum += d * weight * h / 3;
    if (!(sum <= MaxIntegralValue)) {
      result.Status = TIntegralStatus::TooLarge;
      break;
    }
    if (progress.EscapePressed()) {
      result.Status = TIntegralStatus::Interrupted;
      break;
    }
  }
  progress.End();
  result.Value = sum;
  switch (result.Status) {
    case TIntegralStatus::Interrupted:
      result.Text = TranslateString("Calculation interrupted");
      break;
    case TIntegralStatus::EvaluationError:
      result.Text = TranslateString("Error at function evaluation");
      break;
    case TIntegralStatus::TooLarge:
      result.Text = TranslateString("Too large value of the integral");
      break;
    case TIntegralStatus::Ok:
      result.Text = FormatNumber(sum);
      break;
  }
  return result;
}

bool MakeIntegralRegionRecord(const TIntegralParams& params, const TDocPropsRecord& settings,
                              TGraphRecord& record, std::string& message) {
  const std::string formula = "((" + Trim(params.Formula1) + ")-y)*((" + Trim(params.Formula2) + ")-y)";
  if (formula.size() > MaxFormulaLength) {
    message = TranslateString("Too long formulas");
    return false;
  }
  record = MakeToolGraphRecord(gkEquation, settings);
  record.Equation.Relation = 1;  // "<0": the region between the curves is filled
  record.Equation.Formula = formula;
  record.Equation.WholeView = 0;
  record.Equation.XFrom = params.MinX;
  record.Equation.XTo = params.MaxX;
  record.Equation.YFrom = -1E100L;
  record.Equation.YTo = 1E100L;
  message.clear();
  return true;
}

// ---- The "Definite Integral" dialog ----

TIntegralForm::TIntegralForm(TComponent* owner) : TToolDialog(owner) {
  SetName("IntegralForm");
  SetCaption("Definite Integral");
  SetHelpContext(216);
  SetClientSize(409, 265);

  Formula1ComboBox = Make<TComboBox>(this, "Formula1ComboBox", 112, 8, 289, 21);
  Formula1ComboBox->SetMaxLength(250);
  Formula1ComboBox->SetText("0");
  MakeLabel(this, "Formula1Label", "Between: Y(x)=", 8, 12, Formula1ComboBox);
  Formula2ComboBox = Make<TComboBox>(this, "Formula2ComboBox", 112, 36, 289, 21);
  Formula2ComboBox->SetMaxLength(250);
  Formula2ComboBox->SetText("0");
  MakeLabel(this, "Formula2Label", "and Y(x)=", 8, 40, Formula2ComboBox);
  AbsIntegrateCheckBox =
      MakeCheckBox(this, "AbsIntegrateCheckBox", "Integration of absolute value (area)", 8, 66, 393);

  ParametersGroupBox = MakeGroupBox(this, "ParametersGroupBox", "Parameters", 8, 90, 393, 103);
  const struct {
    TEdit** Edit;
    const char* Name;
    const char* LabelName;
    const char* Caption;
  } rows[] = {
      {&MinXEdit, "MinXEdit", "MinXLabel", "Minimum of X"},
      {&MaxXEdit, "MaxXEdit", "MaxXLabel", "Maximum of X"},
      {&StepsNumEdit, "StepsNumEdit", "StepsNumLabel", "Number of integration steps"},
  };
  int top = 20;
  for (const auto& row : rows) {
    *row.Edit = Make<TEdit>(ParametersGroupBox, row.Name, 256, top, 125, 21);
    MakeLabel(ParametersGroupBox, row.LabelName, row.Caption, 12, top + 4, *row.Edit);
    top += 26;
  }

  ResultEdit = Make<TEdit>(this, "ResultEdit", 112, 202, 289, 21);
  ResultEdit->SetReadOnly(true);
  MakeLabel(this, "ResultLabel", "Result", 8, 206, ResultEdit);

  OKButton = MakeButton(this, "OKButton", "Calculate", 130, 234);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  AddGraphButton = MakeButton(this, "AddGraphButton", "Add Graph", 213, 234, mrNone, 105);
  AddGraphButton->OnClick = [this](TObject* sender) { AddGraphButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 326, 234, mrCancel);
  CancelButton->SetCancel(true);
}

void TIntegralForm::FormActivate() {
  const std::vector<std::string> formulas = ToolServices() && ToolServices()->MDIChildCount() > 0
                                                ? FunctionFormulas(ActiveToolManager())
                                                : std::vector<std::string>();
  for (TComboBox* box : {Formula1ComboBox, Formula2ComboBox}) {
    box->Items().Clear();
    box->Items().Add("0");
    for (const std::string& formula : formulas) box->Items().Add(formula);
  }
  AddGraphButton->SetEnabled(ToolServices() && ToolServices()->MDIChildCount() > 0);
  TIntegralInput input;
  IntegralInputFromOptions(input);
  MinXEdit->SetText(input.MinX);
  MaxXEdit->SetText(input.MaxX);
  StepsNumEdit->SetText(input.StepsNum);
  AbsIntegrateCheckBox->SetChecked(input.AbsIntegrate);
  ResultEdit->SetText(std::string());
}

TIntegralInput TIntegralForm::Input() const {
  TIntegralInput input;
  input.Formula1 = Formula1ComboBox->Text();
  input.Formula2 = Formula2ComboBox->Text();
  input.MinX = MinXEdit->Text();
  input.MaxX = MaxXEdit->Text();
  input.StepsNum = StepsNumEdit->Text();
  input.AbsIntegrate = AbsIntegrateCheckBox->Checked();
  return input;
}

bool TIntegralForm::ValidateInput(TIntegralParams& params) {
  TInputCheck fault = CheckIntegralInput(Input(), params);
  if (!fault) return true;
  TWinControl* fields[] = {Formula1ComboBox, Formula2ComboBox, MinXEdit, MaxXEdit, StepsNumEdit};
  ShowFault(*fault,
            fault->Field >= ifFormula1 && fault->Field <= ifStepsNum ? fields[fault->Field] : nullptr);
  return false;
}

void TIntegralForm::OKButtonClick(TObject* /*sender*/) {
  TIntegralParams params;
  if (!ValidateInput(params)) return;
  TMainWindowProgress progress;
  ResultEdit->SetText(ComputeIntegral(params, progress).Text);
  StoreIntegralOptions(params);
}

void TIntegralForm::AddGraphButtonClick(TObject* /*sender*/) {
  TIntegralParams params;
  if (!ValidateInput(params)) return;
  TGraphRecord record;
  std::string message;
  if (!MakeIntegralRegionRecord(params, CurrentDocProps, record, message)) {
    ShowFault(TInputFault{ifFormula1, message}, Formula1ComboBox);
    return;
  }
  AddGraphFromDialog(record);
}
