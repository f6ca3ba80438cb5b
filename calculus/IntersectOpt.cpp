// The "Intersections" parameter dialog.
#include "calculus/IntersectOpt.h"

#include "document/HelpTopics.h"
#include "document/Utilities.h"

TIntersectionOptionsForm::TIntersectionOptionsForm(TComponent* owner) : TToolDialog(owner) {
  SetName("IntersectionOptionsForm");
  SetCaption("Intersections");
  SetHelpContext(1550);
  SetClientSize(353, 241);

  Formula1ComboBox = Make<TComboBox>(this, "Formula1ComboBox", 56, 8, 289, 21);
  Formula1ComboBox->SetMaxLength(250);
  MakeLabel(this, "Formula1Label", "Y1(x)=", 8, 12, Formula1ComboBox);
  Formula2ComboBox = Make<TComboBox>(this, "Formula2ComboBox", 56, 36, 289, 21);
  Formula2ComboBox->SetMaxLength(250);
  MakeLabel(this, "Formula2Label", "Y2(x)=", 8, 40, Formula2ComboBox);

  ParametersGroupBox = MakeGroupBox(this, "ParametersGroupBox", "Parameters", 8, 68, 337, 129);
  // MakeScanParameters creates the four parameter edits and assigns them to the members passed by
  // reference.
  MakeScanParameters(ParametersGroupBox, MinXEdit, MaxXEdit, StepsNumEdit, DigitsNumEdit);

  OKButton = MakeButton(this, "OKButton", "OK", 104, 208);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 187, 208, mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = MakeButton(this, "HelpButton", "Help", 270, 208);
  HelpButton->OnClick = [this](TObject* sender) { HelpButtonClick(sender); };
}

// The parameters are turned into field text by ResearchInputFromParams. Both combo lists have
// their items replaced by the same formulas, and then the two texts are set.
void TIntersectionOptionsForm::LoadFields(const std::string& formula1, const std::string& formula2,
                                          const TResearchParams& params,
                                          const std::vector<std::string>& formulas) {
  const TResearchInput input = ResearchInputFromParams(params, std::string());
  for (TComboBox* box : {Formula1ComboBox, Formula2ComboBox}) {
    box->Items().Clear();
    for (const std::string& item : formulas) box->Items().Add(item);
  }
  Formula1ComboBox->SetText(formula1);
  Formula2ComboBox->SetText(formula2);
  MinXEdit->SetText(input.MinX);
  MaxXEdit->SetText(input.MaxX);
  DigitsNumEdit->SetText(input.DigitsNum);
  StepsNumEdit->SetText(input.StepsNum);
  // FAccepted holds every loaded parameter, so the values the dialog does not edit survive an OK.
  FAccepted = params;
}

// Maps a research field number to its control. Any other number gives null, so ShowFault focuses
// nothing.
TWinControl* TIntersectionOptionsForm::FieldControl(int field) const {
  switch (field) {
    case rfFormula:
      return Formula1ComboBox;
    case rfFormula2:
      return Formula2ComboBox;
    case rfMinX:
      return MinXEdit;
    case rfMaxX:
      return MaxXEdit;
    case rfStepsNum:
      return StepsNumEdit;
    case rfDigitsNum:
      return DigitsNumEdit;
    default:
      return nullptr;
  }
}

void TIntersectionOptionsForm::OKButtonClick(TObject* /*sender*/) {
  TResearchInput input;
  input.MinX = MinXEdit->Text();
  input.MaxX = MaxXEdit->Text();
  input.StepsNum = StepsNumEdit->Text();
  input.DigitsNum = DigitsNumEdit->Text();
  // The check starts from the accepted parameters and overwrites only the fields it reads.
  TResearchParams params = FAccepted;
  if (TInputCheck fault =
          CheckIntersectionInput(Formula1ComboBox->Text(), Formula2ComboBox->Text(), input, params)) {
    ShowFault(*fault, FieldControl(fault->Field));
    return;
  }
  // The parameters are committed only after a clean check, so a failed OK leaves FAccepted as it
  // was.
  FAccepted = params;
  SetModalResult(mrOk);
}

void TIntersectionOptionsForm::HelpButtonClick(TObject* /*sender*/) {
  ShowHelpTopic(HelpTopicIntersections);
}
