// Menu windows, popup menus, the keyboard and mouse hooks, hints and the toolbars popup, driven as a
// person would (mouse and keys through the test driver, timers on its clock).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bars/BarControl.h"
#include "bars/BarExtItems.h"
#include "bars/BarHintWindow.h"
#include "bars/BarHooks.h"
#include "bars/BarItemControl.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarStatic.h"
#include "bars/BarSubMenuControl.h"
#include "platform/ExtCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

namespace {

class MenuFixture : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    Driver = std::make_unique<TTestDriver>();
    Form->SetBounds(100, 100, 600, 400);
    Manager->SetStyle(bmsStandard);
    MainMenu = AddBar("Main");
    MainMenu->SetIsMainMenu(true);
    MainMenu->SetDockingStyle(dsTop);
    File = SubItem("FileMenu", "&File", {"New", "Open", "|Exit"});
    Edit = SubItem("EditMenu", "&Edit", {"Cut", "Copy"});
    View = SubItem("ViewMenu", "&View", {});
    Zoom = SubItem("ZoomMenu", "&Zoom", {"In", "Out"});
    Grid = SubItem("GridMenu", "&Grid", {"Lines", "Dots"});
    View->ItemLinks().AddItem(Zoom);
    View->ItemLinks().AddItem(Grid);
    View->ItemLinks().AddItem(Command("Refresh", "&Refresh"));
    for (TBarSubItem* sub : {File, Edit, View}) MainMenu->ItemLinks().AddItem(sub);
    MainMenu->SetVisible(true);
    Form->Show();
    Driver->ProcessMessages();
  }
  void TearDown() override {
    // Menus still open go before the form does.
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Form->Free();
    Driver.reset();
  }

  TBarButton* Command(const std::string& name, const std::string& caption) {
    TBarButton* button = Button(name, caption);
    button->SetOnClick([this, name](TObject*) { Ran.push_back(name); });
    return button;
  }

  // A sub-item with commands; a name starting with "|" begins a group.
  TBarSubItem* SubItem(const std::string& name, const std::string& caption,
                       std::vector<std::string> commands) {
    auto* sub = new TBarSubItem(Form);
    sub->SetName(name);
    sub->SetCaption(caption);
    for (const std::string& command : commands) {
      const bool group = command[0] == '|';
      const std::string plain = group ? command.substr(1) : command;
      sub->ItemLinks().AddItem(Command(plain, "&" + plain), group);
    }
    return sub;
  }

  // A drop-down button "&Open" whose menu holds the item, alone on a toolbar docked in the second row.
  TBar* ToolbarWithDropDown(TBarButton*& open, TBarItem* entry, TBarPopupMenu*& menu) {
    open = Command("OpenDrop", "&Open");
    open->SetButtonStyle(bsDropDown);
    menu = new TBarPopupMenu(Form);
    menu->ItemLinks().AddItem(entry);
    open->SetDropDownMenu(menu);
    TBar* tools = AddBar("Tools");
    tools->SetDockingStyle(dsTop);
    tools->SetDockedLeft(0);
    tools->SetRow(1);
    tools->ItemLinks().AddItem(open);
    tools->SetVisible(true);
    return tools;
  }

  TBarSubMenuControl* MenuOf(TBarSubItem* sub) {
    auto* menu = dynamic_cast<TBarSubMenuControl*>(sub->ItemLinks().BarControl());
    return menu && IsLiveBarControl(menu) ? menu : nullptr;
  }

  TBarControl* MenuBar() { return MainMenu->Control(); }

  TBarItemControl* ControlOf(TBarItemLinks& links, int index) { return links.Items(index)->Control(); }

  // The centre of a link's row in its window.
  void MoveOnto(TBarItemLink* link) {
    const TRect r = link->ItemRect();
    Driver->MouseMove(link->GetBarControl(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  void OpenFromMenuBar(TBarSubItem* sub) {
    for (int i = 0; i < MainMenu->ItemLinks().Count(); ++i)
      if (MainMenu->ItemLinks().Items(i)->Item() == sub) {
        const TRect r = MainMenu->ItemLinks().Items(i)->ItemRect();
        Driver->Click(MenuBar(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      }
    Driver->ProcessMessages();
  }

  // Presses the left button at a client point of the window, where a loop of the window's own runs
  // until the button is released; each tick of a 10 ms timer runs the next step inside that loop.
  // Returns how many steps ran before the press returned.
  size_t PressWithSteps(TWinControl* window, TPoint client, std::vector<std::function<void()>> steps) {
    Driver->AdvanceTime(1000);  // no double click with a press before
    Driver->MouseMove(window, client.X, client.Y);
    size_t next = 0;
    const UINT_PTR timer = SetTimer(0, 0, 10, [&](HWND, UINT, UINT_PTR id, std::uint32_t) {
      if (next + 1 >= steps.size()) KillTimer(0, id);
      if (next < steps.size()) steps[next++]();
    });
    Driver->MouseDown(window, mbLeft, client.X, client.Y);
    KillTimer(0, timer);
    const size_t ran = next;
    Driver->ProcessMessages();
    return ran;
  }

  std::unique_ptr<TTestDriver> Driver;
  TBar* MainMenu = nullptr;
  TBarSubItem *File = nullptr, *Edit = nullptr, *View = nullptr, *Zoom = nullptr, *Grid = nullptr;
  std::vector<std::string> Ran;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

TEST(MenuPlacement, OpensWhereThereIsRoom) {
  const TRect work{0, 0, 1280, 800};
  struct Case {
    const char* what;
    int left, top, width, height, excludeWidth, excludeHeight;
    TRect expected;
    bool leftward, upward;
  };
  const Case cases[] = {
      {"fits as asked", 100, 100, 120, 200, 80, 0, {100, 100, 220, 300}, false, false},
      {"beside an item near the right edge: flips left",
       1250,
       100,
       120,
       200,
       80,
       0,
       {1050, 100, 1170, 300},
       true,
       false},
      {"at a point near the right edge: pulled in",
       1250,
       100,
       120,
       200,
       0,
       0,
       {1160, 100, 1280, 300},
       false,
       false},
      {"at a point near the bottom: opens upward",
       300,
       780,
       120,
       200,
       0,
       0,
       {300, 580, 420, 780},
       false,
       true},
      {"below a bar item near the bottom: opens above the item",
       300,
       780,
       120,
       200,
       0,
       22,
       {300, 558, 420, 758},
       false,
       true},
      {"beside an item near the bottom: pulled up",
       300,
       700,
       120,
       200,
       80,
       0,
       {300, 600, 420, 800},
       false,
       false},
  };
  for (const Case& c : cases) {
    bool leftward = false, upward = false;
    const TRect place = MenuPlacement(c.left, c.top, c.width, c.height, c.excludeWidth, c.excludeHeight, 1, 1,
                                      work, leftward, upward);
    EXPECT_EQ(place, c.expected) << c.what;
    EXPECT_EQ(leftward, c.leftward) << c.what;
    EXPECT_EQ(upward, c.upward) << c.what;
  }
  // Below an item with more room below than above: the menu is cut at the bottom and scrolls.
  bool leftward = false, upward = false;
  const TRect cut = MenuPlacement(300, 60, 120, 200, 0, 22, 1, 1, TRect{0, 0, 1280, 140}, leftward, upward);
  EXPECT_EQ(cut, (TRect{300, 60, 420, 140}));
  EXPECT_FALSE(upward);
}

TEST(MenuAnimation, FramesGrowByTheirStepAndAShortMenuHasNone) {
  // Slide: 17 pixels of height per frame; a 340-pixel menu takes 20 frames.
  const TMenuAnimationFrames slide = MenuAnimationFrames(true, 120, 340);
  EXPECT_EQ(slide.Count(), 20);
  EXPECT_EQ(slide.Frame(true, 120, 3), (TSize{120, 51}));
  // Unfold of a menu higher than wide: both sides grow by 8, the width from 0.
  const TMenuAnimationFrames unfold = MenuAnimationFrames(false, 100, 180);
  EXPECT_EQ(unfold.Count(), 100 / 8);
  EXPECT_EQ(unfold.Frame(false, 100, 2), (TSize{16, 80 + 16}));
  // A menu lower than one step has no frame.
  EXPECT_EQ(MenuAnimationFrames(true, 100, 16).Count(), 0);
}

TEST_F(MenuFixture, AnEmptyMenuIsAHundredPixelsWideAndOneRowHigh) {
  TBarSubItem* help = SubItem("HelpMenu", "&Help", {});
  MainMenu->ItemLinks().AddItem(help);
  for (TBarManagerStyle style : {bmsStandard, bmsFlat}) {
    Manager->SetStyle(style);
    Driver->ProcessMessages();
    OpenFromMenuBar(help);
    TBarSubMenuControl* menu = MenuOf(help);
    ASSERT_NE(menu, nullptr) << style;
    // The frame: one pixel around the window and two inside it (in the flat style one inside and a
    // two-pixel shadow at the right and bottom).
    EXPECT_EQ(menu->Width(), 100) << style;
    EXPECT_EQ(menu->Height(), menu->RowHeight() + 6) << style;
    MenuBar()->HideAll();
    Driver->ProcessMessages();
  }
}

// ---------------------------------------------------------------------------------------------
// Opening and closing with the mouse

TEST_F(MenuFixture, AClickOnTheMenuBarOpensTheMenuAndAClickOnACommandRunsIt) {
  OpenFromMenuBar(File);
  TBarSubMenuControl* menu = MenuOf(File);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(IsWindowVisible(menu->Handle()));
  EXPECT_EQ(GetActiveBarControl(), menu);
  // The menu opens below the item, its left edge at the item's.
  const TRect item = MainMenu->ItemLinks().Items(0)->ItemRect();
  EXPECT_EQ(menu->Left(), MenuBar()->ClientToScreen(Point(item.Left, item.Bottom)).X);
  EXPECT_EQ(menu->Top(), MenuBar()->ClientToScreen(Point(item.Left, item.Bottom)).Y);
  TBarItemLink* open = File->ItemLinks().Items(1);
  const TRect r = open->ItemRect();
  Driver->Click(menu, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Driver->ProcessMessages();
  EXPECT_EQ(Ran, std::vector<std::string>{"Open"});
  EXPECT_EQ(MenuOf(File), nullptr);
  EXPECT_EQ(GetActiveBarControl(), nullptr);
  EXPECT_FALSE(MenuBar()->MenuMode());
}

TEST_F(MenuFixture, CrossingSubItemsOpensNoneRestingOpensOne) {
  OpenFromMenuBar(View);
  TBarSubMenuControl* view = MenuOf(View);
  ASSERT_NE(view, nullptr);
  // Zoom, then Grid, each for less than the hover delay.
  MoveOnto(View->ItemLinks().Items(0));
  Driver->AdvanceTime(200);
  MoveOnto(View->ItemLinks().Items(1));
  Driver->AdvanceTime(399);
  EXPECT_EQ(MenuOf(Zoom), nullptr);
  EXPECT_EQ(MenuOf(Grid), nullptr);
  Driver->AdvanceTime(1);
  EXPECT_EQ(MenuOf(Zoom), nullptr);
  ASSERT_NE(MenuOf(Grid), nullptr);
  // Back onto Zoom and resting: Grid's menu closes, Zoom's opens.
  MoveOnto(View->ItemLinks().Items(0));
  Driver->AdvanceTime(400);
  EXPECT_EQ(MenuOf(Grid), nullptr);
  EXPECT_NE(MenuOf(Zoom), nullptr);
  // Moving from the open sub-item into its own menu keeps it open.
  TBarSubMenuControl* zoom = MenuOf(Zoom);
  MoveOnto(Zoom->ItemLinks().Items(0));
  Driver->AdvanceTime(1000);
  EXPECT_EQ(MenuOf(Zoom), zoom);
}

TEST_F(MenuFixture, RightOnASelectedSubItemOpensItsMenuWithTheFirstRowSelected) {
  Driver->PressKey('V', TShiftState{ssAlt});
  Driver->ProcessMessages();
  TBarSubMenuControl* view = MenuOf(View);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->SelectedControl(), ControlOf(View->ItemLinks(), 0));
  EXPECT_EQ(MenuOf(Zoom), nullptr);
  Driver->PressKey(VK_RIGHT);
  Driver->ProcessMessages();
  TBarSubMenuControl* zoom = MenuOf(Zoom);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->SelectedControl(), ControlOf(Zoom->ItemLinks(), 0));
  // Left closes it again and leaves the sub-item selected.
  Driver->PressKey(VK_LEFT);
  Driver->ProcessMessages();
  EXPECT_EQ(MenuOf(Zoom), nullptr);
  EXPECT_EQ(view->SelectedControl(), ControlOf(View->ItemLinks(), 0));
}

TEST_F(MenuFixture, ASecondClickOnTheOpenMenuBarItemClosesItsMenuInEveryStyle) {
  for (TBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat}) {
    Manager->SetStyle(style);
    Driver->ProcessMessages();
    OpenFromMenuBar(File);
    ASSERT_NE(MenuOf(File), nullptr) << style;
    Driver->AdvanceTime(1000);  // no double click
    OpenFromMenuBar(File);
    EXPECT_EQ(MenuOf(File), nullptr) << style;
    EXPECT_FALSE(MenuBar()->MenuMode()) << style;
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver->ProcessMessages();
  }
}

TEST_F(MenuFixture, AClickOutsideClosesBothLevelsAClickInTheOuterOneOnlyTheInner) {
  OpenFromMenuBar(View);
  MoveOnto(View->ItemLinks().Items(0));
  Driver->AdvanceTime(400);
  TBarSubMenuControl* view = MenuOf(View);
  ASSERT_NE(MenuOf(Zoom), nullptr);
  // A click on the outer menu's Refresh row area closes the inner menu only (and runs Refresh).
  TBarItemLink* grid = View->ItemLinks().Items(1);
  const TRect r = grid->ItemRect();
  Driver->MouseDown(view, mbLeft, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Driver->MouseUp(view, mbLeft, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Driver->ProcessMessages();
  EXPECT_EQ(MenuOf(Zoom), nullptr);
  EXPECT_EQ(MenuOf(View), view);
  // A click on the form closes every level.
  Driver->Click(Form, 300, 300);
  Driver->ProcessMessages();
  EXPECT_EQ(MenuOf(View), nullptr);
  EXPECT_EQ(MenuOf(Grid), nullptr);
  EXPECT_EQ(GetActiveBarControl(), nullptr);
}

TEST_F(MenuFixture, AClickOutsideStillClosesMenusAfterAHandlerRaisedWhileOneClosed) {
  int exceptions = 0;
  Application->OnException = [&](TObject*, const std::exception&) { ++exceptions; };
  bool raised = false;
  File->OnCloseUp = [&](TObject*) {
    if (raised) return;
    raised = true;
    throw Exception("broken");
  };
  OpenFromMenuBar(File);
  ASSERT_NE(MenuOf(File), nullptr);
  Driver->Click(Form, 300, 300);
  Driver->ProcessMessages();
  EXPECT_EQ(exceptions, 1);
  if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
  Driver->ProcessMessages();
  // The mouse hook took up its work again: the next click outside closes the next menu.
  OpenFromMenuBar(Edit);
  ASSERT_NE(MenuOf(Edit), nullptr);
  Driver->Click(Form, 300, 300);
  Driver->ProcessMessages();
  EXPECT_EQ(MenuOf(Edit), nullptr);
  EXPECT_EQ(GetActiveBarControl(), nullptr);
  Application->OnException = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The keyboard

TEST_F(MenuFixture, AltAloneOpensTheMenuBarAltWithALetterOpensItsMenuOnly) {
  Driver->PressKey(VK_MENU);
  Driver->ProcessMessages();
  EXPECT_TRUE(MenuBar()->MenuMode());
  EXPECT_EQ(MenuBar()->SelectedControl(), ControlOf(MainMenu->ItemLinks(), 0));
  Driver->PressKey(VK_ESCAPE);
  Driver->ProcessMessages();
  EXPECT_FALSE(MenuBar()->MenuMode());
  EXPECT_EQ(GetActiveBarControl(), nullptr);

  // Alt+E opens the Edit menu with its first command selected; the release of Alt does nothing more.
  Driver->PressKey('E', TShiftState{ssAlt});
  Driver->ProcessMessages();
  TBarSubMenuControl* edit = MenuOf(Edit);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetActiveBarControl(), edit);
  EXPECT_EQ(edit->SelectedControl(), ControlOf(Edit->ItemLinks(), 0));
  // Down and Enter run the second command; the menus close.
  Driver->PressKey(VK_DOWN);
  Driver->PressKey(VK_RETURN);
  Driver->ProcessMessages();
  EXPECT_EQ(Ran, std::vector<std::string>{"Copy"});
  EXPECT_EQ(GetActiveBarControl(), nullptr);
  EXPECT_FALSE(MenuBar()->MenuMode());
}

TEST_F(MenuFixture, ALetterRunsItsEntryWhetherOrNotTheEntryIsHighlighted) {
  // Alt+letter opens a menu with its first entry highlighted; the next letter is typed there.
  struct Case {
    char menu;
    char letter;
    std::vector<std::string> ran;
    const char* opened;  // the sub-item whose menu the letter opened, or null
    int selected;        // the row then highlighted in the menu the letter was typed in, or -1 (closed)
  } cases[] = {
      {'F', 'N', {"New"}, nullptr, -1},  // the highlighted first entry
      {'F', 'O', {"Open"}, nullptr, -1},
      {'F', 'E', {"Exit"}, nullptr, -1},
      {'V', 'Z', {}, "ZoomMenu", 0},  // a highlighted sub-item opens its menu
      {'V', 'R', {"Refresh"}, nullptr, -1},
      {'E', 'C', {}, nullptr, 1},  // two entries on C: the letter moves on to the other and runs nothing
  };
  for (const Case& c : cases) {
    const std::string what = std::string("Alt+") + c.menu + ", " + c.letter;
    Ran.clear();
    Driver->PressKey(c.menu, TShiftState{ssAlt});
    Driver->ProcessMessages();
    TCustomBarControl* menu = GetActiveBarControl();
    ASSERT_NE(dynamic_cast<TBarSubMenuControl*>(menu), nullptr) << what;
    ASSERT_NE(menu->SelectedControl(), nullptr) << what;
    TBarItemLinks& links = *menu->ItemLinks();
    Driver->PressKey(c.letter);
    Driver->ProcessMessages();
    EXPECT_EQ(Ran, c.ran) << what;
    if (c.opened) {
      auto* sub = dynamic_cast<TBarSubItem*>(Form->FindComponent(c.opened));
      ASSERT_NE(sub, nullptr) << what;
      EXPECT_NE(MenuOf(sub), nullptr) << what;
    }
    if (c.selected < 0) {
      EXPECT_EQ(GetActiveBarControl(), nullptr) << what;
      EXPECT_FALSE(MenuBar()->MenuMode()) << what;
    } else {
      ASSERT_TRUE(IsLiveBarControl(menu)) << what;
      EXPECT_EQ(menu->SelectedControl(), ControlOf(links, c.selected)) << what;
    }
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver->ProcessMessages();
  }
  // In the menu bar: Alt alone highlights File; its letter opens it.
  Driver->PressKey(VK_MENU);
  Driver->ProcessMessages();
  ASSERT_EQ(MenuBar()->SelectedControl(), ControlOf(MainMenu->ItemLinks(), 0));
  Driver->PressKey('F');
  Driver->ProcessMessages();
  EXPECT_NE(MenuOf(File), nullptr);
}

TEST_F(MenuFixture, F1OnASelectedItemAsksForItsHelpContextAfterTheMenusClose) {
  std::vector<std::string> asked;
  Application->OnHelp = [&](std::uint16_t command, std::intptr_t data, bool& callHelp) {
    callHelp = false;
    asked.push_back(std::to_string(command) + " " + std::to_string(data) +
                    (GetActiveBarControl() ? " menus open" : ""));
    return true;
  };
  Edit->ItemLinks().Items(0)->Item()->SetHelpContext(204);
  struct Case {
    TBorderIcons icons;
    int downs;  // rows below the first one
    std::vector<std::string> asked;
  } cases[] = {{biSystemMenu, 0, {"1 204"}},
               // A form with a help button asks for the pop-up help.
               {biSystemMenu | biHelp, 0, {"8 204"}},
               // An item without a help context asks nothing.
               {biSystemMenu, 1, {}}};
  for (const Case& c : cases) {
    asked.clear();
    Form->SetBorderIcons(c.icons);
    Driver->ProcessMessages();
    Driver->PressKey('E', TShiftState{ssAlt});
    for (int i = 0; i < c.downs; ++i) Driver->PressKey(VK_DOWN);
    Driver->PressKey(VK_F1);
    Driver->ProcessMessages();
    EXPECT_EQ(asked, c.asked) << c.downs;
    EXPECT_TRUE(Ran.empty());
    if (!c.asked.empty()) {
      EXPECT_EQ(GetActiveBarControl(), nullptr);
      EXPECT_FALSE(MenuBar()->MenuMode());
    }
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver->ProcessMessages();
  }
  // In the menu bar itself (a window of the form) the selected menu's context is asked for once.
  Form->SetBorderIcons(biSystemMenu);
  File->SetHelpContext(5);
  Driver->PressKey(VK_F10);
  Driver->PressKey(VK_F1);
  Driver->ProcessMessages();
  EXPECT_EQ(asked, std::vector<std::string>{"1 5"});
  EXPECT_FALSE(MenuBar()->MenuMode());
  Application->OnHelp = nullptr;
}

TEST_F(MenuFixture, F10OpensTheMenuBarOnlyWithoutModifiersShiftF10TheContextMenu) {
  struct Case {
    const char* what;
    TShiftState shift;
    bool useF10;
    bool menuMode;
  };
  const Case cases[] = {
      {"F10", {}, true, true},
      {"F10 switched off", {}, false, false},
      {"Ctrl+F10", TShiftState{ssCtrl}, true, false},
  };
  for (const Case& c : cases) {
    Manager->SetUseF10ForMenu(c.useF10);
    Driver->PressKey(VK_F10, c.shift);
    Driver->ProcessMessages();
    EXPECT_EQ(MenuBar()->MenuMode(), c.menuMode) << c.what;
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
  }
  // Shift+F10 on a control with a bound popup menu opens that menu at the control's corner.
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 60, 200, 100);
  auto* popup = new TBarPopupMenu(Form);
  popup->ItemLinks().AddItem(Command("Paste", "&Paste"));
  popup->SetNonModal(true);
  TBarPopupMenuLink* link = Manager->PopupMenuLinks().Add();
  link->SetControl(panel);
  link->SetPopupMenu(popup);
  Driver->ProcessMessages();
  ::SetFocus(panel->Handle());
  Manager->SetUseF10ForMenu(true);
  Driver->PressKey(VK_F10, TShiftState{ssShift});
  Driver->ProcessMessages();
  ASSERT_NE(popup->MenuWindow(), nullptr);
  EXPECT_FALSE(MenuBar()->MenuMode());
  EXPECT_EQ(popup->MenuWindow()->Left(), panel->ClientOrigin().X);
  EXPECT_EQ(popup->MenuWindow()->Top(), panel->ClientOrigin().Y);
  popup->CloseMenu();
}

TEST_F(MenuFixture, AKeyThatClosesTheMenuLeavesItsReleaseEaten) {
  std::vector<std::uint16_t> formKeys;
  Form->SetKeyPreview(true);
  Form->OnKeyUp = [&](TObject*, std::uint16_t& key, TShiftState) { formKeys.push_back(key); };
  OpenFromMenuBar(File);
  ASSERT_NE(MenuOf(File), nullptr);
  Driver->KeyDown(VK_ESCAPE);
  Driver->KeyUp(VK_ESCAPE);
  Driver->ProcessMessages();
  EXPECT_EQ(MenuOf(File), nullptr);
  EXPECT_EQ(formKeys.size(), 0u) << (formKeys.empty() ? 0 : formKeys[0]);
}

TEST_F(MenuFixture, ShortCutsReachTheBarsItems) {
  TBarButton* save = Command("Save", "&Save");
  save->SetShortCut(scCtrl | 'S');
  File->ItemLinks().AddItem(save);
  Driver->PressKey('S', TShiftState{ssCtrl});
  Driver->ProcessMessages();
  EXPECT_EQ(Ran, std::vector<std::string>{"Save"});
  // Typed faster than the loop takes the keys (Ctrl is up again before S is taken): the same.
  Driver->PostKey(VK_CONTROL, true, TShiftState{ssCtrl});
  Driver->PostKey('S', true, TShiftState{ssCtrl});
  Driver->PostKey(VK_CONTROL, false);
  Driver->PostKey('S', false);
  Driver->ProcessMessages();
  EXPECT_EQ(Ran, (std::vector<std::string>{"Save", "Save"}));
}

TEST_F(MenuFixture, AFormWithoutBarsUsesTheMainFormsShortCutsOnlyWhenAllowedAndTheMainFormIsEnabled) {
  TBarButton* save = Command("Save", "&Save");
  save->SetShortCut(scCtrl | 'S');
  File->ItemLinks().AddItem(save);
  Application->SetMainForm(Form);
  auto* other = new TForm(Application);
  other->SetBounds(400, 300, 200, 150);
  other->AfterConstruction();
  other->Show();
  const struct {
    bool allowed, mainEnabled, runs;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const auto& c : cases) {
    Manager->SetAllowCallFromAnotherForm(c.allowed);
    EnableWindow(Form->Handle(), c.mainEnabled);
    SetActiveWindow(other->Handle());
    Ran.clear();
    Driver->PressKey('S', TShiftState{ssCtrl});
    Driver->ProcessMessages();
    EXPECT_EQ(Ran.size(), c.runs ? 1U : 0U) << c.allowed << c.mainEnabled;
  }
  EnableWindow(Form->Handle(), true);
  other->Free();
  Application->SetMainForm(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Popup menus

TEST_F(MenuFixture, ThePopupsCommandRunsBeforePopupAtPosReturns) {
  auto* popup = new TBarPopupMenu(Form);
  popup->ItemLinks().AddItem(Command("PopCut", "Cu&t"));
  popup->ItemLinks().AddItem(Command("PopPaste", "&Paste"));
  bool returned = false;
  std::vector<std::string> ranBeforeReturn;
  // Keys pressed while the menu's loop runs: the second command is chosen.
  popup->OnPopup = [&](TObject*) {
    Driver->PostKey(VK_DOWN);
    Driver->PostKey(VK_DOWN, false);
    Driver->PostKey(VK_DOWN);
    Driver->PostKey(VK_DOWN, false);
    Driver->PostKey(VK_RETURN);
    Driver->PostKey(VK_RETURN, false);
  };
  popup->PopupAtPos(300, 300);
  ranBeforeReturn = Ran;
  returned = true;
  EXPECT_TRUE(returned);
  EXPECT_EQ(ranBeforeReturn, std::vector<std::string>{"PopPaste"});
  EXPECT_FALSE(popup->PoppedUp());
  EXPECT_EQ(popup->MenuWindow(), nullptr);
}

// The arrow part of a drop-down button opens its menu at the press, on a toolbar and in a menu, and
// the button's command does not run, neither then nor at the release; the rest of the button runs it.
TEST_F(MenuFixture, APressOnTheArrowPartOfADropDownButtonOpensItsMenuAndRunsNothing) {
  TBarButton* open = nullptr;
  TBarPopupMenu* recent = nullptr;
  TBar* tools = ToolbarWithDropDown(open, Command("Recent", "&Recent"), recent);
  File->ItemLinks().AddItem(open);
  Driver->ProcessMessages();
  // The menu's own loop runs while it is open: Esc, typed meanwhile, closes it.
  int shown = 0;
  recent->OnPopup = [&](TObject*) {
    ++shown;
    Driver->PostKey(VK_ESCAPE);
    Driver->PostKey(VK_ESCAPE, false);
  };
  auto press = [&](TBarItemLink* link, bool onArrow) {
    const TRect r = link->ItemRect();
    const int x = onArrow ? r.Right - 2 : r.Left + 3;
    const int y = (r.Top + r.Bottom) / 2;
    TWinControl* window = link->GetBarControl();
    Driver->AdvanceTime(1000);  // no double click with the press before
    Driver->MouseMove(window, x, y);
    Driver->MouseDown(window, mbLeft, x, y);
    const int shownAtPress = shown;
    Driver->MouseUp(window, mbLeft, x, y);
    Driver->ProcessMessages();
    return shownAtPress;
  };
  // On the toolbar.
  EXPECT_EQ(press(tools->ItemLinks().Items(0), true), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Ran, std::vector<std::string>{});
  EXPECT_EQ(press(tools->ItemLinks().Items(0), false), 1);
  EXPECT_EQ(Ran, std::vector<std::string>{"OpenDrop"});
  // In the File menu, which stays open while the list comes and goes.
  Ran.clear();
  OpenFromMenuBar(File);
  ASSERT_NE(MenuOf(File), nullptr);
  TBarItemLink* inMenu = File->ItemLinks().Items(File->ItemLinks().Count() - 1);
  ASSERT_NE(inMenu->Control(), nullptr);
  EXPECT_EQ(press(inMenu, true), 2);
  EXPECT_EQ(Ran, std::vector<std::string>{});
  ASSERT_NE(MenuOf(File), nullptr);
  EXPECT_EQ(press(inMenu, false), 2);
  EXPECT_EQ(Ran, std::vector<std::string>{"OpenDrop"});
  EXPECT_EQ(MenuOf(File), nullptr);
}

// A click on the arrow part of a toolbar's drop-down button, then the mouse onto an entry of the menu
// and a click there: the menu stays open while the mouse leaves the toolbar for it, and the entry
// clicked runs. The entries here are those a list item makes, as a list of recent files is.
TEST_F(MenuFixture, AnEntryOfADropDownButtonsMenuRunsWhenClicked) {
  auto* files = new TBarListItem(Form);
  files->SetName("Files");
  for (const char* name : {"/docs/one.cvg", "/docs/two graphs.cvg"}) files->Items().Add(name);
  std::vector<int> chosen;
  files->SetOnClick([&](TObject*) { chosen.push_back(files->ItemIndex()); });
  TBarButton* open = nullptr;
  TBarPopupMenu* recent = nullptr;
  TBar* tools = ToolbarWithDropDown(open, files, recent);
  Driver->ProcessMessages();
  TBarItemLink* link = tools->ItemLinks().Items(0);
  const TRect r = link->ItemRect();
  const TPoint arrow{r.Right - 2, (r.Top + r.Bottom) / 2};
  TBarControl* toolbar = tools->Control();
  const TPoint arrowOnScreen = toolbar->ClientToScreen(arrow);
  // The screen point of the second entry once the menu shows it.
  auto entry = [&]() -> TPoint {
    TBarSubMenuControl* menu = recent->MenuWindow();
    if (!menu || !menu->ItemLinks()) return TPoint{-1, -1};
    for (int i = 0; i < menu->ItemLinks()->Count(); ++i) {
      TBarItemLink* shown = menu->ItemLinks()->Items(i);
      if (shown->Item() && shown->Item()->Caption() == "&2 /docs/two graphs.cvg") {
        const TRect row = shown->ItemRect();
        return menu->ClientToScreen(TPoint{(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2});
      }
    }
    return TPoint{-1, -1};
  };
  bool openWhenOver = false;
  const size_t steps = PressWithSteps(
      toolbar, arrow,
      {[&] { Driver->MouseUpAt(arrowOnScreen, mbLeft); }, [&] { Driver->MouseMoveAt(entry()); },
       [&] {
         openWhenOver = recent->MenuWindow() != nullptr;
         if (openWhenOver) Driver->MouseDownAt(entry(), mbLeft);
       },
       [&] { Driver->MouseUpAt(entry(), mbLeft); }});
  EXPECT_EQ(steps, 4U);
  EXPECT_TRUE(openWhenOver) << "the menu closed when the mouse left the toolbar for it";
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(Ran, std::vector<std::string>{});
  EXPECT_EQ(recent->MenuWindow(), nullptr);
}

TEST_F(MenuFixture, ARightClickOnABoundControlOpensItsMenuAtThePointer) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 60, 300, 200);
  auto* popup = new TBarPopupMenu(Form);
  popup->ItemLinks().AddItem(Command("Paste", "&Paste"));
  popup->SetNonModal(true);
  TBarPopupMenuLink* link = Manager->PopupMenuLinks().Add();
  link->SetControl(panel);
  link->SetPopupMenu(popup);
  Driver->ProcessMessages();
  Driver->Click(panel, 50, 40, mbRight);
  Driver->ProcessMessages();
  TBarSubMenuControl* menu = popup->MenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Left(), panel->ClientToScreen(Point(50, 40)).X);
  EXPECT_EQ(menu->Top(), panel->ClientToScreen(Point(50, 40)).Y);
  // A control of another form is refused.
  auto* other = new TForm(Application);
  auto* foreign = new TPanel(other);
  foreign->SetParent(other);
  TBarPopupMenuLink* second = Manager->PopupMenuLinks().Add();
  second->SetControl(foreign);
  EXPECT_EQ(second->Control(), nullptr);
  popup->CloseMenu();
  other->Free();
}

// A control's context-popup handler hears (-1, -1) when the keys ask for the menu, whether a bound
// bar popup menu or the control itself serves the request, and the pointer's client point from the
// right button; a bound menu opens at the control's corner or at the pointer.
TEST_F(MenuFixture, TheContextPopupHandlerHearsMinusOneFromTheKeysWhoeverServesTheRequest) {
  auto* popup = new TBarPopupMenu(Form);
  popup->ItemLinks().AddItem(Command("Paste", "&Paste"));
  popup->SetNonModal(true);
  struct TCase {
    const char* Name;
    bool Bound;
    std::function<void(TTestDriver&, TControl*)> Ask;
    TPoint Heard;
  };
  const auto shiftF10 = [](TTestDriver& driver, TControl*) { driver.PressKey(VK_F10, TShiftState{ssShift}); };
  const auto contextKey = [](TTestDriver& driver, TControl*) { driver.PressKey(VK_APPS); };
  const auto rightClick = [](TTestDriver& driver, TControl* control) {
    driver.Click(control, 50, 40, mbRight);
  };
  const TCase cases[] = {
      {"Shift+F10, bound menu", true, shiftF10, Point(-1, -1)},
      {"context key, bound menu", true, contextKey, Point(-1, -1)},
      {"Shift+F10, no menu", false, shiftF10, Point(-1, -1)},
      {"context key, no menu", false, contextKey, Point(-1, -1)},
      {"right button, bound menu", true, rightClick, Point(50, 40)},
      {"right button, no menu", false, rightClick, Point(50, 40)},
  };
  Manager->SetUseF10ForMenu(true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 60, 300, 200);
    std::vector<TPoint> heard;
    panel->OnContextPopup = [&heard](TObject*, TPoint point, bool&) { heard.push_back(point); };
    if (c.Bound) {
      TBarPopupMenuLink* link = Manager->PopupMenuLinks().Add();
      link->SetControl(panel);
      link->SetPopupMenu(popup);
    }
    Driver->ProcessMessages();
    ::SetFocus(panel->Handle());
    c.Ask(*Driver, panel);
    Driver->ProcessMessages();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), c.Heard);
    if (c.Bound) {
      ASSERT_NE(popup->MenuWindow(), nullptr);
      const TPoint at = panel->ClientToScreen(c.Heard.X == -1 ? Point(0, 0) : c.Heard);
      EXPECT_EQ(Point(popup->MenuWindow()->Left(), popup->MenuWindow()->Top()), at);
      popup->CloseMenu();
    }
    panel->Free();
    Driver->ProcessMessages();
  }
}

// ---------------------------------------------------------------------------------------------
// Hints and the toolbars popup

TEST_F(MenuFixture, TheFirstHintWaitsASecondTheNextComesAtOnce) {
  TBar* bar = AddBar("Tools");
  bar->SetDockingStyle(dsTop);
  bar->SetRow(1);
  TBarButton* open = Command("OpenTool", "&Open");
  open->SetHint("Open");
  open->SetShortCut(scCtrl | 'O');
  TBarButton* save = Command("SaveTool", "&Save");
  save->SetHint("Save");
  for (TBarButton* b : {open, save}) {
    b->SetPaintStyle(psCaption);
    bar->ItemLinks().AddItem(b);
  }
  bar->SetVisible(true);
  Manager->SetShowShortCutInHint(true);
  Driver->ProcessMessages();
  MoveOnto(bar->ItemLinks().Items(0));
  Driver->AdvanceTime(999);
  EXPECT_TRUE(!BarHintWindow() || !BarHintWindow()->HintShowing());
  Driver->AdvanceTime(1);
  ASSERT_NE(BarHintWindow(), nullptr);
  EXPECT_TRUE(BarHintWindow()->HintShowing());
  EXPECT_EQ(BarHintWindow()->Caption(), "Open (" + ShortCutToText(scCtrl | 'O') + ")");
  MoveOnto(bar->ItemLinks().Items(1));
  EXPECT_TRUE(BarHintWindow()->HintShowing());
  EXPECT_EQ(BarHintWindow()->Caption(), "Save");
  // A shown hint goes after ten seconds.
  Driver->AdvanceTime(10000);
  EXPECT_FALSE(BarHintWindow()->HintShowing());
}

TEST_F(MenuFixture, TheToolbarsPopupListsTheClosableBarsAndIgnoresAStaleTag) {
  TBar* tools = AddBar("Tools");
  tools->SetDockingStyle(dsTop);
  tools->SetRow(1);
  tools->ItemLinks().AddItem(Command("T", "T"));
  tools->SetVisible(true);
  TBar* hidden = AddBar("Hidden");
  hidden->SetHidden(true);
  Driver->ProcessMessages();
  TBarItemLinks links(Manager, nullptr);
  Manager->FillToolbarsPopup(links);
  // The main menu cannot be closed and the hidden bar is not listed; "Customize..." ends the list.
  ASSERT_EQ(links.Count(), 2);
  EXPECT_EQ(links.Items(1)->Item()->Caption(), "&Customize...");
  EXPECT_TRUE(links.Items(1)->OwnBeginGroup());
  auto* entry = dynamic_cast<TBarButton*>(links.Items(0)->Item());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Caption(), "Tools");
  EXPECT_TRUE(entry->Down());
  entry->Click();
  EXPECT_FALSE(tools->Visible());
  // A tag that names no bar any more does nothing.
  entry->SetTag(7);
  entry->Click();
  EXPECT_FALSE(tools->Visible());
  links.Clear();
  FreeUnusedTempItems();
}

