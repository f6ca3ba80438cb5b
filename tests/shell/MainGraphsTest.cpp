// The graph commands of the main window: Add Graph with its limit, properties, delete, duplicate,
// the style items of the Graph toolbar, and the two graph lists kept in step, reordered by a drag,
// ticked and unticked, and their context menus by the mouse and by the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/BarImageCombo.h"
#include "bars/BarItem.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarSubMenuControl.h"
#include "document/LineBox.h"
#include "document/Options.h"
#include "document/UndoMan.h"
#include "platform/ImgList.h"
#include "platform/ListView.h"
#include "shell/StdProps.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

TEST(GraphStyles, ThePickersShowStoredValuesClampedToTheirEntries) {
  const struct {
    TStylePicker picker;
    std::int32_t value;
    int index;
  } cases[] = {
      {TStylePicker::LineWidth, 1, 0},
      {TStylePicker::LineWidth, 5, 4},
      {TStylePicker::LineWidth, 0, 0},
      {TStylePicker::LineWidth, 7, 4},
      {TStylePicker::LineWidth, -2147483647 - 1, 0},
      {TStylePicker::PointWidth, 4, 2},  // a point size of 4 shows the size 5
      {TStylePicker::PointWidth, 11, 5},
      {TStylePicker::PointWidth, 255, 5},
      {TStylePicker::PointWidth, 0, 0},
      {TStylePicker::PointStyle, 7, 7},
      {TStylePicker::PointStyle, 255, 7},
      {TStylePicker::Brush, 9, 6},
      {TStylePicker::Brush, -1, 0},
      {TStylePicker::LineStyle, 3, 3},
      {TStylePicker::LineStyle, 99, 3},
      {TStylePicker::Color, 0xFF0000, 12},
      {TStylePicker::Color, 0x123456, 2},  // not a palette colour
  };
  for (const auto& c : cases) {
    TGraphStyle style;
    switch (c.picker) {
      case TStylePicker::LineWidth:
        style.LineWidth = c.value;
        break;
      case TStylePicker::PointWidth:
        style.PointWidth = c.value;
        break;
      case TStylePicker::PointStyle:
        style.PointStyle = static_cast<Byte>(c.value);
        break;
      case TStylePicker::Brush:
        style.BrushStyle = c.value;
        break;
      case TStylePicker::LineStyle:
        style.LineStyle = c.value;
        break;
      case TStylePicker::Color:
        style.Color = static_cast<TColor>(c.value);
        break;
    }
    const int index = StylePickerIndex(c.picker, style);
    EXPECT_EQ(index, c.index) << static_cast<int>(c.picker) << " " << c.value;
    // The entry stores a value the picker shows again as the same entry.
    TGraphStyle stored = style;
    SetStyleFromPicker(c.picker, index, stored);
    EXPECT_EQ(StylePickerIndex(c.picker, stored), index);
  }
  // Width 0 and size 255 store values within the pickers, never -1.
  TGraphStyle style;
  style.LineWidth = 0;
  SetStyleFromPicker(TStylePicker::LineWidth, StylePickerIndex(TStylePicker::LineWidth, style), style);
  EXPECT_EQ(style.LineWidth, 1);
  style.PointWidth = 255;
  SetStyleFromPicker(TStylePicker::PointWidth, StylePickerIndex(TStylePicker::PointWidth, style), style);
  EXPECT_EQ(style.PointWidth, 11);
}

