// Grids: cell geometry and scrolling, moving and selecting with the keys and the mouse, the
// in-place editor, drawing, and the texts of a string grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/TestDriver.h"

namespace {

class Grids : public ::testing::Test {
 protected:
  TTestDriver Driver;

  // A shown form without a frame, its client area 400 x 300, with a grid at (10, 10).
  template <class T = TStringGrid>
  T* MakeGrid(int width, int height) {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    auto* grid = new T(Form);
    grid->SetParent(Form);
    grid->SetBorderStyle(bsNone);
    grid->SetBounds(10, 10, width, height);
    Form->Show();
    return grid;
  }

  TForm* Form = nullptr;
};

TEST_F(Grids, CellsTakeTheirSizesPlusTheLinesTheOptionsAskFor) {
  auto* grid = MakeGrid(300, 200);
  grid->SetScrollBars(ssNone);
  grid->SetColCount(4);
  grid->SetRowCount(30);
  grid->SetDefaultColWidth(50);
  grid->SetDefaultRowHeight(16);
  grid->SetColWidths(0, 30);
  struct Case {
    TGridOptions options;
    int lineWidth;
    TRect cell21;  // column 2, row 1
    int visibleRows;
  };
  const TGridOptions all = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
  const Case cases[] = {
      {all, 1, TRect{82, 17, 132, 33}, 10},                      // (200 - 17) / 17 whole rows
      {all, 2, TRect{84, 18, 134, 34}, 10},                      // (200 - 18) / 18
      {0, 1, TRect{80, 16, 130, 32}, 11},                        // no lines at all: (200 - 16) / 16
      {goVertLine | goHorzLine, 1, TRect{81, 16, 131, 32}, 10},  // lines after the scrolling cells only
  };
  for (const Case& c : cases) {
    grid->SetOptions(c.options);
    grid->SetGridLineWidth(c.lineWidth);
    EXPECT_EQ(grid->CellRect(2, 1), c.cell21) << c.options << " " << c.lineWidth;
    EXPECT_EQ(grid->VisibleRowCount(), c.visibleRows) << c.options << " " << c.lineWidth;
    int col = 0;
    int row = 0;
    grid->MouseToCell(c.cell21.Left, c.cell21.Top, col, row);
    EXPECT_EQ((TGridCoord{col, row}), (TGridCoord{2, 1}));
    grid->MouseToCell(c.cell21.Right - 1, c.cell21.Bottom - 1, col, row);
    EXPECT_EQ((TGridCoord{col, row}), (TGridCoord{2, 1}));
  }
  // Past the last column there is no cell; a scrolled-away row has no rectangle.
  EXPECT_EQ(grid->MouseCoord(290, 20), (TGridCoord{-1, -1}));
  grid->SetTopRow(5);
  EXPECT_EQ(grid->TopRow(), 5);
  EXPECT_TRUE(grid->CellRect(1, 2).IsEmpty());
  EXPECT_EQ(grid->CellRect(1, 5).Top, 16);  // right below the fixed row (without its line now)
  // The top row goes no further than where the last row is wholly shown.
  grid->SetTopRow(1000);
  EXPECT_EQ(grid->TopRow(), 30 - grid->VisibleRowCount());
}

TEST_F(Grids, ScrollBarsAppearOnlyWhenTheCellsDoNotFit) {
  auto* grid = MakeGrid(200, 100);
  grid->SetDefaultColWidth(40);
  grid->SetDefaultRowHeight(18);
  grid->SetScrollBars(ssVertical);
  struct Case {
    int cols, rows;
    bool vertical;
  };
  const Case cases[] = {
      {3, 4, false},                   // 4 x 19 = 76 fits into 100
      {3, 6, true},                    // 114 does not
      {3, 2001, true}, {3, 5, false},  // 95 fits again
      {5, 5, false},                   // 5 x 41 = 205 is wider, but only a vertical bar is asked for
  };
  for (const Case& c : cases) {
    grid->SetColCount(c.cols);
    grid->SetRowCount(c.rows);
    std::vector<TControl*> bars;
    for (int i = 0; i < grid->ControlCount(); ++i)
      if (grid->Controls(i)->Visible()) bars.push_back(grid->Controls(i));
    ASSERT_EQ(bars.size(), c.vertical ? 1u : 0u) << c.rows;
    // The bar lies along the right edge and the cells end before it.
    if (c.vertical) {
      EXPECT_EQ(bars[0]->BoundsRect(), (TRect{184, 0, 200, 100}));
      EXPECT_EQ(grid->MouseCoord(186, 30), (TGridCoord{-1, -1}));
    }
  }
  // Clicking below the scroll box scrolls a page; the current cell stays.
  grid->SetRowCount(2001);
  TControl* bar = nullptr;
  for (int i = 0; i < grid->ControlCount(); ++i)
    if (grid->Controls(i)->Visible()) bar = grid->Controls(i);
  ASSERT_NE(bar, nullptr);
  const int page = grid->VisibleRowCount();
  Driver.Click(bar, bar->Width() / 2, bar->Height() - 30);
  EXPECT_EQ(grid->TopRow(), 1 + page);
  EXPECT_EQ(grid->Row(), 1);
  Driver.Click(bar, bar->Width() / 2, bar->Height() - 4);  // the arrow: one row
  EXPECT_EQ(grid->TopRow(), 2 + page);
  EXPECT_FALSE(static_cast<TWinControl*>(bar)->Focused());
}

TEST_F(Grids, KeysMoveTheCurrentCellAndShiftSelectsARange) {
  auto* grid = MakeGrid(300, 120);
  grid->SetColCount(5);
  grid->SetRowCount(50);
  grid->SetDefaultRowHeight(18);
  grid->SetOptions(grid->Options() | goTabs);
  grid->SetFocus();
  std::vector<std::string> selected;
  bool allow = true;
  grid->OnSelectCell = [&](TObject*, int col, int row, bool& canSelect) {
    selected.push_back(std::to_string(col) + "," + std::to_string(row));
    canSelect = allow;
  };
  struct Case {
    std::uint16_t key;
    TShiftState shift;
    bool allow;
    int col, row;
    TGridRect selection;
  };
  const int page = grid->VisibleRowCount();
  const Case cases[] = {
      {VK_DOWN, {}, true, 1, 2, TGridRect{1, 2, 1, 2}},
      {VK_RIGHT, {}, true, 2, 2, TGridRect{2, 2, 2, 2}},
      {VK_DOWN, TShiftState{ssShift}, true, 2, 3, TGridRect{2, 2, 2, 3}},
      {VK_RIGHT, TShiftState{ssShift}, true, 3, 3, TGridRect{2, 2, 3, 3}},
      {VK_LEFT, {}, true, 2, 3, TGridRect{2, 3, 2, 3}},
      {VK_UP, {}, false, 2, 3, TGridRect{2, 3, 2, 3}},  // OnSelectCell refuses
      {VK_END, {}, true, 4, 3, TGridRect{4, 3, 4, 3}},
      {VK_TAB, {}, true, 1, 4, TGridRect{1, 4, 1, 4}},  // from the last column to the next row
      {VK_TAB, TShiftState{ssShift}, true, 4, 3, TGridRect{4, 3, 4, 3}},
      {VK_HOME, TShiftState{ssCtrl}, true, 1, 1, TGridRect{1, 1, 1, 1}},
      {VK_NEXT, {}, true, 1, 1 + page, TGridRect{1, 1 + page, 1, 1 + page}},
      {VK_UP, {}, true, 1, page, TGridRect{1, page, 1, page}},
      {VK_END, TShiftState{ssCtrl}, true, 4, 49, TGridRect{4, 49, 4, 49}},
      {VK_UP, {}, true, 4, 48, TGridRect{4, 48, 4, 48}},
  };
  for (const Case& c : cases) {
    allow = c.allow;
    selected.clear();
    Driver.PressKey(c.key, c.shift);
    EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{c.col, c.row})) << c.key;
    EXPECT_EQ(grid->Selection(), c.selection) << c.key;
    EXPECT_EQ(selected.size(), 1u) << c.key;
    // The current cell is always wholly shown.
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    EXPECT_FALSE(cell.IsEmpty()) << c.key;
    EXPECT_LE(cell.Bottom, grid->ClientHeight()) << c.key;
  }
  EXPECT_EQ(grid->TopRow(), 50 - page);
  // Setting the current cell from the program asks too, and scrolls it into view.
  allow = true;
  selected.clear();
  grid->SetRow(2);
  EXPECT_EQ(selected, (std::vector<std::string>{"4,2"}));
  EXPECT_EQ(grid->TopRow(), 2);
  EXPECT_THROW(grid->SetRow(50), EInvalidGridOperation);
  EXPECT_THROW(grid->SetCol(0), EInvalidGridOperation);  // a fixed column cannot be current
}

