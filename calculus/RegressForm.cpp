// The "Regression" dialog.
#include "calculus/RegressForm.h"

#include "document/GraphManager.h"
#include "document/HelpTopics.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

// Builds the regression dialog and keeps it in step with the program options. FormActivate fills
// the table list from the active tool manager, ApplyOptions sets the type buttons and power field
// from ProgramOptions, and Recalculate fits the chosen table through CalculateRegression and shows
// the formula and statistics. The type buttons and the power field store their choice in
// ProgramOptions before fitting again, so those options are the state Recalculate reads. Add Graph
// turns the formula text on screen into a y=f(x) graph.
TRegressForm::TRegressForm(TComponent* owner) : TToolDialog(owner) {
  SetName("RegressForm");
  SetCaption("Regression");
  SetHelpContext(211);
  SetKeyPreview(true);
  SetClientSize(417, 349);

  TableComboBox = Make<TComboBox>(this, "TableComboBox", 8, 8, 401, 21);
  TableComboBox->SetStyle(csDropDownList);
  TableComboBox->OnChange = [this](TObject* sender) { TableComboBoxChange(sender); };

  TypeGroupBox = MakeGroupBox(this, "TypeGroupBox", "Regression Type", 8, 36, 401, 197);
  const struct {
    TRadioButton** Button;
    const char* Name;
    const char* Caption;
  } types[] = {
      {&LineRadioButton, "LineRadioButton", "Linear: y=a*x+b"},
      {&HiperbRadioButton, "HiperbRadioButton", "Hyperbolic: y=a/x+b"},
      {&LogRadioButton, "LogRadioButton", "Logarithmic: y=a*ln(x)+b"},
      {&PowerRadioButton, "PowerRadioButton", "Power: y=a*x^b"},
      {&ExpRadioButton, "ExpRadioButton", "Exponential: y=a*exp(b*x)"},
      {&ShowPowerRadioButton, "ShowPowerRadioButton", "Exponential II: y=a*b^x"},
      {&PolynomRadioButton, "PolynomRadioButton", "Polynomial: y=b+a1*x+a2*x^2+...+an*x^n"},
      {&BestRadioButton, "BestRadioButton", "Best Fit Curve"},
  };
  // Each button sits 22 below the one before, starting at 18. The seventh, PolynomRadioButton,
  // lands at 18 + 6*22 = 150, which is the top of the power field placed beside it.
  int top = 18;
  for (const auto& type : types) {
    *type.Button = MakeRadioButton(TypeGroupBox, type.Name, type.Caption, 12, top, 280);
    (*type.Button)->OnClick = [this](TObject* sender) { RegressCombBoxClick(sender); };
    top += 22;
  }
  LineRadioButton->SetChecked(true);
  PolynomPowerEdit = Make<TEdit>(TypeGroupBox, "PolynomPowerEdit", 324, 150, 33, 21);
  PolynomPowerEdit->OnExit = [this](TObject* sender) { PolynomPowerEditExit(sender); };
  MakeLabel(TypeGroupBox, "PowerLabel", "n=", 304, 154, PolynomPowerEdit);

  FormulaEdit = Make<TEdit>(this, "FormulaEdit", 48, 240, 361, 21);
  FormulaEdit->SetReadOnly(true);
  MakeLabel(this, "FormulaLabel", "Y(x)=", 8, 244, FormulaEdit);

  FitGroupBox = MakeGroupBox(this, "FitGroupBox", "Goodness of Fit", 8, 268, 401, 41);
  SquareLabel = MakeLabel(FitGroupBox, "SquareLabel", "Root-mean-square deviation", 12, 18);
  RSquaredLabel = MakeLabel(FitGroupBox, "RSquaredLabel", "", 260, 18);

  AddGraphButton = MakeButton(this, "AddGraphButton", "Add Graph", 138, 318, mrNone, 105);
  AddGraphButton->OnClick = [this](TObject* sender) { AddGraphButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 251, 318, mrCancel);
  CancelButton->SetCancel(true);
  HelpButton = MakeButton(this, "HelpButton", "Help", 334, 318);
  HelpButton->OnClick = [this](TObject* sender) { HelpButtonClick(sender); };

  OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
}

TRadioButton* TRegressForm::TypeButton(int type) const {
  TRadioButton* const buttons[] = {LineRadioButton,    HiperbRadioButton, LogRadioButton,
                                   PowerRadioButton,   ExpRadioButton,    ShowPowerRadioButton,
                                   PolynomRadioButton, BestRadioButton};
  // The array is indexed by type - 1, so its order must match rtLinear to rtBestFit. A type
  // outside 1 to 8 gives nullptr, which ApplyOptions checks for.
  return type >= rtLinear && type <= rtBestFit ? buttons[type - 1] : nullptr;
}

