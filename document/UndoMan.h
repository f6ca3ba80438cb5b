// Undo and redo of a document's editing steps: its settings, its graphs and their order, its labels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"

class TAnnotation;
class TGraph;

// What the undo manager needs of its document: the graphs, the labels and the settings it puts back,
// the computation and the painting that follow, and the modified flag. The document implements it.
class TUndoOwner {
 public:
  virtual ~TUndoOwner() = default;

  virtual void SetModified(bool value) = 0;
  virtual const TDocPropsRecord& Settings() const = 0;
  // Makes the settings the document's, recording a step of its own when they differ.
  virtual void ApplyOptions(const TDocPropsRecord& newSettings) = 0;

  // The graphs in list order; the indices are checked (EListError).
  virtual int GraphCount() const = 0;
  virtual TGraph* GetGraph(int index) const = 0;
  // A new, not computed graph holding a copy of the record, appended or inserted at 0 .. count.
  virtual TGraph* AddGraph(const TGraphRecord& record) = 0;
  virtual TGraph* InsertGraph(const TGraphRecord& record, int index) = 0;
  virtual void DeleteGraph(int index) = 0;
  // Takes the graph out at from and puts it in at to, both counted in the list without it.
  virtual void MoveGraph(int from, int to) = 0;
  // Copies the record into the graph; the computed points stay.
  virtual void SetGraphRecord(TGraph* graph, const TGraphRecord& record) = 0;
  // False when the new record needs the graph to be computed again.
  virtual bool PointsStillValid(const TGraph* graph, const TGraphRecord& newRecord) const = 0;

  // The labels in painting order.
  virtual int AnnotationCount() const = 0;
  virtual TAnnotation* GetAnnotation(int index) const = 0;
  virtual TAnnotation* AddAnnotation(const TAnnotationRecord& record) = 0;
  virtual TAnnotation* InsertAnnotation(const TAnnotationRecord& record, int index) = 0;
  virtual void DeleteAnnotation(TAnnotation* annotation) = 0;
  // Invalidates the window area of the label's box.
  virtual void InvalidateAnnotation(TAnnotation* annotation) = 0;

  // Computes the graphs first .. last in one run, after the painting before; returns whether the run
  // completed.
  virtual bool RunCalculation(int first, int last, const std::function<void()>& before) = 0;
  // Paints the whole document.
  virtual void Paint() = 0;
};

// The eight kinds of editing steps; each names the state its record keeps.
enum TUndoKind : std::int32_t {
  ukChangeOptions = 0,  // the settings before the change
  ukDeleteGraph = 1,    // the deleted graph's record and index
  ukChangeGraph = 2,    // the graph's record before the change and its index
  ukAddGraph = 3,       // the new graph's index
  ukGraphsOrder = 4,    // From and To
  ukDeleteLabel = 5,    // the label's record and index
  ukChangeLabel = 6,    // the label's record before the change and its index
  ukAddLabel = 7,       // the new label's index
};

// One step of the undo or redo list; only the part of its kind is filled.
struct TUndoRecord {
  TUndoKind Kind = ukChangeOptions;
  TAnnotationRecord LabelData;  // kinds 5 to 7
  TDocPropsRecord Settings;     // kind 0
  TGraphRecord GraphData;       // kinds 1 to 3
  int GraphIndex = 0;           // kinds 1 to 3
  // Kind 4: the graph was moved from position From to position To, To counting positions in the list
  // before the graph was taken out (so the graph ends at To - 1 when To > From).
  int FromIndex = 0;
  int ToIndex = 0;
  int LabelIndex = 0;  // kinds 5 to 7
};

// The state a step keeps: the settings (kind 0), a graph record (kinds 1 and 2, and 3 on the redo
// list) or a label record (kinds 5 and 6, and 7 on the redo list); none for the other kinds.
struct TUndoData {
  TUndoData(std::nullptr_t = nullptr) {}
  TUndoData(const TDocPropsRecord* settings) : Settings(settings) {}
  TUndoData(const TGraphRecord* graph) : Graph(graph) {}
  TUndoData(const TAnnotationRecord* label) : Label(label) {}

