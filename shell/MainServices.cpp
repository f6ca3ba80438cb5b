// The main window's answers to what the lower layers ask of it.
#include "shell/MainServices.h"

#include "bars/BarItem.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "document/Childwin.h"
#include "document/GraphManager.h"
#include "document/Utilities.h"
#include "localization/ExtUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/KeyCodes.h"
#include "platform/ListView.h"
#include "platform/WinApi.h"
#include "shell/AnnotationProps.h"
#include "shell/GraphList.h"
#include "shell/Main.h"
#include "shell/ProgramStart.h"
#include "shell/StdProps.h"

namespace {

// The Esc poll of long computations: takes the input waiting for the program out of the way without
// dispatching anything, and tells whether a press of Esc was among it.
bool PollEscapeKey() {
  return PollKeyPress(VK_ESCAPE);
}

}  // namespace

// Registers this object in each of the four service slots and installs the Esc poll. The lower
// layers reach the main window only through these registrations, so Install must run before they
// call on it, and the object must outlive the registration.
void TMainWindowServices::Install() {
  SetEscapePollHook(PollEscapeKey);
  SetShellServices(this);
  SetChildServices(this);
  SetToolServices(this);
  SetTranslatorServices(this);
}

// The Esc hook is always cleared. Each service slot is cleared only while it still points at this
// object, so a set installed later by another owner stays in place.
void TMainWindowServices::Uninstall() {
  SetEscapePollHook(nullptr);
  if (ShellServices() == this) SetShellServices(nullptr);
  if (&ChildServices() == this) SetChildServices(nullptr);
  if (ToolServices() == this) SetToolServices(nullptr);
  if (TranslatorServices() == this) SetTranslatorServices(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The document layer

int TMainWindowServices::RecentFileCount() const {
  return FForm.MRUFilesListItem->Items().Count();
}

int TMainWindowServices::MaxRecentFileCount() const {
  return MaxRecentFiles;
}

std::string TMainWindowServices::RecentFile(int index) const {
  // An index outside 0 to count−1 gives an empty string, not an error. For example, index 3 of a
  // three-entry list gives "".
  if (index < 0 || index >= RecentFileCount()) return {};
  return FForm.MRUFilesListItem->Items().Strings(index);
}

void TMainWindowServices::AppendRecentFile(const std::string& fileName) {
  TStringList& items = FForm.MRUFilesListItem->Items();
  // Appending only extends the list. Once it holds MaxRecentFiles entries, a new name is dropped.
  // A name already present, compared as an exact string, is not added twice. Neither case is
  // reported to the caller.
  if (items.Count() >= MaxRecentFiles) return;
  for (int i = 0; i < items.Count(); ++i)
    if (items.Strings(i) == fileName) return;
  items.Add(fileName);
}

void TMainWindowServices::UpdateRecentFilesItem() {
  FForm.UpdateRecentFilesItem();
}

void TMainWindowServices::SetStatusText1(const std::string& text) {
  // Text 1 and text 2 are the status bar's panels 0 and 1.
  FForm.SetStatusText(0, text);
}

void TMainWindowServices::SetStatusText2(const std::string& text) {
  FForm.SetStatusText(1, text);
}

void TMainWindowServices::ClearStatusPanel2() {
  FForm.ClearStatusPanel2();
}

void TMainWindowServices::Update() {
  FForm.Update();
  FForm.UpdateStatusBar();
}

void TMainWindowServices::SetHourglassCursor(bool on) {
  // This sets the screen-wide cursor, so a caller that passes true must pass false afterwards, on
  // error paths too, or the hourglass stays.
  Screen->SetCursor(on ? crHourGlass : crDefault);
}

void TMainWindowServices::ShowWarning(const std::string& text) {
  ExtMessageDlg(text, mtWarning, {mbOK}, 0);
}

int TMainWindowServices::GraphListIndex() const {
  return FForm.CurrentGraphIndex();
}

void TMainWindowServices::SetGraphListItemIndex(int index) {
  FForm.SetGraphListItemIndex(index);
}

void TMainWindowServices::AddGraphListItem(TGraph* graph) {
  FForm.AddGraphListItem(graph);
}

void TMainWindowServices::InsertGraphListItem(int index, TGraph* graph) {
  FForm.InsertGraphListItem(index, graph);
}

void TMainWindowServices::SetGraphListItem(int index, TGraph* graph) {
  FForm.SetGraphListItem(index, graph);
}

void TMainWindowServices::DeleteGraphListItem(int index) {
  FForm.DeleteGraphListItem(index);
}

void TMainWindowServices::UpdateGraphList() {
  // The graph list window may not exist, and then only that step is skipped. The form's actions
  // are updated in every case.
  if (GraphListForm) {
    GraphListForm->UpdateVisibility();
    GraphListForm->Update();
  }
  FForm.UpdateAllActions();
}

// Any value other than Undo selects the redo action. ActionCaption and SetActionCaption make the
// same choice.
void TMainWindowServices::SetActionEnabled(TEditAction action, bool enabled) {
  (action == TEditAction::Undo ? FForm.UndoAction : FForm.RedoAction)->SetEnabled(enabled);
}

std::string TMainWindowServices::ActionCaption(TEditAction action) const {
  return (action == TEditAction::Undo ? FForm.UndoAction : FForm.RedoAction)->Caption();
}

void TMainWindowServices::SetActionCaption(TEditAction action, const std::string& caption) {
  (action == TEditAction::Undo ? FForm.UndoAction : FForm.RedoAction)->SetCaption(caption);
}

bool TMainWindowServices::ExecuteSaveDialog(std::string& fileName) {
  // fileName is both input and output. It seeds the dialog and is overwritten only when the user
  // confirms. On cancel it stays as given and false is returned.
  FForm.SaveDialog->SetFileName(fileName);
  if (!FForm.SaveDialog->Execute()) return false;
  fileName = FForm.SaveDialog->FileName();
  return true;
}

void TMainWindowServices::AddRecentFile(const std::string& fileName) {
  FForm.AddRecentFile(fileName);
}

// ---------------------------------------------------------------------------------------------
// The document windows

bool TMainWindowServices::OpeningFile() const {
  return FForm.Opening();
}

bool TMainWindowServices::ActionChecked(TChildAction action) const {
  switch (action) {
    case TChildAction::Annotation:
      return FForm.AnnotationAction->Checked();
    case TChildAction::SelectInterval:
      return FForm.SelectIntervalAction->Checked();
    case TChildAction::AnnTransparent:
      return FForm.AnnTransparentAction->Checked();
  }
  // This is reached only for a value outside the three cases, which reads as unchecked.
  return false;
}

void TMainWindowServices::SetActionChecked(TChildAction action, bool checked) {
  switch (action) {
    case TChildAction::Annotation:
      FForm.AnnotationAction->SetChecked(checked);
      break;
    case TChildAction::SelectInterval:
      FForm.SelectIntervalAction->SetChecked(checked);
      break;
    case TChildAction::AnnTransparent:
      FForm.AnnTransparentAction->SetChecked(checked);
      break;
  }
}

void TMainWindowServices::PopupAnnotationMenu(TPoint screen) {
  // The popup menus may not have been created. In that case the request is dropped and nothing is
  // shown.
  if (FForm.AnnotationPopupMenu) FForm.AnnotationPopupMenu->PopupAtPos(screen.X, screen.Y);
}

void TMainWindowServices::PopupDocumentMenu(TPoint screen) {
  if (FForm.MDIChildPopupMenu) FForm.MDIChildPopupMenu->PopupAtPos(screen.X, screen.Y);
}

bool TMainWindowServices::EditAnnotation(const std::string& caption, TAnnotationRecord& record) {
  return ExecuteAnnotationProps(caption, record);
}

void TMainWindowServices::RefreshGraphList() {
  FForm.RefreshGraphList();
}

void TMainWindowServices::ZoomToRect(int x1, int y1, int x2, int y2) {
  FForm.ZoomToRect(x1, y1, x2, y2);
}

void TMainWindowServices::AddWindowListItem(const std::string& caption, TMDIChild* child) {
  FForm.AddWindowListItem(caption, child);
}

void TMainWindowServices::DeleteWindowListItem(TMDIChild* child) {
  FForm.DeleteWindowListItem(child);
}

// ---------------------------------------------------------------------------------------------
// The tools

TGraphManager* TMainWindowServices::ActiveManager() {
  return FForm.ActiveManager();
}

int TMainWindowServices::MDIChildCount() const {
  return FForm.ChildCount();
}

void TMainWindowServices::AddGraph(TGraphRecord& record) {
  FForm.AddGraph(record);
}

void TMainWindowServices::ClearPaintOnce() {
  // Without an active document there is nothing to reset, and the call does nothing.
  if (TMDIChild* child = FForm.ActiveChild()) child->SetPaintOnce(false);
}

std::string TMainWindowServices::ActiveChildCaption() const {
  TMDIChild* child = FForm.ActiveChild();
  // An empty caption stands for no active document.
  return child ? child->Caption() : std::string();
}

// ---------------------------------------------------------------------------------------------
// The translator

void TMainWindowServices::HideSplashWindow() {
  ::HideSplashWindow();
}

void TMainWindowServices::RedisplaySplashWindow() {
  ::RedisplaySplashWindow();
}

void TMainWindowServices::SetLanguageMenu(const std::vector<std::string>& entries, int itemIndex) {
  TBarListItem* list = FForm.LanguageListItem;
  // The list is cleared and refilled in the given order. The index is set only afterwards, so it
  // refers to the new entries. For example, entries {a, b, c} with itemIndex 1 select b.
  list->Items().Clear();
  for (const std::string& entry : entries) list->Items().Add(entry);
  list->SetItemIndex(itemIndex);
}

// Updates every part of the window that holds translated text: the graph dialog is freed, the
// status text and actions are redone, the documents repaint and the graph lists are refilled.
void TMainWindowServices::LanguageApplied() {
  // The graph dialog fills its lists with translated texts when it is made: the next use makes it again.
  if (StdPropsForm) StdPropsForm->Free();
  FForm.SetStatusText(0, TranslateString("Ready"));
  FForm.UpdateAllActions();
  // Documents paint translated texts (a table's legend).
  for (int i = 0; i < FForm.ChildCount(); ++i) FForm.MDIChild(i)->Invalidate();
  // The graph lists show the graphs' descriptions, which hold translated texts (a table's item count).
  if (TGraphManager* manager = FForm.ActiveManager())
    for (int i = 0; i < manager->GraphCount(); ++i) FForm.SetGraphListItem(i, manager->GetGraph(i));
}