TEST(GraphStyles, ANewGraphTakesTheLeastUsedColour) {
  const TColor black = Palette[0];
  const TColor white = Palette[15];
  const TColor green = Palette[2];
  const TColor red = Palette[9];
  std::vector<TColor> oneOfEachButBlack(Palette.begin() + 1, Palette.end());
  const struct {
    std::vector<TColor> used;
    TColor defaultColor;
    TColor background;
    TColor expected;
  } cases[] = {
      {{}, green, white, green},                 // all counts equal: the default wins
      {{green}, green, white, Palette[1]},       // the first unused index after it
      {oneOfEachButBlack, green, white, black},  // 0 is visited last and is the only unused one
      {oneOfEachButBlack, green, black, green},  // ...unless it is the background
      {{Palette[1], Palette[1], red}, red, white, Palette[2]},
      {{0x123456, 0x654321}, red, white, red},  // colours off the palette count for nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(PickNewGraphColor(c.used, c.defaultColor, c.background), c.expected) << c.used.size();
}

class Graphs : public MainWindowTest {
 protected:
  std::vector<std::string> Formulas() {
    std::vector<std::string> formulas;
    for (int i = 0; i < Document().GraphCount(); ++i)
      formulas.push_back(Document().GetGraph(i)->Record().YFromX.Formula);
    return formulas;
  }
  void AddThree() {
    for (const char* formula : {"x", "x^2", "x^3"}) AddFunction(formula);
    ASSERT_EQ(Document().GraphCount(), 3);
  }
};

TEST_F(Graphs, AddGraphAppendsListsComputesAndRecordsOneStep) {
  ProgramOptions.GraphNewColor = false;
  AddFunction("sin(x)");
  EXPECT_EQ(DialogCaptions, std::vector<std::string>{"Add Graph"});
  ASSERT_EQ(Document().GraphCount(), 1);
  EXPECT_EQ(ComboCaptions(), std::vector<std::string>{"Y(x)=sin(x)"});
  EXPECT_EQ(ListCaptions(), ComboCaptions());
  EXPECT_EQ(Form->CurrentGraphIndex(), 0);
  EXPECT_TRUE(Document().Modified());
  EXPECT_GT(Document().GetGraph(0)->PointsSize(), 0);  // computed
  ASSERT_EQ(Document().UndoManager().UndoCount(), 1);
  EXPECT_EQ(Document().UndoManager().UndoRecord(0).Kind, ukAddGraph);
  EXPECT_EQ(Document().GetGraph(0)->Record().Color, CurrentDocProps.NewGraphStyle.Color);
  // An empty formula is added but not computed; Cancel adds nothing.
  AddFunction("");
  EXPECT_EQ(Document().GraphCount(), 2);
  EXPECT_EQ(Document().GetGraph(1)->PointsSize(), 0);
  DialogAnswer = [](TGraphRecord&) { return false; };
  Form->AddGraphAction->Execute();
  EXPECT_EQ(Document().GraphCount(), 2);
  EXPECT_EQ(Document().UndoManager().UndoCount(), 2);
  // Undo and redo keep both lists in step.
  Form->UndoAction->Execute();
  EXPECT_EQ(ComboCaptions(), std::vector<std::string>{"Y(x)=sin(x)"});
  EXPECT_EQ(ListCaptions(), ComboCaptions());
  Form->RedoAction->Execute();
  EXPECT_EQ(ComboCaptions(), (std::vector<std::string>{"Y(x)=sin(x)", "Y(x)="}));
  // Each entry of the graph selector shows its graph's sample.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Form->GraphComboItem->ImageIndexes(i), i);
  // With the option a new graph gets the least used colour, here the first unused one.
  ProgramOptions.GraphNewColor = true;
  TColor offered = 0;
  DialogAnswer = [&](TGraphRecord& record) {
    offered = record.Color;
    return false;
  };
  Form->AddGraphAction->Execute();
  EXPECT_EQ(offered, PickNewGraphColor(
                         {Document().GetGraph(0)->Record().Color, Document().GetGraph(1)->Record().Color},
                         CurrentDocProps.NewGraphStyle.Color, CurrentDocProps.BackgroundColor));
}

TEST_F(Graphs, TheCommandsRunTheProgramsGraphDialog) {
  Form->GraphDialog = ProgramGraphDialog;
  // Add Graph: the dialog under its caption with the formula focused; what is typed becomes the graph.
  Driver.AnswerNextModal([](TCustomForm* shown) {
    auto* dialog = dynamic_cast<TStdPropsForm*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Add Graph");
    EXPECT_EQ(dialog->ActiveControl(), dialog->FormulaYFromXEdit);
    dialog->FormulaYFromXEdit->SetText("sin(x)");
    dialog->OKButtonClick(dialog->OKButton);
  });
  Form->AddGraphAction->Execute();
  Driver.ProcessMessages();
  EXPECT_EQ(Formulas(), std::vector<std::string>{"sin(x)"});
  // Properties: the current graph in the dialog; Cancel changes nothing, OK stores the edit.
  Driver.AnswerNextModal([](TCustomForm* shown) {
    auto* dialog = dynamic_cast<TStdPropsForm*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Graph Properties");
    EXPECT_EQ(dialog->FormulaYFromXEdit->Text(), "sin(x)");
    dialog->FormulaYFromXEdit->SetText("x^2");
    dialog->SetModalResult(mrCancel);
  });
  Form->GraphPropsAction->Execute();
  EXPECT_EQ(Formulas(), std::vector<std::string>{"sin(x)"});
  Driver.AnswerNextModal([](TCustomForm* shown) {
    auto* dialog = dynamic_cast<TStdPropsForm*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->FormulaYFromXEdit->Text(), "sin(x)");  // the graph's, not what was cancelled
    dialog->FormulaYFromXEdit->SetText("cos(x)");
    dialog->OKButtonClick(dialog->OKButton);
  });
  Form->GraphPropsAction->Execute();
  EXPECT_EQ(Formulas(), std::vector<std::string>{"cos(x)"});
  EXPECT_EQ(Document().UndoManager().UndoCount(), 2);
  // A formula the dialog refuses keeps it open; Cancel then adds nothing.
  Driver.AnswerNextModal([](TCustomForm* shown) {
    auto* dialog = dynamic_cast<TStdPropsForm*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->FormulaYFromXEdit->SetText("sin(");
    dialog->OKButtonClick(dialog->OKButton);
    EXPECT_EQ(dialog->ModalResult(), 0);
    dialog->SetModalResult(mrCancel);
  });
  Form->AddGraphAction->Execute();
  EXPECT_EQ(Formulas(), std::vector<std::string>{"cos(x)"});
}

