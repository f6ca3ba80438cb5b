// The parameters of the research and intersection tools, and the checks of their parameter dialogs.
#include "calculus/ResOpt.h"

#include "document/HelpTopics.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

TResearchParams ResearchParamsFromOptions(const TProgramOptions& options) {
  TResearchParams params;
  params.MinX = options.MinX;
  params.MaxX = options.MaxX;
  params.StepsNum = options.StepsNum;
  params.DigitsNum = options.DigitsNum;
  params.FindZeroes = options.FindZeroes;
  params.FindExtremums = options.FindExtremums;
  params.UseDerivative = options.UseDerivative;
  return params;
}

void StoreResearchParams(const TResearchParams& params, TProgramOptions& options) {
  options.MinX = params.MinX;
  options.MaxX = params.MaxX;
  options.StepsNum = params.StepsNum;
  options.DigitsNum = params.DigitsNum;
  options.FindZeroes = params.FindZeroes;
  options.FindExtremums = params.FindExtremums;
  options.UseDerivative = params.UseDerivative;
}

TResearchInput ResearchInputFromParams(const TResearchParams& params, const std::string& formula) {
  TResearchInput input;
  input.Formula = formula;
  input.MinX = FormatNumber(params.MinX);
  input.MaxX = FormatNumber(params.MaxX);
  input.StepsNum = IntToStr(params.StepsNum);
  input.DigitsNum = IntToStr(params.DigitsNum);
  input.FindZeroes = params.FindZeroes;
  input.FindExtremums = params.FindExtremums;
  input.UseDerivative = params.UseDerivative;
  return input;
}

namespace {

// The interval, steps and decimals, shared by both dialogs; on success they are stored in params.
TInputCheck CheckIntervalInput(const TResearchInput& input, TResearchParams& params) {
  Extended value = 0;
  if (!ReadNumberField(input.MinX, value)) return TInputFault{rfMinX, NumberRangeMessage()};
  if (!ReadNumberField(input.MaxX, value)) return TInputFault{rfMaxX, NumberRangeMessage()};
  const Extended minX = StrToNumber(input.MinX);
  const Extended maxX = StrToNumber(input.MaxX);
  if (!(maxX > minX))
    return TInputFault{rfMaxX, TranslateString("Maximum of X must be more\rthan minimum of X")};
  int steps = 0;
  if (!ReadIntegerField(input.StepsNum, steps) || steps < MinResearchSteps || steps > MaxResearchSteps)
    return TInputFault{rfStepsNum, IntegerRangeMessage(MinResearchSteps, MaxResearchSteps)};
  int digits = 0;
  if (!ReadIntegerField(input.DigitsNum, digits) || digits < 0 || digits > MaxResearchDigits)
    return TInputFault{rfDigitsNum, IntegerRangeMessage(0, MaxResearchDigits)};
  params.MinX = minX;
  params.MaxX = maxX;
  params.StepsNum = steps;
  params.DigitsNum = static_cast<Byte>(digits);
  return std::nullopt;
}

}  // namespace

TInputCheck CheckResearchInput(const TResearchInput& input, TResearchParams& params) {
  std::string message = FormulaFaultMessage(input.Formula, "X");
  if (!message.empty()) return TInputFault{rfFormula, message};
  TResearchParams read = params;
  if (TInputCheck fault = CheckIntervalInput(input, read)) return fault;
  if (!input.FindZeroes && !input.FindExtremums)
    return TInputFault{rfNulls,
                       TranslateString("Not marked on an evaluation neither zeros\rnor extrema of function")};
  if (input.UseDerivative && input.FindExtremums) {
    Byte error = 0;
    if (GetExpressionDepth(input.Formula, "x", error) > MaxDerivationDepth)
      return TInputFault{
          rfUseDerivative,
          TranslateString("It is impossible to calculate extrema with\rthe help of analytically "
                          "obtained derivative\ras the formula is too long for derivation")};
    bool notDifferentiable = false;
    std::string derivative;
    error = 0;
    GetDerivativeText(input.Formula, "x", error, notDifferentiable, derivative);
    if (notDifferentiable)
      return TInputFault{
          rfUseDerivative,
          TranslateString("It is impossible to calculate extrema with\rthe help of analytically "
                          "obtained derivative\ras the formula contains nondifferentiable "
                          "function\ror operation")};
  }
  read.FindZeroes = input.FindZeroes;
  read.FindExtremums = input.FindExtremums;
  read.UseDerivative = input.UseDerivative;
  params = read;
  return std::nullopt;
}

