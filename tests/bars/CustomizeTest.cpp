// Run-time customizing: the customizing form and its name entry, the designed layout that resets read,
// and customize-mode drag and drop of item links, driven through the test driver.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItemControl.h"
#include "bars/BarNameEd.h"
#include "bars/BarQuickControl.h"
#include "bars/BarSubMenuControl.h"
#include "bars/BarTempForm.h"
#include "bars/DockControl.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/Registry.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"
#include "tests/bars/BarsTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

const std::string kKey = "\\Software\\Curvella\\CustomizeTest";

// A form whose manager, items and bars are built before the form finishes loading, as a program's
// form builds them: the toolbars "Standard" (A, B, C, the sub-item Outer) and "Tools" (D), Outer
// holding X and the sub-item Inner, which holds Y.
class CustomizeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegistryStore();
    InitBars();
    Driver = std::make_unique<TTestDriver>();
    Form = new TForm(Application);
    Form->SetName("TestForm");
    Form->SetBounds(100, 100, 600, 400);
    Manager = new TBarManager(Form);
    Manager->SetName("BarManager1");
    Manager->SetStyle(bmsEnhanced);
    for (const char* name : {"A", "B", "C", "D", "X", "Y"}) Button(name);
    Inner = SubItem("Inner", {"Y"});
    Outer = SubItem("Outer", {"X"});
    Outer->ItemLinks().AddItem(Inner);
    Standard = Toolbar("Standard", {"A", "B", "C", "Outer"});
    Tools = Toolbar("Tools", {"D"});
    Build();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    if (TForm* form = FormGuard) form->Free();
    Driver.reset();
    SetBarStringHook(nullptr);
  }

  // The form finishes loading (the designed layout is taken) and shows.
  virtual void Build() {
    Form->AfterConstruction();
    FormGuard = Form;
    Form->Show();
    Driver->ProcessMessages();
  }

  TBarButton* Button(const std::string& name) {
    auto* button = new TBarButton(Form);
    button->SetName(name);
    button->SetCaption("Command " + name);
    button->SetCategory(0);
    return button;
  }
  TBarSubItem* SubItem(const std::string& name, std::initializer_list<const char*> links) {
    auto* sub = new TBarSubItem(Form);
    sub->SetName(name);
    sub->SetCaption(name);
    sub->SetCategory(0);
    for (const char* link : links) sub->ItemLinks().AddItem(Item(link));
    return sub;
  }
  TBar* Toolbar(const std::string& caption, std::initializer_list<const char*> links) {
    TBar* bar = Manager->Bars().Add();
    bar->SetCaption(caption);
    bar->SetDockingStyle(dsTop);
    for (const char* link : links) bar->ItemLinks().AddItem(Item(link));
    bar->SetVisible(true);
    return bar;
  }
  TBarItem* Item(const std::string& name) { return Manager->GetItemByName(name); }

  // The item names of links; "|" after a link that begins a group.
  static std::string Names(const TBarItemLinks& links) {
    std::string result;
    for (int i = 0; i < links.Count(); ++i) {
      if (i > 0) result += ",";
      result += links.Items(i)->Item() ? links.Items(i)->Item()->Name() : "?";
      if (links.Items(i)->OwnBeginGroup()) result += "|";
    }
    return result;
  }

  TBarCustomizingForm* OpenCustomizing() {
    Manager->Customizing(true);
    Driver->ProcessMessages();
    return GetCustomizingForm();
  }

  // Selects the bars list's row of a bar as a click would.
  void SelectBar(TBarCustomizingForm* form, TBar* bar) {
    form->BarsListBox->SetItemIndex(form->BarsListBox->IndexOfBar(bar));
    form->BarsListBoxClick(form->BarsListBox);
  }

  // A link's control in the client area of its window.
  static TRect ControlRect(const TBarItemLink* link) {
    return link->GetBarControl()->GetControlRect(link->Control());
  }

  // Screen point at the centre of a link's control, moved by (dx, dy).
  TPoint LinkPoint(const TBarItemLink* link, int dx = 0, int dy = 0) {
    const TRect r = ControlRect(link);
    return Driver->ScreenPoint(link->GetBarControl(), (r.Left + r.Right) / 2 + dx,
                               (r.Top + r.Bottom) / 2 + dy);
  }

  // Input for a loop that runs: one step per tick of a timer, so that each step reaches the loop after
  // the one before was handled (as a person's input does).
  void Feed(std::vector<std::function<void()>> steps) {
    Steps.assign(steps.begin(), steps.end());
    FeedTimer = SetTimer(0, 0, 10, [this](HWND, UINT, UINT_PTR, std::uint32_t) {
      if (Steps.empty()) {
        KillTimer(0, FeedTimer);
        return;
      }
      std::function<void()> step = Steps.front();
      Steps.pop_front();
      step();
    });
  }
  std::function<void()> MoveTo(TPoint point, TShiftState shift = {}) {
    return [this, point, shift] { Driver->MouseMoveAt(point, shift); };
  }
  std::function<void()> ReleaseAt(TPoint point, TShiftState shift = {}) {
    return [this, point, shift] { Driver->MouseUpAt(point, mbLeft, shift); };
  }

  // A press on the link, moves through the points (screen) and a release at the last one (or Esc
  // before it). The first move leaves the drag distance and starts the drag loop.
  void DragLink(const TBarItemLink* link, const std::vector<TPoint>& path, bool ctrl = false,
                bool escape = false) {
    const TPoint start = LinkPoint(link);
    const TShiftState shift = ctrl ? TShiftState{ssCtrl} : TShiftState{};
    Driver->SetKeyState(VK_CONTROL, ctrl);
    Driver->MouseMoveAt(start, shift);
    Driver->MouseDownAt(start, mbLeft, shift);
    std::vector<std::function<void()>> steps;
    for (std::size_t i = 1; i < path.size(); ++i) steps.push_back(MoveTo(path[i], shift));
    if (escape) steps.push_back([this] { Driver->PressKey(VK_ESCAPE); });
    steps.push_back(ReleaseAt(path.back(), shift));
    Feed(steps);
    Driver->MouseMoveAt(path.front(), shift);
    Driver->ProcessMessages();
    Driver->SetKeyState(VK_CONTROL, false);
  }

  std::deque<std::function<void()>> Steps;
  UINT_PTR FeedTimer = 0;
  std::unique_ptr<TTestDriver> Driver;
  TForm* Form = nullptr;
  TGuardedPtr<TForm> FormGuard;
  TBarManager* Manager = nullptr;
  TBarSubItem* Outer = nullptr;
  TBarSubItem* Inner = nullptr;
  TBar* Standard = nullptr;
  TBar* Tools = nullptr;
};

