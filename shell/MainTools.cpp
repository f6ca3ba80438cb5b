// The main window's commands of the calculus tools: the dialogs run modally, the two calculators
// shown and hidden, the table-graph guard.
#include "calculus/CalcForm.h"
#include "calculus/DerivativeForm.h"
#include "calculus/IntegralForm.h"
#include "calculus/IntersectionForm.h"
#include "calculus/RegressForm.h"
#include "calculus/ResearchForm.h"
#include "calculus/SaveTableForm.h"
#include "calculus/TangentForm.h"
#include "calculus/ToolDialog.h"
#include "calculus/TraceForm.h"
#include "calculus/ValTableForm.h"
#include "document/GraphManager.h"
#include "platform/Restore.h"
#include "shell/Main.h"
#include "shell/ProgramStart.h"

template <class TTool>
void TMainForm::RunTool() {
  TTool* tool = CreateToolForm<TTool>(Application);
  TGuardedPtr<TTool> guard(tool);
  const TScopeExit freeTool([&]() noexcept {
    if (guard) tool->Free();
  });
  tool->ShowModal();
}

void TMainForm::CalcActionUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetChecked(CalcForm && CalcForm->Visible());
}

void TMainForm::CalcActionExecute(TObject* /*sender*/) {
  if (CalcForm) CalcForm->SetVisible(!CalcForm->Visible());
}

void TMainForm::ValueTableActionExecute(TObject* /*sender*/) {
  RunTool<TValTableForm>();
}

// The research and intersection commands offer the functions of the active document: without one
// there is nothing to offer.
void TMainForm::AnalyzeFuncActionExecute(TObject* /*sender*/) {
  if (!ActiveManager() || !ResearchForm) return;
  AnalyzeFunctionCommand(ResearchForm);
}

void TMainForm::IntersectionActionExecute(TObject* /*sender*/) {
  if (!ActiveManager()) return;
  IntersectionCommand();
}

void TMainForm::DerivativeActionExecute(TObject* /*sender*/) {
  RunTool<TDerivativeForm>();
}

void TMainForm::TangentActionExecute(TObject* /*sender*/) {
  RunTool<TTangentForm>();
}

void TMainForm::IntegrationActionExecute(TObject* /*sender*/) {
  if (!ActiveManager()) return;
  RunTool<TIntegralForm>();
}

void TMainForm::RegressionActionExecute(TObject* /*sender*/) {
  if (CheckTableGraphs()) RunTool<TRegressForm>();
}

void TMainForm::SaveTableActionExecute(TObject* /*sender*/) {
  if (CheckTableGraphs()) RunTool<TSaveTableForm>();
}

void TMainForm::TraceActionExecute(TObject* /*sender*/) {
  ExecuteTraceForm(Application);
}
