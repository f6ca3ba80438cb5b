// The "Tangent or Normal" dialog.
#include "calculus/TangentForm.h"

#include "document/GraphManager.h"

// These survive the dialog's closing. DoClose writes them and FormActivate reads them back on the
// next showing.
std::string TangentPointText;
bool TangentNormalChosen = false;

TTangentForm::TTangentForm(TComponent* owner) : TToolDialog(owner) {
  SetName("TangentForm");
  SetCaption("Tangent or Normal");
  SetHelpContext(214);
  SetClientSize(393, 133);

  GraphComboBox = Make<TComboBox>(this, "GraphComboBox", 8, 8, 377, 21);
  GraphComboBox->SetStyle(csDropDownList);
  // Picking another graph reconfigures the point label, field and Add Graph button for its kind.
  GraphComboBox->OnChange = [this](TObject* sender) { GraphComboBoxChange(sender); };

  PointGroupBox = MakeGroupBox(this, "PointGroupBox", "Point To Find Tangent/Normal", 8, 36, 233, 57);
  VarEdit = Make<TEdit>(PointGroupBox, "VarEdit", 40, 22, 145, 21);
  VarLabel = MakeLabel(PointGroupBox, "VarLabel", "X=", 12, 26, VarEdit);
  PiLabel = MakeLabel(PointGroupBox, "PiLabel", "Pi", 192, 26);
  // Hidden until SetupTangent finds a polar graph, whose angle is typed in units of pi.
  PiLabel->Hide();

  FindGroupBox = MakeGroupBox(this, "FindGroupBox", "Find", 248, 36, 137, 57);
  TangentRadioButton = MakeRadioButton(FindGroupBox, "TangentRadioButton", "Tangent", 12, 16, 115);
  TangentRadioButton->SetChecked(true);
  NormalRadioButton = MakeRadioButton(FindGroupBox, "NormalRadioButton", "Normal", 12, 34, 115);

  // Its modal result is mrNone, so a click runs AddGraphButtonClick instead of closing the dialog.
  // It stays disabled until SetupTangent finds a graph that can take a line.
  AddGraphButton = MakeButton(this, "AddGraphButton", "Add Graph", 197, 100, mrNone, 105);
  AddGraphButton->SetDefault(true);
  AddGraphButton->OnClick = [this](TObject* sender) { AddGraphButtonClick(sender); };
  AddGraphButton->SetEnabled(false);
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 310, 100, mrCancel);
  CancelButton->SetCancel(true);
}

// Returns null when there is no active manager or the combo box index is outside the graph list,
// for example -1 on an empty list.
const TGraph* TTangentForm::SelectedGraph() const {
  const TGraphManager* manager = ActiveToolManager();
  const int index = GraphComboBox->ItemIndex();
  if (!manager || index < 0 || index >= manager->GraphCount()) return nullptr;
  return manager->GetGraph(index);
}

// The list must be filled before the index is set, and the index set before SetupTangent reads the
// selection. The saved point and choice are restored last.
void TTangentForm::FormActivate() {
  GraphComboBox->Items().Clear();
  for (const std::string& description : GraphDescriptions(ActiveToolManager()))
    GraphComboBox->Items().Add(description);
  GraphComboBox->SetItemIndex(CurrentGraphIndex());
  SetupTangent();
  VarEdit->SetText(TangentPointText);
  if (TangentNormalChosen)
    NormalRadioButton->SetChecked(true);
  else
    TangentRadioButton->SetChecked(true);
}

void TTangentForm::DoClose(TCloseAction& action) {
  // The base close runs first, then the point text and the tangent-or-normal choice are kept for
  // the next showing.
  TToolDialog::DoClose(action);
  TangentPointText = VarEdit->Text();
  TangentNormalChosen = NormalRadioButton->Checked();
}

void TTangentForm::GraphComboBoxChange(TObject* /*sender*/) {
  SetupTangent();
}

void TTangentForm::SetupTangent() {
  const TGraph* graph = SelectedGraph();
  if (!graph) {
    // No document or no graph: the point can be typed, but there is no line to add.
    PiLabel->Hide();
    VarEdit->Show();
    VarLabel->SetCaption("X=");
    AddGraphButton->SetEnabled(false);
    return;
  }
  // The scope operator calls the free function from Tangent.h, not this member of the same name.
  const TTangentSetup setup = ::SetupTangent(*graph);
  PiLabel->SetVisible(setup.PiVisible);
  VarEdit->SetVisible(setup.PointEditVisible);
  VarLabel->SetCaption(setup.PointLabel);
  AddGraphButton->SetEnabled(setup.CanAdd);
}

// The point is checked, the line equation is built, and the line's record is added. Each failure
// warns and leaves the dialog open with its input.
void TTangentForm::AddGraphButtonClick(TObject* /*sender*/) {
  const TGraph* graph = SelectedGraph();
  if (!graph) return;
  Extended t = 0;
  if (TInputCheck fault = CheckTangentPoint(VarEdit->Text(), t)) {
    ShowFault(*fault, VarEdit);
    return;
  }
  const bool normal = NormalRadioButton->Checked();
  bool xForm = false;
  std::string text;
  // On a nonzero code, BuildLineEquation has cleared text, and the code alone chooses the message.
  if (const Byte code = BuildLineEquation(graph->Record(), t, normal, xForm, text); code != 0) {
    ToolWarning(TangentErrorMessage(code, normal));
    return;
  }
  TGraphRecord record = MakeTangentRecord(xForm, text, CurrentDocProps);
  // Hides the dialog for Add Graph, then either closes it or shows it again as it was.
  AddGraphFromDialog(record);
}
