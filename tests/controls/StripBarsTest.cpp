// Toolbar docks and toolbars: the arrangement of rows, the row under a point, the placement rules,
// toolbars docked in rows, dragged out to float and docked again, floating lines that wrap at
// separators, and the drop-down side of buttons on side docks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/StripBars.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Overlay.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/controls/ControlsSupport.h"

namespace {

TEST(DockRows, AreSortedClosedUpAndKeptApart) {
  struct TCase {
    std::string name;
    std::vector<TDockRowItem> items;
    int length;
    bool oneRow;
    std::vector<std::pair<int, int>> placed;  // row and position of each item
    std::vector<int> rows;
  };
  const TCase cases[] = {
      {"appended in order, empty row closed",
       {{0, -1, 50, 26}, {0, -1, 40, 30}, {2, 10, 30, 20}},
       300,
       false,
       {{0, 0}, {0, 50}, {1, 10}},
       {30, 20}},
      {"an overlap moves the later one on",
       {{0, 0, 50, 20}, {0, 20, 40, 20}},
       300,
       false,
       {{0, 0}, {0, 50}},
       {20}},
      {"sorted by position", {{0, 100, 50, 20}, {0, 0, 40, 20}}, 300, false, {{0, 100}, {0, 0}}, {20}},
      {"a row past the end moves back",
       {{0, 0, 50, 20}, {0, 70, 40, 20}},
       100,
       false,
       {{0, 0}, {0, 60}},
       {20}},
      {"but never before 0", {{0, 0, 80, 20}, {0, -1, 40, 20}}, 100, false, {{0, 0}, {0, 80}}, {20}},
      {"one row", {{0, 0, 50, 20}, {1, 0, 40, 24}}, 300, true, {{0, 0}, {0, 50}}, {24}},
      {"rows are 8 thick at least", {{0, 0, 50, 5}}, 300, false, {{0, 0}}, {8}},
  };
  for (const TCase& c : cases) {
    std::vector<TDockRowItem> items = c.items;
    std::vector<TDockRowItem*> pointers;
    for (TDockRowItem& item : items) pointers.push_back(&item);
    EXPECT_EQ(ArrangeDockRows(pointers, c.length, c.oneRow), c.rows) << c.name;
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ((std::pair<int, int>{items[i].Row, items[i].Pos}), c.placed[i]) << c.name << " " << i;
  }
}

TEST(DockRows, APointSelectsARowOrANewOne) {
  const std::vector<int> rows = {30, 26};  // rows 0..29 and 30..55
  const std::pair<int, TDockRowHit> cases[] = {
      {0, {0, true}},  {4, {0, true}},   {5, {0, false}},  {24, {0, false}}, {25, {1, true}},
      {34, {1, true}}, {35, {1, false}}, {50, {1, false}}, {51, {2, true}},  {200, {2, true}},
  };
  for (const auto& [offset, hit] : cases) {
    const TDockRowHit r = DockRowAt(rows, offset);
    EXPECT_EQ(r.Row, hit.Row) << offset;
    EXPECT_EQ(r.NewRow, hit.NewRow) << offset;
  }
  EXPECT_EQ(DockRowAt({}, 3).Row, 0);
  EXPECT_TRUE(DockRowAt({}, 3).NewRow);
}

class Toolbars : public ::testing::Test {
 protected:
  Toolbars() {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetColor(clBtnFace);
    Top = new TDockStrip(Form);
    Top->SetParent(Form);
    Left = new TDockStrip(Form);
    Left->SetPosition(dpLeft);
    Left->SetParent(Form);
  }

  // A toolbar of two buttons, a separator and one more button.
  TStripToolbar* Toolbar(TDockStrip* dock, int row, const std::string& name) {
    auto* toolbar = new TStripToolbar(Form);
    toolbar->SetName(name);
    toolbar->SetCaption(name);
    toolbar->SetDockRow(row);
    toolbar->SetDefaultDock(Top);
    for (int i = 0; i < 4; ++i) {
      TControl* control;
      if (i == 2)
        control = new TStripSeparator(Form);
      else
        control = new TStripButton(Form);
      control->SetLeft(i * 30);
      control->SetParent(toolbar);
    }
    toolbar->SetParent(dock);
    return toolbar;
  }

  void Show() {
    Form->Show();
    Driver.SetApplicationActive(true);
    Driver.ProcessMessages();
  }

  // Whether anything is drawn on the desktop's overlay over the form and around it.
  bool OutlineShown() {
    TCanvas& overlay = DesktopOverlay().Canvas();
    for (int y = 50; y < 500; ++y)
      for (int x = 50; x < 600; ++x)
        if (overlay.Pixels(x, y) != clBlack) return true;
    return false;
  }

