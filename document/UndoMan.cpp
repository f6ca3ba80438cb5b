// Undo and redo of a document's editing steps.
#include "document/UndoMan.h"

#include <utility>

#include "document/Annotations.h"
#include "document/Graph.h"
#include "document/GraphListServices.h"
#include "document/StatusServices.h"
#include "localization/TransUnit.h"
#include "platform/Restore.h"

int UndoLimit = 15;

namespace {

constexpr const char* KindNames[] = {
    "Change options",      "Delete graph", "Change graph properties", "Add graph",
    "Change graphs order", "Delete label", "Change label properties", "Add label",
};

std::string Caption(const char* action, const TUndoRecord* newest) {
  if (!newest) return action;
  return std::string(action) + " " + KindNames[newest->Kind];
}

// The graph selector's index after the graph at from has moved to to (final positions): the moved
// graph stays selected, and so does every other graph.
int FollowMove(int selection, int from, int to) {
  if (selection == from) return to;
  if (from < to && selection > from && selection <= to) return selection - 1;
  if (to < from && selection >= to && selection < from) return selection + 1;
  return selection;
}

int Selection() {
  TGraphListServices* shell = GraphListServices();
  return shell ? shell->GraphListIndex() : -1;
}

void Select(int index) {
  if (TGraphListServices* shell = GraphListServices()) shell->SetGraphListItemIndex(index);
}

void UpdateGraphList() {
  if (TGraphListServices* shell = GraphListServices()) shell->UpdateGraphList();
}

}  // namespace

std::string UndoCaption(const TUndoRecord* newest) {
  return Caption("&Undo", newest);
}

std::string RedoCaption(const TUndoRecord* newest) {
  return Caption("&Redo", newest);
}

TUndoManager::TUndoManager(TUndoOwner* owner) : FOwner(owner) {}

TUndoManager::~TUndoManager() = default;

void TUndoManager::Fill(TUndoRecord& record, TUndoKind kind, const TUndoData& data, int secondIndex,
                        int index, bool forRedo) {
  record.Kind = kind;
  switch (kind) {
    case ukChangeOptions:
      if (data.Settings) record.Settings = *data.Settings;
      break;
    case ukDeleteGraph:
    case ukChangeGraph:
    case ukAddGraph:
      if (data.Graph && (kind != ukAddGraph || forRedo)) record.GraphData = *data.Graph;
      record.GraphIndex = index;
      break;
    case ukGraphsOrder:
      record.FromIndex = index;
      record.ToIndex = secondIndex;
      break;
    case ukDeleteLabel:
    case ukChangeLabel:
    case ukAddLabel:
      if (data.Label && (kind != ukAddLabel || forRedo)) record.LabelData = *data.Label;
      record.LabelIndex = index;
      break;
  }
}

void TUndoManager::AddUndo(TUndoKind kind, TUndoData data, int secondIndex, int index) {
  auto record = std::make_unique<TUndoRecord>();
  Fill(*record, kind, data, secondIndex, index, false);
  while (!FUndoList.empty() && static_cast<int>(FUndoList.size()) >= UndoLimit)
    FUndoList.erase(FUndoList.begin());
  FUndoList.push_back(std::move(record));
  if (!FUndoing) ClearRedo();
  FOwner->SetModified(true);
}

void TUndoManager::AddRedo(TUndoKind kind, TUndoData data, int secondIndex, int index) {
  auto record = std::make_unique<TUndoRecord>();
  Fill(*record, kind, data, secondIndex, index, true);
  FRedoList.push_back(std::move(record));
}

void TUndoManager::ClearRedo() {
  FRedoList.clear();
}

void TUndoManager::Record(bool redo, TUndoKind kind, TUndoData data, int secondIndex, int index) {
  if (redo)
    AddUndo(kind, data, secondIndex, index);
  else
    AddRedo(kind, data, secondIndex, index);
}

void TUndoManager::Undo() {
  if (FUndoList.empty()) return;
  const std::unique_ptr<TUndoRecord> record = std::move(FUndoList.back());
  FUndoList.pop_back();
  Revert(*record, false);
  FOwner->SetModified(true);
}

void TUndoManager::Redo() {
  if (FRedoList.empty()) return;
  const std::unique_ptr<TUndoRecord> record = std::move(FRedoList.back());
  FRedoList.pop_back();
  FUndoing = true;
  {
    const TScopeExit undoingEnds([this]() noexcept { FUndoing = false; });
    Revert(*record, true);
  }
  FOwner->SetModified(true);
}

