// Undo and redo of the eight kinds of editing steps, the selection of the graph list, the undo limit
// and the captions of the Edit menu's actions.
#include "document/UndoMan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/GraphManager.h"
#include "document/ShellServices.h"
#include "localization/TransUnit.h"
#include "platform/Paths.h"
#include "tests/common/DocumentCompute.h"
#include "tests/common/TestSupport.h"
#include "tests/document/DocumentSamples.h"

using namespace curvella::test;

namespace undo_test {

// The main window as undo sees it: a graph list kept like the real one (entries move, the selection
// index stays as a number until it is set) and the two actions.
class TUndoShell : public TShellServices {
 public:
  // Undo reads and writes the selection only through these two calls, and -1 stands for no
  // selection. The index is stored exactly as given, without clamping, so the tests see the index
  // that undo chose.
  int GraphListIndex() const override { return Selected; }
  void SetGraphListItemIndex(int index) override { Selected = index; }
  void AddGraphListItem(TGraph* graph) override { Entries.push_back(graph); }
  // An index equal to the entry count appends. Any larger index is outside what
  // std::vector::insert allows.
  void InsertGraphListItem(int index, TGraph* graph) override {
    Entries.insert(Entries.begin() + index, graph);
  }
  // Replacing an entry is checked with at() and counted in Renewed. The style-change test expects
  // exactly one renewal from a single undo.
  void SetGraphListItem(int index, TGraph* graph) override {
    Entries.at(static_cast<std::size_t>(index)) = graph;
    ++Renewed;
  }
  // There is no bounds check, so callers must pass an existing entry, as the fixture's commands
  // and undo do.
  void DeleteGraphListItem(int index) override { Entries.erase(Entries.begin() + index); }
  void UpdateGraphList() override { ++ListUpdates; }

  void SetActionEnabled(TEditAction action, bool enabled) override { Enabled[action] = enabled; }
  // An action that has never been given a caption reads as the empty string.
  std::string ActionCaption(TEditAction action) const override {
    const auto found = Captions.find(action);
    return found == Captions.end() ? std::string() : found->second;
  }
  // Each assignment is counted, so a test can prove that UpdateActions skips captions that have
  // not changed.
  void SetActionCaption(TEditAction action, const std::string& caption) override {
    Captions[action] = caption;
    ++CaptionAssignments;
  }

  std::vector<TGraph*> Entries;
  int Selected = -1;
  int Renewed = 0;
  int ListUpdates = 0;
  // Reading a missing key with operator[] inserts false, so an action never enabled reads as
  // disabled.
  std::map<TEditAction, bool> Enabled;
  std::map<TEditAction, std::string> Captions;
  int CaptionAssignments = 0;
};

TDocPropsRecord DefaultSettings() {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  return settings;
}

// Every label gets the same font and the position (0.25, 0.5), so only the text tells labels
// apart. The add-label test checks X after redo to show that the whole record comes back.
TAnnotationRecord Label(const std::string& text) {
  TAnnotationRecord label;
  label.Text = text;
  label.Font = MakeFontRecord("Arial", 10);
  label.X = 0.25L;
  label.Y = 0.5L;
  return label;
}

// A document with the main window's editing commands, each recording its step as the commands do.
class Undo : public testing::Test {
 protected:
  // Shell is reset by assignment because the graphs-order test calls SetUp many times inside one
  // test. The global CurrentDocProps is set before the manager is built from it, and replacing
  // Manager frees the previous document.
  void SetUp() override {
    Shell = TUndoShell();
    SetShellServices(&Shell);
    CurrentDocProps = DefaultSettings();
    Manager = std::make_unique<TGraphManager>(CurrentDocProps);
    Manager->SetCalcComplete(true);
  }
  // The services pointer is cleared so nothing refers to Shell once the fixture is gone.
  void TearDown() override { SetShellServices(nullptr); }

  TUndoManager& History() { return Manager->UndoManager(); }

  TGraphRecord Function(const std::string& formula) const {
    TGraphRecord graph = MakeGraph(gkYFromX, Manager->Settings());
    graph.YFromX.Formula = formula;
    return graph;
  }