  TTestDriver Driver;
  TForm* Form;
  TDockStrip* Top;
  TDockStrip* Left;
};

TEST_F(Toolbars, PlacementRulesAreEnforced) {
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[this] { new TDockStrip(Top); }, "TDockStrip must be owned by a form"},
      {[this] { new TStripToolbar(Top); }, "TStripToolbar must be owned by a form"},
      {[this] { (new TDockStrip(Form))->SetParent(Top); },
       "A TDockStrip control cannot be placed inside a TStripToolbar or another TDockStrip"},
      {[this] { Top->Hide(); }, "Cannot hide a TDockStrip"},
      {[this] {
         Toolbar(Top, 0, "Busy");
         Top->SetPosition(dpBottom);
       },
       "Cannot change Position of a TDockStrip if it already contains controls"},
      {[this] {
         auto* panel = new TPanel(Form);
         panel->SetParent(Form);
         (new TStripToolbar(Form))->SetParent(panel);
       },
       "TStripToolbar can only be placed on a TDockStrip or directly on the form"},
      {[this] { (new TStripSeparator(Form))->SetParent(Form); },
       "TStripSeparator can only be placed on a TStripToolbar"},
  };
  for (const auto& [action, message] : cases) {
    try {
      action();
      ADD_FAILURE() << "no error: " << message;
    } catch (const EInvalidOperation& error) {
      EXPECT_EQ(error.Message(), message);
      EXPECT_TRUE(curvella::test::HasRussianText(message)) << message;
    }
  }
}

TEST_F(Toolbars, AToolbarInTheSecondRowFloatsAndDocksAgain) {
  TStripToolbar* first = Toolbar(Top, 0, "Standard");
  TStripToolbar* second = Toolbar(Top, 0, "Graph");
  TStripToolbar* third = Toolbar(Top, 1, "Calculus");
  Show();
  // Docked size: controls of 23, 23, 6 and 23 pixels after the drag handle's 11, 2 after; 22 high
  // with 2 above and below; 2 + 2 more each way.
  const TSize size{11 + 23 + 23 + 6 + 23 + 2 + 4, 2 + 22 + 2 + 4};
  EXPECT_EQ(first->DockedSize(), size);
  EXPECT_EQ(first->BoundsRect(), (TRect{0, 0, size.cx, size.cy}));
  EXPECT_EQ(second->BoundsRect(), (TRect{size.cx, 0, 2 * size.cx, size.cy}));
  EXPECT_EQ(third->BoundsRect(), (TRect{0, size.cy, size.cx, 2 * size.cy}));
  EXPECT_EQ(Top->RowSizes(), (std::vector<int>{size.cy, size.cy}));
  EXPECT_EQ(Top->Height(), 2 * size.cy);
  int changes = 0;
  third->OnDockChanged = [&changes](TObject*) { ++changes; };

  // Dragged by its handle well below the dock: it floats there, and the dock loses its second row.
  const TPoint drop = Driver.ScreenPoint(third, 150, 200);
  Driver.Drag(third, TPoint{5, 10}, TPoint{150, 200}, 6);
  EXPECT_TRUE(third->Floating());
  EXPECT_EQ(third->Parent(), nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Top->Height(), size.cy);
  EXPECT_EQ(Top->ToolbarCount(), 2);
  TRect window;
  GetWindowRect(third->Handle(), window);
  // Its window lies where the outline was: held at the same point, 5 and 10 pixels from its corner.
  EXPECT_EQ(window.Left, drop.X - 5);
  EXPECT_EQ(window.Top, drop.Y - 10);
  EXPECT_TRUE(IsWindowVisible(third->Handle()));
  // Floating toolbars hide while another program is active, and come back with the program.
  Driver.SetApplicationActive(false);
  EXPECT_FALSE(IsWindowVisible(third->Handle()));
  Driver.SetApplicationActive(true);
  EXPECT_TRUE(IsWindowVisible(third->Handle()));
  EXPECT_FALSE(OutlineShown());

  // Dragged back to just below the dock's row: it docks in a new second row.
  const TPoint below = Top->ClientToScreen(TPoint{100, size.cy + 5});
  const TPoint from = Driver.ScreenPoint(third, 2, 5);
  Driver.MouseDown(third, mbLeft, 2, 5);
  for (int i = 1; i <= 4; ++i)
    Driver.MouseMoveAt(TPoint{from.X + (below.X - from.X) * i / 4, from.Y + (below.Y - from.Y) * i / 4});
  Driver.MouseUpAt(below, mbLeft);
  EXPECT_EQ(third->DockedTo(), Top);
  EXPECT_EQ(third->DockRow(), 1);
  EXPECT_EQ(third->Top(), size.cy);
  EXPECT_EQ(Top->Height(), 2 * size.cy);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(GetCapture(), 0);

  // A double click floats a docked toolbar; on a floating one it docks it in its default dock's
  // first row.
  Driver.DoubleClick(first, 5, 10);
  EXPECT_TRUE(first->Floating());
  Driver.DoubleClick(first, 2, 5);
  EXPECT_EQ(first->DockedTo(), Top);
  EXPECT_EQ(first->DockRow(), 0);
}