TEST_F(Graphs, AtTheLimitAndWithoutADocumentNothingOpens) {
  std::vector<TGraphRecord> graphs(MaxGraphCount, FunctionRecord(""));
  const std::string full = WriteDocument("full.cvg", graphs);
  graphs.resize(MaxGraphCount + 5, FunctionRecord("x"));
  const std::string over = WriteDocument("over.cvg", graphs);
  for (const std::string& file : {full, over}) {
    ASSERT_TRUE(Form->OpenDocument(file, false));
    Driver.ProcessMessages();
    // Every graph has its sample, also beyond the number a new document may hold.
    EXPECT_GE(Form->GraphImageList->Count(), Document().GraphCount());
    EXPECT_EQ(GraphListForm->GraphImageList->Count(), Document().GraphCount());
    const int count = Document().GraphCount();
    DialogCaptions.clear();
    const std::size_t boxes = Driver.MessageBoxes().size();
    for (TAction* action : {Form->AddGraphAction, Form->AddTableGraphAction, Form->DoubleGraphAction}) {
      action->Execute();
      EXPECT_EQ(Document().GraphCount(), count) << action->Name();
    }
    EXPECT_TRUE(DialogCaptions.empty());
    ASSERT_EQ(Driver.MessageBoxes().size(), boxes + 3);
    EXPECT_EQ(Driver.MessageBoxes().back(), "Number of graphs cannot be more than 30");
    // The road of the tools stops the same way.
    TGraphRecord record = FunctionRecord("x");
    Services().AddGraph(record);
    EXPECT_EQ(Document().GraphCount(), count);
  }
  // Without a document the road does nothing at all.
  while (Form->ChildCount() > 0) {
    Form->MDIChild(0)->Manager()->SetModified(false);
    Form->MDIChild(0)->Free();
  }
  DialogCaptions.clear();
  TGraphRecord record = FunctionRecord("x");
  Services().AddGraph(record);
  Form->AddGraph(record);
  EXPECT_TRUE(DialogCaptions.empty());
}