  // The graph goes into the document and the list first, then the step records its index,
  // GraphCount() - 1, the appended position. There is no record, because undo takes the graph from
  // the document itself.
  TGraph* AddGraph(const std::string& formula) {
    TGraph* graph = Manager->AddGraph(Function(formula));
    Shell.AddGraphListItem(graph);
    History().AddUndo(ukAddGraph, nullptr, 0, Manager->GraphCount() - 1);
    return graph;
  }
  // The step copies the graph's record before the graph is deleted, while the pointer to that
  // record is still valid.
  void DeleteGraph(int index) {
    History().AddUndo(ukDeleteGraph, &Manager->GetGraph(index)->Record(), 0, index);
    Manager->DeleteGraph(index);
    Shell.DeleteGraphListItem(index);
  }
  // The old record is stored before SetGraphRecord replaces it, so undo can swap the two records.
  void ChangeGraph(int index, const TGraphRecord& record) {
    TGraph* graph = Manager->GetGraph(index);
    History().AddUndo(ukChangeGraph, &graph->Record(), 0, index);
    Manager->SetGraphRecord(graph, record);
  }
  // Moves the graph at from to before the graph at to (to counted before the graph is taken out).
  void MoveGraph(int from, int to) {
    // The step keeps to and from as given, before the adjustment below. Moving 0 to 3 places the
    // graph at 2, because taking it out shifts the later graphs down by one. Moving 3 to 0 places
    // it at 0.
    History().AddUndo(ukGraphsOrder, nullptr, to, from);
    const int placed = to > from ? to - 1 : to;
    TGraph* graph = Manager->GetGraph(from);
    Manager->MoveGraph(from, placed);
    // The list mirrors the document's move by deleting the entry and inserting it at the same
    // placed index.
    Shell.DeleteGraphListItem(from);
    Shell.InsertGraphListItem(placed, graph);
  }
  // The label is appended first, so AnnotationCount() - 1 is its index.
  void AddLabel(const std::string& text) {
    Manager->AddAnnotation(Label(text));
    History().AddUndo(ukAddLabel, nullptr, 0, Manager->AnnotationCount() - 1);
  }
  // As with graphs, the record is taken before the annotation is deleted.
  void DeleteLabel(int index) {
    TAnnotation* label = Manager->GetAnnotation(index);
    History().AddUndo(ukDeleteLabel, &label->Record(), 0, index);
    Manager->DeleteAnnotation(label);
  }
  void ChangeLabel(int index, const TAnnotationRecord& record) {
    TAnnotation* label = Manager->GetAnnotation(index);
    History().AddUndo(ukChangeLabel, &label->Record(), 0, index);
    label->SetRecord(record);
  }

  std::vector<std::string> Formulas() const {
    std::vector<std::string> formulas;
    for (int i = 0; i < Manager->GraphCount(); ++i)
      formulas.push_back(Manager->GetGraph(i)->Record().YFromX.Formula);
    return formulas;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (int i = 0; i < Manager->AnnotationCount(); ++i)
      texts.push_back(Manager->GetAnnotation(i)->Record().Text);
    return texts;
  }
  // The graph list shows the document's graphs in order.
  void ExpectListInStep() const {
    ASSERT_EQ(static_cast<int>(Shell.Entries.size()), Manager->GraphCount());
    for (int i = 0; i < Manager->GraphCount(); ++i)
      EXPECT_EQ(Shell.Entries[static_cast<std::size_t>(i)], Manager->GetGraph(i)) << "entry " << i;
  }

