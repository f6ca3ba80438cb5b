// In-place sub-items: in a menu their links open below their own row, by a click or by Left and
// Right; the link after them keeps a group line while they are expanded; a toolbar opens them as a
// sub-menu.
#include <gtest/gtest.h>

#include <vector>

#include "bars/BarInPlaceSubItem.h"
#include "bars/BarSubMenuControl.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

class InPlaceFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    ExtItemsFixture::SetUp();
    Menu = AddBar("Menu");
    Menu->SetIsMainMenu(true);
    Menu->SetDockingStyle(dsTop);
    File = Item<TBarSubItem>("File", "&File");
    Group = Item<TBarInPlaceSubItem>("Recent", "&Recent");
    Group->ItemLinks().AddItem(Button("One"));
    Group->ItemLinks().AddItem(Button("Two"));
    Group->OnAfterExpand = [this](TObject*, TBarItemLink*) { Events.push_back("expanded"); };
    Group->OnBeforeCollapse = [this](TObject*, TBarItemLink*) { Events.push_back("collapsing"); };
    File->ItemLinks().AddItem(Button("New"));
    File->ItemLinks().AddItem(Group);
    File->ItemLinks().AddItem(Button("Exit"));
    Menu->ItemLinks().AddItem(File);
    Menu->SetVisible(true);
    Driver.ProcessMessages();
  }

  void OpenFile() {
    ClickItem(Menu, 0);
    ASSERT_NE(File->ItemLinks().BarControl(), nullptr);
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> names;
    for (int i = 0; i < File->ItemLinks().CanVisibleItemCount(); ++i)
      names.push_back(File->ItemLinks().CanVisibleItems(i)->Item()->Name());
    return names;
  }
  TBarItemLink* RowLink(const std::string& name) {
    for (int i = 0; i < File->ItemLinks().CanVisibleItemCount(); ++i)
      if (File->ItemLinks().CanVisibleItems(i)->Item()->Name() == name)
        return File->ItemLinks().CanVisibleItems(i);
    return nullptr;
  }
  void ClickRow(const std::string& name) {
    TBarItemLink* link = RowLink(name);
    ASSERT_NE(link, nullptr) << name;
    const TRect r = link->ItemRect();
    Driver.Click(File->ItemLinks().BarControl(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Driver.ProcessMessages();
  }

  TBar* Menu = nullptr;
  TBarSubItem* File = nullptr;
  TBarInPlaceSubItem* Group = nullptr;
  std::vector<std::string> Events;
};

}  // namespace

TEST_F(InPlaceFixture, AClickOpensTheLinksBelowTheRowAndClosesThemAgain) {
  OpenFile();
  const std::vector<std::string> collapsed{"New", "Recent", "Exit"};
  const std::vector<std::string> expanded{"New", "Recent", "One", "Two", "Exit"};
  EXPECT_EQ(Rows(), collapsed);
  const int height = File->ItemLinks().BarControl()->Height();
  ClickRow("Recent");
  // The menu stays open and grows by the two rows.
  ASSERT_NE(File->ItemLinks().BarControl(), nullptr);
  EXPECT_TRUE(Group->Expanded());
  EXPECT_EQ(Rows(), expanded);
  EXPECT_GT(File->ItemLinks().BarControl()->Height(), height);
  // The header row is one pixel taller than a plain row and has no parentheses.
  EXPECT_EQ(RowLink("Recent")->ItemRect().Height(), RowLink("New")->ItemRect().Height() + 1);
  EXPECT_EQ(RowLink("Recent")->Control()->GetCaption(), "&Recent");
  ClickRow("Recent");
  EXPECT_FALSE(Group->Expanded());
  EXPECT_EQ(Rows(), collapsed);
  EXPECT_EQ(Events, (std::vector<std::string>{"expanded", "collapsing"}));
  // Closing the menu while expanded leaves the item's own links as they were.
  ClickRow("Recent");
  ASSERT_TRUE(Group->Expanded());
  if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
  Driver.ProcessMessages();
  EXPECT_EQ(File->ItemLinks().Count(), 3);
  EXPECT_EQ(Group->ItemLinks().Count(), 2);
  OpenFile();
  EXPECT_EQ(Rows(), expanded);
}

TEST_F(InPlaceFixture, LeftCollapsesAndRightExpandsTheSelectedRow) {
  OpenFile();
  TCustomBarControl* menu = File->ItemLinks().BarControl();
  menu->SetSelected(RowLink("Recent")->Control());
  ASSERT_EQ(GetActiveBarControl(), menu);
  ASSERT_TRUE(menu->MenuMode());
  const struct {
    std::uint16_t key;
    bool expanded;
  } steps[] = {{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_LEFT, false}, {VK_LEFT, false}, {VK_RIGHT, true}};
  for (const auto& step : steps) {
    Driver.PressKey(step.key);
    Driver.ProcessMessages();
    ASSERT_EQ(File->ItemLinks().BarControl(), menu) << "the menu closed";
    EXPECT_EQ(Group->Expanded(), step.expanded) << step.key;
    // The row stays selected in the menu laid out again.
    ASSERT_NE(RowLink("Recent"), nullptr);
    EXPECT_EQ(menu->SelectedControl(), RowLink("Recent")->Control()) << step.key;
  }
}

TEST_F(InPlaceFixture, TheFollowingLinkBeginsAGroupWhileExpanded) {
  Group->SetKeepBeginGroupWhileExpanded(true);
  OpenFile();
  TBarItemLink* exitLink = RowLink("Exit");
  ASSERT_NE(exitLink, nullptr);
  EXPECT_FALSE(exitLink->BeginGroup());
  ClickRow("Recent");
  EXPECT_TRUE(RowLink("Exit")->BeginGroup());
  // The first generated link does not begin a group: the header stands above it.
  EXPECT_FALSE(RowLink("One")->BeginGroup());
  ClickRow("Recent");
  EXPECT_FALSE(RowLink("Exit")->BeginGroup());
}

TEST_F(InPlaceFixture, OnAToolbarTheLinksOpenAsASubMenu) {
  TBar* bar = Toolbar("Tools", {Group});
  ClickItem(bar, 0);
  TCustomBarControl* sub = Group->ItemLinks().BarControl();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Group->ItemLinks().CanVisibleItemCount(), 2);
  EXPECT_FALSE(Group->Expanded());
}