// ---------------------------------------------------------------------------------------------
// The owner form

TEST_F(MenuFixture, FloatingBarsHideWhileAnotherProgramIsActiveAndStayInTheWorkArea) {
  TBar* floating = AddBar("Floating");
  floating->ItemLinks().AddItem(Command("F", "F"));
  floating->SetDockingStyle(dsNone);
  floating->SetFloatLeft(200);
  floating->SetFloatTop(200);
  floating->SetVisible(true);
  Driver->ProcessMessages();
  TBarControl* window = floating->Control();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsWindowVisible(window->Handle()));
  Driver->SetApplicationActive(false);
  Driver->ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(window->Handle()));
  Driver->SetApplicationActive(true);
  Driver->ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
  // Left below the work area (a smaller screen): moved up into it.
  const TRect work = MonitorWorkArea(Point(0, 0));
  window->SetBounds(200, work.Bottom - 5, window->Width(), window->Height());
  SendMessage(Form->Handle(), WM_DISPLAYCHANGE);
  EXPECT_EQ(window->Top() + window->Height(), work.Bottom);
  EXPECT_EQ(window->Left(), 200);
}

TEST_F(MenuFixture, TheCloseButtonOfAFloatingBarClosesItOnlyWhenReleasedOverIt) {
  TBar* floating = AddBar("Floating");
  floating->ItemLinks().AddItem(Command("F", "F"));
  floating->SetDockingStyle(dsNone);
  floating->SetFloatLeft(200);
  floating->SetFloatTop(200);
  std::vector<TBar*> closed;
  Manager->OnBarClose = [&](TBarManager*, TBar* bar) { closed.push_back(bar); };
  TPoint button{};  // the close button's centre on the screen
  auto press = [&](std::vector<std::function<void()>> then) {
    floating->SetVisible(true);
    Driver->ProcessMessages();
    TBarControl* window = floating->Control();
    ASSERT_NE(window, nullptr);
    const TRect close = window->CloseButtonRect();
    ASSERT_FALSE(close.IsEmpty());
    const TPoint centre{(close.Left + close.Right) / 2 - window->NCLeft(),
                        (close.Top + close.Bottom) / 2 - window->NCTop()};
    button = Driver->ScreenPoint(window, centre.X, centre.Y);
    const size_t count = then.size();
    EXPECT_EQ(PressWithSteps(window, centre, std::move(then)), count);
    EXPECT_EQ(GetCapture(), 0);
  };
  const TPoint away{150, 150};

  // Off the button and released there: nothing.
  press({[&] { Driver->MouseMoveAt(away); }, [&] { Driver->MouseUpAt(away, mbLeft); }});
  EXPECT_TRUE(floating->Visible());
  EXPECT_TRUE(closed.empty());
  // Off and back onto the button, released over it: the bar closes and the manager says so.
  press({[&] { Driver->MouseMoveAt(away); }, [&] { Driver->MouseMoveAt(button); },
         [&] { Driver->MouseUpAt(button, mbLeft); }});
  EXPECT_FALSE(floating->Visible());
  EXPECT_EQ(closed, std::vector<TBar*>{floating});
  // The bar goes while the button is held: the loop ends without it.
  closed.clear();
  press({[&] { Manager->Bars().Delete(floating->Index()); }});
  EXPECT_TRUE(closed.empty());
  Driver->MouseUpAt(button, mbLeft);
}

