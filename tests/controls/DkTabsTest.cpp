// The tab strip: widths of tabs in the space there is.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controls/DkTabs.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"

namespace {

// Each case gives natural widths, the pixels there are and the expected widths and squeezed flags.
// A tab that fits the equal share keeps its width and leaves the candidates, and the rest share
// what is left. In the {10, 95, 300} case, 200 / 3 = 66 lets 10 fit; the other two then share 190,
// 95 each, so 95 fits too and 300 gets the last 95.
TEST(DkTabWidths, FittingTabsKeepTheirWidthAndLongOnesShareTheRest) {
  struct Case {
    std::vector<int> natural;
    int available;
    std::vector<int> widths;
    std::vector<bool> squeezed;
  };
  const Case cases[] = {
      {{40, 60, 200}, 200, {40, 60, 100}, {false, false, true}},
      // 40 fits the first share of 67; the other two share 161: 80 each, one pixel stays free.
      {{40, 200, 200}, 201, {40, 80, 80}, {false, true, true}},
      {{30, 30, 30}, 200, {30, 30, 30}, {false, false, false}},
      // Shares of 66 with 2 pixels over: the first squeezed tab gets one more, one pixel stays free.
      {{100, 100, 100}, 200, {67, 66, 66}, {true, true, true}},
      // A tab that fits only after others left the candidates.
      {{10, 95, 300}, 200, {10, 95, 95}, {false, false, true}},
      {{50}, 10, {10}, {true}},
      // Fewer pixels than tabs: no tab at all.
      {{8, 8, 8}, 2, {}, {false, false, false}},
      {{}, 200, {}, {}},
      {{8, 8, 8}, -5, {}, {false, false, false}},
  };
  // squeezed must come back with one flag per natural width even when no widths come back, as in
  // the cases with 2 and -5 pixels.
  for (const Case& c : cases) {
    std::vector<bool> squeezed;
    EXPECT_EQ(DkCalcTabWidths(c.natural, c.available, &squeezed), c.widths) << c.available;
    EXPECT_EQ(squeezed, c.squeezed) << c.available;
  }
}

}  // namespace