TEST_F(Graphs, DeletingSelectsTheGraphThatTakesThePlace) {
  ProgramOptions.GraphPanelDelConfirmation = false;
  AddThree();
  const struct {
    int select;
    std::vector<std::string> formulas;
    int current;
  } steps[] = {
      {2, {"x", "x^2"}, 1},  // the last of three: the new last
      {0, {"x^2"}, 0},       // the first: the one after it
      {0, {}, -1},           // the only one: both lists empty
  };
  for (const auto& step : steps) {
    Form->SetGraphListItemIndex(step.select);
    Form->DeleteGraphAction->Execute();
    EXPECT_EQ(Formulas(), step.formulas);
    EXPECT_EQ(ListCaptions(), ComboCaptions());
    EXPECT_EQ(static_cast<int>(ComboCaptions().size()), static_cast<int>(step.formulas.size()));
    if (step.current >= 0) EXPECT_EQ(Form->CurrentGraphIndex(), step.current);
  }
  Form->UpdateAllActions();
  EXPECT_FALSE(Form->DeleteGraphAction->Enabled());
  // Undo brings the graphs back in their places.
  for (int i = 0; i < 3; ++i) Form->UndoAction->Execute();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x^2", "x^3"}));
  EXPECT_EQ(ListCaptions(), ComboCaptions());

  // With the question, No keeps the graph.
  ProgramOptions.GraphPanelDelConfirmation = true;
  Driver.AnswerMessageBox([](const std::string& msg, TMsgDlgType, TMsgDlgButtons) {
    EXPECT_EQ(msg, "Do you want to remove the graph?");
    return mrNo;
  });
  Form->DeleteGraphAction->Execute();
  EXPECT_EQ(Document().GraphCount(), 3);
}

TEST_F(Graphs, PropertiesAndDuplicateGoThroughTheDialog) {
  AddThree();
  Form->SetGraphListItemIndex(1);
  const int undo = Document().UndoManager().UndoCount();
  // Only the style changes: the points stay.
  DialogAnswer = [](TGraphRecord& record) {
    record.LineWidth = 4;
    return true;
  };
  TGraph* graph = Document().GetGraph(1);
  const std::int32_t points = graph->PointsSize();
  ASSERT_GT(points, 0);
  Form->GraphPropsAction->Execute();
  EXPECT_EQ(DialogCaptions.back(), "Graph Properties");
  EXPECT_EQ(graph->Record().LineWidth, 4);
  EXPECT_EQ(Document().UndoManager().UndoCount(), undo + 1);
  EXPECT_EQ(Document().UndoManager().UndoRecord(undo).Kind, ukChangeGraph);
  // The formula changes: the graph is computed again and both lists say so.
  DialogAnswer = [](TGraphRecord& record) {
    record.YFromX.Formula = "cos(x)";
    return true;
  };
  Form->GraphPropsAction->Execute();
  EXPECT_EQ(ComboCaptions()[1], "Y(x)=cos(x)");
  EXPECT_EQ(ListCaptions()[1], "Y(x)=cos(x)");
  EXPECT_GT(graph->PointsSize(), 0);
  // OK without a change records nothing.
  DialogAnswer = [](TGraphRecord&) { return true; };
  Form->GraphPropsAction->Execute();
  EXPECT_EQ(Document().UndoManager().UndoCount(), undo + 2);
  // Duplicate offers the current graph as a new one.
  DialogCaptions.clear();
  Form->DoubleGraphAction->Execute();
  EXPECT_EQ(DialogCaptions, std::vector<std::string>{"Add Graph"});
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "cos(x)", "x^3", "cos(x)"}));
  EXPECT_EQ(Form->CurrentGraphIndex(), 3);
}