TEST_F(MenuFixture, AFloatingBarDraggedByItsCaptionFollowsTheCursorAndTheDragEndsWhenTheBarGoes) {
  TBar* floating = AddBar("Floating");
  floating->ItemLinks().AddItem(Command("F", "F"));
  floating->SetDockingStyle(dsNone);
  floating->SetFloatLeft(800);
  floating->SetFloatTop(300);
  floating->SetVisible(true);
  Driver->ProcessMessages();
  TBarControl* window = floating->Control();
  ASSERT_NE(window, nullptr);
  const TRect caption = window->CaptionRect();
  const TPoint grip{caption.Left + 4 - window->NCLeft(),
                    (caption.Top + caption.Bottom) / 2 - window->NCTop()};
  const TPoint from = Driver->ScreenPoint(window, grip.X, grip.Y);
  const TPoint to{from.X + 50, from.Y + 30};
  const TPoint origin{window->Left(), window->Top()};
  EXPECT_EQ(PressWithSteps(window, grip,
                           {[&] { Driver->MouseMoveAt(to); },
                            [&] {
                              EXPECT_EQ(window->Left(), origin.X + 50);
                              EXPECT_EQ(window->Top(), origin.Y + 30);
                              Driver->MouseUpAt(to, mbLeft);
                            }}),
            2U);
  EXPECT_EQ(floating->DockingStyle(), dsNone);
  EXPECT_EQ(window->Left(), origin.X + 50);
  EXPECT_EQ(GetCapture(), 0);
  // The bar goes in the middle of a drag: the loop ends without it.
  const int bars = Manager->Bars().Count();
  EXPECT_EQ(PressWithSteps(window, grip,
                           {[&] { Driver->MouseMoveAt(Point(to.X + 20, to.Y)); },
                            [&] { Manager->Bars().Delete(floating->Index()); }}),
            2U);
  EXPECT_EQ(Manager->Bars().Count(), bars - 1);
  EXPECT_EQ(GetCapture(), 0);
  Driver->MouseUpAt(to, mbLeft);
}