// A step whose index no longer fits the document (it was changed without recording a step) is
// dropped rather than applied at the wrong place.
void TUndoManager::Revert(const TUndoRecord& r, bool redo) {
  const int graphs = FOwner->GraphCount();
  const int labels = FOwner->AnnotationCount();
  switch (r.Kind) {
    case ukChangeOptions:
      RevertOptions(r, redo);
      break;
    case ukDeleteGraph:
      if (!redo && r.GraphIndex >= 0 && r.GraphIndex <= graphs) {
        Record(redo, ukDeleteGraph, &r.GraphData, 0, r.GraphIndex);
        InsertGraph(r.GraphData, r.GraphIndex);
      } else if (redo && r.GraphIndex >= 0 && r.GraphIndex < graphs) {
        Record(redo, ukDeleteGraph, &FOwner->GetGraph(r.GraphIndex)->Record(), 0, r.GraphIndex);
        RemoveGraph(r.GraphIndex, false);
      }
      break;
    case ukChangeGraph:
      if (r.GraphIndex >= 0 && r.GraphIndex < graphs) ChangeGraph(r, redo);
      break;
    case ukAddGraph:
      if (!redo && graphs > 0) {
        // The added graph was appended; any later change of the order is undone before this step.
        Record(redo, ukAddGraph, &FOwner->GetGraph(graphs - 1)->Record(), 0, graphs - 1);
        RemoveGraph(graphs - 1, true);
      } else if (redo) {
        Record(redo, ukAddGraph, nullptr, 0, graphs);
        AppendGraph(r.GraphData);
      }
      break;
    case ukGraphsOrder: {
      // The graph ends at To - 1 when it moved down the list, at To when it moved up.
      const int placed = r.ToIndex > r.FromIndex ? r.ToIndex - 1 : r.ToIndex;
      const bool valid = r.FromIndex >= 0 && r.FromIndex < graphs && placed >= 0 && placed < graphs;
      if (!valid) break;
      Record(redo, ukGraphsOrder, nullptr, r.ToIndex, r.FromIndex);
      if (redo)
        MoveGraph(r.FromIndex, placed);
      else
        MoveGraph(placed, r.FromIndex);
      break;
    }
    case ukDeleteLabel:
      if (!redo && r.LabelIndex >= 0 && r.LabelIndex <= labels) {
        Record(redo, ukDeleteLabel, &r.LabelData, 0, r.LabelIndex);
        FOwner->InsertAnnotation(r.LabelData, r.LabelIndex);
      } else if (redo && r.LabelIndex >= 0 && r.LabelIndex < labels) {
        Record(redo, ukDeleteLabel, &r.LabelData, 0, r.LabelIndex);
        RemoveLabel(r.LabelIndex);
      }
      break;
    case ukChangeLabel:
      if (r.LabelIndex >= 0 && r.LabelIndex < labels) ChangeLabel(r, redo);
      break;
    case ukAddLabel:
      if (!redo && r.LabelIndex >= 0 && r.LabelIndex < labels) {
        Record(redo, ukAddLabel, &FOwner->GetAnnotation(r.LabelIndex)->Record(), 0, r.LabelIndex);
        RemoveLabel(r.LabelIndex);
      } else if (redo) {
        Record(redo, ukAddLabel, nullptr, 0, labels);
        FOwner->AddAnnotation(r.LabelData);
        FOwner->InvalidateAnnotation(FOwner->GetAnnotation(labels));
      }
      break;
  }
}

// The settings go back through ApplyOptions, which records a step of its own when they differ; that
// step is taken off again. Only a step ApplyOptions did add is taken off, so that no earlier step is
// lost when the settings happen to be the same. The settings replaced are the document's own.
void TUndoManager::RevertOptions(const TUndoRecord& r, bool redo) {
  const TDocPropsRecord replaced = FOwner->Settings();
  if (redo) {
    AddUndo(ukChangeOptions, &replaced);
    ++UndoLimit;  // so that the step ApplyOptions adds drops nothing
  } else {
    AddRedo(ukChangeOptions, &replaced);
  }
  CurrentDocProps = r.Settings;
  const std::size_t before = FUndoList.size();
  const TScopeExit limitBack([redo]() noexcept {
    if (redo) --UndoLimit;
  });
  {
    const TRestore undoing(FUndoing, true);
    FOwner->ApplyOptions(r.Settings);
  }
  if (FUndoList.size() > before) FUndoList.pop_back();
}

