// The view commands of the main window: zooms, moves, the zoom to a rectangle, centring, the preset
// sets and the grid and legend switches of the active document.
#include "document/Childwin.h"
#include "document/GraphManager.h"
#include "document/Options.h"
#include "localization/ExtUnit.h"
#include "shell/Main.h"
#include "shell/ViewCommands.h"

// Works on a copy of the current settings, so a refused change leaves CurrentDocProps and the
// document untouched. Only when ChangeViewSettings returns an empty message is the copy stored and
// applied.
void TMainForm::ChangeView(int xMode, int yMode) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  TDocPropsRecord props = CurrentDocProps;
  // xMode and yMode act on the two axes independently. vmUnchanged leaves an axis as it was, so
  // the Y-only commands pass it for x.
  const std::string message = ChangeViewSettings(props, xMode, yMode);
  if (!message.empty()) {
    ExtWarning(message);
    return;
  }
  CurrentDocProps = props;
  manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::ZoomToRect(int x1, int y1, int x2, int y2) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  TDocPropsRecord props = CurrentDocProps;
  // Same pattern as ChangeView: the copy is committed only when ZoomToRectSettings returns no
  // message, so a refused rectangle changes nothing.
  const std::string message = ZoomToRectSettings(props, *manager, x1, y1, x2, y2);
  if (!message.empty()) {
    ExtWarning(message);
    return;
  }
  CurrentDocProps = props;
  manager->ApplyOptions(CurrentDocProps);
}

// Passes the program-wide ChangeSteps option, so every caller gets the same setting.
void TMainForm::ScaleGridSteps(TDocPropsRecord& newProps, const TDocPropsRecord& oldProps) {
  ::ScaleGridSteps(newProps, oldProps, ProgramOptions.ChangeSteps);
}

void TMainForm::IncreaseXYActionExecute(TObject* /*sender*/) {
  ChangeView(vmZoomOut, vmZoomOut);
}

void TMainForm::IncreaseYActionExecute(TObject* /*sender*/) {
  ChangeView(vmUnchanged, vmZoomOut);
}

void TMainForm::IncreaseXActionExecute(TObject* /*sender*/) {
  ChangeView(vmZoomOut, vmUnchanged);
}

void TMainForm::DecreaseXYActionExecute(TObject* /*sender*/) {
  ChangeView(vmZoomIn, vmZoomIn);
}

void TMainForm::DecreaseYActionExecute(TObject* /*sender*/) {
  ChangeView(vmUnchanged, vmZoomIn);
}

void TMainForm::DecreaseXActionExecute(TObject* /*sender*/) {
  ChangeView(vmZoomIn, vmUnchanged);
}

// An axis is reversed when it does not run left to right, respectively bottom to top.
void TMainForm::MoveLeftActionExecute(TObject* /*sender*/) {
  // The flag passed is true when the axis direction is 0. MoveLeftMode and the other three helpers
  // choose the mode from it.
  ChangeView(MoveLeftMode(CurrentDocProps.AxisXDirection == 0), vmUnchanged);
}

void TMainForm::MoveRightActionExecute(TObject* /*sender*/) {
  ChangeView(MoveRightMode(CurrentDocProps.AxisXDirection == 0), vmUnchanged);
}

void TMainForm::MoveUpActionExecute(TObject* /*sender*/) {
  ChangeView(vmUnchanged, MoveUpMode(CurrentDocProps.AxisYDirection == 0));
}

void TMainForm::MoveDownActionExecute(TObject* /*sender*/) {
  ChangeView(vmUnchanged, MoveDownMode(CurrentDocProps.AxisYDirection == 0));
}

void TMainForm::SelectIntervalActionExecute(TObject* /*sender*/) {
  // Only toggles the check mark. The document windows read it through ActionChecked.
  SelectIntervalAction->SetChecked(!SelectIntervalAction->Checked());
}

void TMainForm::CenterIntervalActionExecute(TObject* /*sender*/) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  // Unlike ChangeView, these commands change CurrentDocProps in place before applying it. With no
  // active document they return before touching it.
  CenterIntervalSettings(CurrentDocProps);
  manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::StandardOptionsActionExecute(TObject* /*sender*/) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  SetDefaultDocProps();
  manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::StandardIntervalsActionExecute(TObject* /*sender*/) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  const std::string message = StandardIntervalsSettings(CurrentDocProps);
  if (!message.empty()) {
    ExtWarning(message);
    return;
  }
  manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::TrigonometricalSetActionExecute(TObject* /*sender*/) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  TrigonometricalSetSettings(CurrentDocProps);
  manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::HorGridLinesActionExecute(TObject* /*sender*/) {
  // The switches flip between 0 and 1, treating any non-zero value as shown. They change
  // CurrentDocProps even when no document is open, and the result is applied only if one is.
  CurrentDocProps.HorLinesShown = CurrentDocProps.HorLinesShown ? 0 : 1;
  if (TGraphManager* manager = ActiveManager()) manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::VertGridLinesActionExecute(TObject* /*sender*/) {
  CurrentDocProps.VertLinesShown = CurrentDocProps.VertLinesShown ? 0 : 1;
  if (TGraphManager* manager = ActiveManager()) manager->ApplyOptions(CurrentDocProps);
}

void TMainForm::LegendActionExecute(TObject* /*sender*/) {
  CurrentDocProps.LegendShown = CurrentDocProps.LegendShown ? 0 : 1;
  if (TGraphManager* manager = ActiveManager()) manager->ApplyOptions(CurrentDocProps);
}
