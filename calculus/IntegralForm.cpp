// The "Definite Integral" dialog.
#include "calculus/IntegralForm.h"

// All controls are built in code with fixed positions. The edits are only created here;
// FormActivate fills them.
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
  // The three parameter rows share one layout. Each row's edit is written back through a pointer
  // to its member.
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
  // The rows sit 26 apart, so their edits are at tops 20, 46 and 72 inside the group box.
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

// The formula lists come from the active document only while a document window is open; otherwise
// they are empty.
void TIntegralForm::FormActivate() {
  const std::vector<std::string> formulas = ToolServices() && ToolServices()->MDIChildCount() > 0
                                                ? FunctionFormulas(ActiveToolManager())
                                                : std::vector<std::string>();
  // Both lists are rebuilt on every activation and always start with "0", so the zero function is
  // offered even with no document.
  for (TComboBox* box : {Formula1ComboBox, Formula2ComboBox}) {
    box->Items().Clear();
    box->Items().Add("0");
    for (const std::string& formula : formulas) box->Items().Add(formula);
  }
  AddGraphButton->SetEnabled(ToolServices() && ToolServices()->MDIChildCount() > 0);
  // The fields are reloaded from the stored options each time the dialog is activated, replacing
  // what was typed before, and the old result is cleared.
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
  // CheckIntegralInput fills params only as far as the input allows; the caller uses them only
  // when it returns no fault.
  TInputCheck fault = CheckIntegralInput(Input(), params);
  if (!fault) return true;
  // The fault's field number indexes this array, so its order must follow ifFormula1 through
  // ifStepsNum. A field number outside that range is shown with no control to focus.
  TWinControl* fields[] = {Formula1ComboBox, Formula2ComboBox, MinXEdit, MaxXEdit, StepsNumEdit};
  ShowFault(*fault,
            fault->Field >= ifFormula1 && fault->Field <= ifStepsNum ? fields[fault->Field] : nullptr);
  return false;
}

void TIntegralForm::OKButtonClick(TObject* /*sender*/) {
  TIntegralParams params;
  if (!ValidateInput(params)) return;
  // The progress shown during the computation belongs to the main window, not to this dialog.
  TMainWindowProgress progress;
  ResultEdit->SetText(ComputeIntegral(params, progress).Text);
  // The options are stored after every validated calculation, whatever text the result holds.
  StoreIntegralOptions(params);
}

void TIntegralForm::AddGraphButtonClick(TObject* /*sender*/) {
  TIntegralParams params;
  if (!ValidateInput(params)) return;
  TGraphRecord record;
  std::string message;
  // The region record is built against the current document's properties. A failure message is
  // shown against the first formula field.
  if (!MakeIntegralRegionRecord(params, CurrentDocProps, record, message)) {
    ShowFault(TInputFault{ifFormula1, message}, Formula1ComboBox);
    return;
  }
  AddGraphFromDialog(record);
}