  TUndoShell Shell;
  std::unique_ptr<TGraphManager> Manager;
};

// ---- Graphs ----

TEST_F(Undo, AddGraphUndoRemovesTheLastGraphAndRedoAppendsIt) {
  AddGraph("x");
  AddGraph("x+1");
  AddGraph("x+2");
  // Selecting the graph that undo removes leaves the index 2 past the end, and undo must pull it
  // back to 1.
  Shell.Selected = 2;
  History().Undo();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x+1"}));
  EXPECT_EQ(Shell.Selected, 1);  // past the end: the last entry
  ExpectListInStep();
  EXPECT_EQ(History().RedoCount(), 1);
  // The removed graph's record waits on the redo list until it is redone.
  EXPECT_EQ(History().RedoRecord(0).GraphData.YFromX.Formula, "x+2");

  // Redo appends without moving a selection elsewhere in the list.
  Shell.Selected = 0;
  History().Redo();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x+1", "x+2"}));
  EXPECT_EQ(Shell.Selected, 0);
  ExpectListInStep();
  // The calculation is complete, so a redone graph is computed at once.
  EXPECT_GT(Manager->GetGraph(2)->PointsSize(), 0);  // computed
  EXPECT_EQ(History().UndoCount(), 3);
  EXPECT_EQ(History().RedoCount(), 0);
}

TEST_F(Undo, UndoOfTheOnlyGraphLeavesNoSelectionAndRedoSelectsIt) {
  AddGraph("x");
  Shell.Selected = 0;
  History().Undo();
  EXPECT_EQ(Manager->GraphCount(), 0);
  EXPECT_EQ(Shell.Selected, -1);
  History().Redo();
  EXPECT_EQ(Shell.Selected, 0);
  ExpectListInStep();
}

TEST_F(Undo, DeleteGraphUndoPutsItBackAtItsIndex) {
  // After deleting index 1, entry 1 is "x+2". Undo inserts at 1, so the selection must shift to 2
  // to stay on the same graph.
  AddGraph("x");
  AddGraph("x+1");
  AddGraph("x+2");
  DeleteGraph(1);
  Shell.Selected = 1;  // on "x+2"
  History().Undo();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x+1", "x+2"}));
  EXPECT_EQ(Shell.Selected, 2);  // still on "x+2"
  ExpectListInStep();
  EXPECT_GT(Manager->GetGraph(1)->PointsSize(), 0);

  History().Redo();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x+2"}));
  EXPECT_EQ(Shell.Selected, 1);
  ExpectListInStep();
  // Redoing the delete records the step again, with the graph's record, as the newest undo step.
  EXPECT_EQ(History().UndoRecord(History().UndoCount() - 1).GraphData.YFromX.Formula, "x+1");
}

TEST_F(Undo, DeleteGraphUndoSelectsTheFirstEntryWhenNoneWasSelected) {
  // With no selection, putting a deleted graph back selects the first entry.
  AddGraph("x");
  DeleteGraph(0);
  Shell.Selected = -1;
  History().Undo();
  EXPECT_EQ(Shell.Selected, 0);
}

// The points are computed first, so the style-change undo can show they were kept. Later,
// FreePoints empties them, so points after the formula undo prove a new computation, and
// Calculating() being false shows it has finished.
TEST_F(Undo, ChangeGraphSwapsTheRecordsAndComputesOnlyWhenThePointsChange) {
  AddGraph("x");
  CalculateInDocument(*Manager, *Manager->GetGraph(0), Manager->Settings(), 0);
  Shell.Selected = 0;
  TGraphRecord coloured = Manager->GetGraph(0)->Record();
  coloured.Color = 0x0000FF;
  ChangeGraph(0, coloured);
  const int points = Manager->GetGraph(0)->PointsSize();
  ASSERT_GT(points, 0);

  History().Undo();  // a style change: the points stay
  EXPECT_EQ(Manager->GetGraph(0)->Record().Color, Function("x").Color);
  EXPECT_EQ(Manager->GetGraph(0)->PointsSize(), points);
  EXPECT_EQ(Shell.Renewed, 1);
  EXPECT_EQ(Shell.Selected, 0);
  History().Redo();
  EXPECT_EQ(Manager->GetGraph(0)->Record().Color, 0x0000FF);

  TGraphRecord narrowed = Manager->GetGraph(0)->Record();
  narrowed.YFromX.Formula = "x*x";
  ChangeGraph(0, narrowed);
  Manager->GetGraph(0)->FreePoints();
  History().Undo();  // the formula changes: computed again
  EXPECT_EQ(Manager->GetGraph(0)->Record().YFromX.Formula, "x");
  EXPECT_GT(Manager->GetGraph(0)->PointsSize(), 0);
  EXPECT_FALSE(Manager->Calculating());
  History().Redo();
  EXPECT_EQ(Manager->GetGraph(0)->Record().YFromX.Formula, "x*x");
}

// from runs over 0..3 and to over 0..4. Skipping to == from and to == from + 1 leaves three moves
// per from, 12 in all, each tried with five selections, -1 to 3: 60 runs. Each run calls SetUp and
// TearDown itself.
TEST_F(Undo, GraphsOrderUndoAndRedoKeepEverySelectionOnItsGraph) {
  for (int from = 0; from < 4; ++from) {
    for (int to = 0; to <= 4; ++to) {
      if (to == from || to == from + 1) continue;  // no move
      for (int selected = -1; selected < 4; ++selected) {
        SetUp();
        for (const char* formula : {"x", "x+1", "x+2", "x+3"}) AddGraph(formula);
        const std::vector<std::string> original = Formulas();
        Shell.Selected = selected;
        TGraph* chosen = selected >= 0 ? Manager->GetGraph(selected) : nullptr;
        MoveGraph(from, to);
        // Like the window, the selection follows the moved graph to its new index before the step
        // is undone.
        Shell.Selected = chosen ? Manager->IndexOfGraph(chosen) : -1;
        const std::vector<std::string> moved = Formulas();
        const std::string where = "from " + std::to_string(from) + " to " + std::to_string(to) +
                                  ", selected " + std::to_string(selected);

        History().Undo();
        EXPECT_EQ(Formulas(), original) << where;
        ExpectListInStep();
        EXPECT_EQ(Shell.Selected, chosen ? Manager->IndexOfGraph(chosen) : -1) << where;
        History().Redo();
        EXPECT_EQ(Formulas(), moved) << where;
        ExpectListInStep();
        EXPECT_EQ(Shell.Selected, chosen ? Manager->IndexOfGraph(chosen) : -1) << where;
        TearDown();
      }
    }
  }
}

// ---- Labels ----

TEST_F(Undo, AddLabelUndoRemovesItAndRedoAppendsIt) {
  AddLabel("one");
  AddLabel("two");
  History().Undo();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"one"}));
  EXPECT_EQ(History().RedoRecord(0).LabelData.Text, "two");
  History().Redo();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Manager->GetAnnotation(1)->Record().X, 0.25L);
}

