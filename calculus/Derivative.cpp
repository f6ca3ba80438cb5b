// The derivative of a graph's formula, and the graph record of the derivative graph.
#include "calculus/Derivative.h"

#include "document/GraphManager.h"

#include "calculus/ResOpt.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"

std::string KindVariableName(int kind) {
  switch (kind) {
    case gkYFromX:
      return "x";
    case gkXFromY:
      return "y";
    case gkPolar:
      return "a";
    case gkParam:
      return "t";
    default:
      return std::string();
  }
}

namespace {

// The derivative text of one formula, or false with the message.
bool DerivativeText(const std::string& formula, const std::string& varName, std::string& text,
                    std::string& message) {
  Byte error = 0;
  if (GetExpressionDepth(formula, varName, error) > MaxDerivationDepth) {
    message = TranslateString("Too large expression for derivation");
    return false;
  }
  if (error != 0) {
    // A formula of a document read from a file need not compile; it has no derivative either.
    message = TranslateString(ErrorMessages[error < ErrorMessages.size() ? error : 2]);
    return false;
  }
  bool notDifferentiable = false;
  text.clear();
  GetDerivativeText(formula, varName, error, notDifferentiable, text);
  if (notDifferentiable) {
    message = TranslateString("The expression contains nondifferentiable function or operation");
    return false;
  }
  if (text.size() > MaxFormulaLength) {
    message = TranslateString("Too long formula of the derivative");
    return false;
  }
  return true;
}

}  // namespace

TDerivativeResult ComputeGraphDerivative(const TGraph& graph) {
  TDerivativeResult result;
  const TGraphRecord& record = graph.Record();
  const std::string varName = KindVariableName(record.Kind);
  if (varName.empty()) {
    result.Message = TranslateString("Cannot calculate derivative for this graph type");
    return result;
  }
  if (graph.IsEmpty()) {
    result.Message = TranslateString("Empty formula");
    return result;
  }
  switch (record.Kind) {
    case gkYFromX:
      DerivativeText(record.YFromX.Formula, varName, result.Formula, result.Message);
      break;
    case gkXFromY:
      DerivativeText(record.XFromY.Formula, varName, result.Formula, result.Message);
      break;
    case gkPolar:
      DerivativeText(record.Polar.Formula, varName, result.Formula, result.Message);
      break;
    case gkParam:
      if (DerivativeText(record.Param.FormulaX, varName, result.Formula, result.Message))
        DerivativeText(record.Param.FormulaY, varName, result.Formula2, result.Message);
      break;
  }
  if (!result.Message.empty()) {
    result.Formula.clear();
    result.Formula2.clear();
  }
  return result;
}

TGraphRecord MakeDerivativeRecord(const TGraphRecord& record, const TDerivativeResult& derivative) {
  TGraphRecord result = record;
  switch (record.Kind) {
    case gkYFromX:
      result.YFromX.Formula = derivative.Formula;
      break;
    case gkXFromY:
      result.XFromY.Formula = derivative.Formula;
      break;
    case gkPolar:
      result.Polar.Formula = derivative.Formula;
      break;
    case gkParam:
      result.Param.FormulaX = derivative.Formula;
      result.Param.FormulaY = derivative.Formula2;
      break;
  }
  return result;
}

// ---- The "Derivative" dialog ----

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