// Two screen points sideways from p by the drag distance and then dx more (the drag loop starts at the
// first).
std::vector<TPoint> Sideways(TPoint p, int dx) {
  const int start = GetSystemMetrics(SM_CXDRAG) + 1;
  return {Point(p.X + start, p.Y), Point(p.X + start + dx, p.Y)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The designed layout

TEST_F(CustomizeFixture, TheDesignedLayoutIsTakenBeforeTheStoredLayoutIsLoaded) {
  const TBarDesign* design = Manager->Design();
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->Bars.size(), 2U);
  EXPECT_EQ(design->Bars[0].Caption, "Standard");
  ASSERT_EQ(design->Bars[0].Links.size(), 4U);
  EXPECT_EQ(design->Bars[0].Links[3].ItemName, "Outer");

  // The user's changes and a stored layout do not reach a copy of the design.
  Standard->ItemLinks().Delete(0);
  Tools->SetVisible(false);
  Outer->ItemLinks().Delete(0);
  std::unique_ptr<TBarTempForm> copy = MakeDesignCopy(*Manager);
  ASSERT_NE(copy, nullptr);
  TBarManager* manager = copy->BarManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Name(), "BarManager1");
  ASSERT_EQ(manager->Bars().Count(), 2);
  EXPECT_EQ(Names(manager->Bars().Items(0)->ItemLinks()), "A,B,C,Outer");
  EXPECT_TRUE(manager->Bars().Items(1)->Visible());
  auto* outer = dynamic_cast<TCustomBarSubItem*>(manager->GetItemByName("Outer"));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(Names(outer->ItemLinks()), "X,Inner");
  // The copy makes no windows.
  EXPECT_EQ(manager->Bars().Items(0)->Control(), nullptr);
}

TEST_F(CustomizeFixture, AManagerMadeAfterItsFormHasNoDesignAndNothingToReset) {
  auto* form = new TForm(Application);
  form->SetName("LateForm");
  form->AfterConstruction();
  auto* late = new TBarManager(form);
  EXPECT_EQ(late->Design(), nullptr);
  EXPECT_EQ(MakeDesignCopy(*late), nullptr);
  form->Free();
}

TEST_F(CustomizeFixture, ResettingABarBringsBackItsLinksAndThoseOfItsMenus) {
  Standard->ItemLinks().Delete(1);
  Standard->ItemLinks().AddItem(Item("D"), true);
  Outer->ItemLinks().Delete(0);
  Inner->ItemLinks().AddItem(Item("A"));
  Tools->ItemLinks().AddItem(Item("B"));
  Driver->AnswerMessageBox([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return IDCANCEL; });
  Standard->Reset();
  EXPECT_EQ(Names(Standard->ItemLinks()), "A,C,Outer,D|");
  Driver->AnswerMessageBox([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return IDOK; });
  Standard->Reset();
  ASSERT_EQ(Driver->MessageBoxes().size(), 2U);
  EXPECT_EQ(Driver->MessageBoxes()[1],
            "Are you sure you want to reset the changes made to the 'Standard' toolbar?");
  EXPECT_EQ(Names(Standard->ItemLinks()), "A,B,C,Outer");
  EXPECT_EQ(Names(Outer->ItemLinks()), "X,Inner");
  EXPECT_EQ(Names(Inner->ItemLinks()), "Y");
  // Another bar keeps its changes.
  EXPECT_EQ(Names(Tools->ItemLinks()), "D,B");
}