// The change step stores the label's default properties. The delete step stores the record with
// Transparent set, which is what undoing the delete restores.
TEST_F(Undo, DeleteLabelUndoPutsItBackAtItsIndex) {
  AddLabel("one");
  AddLabel("two");
  AddLabel("three");
  TAnnotationRecord second = Label("two");
  second.Transparent = 1;
  ChangeLabel(1, second);
  DeleteLabel(1);
  History().Undo();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(Manager->GetAnnotation(1)->Record().Transparent, 1);
  History().Redo();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"one", "three"}));
  // Undoing the delete and then the change brings back the default Transparent 0, and redoing the
  // change sets it again.
  History().Undo();
  History().Undo();  // the change of properties
  EXPECT_EQ(Manager->GetAnnotation(1)->Record().Transparent, 0);
  History().Redo();
  EXPECT_EQ(Manager->GetAnnotation(1)->Record().Transparent, 1);
}

// The 300 labels are added without steps, so the delete is the only step. Index 299 cut to a byte
// would be 43, which is why label 43 is checked as untouched.
TEST_F(Undo, LabelIndexesAreNotCutToAByte) {
  for (int i = 0; i < 300; ++i) Manager->AddAnnotation(Label(std::to_string(i)));
  DeleteLabel(299);
  EXPECT_EQ(History().UndoRecord(0).LabelIndex, 299);
  History().Undo();
  EXPECT_EQ(Manager->AnnotationCount(), 300);
  EXPECT_EQ(Manager->GetAnnotation(299)->Record().Text, "299");
  EXPECT_EQ(Manager->GetAnnotation(43)->Record().Text, "43");
}

// ---- Settings ----