TEST_F(Grids, TheMouseSelectsCellsAndRanges) {
  auto* grid = MakeGrid(300, 200);
  grid->SetDefaultColWidth(40);
  grid->SetDefaultRowHeight(20);
  int clicks = 0;
  grid->OnClick = [&](TObject*) { ++clicks; };
  auto centre = [&](int col, int row) {
    const TRect r = grid->CellRect(col, row);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  Driver.Click(grid, centre(3, 2).X, centre(3, 2).Y);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{3, 2}));
  EXPECT_EQ(clicks, 1);
  Driver.Drag(grid, centre(1, 1), centre(2, 3));
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 3}));
  EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{2, 3}));
  // A click on a fixed cell changes nothing; the wheel moves the current row.
  Driver.Click(grid, centre(0, 2).X, centre(0, 2).Y);
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 3}));
  Driver.Wheel(grid, -120, centre(2, 2).X, centre(2, 2).Y);
  EXPECT_EQ(grid->Row(), 4);
  // Without range selection a drag just moves the current cell.
  grid->SetOptions(grid->Options() & ~goRangeSelect);
  Driver.Drag(grid, centre(1, 1), centre(3, 2));
  EXPECT_EQ(grid->Selection(), (TGridRect{3, 2, 3, 2}));
}

TEST_F(Grids, TheInplaceEditorEditsTheCurrentCellsText) {
  auto* grid = MakeGrid(300, 200);
  grid->SetColCount(3);
  grid->SetRowCount(10);
  grid->SetOptions(grid->Options() | goEditing | goAlwaysShowEditor);
  grid->SetCells(1, 1, "1.5");
  grid->SetCells(1, 2, "2");
  std::vector<std::string> sets;
  grid->OnSetEditText = [&](TObject*, int col, int row, const std::string& value) {
    sets.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + value);
  };
  std::vector<std::string> keys;
  grid->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    if (key == VK_RETURN) keys.push_back("down Enter");
  };
  grid->OnKeyPress = [&](TObject*, char32_t& key) {
    if (key == 13) keys.push_back("press Enter");
  };
  grid->SetFocus();
  TInplaceEdit* editor = grid->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Visible());
  EXPECT_TRUE(editor->Focused());
  EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 1));
  EXPECT_EQ(editor->Text(), "1.5");
  EXPECT_EQ(editor->SelLength(), 3);  // all of it, so typing replaces it
  Driver.TypeText("42");
  EXPECT_EQ(grid->Cells(1, 1), "42");
  EXPECT_EQ(sets, (std::vector<std::string>{"1,1=4", "1,1=42"}));
  // The grid's key events see the keys typed in the editor.
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(keys, (std::vector<std::string>{"down Enter", "press Enter"}));
  // Moving on takes the editor to the next cell with its text.
  Driver.PressKey(VK_DOWN);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 2));
  EXPECT_EQ(editor->Text(), "2");
  // At the end of the text Right goes to the next cell; elsewhere it moves the caret.
  editor->SetSelStart(0);
  editor->SetSelLength(0);
  Driver.PressKey(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 1);
  Driver.PressKey(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 2);
  // The program's change of the edited cell shows in the editor.
  grid->SetCells(2, 2, "x");
  EXPECT_EQ(editor->Text(), "x");
  EXPECT_EQ(Form->ActiveControl(), editor);

  // Without goAlwaysShowEditor a typed character starts editing with it, and Enter ends it.
  grid->SetOptions((grid->Options() | goEditing) & ~goAlwaysShowEditor);
  grid->SetFocus();
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_FALSE(editor->Visible());
  Driver.TypeText("7");
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(2, 2), "7");
  Driver.TypeText("5");
  EXPECT_EQ(grid->Cells(2, 2), "75");
  Driver.PressKey(VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_TRUE(grid->Focused());
  Driver.PressKey(VK_F2);
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(editor->Text(), "75");
}