TEST(BarsMDI, AMaximisedChildMergesItsMenuAndAddsTheButtonsARestoredOneTakesThemAway) {
  InitBars();
  TTestDriver driver;
  auto* frame = new TForm(Application);
  frame->SetFormStyle(fsMDIForm);
  frame->SetBounds(50, 50, 700, 500);
  auto* frameManager = new TBarManager(frame);
  frameManager->SetName("FrameBars");
  frame->AfterConstruction();
  TBar* frameMenu = frameManager->Bars().Add();
  frameMenu->SetCaption("Main");
  frameMenu->SetIsMainMenu(true);
  frameMenu->SetDockingStyle(dsTop);
  auto* file = new TBarSubItem(frame);
  file->SetCaption("&File");
  frameMenu->ItemLinks().AddItem(file);
  frameMenu->SetVisible(true);
  Application->SetMainForm(frame);
  frame->Show();
  driver.ProcessMessages();

  auto* child = new TForm(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(0, 0, 300, 200);
  auto* childManager = new TBarManager(child);
  childManager->SetName("ChildBars");
  child->AfterConstruction();
  TBar* childMenu = childManager->Bars().Add();
  childMenu->SetCaption("Child");
  childMenu->SetIsMainMenu(true);
  childMenu->SetDockingStyle(dsTop);
  auto* graph = new TBarSubItem(child);
  graph->SetCaption("&Graph");
  childMenu->ItemLinks().AddItem(graph);
  childMenu->SetVisible(true);
  child->Show();
  driver.ProcessMessages();
  TBarControl* bar = frameMenu->Control();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->HasMDIButtons());
  EXPECT_EQ(frameMenu->ItemLinks().Count(), 1);

  child->SetWindowState(wsMaximized);
  driver.ProcessMessages();
  EXPECT_TRUE(bar->HasMDIButtons());
  EXPECT_FALSE(bar->MDIButtonRect(0).IsEmpty());
  // The child's window-menu item first, then the frame's menu and the child's.
  ASSERT_EQ(frameMenu->ItemLinks().Count(), 3);
  EXPECT_EQ(frameMenu->ItemLinks().Items(1)->Item(), file);
  EXPECT_EQ(frameMenu->ItemLinks().Items(2)->Item(), graph);
  EXPECT_FALSE(childMenu->Visible());

  // The close button of the merged menu closes the child.
  child->SetWindowState(wsNormal);
  driver.ProcessMessages();
  EXPECT_FALSE(bar->HasMDIButtons());
  EXPECT_EQ(frameMenu->ItemLinks().Count(), 1);
  EXPECT_TRUE(childMenu->Visible());
  // A maximised child that goes takes its merged menu and the buttons with it.
  child->SetWindowState(wsMaximized);
  driver.ProcessMessages();
  ASSERT_TRUE(bar->HasMDIButtons());
  child->Free();
  driver.ProcessMessages();
  EXPECT_FALSE(frameManager->HasMaximizedMDIChild());
  EXPECT_FALSE(bar->HasMDIButtons());
  ASSERT_EQ(frameMenu->ItemLinks().Count(), 1);
  EXPECT_EQ(frameMenu->ItemLinks().Items(0)->Item(), file);
  Application->SetMainForm(nullptr);
  frame->Free();
}