// A stored layout is loaded after the design was taken: the design stays as built.
class StoredLayoutFixture : public CustomizeFixture {
 protected:
  void Build() override {
    {
      TRegistry registry;
      registry.DeleteKey(kKey);
    }
    // A first run stores a customized layout.
    auto* first = new TForm(Application);
    first->SetName("FirstRun");
    auto* manager = new TBarManager(first);
    manager->SetName("BarManager1");
    for (const char* name : {"A", "B", "C", "D"}) {
      auto* button = new TBarButton(first);
      button->SetName(name);
    }
    first->AfterConstruction();
    TBar* standard = manager->Bars().Add();
    standard->SetCaption("Standard");
    standard->ItemLinks().AddItem(manager->GetItemByName("D"));
    manager->SaveToRegistry(kKey);
    first->Free();

    Manager->SetStoreInRegistry(true);
    Manager->SetRegistryPath(kKey);
    CustomizeFixture::Build();
  }
};

TEST_F(StoredLayoutFixture, TheStoredLayoutShowsAndTheDesignKeepsTheBuiltOne) {
  EXPECT_EQ(Names(Standard->ItemLinks()), "D");
  const TBarDesign* design = Manager->Design();
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->Bars[0].Links.size(), 4U);
  EXPECT_EQ(design->Bars[0].Links[0].ItemName, "A");
  Standard->ResetToDesign();
  EXPECT_EQ(Names(Standard->ItemLinks()), "A,B,C,Outer");
}

// ---------------------------------------------------------------------------------------------
// The customizing form

