// The "Trace" dialog.
#include "calculus/TraceForm.h"

#include "calculus/ToolServices.h"
#include "document/GraphKinds.h"
#include "document/GraphManager.h"
#include "localization/TransUnit.h"
#include "platform/Restore.h"

TTraceForm::TTraceForm(TComponent* owner) : TForm(owner) {
  SetName("TraceForm");
  SetCaption("Trace");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  // Key preview lets FormKeyDown see Esc before the focused combo box or scroll bar does.
  SetKeyPreview(true);
  SetHelpContext(210);
  SetClientSize(305, 160);

  GraphComboBox = new TComboBox(this);
  GraphComboBox->SetName("GraphComboBox");
  GraphComboBox->SetParent(this);
  GraphComboBox->SetStyle(csDropDownList);
  GraphComboBox->SetBounds(8, 8, 289, 21);
  GraphComboBox->SetTabOrder(0);

  TraceScrollBar = new TScrollBar(this);
  TraceScrollBar->SetName("TraceScrollBar");
  TraceScrollBar->SetParent(this);
  TraceScrollBar->SetBounds(8, 38, 289, 17);
  TraceScrollBar->SetLargeChange(10);
  TraceScrollBar->SetPageSize(0);
  TraceScrollBar->SetTabStop(true);
  TraceScrollBar->SetTabOrder(1);

  TraceGroupBox = new TGroupBox(this);
  TraceGroupBox->SetName("TraceGroupBox");
  TraceGroupBox->SetParent(this);
  TraceGroupBox->SetCaption("Values");
  TraceGroupBox->SetBounds(8, 64, 289, 88);

  // The labels are children of the group box, so their positions are relative to it.
  auto label = [this](const char* name, const char* caption, int left, int top) {
    auto* result = new TLabel(this);
    result->SetName(name);
    result->SetParent(TraceGroupBox);
    result->SetCaption(caption);
    result->SetLeft(left);
    result->SetTop(top);
    return result;
  };
  XLabel = label("XLabel", "X=", 16, 24);
  YLabel = label("YLabel", "Y=", 16, 52);
  ATLabel = label("ATLabel", "A=", 152, 24);
  RLabel = label("RLabel", "R=", 152, 52);

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  GraphComboBox->OnChange = [this](TObject* sender) { GraphComboBoxChange(sender); };
  TraceScrollBar->OnChange = [this](TObject* sender) { TraceScrollBarChange(sender); };
}

void TTraceForm::FormActivate(TObject* /*sender*/) {
  GraphComboBox->Items().Clear();
  if (const TGraphManager* manager = ActiveToolManager())
    for (const std::string& description : GraphDescriptions(manager)) GraphComboBox->Items().Add(description);
  const int current = CurrentGraphIndex();
  // A -1 selects nothing, and SetupTrace(-1) then hides the labels and disables the scroll bar.
  GraphComboBox->SetItemIndex(current);
  SetupTrace(current);
  // After SetupTrace the scroll bar sits at 1, so the first point is shown.
  ShowTracePoint();
}

void TTraceForm::GraphComboBoxChange(TObject* /*sender*/) {
  SetupTrace(GraphComboBox->ItemIndex());
  ShowTracePoint();
}

void TTraceForm::TraceScrollBarChange(TObject* /*sender*/) {
  // SetParams inside SetupTrace can fire OnChange while the labels are half set up; FSettingUp
  // drops those calls.
  if (!FSettingUp) ShowTracePoint();
}

void TTraceForm::FormClose(TObject* /*sender*/, TCloseAction& /*action*/) {
  HidePointer();
}

void TTraceForm::FormKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState /*shift*/) {
  if (key != VK_ESCAPE) return;
  // Clearing the key keeps Esc from also reaching the focused control.
  key = 0;
  Close();
}

void TTraceForm::SetupTrace(int graphIndex) {
  if (TToolServices* services = ToolServices()) services->ClearPaintOnce();
  const TGraphManager* manager = ActiveToolManager();
  const TGraph* graph = manager && graphIndex >= 0 && graphIndex < manager->GraphCount()
                            ? manager->GetGraph(graphIndex)
                            : nullptr;
  // With no graph, the default setup is not Ready. The X label is hidden only in that case; a
  // graph that cannot be traced shows its message there instead.
  const TTraceSetup setup = graph ? ::SetupTrace(*graph, manager->Settings()) : TTraceSetup{};
  FSettingUp = true;
  XLabel->SetVisible(graph != nullptr);
  XLabel->SetCaption(setup.Ready ? "X=" : setup.Message);
  YLabel->SetVisible(setup.Ready);
  ATLabel->SetVisible(setup.Ready && setup.ShowAT);
  RLabel->SetVisible(setup.Ready && setup.ShowR);
  // Position 1, range 1 to Count: a curve of 100 steps with all points computed gives 1 to 101.
  if (setup.Ready) TraceScrollBar->SetParams(1, 1, setup.Count);
  TraceScrollBar->SetEnabled(setup.Ready);
  FSettingUp = false;
  // The cross-hair goes off on every setup; the ShowTracePoint that follows puts it back on a
  // point.
  HidePointer();
}

void TTraceForm::ShowTracePoint() {
  // While disabled, the labels keep the setup's message.
  if (!TraceScrollBar->Enabled()) return;
  TGraph* graph = SelectedGraph();
  TGraphManager* manager = ActiveToolManager();
  TTracePoint point;
  // A non-null graph came from ActiveToolManager, so manager is non-null here too.
  if (!graph || !GetTracePoint(*graph, manager->Settings(), TraceScrollBar->Position(), point)) return;
  const int kind = graph->Record().Kind;
  const TTraceTexts texts = TracePointTexts(kind, point);
  XLabel->SetCaption(texts.X);
  YLabel->SetCaption(texts.Y);
  // Only kinds with a parameter or a polar radius write these labels; for other kinds they stay
  // hidden from setup.
  if (GraphKindRow(kind).Parameter) ATLabel->SetCaption(texts.AT);
  if (GraphKindRow(kind).AngleInPi) RLabel->SetCaption(texts.R);
  // False when X or Y has no value, so the cross-hair is hidden rather than left on the previous
  // point.
  if (texts.MovePointer) {
    manager->TracePointer().MoveTo(point.X, point.Y);
  } else {
    manager->TracePointer().Hide();
  }
}

TGraph* TTraceForm::SelectedGraph() const {
  TGraphManager* manager = ActiveToolManager();
  const int index = GraphComboBox->ItemIndex();
  // The document may have changed since the list was filled, so the index is checked against the
  // current one.
  return manager && index >= 0 && index < manager->GraphCount() ? manager->GetGraph(index) : nullptr;
}

void TTraceForm::HidePointer() {
  if (TGraphManager* manager = ActiveToolManager()) manager->TracePointer().Hide();
}

void ExecuteTraceForm(TComponent* owner) {
  TTraceForm* form = CreateForm<TTraceForm>(owner);
  if (TTranslator* translator = Translator()) translator->TranslateComponent(form);
  // The form is freed even when ShowModal exits by an exception.
  const TScopeExit freeForm([form]() noexcept { form->Free(); });
  form->ShowModal();
}