TEST_F(Graphs, TheStyleItemsChangeTheCurrentGraphOnlyWhenTheValueDiffers) {
  AddFunction("x");
  TGraph* graph = Document().GetGraph(0);
  graph->Record().LineWidth = 2;
  graph->Record().PointWidth = 255;  // read from a file that a picker cannot show
  Document().SetModified(false);
  const int undo = Document().UndoManager().UndoCount();
  Form->UpdateAllActions();
  EXPECT_EQ(Form->GraphLineWidthComboItem->ItemIndex(), 1);
  EXPECT_EQ(Form->GraphPointWidthComboItem->ItemIndex(), 5);
  // The same width again: no step, not modified.
  Form->GraphStyleComboItemChange(TStylePicker::LineWidth, 1);
  EXPECT_EQ(Document().UndoManager().UndoCount(), undo);
  EXPECT_FALSE(Document().Modified());
  const struct {
    TStylePicker picker;
    int index;
    std::function<std::int64_t(const TGraphRecord&)> field;
    std::int64_t value;
  } cases[] = {
      {TStylePicker::LineWidth, 4, [](const TGraphRecord& r) { return r.LineWidth; }, 5},
      {TStylePicker::PointWidth, 0, [](const TGraphRecord& r) { return r.PointWidth; }, 1},
      {TStylePicker::PointStyle, 6, [](const TGraphRecord& r) { return r.PointStyle; }, 6},
      {TStylePicker::LineStyle, 2, [](const TGraphRecord& r) { return r.LineStyle; }, 2},
      {TStylePicker::Color, 12, [](const TGraphRecord& r) { return r.Color; }, 0xFF0000},
  };
  int steps = undo;
  for (const auto& c : cases) {
    Form->GraphStyleComboItemChange(c.picker, c.index);
    EXPECT_EQ(c.field(graph->Record()), c.value) << static_cast<int>(c.picker);
    EXPECT_EQ(Document().UndoManager().UndoCount(), ++steps);
    EXPECT_TRUE(Document().Modified());
  }
  // The visibility toggles and their undo.
  const bool visible = graph->Record().Visible != 0;
  Form->GraphVisibleAction->Execute();
  EXPECT_EQ(graph->Record().Visible != 0, !visible);
  EXPECT_EQ(GraphListForm->GraphListView->Items()[0]->StateIndex(), visible ? 0 : 1);
  Form->UndoAction->Execute();
  EXPECT_EQ(graph->Record().Visible != 0, visible);
  EXPECT_EQ(GraphListForm->GraphListView->Items()[0]->StateIndex(), visible ? 1 : 0);
}

TEST_F(Graphs, TheStyleItemsShowWhatTheCurrentKindHas) {
  AddFunction("x");
  TGraphRecord& record = Document().GetGraph(0)->Record();
  auto shown = [](TBarItem* item) { return item->Visible() == ivAlways; };
  const struct {
    int kind;
    int relation;
    bool lines, width, points, brush, lineStyle;
  } cases[] = {
      {gkYFromX, 0, true, true, true, false, true},
      {gkEquation, 0, true, true, true, false, false},    // an equation: no line style
      {gkEquation, 1, false, false, false, true, false},  // an inequality: only the shading
      {gkDifField, 0, false, true, false, false, false},  // a field: the width only
      {gkTable, 0, true, true, true, false, true},
  };
  for (const auto& c : cases) {
    record.Kind = c.kind;
    record.Equation.Relation = c.relation;
    Form->UpdateAllActions();
    EXPECT_EQ(shown(Form->GraphLinesVisibleItem), c.lines) << c.kind << "/" << c.relation;
    EXPECT_EQ(shown(Form->GraphLineWidthComboItem), c.width) << c.kind << "/" << c.relation;
    EXPECT_EQ(shown(Form->GraphPointsVisibleItem), c.points) << c.kind << "/" << c.relation;
    EXPECT_EQ(shown(Form->GraphPointWidthComboItem), c.points) << c.kind << "/" << c.relation;
    EXPECT_EQ(shown(Form->GraphBrushComboItem), c.brush) << c.kind << "/" << c.relation;
    EXPECT_EQ(shown(Form->GraphLineStyleComboItem), c.lineStyle) << c.kind << "/" << c.relation;
  }
}

