// List views: what lies where in a row, the selection and its events, the keys, scrolling, and
// dragging an item onto another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/ListView.h"
#include "platform/TestDriver.h"

namespace {

class ListViews : public ::testing::Test {
 protected:
  TTestDriver Driver;

  // A shown form with a list view of the given size at (10, 10) holding count items "item 0"...,
  // with state images of 16 x 16 and small images of 40 x 14.
  TListView* MakeView(int count, int width = 200, int height = 200) {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 400);
    States = new TImageList(Form);
    States->SetSize(16, 16);
    Small = new TImageList(Form);
    Small->SetSize(40, 14);
    auto* view = new TListView(Form);
    view->SetParent(Form);
    view->SetBounds(10, 10, width, height);
    view->SetStateImages(States);
    view->SetSmallImages(Small);
    for (int i = 0; i < count; ++i) view->Items().Add()->SetCaption("item " + std::to_string(i));
    Form->Show();
    return view;
  }

  // The middle row of an item's row.
  int RowMiddle(TListView* view, int index) { return index * view->RowHeight() + view->RowHeight() / 2; }

  TForm* Form = nullptr;
  TImageList* States = nullptr;
  TImageList* Small = nullptr;
};

TEST_F(ListViews, HitTestsTellStateImageImageAndCaptionApart) {
  TListView* view = MakeView(3);
  const int y = RowMiddle(view, 1);
  struct Case {
    int x, y;
    THitTests expected;
    int item;  // -1: no item
  };
  const Case cases[] = {
      {2, y, htOnStateIcon, 1},   // the state image begins 2 pixels in
      {17, y, htOnStateIcon, 1},  // its last column
      {20, y, htOnIcon, 1},       // the small image follows after 2 pixels
      {59, y, htOnIcon, 1},
      {66, y, htOnLabel, 1},                    // the caption
      {190, y, htNowhere, 1},                   // on the row, right of the caption
      {30, RowMiddle(view, 5), htNowhere, -1},  // below the last item
      {30, RowMiddle(view, 0), htOnIcon, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view->GetHitTestInfoAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    TListItem* item = view->GetItemAt(c.x, c.y);
    EXPECT_EQ(item ? item->Index() : -1, c.item) << c.x << "," << c.y;
  }
}

TEST_F(ListViews, SelectionRaisesDeselectionThenSelectionAndFollowsTheKeys) {
  TListView* view = MakeView(5);
  std::vector<std::string> events;
  view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
    events.push_back(item->Caption() + (selected ? " +" : " -"));
  };
  Driver.Click(view, 80, RowMiddle(view, 2));
  EXPECT_EQ(events, (std::vector<std::string>{"item 2 +"}));
  EXPECT_EQ(view->Selected(), view->Items()[2]);
  EXPECT_EQ(view->ItemFocused(), view->Items()[2]);
  events.clear();
  struct Case {
    std::uint16_t key;
    int selected;
  };
  const Case keys[] = {{VK_DOWN, 3}, {VK_DOWN, 4}, {VK_DOWN, 4}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, 4}};
  for (const Case& c : keys) {
    Driver.PressKey(c.key);
    ASSERT_NE(view->Selected(), nullptr);
    EXPECT_EQ(view->Selected()->Index(), c.selected) << c.key;
  }
  EXPECT_EQ(events.front(), "item 2 -");
  EXPECT_EQ(events[1], "item 3 +");
  // A key handler that takes the key keeps the selection.
  view->OnKeyDown = [](TObject*, std::uint16_t& key, TShiftState) { key = 0; };
  Driver.PressKey(VK_HOME);
  EXPECT_EQ(view->Selected()->Index(), 4);
  // Deleting the selected item leaves no selection.
  view->Items().Delete(4);
  EXPECT_EQ(view->Selected(), nullptr);
  EXPECT_EQ(view->ItemFocused(), nullptr);
}

TEST_F(ListViews, ManyItemsScrollToKeepTheSelectionInView) {
  TListView* view = MakeView(40, 200, 100);
  const int rows = view->VisibleRowCount();
  ASSERT_LT(rows, 40);
  view->Items()[0]->SetSelected(true);
  Driver.PressKey(VK_END);
  EXPECT_EQ(view->TopIndex(), 40 - rows);
  EXPECT_FALSE(view->Items()[39]->DisplayRect().IsEmpty());
  EXPECT_TRUE(view->Items()[0]->DisplayRect().IsEmpty());
  view->SetTopIndex(1000);
  EXPECT_EQ(view->TopIndex(), 40 - rows);
  // Removing items brings the top back so that the view stays filled.
  view->Items().Clear();
  EXPECT_EQ(view->TopIndex(), 0);
}

TEST_F(ListViews, AnItemDraggedOntoAnotherDropsWhereTheHandlerAccepts) {
  TListView* view = MakeView(4);
  view->SetDragMode(dmAutomatic);
  int overs = 0;
  std::vector<int> drops;
  bool acceptAll = true;
  view->OnDragOver = [&](TObject*, TObject* source, int, int y, TDragState, bool& accept) {
    ++overs;
    accept = source == view && (acceptAll || view->GetItemAt(80, y) != nullptr);
  };
  view->OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
    EXPECT_EQ(source, view);
    TListItem* target = view->GetItemAt(x, y);
    drops.push_back(target ? target->Index() : -1);
  };
  struct Case {
    bool acceptAll;
    int from, to;  // rows; 6 lies below the items
    std::vector<int> drops;
  };
  const Case cases[] = {
      {true, 0, 2, {2}},
      {false, 1, 6, {}},  // not accepted below the items: nothing dropped
      {true, 3, 3, {}},   // a press and release without moving is a click, not a drag
  };
  for (const Case& c : cases) {
    acceptAll = c.acceptAll;
    drops.clear();
    overs = 0;
    Driver.Drag(view, TPoint{80, RowMiddle(view, c.from)}, TPoint{80, RowMiddle(view, c.to)});
    EXPECT_EQ(drops, c.drops) << c.from << "->" << c.to;
    EXPECT_EQ(overs > 0, c.from != c.to) << c.from << "->" << c.to;
    EXPECT_FALSE(view->ItemDragging());
    // The pressed item is the selected one, the source of the drag.
    EXPECT_EQ(view->Selected()->Index(), c.from);
  }
  // Without automatic dragging a drag only selects.
  view->SetDragMode(dmManual);
  drops.clear();
  Driver.Drag(view, TPoint{80, RowMiddle(view, 0)}, TPoint{80, RowMiddle(view, 2)});
  EXPECT_TRUE(drops.empty());
}

TEST_F(ListViews, TheSelectedRowIsPaintedAndStaysVisibleWithoutFocus) {
  TListView* view = MakeView(3);
  auto* other = new TListView(Form);
  other->SetParent(Form);
  other->SetBounds(250, 10, 100, 100);
  view->Items()[1]->SetSelected(true);
  view->SetFocus();
  const int y = RowMiddle(view, 1);
  // Left of the caption's text, inside its selection box.
  const int x = 63;
  EXPECT_EQ(Driver.Pixel(view, x, y), ColorToRGB(clHighlight));
  EXPECT_EQ(Driver.Pixel(view, x, RowMiddle(view, 0)), ColorToRGB(clWindow));
  // The rows after the selected one keep the window colour behind their text too.
  for (int dx = 0; dx < 30; ++dx) EXPECT_NE(Driver.Pixel(view, x + 2 + dx, RowMiddle(view, 2)), ColorToRGB(clHighlight));
  other->SetFocus();
  EXPECT_EQ(Driver.Pixel(view, x, y), ColorToRGB(clBtnFace));
}

}  // namespace