  const TDocPropsRecord* Settings = nullptr;
  const TGraphRecord* Graph = nullptr;
  const TAnnotationRecord* Label = nullptr;
};

// The number of steps the undo list keeps; adding to a full list drops its oldest step.
extern int UndoLimit;

// The captions of the Edit menu's actions, before translation: "&Undo" and "&Redo", followed by the
// kind's name of the newest step when there is one.
std::string UndoCaption(const TUndoRecord* newest);
std::string RedoCaption(const TUndoRecord* newest);

// The undo and redo lists of one document. Undo puts back the state a step recorded and records the
// state it replaced for Redo; Redo does the reverse. The document's graph selector and graph list
// follow through the main window's services.
class TUndoManager {
 public:
  explicit TUndoManager(TUndoOwner* owner);
  ~TUndoManager();
  TUndoManager(const TUndoManager&) = delete;
  TUndoManager& operator=(const TUndoManager&) = delete;

  TUndoOwner* Owner() const { return FOwner; }
  // True while an undo or redo step runs; steps recorded then do not clear the redo list.
  bool Undoing() const { return FUndoing; }

  // Records an editing step: index is the graph or label index (kind 4: From), secondIndex kind 4's
  // To. Applies the limit, clears the redo list unless undoing, and marks the document modified.
  void AddUndo(TUndoKind kind, TUndoData data, int secondIndex = 0, int index = 0);
  // Records a step for Redo (no limit); kinds 3 and 7 also keep the record that re-creates the graph
  // or label. Clears nothing and marks nothing.
  void AddRedo(TUndoKind kind, TUndoData data, int secondIndex = 0, int index = 0);
  void ClearRedo();

  // Undoes the newest step, respectively redoes the newest undone one; nothing when the list is empty.
  void Undo();
  void Redo();

  // Enables the main window's Undo and Redo actions when their lists are not empty and gives them the
  // translated captions of their newest steps.
  void UpdateActions();

  int UndoCount() const { return static_cast<int>(FUndoList.size()); }
  int RedoCount() const { return static_cast<int>(FRedoList.size()); }
  // The steps from the oldest (0) to the newest.
  const TUndoRecord& UndoRecord(int index) const { return *FUndoList.at(static_cast<std::size_t>(index)); }
  const TUndoRecord& RedoRecord(int index) const { return *FRedoList.at(static_cast<std::size_t>(index)); }

 private:
  using TRecordList = std::vector<std::unique_ptr<TUndoRecord>>;

  static void Fill(TUndoRecord& record, TUndoKind kind, const TUndoData& data, int secondIndex, int index,
                   bool forRedo);
  // Runs the step of a record taken from one list; AddRedo or AddUndo records its reverse.
  void Revert(const TUndoRecord& record, bool redo);
  void Record(bool redo, TUndoKind kind, TUndoData data, int secondIndex = 0, int index = 0);

  void RevertOptions(const TUndoRecord& record, bool redo);
  void InsertGraph(const TGraphRecord& graph, int index);
  void RemoveGraph(int index, bool keepSelection);
  void ChangeGraph(const TUndoRecord& record, bool redo);
  void AppendGraph(const TGraphRecord& graph);
  void MoveGraph(int from, int to);
  void ChangeLabel(const TUndoRecord& record, bool redo);
  void RemoveLabel(int index);
  // Computes graph n between two paints, unless it has no formula.
  void ComputeGraph(int index);
  // Computes graph n as a run of its own, after a paint without graphs.
  void Calculate(int index);
  void Paint();

  TUndoOwner* FOwner;
  TRecordList FUndoList;
  TRecordList FRedoList;
  bool FUndoing = false;
};