namespace {

// A shown form with a tab strip of 300 x 60 at (10, 10) holding the captions.
class DkTabs : public ::testing::Test {
 protected:
  // The white colour set here is what the first test expects the active tab to be painted with.
  // The strip is owned and parented by the form.
  void SetUp() override {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBounds(100, 100, 400, 300);
    Tabs = new TDkTabs(Form);
    Tabs->SetParent(Form);
    Tabs->SetBounds(10, 10, 300, 60);
    Tabs->SetColor(clWhite);
    Form->Show();
  }
  // The captions are handed over as one list, replacing any before; the tests expect tab 0 to be
  // active right after.
  void SetCaptions(std::initializer_list<const char*> captions) {
    TStringList list;
    for (const char* caption : captions) list.Add(caption);
    Tabs->SetTabs(list);
  }
  // The middle of a tab.
  TPoint TabPoint(int index) {
    // The middle is an integer average, so it lies inside the tab only while its rectangle is not
    // empty.
    const TRect r = Tabs->GetTabRect(index);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  // The driver sends mouse and key input, pumps messages, moves the clock and reads back painted
  // pixels.
  TTestDriver Driver;
  TForm* Form = nullptr;
  TDkTabs* Tabs = nullptr;
};

TEST_F(DkTabs, AStripNarrowerThanItsTabCountDrawsNoTabs) {
  SetCaptions({"One", "Two", "Three"});
  Driver.ProcessMessages();
  // The active tab is painted with the control's own colour (beside its caption), the others not.
  const TRect active = Tabs->GetTabRect(0);
  const TRect other = Tabs->GetTabRect(1);
  const int y = (active.Top + active.Bottom) / 2;
  EXPECT_EQ(ColorToRGB(Driver.Pixel(Tabs, active.Left + 3, y)), ColorToRGB(clWhite));
  EXPECT_EQ(ColorToRGB(Driver.Pixel(Tabs, other.Left + 3, y)), ColorToRGB(Tabs->BackColor()));
  const TRect row = Tabs->TabRow();
  // Three tabs with only 2 pixels between the margins is the "fewer pixels than tabs" case of the
  // width rule, so no tab gets a width.
  Tabs->SetWidth(Tabs->LeftMargin() + Tabs->RightMargin() + 2);
  Driver.ProcessMessages();
  EXPECT_TRUE(Tabs->CalcTabWidths().empty());
  EXPECT_TRUE(Tabs->GetTabRect(0).IsEmpty());
  // Every pixel along the row, up to the last column but one, must show the background, so nothing
  // of a tab is drawn.
  for (int x = row.Left; x < Tabs->ClientWidth() - 1; ++x)
    EXPECT_EQ(ColorToRGB(Driver.Pixel(Tabs, x, row.Top + 3)), ColorToRGB(Tabs->BackColor())) << x;
  EXPECT_EQ(Tabs->IndexOfTabAt(Point(row.Left + 1, row.Top + 3)), -1);
}

// Inserting at 0 moves the active index from 1 to 2 so it still names "Two". Deleting it leaves
// Zero, One, Late, Three with index 1 active, and that counts as a change and fires a click;
// deleting "Late" after it does not.
TEST_F(DkTabs, TheActiveTabFollowsInsertionsAndDeletions) {
  SetCaptions({"One", "Two", "Three"});
  int clicks = 0;
  Tabs->OnClick = [&](TObject*) { ++clicks; };
  Tabs->SetTabIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Tabs->Text(), "Two");
  Tabs->Tabs().Insert(0, "Zero");
  EXPECT_EQ(Tabs->TabIndex(), 2);
  EXPECT_EQ(Tabs->Tabs().Strings(Tabs->TabIndex()), "Two");
  Tabs->Tabs().Insert(3, "Late");
  EXPECT_EQ(Tabs->TabIndex(), 2);
  EXPECT_EQ(clicks, 1) << "no click while the same tab stays active";
  Tabs->Tabs().Delete(2);  // the active one
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(Tabs->Tabs().Strings(1), "One");
  Tabs->Tabs().Delete(3);
  EXPECT_EQ(clicks, 2);
  Tabs->Tabs().Clear();
  EXPECT_EQ(Tabs->TabIndex(), -1);
}

// Indexes outside the tabs throw EStringListError and leave tab 0 active; -1 is taken and means no
// active tab.
TEST_F(DkTabs, NoIndexOutsideTheTabsIsTaken) {
  SetCaptions({"One", "Two"});
  for (int index : {-2, 2, 100}) {
    EXPECT_THROW(Tabs->SetTabIndex(index), EStringListError) << index;
    EXPECT_EQ(Tabs->TabIndex(), 0);
  }
  Tabs->SetTabIndex(-1);
  EXPECT_EQ(Tabs->TabIndex(), -1);
}

TEST_F(DkTabs, ARefusedChangeKeepsTheActiveTab) {
  SetCaptions({"One", "Two", "Three"});
  std::vector<int> asked;
  // OnChanging gets the target index before the switch; clearing allow refuses only tab 2, so the
  // first click keeps tab 0.
  Tabs->OnChanging = [&](TObject*, int index, bool& allow) {
    asked.push_back(index);
    allow = index != 2;
  };
  Driver.Click(Tabs, TabPoint(2).X, TabPoint(2).Y);
  EXPECT_EQ(Tabs->TabIndex(), 0);
  Driver.AdvanceTime(1000);
  Driver.Click(Tabs, TabPoint(1).X, TabPoint(1).Y);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(asked, (std::vector<int>{2, 1}));
}

// With AutoMove, a move over the neighbour while the button is held swaps the two tabs at once.
// The active index follows the moved caption, and OnMoved reports (1, 0).
TEST_F(DkTabs, DraggingTheActiveTabSwapsItWithItsNeighbourAndLeavingTheStripReportsTheDrag) {
  SetCaptions({"One", "Two", "Three"});
  Tabs->SetAutoMove(true);
  std::vector<std::pair<int, int>> moves;
  int drags = 0;
  Tabs->OnMoved = [&](TObject*, int oldIndex, int newIndex) { moves.emplace_back(oldIndex, newIndex); };
  Tabs->OnTabDrag = [&](TObject*) { ++drags; };
  const TPoint first = TabPoint(0);
  const TPoint second = TabPoint(1);
  Driver.MouseDown(Tabs, mbLeft, first.X, first.Y);
  Driver.MouseMove(Tabs, second.X, second.Y);
  EXPECT_EQ(Tabs->Tabs().Text(), "Two\r\nOne\r\nThree\r\n");
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(Tabs->Tabs().Strings(Tabs->TabIndex()), "One");
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(drags, 0);
  // Each move above the strip with the button held reports one drag; after the button is released,
  // moves report none.
  Driver.MouseMove(Tabs, second.X, -20);
  Driver.MouseMove(Tabs, second.X, -30);
  EXPECT_EQ(drags, 2);
  Driver.MouseUp(Tabs, mbLeft, second.X, -30);
  Driver.MouseMove(Tabs, second.X, -40);
  EXPECT_EQ(drags, 2);
}

// The inner control fills the strip's client area, so its bounds show the room left by the tab
// row: 60 - TabHeight - 2 high at the top with tabs at the bottom, the whole 60 when hidden, and
// shifted down by the same amount with tabs on top.
TEST_F(DkTabs, HidingTheStripGivesItsHeightBackToTheClientArea) {
  auto* inside = new TDkTabs(Form);
  inside->SetParent(Tabs);
  inside->SetAlign(alClient);
  SetCaptions({"One"});
  Tabs->SetOrientation(toBottom);
  EXPECT_EQ(inside->BoundsRect(), Rect(0, 0, 300, 60 - Tabs->TabHeight() - 2));
  Tabs->SetTabHidden(true);
  EXPECT_EQ(inside->BoundsRect(), Rect(0, 0, 300, 60));
  Tabs->SetTabHidden(false);
  Tabs->SetOrientation(toTop);
  EXPECT_EQ(inside->BoundsRect(), Rect(0, Tabs->TabHeight() + 2, 300, 60));
}

TEST_F(DkTabs, AnAcceleratorKeyActivatesItsTab) {
  SetCaptions({"&One", "T&wo", "Th&ree"});
  // The character after '&' is the key: 'r' picks "Th&ree" and Perform returns 1, while 'x'
  // matches none, returns 0 and keeps tab 2.
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'r'), 1);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_EQ(Tabs->TabIndex(), 2);
}

}  // namespace

