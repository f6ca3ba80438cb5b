// The window-menu item of a maximised MDI child on the frame's menu bar: added and removed with the
// child's state, its menu built from the child's window menu, a double click that closes the child.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/SystemMenuSubItem.h"
#include "platform/KeyCodes.h"
#include "platform/Registry.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/common/TestSupport.h"

namespace {

// An MDI frame whose menu bar holds File, and a child whose menu bar holds Graph.
class SystemMenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegistryStore();
    InitBars();
    Driver = std::make_unique<TTestDriver>();
    Frame = new TForm(Application);
    Frame->SetFormStyle(fsMDIForm);
    Frame->SetBounds(50, 50, 700, 500);
    FrameManager = new TBarManager(Frame);
    FrameManager->SetName("FrameBars");
    FrameManager->SetStyle(bmsEnhanced);
    Frame->AfterConstruction();
    FrameGuard = Frame;
    FrameMenu = FrameManager->Bars().Add();
    FrameMenu->SetCaption("Main");
    FrameMenu->SetIsMainMenu(true);
    FrameMenu->SetDockingStyle(dsTop);
    File = new TBarSubItem(Frame);
    File->SetCaption("&File");
    FrameMenu->ItemLinks().AddItem(File);
    FrameMenu->SetVisible(true);
    Application->SetMainForm(Frame);
    Frame->Show();
    Driver->ProcessMessages();

    Child = new TForm(Application);
    Child->SetFormStyle(fsMDIChild);
    Child->SetBounds(0, 0, 300, 200);
    auto* childManager = new TBarManager(Child);
    childManager->SetName("ChildBars");
    Child->AfterConstruction();
    ChildGuard = Child;
    TBar* childMenu = childManager->Bars().Add();
    childMenu->SetCaption("Child");
    childMenu->SetIsMainMenu(true);
    childMenu->SetDockingStyle(dsTop);
    auto* graph = new TBarSubItem(Child);
    graph->SetCaption("&Graph");
    childMenu->ItemLinks().AddItem(graph);
    childMenu->SetVisible(true);
    Child->Show();
    Driver->ProcessMessages();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    if (TForm* child = ChildGuard) child->Free();
    Application->SetMainForm(nullptr);
    if (TForm* frame = FrameGuard) frame->Free();
    Driver.reset();
  }

  void Maximize() {
    Child->SetWindowState(wsMaximized);
    Driver->ProcessMessages();
  }
  // The window-menu item at the start of the frame's menu bar, or nullptr.
  TSystemMenuSubItem* SystemItem() const {
    if (FrameMenu->ItemLinks().Count() == 0) return nullptr;
    return dynamic_cast<TSystemMenuSubItem*>(FrameMenu->ItemLinks().Items(0)->Item());
  }
  TPoint ItemPoint() {
    TBarItemLink* link = FrameMenu->ItemLinks().Items(0);
    const TRect r = link->ItemRect();
    return Driver->ScreenPoint(FrameMenu->Control(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  std::unique_ptr<TTestDriver> Driver;
  TForm* Frame = nullptr;
  TGuardedPtr<TForm> FrameGuard;
  TBarManager* FrameManager = nullptr;
  TBar* FrameMenu = nullptr;
  TBarSubItem* File = nullptr;
  TForm* Child = nullptr;
  TGuardedPtr<TForm> ChildGuard;
};

}  // namespace

TEST_F(SystemMenuFixture, TheWindowMenuFollowsTheStateOfTheWindow) {
  struct Case {
    TWindowState state;
    // Restore, Move, Size, Minimize, Maximize, Close: 1 enabled, 0 greyed.
    const char* enabled;
  } cases[] = {{wsNormal, "011111"}, {wsMaximized, "100101"}, {wsMinimized, "100011"}};
  const char* texts[] = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "", "&Close\tCtrl+F4"};
  for (const Case& c : cases) {
    Child->SetWindowState(c.state);
    Driver->ProcessMessages();
    const HMENU menu = GetSystemMenu(Child->Handle(), false);
    ASSERT_NE(menu, 0);
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    std::string enabled;
    for (int i = 0; i < 7; ++i) {
      TMenuItemInfo info;
      ASSERT_TRUE(GetMenuItemInfo(menu, i, info));
      EXPECT_EQ(info.Text, texts[i]) << i;
      EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, i == 5) << i;
      if (i != 5) enabled += (info.fState & MFS_GRAYED) ? '0' : '1';
    }
    EXPECT_EQ(enabled, c.enabled) << static_cast<int>(c.state);
    EXPECT_EQ(GetMenuDefaultItem(menu), static_cast<UINT>(SC_CLOSE));
  }
  // A window without a system menu has none; a window that went has none either.
  Frame->SetBorderIcons(0);
  EXPECT_EQ(GetSystemMenu(Frame->Handle(), false), 0);
  const HWND gone = Child->Handle();
  const HMENU menu = GetSystemMenu(gone, false);
  Child->Free();
  Driver->ProcessMessages();
  EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(SystemMenuFixture, AMaximisedChildPutsItsItemFirstUntilItIsRestoredOrGoes) {
  EXPECT_EQ(SystemItem(), nullptr);
  Maximize();
  ASSERT_NE(SystemItem(), nullptr);
  EXPECT_EQ(SystemItem()->ChildWindow(), Child->Handle());
  ASSERT_EQ(FrameMenu->ItemLinks().Count(), 3);
  EXPECT_EQ(FrameMenu->ItemLinks().Items(1)->Item(), File);
  // The item has the size of a small icon.
  EXPECT_EQ(FrameMenu->ItemLinks().Items(0)->ItemRect().Width(), GetSystemMetrics(SM_CXSMICON));
  Child->SetWindowState(wsNormal);
  Driver->ProcessMessages();
  EXPECT_EQ(SystemItem(), nullptr);
  ASSERT_EQ(FrameMenu->ItemLinks().Count(), 1);
  Maximize();
  ASSERT_NE(SystemItem(), nullptr);
  ASSERT_EQ(FrameMenu->ItemLinks().Count(), 3);
  Child->Free();
  Driver->ProcessMessages();
  EXPECT_EQ(SystemItem(), nullptr);
  EXPECT_EQ(FrameMenu->ItemLinks().Count(), 1);
}

