// The main window's graph commands: Add Graph (also the road of the tools), properties, delete,
// duplicate, the style items of the Graph toolbar, and the two graph lists kept in step with the
// active document.
#include <algorithm>
#include <array>

#include "bars/Bar.h"
#include "bars/BarImageCombo.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "calculus/ToolServices.h"
#include "document/Childwin.h"
#include "document/GraphKinds.h"
#include "document/GraphManager.h"
#include "document/GraphSample.h"
#include "document/LineBox.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/ImgList.h"
#include "platform/ListView.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"
#include "shell/GraphList.h"
#include "shell/Main.h"
#include "shell/StdProps.h"

namespace {

// Number of entries of each style picker, read through PickerSlot, so an entry's place in the
// table follows the numeric value of TStylePicker; InitStyleCombos fills each combo with exactly
// this many items.
constexpr std::array<int, 6> kPickerCounts = {5, 7, 4, 6, 8, 16};
// The entries shown with no current graph: width 1, the first hatch, a solid line, size 7, a filled
// square and the palette's green.
constexpr std::array<int, 6> kPickerDefaults = {0, 1, 0, 3, 3, 2};

// Both tables hold six entries, so a picker whose value lies outside 0 to 5 would read past them.
int PickerSlot(TStylePicker picker) {
  return static_cast<int>(picker);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Style pickers

int StylePickerCount(TStylePicker picker) {
  return kPickerCounts[static_cast<std::size_t>(PickerSlot(picker))];
}

// This is the entry shown when no graph is current, and it is also the fallback entry for a color
// that is not in the palette.
int StylePickerDefault(TStylePicker picker) {
  return kPickerDefaults[static_cast<std::size_t>(PickerSlot(picker))];
}

// Maps a graph's stored style to the picker entry that shows it, always between 0 and the last
// entry, so StyleActionsUpdate can hand the result straight to a combo. For example, a stored
// point width of 7 gives 7 / 2 = 3, and a huge width lands on the last entry. A stored line width
// of 1 gives entry 0, and a width of 0 or less is clamped to 0.
int StylePickerIndex(TStylePicker picker, const TGraphStyle& style) {
  const int last = StylePickerCount(picker) - 1;
  // Widths and sizes are clamped in 64 bits so that no stored value overflows on its way.
  auto clamp = [last](long long value) { return static_cast<int>(std::clamp<long long>(value, 0, last)); };
  switch (picker) {
    case TStylePicker::LineWidth:
      return clamp(static_cast<long long>(style.LineWidth) - 1);
    case TStylePicker::Brush:
      return clamp(style.BrushStyle);
    case TStylePicker::LineStyle:
      return clamp(style.LineStyle);
    case TStylePicker::PointWidth:
      return clamp(static_cast<long long>(style.PointWidth) / 2);
    case TStylePicker::PointStyle:
      return clamp(style.PointStyle);
    case TStylePicker::Color:
      return ColorToColorIndex(style.Color, StylePickerDefault(TStylePicker::Color));
  }
  // Reached only for a picker value outside the six cases.
  return 0;
}

// Inverse of StylePickerIndex: the entry index becomes a stored value. Point widths are odd, so
// entry 3 becomes 2 * 3 + 1 = 7, which maps back to 3. A stored even width such as 6 also shows as
// entry 3, and it is rewritten as 7 once that picker is used. The index is not checked here;
// GraphStyleComboItemChange checks it before calling.
void SetStyleFromPicker(TStylePicker picker, int index, TGraphStyle& style) {
  switch (picker) {
    case TStylePicker::LineWidth:
      style.LineWidth = index + 1;
      break;
    case TStylePicker::Brush:
      style.BrushStyle = index;
      break;
    case TStylePicker::LineStyle:
      style.LineStyle = index;
      break;
    case TStylePicker::PointWidth:
      style.PointWidth = 2 * index + 1;
      break;
    case TStylePicker::PointStyle:
      style.PointStyle = static_cast<Byte>(index);
      break;
    case TStylePicker::Color:
      style.Color = ColorIndexToColor(index, style.Color);
      break;
  }
}

// Chooses the palette color least used by the given graphs, skipping the background's palette
// slot. Graph colors outside the 16-entry palette are not counted.
TColor PickNewGraphColor(const std::vector<TColor>& graphColors, TColor defaultColor, TColor background) {
  std::array<int, 16> counts{};
  for (TColor color : graphColors) {
    const int index = ColorToColorIndex(color, -1);
    if (index >= 0) ++counts[static_cast<std::size_t>(index)];
  }
  const int defaultIndex = ColorToColorIndex(defaultColor, -1);
  const int backgroundIndex = ColorToColorIndex(background, -1);
  int answer = defaultIndex;
  int smallest = 255;
  // Slots are scanned from 1 to 15 and then 0. A strictly smaller count wins, so the first
  // least-used slot is taken, except that a tie goes to the default color's slot. Example: with no
  // graphs every count is 0, so slot 1 is taken first and then replaced when the scan meets the
  // default's slot. If the default is the background, slot 1 stays, or slot 2 when the background
  // is slot 1.
  for (int step = 1; step <= 16; ++step) {
    const int index = step % 16;  // 1, 2, ..., 15, 0
    if (index == backgroundIndex) continue;
    const int count = counts[static_cast<std::size_t>(index)];
    if (count < smallest) {
      answer = index;
      smallest = count;
    } else if (count == smallest && index == defaultIndex) {
      answer = index;
    }
  }
  // A negative answer occurs only when no slot was taken and the default is outside the palette;
  // the default color is then returned as it is.
  return answer < 0 ? defaultColor : ColorIndexToColor(answer, defaultColor);
}

// ---------------------------------------------------------------------------------------------
// The graph selector

int TMainForm::CurrentGraphIndex() const {
  // The graph combo's selection is the current graph's index in the active document; it is -1
  // after ClearGraphList.
  return GraphComboItem->ItemIndex();
}

int TMainForm::GraphComboCount() const {
  return GraphComboItem->Items().Count();
}

std::string TMainForm::GraphComboText(int index) const {
  return GraphComboItem->Items().Strings(index);
}

// The style combos carry empty entries only. Their count matches StylePickerCount, so every index
// that StylePickerIndex returns exists in the combo.
void TMainForm::InitStyleCombos() {
  for (TStylePicker picker : {TStylePicker::LineWidth, TStylePicker::Brush, TStylePicker::LineStyle,
                              TStylePicker::PointWidth, TStylePicker::PointStyle, TStylePicker::Color}) {
    TBarCombo* combo = StyleCombo(picker);
    combo->Items().Clear();
    for (int i = 0; i < StylePickerCount(picker); ++i) combo->Items().Add("");
  }
}

// Reserves one blank image for each allowed graph, with clFuchsia as the mask color.
// UpdateGraphImages replaces these slots and adds more when a document holds more graphs.
void TMainForm::InitGraphImageList() {
  TBitmap blank(GraphImageList->Width(), GraphImageList->Height());
  for (int i = 0; i < MaxGraphCount; ++i) GraphImageList->AddMasked(blank, clFuchsia);
}

// ---------------------------------------------------------------------------------------------
// New graphs

void TMainForm::NewGraphRecord(TGraphRecord& record) {
  // Kind and style come from the document properties before TStdPropsForm::SetNewProps gets the
  // record.
  record.Kind = CurrentDocProps.NewGraphKind;
  record.Style() = CurrentDocProps.NewGraphStyle;
  TStdPropsForm::SetNewProps(record);
}

// Only the active document's graph colors are counted. With no document the list is empty, and
// CurrentDocProps supplies the default color and the background.
TColor TMainForm::PickNewGraphColor() const {
  TGraphManager* manager = ActiveManager();
  std::vector<TColor> colors;
  if (manager)
    for (int i = 0; i < manager->GraphCount(); ++i) colors.push_back(manager->GetGraph(i)->Record().Color);
  const TDocPropsRecord& settings = manager ? manager->Settings() : CurrentDocProps;
  return ::PickNewGraphColor(colors, settings.NewGraphStyle.Color, settings.BackgroundColor);
}

// Calculates only the graph at index, which is both the first and the last of the range, and
// passes a callback that paints the document.
void TMainForm::CalculateGraph(TGraphManager* manager, int index) {
  // The graph is computed under the current properties, which are the active document's.
  manager->RunCalculation(
      index, index, [manager] { manager->Paint(); },
      [](TGraph& graph, const TComputeContext& context) {
        return graph.Calculate(TComputeContext{CurrentDocProps, context.Progress, context.RunComplete});
      });
}

// Shared end of Add Graph, Duplicate, the table graph and table import. It checks the limit, gives
// the graph a fresh color when the options ask for one, and lets the user edit it in GraphDialog.
// Only then does it add the graph to the document, both lists, the undo list and the calculation.
// Cancel, or a missing dialog, adds nothing.
void TMainForm::AddGraph(const TGraphRecord& source) {
  TGraphManager* manager = ActiveManager();
  // Without a document there is nowhere to add a graph.
  if (!manager) return;
  TGraphRecord record = source;
  // The combo mirrors the document's graphs, so with MaxGraphCount graphs already present nothing
  // is added.
  if (GraphComboCount() + 1 > MaxGraphCount) {
    ExtMessageDlg(
        Format(TranslateString("Number of graphs cannot be more than %s"), {std::to_string(MaxGraphCount)}),
        mtWarning, {mbOK}, 0);
    return;
  }
  // The color is chosen before the dialog, so the user sees it and may change it; this also
  // replaces the color of a duplicated graph.
  if (ProgramOptions.GraphNewColor) record.Color = PickNewGraphColor();
  TMDIChild* child = ActiveChild();
  TGuardedPtr<TMDIChild> guard(child);
  if (!GraphDialog || !GraphDialog(record, TranslateString("Add Graph"))) return;
  // The dialog ran its own loop: the document may have gone meanwhile.
  if (!guard || ActiveManager() != manager) return;
  // The new graph is appended, so its index is the last one; the list selection and the undo entry
  // both use that index.
  TGraph* graph = manager->AddGraph(record);
  const int index = manager->GraphCount() - 1;
  // The bars stay locked while both lists and the actions change, and they are released before
  // calculation and painting.
  LockBars(true);
  AddGraphListItem(graph);
  SetGraphListItemIndex(index);
  if (GraphListForm) GraphListForm->Update();
  UpdateAllActions();
  LockBars(false);
  manager->SetModified(true);
  manager->UndoManager().AddUndo(ukAddGraph, nullptr, 0, index);
  // An empty graph is not calculated, but the document is still painted.
  if (!graph->IsEmpty()) CalculateGraph(manager, index);
  manager->Paint();
}

void TMainForm::AddGraphActionExecute(TObject* /*sender*/) {
  TGraphRecord record;
  NewGraphRecord(record);
  AddGraph(record);
}

void TMainForm::AddTableGraphActionExecute(TObject* sender) {
  // While this command runs, the new graph kind is gkTable, so NewGraphRecord starts a table
  // graph.
  const TRestore kind(CurrentDocProps.NewGraphKind, gkTable);
  AddGraphActionExecute(sender);
}

// A duplicate copies the current record and goes through AddGraph, so it also meets the limit, may
// get a new color and opens the dialog.
void TMainForm::DoubleGraphActionExecute(TObject* /*sender*/) {
  if (TGraph* graph = CurrentGraph()) {
    const TGraphRecord record = graph->Record();
    AddGraph(record);
  }
}

// ---------------------------------------------------------------------------------------------
// Properties and deletion

void TMainForm::EditGraphProperties() {
  TGraphManager* manager = ActiveManager();
  TGraph* graph = CurrentGraph();
  if (!manager || !graph) return;
  // The index and the unchanged record are taken before the modal dialog. Afterwards the same
  // graph must still sit at that index of the same document, or the edit is dropped.
  const int index = CurrentGraphIndex();
  const TGraphRecord old = graph->Record();
  TGraphRecord record = old;
  TGuardedPtr<TMDIChild> guard(ActiveChild());
  if (!GraphDialog || !GraphDialog(record, TranslateString("Graph Properties"))) return;
  if (!guard || ActiveManager() != manager || index >= manager->GraphCount() ||
      manager->GetGraph(index) != graph)
    return;
  // An undo entry holding the old record is added only when something changed.
  if (!SameGraphRecords(record, old)) {
    manager->SetModified(true);
    manager->UndoManager().AddUndo(ukChangeGraph, &old, 0, index);
  }
  // The points are kept when the manager finds them still valid for the new record. Otherwise they
  // are freed before the new record is set and then recomputed, so no stale points are drawn with
  // it.
  if (manager->PointsStillValid(graph, record)) {
    manager->SetGraphRecord(graph, record);
  } else {
    graph->FreePoints();
    manager->SetGraphRecord(graph, record);
    CalculateGraph(manager, index);
  }
  manager->Paint();
  // The description may have changed, so both lists show the new text and keep the graph selected.
  SetGraphListItem(index, graph);
  SetGraphListItemIndex(index);
}

void TMainForm::GraphPropsActionExecute(TObject* /*sender*/) {
  EditGraphProperties();
}

void TMainForm::DeleteGraphActionExecute(TObject* /*sender*/) {
  TGraphManager* manager = ActiveManager();
  TGraph* graph = CurrentGraph();
  if (!manager || !graph) return;
  const int index = CurrentGraphIndex();
  if (ProgramOptions.GraphPanelDelConfirmation) {
    TGuardedPtr<TMDIChild> guard(ActiveChild());
    if (ExtMessageDlg(TranslateString("Do you want to remove the graph?"), mtConfirmation, {mbYes, mbNo},
                      0) != mrYes)
      return;
    // After the confirmation, the same graph must still be current in the same document, or
    // nothing is deleted.
    if (!guard || ActiveManager() != manager || CurrentGraph() != graph) return;
  }
  manager->SetModified(true);
  // The undo entry gets the graph's record before the graph is deleted.
  manager->UndoManager().AddUndo(ukDeleteGraph, &graph->Record(), 0, index);
  manager->DeleteGraph(index);
  DeleteGraphListItem(index);
  // The selection stays at the same position, which now holds the next graph, or moves to the new
  // last graph. Deleting index 4 of 5 graphs leaves a count of 4, and min(4, 3) selects 3. With no
  // graphs left, nothing is selected.
  const int count = GraphComboCount();
  if (count > 0) SetGraphListItemIndex(std::min(index, count - 1));
  if (GraphListForm) GraphListForm->RefreshList();
  UpdateAllActions();
  manager->Paint();
}

// ---------------------------------------------------------------------------------------------
// Style commands

void TMainForm::ChangeCurrentGraphStyle(const std::function<void(TGraphStyle&)>& edit, bool repaint,
                                        bool samples) {
  // Every style command ends here: one undo entry per call holding the record as it was, then edit
  // works on the graph's style in place. repaint redraws the document and the list samples;
  // samples alone redraws only the samples.
  TGraphManager* manager = ActiveManager();
  TGraph* graph = CurrentGraph();
  if (!manager || !graph) return;
  const int index = CurrentGraphIndex();
  const TGraphRecord old = graph->Record();
  manager->SetModified(true);
  manager->UndoManager().AddUndo(ukChangeGraph, &old, 0, index);
  edit(graph->Record().Style());
  if (repaint) manager->Paint();
  if (repaint || samples) UpdateGraphImages();
}

void TMainForm::GraphVisibleActionExecute(TObject* /*sender*/) {
  TGraph* graph = CurrentGraph();
  if (!graph) return;
  const TGraphStyle& style = graph->Record().Style();
  // Showing or hiding a graph that draws neither lines nor points leaves the plot as it was, so it
  // is not repainted. The list window's visibility marks are updated in any case.
  const bool drawnSomehow = style.LinesVisible || style.PointsVisible;
  ChangeCurrentGraphStyle([](TGraphStyle& s) { s.Visible = s.Visible ? 0 : 1; }, drawnSomehow, false);
  if (GraphListForm) GraphListForm->UpdateVisibility();
}

void TMainForm::GraphLinesVisibleActionExecute(TObject* /*sender*/) {
  TGraph* graph = CurrentGraph();
  if (!graph) return;
  // Lines and points show in the list samples, so those are redrawn even for a hidden graph; the
  // plot is redrawn only when the graph is visible.
  ChangeCurrentGraphStyle([](TGraphStyle& s) { s.LinesVisible = s.LinesVisible ? 0 : 1; },
                          graph->Record().Visible != 0, true);
}

void TMainForm::GraphPointsVisibleActionExecute(TObject* /*sender*/) {
  TGraph* graph = CurrentGraph();
  if (!graph) return;
  ChangeCurrentGraphStyle([](TGraphStyle& s) { s.PointsVisible = s.PointsVisible ? 0 : 1; },
                          graph->Record().Visible != 0, true);
}

void TMainForm::GraphStyleComboItemChange(TStylePicker picker, int index) {
  // The pickers follow the current graph at idle time: that is no choice of the user.
  if (FShowingStyle) return;
  TGraph* graph = CurrentGraph();
  // An index outside the picker's range, such as -1 from a combo with no selection, is ignored.
  if (!graph || index < 0 || index >= StylePickerCount(picker)) return;
  // The change is applied to a copy first, so choosing the graph's current value adds no undo
  // entry and sets no modified flag.
  TGraphStyle changed = graph->Record().Style();
  SetStyleFromPicker(picker, index, changed);
  const TGraphStyle& style = graph->Record().Style();
  // Choosing the value the graph has already changes nothing.
  const bool same = changed.LineWidth == style.LineWidth && changed.BrushStyle == style.BrushStyle &&
                    changed.LineStyle == style.LineStyle && changed.PointWidth == style.PointWidth &&
                    changed.PointStyle == style.PointStyle && changed.Color == style.Color;
  if (same) return;
  const bool drawn = style.Visible != 0;
  bool repaint = drawn;
  bool samples = false;
  // The plot is redrawn only where the changed property can show. Widths and line style need
  // visible lines; point size and shape need visible points. Brush and color always redraw the
  // list samples, and also the plot when the graph is visible. For example, a new point style on a
  // visible graph with hidden points causes no redraw at all.
  switch (picker) {
    case TStylePicker::LineWidth:
    case TStylePicker::LineStyle:
      repaint = drawn && style.LinesVisible;
      break;
    case TStylePicker::PointWidth:
    case TStylePicker::PointStyle:
      repaint = drawn && style.PointsVisible;
      break;
    case TStylePicker::Brush:
    case TStylePicker::Color:
      samples = true;
      break;
  }
  ChangeCurrentGraphStyle([&](TGraphStyle& s) { s = changed; }, repaint, samples);
}

void TMainForm::GraphComboItemChange(TObject* /*sender*/) {
  // A graph chosen in the combo is carried over to the list window; with no document nothing
  // happens.
  if (ActiveManager()) SetGraphListItemIndex(CurrentGraphIndex());
}

void TMainForm::StyleActionsUpdate(TObject* /*sender*/) {
  TGraph* graph = CurrentGraph();
  // Every style action is enabled exactly when there is a current graph.
  for (TAction* action : {GraphVisibleAction, GraphLinesVisibleAction, GraphLineWidthAction, GraphBrushAction,
                          GraphLineStyleAction, GraphPointsVisibleAction, GraphPointWidthAction,
                          GraphPointStyleAction, GraphColorAction})
    action->SetEnabled(graph != nullptr);
  for (TStylePicker picker : {TStylePicker::LineWidth, TStylePicker::Brush, TStylePicker::LineStyle,
                              TStylePicker::PointWidth, TStylePicker::PointStyle, TStylePicker::Color}) {
    const int index = graph ? StylePickerIndex(picker, graph->Record().Style()) : StylePickerDefault(picker);
    TBarCombo* combo = StyleCombo(picker);
    // A combo set from here counts as shown, not chosen. FShowingStyle is raised around the call
    // and then restored to its earlier value, so a call made while it is already raised leaves it
    // raised. A combo already showing the right entry is left alone.
    if (combo->ItemIndex() != index) {
      const bool showing = FShowingStyle;
      FShowingStyle = true;
      combo->SetItemIndex(index);
      FShowingStyle = showing;
    }
  }
  GraphVisibleAction->SetChecked(graph && graph->Record().Visible);
  GraphLinesVisibleAction->SetChecked(graph && graph->Record().LinesVisible);
  GraphPointsVisibleAction->SetChecked(graph && graph->Record().PointsVisible);
  UpdateStyleItems();
}

// With no graph, the kind is -1 and no row is found, so every item except the brush picker is
// shown. A kind whose row has no point markers hides the line and point toggles and the point
// pickers. An inequality hides those and the line width picker too, and it is the only case that
// shows the brush picker. The line style picker hides for kinds whose row has SolidLines.
void TMainForm::UpdateStyleItems() {
  TGraph* graph = CurrentGraph();
  const int kind = graph ? graph->Record().Kind : -1;
  const bool inequality = graph && IsInequality(graph->Record());
  const TGraphKindRow* row = ValidGraphKind(kind) ? &GraphKindRow(kind) : nullptr;
  const bool field = row && !row->PointMarkers;
  SetStyleItemVisible(GraphLinesVisibleItem, !(field || inequality));
  SetStyleItemVisible(GraphLineWidthComboItem, !inequality);
  SetStyleItemVisible(GraphPointsVisibleItem, !(field || inequality));
  SetStyleItemVisible(GraphPointWidthComboItem, !(field || inequality));
  SetStyleItemVisible(GraphPointStyleComboItem, !(field || inequality));
  SetStyleItemVisible(GraphBrushComboItem, inequality);
  SetStyleItemVisible(GraphLineStyleComboItem, !(row && row->SolidLines));
}

// ---------------------------------------------------------------------------------------------
// Bar locking

void TMainForm::SetBarsLock(bool lock, bool whole) {
  // Locks either the whole bar manager or only the bars holding an item of category 9, which are
  // remembered in FLockedBars. Unlocking undoes whichever was done, as FWholeLocked records. Calls
  // are not counted: one unlock ends any lock.
  if (lock) {
    if (whole) {
      BarManager->SetLockUpdate(true);
    } else {
      FLockedBars.clear();
      for (int i = 0; i < BarManager->Bars().Count(); ++i) {
        TBar* bar = BarManager->Bars().Items(i);
        TBarItemLinks& links = bar->ItemLinks();
        for (int k = 0; k < links.Count(); ++k) {
          TBarItem* item = links.Items(k)->Item();
          if (item && item->Category() == 9) {
            FLockedBars.push_back(bar);
            bar->SetLockUpdate(true);
            // One matching item is enough, so each bar is recorded and locked once.
            break;
          }
        }
      }
    }
    FWholeLocked = whole;
  } else {
    if (FWholeLocked) {
      BarManager->SetLockUpdate(false);
    } else {
      for (TBar* bar : FLockedBars) bar->SetLockUpdate(false);
      FLockedBars.clear();
    }
    FWholeLocked = false;
  }
  FBarsLocked = lock;
}

void TMainForm::LockBars(bool lock) {
  // LockBars always takes the partial lock; SetStyleItemVisible may widen it to the whole manager
  // while it is held.
  SetBarsLock(lock, false);
}

void TMainForm::SetStyleItemVisible(TBarItem* item, bool visible) {
  const TBarItemVisible value = visible ? ivAlways : ivInCustomizing;
  // Setting the same visibility again does nothing and does not widen the lock.
  if (item->Visible() == value) return;
  if (FBarsLocked && !FWholeLocked) {
    // A change of visibility moves the items of the bar: the whole manager waits for it.
    SetBarsLock(false, false);
    // After this switch, FBarsLocked and FWholeLocked are both true, so the later LockBars(false)
    // unlocks the whole manager.
    SetBarsLock(true, true);
  }
  item->SetVisible(value);
}

// ---------------------------------------------------------------------------------------------
// The two graph lists

void TMainForm::RefreshGraphList() {
  // The graph list window shows the new list whole, never emptied or half filled.
  TUpdatesLock lock(GraphListForm && GraphListForm->HandleAllocated() ? GraphListForm->Handle() : 0);
  LockBars(true);
  ClearGraphList();
  TGraphManager* manager = ActiveManager();
  // The lists are filled only with a child window and a manager present. Items are added without
  // samples, and the images are drawn once at the end instead of once per graph.
  if (ChildCount() > 0 && manager) {
    for (int i = 0; i < manager->GraphCount(); ++i) QuickAddGraphListItem(manager->GetGraph(i));
    UpdateGraphImages();
  }
  // After a refresh the first graph is selected, if there is one.
  if (GraphComboCount() > 0) SetGraphListItemIndex(0);
  UpdateAllActions();
  LockBars(false);
}

void TMainForm::ClearGraphList() {
  GraphComboItem->Items().Clear();
  // -1 marks no current graph, which CurrentGraphIndex then returns.
  GraphComboItem->SetItemIndex(-1);
  if (GraphListForm) GraphListForm->GraphListView->Items().Clear();
  UpdateGraphImages();
}

// Appends one graph to both lists without redrawing samples. In the list window, each item shows
// the image of its own position, with state image 1 for a visible graph and 0 for a hidden one.
void TMainForm::QuickAddGraphListItem(TGraph* graph) {
  const std::string text = graph->GetDescription();
  GraphComboItem->Items().Add(text);
  if (GraphListForm) {
    TListItem* item = GraphListForm->GraphListView->Items().Add();
    item->SetCaption(text);
    item->SetImageIndex(item->Index());
    item->SetStateIndex(graph->Record().Visible ? 1 : 0);
  }
}

void TMainForm::AddGraphListItem(TGraph* graph) {
  QuickAddGraphListItem(graph);
  UpdateGraphImages();
}

void TMainForm::InsertGraphListItem(int index, TGraph* graph) {
  const std::string text = graph->GetDescription();
  TStringList& items = GraphComboItem->Items();
  // The index is clamped into 0 to the count, so a value out of range prepends or appends.
  index = std::clamp(index, 0, items.Count());
  const int current = GraphComboItem->ItemIndex();
  items.Insert(index, text);
  // A selection at or after the insertion point moves up by one, so the same graph stays selected:
  // with 2 selected and an insert at 1, the selection becomes 3.
  if (current >= index) GraphComboItem->SetItemIndex(current + 1);
  if (GraphListForm) {
    TListItems& list = GraphListForm->GraphListView->Items();
    TListItem* item = list.Insert(std::min(index, list.Count()));
    item->SetCaption(text);
    item->SetStateIndex(graph->Record().Visible ? 1 : 0);
    // Positions after the insertion have shifted, so the list window's image numbers are assigned
    // again.
    GraphListForm->RenumberImages();
  }
  UpdateGraphImages();
}

void TMainForm::SetGraphListItem(int index, TGraph* graph) {
  TStringList& items = GraphComboItem->Items();
  // An index outside the combo is ignored; the list window item is renamed only if it exists.
  if (index < 0 || index >= items.Count()) return;
  const std::string text = graph->GetDescription();
  items.SetStrings(index, text);
  if (GraphListForm) {
    TListItems& list = GraphListForm->GraphListView->Items();
    if (index < list.Count()) list[index]->SetCaption(text);
  }
  UpdateGraphImages();
}

// Negative indexes are ignored. A new index goes to the combo. For the index already selected, the
// actions are refreshed instead, under a bar lock unless the bars are locked already. The list
// window item is selected only when it is not already the selected one.
void TMainForm::SetGraphListItemIndex(int index) {
  if (index < 0) return;
  if (index != GraphComboItem->ItemIndex()) {
    GraphComboItem->SetItemIndex(index);
  } else if (!FBarsLocked) {
    LockBars(true);
    UpdateAllActions();
    LockBars(false);
  }
  if (GraphListForm) {
    TListView* view = GraphListForm->GraphListView;
    if (index < view->Items().Count() && view->Selected() != view->Items()[index])
      GraphListForm->SelectItem(view->Items()[index]);
  }
}

void TMainForm::DeleteGraphListItem(int index) {
  TStringList& items = GraphComboItem->Items();
  if (index < 0 || index >= items.Count()) return;
  const int current = GraphComboItem->ItemIndex();
  items.Delete(index);
  // A later selection moves down one along with its graph, and a selection on the removed last
  // item moves to the new last one. With 3 items, 2 selected, deleting 2 leaves 2 items and
  // selects 1. With 1 selected, deleting 1 keeps 1, which now holds the next graph.
  if (current > index || current >= items.Count()) GraphComboItem->SetItemIndex(current - 1);
  if (GraphListForm) {
    TListItems& list = GraphListForm->GraphListView->Items();
    if (index < list.Count()) list.Delete(index);
    GraphListForm->RenumberImages();
  }
  UpdateGraphImages();
  // Once the images are rebuilt, the list window selects the combo's current graph again.
  if (GraphListForm) {
    TListView* view = GraphListForm->GraphListView;
    const int selected = CurrentGraphIndex();
    if (selected >= 0 && selected < view->Items().Count()) GraphListForm->SelectItem(view->Items()[selected]);
    GraphListForm->RefreshList();
  }
}

// The list window's images and visibility marks are rebuilt even with no document. The combo's
// images are drawn only for graphs present in both the combo and the document.
void TMainForm::UpdateGraphImages() {
  if (GraphListForm) {
    GraphListForm->RebuildImages();
    GraphListForm->UpdateVisibility();
  }
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  const int count = std::min(GraphComboCount(), manager->GraphCount());
  const int width = GraphImageList->Width();
  const int height = GraphImageList->Height();
  // A document read from a file may hold more graphs than new ones can: the list grows with it.
  TBitmap blank(width, height);
  while (GraphImageList->Count() < count) GraphImageList->AddMasked(blank, clFuchsia);
  // Each graph's sample is drawn with its document's settings into image i, with a mask filled
  // black over the whole sample, and combo item i shows that image.
  for (int i = 0; i < count; ++i) {
    TBitmap sample(width, height);
    DrawGraphListSample(sample.Canvas(), 1, true, manager->GetGraph(i)->Record(), &manager->Settings(), 3,
                        width, height, height / 2);
    TBitmap mask(width, height);
    mask.Canvas().Brush().SetColor(clBlack);
    mask.Canvas().FillRect(TRect{0, 0, width, height});
    GraphImageList->Replace(i, sample, &mask);
    GraphComboItem->SetImageIndexes(i, i);
  }
}