TEST_F(Grids, EscInTheEditorCancelsTheDialog) {
  auto* dialog = CreateForm<TForm>(nullptr);
  dialog->SetBounds(100, 100, 300, 250);
  auto* grid = new TStringGrid(dialog);
  grid->SetParent(dialog);
  grid->SetBounds(10, 10, 250, 150);
  grid->SetOptions(grid->Options() | goEditing | goAlwaysShowEditor);
  auto* cancel = new TButton(dialog);
  cancel->SetParent(dialog);
  cancel->SetBounds(10, 180, 75, 25);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  TModalResult seen = mrNone;
  Driver.AnswerNextModal([&](TCustomForm* form) {
    grid->SetFocus();
    EXPECT_EQ(form->ActiveControl(), grid->InplaceEditor());
    Driver.TypeText("3");
    Driver.PressKey(VK_ESCAPE);
    seen = form->ModalResult();
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(seen, mrCancel);
  EXPECT_EQ(grid->Cells(1, 1), "3");
}

// A string grid that draws its non-fixed cells in its own colour and the headers of the current
// cell in bold, and repaints those headers when the current cell moves.
class TMarkingGrid : public TStringGrid {
 public:
  using TStringGrid::TStringGrid;
  std::vector<std::string> Drawn;
  bool Refuse = false;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override {
    TCanvas& canvas = Canvas();
    std::string entry = std::to_string(col) + "," + std::to_string(row);
    if (state & gdFixed) entry += " fixed";
    if (state & gdSelected) entry += " selected";
    if (state & gdFocused) entry += " focused";
    if (!(state & gdFixed)) {
      canvas.Brush().SetColor(Color());
      canvas.FillRect(rect);
    }
    const bool mark = (state & gdFixed) && (col == Col() || row == Row());
    if (mark) entry += " bold";
    Drawn.push_back(entry);
    TStringGrid::DrawCell(col, row, rect, state);
  }
  bool SelectCell(int col, int row) override {
    if (Refuse || !TStringGrid::SelectCell(col, row)) return false;
    InvalidateCell(0, Row());
    InvalidateCell(Col(), 0);
    InvalidateCell(0, row);
    InvalidateCell(col, 0);
    return true;
  }
};

TEST_F(Grids, CellsAreDrawnWithTheirStatesAndDerivedGridsCanDrawThemselves) {
  auto* grid = MakeGrid<TMarkingGrid>(200, 100);
  grid->SetColCount(3);
  grid->SetRowCount(3);
  grid->SetDefaultColWidth(40);
  grid->SetDefaultRowHeight(20);
  grid->SetScrollBars(ssNone);
  grid->SetCells(1, 0, " X");
  grid->SetFocus();
  grid->Drawn.clear();
  grid->Invalidate();
  Driver.ProcessMessages();
  const std::vector<std::string> expected = {
      "0,0 fixed",
      "1,0 fixed bold",
      "2,0 fixed",
      "0,1 fixed bold",
      "1,1 selected focused",
      "2,1",
      "0,2 fixed",
      "1,2",
      "2,2",
  };
  EXPECT_EQ(grid->Drawn, expected);
  struct Case {
    int x, y;
    TColor expected;
  };
  const Case cases[] = {
      {10, 10, clBtnFace},  // a fixed cell
      {60, 30, clWhite},    // the current cell: its own colour (the focus frame runs along its edge)
      {100, 50, clWhite},   // a cell
      {40, 30, clBlack},    // the line after a fixed column
      {81, 30, clSilver},   // the line after a scrolling column
      {150, 50, clWhite},   // beyond the last column
  };
  for (const Case& c : cases)
    EXPECT_EQ(Driver.Pixel(grid, c.x, c.y), ColorToRGB(c.expected)) << c.x << "," << c.y;
  // The header text is drawn 2 pixels in from the cell's corner.
  bool text = false;
  for (int x = 43; x < 60; ++x)
    for (int y = 2; y < 18; ++y)
      if (Driver.Pixel(grid, x, y) != ColorToRGB(clBtnFace)) text = true;
  EXPECT_TRUE(text);
  // Moving the current cell repaints the old and new headers only.
  grid->Drawn.clear();
  Driver.PressKey(VK_DOWN);
  Driver.ProcessMessages();
  EXPECT_NE(std::find(grid->Drawn.begin(), grid->Drawn.end(), "0,2 fixed bold"), grid->Drawn.end());
  EXPECT_NE(std::find(grid->Drawn.begin(), grid->Drawn.end(), "0,1 fixed"), grid->Drawn.end());
  EXPECT_EQ(std::find(grid->Drawn.begin(), grid->Drawn.end(), "2,0 fixed"), grid->Drawn.end());
  grid->Refuse = true;
  Driver.PressKey(VK_DOWN);
  EXPECT_EQ(grid->Row(), 2);
}

TEST_F(Grids, AStringGridKeepsItsTextsThroughResizingAndOffersRowsAndColumns) {
  auto* grid = MakeGrid(200, 100);
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetFixedCols(0);
  grid->Rows(0).SetText(" x\r\n f(x)");
  EXPECT_EQ(grid->Cells(0, 0), " x");
  EXPECT_EQ(grid->Cells(1, 0), " f(x)");
  grid->SetRowCount(4);
  grid->SetCells(1, 3, "9");
  grid->SetColCount(3);
  EXPECT_EQ(grid->Cells(1, 0), " f(x)");
  EXPECT_EQ(grid->Cells(1, 3), "9");
  EXPECT_EQ(grid->Cells(2, 3), "");
  TStrings& column = grid->Cols(1);
  EXPECT_EQ(column.Count(), 4);
  EXPECT_EQ(column.Add("a"), 1);  // the first empty cell
  EXPECT_EQ(grid->Cells(1, 1), "a");
  EXPECT_THROW(column.Insert(0, "b"), EInvalidGridOperation);
  EXPECT_THROW(column.Delete(0), EInvalidGridOperation);
  column.Clear();
  EXPECT_EQ(grid->Cells(1, 0), "");
  EXPECT_EQ(grid->Cells(0, 0), " x");
  grid->SetRowCount(1);  // the fixed row must stay fewer than the rows
  EXPECT_EQ(grid->FixedRows(), 0);
  EXPECT_THROW(grid->SetFixedCols(3), EInvalidGridOperation);
  EXPECT_THROW(grid->Cells(3, 0), EInvalidGridOperation);
  EXPECT_THROW(grid->SetColCount(0), EInvalidGridOperation);
}

}  // namespace
