// The "Derivative" dialog.
#include "calculus/DerivativeForm.h"

#include "document/GraphManager.h"
#include "localization/TransUnit.h"

TDerivativeForm::TDerivativeForm(TComponent* owner) : TToolDialog(owner) {
  SetName("DerivativeForm");
  SetCaption("Derivative");
  SetHelpContext(213);
  SetClientSize(393, 161);

  GraphComboBox = Make<TComboBox>(this, "GraphComboBox", 8, 8, 377, 21);
  GraphComboBox->SetStyle(csDropDownList);
  GraphComboBox->OnChange = [this](TObject* sender) { GraphComboBoxChange(sender); };

  FormulaGroupBox = MakeGroupBox(this, "FormulaGroupBox", "Derivative", 8, 36, 377, 85);
  const struct {
    TEdit** Edit;
    TLabel** Label;
    const char* Name;
    const char* LabelName;
    const char* Caption;
    int Top;
  } fields[] = {
      {&FormulaYFromXEdit, &FYFromXLabel, "FormulaYFromXEdit", "YFromXLabel", "Y(x)=", 20},
      {&FormulaXFromYEdit, &FXFromYLabel, "FormulaXFromYEdit", "XFromYLabel", "X(y)=", 20},
      {&FormulaPolarEdit, &FPolarLabel, "FormulaPolarEdit", "PolarLabel", "R(a)=", 20},
      {&FormulaParamXEdit, &FParamXLabel, "FormulaParamXEdit", "ParamXLabel", "X(t)=", 20},
      {&FormulaParamYEdit, &FParamYLabel, "FormulaParamYEdit", "ParamYLabel", "Y(t)=", 48},
  };
  for (const auto& field : fields) {
    *field.Edit = Make<TEdit>(FormulaGroupBox, field.Name, 56, field.Top, 309, 21);
    (*field.Edit)->SetReadOnly(true);
    (*field.Edit)->SetMaxLength(250);
    *field.Label = MakeLabel(FormulaGroupBox, field.LabelName, field.Caption, 12, field.Top + 4, *field.Edit);
  }
  ErrorEdit = Make<TEdit>(FormulaGroupBox, "ErrorEdit", 12, 24, 353, 21);
  ErrorEdit->SetReadOnly(true);
  ErrorEdit->SetBorderStyle(bsNone);
  ErrorEdit->SetParentColor(true);
  ErrorEdit->SetTabStop(false);

  AddGraphButton = MakeButton(this, "AddGraphButton", "Add graph", 197, 128, mrNone, 105);
  AddGraphButton->SetDefault(true);
  AddGraphButton->OnClick = [this](TObject* sender) { AddGraphButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 310, 128, mrCancel);
  CancelButton->SetCancel(true);
  ShowFormulaFields(-1);
  AddGraphButton->SetEnabled(false);
}

const TGraph* TDerivativeForm::SelectedGraph() const {
  const TGraphManager* manager = ActiveToolManager();
  const int index = GraphComboBox->ItemIndex();
  if (!manager || index < 0 || index >= manager->GraphCount()) return nullptr;
  return manager->GetGraph(index);
}

void TDerivativeForm::FormActivate() {
  GraphComboBox->Items().Clear();
  for (const std::string& description : GraphDescriptions(ActiveToolManager()))
    GraphComboBox->Items().Add(description);
  GraphComboBox->SetItemIndex(CurrentGraphIndex());
  ShowDerivative();
}

void TDerivativeForm::GraphComboBoxChange(TObject* /*sender*/) {
  ShowDerivative();
}

void TDerivativeForm::ShowFormulaFields(int kind) {
  for (TControl* control : std::initializer_list<TControl*>{
           FormulaYFromXEdit, FormulaXFromYEdit, FormulaPolarEdit, FormulaParamXEdit, FormulaParamYEdit,
           FYFromXLabel, FXFromYLabel, FPolarLabel, FParamXLabel, FParamYLabel, ErrorEdit})
    control->Hide();
  switch (kind) {
    case -1:
      break;
    case gkYFromX:
      FormulaYFromXEdit->Show();
      FYFromXLabel->Show();
      break;
    case gkXFromY:
      FormulaXFromYEdit->Show();
      FXFromYLabel->Show();
      break;
    case gkPolar:
      FormulaPolarEdit->Show();
      FPolarLabel->Show();
      break;
    case gkParam:
      FormulaParamXEdit->Show();
      FParamXLabel->Show();
      FormulaParamYEdit->Show();
      FParamYLabel->Show();
      break;
    default:
      ErrorEdit->Show();
      break;
  }
}

void TDerivativeForm::ShowDerivative() {
  const TGraph* graph = SelectedGraph();
  FDerivative = TDerivativeResult();
  if (!graph) {
    // No document or no graph: nothing to differentiate.
    ShowFormulaFields(-1);
    AddGraphButton->SetEnabled(false);
    return;
  }
  FDerivative = ComputeGraphDerivative(*graph);
  if (!FDerivative.CanAdd()) {
    ShowFormulaFields(gkEquation);
    ErrorEdit->SetText(FDerivative.Message);
  } else {
    const int kind = graph->Record().Kind;
    ShowFormulaFields(kind);
    TEdit* first = kind == gkYFromX   ? FormulaYFromXEdit
                   : kind == gkXFromY ? FormulaXFromYEdit
                   : kind == gkPolar  ? FormulaPolarEdit
                                      : FormulaParamXEdit;
    first->SetText(FDerivative.Formula);
    FormulaParamYEdit->SetText(kind == gkParam ? FDerivative.Formula2 : std::string());
  }
  AddGraphButton->SetEnabled(!ErrorEdit->Visible());
}

void TDerivativeForm::AddGraphButtonClick(TObject* /*sender*/) {
  const TGraph* graph = SelectedGraph();
  if (!graph || !FDerivative.CanAdd()) return;
  TGraphRecord record = MakeDerivativeRecord(graph->Record(), FDerivative);
  AddGraphFromDialog(record);
}