namespace {

// Both captions are equal and only tab 1 gets an image, so the width difference is the image's 16
// pixels. The 40-pixel image raises TabHeight to 40 + 3. Freeing the list clears Images and gives
// back the text height.
TEST_F(DkTabs, TabImagesWidenTheirTabsAndRaiseTheStrip) {
  const int textHeight = Tabs->TabHeight();
  auto* images = new TImageList(Form);
  images->SetSize(16, 40);
  TBitmap picture;
  picture.SetSize(16, 40);
  picture.Canvas().Brush().SetColor(clRed);
  picture.Canvas().FillRect(Rect(0, 0, 16, 40));
  images->Add(picture, nullptr);
  SetCaptions({"Same", "Same"});
  Tabs->OnGetImageIndex = [](TObject*, int tab, int& image) { image = tab == 1 ? 0 : -1; };
  Tabs->SetImages(images);
  EXPECT_EQ(Tabs->TabHeight(), 40 + 3);
  const std::vector<int> widths = Tabs->CalcTabWidths();
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths[1] - widths[0], 16);
  Driver.ProcessMessages();
  const TRect tab = Tabs->GetTabRect(1);
  const int imageLeft = tab.Left + Tabs->TabMargin() + 2 - 2;
  EXPECT_EQ(ColorToRGB(Driver.Pixel(Tabs, imageLeft + 5, tab.Top + 5)), ColorToRGB(clRed));
  images->Free();
  EXPECT_EQ(Tabs->Images(), nullptr);
  EXPECT_EQ(Tabs->TabHeight(), textHeight);
}

}  // namespace