TEST_F(Graphs, DraggingInTheGraphListReordersBothListsWithOneStep) {
  AddThree();
  TListView* view = GraphListForm->GraphListView;
  GraphListForm->Show();
  GraphListForm->SetBounds(0, 0, 300, 200);
  Driver.ProcessMessages();

  auto rowMiddle = [view](int row) { return row * view->RowHeight() + view->RowHeight() / 2; };
  const int undo = Document().UndoManager().UndoCount();
  DialogAnswer = [](TGraphRecord&) { return false; };
  // Drags far enough apart in time that no two presses make a double click.
  auto drag = [&](int from, int to) {
    Driver.AdvanceTime(2000);
    Driver.Drag(view, TPoint{120, rowMiddle(from)}, TPoint{120, rowMiddle(to)});
  };
  // Onto the item just below: nothing moves.
  drag(0, 1);
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x^2", "x^3"}));
  EXPECT_EQ(Document().UndoManager().UndoCount(), undo);
  // The first onto the third: it lands second.
  drag(0, 2);
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x^2", "x", "x^3"}));
  EXPECT_EQ(ComboCaptions(), (std::vector<std::string>{"Y(x)=x^2", "Y(x)=x", "Y(x)=x^3"}));
  EXPECT_EQ(ListCaptions(), ComboCaptions());
  EXPECT_EQ(Form->CurrentGraphIndex(), 1);
  EXPECT_EQ(view->Selected()->Index(), 1);
  // Only the moved graph's row is drawn selected.
  for (int row = 0; row < 3; ++row) {
    const TColor colour = Driver.Pixel(view, 105, rowMiddle(row) - 6);
    EXPECT_EQ(colour == ColorToRGB(clHighlight) || colour == ColorToRGB(clBtnFace), row == 1) << row;
  }
  ASSERT_EQ(Document().UndoManager().UndoCount(), undo + 1);
  EXPECT_EQ(Document().UndoManager().UndoRecord(undo).Kind, ukGraphsOrder);
  // The last onto the first.
  drag(2, 0);
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x^3", "x^2", "x"}));
  EXPECT_EQ(ListCaptions(), ComboCaptions());
  Form->UndoAction->Execute();
  Form->UndoAction->Execute();
  EXPECT_EQ(Formulas(), (std::vector<std::string>{"x", "x^2", "x^3"}));
  EXPECT_EQ(ListCaptions(), ComboCaptions());

  // A click on a check box draws or hides the graph and selects it; a double click there opens
  // nothing, a double click on the caption opens the properties.
  TGraph* third = Document().GetGraph(2);
  const bool visible = third->Record().Visible != 0;
  Driver.AdvanceTime(2000);
  Driver.Click(view, 8, rowMiddle(2));
  EXPECT_EQ(third->Record().Visible != 0, !visible);
  EXPECT_EQ(Form->CurrentGraphIndex(), 2);
  DialogCaptions.clear();
  Driver.AdvanceTime(2000);
  Driver.DoubleClick(view, 8, rowMiddle(1));
  EXPECT_TRUE(DialogCaptions.empty());
  Driver.AdvanceTime(2000);
  Driver.DoubleClick(view, 120, rowMiddle(1));
  EXPECT_EQ(DialogCaptions, std::vector<std::string>{"Graph Properties"});
  EXPECT_EQ(Form->CurrentGraphIndex(), 1);
}

