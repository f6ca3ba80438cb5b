// The "Derivative" dialog.
#include "calculus/DerivativeForm.h"

#include "document/GraphKinds.h"
#include "document/GraphManager.h"
#include "localization/TransUnit.h"

// Builds every control, then leaves all formula fields hidden and Add Graph disabled; FormActivate
// fills the list and shows the first derivative.
TDerivativeForm::TDerivativeForm(TComponent* owner) : TToolDialog(owner) {
  SetName("DerivativeForm");
  SetCaption("Derivative");
  SetHelpContext(213);
  SetClientSize(393, 161);

  GraphComboBox = Make<TComboBox>(this, "GraphComboBox", 8, 8, 377, 21);
  GraphComboBox->SetStyle(csDropDownList);
  GraphComboBox->OnChange = [this](TObject* sender) { GraphComboBoxChange(sender); };

  FormulaGroupBox = MakeGroupBox(this, "FormulaGroupBox", "Derivative", 8, 36, 377, 85);
  // The fields of each kind with a derivative, captioned as the graph dialog captions its formulas.
  const struct {
    // Address of the member that receives the created edit.
    TEdit** Edit;
    const char* Name;
    const char* LabelName;
    std::int32_t Kind;
    // Index of the formula within its kind: it picks the row inside the group and the slot in
    // TKindFields.
    int Formula;
  } fields[] = {
      {&FormulaYFromXEdit, "FormulaYFromXEdit", "YFromXLabel", gkYFromX, 0},
      {&FormulaXFromYEdit, "FormulaXFromYEdit", "XFromYLabel", gkXFromY, 0},
      {&FormulaPolarEdit, "FormulaPolarEdit", "PolarLabel", gkPolar, 0},
      {&FormulaParamXEdit, "FormulaParamXEdit", "ParamXLabel", gkParam, 0},
      {&FormulaParamYEdit, "FormulaParamYEdit", "ParamYLabel", gkParam, 1},
  };
  for (const auto& field : fields) {
    // The first formula sits at 20 and the second 28 lower, at 48, so the parametric Y field comes
    // under X.
    const int top = 20 + 28 * field.Formula;
    const auto index = static_cast<std::size_t>(field.Formula);
    *field.Edit = Make<TEdit>(FormulaGroupBox, field.Name, 56, top, 309, 21);
    (*field.Edit)->SetReadOnly(true);
    (*field.Edit)->SetMaxLength(250);
    // FKindFields is indexed by graph kind; kinds not listed keep null edits and labels, which
    // ShowFormulaFields and ShowDerivative skip.
    TKindFields& kindFields = FKindFields[static_cast<std::size_t>(field.Kind)];
    kindFields.Edits[index] = *field.Edit;
    // The caption comes from the kind's row in GraphKindRow, so it matches the graph dialog's
    // caption for the same formula.
    kindFields.Labels[index] =
        MakeLabel(FormulaGroupBox, field.LabelName, GraphKindRow(field.Kind).Formulas[index].Caption, 12,
                  top + 4, *field.Edit);
  }
  // The message line takes the place of the fields inside the group. It is read-only, borderless,
  // in the parent's color and out of the tab order.
  ErrorEdit = Make<TEdit>(FormulaGroupBox, "ErrorEdit", 12, 24, 353, 21);
  ErrorEdit->SetReadOnly(true);
  ErrorEdit->SetBorderStyle(bsNone);
  ErrorEdit->SetParentColor(true);
  ErrorEdit->SetTabStop(false);

  // Unlike Cancel, which is given mrCancel, this button is given mrNone.
  AddGraphButton = MakeButton(this, "AddGraphButton", "Add graph", 197, 128, mrNone, 105);
  AddGraphButton->SetDefault(true);
  AddGraphButton->OnClick = [this](TObject* sender) { AddGraphButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 310, 128, mrCancel);
  CancelButton->SetCancel(true);
  ShowFormulaFields(-1);
  AddGraphButton->SetEnabled(false);
}

// Null when there is no active document manager or the list has no valid selection, for example
// index -1 on an empty list.
const TGraph* TDerivativeForm::SelectedGraph() const {
  const TGraphManager* manager = ActiveToolManager();
  const int index = GraphComboBox->ItemIndex();
  if (!manager || index < 0 || index >= manager->GraphCount()) return nullptr;
  return manager->GetGraph(index);
}

// Refills the list on every activation so it follows the active document's graphs, then recomputes
// for the selected one.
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

// Hides everything first so that fields of a previously shown kind never stay visible.
void TDerivativeForm::ShowFormulaFields(int kind) {
  for (const TKindFields& fields : FKindFields) {
    for (std::size_t i = 0; i < fields.Edits.size(); ++i) {
      if (fields.Edits[i]) fields.Edits[i]->Hide();
      if (fields.Labels[i]) fields.Labels[i]->Hide();
    }
  }
  ErrorEdit->Hide();
  if (kind == -1) return;
  // A kind with no derivative variable shows only the message line.
  if (KindVariableName(kind).empty()) {
    ErrorEdit->Show();
    return;
  }
  const TKindFields& fields = FKindFields[static_cast<std::size_t>(kind)];
  for (std::size_t i = 0; i < fields.Edits.size(); ++i) {
    if (fields.Edits[i]) fields.Edits[i]->Show();
    if (fields.Labels[i]) fields.Labels[i]->Show();
  }
}

void TDerivativeForm::ShowDerivative() {
  const TGraph* graph = SelectedGraph();
  // Clears the previous result so that an earlier derivative cannot be added once the selection is
  // gone.
  FDerivative = TDerivativeResult();
  if (!graph) {
    // No document or no graph: nothing to differentiate.
    ShowFormulaFields(-1);
    AddGraphButton->SetEnabled(false);
    return;
  }
  FDerivative = ComputeGraphDerivative(*graph);
  if (!FDerivative.CanAdd()) {
    // Passing gkEquation takes ShowFormulaFields' branch for kinds whose KindVariableName is
    // empty, so only the message line is shown.
    ShowFormulaFields(gkEquation);
    ErrorEdit->SetText(FDerivative.Message);
  } else {
    const int kind = graph->Record().Kind;
    ShowFormulaFields(kind);
    // CanAdd here means KindVariableName was not empty, so the kind indexes a filled entry of
    // FKindFields.
    const TKindFields& fields = FKindFields[static_cast<std::size_t>(kind)];
    // Single-formula kinds have a null second edit, so only Formula is written there; parametric
    // graphs also get Formula2.
    for (std::size_t i = 0; i < fields.Edits.size(); ++i)
      if (fields.Edits[i]) fields.Edits[i]->SetText(FDerivative.FormulaAt(static_cast<int>(i)));
  }
  // The button's state follows the message line: it is enabled only when no message replaces the
  // fields.
  AddGraphButton->SetEnabled(!ErrorEdit->Visible());
}

// Uses the FDerivative computed by the last ShowDerivative and checks again that the selection and
// the result still allow adding.
void TDerivativeForm::AddGraphButtonClick(TObject* /*sender*/) {
  const TGraph* graph = SelectedGraph();
  if (!graph || !FDerivative.CanAdd()) return;
  TGraphRecord record = MakeDerivativeRecord(graph->Record(), FDerivative);
  AddGraphFromDialog(record);
}
