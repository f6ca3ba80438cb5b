// The "Analyze Function" parameter dialog.
#include "calculus/ResearchOptionsForm.h"

#include "document/HelpTopics.h"
#include "document/Utilities.h"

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
  // OK closes the dialog only through OKButtonClick, which sets the modal result once the fields
  // pass the checks.
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 187, 252, mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = MakeButton(this, "HelpButton", "Help", 270, 252);
  HelpButton->OnClick = [this](TObject* sender) { HelpButtonClick(sender); };
}

void TResearchOptionsForm::LoadFields(const TResearchParams& params, const std::string& formula,
                                      const std::vector<std::string>& formulas) {
  // The parameters are turned into field texts before the list of formulas replaces the old one.
  TResearchInput input = ResearchInputFromParams(params, formula);
  FormulaComboBox->Items().Clear();
  // Each entry of formulas is offered in the order given, and duplicates are added as they come.
  for (const std::string& item : formulas) FormulaComboBox->Items().Add(item);
  FormulaComboBox->SetText(input.Formula);
  NullsCheckBox->SetChecked(input.FindZeroes);
  ExtremumsCheckBox->SetChecked(input.FindExtremums);
  MinXEdit->SetText(input.MinX);
  MaxXEdit->SetText(input.MaxX);
  DigitsNumEdit->SetText(input.DigitsNum);
  StepsNumEdit->SetText(input.StepsNum);
  UseDerivativeCheckBox->SetChecked(input.UseDerivative);
  // This is kept as the starting point of OKButtonClick, so the accepted parameters begin as the
  // loaded ones.
  FAccepted = params;
}

// Returns the texts and check states as they stand, unchecked; CheckResearchInput judges them.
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

// Maps the field a check blames to the control that gets the focus. Codes without a case give
// null.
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
  // The check writes into a copy of the accepted parameters, so a rejected OK leaves FAccepted as
  // it was.
  TResearchParams params = FAccepted;
  if (TInputCheck fault = CheckResearchInput(Input(), params)) {
    // The fault is reported at its field, and the dialog stays open.
    ShowFault(*fault, FieldControl(fault->Field));
    return;
  }
  FAccepted = params;
  // This is reached only when every check passed, and AcceptedParams now holds what the command
  // stores.
  SetModalResult(mrOk);
}

void TResearchOptionsForm::HelpButtonClick(TObject* /*sender*/) {
  ShowHelpTopic(HelpTopicAnalyzeFunction);
}