TEST_F(Toolbars, FloatingLinesWrapAtSeparatorsAndSideDocksStackControls) {
  TStripToolbar* toolbar = Toolbar(Top, 0, "Graph");
  Show();
  toolbar->SetDockedTo(nullptr);
  ASSERT_TRUE(toolbar->Floating());
  EXPECT_EQ(toolbar->LineCount(), 1);
  // The sizes its lines can take: all on one line, or wrapped at the separator.
  const std::vector<TSize> sizes = toolbar->FloatingSizes();
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_GT(sizes[0].cx, sizes[1].cx);
  EXPECT_LT(sizes[0].cy, sizes[1].cy);
  // Dragged narrower by its right edge, it snaps to the wrapped size: the last button on a line of
  // its own 6 pixels below the first (room for the etched line), the separator taking no room.
  TRect window;
  GetWindowRect(toolbar->Handle(), window);
  const TPoint edge{window.Right - 2, window.Top + window.Height() / 2};
  ASSERT_EQ(SendMessage(toolbar->Handle(), WM_NCHITTEST, 0, PointToLParam(edge)), HTRIGHT);
  Driver.MouseDownAt(edge, mbLeft);
  Driver.MouseMoveAt(TPoint{edge.X - 30, edge.Y});
  Driver.MouseUpAt(TPoint{edge.X - 30, edge.Y}, mbLeft);
  GetWindowRect(toolbar->Handle(), window);
  EXPECT_EQ((TSize{window.Width(), window.Height()}), sizes[1]);
  EXPECT_EQ(window.Left, edge.X + 2 - sizes[0].cx);  // the left edge stays
  EXPECT_EQ(toolbar->LineCount(), 2);
  TControl* last = toolbar->Controls(3);
  EXPECT_EQ(last->Left(), 4);
  EXPECT_EQ(last->Top(), 2 + 22 + 6);
  EXPECT_EQ(toolbar->Controls(2)->Width(), 0);

  // On a side dock: one column, the handle at the top.
  toolbar->SetDockedTo(Left);
  EXPECT_EQ(toolbar->Controls(0)->BoundsRect(), (TRect{2, 11, 25, 33}));
  EXPECT_EQ(toolbar->Controls(1)->Top(), 33);
  EXPECT_EQ(toolbar->Controls(3)->Top(), 33 + 22 + 6);
  EXPECT_EQ(Left->Width(), toolbar->DockedSize().cx);
}

TEST_F(Toolbars, ButtonsOnSideDocksDropTheirMenusBesideThem) {
  TStripToolbar* leftBar = Toolbar(Left, 0, "Left");
  auto* right = new TDockStrip(Form);
  right->SetPosition(dpRight);
  right->SetParent(Form);
  TStripToolbar* rightBar = Toolbar(right, 0, "Right");
  TStripToolbar* topBar = Toolbar(Top, 0, "Top");
  Show();
  struct TCase {
    TStripToolbar* toolbar;
    TPoint corner;  // of the button, where the menu opens
    TPopupAlignment alignment;
  };
  auto* menu = new curvella::test::TRecordingMenu(Form);
  for (TStripToolbar* toolbar : {leftBar, rightBar, topBar})
    static_cast<TStripButton*>(toolbar->Controls(0))->SetDropdownMenu(menu);
  const TCase cases[] = {{leftBar, {23, 0}, paLeft}, {rightBar, {0, 0}, paRight}, {topBar, {0, 22}, paLeft}};
  for (const TCase& c : cases) {
    auto* button = static_cast<TStripButton*>(c.toolbar->Controls(0));
    menu->Shown.clear();
    Driver.Click(button, 5, 5);
    Driver.AdvanceTime(1000);
    ASSERT_EQ(menu->Shown.size(), 1u);
    EXPECT_EQ(menu->Shown[0].At, Driver.ScreenPoint(button, c.corner.X, c.corner.Y));
    EXPECT_EQ(menu->Shown[0].Alignment, c.alignment);
  }
}

TEST_F(Toolbars, AToolbarFreedWhileDraggedTakesItsOutlineAndTheCaptureAway) {
  TStripToolbar* toolbar = Toolbar(Top, 0, "Standard");
  Show();
  Driver.MouseDown(toolbar, mbLeft, 5, 10);
  Driver.MouseMoveAt(TPoint{300, 300});
  ASSERT_TRUE(toolbar->Dragging());
  ASSERT_TRUE(OutlineShown());
  toolbar->Free();
  EXPECT_FALSE(OutlineShown());
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(Top->ToolbarCount(), 0);
  EXPECT_EQ(Top->Height(), 0);
  Driver.MouseUpAt(TPoint{300, 300}, mbLeft);
}

}  // namespace