// A child without a menu bar of its own (a document window) still puts its window menu first when
// maximised; Alt+- opens it with its first entry, Restore, selected.
TEST_F(SystemMenuFixture, AChildWithoutMenusOfItsOwnPutsItsItemFirstAndAltMinusOpensIt) {
  TGuardedPtr<TForm> plain = new TForm(Application);
  plain->SetFormStyle(fsMDIChild);
  plain->SetBounds(0, 0, 300, 200);
  plain->AfterConstruction();
  plain->Show();
  plain->SetWindowState(wsMaximized);
  Driver->ProcessMessages();
  ASSERT_NE(SystemItem(), nullptr);
  EXPECT_EQ(SystemItem()->ChildWindow(), plain->Handle());
  EXPECT_EQ(FrameMenu->ItemLinks().Count(), 2);
  // Alt+- drops the window menu down from the menu bar; Esc closes it, Enter restores the child.
  Driver->PressKey(VK_OEM_MINUS, {ssAlt});
  Driver->ProcessMessages();
  ASSERT_NE(GetActiveBarControl(), nullptr);
  EXPECT_EQ(SystemItem()->ItemLinks().Count(), 6);
  Driver->PressKey(VK_ESCAPE);
  Driver->PressKey(VK_ESCAPE);
  Driver->ProcessMessages();
  EXPECT_EQ(GetActiveBarControl(), nullptr);
  EXPECT_TRUE(IsZoomed(plain->Handle()));
  Driver->PressKey(VK_OEM_MINUS, {ssAlt});
  Driver->PressKey(VK_RETURN);
  Driver->ProcessMessages();
  EXPECT_FALSE(IsZoomed(plain->Handle()));
  EXPECT_EQ(SystemItem(), nullptr);
  EXPECT_EQ(GetActiveBarControl(), nullptr);
  plain->Free();
}

TEST_F(SystemMenuFixture, TheItemSelectedByTheKeysStandsOutAsTheOtherEntriesDo) {
  Maximize();
  ASSERT_NE(SystemItem(), nullptr);
  TBarControl* bar = FrameMenu->Control();
  const TRect item = FrameMenu->ItemLinks().Items(0)->ItemRect();
  const TRect file = FrameMenu->ItemLinks().Items(1)->ItemRect();
  // The top left corner of each entry: the face, or the light edge of a raised entry.
  auto corners = [&] {
    Driver->ProcessMessages();
    return std::make_pair(Driver->Pixel(bar, item.Left, item.Top), Driver->Pixel(bar, file.Left, file.Top));
  };
  const auto [faceItem, faceFile] = corners();
  // F10 selects the first entry, the window menu's item; Right the next one.
  Driver->PressKey(VK_F10);
  const auto [itemSelected, fileThen] = corners();
  EXPECT_NE(itemSelected, faceItem);
  EXPECT_EQ(fileThen, faceFile);
  Driver->PressKey(VK_RIGHT);
  const auto [itemThen, fileSelected] = corners();
  EXPECT_EQ(itemThen, faceItem);
  EXPECT_NE(fileSelected, faceFile);
  EXPECT_EQ(itemSelected, fileSelected);
  Driver->PressKey(VK_ESCAPE);
}