void TRegressForm::FormActivate() {
  const TGraphManager* manager = ActiveToolManager();
  TableComboBox->Items().Clear();
  for (const int index : TableGraphIndices(manager))
    TableComboBox->Items().Add(manager->GetGraph(index)->GetDescription());
  TableComboBox->SetItemIndex(
      TableComboBox->Items().Count() > 0 ? CurrentTableEntry(manager, CurrentGraphIndex()) : -1);
  ApplyOptions();
  Recalculate();
}

void TRegressForm::ApplyOptions() {
  // While FApplying is set, RegressCombBoxClick ignores clicks. Checking a button here therefore
  // neither writes the type back nor fits, and FormActivate fits once afterwards.
  FApplying = true;
  if (TRadioButton* button = TypeButton(ProgramOptions.RegressionType)) button->SetChecked(true);
  PolynomPowerEdit->SetText(IntToStr(ProgramOptions.PolynomPower));
  FApplying = false;
}

int TRegressForm::SelectedType() const {
  for (int type = rtLinear; type <= rtBestFit; ++type)
    if (TypeButton(type)->Checked()) return type;
  // With no button checked, the type is taken as linear.
  return rtLinear;
}

void TRegressForm::Recalculate() {
  const int type = SelectedType();
  // The best fit solves up to 14 candidates. The labels are cleared and Update is called before
  // the fit, so the message can show while it runs.
  if (type == rtBestFit) {
    SquareLabel->SetCaption(TranslateString("Calculating..."));
    RSquaredLabel->SetCaption(std::string());
    FormulaEdit->SetText(std::string());
    Update();
  }
  const TGraphManager* manager = ActiveToolManager();
  const std::vector<int> tables = TableGraphIndices(manager);
  const int entry = TableComboBox->ItemIndex();
  // Entries are in the order of TableGraphIndices, as FormActivate added them. An empty list gives
  // index -1, and if the table graphs changed since, the index can be past the end.
  if (entry < 0 || entry >= static_cast<int>(tables.size())) {
    // No table graph to fit.
    SquareLabel->SetCaption(std::string());
    RSquaredLabel->SetCaption(std::string());
    FormulaEdit->SetText(std::string());
    AddGraphButton->SetEnabled(false);
    return;
  }
  // Only the low byte of the stored power is used as the degree inside CalculateRegression.
  const TRegressionView view =
      CalculateRegression(manager->GetGraph(tables[entry])->Record(), type, ProgramOptions.PolynomPower);
  FormulaEdit->SetText(view.Formula);
  SquareLabel->SetCaption(view.SquareLabel);
  RSquaredLabel->SetCaption(view.RSquaredLabel);
  AddGraphButton->SetEnabled(view.CanAdd);
}

void TRegressForm::TableComboBoxChange(TObject* /*sender*/) {
  Recalculate();
}

void TRegressForm::RegressCombBoxClick(TObject* sender) {
  if (FApplying) return;
  auto* button = dynamic_cast<TRadioButton*>(sender);
  // A button that was just unchecked does nothing; only the newly checked one stores the type and
  // fits. A sender that is not a radio button goes on.
  if (button && !button->Checked()) return;
  ProgramOptions.RegressionType = SelectedType();
  Recalculate();
}

bool TRegressForm::TakePolynomPower() {
  int power = 0;
  // A field outside 2 to 9 shows the range message at the field and keeps the stored power.
  // Returning false stops the fit.
  if (!ReadPolynomPower(PolynomPowerEdit->Text(), power)) {
    ShowFault(TInputFault{0, IntegerRangeMessage(MinPolynomPower, MaxPolynomPower)}, PolynomPowerEdit);
    return false;
  }
  ProgramOptions.PolynomPower = power;
  return true;
}

void TRegressForm::PolynomPowerEditExit(TObject* /*sender*/) {
  if (TakePolynomPower()) Recalculate();
}

void TRegressForm::FormKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/) {
  // Enter is handled only in the power field. Setting key to 0 keeps the key from going any
  // further.
  if (key != VK_RETURN || ActiveControl() != PolynomPowerEdit) return;
  key = 0;
  if (!PolynomRadioButton->Checked()) {
    // Checking the button stores the type and fits again.
    if (TakePolynomPower()) PolynomRadioButton->SetChecked(true);
  } else if (TakePolynomPower()) {
    Recalculate();
  }
}

void TRegressForm::AddGraphButtonClick(TObject* /*sender*/) {
  // The formula comes from the read-only field, so the graph added is exactly the text the
  // statistics describe.
  TGraphRecord record = MakeRegressionRecord(FormulaEdit->Text(), CurrentDocProps);
  AddGraphFromDialog(record);
}

void TRegressForm::HelpButtonClick(TObject* /*sender*/) {
  ShowHelpTopic(HelpTopicRegression);
}