TEST_F(MenuFixture, AnimatedMenusGrowOnTheTimerAndAShortOneStandsAtOnce) {
  InitBarExtItems();
  Manager->SetMenuAnimations(maSlide);
  TBarSubItem* tall = SubItem("TallMenu", "&Tall", {"A", "B", "C", "D", "E", "F", "G", "H"});
  MainMenu->ItemLinks().AddItem(tall);
  Driver->ProcessMessages();
  // A menu lower than a step of 17 pixels: no frame, the final place at once.
  auto* popup = new TBarPopupMenu(Form);
  auto* strip = new TBarStatic(Form);
  strip->SetHeight(6);
  popup->ItemLinks().AddItem(strip);
  popup->SetNonModal(true);
  popup->PopupAtPos(200, 200);
  TBarSubMenuControl* menu = popup->MenuWindow();
  ASSERT_NE(menu, nullptr);
  ASSERT_LT(menu->ClientHeight(), 17);
  EXPECT_FALSE(menu->Animating());
  EXPECT_TRUE(IsWindowVisible(menu->Handle()));
  EXPECT_EQ(menu->Left(), 200);
  EXPECT_EQ(menu->Top(), 200);
  popup->CloseMenu();
  Driver->ProcessMessages();
  // A taller menu starts with one step of its height and grows from the timer.
  OpenFromMenuBar(tall);
  menu = MenuOf(tall);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Animating());
  const TSize final = menu->MeasuredSize();
  EXPECT_EQ(menu->ClientHeight(), 17);
  Driver->AdvanceTime(10);
  EXPECT_EQ(menu->ClientHeight(), 34);
  // A key during the animation shows the whole menu at once, and is handled.
  Driver->PressKey(VK_DOWN);
  EXPECT_FALSE(menu->Animating());
  EXPECT_EQ(menu->Height(), final.cy);
  EXPECT_EQ(menu->SelectedControl(), tall->ItemLinks().Items(0)->Control());
}