TEST_F(SystemMenuFixture, OpeningTheItemShowsTheWindowMenuAndAnEntrySendsItsCommand) {
  Maximize();
  ASSERT_NE(SystemItem(), nullptr);
  const TPoint point = ItemPoint();
  Driver->MouseMoveAt(point);
  Driver->MouseDownAt(point, mbLeft);
  Driver->MouseUpAt(point, mbLeft);
  Driver->ProcessMessages();
  TBarItemLinks& entries = SystemItem()->ItemLinks();
  struct Row {
    const char* caption;
    bool enabled;
    bool beginGroup;
  } rows[] = {{"&Restore", true, false},  {"&Move", false, false},     {"&Size", false, false},
              {"Mi&nimize", true, false}, {"Ma&ximize", false, false}, {"&Close", true, true}};
  ASSERT_EQ(entries.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    TBarItemLink* link = entries.Items(i);
    EXPECT_EQ(link->Item()->Caption(), rows[i].caption) << i;
    EXPECT_EQ(link->Item()->Enabled(), rows[i].enabled) << i;
    EXPECT_EQ(link->OwnBeginGroup(), rows[i].beginGroup) << i;
  }
  EXPECT_EQ(entries.Items(5)->Item()->ShortCut(), TextToShortCut("Ctrl+F4"));
  // The menu is open; Restore restores the child, which takes the item away.
  TBarItemLink* restore = entries.Items(0);
  ASSERT_NE(restore->Control(), nullptr);
  TCustomBarControl* menu = restore->GetBarControl();
  const TRect r = restore->ItemRect();
  const TPoint at = Driver->ScreenPoint(menu, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Driver->MouseMoveAt(at);
  Driver->MouseDownAt(at, mbLeft);
  Driver->MouseUpAt(at, mbLeft);
  Driver->ProcessMessages();
  EXPECT_FALSE(IsZoomed(Child->Handle()));
  EXPECT_EQ(SystemItem(), nullptr);
}

TEST_F(SystemMenuFixture, ADoubleClickRunsTheDefaultCommandAndClosesTheChild) {
  Child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  Maximize();
  ASSERT_NE(SystemItem(), nullptr);
  // The first press opens the window menu, the second closes the menus and the child.
  const TPoint client = FrameMenu->Control()->ScreenToClient(ItemPoint());
  Driver->DoubleClick(FrameMenu->Control(), client.X, client.Y);
  Driver->ProcessMessages();
  EXPECT_FALSE(ChildGuard);
  EXPECT_EQ(SystemItem(), nullptr);
  EXPECT_EQ(GetActiveBarControl(), nullptr);
}

TEST_F(SystemMenuFixture, TheItemIsNotShownWhileCustomizing) {
  Maximize();
  ASSERT_NE(SystemItem(), nullptr);
  TBarItemLinks& links = FrameMenu->ItemLinks();
  ASSERT_GT(links.CanVisibleItemCount(), 0);
  EXPECT_EQ(links.CanVisibleItems(0)->Item(), SystemItem());
  FrameManager->Customizing(true);
  Driver->ProcessMessages();
  ASSERT_GT(links.CanVisibleItemCount(), 0);
  EXPECT_NE(links.CanVisibleItems(0)->Item(), SystemItem());
  FrameManager->Customizing(false);
  Driver->ProcessMessages();
  ASSERT_GT(links.CanVisibleItemCount(), 0);
  EXPECT_EQ(links.CanVisibleItems(0)->Item(), SystemItem());
}

TEST_F(SystemMenuFixture, CopyingLinksIntoTheMenuBarKeepsTheItemFirst) {
  Maximize();
  TSystemMenuSubItem* item = SystemItem();
  ASSERT_NE(item, nullptr);
  auto* help = new TBarSubItem(Frame);
  help->SetCaption("&Help");
  TBarItemLinks layout(FrameManager, nullptr);
  layout.AddItem(help);
  layout.AddItem(File);
  FrameMenu->ItemLinks().Assign(&layout);
  TBarItemLinks& links = FrameMenu->ItemLinks();
  ASSERT_EQ(links.Count(), 3);
  EXPECT_EQ(links.Items(0)->Item(), item);
  EXPECT_EQ(links.Items(1)->Item(), help);
  EXPECT_EQ(links.Items(2)->Item(), File);
  // Restoring the child still takes it away.
  Child->SetWindowState(wsNormal);
  Driver->ProcessMessages();
  EXPECT_EQ(SystemItem(), nullptr);
}