TEST_F(CustomizeFixture, TheFormOpensOnceAndDisablesTheFormsWithBarsUntilItCloses) {
  auto* second = new TForm(Application);
  second->SetName("SecondForm");
  auto* other = new TBarManager(second);
  other->SetName("BarManager2");
  second->AfterConstruction();
  second->Show();
  Driver->ProcessMessages();

  int shown = 0, hidden = 0;
  bool formBeforeShow = true;
  Manager->OnShowCustomizingForm = [&](auto*) {
    ++shown;
    formBeforeShow = GetCustomizingForm() != nullptr;
  };
  Manager->OnHideCustomizingForm = [&](auto*) { ++hidden; };
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(formBeforeShow);
  EXPECT_TRUE(Manager->IsCustomizing());
  EXPECT_FALSE(IsWindowEnabled(Form->Handle()));
  EXPECT_FALSE(IsWindowEnabled(second->Handle()));
  // A second request, from either manager, is ignored.
  other->Customizing(true);
  Manager->Customizing(true);
  EXPECT_FALSE(other->IsCustomizing());
  EXPECT_EQ(GetCustomizingForm(), form);

  // Close ends customize mode and gives the forms their input back.
  form->BClose->Click();
  Driver->ProcessMessages();
  EXPECT_EQ(GetCustomizingForm(), nullptr);
  EXPECT_FALSE(Manager->IsCustomizing());
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
  EXPECT_TRUE(IsWindowEnabled(second->Handle()));

  // Leaving customize mode from outside does the same; a disabled form that went meanwhile is skipped.
  ASSERT_NE(OpenCustomizing(), nullptr);
  second->Free();
  Manager->Customizing(false);
  EXPECT_EQ(GetCustomizingForm(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

TEST_F(CustomizeFixture, AFailureWhileTheFormIsBuiltLeavesNoFormAndTheFormsEnabled) {
  SetBarStringHook([](const std::string& text, std::string&) {
    if (text == "Customize") throw Exception("no texts");
  });
  EXPECT_THROW(Manager->Customizing(true), Exception);
  EXPECT_EQ(GetCustomizingForm(), nullptr);
  EXPECT_FALSE(Manager->IsCustomizing());
  EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
  SetBarStringHook(nullptr);
  EXPECT_NE(OpenCustomizing(), nullptr);
}

TEST_F(CustomizeFixture, ADesignedBarResetsAndAUserBarRenamesAndDeletes) {
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->BarsListBox->Items().Count(), 2);
  EXPECT_EQ(form->BarsListBox->ItemIndex(), 0);
  EXPECT_TRUE(form->BBarReset->Visible());
  // The first row is selected as the form opens: the buttons show its state at once.
  EXPECT_FALSE(IsWindowEnabled(form->BBarRename->Handle()));
  EXPECT_FALSE(IsWindowEnabled(form->BBarDelete->Handle()));
  SelectBar(form, Tools);
  EXPECT_FALSE(form->BBarRename->Enabled());
  EXPECT_FALSE(form->BBarDelete->Enabled());
  EXPECT_TRUE(form->BBarReset->Enabled());

  // New: "Custom 1", floating, shown, selected; renamable and deletable but not resettable.
  Driver->AnswerNextModal([](TCustomForm* f) {
    auto* entry = dynamic_cast<TBarNameEd*>(f);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->EName->Text(), "Custom 1");
    entry->EName->SetText("Mine");
    entry->BOK->Click();
  });
  form->BBarNew->Click();
  TBar* mine = Manager->BarByCaption("Mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->Visible());
  EXPECT_EQ(mine->DockingStyle(), dsNone);
  EXPECT_EQ(form->BarsListBox->Bars(form->BarsListBox->ItemIndex()), mine);
  EXPECT_TRUE(form->BBarRename->Enabled());
  EXPECT_TRUE(form->BBarDelete->Enabled());
  EXPECT_FALSE(form->BBarReset->Enabled());

  Driver->AnswerNextModal([](TCustomForm* f) {
    auto* entry = static_cast<TBarNameEd*>(f);
    EXPECT_EQ(entry->EName->Text(), "Mine");
    entry->EName->SetText("Ours");
    entry->BOK->Click();
  });
  form->BBarRename->Click();
  EXPECT_EQ(mine->Caption(), "Ours");
  EXPECT_EQ(form->BarsListBox->Items().Strings(2), "Ours");

  // Delete asks; Cancel keeps the bar, OK frees it and selects the new last row.
  Driver->AnswerMessageBox([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return IDCANCEL; });
  form->BBarDelete->Click();
  EXPECT_EQ(Manager->Bars().Count(), 3);
  Driver->AnswerMessageBox([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return IDOK; });
  form->BBarDelete->Click();
  EXPECT_EQ(Driver->MessageBoxes().back(), "Are you sure you want to delete the 'Ours' toolbar?");
  EXPECT_EQ(Manager->Bars().Count(), 2);
  EXPECT_EQ(Manager->BarByCaption("Ours"), nullptr);
  EXPECT_EQ(form->BarsListBox->Items().Count(), 2);
  EXPECT_EQ(form->BarsListBox->ItemIndex(), 1);
}

TEST_F(CustomizeFixture, NewToolbarsAreNumberedAfterTheNamesInUse) {
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  std::vector<std::string> proposed;
  for (int i = 0; i < 3; ++i) {
    Driver->AnswerNextModal([&proposed](TCustomForm* f) {
      auto* entry = static_cast<TBarNameEd*>(f);
      proposed.push_back(entry->EName->Text());
      entry->BOK->Click();
    });
    form->BBarNew->Click();
    // The second bar takes another caption: its name stays "Custom 2", so the third is "Custom 3".
    if (i == 1) Manager->BarByCaption("Custom 2")->SetCaption("Renamed");
  }
  EXPECT_EQ(proposed, (std::vector<std::string>{"Custom 1", "Custom 2", "Custom 3"}));
  // Cancel adds nothing.
  Driver->AnswerNextModal([](TCustomForm* f) { static_cast<TBarNameEd*>(f)->BCancel->Click(); });
  form->BBarNew->Click();
  EXPECT_EQ(Manager->Bars().Count(), 5);
}

TEST_F(CustomizeFixture, TheNameEntryRefusesAnotherBarsCaptionAndAnEmptyName) {
  TBar* mine = Manager->Bars().Add();
  mine->SetCaption("Mine");
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"Tools", false}, {"tools", true}, {"Mine", true}, {"Standard", false}, {"Other", true}};
  for (const Case& c : cases) {
    auto* entry = new TBarNameEd(Application, false, bnkRename, mine, Manager, "Mine");
    entry->AfterConstruction();
    entry->EName->SetText(c.text);
    entry->SetModalResult(mrOk);
    const std::size_t boxes = Driver->MessageBoxes().size();
    EXPECT_EQ(entry->CloseQuery(), c.accepted) << c.text;
    if (!c.accepted) {
      ASSERT_EQ(Driver->MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(Driver->MessageBoxes().back(),
                std::string("A toolbar named '") + c.text + "' already exists. Type another name.");
    }
    entry->Free();
  }
  // An empty name keeps OK disabled; a category name is compared with nothing.
  auto* entry = new TBarNameEd(Application, false, bnkNew, nullptr, Manager, "");
  entry->AfterConstruction();
  entry->EName->HandleNeeded();
  EXPECT_FALSE(entry->BOK->Enabled());
  entry->EName->SetText("x");
  EXPECT_TRUE(entry->BOK->Enabled());
  entry->EName->SetText("");
  EXPECT_FALSE(entry->BOK->Enabled());
  entry->Free();
  auto* category = new TBarNameEd(Application, true, bnkRenameCategory, nullptr, Manager, "Tools");
  category->AfterConstruction();
  category->SetModalResult(mrOk);
  EXPECT_TRUE(category->CloseQuery());
  EXPECT_EQ(category->Caption(), "Rename Category");
  category->Free();
}

TEST_F(CustomizeFixture, TheBarsListShowsAndHidesBarsThatMayClose) {
  Tools->SetAllowClose(false);
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  barcust::TCheckListBox* list = form->BarsListBox;
  const int row = list->ItemHeight() / 2;
  // A press inside the check box toggles; on the caption it only selects.
  Driver->Click(list, 4, row);
  EXPECT_FALSE(Standard->Visible());
  Driver->Click(list, 60, row);
  EXPECT_FALSE(Standard->Visible());
  Driver->PressKey(VK_SPACE);
  EXPECT_TRUE(Standard->Visible());
  // A bar that may not close only beeps.
  Driver->Click(list, 4, list->ItemHeight() + row);
  EXPECT_TRUE(Tools->Visible());
  // A bar hidden from outside shows in the list at once.
  Standard->SetVisible(false);
  EXPECT_FALSE(list->Bars(0)->Visible());
}

TEST_F(CustomizeFixture, TheOptionsPageWritesTheManagerAndFollowsIt) {
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->EnhancedOptionsPanel->Visible());
  EXPECT_FALSE(form->StandardOptionsPanel->Visible());
  form->CBLargeIconsEx->SetChecked(true);
  EXPECT_TRUE(Manager->LargeIcons());
  EXPECT_TRUE(form->CBLargeIcons->Checked());
  form->CBHint1Ex->SetChecked(false);
  EXPECT_FALSE(Manager->ShowHint());
  EXPECT_FALSE(form->CBHint2Ex->Enabled());
  form->ComboBoxMenuAnimationsEx->SetItemIndex(3);
  form->ComboBoxMenuAnimationsEx->OnChange(form->ComboBoxMenuAnimationsEx);
  EXPECT_EQ(Manager->MenuAnimations(), maSlide);
  // The manager changed from elsewhere: both panels follow; the standard style swaps the panels.
  Manager->SetMenusShowRecentItemsFirst(false);
  EXPECT_FALSE(form->CBMenusShowRecentItemsFirst->Checked());
  EXPECT_FALSE(form->CBShowFullMenusAfterDelay->Enabled());
  Manager->SetStyle(bmsStandard);
  EXPECT_TRUE(form->StandardOptionsPanel->Visible());
  EXPECT_FALSE(form->EnhancedOptionsPanel->Visible());
}