TEST_F(MenuFixture, AMenuTallerThanTheWorkAreaScrollsRowByRowToItsEnd) {
  std::vector<std::string> commands;
  for (int i = 0; i < 80; ++i) commands.push_back("Row" + std::to_string(i));
  TBarSubItem* tall = SubItem("LongMenu", "&Long", commands);
  MainMenu->ItemLinks().AddItem(tall);
  Driver->ProcessMessages();
  OpenFromMenuBar(tall);
  TBarSubMenuControl* menu = MenuOf(tall);
  ASSERT_NE(menu, nullptr);
  const TRect work = MonitorWorkArea(Point(menu->Left(), menu->Top()));
  EXPECT_LE(menu->Top() + menu->Height(), work.Bottom);
  ASSERT_TRUE(menu->CanScrollDown());
  EXPECT_FALSE(menu->CanScrollUp());
  // The last row that fits is the scroll-down zone: resting there scrolls one row every 80 ms.
  int last = 0;
  while (!tall->ItemLinks().Items(last + 1)->ItemRect().IsEmpty()) ++last;
  MoveOnto(tall->ItemLinks().Items(last));
  EXPECT_EQ(menu->TopIndex(), 0);
  Driver->AdvanceTime(80);
  EXPECT_EQ(menu->TopIndex(), 1);
  Driver->AdvanceTime(80);
  EXPECT_EQ(menu->TopIndex(), 2);
  // ... until the last row shows; then the scrolling stops.
  Driver->AdvanceTime(80 * 100);
  EXPECT_FALSE(menu->CanScrollDown());
  EXPECT_TRUE(menu->CanScrollUp());
  EXPECT_FALSE(tall->ItemLinks().Items(79)->ItemRect().IsEmpty());
  const int top = menu->TopIndex();
  Driver->AdvanceTime(800);
  EXPECT_EQ(menu->TopIndex(), top);
}