void TUndoManager::InsertGraph(const TGraphRecord& graph, int index) {
  const int selection = Selection();
  TGraph* inserted = FOwner->InsertGraph(graph, index);
  if (TGraphListServices* shell = GraphListServices()) shell->InsertGraphListItem(index, inserted);
  Select(selection == -1 ? 0 : selection >= index ? selection + 1 : selection);
  UpdateGraphList();
  ComputeGraph(index);
}

// Redo of a deletion keeps the selection on the same graph when it can (a selection after the graph
// moves up one, one past the end becomes the last entry); undo of an addition keeps the selection
// when it is still an entry, else selects the last entry. Either selects nothing when no graph is left.
void TUndoManager::RemoveGraph(int index, bool keepSelection) {
  int selection = Selection();
  FOwner->DeleteGraph(index);
  TGraphListServices* shell = GraphListServices();
  if (shell) shell->DeleteGraphListItem(index);
  const int count = FOwner->GraphCount();
  if (!keepSelection && selection > index) --selection;
  if (selection >= count) selection = count - 1;
  Select(count > 0 ? selection : -1);
  UpdateGraphList();
  if (TStatusServices* status = StatusServices()) status->Update();
  Paint();
}

void TUndoManager::ChangeGraph(const TUndoRecord& r, bool redo) {
  const int index = r.GraphIndex;
  const int selection = Selection();
  TGraph* graph = FOwner->GetGraph(index);
  Record(redo, ukChangeGraph, &graph->Record(), 0, index);
  if (FOwner->PointsStillValid(graph, r.GraphData)) {
    FOwner->SetGraphRecord(graph, r.GraphData);
  } else {
    graph->FreePoints();
    FOwner->SetGraphRecord(graph, r.GraphData);
    Calculate(index);
  }
  Paint();
  if (TGraphListServices* shell = GraphListServices()) shell->SetGraphListItem(index, graph);
  Select(selection);
}

void TUndoManager::AppendGraph(const TGraphRecord& graph) {
  const int selection = Selection();
  TGraph* added = FOwner->AddGraph(graph);
  if (TGraphListServices* shell = GraphListServices()) shell->AddGraphListItem(added);
  if (selection == -1) Select(0);
  UpdateGraphList();
  ComputeGraph(FOwner->GraphCount() - 1);
}

void TUndoManager::MoveGraph(int from, int to) {
  const int selection = Selection();
  TGraph* graph = FOwner->GetGraph(from);
  FOwner->MoveGraph(from, to);
  if (TGraphListServices* shell = GraphListServices()) {
    shell->DeleteGraphListItem(from);
    shell->InsertGraphListItem(to, graph);
  }
  Select(FollowMove(selection, from, to));
  UpdateGraphList();
  Paint();
}

void TUndoManager::ChangeLabel(const TUndoRecord& r, bool redo) {
  TAnnotation* label = FOwner->GetAnnotation(r.LabelIndex);
  FOwner->InvalidateAnnotation(label);
  Record(redo, ukChangeLabel, &label->Record(), 0, r.LabelIndex);
  label->SetRecord(r.LabelData);
  FOwner->InvalidateAnnotation(label);
}

void TUndoManager::RemoveLabel(int index) {
  TAnnotation* label = FOwner->GetAnnotation(index);
  FOwner->InvalidateAnnotation(label);
  FOwner->DeleteAnnotation(label);
}

void TUndoManager::ComputeGraph(int index) {
  if (FOwner->GetGraph(index)->IsEmpty()) return;
  Calculate(index);
  Paint();
}

void TUndoManager::Calculate(int index) {
  FOwner->RunCalculation(index, index, [this] { Paint(); });
}

void TUndoManager::Paint() {
  FOwner->Paint();
}

void TUndoManager::UpdateActions() {
  TGraphListServices* shell = GraphListServices();
  if (!shell) return;
  const struct {
    TEditAction Action;
    const TRecordList& List;
    std::string (*Text)(const TUndoRecord*);
  } actions[] = {{TEditAction::Undo, FUndoList, UndoCaption}, {TEditAction::Redo, FRedoList, RedoCaption}};
  for (const auto& a : actions) {
    shell->SetActionEnabled(a.Action, !a.List.empty());
    const std::string caption = TranslateString(a.Text(a.List.empty() ? nullptr : a.List.back().get()));
    if (caption != shell->ActionCaption(a.Action)) shell->SetActionCaption(a.Action, caption);
  }
}