TEST_F(Undo, SettingsChangeUndoAndRedo) {
  // ApplyOptions records its own step, with the settings from before the change.
  const TDocPropsRecord before = Manager->Settings();
  TDocPropsRecord after = before;
  after.MaxX = 20;
  Manager->ApplyOptions(after);
  ASSERT_EQ(History().UndoCount(), 1);
  EXPECT_TRUE(SameDocProps(History().UndoRecord(0).Settings, before));

  History().Undo();
  EXPECT_TRUE(SameDocProps(Manager->Settings(), before));
  // Undo also updates the global CurrentDocProps, not only the manager's settings.
  EXPECT_TRUE(SameDocProps(CurrentDocProps, before));
  EXPECT_EQ(History().UndoCount(), 0);
  ASSERT_EQ(History().RedoCount(), 1);
  EXPECT_TRUE(SameDocProps(History().RedoRecord(0).Settings, after));

  History().Redo();
  EXPECT_TRUE(SameDocProps(Manager->Settings(), after));
  EXPECT_TRUE(SameDocProps(CurrentDocProps, after));
  ASSERT_EQ(History().UndoCount(), 1);
  EXPECT_TRUE(SameDocProps(History().UndoRecord(0).Settings, before));
  EXPECT_EQ(History().RedoCount(), 0);
}

TEST_F(Undo, RedoOfSettingsAddsOneStepAlsoWhenTheListIsFull) {
  // Fourteen graph steps plus the settings step give 15 undo steps.
  for (int i = 0; i < 14; ++i) AddGraph("x");
  TDocPropsRecord after = Manager->Settings();
  after.MinY = -3;
  Manager->ApplyOptions(after);
  ASSERT_EQ(History().UndoCount(), 15);
  History().Undo();
  ASSERT_EQ(History().UndoCount(), 14);
  // When the limit is lowered to 14, the redo must drop the oldest step to make room. The count
  // stays 14: the settings step is newest at 13 and a graph step sits at 12. The limit is restored
  // right away because it is global.
  UndoLimit = 14;  // the list is full when the step is redone
  History().Redo();
  UndoLimit = 15;
  EXPECT_EQ(History().UndoCount(), 14);
  EXPECT_EQ(History().UndoRecord(13).Kind, ukChangeOptions);
  EXPECT_EQ(History().UndoRecord(12).Kind, ukAddGraph);
  EXPECT_TRUE(SameDocProps(Manager->Settings(), after));
}

TEST_F(Undo, SettingsUndoNeverTakesOffAnEarlierStep) {
  AddGraph("x");
  const TDocPropsRecord before = Manager->Settings();
  TDocPropsRecord after = before;
  after.MaxY = 30;
  Manager->ApplyOptions(after);
  // The settings went back without a step: undoing applies no change and records nothing.
  Manager->SetSettings(before);
  History().Undo();
  // Only the settings step was taken off, and the earlier add-graph step remains.
  ASSERT_EQ(History().UndoCount(), 1);
  EXPECT_EQ(History().UndoRecord(0).Kind, ukAddGraph);
  EXPECT_TRUE(SameDocProps(History().RedoRecord(0).Settings, before));
}

// ---- The lists ----

TEST_F(Undo, OnlyTheNewestFifteenStepsCanBeUndone) {
  // Sixteen steps with a limit of 15 drop the first one, so "x+0" can never be undone.
  for (int i = 0; i < 16; ++i) AddGraph("x+" + std::to_string(i));
  EXPECT_EQ(History().UndoCount(), 15);
  for (int i = 0; i < 15; ++i) History().Undo();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x+0"}));
  History().Undo();  // the 16th does nothing
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x+0"}));
  EXPECT_EQ(History().RedoCount(), 15);
}

TEST_F(Undo, NewStepAfterUndoLeavesNothingToRedo) {
  AddGraph("x");
  AddGraph("x+1");
  History().Undo();
  EXPECT_EQ(History().RedoCount(), 1);
  // Any new step clears the redo list, so the following Redo finds nothing to do.
  AddLabel("new");
  EXPECT_EQ(History().RedoCount(), 0);
  History().Redo();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x"}));
}

TEST_F(Undo, StepsMarkTheirOwnDocumentModified) {
  // A second document shows that a step sets the modified flag only on the document whose history
  // holds it.
  TGraphManager other(DefaultSettings());
  AddGraph("x");
  EXPECT_TRUE(Manager->Modified());
  EXPECT_FALSE(other.Modified());
  Manager->SetModified(false);
  History().Undo();
  EXPECT_TRUE(Manager->Modified());
  Manager->SetModified(false);
  History().Redo();
  EXPECT_TRUE(Manager->Modified());
}