TInputCheck CheckIntersectionInput(const std::string& formula1, const std::string& formula2,
                                   const TResearchInput& input, TResearchParams& params) {
  std::string message = FormulaFaultMessage(formula1, "X");
  if (!message.empty()) return TInputFault{rfFormula, message};
  message = FormulaFaultMessage(formula2, "X");
  if (!message.empty()) return TInputFault{rfFormula2, message};
  TResearchParams read = params;
  if (TInputCheck fault = CheckIntervalInput(input, read)) return fault;
  params = read;
  return std::nullopt;
}

// ---- The "Analyze Function" dialog ----

TResearchOptionsForm::TResearchOptionsForm(TComponent* owner) : TToolDialog(owner) {
  SetName("ResearchOptionsForm");
  SetCaption("Analyze Function");
  SetHelpContext(209);
  SetClientSize(353, 285);

  FormulaComboBox = Make<TComboBox>(this, "FormulaComboBox", 48, 8, 297, 21);
  FormulaComboBox->SetMaxLength(250);
  MakeLabel(this, "FormulaLabel", "Y(x)=", 8, 12, FormulaComboBox);

  CalculationsGroupBox = MakeGroupBox(this, "CalculationsGroupBox", "Calculations", 8, 40, 337, 65);
  NullsCheckBox = MakeCheckBox(CalculationsGroupBox, "NullsCheckBox", "Zeroes of function", 12, 18, 156);
  ExtremumsCheckBox = MakeCheckBox(CalculationsGroupBox, "ExtremumsCheckBox", "Extrema", 12, 40, 156);
  UseDerivativeCheckBox =
      MakeCheckBox(CalculationsGroupBox, "UseDerivativeCheckBox", "Use derivative", 140, 40, 190);

  ParametersGroupBox = MakeGroupBox(this, "ParametersGroupBox", "Analysis Parameters", 8, 112, 337, 129);
  MakeScanParameters(ParametersGroupBox, MinXEdit, MaxXEdit, StepsNumEdit, DigitsNumEdit);

  OKButton = MakeButton(this, "OKButton", "OK", 104, 252);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 187, 252, mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = MakeButton(this, "HelpButton", "Help", 270, 252);
  HelpButton->OnClick = [this](TObject* sender) { HelpButtonClick(sender); };
}

void TResearchOptionsForm::LoadFields(const TResearchParams& params, const std::string& formula,
                                      const std::vector<std::string>& formulas) {
  TResearchInput input = ResearchInputFromParams(params, formula);
  FormulaComboBox->Items().Clear();
  for (const std::string& item : formulas) FormulaComboBox->Items().Add(item);
  FormulaComboBox->SetText(input.Formula);
  NullsCheckBox->SetChecked(input.FindZeroes);
  ExtremumsCheckBox->SetChecked(input.FindExtremums);
  MinXEdit->SetText(input.MinX);
  MaxXEdit->SetText(input.MaxX);
  DigitsNumEdit->SetText(input.DigitsNum);
  StepsNumEdit->SetText(input.StepsNum);
  UseDerivativeCheckBox->SetChecked(input.UseDerivative);
  FAccepted = params;
}

TResearchInput TResearchOptionsForm::Input() const {
  TResearchInput input;
  input.Formula = FormulaComboBox->Text();
  input.MinX = MinXEdit->Text();
  input.MaxX = MaxXEdit->Text();
  input.StepsNum = StepsNumEdit->Text();
  input.DigitsNum = DigitsNumEdit->Text();
  input.FindZeroes = NullsCheckBox->Checked();
  input.FindExtremums = ExtremumsCheckBox->Checked();
  input.UseDerivative = UseDerivativeCheckBox->Checked();
  return input;
}

TWinControl* TResearchOptionsForm::FieldControl(int field) const {
  switch (field) {
    case rfFormula:
      return FormulaComboBox;
    case rfMinX:
      return MinXEdit;
    case rfMaxX:
      return MaxXEdit;
    case rfStepsNum:
      return StepsNumEdit;
    case rfDigitsNum:
      return DigitsNumEdit;
    case rfNulls:
      return NullsCheckBox;
    case rfUseDerivative:
      return UseDerivativeCheckBox;
    default:
      return nullptr;
  }
}

void TResearchOptionsForm::OKButtonClick(TObject* /*sender*/) {
  TResearchParams params = FAccepted;
  if (TInputCheck fault = CheckResearchInput(Input(), params)) {
    ShowFault(*fault, FieldControl(fault->Field));
    return;
  }
  FAccepted = params;
  SetModalResult(mrOk);
}

void TResearchOptionsForm::HelpButtonClick(TObject* /*sender*/) {
  ShowHelpTopic(HelpTopicAnalyzeFunction);
}