TEST_F(CustomizeFixture, TheCommandsPageListsTheCategorysCommands) {
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->LCategories->Items().Count(), 1);
  std::vector<std::string> captions;
  for (int i = 0; i < form->LCommands->Items().Count(); ++i)
    captions.push_back(form->LCommands->Items().Strings(i));
  EXPECT_EQ(captions, (std::vector<std::string>{"Command A", "Command B", "Command C", "Command D",
                                                "Command X", "Command Y", "Inner", "Outer"}));
  Item("B")->SetDescription("The second");
  form->LCommands->SetItemIndex(1);
  form->LCommandsClick(form->LCommands);
  EXPECT_EQ(form->DescriptionLabel->Caption(), "The second");
  // A command that goes leaves the list.
  Item("C")->Free();
  EXPECT_EQ(form->LCommands->Items().Count(), 7);
}

// ---------------------------------------------------------------------------------------------
// The selection while customizing

// A button clicked while the bars are customized is selected: it shows the customize frame around its
// face as it is, not the highlight it shows under the mouse when the bars are in use.
TEST_F(CustomizeFixture, AButtonSelectedWhileCustomizingShowsItsFrameAndNoHighlight) {
  Manager->SetStyle(bmsFlat);  // the highlight fills the face
  Driver->ProcessMessages();
  const struct {
    const char* Name;
    bool Customizing;
    bool Highlight;
    TColor Edge;
  } cases[] = {
      {"in use, under the mouse", false, true, clHighlight},
      {"customized, clicked", true, false, clWindowText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Customizing) ASSERT_NE(OpenCustomizing(), nullptr);
    TBarControl* toolbar = Standard->Control();
    TBarItemLink* link = Standard->ItemLinks().Items(1);
    const TRect r = ControlRect(link);
    const TPoint middle{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    if (c.Customizing)
      Driver->Click(toolbar, middle.X, middle.Y);
    else
      Driver->MouseMove(toolbar, middle.X, middle.Y);
    Driver->ProcessMessages();
    ASSERT_EQ(toolbar->SelectedControl(), link->Control());
    EXPECT_EQ(link->Control()->IsSelected(), c.Highlight);
    const TColor face = c.Highlight ? Manager->FlatSelColor() : toolbar->GetBkColor();
    EXPECT_EQ(Driver->Pixel(toolbar, r.Left + 3, r.Top + 3), ColorToRGB(face));
    EXPECT_EQ(Driver->Pixel(toolbar, r.Left, middle.Y), ColorToRGB(c.Edge));
  }
}

// ---------------------------------------------------------------------------------------------
// Drag and drop of links

TEST_F(CustomizeFixture, ASidewaysDragInPlaceSetsTheGroupStartFromFourPixels) {
  ASSERT_NE(OpenCustomizing(), nullptr);
  // (pixels moved after the drag began, group start afterwards)
  const int cases[][2] = {{3, 0}, {4, 1}, {-3, 1}, {-4, 0}};
  for (const auto& c : cases) {
    TBarItemLink* link = Standard->ItemLinks().Items(1);
    DragLink(link, Sideways(LinkPoint(link), c[0]));
    ASSERT_EQ(Standard->ItemLinks().Count(), 4) << c[0];
    EXPECT_EQ(Standard->ItemLinks().Items(1)->Item(), Item("B")) << c[0];
    EXPECT_EQ(Standard->ItemLinks().Items(1)->OwnBeginGroup(), c[1] != 0) << c[0];
  }
}

TEST_F(CustomizeFixture, ADropOnTheDesktopDeletesTheLinkUnlessCtrlIsHeld) {
  ASSERT_NE(OpenCustomizing(), nullptr);
  const TPoint desktop = Point(20, 20);
  TBarItemLink* link = Standard->ItemLinks().Items(0);
  DragLink(link, {Point(LinkPoint(link).X, 60), desktop}, true);
  EXPECT_EQ(Names(Standard->ItemLinks()), "A,B,C,Outer");
  DragLink(Standard->ItemLinks().Items(0), {Point(LinkPoint(link).X, 60), desktop});
  EXPECT_EQ(Names(Standard->ItemLinks()), "B,C,Outer");
}

TEST_F(CustomizeFixture, EscCancelsADrag) {
  ASSERT_NE(OpenCustomizing(), nullptr);
  TBarItemLink* link = Standard->ItemLinks().Items(0);
  DragLink(link, {Point(LinkPoint(link).X, 60), Point(20, 20)}, false, true);
  EXPECT_EQ(Names(Standard->ItemLinks()), "A,B,C,Outer");
  EXPECT_FALSE(Manager->Dragging());
}

TEST_F(CustomizeFixture, ALinkMovesToAnotherBarAndTakesTheGroupStartOfItsPlace) {
  ASSERT_NE(OpenCustomizing(), nullptr);
  Tools->ItemLinks().AddItem(Item("X"), true);
  Driver->ProcessMessages();
  // Dropped on the left half of X, which starts a group: the moved link starts it instead.
  TBarItemLink* target = Tools->ItemLinks().Items(1);
  const TRect r = ControlRect(target);
  const TPoint drop = Driver->ScreenPoint(target->GetBarControl(), r.Left + 3, (r.Top + r.Bottom) / 2);
  TBarItemLink* link = Standard->ItemLinks().Items(0);
  DragLink(link, {Point(LinkPoint(link).X, 60), drop});
  EXPECT_EQ(Names(Standard->ItemLinks()), "B,C,Outer");
  EXPECT_EQ(Names(Tools->ItemLinks()), "D,A|,X");
}

TEST_F(CustomizeFixture, ACommandDraggedFromTheListGetsALinkOnTheBar) {
  TBarCustomizingForm* form = OpenCustomizing();
  ASSERT_NE(form, nullptr);
  form->PageControl->SetActivePage(form->TabSheet2);
  Driver->ProcessMessages();
  TCommandsListBox* list = form->LCommands;
  const int rowY = 22 * 4 + 11;  // "X"
  const TPoint press = Driver->ScreenPoint(list, 30, rowY);
  TBarItemLink* d = Tools->ItemLinks().Items(0);
  const TRect r = ControlRect(d);
  const TPoint drop = Driver->ScreenPoint(d->GetBarControl(), r.Right - 3, (r.Top + r.Bottom) / 2);
  Driver->MouseMoveAt(press);
  // The list's drag detection and then the drag loop take the input.
  Feed({MoveTo(Point(press.X + 1, press.Y + 1)),  // inside the drag distance: no drag yet
        MoveTo(Point(press.X, press.Y - 40)), MoveTo(drop), ReleaseAt(drop)});
  Driver->MouseDownAt(press, mbLeft);
  Driver->ProcessMessages();
  EXPECT_EQ(Names(Tools->ItemLinks()), "D,X");
  EXPECT_EQ(Item("X")->LinkCount(), 2);
}

TEST_F(CustomizeFixture, ASubItemIsNotDroppedIntoItsOwnMenu) {
  ASSERT_NE(OpenCustomizing(), nullptr);
  // Outer's menu and, in it, Inner's menu are open (a press on a sub-item opens it).
  TBarItemLink* outerLink = Standard->ItemLinks().Items(3);
  Driver->Click(outerLink->GetBarControl(), ControlRect(outerLink).Left + 5, ControlRect(outerLink).Top + 5);
  ASSERT_NE(Outer->ItemLinks().BarControl(), nullptr);
  TBarItemLink* innerLink = Outer->ItemLinks().Items(1);
  Driver->Click(innerLink->GetBarControl(), ControlRect(innerLink).Left + 10, ControlRect(innerLink).Top + 5);
  ASSERT_NE(Inner->ItemLinks().BarControl(), nullptr);

  // Outer, dragged as a command, released over Inner's menu: Inner is inside Outer, so nothing is added.
  const TBarItemLink* y = Inner->ItemLinks().Items(0);
  const TPoint drop = LinkPoint(y, 0, 2);
  Feed({MoveTo(Point(drop.X, drop.Y - 1)), MoveTo(drop), ReleaseAt(drop)});
  Manager->DragItemLink(Outer, nullptr);
  Driver->ProcessMessages();
  EXPECT_EQ(Names(Inner->ItemLinks()), "Y");
  EXPECT_EQ(Names(Outer->ItemLinks()), "X,Inner");
}

// ---------------------------------------------------------------------------------------------
// The quick customization

namespace {

// The centre of a toolbar's mark.
TPoint MarkCentre(TBar* bar) {
  const TRect mark = bar->Control()->GetMarkRect();
  return Point((mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2);
}

std::vector<std::string> Captions(const TBarItemLinks& links) {
  std::vector<std::string> result;
  for (int i = 0; i < links.Count(); ++i) result.push_back(links.Items(i)->Item()->Caption());
  return result;
}

}  // namespace

TEST_F(CustomizeFixture, TheMarkOfAToolbarWhoseLinksFitOpensOnlyAddOrRemoveButtons) {
  TBarControl* toolbar = Standard->Control();
  ASSERT_TRUE(toolbar->MarkVisible());
  const TPoint mark = MarkCentre(Standard);
  Driver->Click(toolbar, mark.X, mark.Y);
  TBarQuickControl* quick = GetQuickControl();
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(toolbar->MarkState(), 2);
  EXPECT_EQ(Captions(quick->Links()), (std::vector<std::string>{"&Add or Remove Buttons"}));
  EXPECT_TRUE(quick->AddRemoveItem()->Enabled());
  // A second press on the mark closes it and does not open it again.
  Driver->Click(toolbar, mark.X, mark.Y);
  Driver->ProcessMessages();
  EXPECT_EQ(GetQuickControl(), nullptr);
  EXPECT_NE(toolbar->MarkState(), 2);
}

TEST_F(CustomizeFixture, TheLinksThatDoNotFitShowBeforeAddOrRemoveButtons) {
  Form->SetClientWidth(150);
  Driver->ProcessMessages();
  TBar* narrow = Toolbar("Narrow", {"A", "B", "C", "D", "X", "Y"});
  Driver->ProcessMessages();
  TBarControl* toolbar = narrow->Control();
  toolbar->CalcItemRects();
  std::vector<std::string> expected;
  for (int i = 0; i < narrow->ItemLinks().Count(); ++i)
    if (narrow->ItemLinks().Items(i)->ItemRect().IsEmpty())
      expected.push_back("Command " + narrow->ItemLinks().Items(i)->Item()->Name());
  ASSERT_FALSE(expected.empty());
  expected.push_back("&Add or Remove Buttons");
  const TPoint mark = MarkCentre(narrow);
  Driver->Click(toolbar, mark.X, mark.Y);
  TBarQuickControl* quick = GetQuickControl();
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(Captions(quick->Links()), expected);
  EXPECT_TRUE(quick->Links().Items(quick->Links().Count() - 1)->OwnBeginGroup());
  quick->HideAll();
  Driver->ProcessMessages();
  EXPECT_EQ(GetQuickControl(), nullptr);
  EXPECT_EQ(toolbar->MarkState(), 0);
  // A toolbar that forbids quick customizing still lists the entry, disabled.
  narrow->SetAllowQuickCustomizing(false);
  quick = TBarQuickControl::CreateForBar(Manager, toolbar, TRect{100, 100, 111, 122});
  ASSERT_NE(quick, nullptr);
  EXPECT_FALSE(quick->AddRemoveItem()->Enabled());
  quick->HideAll();
  Driver->ProcessMessages();
}

TEST_F(CustomizeFixture, AddOrRemoveButtonsListsTheLinksAsCheckItemsAndFreesThemWhenReplaced) {
  Standard->ItemLinks().Items(1)->SetVisible(false);
  Driver->ProcessMessages();
  TBarControl* toolbar = Standard->Control();
  const TPoint mark = MarkCentre(Standard);
  TGuardedPtr<TBarItem> firstCheck;
  for (int opening = 0; opening < 2; ++opening) {
    Driver->Click(toolbar, mark.X, mark.Y);
    TBarQuickControl* quick = GetQuickControl();
    ASSERT_NE(quick, nullptr);
    TBarItemLink* entry = quick->Links().Items(quick->Links().Count() - 1);
    const TRect r = quick->GetControlRect(entry->Control());
    Driver->Click(quick, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    TBarItemLinks& checks = quick->AddRemoveItem()->ItemLinks();
    EXPECT_EQ(Captions(checks), (std::vector<std::string>{"Command A", "Command B", "Command C", "Outer",
                                                          "&Reset Toolbar", "&Customize..."}));
    ASSERT_EQ(checks.Count(), 6);
    EXPECT_TRUE(checks.Items(4)->OwnBeginGroup());
    EXPECT_FALSE(checks.Items(5)->OwnBeginGroup());
    // The check marks follow the toolbar links' Visible.
    auto* a = dynamic_cast<TBarButton*>(checks.Items(0)->Item());
    auto* b = dynamic_cast<TBarButton*>(checks.Items(1)->Item());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down());
    if (opening == 0) {
      firstCheck = a;
      // A click on "Command B" shows its link on the toolbar again.
      b->Click();
      EXPECT_TRUE(Standard->ItemLinks().Items(1)->Visible());
      Standard->ItemLinks().Items(1)->SetVisible(false);
    } else {
      // The check items of the first opening went when the second one replaced them.
      EXPECT_EQ(firstCheck.Get(), nullptr);
    }
    if (TBarQuickControl* open = GetQuickControl()) open->HideAll();
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver->ProcessMessages();
  }
}

TEST_F(CustomizeFixture, TheQuickCustomizationOpensBelowTheMarkOrAboveItAtTheBottomOfTheScreen) {
  const TRect work = MonitorWorkArea(Point(0, 0));
  Tools->SetDockingStyle(dsBottom);
  // The form ends at the bottom of the work area: there is no room below the bottom toolbar's mark.
  Form->SetBounds(100, work.Bottom - 300, 600, 300);
  Driver->ProcessMessages();
  struct Case {
    TBar* bar;
    bool below;
  } cases[] = {{Standard, true}, {Tools, false}};
  for (const Case& c : cases) {
    TBarControl* toolbar = c.bar->Control();
    ASSERT_NE(toolbar, nullptr);
    const TRect mark = toolbar->GetMarkRect();
    const TPoint topLeft = Driver->ScreenPoint(toolbar, mark.Left, mark.Top);
    const TPoint bottomRight = Driver->ScreenPoint(toolbar, mark.Right, mark.Bottom);
    const TPoint centre = MarkCentre(c.bar);
    Driver->Click(toolbar, centre.X, centre.Y);
    TBarQuickControl* quick = GetQuickControl();
    ASSERT_NE(quick, nullptr) << c.bar->Caption();
    TRect bounds;
    GetWindowRect(quick->Handle(), bounds);
    // Right-aligned to the mark, below it or, without room, above it.
    EXPECT_EQ(bounds.Right, bottomRight.X) << c.bar->Caption();
    if (c.below)
      EXPECT_EQ(bounds.Top, bottomRight.Y) << c.bar->Caption();
    else
      EXPECT_EQ(bounds.Bottom, topLeft.Y) << c.bar->Caption();
    quick->HideAll();
    Driver->ProcessMessages();
  }
}

TEST_F(CustomizeFixture, TheQuickCustomizationClosesAFifthOfASecondAfterTheMouseRestsOnAnotherToolbar) {
  TBarControl* toolbar = Standard->Control();
  TBarControl* tools = Tools->Control();
  const TPoint mark = MarkCentre(Standard);
  const TRect d = Tools->ItemLinks().Items(0)->ItemRect();
  for (bool back : {true, false}) {
    Driver->Click(toolbar, mark.X, mark.Y);
    TGuardedPtr<TBarQuickControl> quick = GetQuickControl();
    ASSERT_TRUE(quick);
    // Onto the other toolbar's button.
    Driver->MouseMove(tools, (d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2);
    Driver->AdvanceTime(150);
    EXPECT_TRUE(quick) << back;
    if (back) {
      // Back onto the quick customization's own entry before the time is up: it stays.
      const TRect r = quick->GetControlRect(quick->Links().Items(0)->Control());
      Driver->MouseMove(quick.Get(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      Driver->AdvanceTime(100);
      EXPECT_TRUE(quick);
      Driver->AdvanceTime(1000);
      EXPECT_TRUE(quick);
      quick->HideAll();
      Driver->ProcessMessages();
      continue;
    }
    Driver->AdvanceTime(50);
    EXPECT_FALSE(quick);
    EXPECT_EQ(toolbar->MarkState(), 0);
  }
}

TEST_F(CustomizeFixture, AFlatQuickCustomizationDrawsItsShadow) {
  Manager->SetStyle(bmsFlat);
  Driver->ProcessMessages();
  TBarControl* toolbar = Standard->Control();
  const TPoint mark = MarkCentre(Standard);
  Driver->Click(toolbar, mark.X, mark.Y);
  TBarQuickControl* quick = GetQuickControl();
  ASSERT_NE(quick, nullptr);
  UpdateWindow(quick->Handle());
  TCanvas& window = *GetWindowDC(quick->Handle());
  const int w = quick->Width();
  const int h = quick->Height();
  const TColor shadow = ColorToRGB(clBtnShadow);
  // Two bands of shadow along the right and bottom edges, starting 2 pixels in; the frame inside them.
  for (int y : {4, h / 2, h - 3})
    for (int x : {w - 2, w - 1}) EXPECT_EQ(window.Pixels(x, y), shadow) << x << "," << y;
  for (int x : {4, w / 2, w - 3})
    for (int y : {h - 2, h - 1}) EXPECT_EQ(window.Pixels(x, y), shadow) << x << "," << y;
  EXPECT_EQ(window.Pixels(w - 3, h / 2), ColorToRGB(clBtnText));
  EXPECT_EQ(window.Pixels(w / 2, h - 3), ColorToRGB(clBtnText));
  ReleaseDC(quick->Handle(), &window);
  quick->HideAll();
  Driver->ProcessMessages();
}