TEST_F(Undo, StepsThatNoLongerFitTheDocumentAreDropped) {
  AddGraph("x");
  // These steps point past the document: a graph to put back at index 5 when only one graph
  // exists, and label 3 when there are no labels. Undoing them changes nothing and moves nothing
  // to the redo list.
  History().AddUndo(ukDeleteGraph, &Manager->GetGraph(0)->Record(), 0, 5);
  History().AddUndo(ukChangeLabel, nullptr, 0, 3);
  History().Undo();
  History().Undo();
  EXPECT_EQ(Manager->GraphCount(), 1);
  EXPECT_EQ(History().RedoCount(), 0);
}

// ---- Captions ----

TEST_F(Undo, CaptionsFollowTheNewestSteps) {
  // Before any step, both actions are disabled and show their plain captions.
  History().UpdateActions();
  EXPECT_FALSE(Shell.Enabled[TEditAction::Undo]);
  EXPECT_FALSE(Shell.Enabled[TEditAction::Redo]);
  EXPECT_EQ(Shell.Captions[TEditAction::Undo], "&Undo");
  EXPECT_EQ(Shell.Captions[TEditAction::Redo], "&Redo");

  const struct {
    TUndoKind Kind;
    const char* Undo;
    const char* Redo;
  } cases[] = {
      {ukChangeOptions, "&Undo Change options", "&Redo Change options"},
      {ukDeleteGraph, "&Undo Delete graph", "&Redo Delete graph"},
      {ukChangeGraph, "&Undo Change graph properties", "&Redo Change graph properties"},
      {ukAddGraph, "&Undo Add graph", "&Redo Add graph"},
      {ukGraphsOrder, "&Undo Change graphs order", "&Redo Change graphs order"},
      {ukDeleteLabel, "&Undo Delete label", "&Redo Delete label"},
      {ukChangeLabel, "&Undo Change label properties", "&Redo Change label properties"},
      {ukAddLabel, "&Undo Add label", "&Redo Add label"},
  };
  for (const auto& c : cases) {
    TUndoRecord record;
    record.Kind = c.Kind;
    EXPECT_EQ(UndoCaption(&record), c.Undo);
    EXPECT_EQ(RedoCaption(&record), c.Redo);
  }

  // After undoing the label, Undo names the newest remaining step and Redo names the step just
  // undone.
  AddGraph("x");
  AddLabel("l");
  History().Undo();
  History().UpdateActions();
  EXPECT_TRUE(Shell.Enabled[TEditAction::Undo]);
  EXPECT_TRUE(Shell.Enabled[TEditAction::Redo]);
  EXPECT_EQ(Shell.Captions[TEditAction::Undo], "&Undo Add graph");
  EXPECT_EQ(Shell.Captions[TEditAction::Redo], "&Redo Add label");
  const int assignments = Shell.CaptionAssignments;
  History().UpdateActions();
  EXPECT_EQ(Shell.CaptionAssignments, assignments);  // unchanged captions are not assigned again
}

TEST_F(Undo, CaptionsAreTranslated) {
  // The file maps whole captions, in quoted "key" = "value" lines. Undo shows the composed "Delete
  // label" caption, while Redo has nothing to redo and shows its plain caption.
  const std::string file = platform::JoinPath(ConfigDir(), "test.cvl");
  std::ofstream(file) << "\"&Undo Delete label\" = \"&Rückgängig: Beschriftung löschen\"\n"
                      << "\"&Redo\" = \"&Wiederholen\"\n";
  InitTranslator();
  Translator()->LoadFromFile(file);
  AddLabel("l");
  DeleteLabel(0);
  History().UpdateActions();
  // The captions were already stored in Shell by UpdateActions, so the translator can be freed
  // before they are checked.
  FreeTranslator();
  EXPECT_EQ(Shell.Captions[TEditAction::Undo], "&Rückgängig: Beschriftung löschen");
  EXPECT_EQ(Shell.Captions[TEditAction::Redo], "&Wiederholen");
}

}  // namespace undo_test