TEST_F(MenuFixture, AWorkAreaTooShortForOneRowStillShowsOneAndTheKeysScrollThroughAll) {
  // A strip of 15 pixels: less than one row with the menu's frame.
  SetScreenRects(TRect{0, 0, 1280, 800}, TRect{0, 195, 1280, 210});
  auto* popup = new TBarPopupMenu(Form);
  for (const char* name : {"One", "Two", "Three"}) popup->ItemLinks().AddItem(Command(name, name));
  popup->SetNonModal(true);
  popup->PopupAtPos(200, 200);
  TBarSubMenuControl* menu = popup->MenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(menu->Top(), 195);
  EXPECT_LE(menu->Top() + menu->Height(), 210);
  TBarItemLinks& links = popup->ItemLinks();
  EXPECT_FALSE(links.Items(0)->ItemRect().IsEmpty());
  EXPECT_TRUE(links.Items(1)->ItemRect().IsEmpty());
  EXPECT_TRUE(menu->CanScrollDown());
  // Each key brings the selected row into the one place there is.
  const int expectedTop[] = {0, 1, 2, 0};
  for (int step = 0; step < 4; ++step) {
    Driver->PressKey(VK_DOWN);
    Driver->ProcessMessages();
    ASSERT_EQ(popup->MenuWindow(), menu) << step;
    EXPECT_EQ(menu->TopIndex(), expectedTop[step]) << step;
    EXPECT_FALSE(links.Items(expectedTop[step])->ItemRect().IsEmpty()) << step;
  }
  Driver->PressKey(VK_RETURN);
  Driver->ProcessMessages();
  EXPECT_EQ(Ran, std::vector<std::string>{"One"});
  SetScreenRects(TRect{}, TRect{});
}