TEST_F(Graphs, SpaceInTheGraphListTicksTheFocusedEntrysBoxAsAClickDoes) {
  AddThree();
  TListView* view = GraphListForm->GraphListView;
  GraphListForm->Show();
  GraphListForm->SetBounds(0, 0, 300, 200);
  Driver.ProcessMessages();
  auto drawn = [this] {
    std::vector<bool> flags;
    for (int i = 0; i < Document().GraphCount(); ++i)
      flags.push_back(Document().GetGraph(i)->Record().Visible != 0);
    return flags;
  };
  auto ticks = [view] {
    std::vector<bool> flags;
    for (int i = 0; i < view->Items().Count(); ++i) flags.push_back(view->Items()[i]->StateIndex() == 1);
    return flags;
  };
  ASSERT_EQ(drawn(), (std::vector<bool>{true, true, true}));
  // The first entry's caption clicked, then Down: the second entry has the focus.
  Driver.Click(view, 120, view->RowHeight() / 2);
  ASSERT_TRUE(view->Focused());
  Driver.PressKey(VK_DOWN);
  Driver.PressKey(VK_SPACE);
  Driver.ProcessMessages();
  EXPECT_EQ(drawn(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ticks(), drawn());
  EXPECT_EQ(Form->CurrentGraphIndex(), 1);
  EXPECT_TRUE(Document().Modified());
  Driver.PressKey(VK_SPACE);
  Driver.ProcessMessages();
  EXPECT_EQ(drawn(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ticks(), drawn());
}

TEST_F(Graphs, TheGraphListsMenusOpenByTheRightButtonShiftF10AndTheMenuKey) {
  AddThree();
  TListView* view = GraphListForm->GraphListView;
  GraphListForm->Show();
  GraphListForm->SetBounds(0, 0, 300, 200);
  Driver.ProcessMessages();
  TBarPopupMenu* itemMenu = GraphListForm->GraphItemPopupMenu;
  TBarPopupMenu* listMenu = GraphListForm->GraphListPopupMenu;
  // The menus return at once, so that the test sees them open.
  itemMenu->SetNonModal(true);
  listMenu->SetNonModal(true);
  const int row = view->RowHeight();
  auto closeMenus = [&] {
    itemMenu->CloseMenu();
    listMenu->CloseMenu();
    Driver.ProcessMessages();
    Driver.AdvanceTime(1000);  // no double click with the next press
  };

  // The right button: on an entry the entry's menu (the entry selected), below the entries the list's.
  Driver.Click(view, 120, 2 * row + row / 2, mbRight);
  ASSERT_NE(itemMenu->MenuWindow(), nullptr);
  EXPECT_EQ(listMenu->MenuWindow(), nullptr);
  EXPECT_EQ(Form->CurrentGraphIndex(), 2);
  closeMenus();
  Driver.Click(view, 120, 3 * row + row / 2, mbRight);
  EXPECT_EQ(itemMenu->MenuWindow(), nullptr);
  ASSERT_NE(listMenu->MenuWindow(), nullptr);
  closeMenus();

  // The keys, with the focus on the second entry: its menu, just below its row.
  Driver.Click(view, 120, row + row / 2);
  ASSERT_TRUE(view->Focused());
  Driver.ProcessMessages();
  const struct {
    const char* what;
    std::uint16_t key;
    TShiftState shift;
  } keys[] = {{"Shift+F10", VK_F10, TShiftState{ssShift}}, {"the context-menu key", VK_APPS, {}}};
  for (const auto& k : keys) {
    Driver.PressKey(k.key, k.shift);
    Driver.ProcessMessages();
    TBarSubMenuControl* menu = itemMenu->MenuWindow();
    ASSERT_NE(menu, nullptr) << k.what;
    EXPECT_EQ(listMenu->MenuWindow(), nullptr) << k.what;
    const TPoint rowBottomLeft = view->ClientToScreen(TPoint{0, 2 * row});
    EXPECT_EQ(menu->Top(), rowBottomLeft.Y) << k.what;
    EXPECT_GT(menu->Left(), rowBottomLeft.X) << k.what;
    EXPECT_LT(menu->Left(), rowBottomLeft.X + view->ClientWidth()) << k.what;
    EXPECT_EQ(Form->CurrentGraphIndex(), 1) << k.what;
    closeMenus();
  }
}

}  // namespace
}  // namespace curvella::test