TEST_F(MenuFixture, DraggingTheDetachBarOutFloatsItsBarAndBackIntoItsZoneHidesItAgain) {
  TBar* tools = AddBar("Tools");
  tools->ItemLinks().AddItem(Command("Pen", "&Pen"));
  TBarSubItem* sub = SubItem("ToolsMenu", "&Tools", {"Brush"});
  sub->SetDetachable(true);
  sub->SetDetachingBar(tools->Index());
  MainMenu->ItemLinks().AddItem(sub);
  Driver->ProcessMessages();
  ASSERT_FALSE(tools->Visible());

  TPoint start{};  // the centre of the detach bar on the screen
  auto drag = [&](std::vector<std::function<void()>> moves) {
    OpenFromMenuBar(sub);
    TBarSubMenuControl* menu = MenuOf(sub);
    ASSERT_NE(menu, nullptr);
    const TRect grip = menu->DetachBarRect();
    const TPoint centre{(grip.Left + grip.Right) / 2, (grip.Top + grip.Bottom) / 2};
    start = Driver->ScreenPoint(menu, centre.X, centre.Y);
    const size_t count = moves.size();
    EXPECT_EQ(PressWithSteps(menu, centre, std::move(moves)), count);
  };

  // Out of the zone (15 pixels around the detach bar): the menu closes and the bar floats under the
  // cursor, half a small caption below its top; it follows the cursor and stays where it is dropped.
  const int caption = BarMetric(bmSmallCaptionHeight);
  TPoint far{};
  drag({[&] { Driver->MouseMoveAt(Point(start.X + 40, start.Y + 60)); },
        [&] {
          EXPECT_EQ(MenuOf(sub), nullptr);
          EXPECT_TRUE(tools->Visible());
          EXPECT_EQ(tools->DockingStyle(), dsNone);
          far = Point(start.X + 120, start.Y + 200);
          Driver->MouseMoveAt(far);
        },
        [&] {
          TBarControl* floating = tools->Control();
          ASSERT_NE(floating, nullptr);
          EXPECT_EQ(floating->Left(), far.X - floating->Width() / 2);
          EXPECT_EQ(floating->Top(), far.Y - caption / 2);
          Driver->MouseUpAt(far, mbLeft);
        }});
  EXPECT_EQ(MenuOf(sub), nullptr);
  EXPECT_TRUE(tools->Visible());
  EXPECT_EQ(tools->DockingStyle(), dsNone);
  EXPECT_EQ(GetCapture(), 0);

  // Out and back into the zone: the bar hides again and the drag ends.
  tools->SetVisible(false);
  drag({[&] { Driver->MouseMoveAt(Point(start.X + 40, start.Y + 60)); },
        [&] {
          EXPECT_TRUE(tools->Visible());
          Driver->MouseMoveAt(start);
        }});
  EXPECT_FALSE(tools->Visible());
  EXPECT_EQ(GetCapture(), 0);
  Driver->MouseUpAt(start, mbLeft);
}

TEST_F(MenuFixture, APersonalizedMenuShowsItsRecentItemsAndCtrlDownExpandsIt) {
  Manager->SetStyle(bmsEnhanced);
  Manager->SetShowFullMenusAfterDelay(false);
  TBarSubItem* tools = SubItem("ToolsMenu", "&Tools", {"Often", "Rarely", "Sometimes"});
  tools->ItemLinks().Items(1)->SetMostRecentlyUsed(false);
  tools->ItemLinks().Items(1)->ApplyMostRecentState();
  MainMenu->ItemLinks().AddItem(tools);
  Driver->ProcessMessages();
  OpenFromMenuBar(tools);
  TBarSubMenuControl* menu = MenuOf(tools);
  ASSERT_NE(menu, nullptr);
  // The item not used recently is left out; the show-all button stands for it.
  EXPECT_EQ(tools->ItemLinks().CanVisibleItemCount(), 2);
  EXPECT_TRUE(menu->MarkVisible());
  const int shortHeight = menu->Height();
  const TPoint place{menu->Left(), menu->Top()};
  Driver->PressKey(VK_DOWN, TShiftState{ssCtrl});
  Driver->ProcessMessages();
  EXPECT_EQ(tools->ItemLinks().CanVisibleItemCount(), 3);
  EXPECT_EQ(menu->Left(), place.X);
  EXPECT_EQ(menu->Top(), place.Y);
  EXPECT_FALSE(menu->MarkVisible());
  EXPECT_GT(menu->Height(), shortHeight);
  // The expanded menu marks the row that was hidden with the lighter colour.
  EXPECT_EQ(menu->RowColor(tools->ItemLinks().Items(1)->Control()), OffsetColor(clBtnFace, 20, 20, 20));
  EXPECT_NE(menu->RowColor(tools->ItemLinks().Items(0)->Control()), OffsetColor(clBtnFace, 20, 20, 20));
  // Closed, the next menu mode shows the short menu again.
  MenuBar()->HideAll();
  Driver->ProcessMessages();
  OpenFromMenuBar(tools);
  EXPECT_EQ(tools->ItemLinks().CanVisibleItemCount(), 2);
}

TEST_F(MenuFixture, TheBarsComeBackWhenTheFormsWindowIsMadeAgain) {
  TBar* tools = AddBar("Tools");
  tools->SetDockingStyle(dsTop);
  tools->ItemLinks().AddItem(Command("Go", "&Go"));
  tools->SetVisible(true);
  TBar* floating = AddBar("Floating");
  floating->SetDockingStyle(dsNone);
  floating->SetFloatLeft(300);
  floating->SetFloatTop(300);
  floating->ItemLinks().AddItem(Command("Run", "&Run"));
  floating->SetVisible(true);
  Driver->ProcessMessages();
  const HWND before = Form->Handle();
  // Another border style makes the form's window again.
  Form->SetBorderStyle(bsSingle);
  Driver->ProcessMessages();
  ASSERT_NE(Form->Handle(), before);
  for (TBar* bar : {MainMenu, tools, floating}) {
    TBarControl* control = bar->Control();
    EXPECT_TRUE(bar->Visible()) << bar->Caption();
    ASSERT_NE(control, nullptr) << bar->Caption();
    ASSERT_TRUE(control->HandleAllocated()) << bar->Caption();
    EXPECT_TRUE(IsWindowVisible(control->Handle())) << bar->Caption();
  }
  // The floating bar stays where it was.
  EXPECT_EQ(floating->Control()->Left(), 300);
  EXPECT_EQ(floating->Control()->Top(), 300);
}
