// The toolbar layout store: round trips through the settings store and INI files, and stores that are
// damaged or hostile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bars/BarControl.h"
#include "bars/BarExtItems.h"
#include "bars/BarInPlaceSubItem.h"
#include "bars/BarLayoutStore.h"
#include "bars/DockControl.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"
#include "tests/bars/BarsTestSupport.h"
#include "tests/common/PressLoopDrag.h"
#include "tests/common/TestSupport.h"

using curvella::test::BarsFixture;

namespace layout_store_test {

const std::string kKey = "\\Software\\Curvella\\Toolbars";

// A manager with a main menu bar, two toolbars and a sub-item, as a program designs them.
class LayoutFixture : public BarsFixture {
 protected:
  void SetUp() override {
    ResetRegistryStore();
    {
      TRegistry registry;
      registry.DeleteKey(kKey);
    }
    BarsFixture::SetUp();
    Manager->SetStyle(bmsEnhanced);
    for (const char* name : {"New", "Open", "Save", "Cut", "Copy", "Paste"}) Button(name);
    FileMenu = new TBarSubItem(Form);
    FileMenu->SetName("FileMenu");
    FileMenu->SetCaption("&File");
    FileMenu->ItemLinks().AddItem(Item("New"));
    FileMenu->ItemLinks().AddItem(Item("Open"));
    Menu = AddBar("Main Menu");
    Menu->SetIsMainMenu(true);
    Menu->ItemLinks().AddItem(FileMenu);
    Standard = AddBar("Standard");
    Standard->ItemLinks().AddItem(Item("New"));
    Standard->ItemLinks().AddItem(Item("Open"));
    Standard->ItemLinks().AddItem(Item("Save"), true);
    Edit = AddBar("Edit");
    Edit->ItemLinks().AddItem(Item("Cut"));
    Edit->ItemLinks().AddItem(Item("Copy"));
    for (TBar* bar : {Menu, Standard, Edit}) {
      bar->SetDockingStyle(dsTop);
      bar->SetVisible(true);
    }
  }

  TBarItem* Item(const std::string& name) { return Manager->GetItemByName(name); }

  std::string Names(const TBarItemLinks& links) {
    std::string result;
    for (int i = 0; i < links.Count(); ++i) {
      if (i > 0) result += ",";
      result += links.Items(i)->Item() ? links.Items(i)->Item()->Name() : "?";
      if (links.Items(i)->OwnBeginGroup()) result += "|";
    }
    return result;
  }

  // Changes every kind of stored value away from the design.
  void Customize() {
    // A floating bar's position follows its window: it floats where it is put.
    Standard->SetFloatLeft(300);
    Standard->SetFloatTop(200);
    Standard->SetDockingStyle(dsNone);
    Standard->SetCaption("Main tools");
    Edit->SetVisible(false);
    Edit->SetRow(1);
    Edit->SetOneOnRow(true);
    Edit->SetDockedLeft(40);
    TBarItemLink* paste = Edit->ItemLinks().AddItem(Item("Paste"), true);
    paste->SetUserCaption("Insert");
    paste->SetUserPaintStyle(psCaptionGlyph);
    paste->SetUserWidth(77);
    Edit->ItemLinks().Items(0)->SetVisible(false);
    FileMenu->ItemLinks().AddItem(Item("Save"), true);
    Manager->SetLargeIcons(true);
    Manager->SetMenuAnimations(maSlide);
    Manager->SetShowShortCutInHint(true);
    Manager->SetMenusShowRecentItemsFirst(false);
  }

  void ExpectCustomized() {
    EXPECT_EQ(Standard->DockingStyle(), dsNone);
    EXPECT_EQ(Standard->FloatLeft(), 300);
    EXPECT_EQ(Standard->FloatTop(), 200);
    EXPECT_EQ(Standard->Caption(), "Main tools");
    EXPECT_FALSE(Edit->Visible());
    EXPECT_EQ(Edit->Row(), 1);
    EXPECT_TRUE(Edit->OneOnRow());
    EXPECT_EQ(Edit->DockedLeft(), 40);
    ASSERT_EQ(Edit->ItemLinks().Count(), 3);
    EXPECT_EQ(Names(Edit->ItemLinks()), "Cut,Copy,Paste|");
    const TBarItemLink* paste = Edit->ItemLinks().Items(2);
    EXPECT_EQ(paste->UserCaption(), "Insert");
    EXPECT_EQ(paste->UserPaintStyle(), psCaptionGlyph);
    EXPECT_EQ(paste->UserWidth(), 77);
    EXPECT_EQ(paste->UserDefine(), udCaption | udPaintStyle | udWidth);
    EXPECT_FALSE(Edit->ItemLinks().Items(0)->Visible());
    EXPECT_EQ(Names(FileMenu->ItemLinks()), "New,Open,Save|");
    EXPECT_TRUE(Manager->LargeIcons());
    EXPECT_EQ(Manager->MenuAnimations(), maSlide);
    EXPECT_TRUE(Manager->ShowShortCutInHint());
    EXPECT_FALSE(Manager->MenusShowRecentItemsFirst());
  }

  // Puts the design back (as a fresh start of the program would have it).
  void Redesign() {
    Standard->SetDockingStyle(dsTop);
    Standard->SetCaption("Standard");
    Standard->SetFloatLeft(0);
    Standard->SetFloatTop(0);
    Standard->SetFloatClientWidth(0);
    Edit->SetRow(0);
    Edit->SetOneOnRow(false);
    Edit->SetDockedLeft(0);
    Edit->ItemLinks().Delete(2);
    Edit->ItemLinks().Items(0)->SetVisible(true);
    Edit->SetVisible(true);
    FileMenu->ItemLinks().Delete(2);
    Manager->SetLargeIcons(false);
    Manager->SetMenuAnimations(maNone);
    Manager->SetShowShortCutInHint(false);
    Manager->SetMenusShowRecentItemsFirst(true);
  }

  TBarSubItem* FileMenu = nullptr;
  TBar* Menu = nullptr;
  TBar* Standard = nullptr;
  TBar* Edit = nullptr;
};

std::string IniFile(const std::string& name) {
  return (std::filesystem::path(curvella::test::ConfigDir()) / name).string();
}

TEST_F(LayoutFixture, RoundTripThroughTheSettingsStore) {
  Customize();
  Manager->SaveToRegistry(kKey);
  Redesign();
  Manager->LoadFromRegistry(kKey);
  ExpectCustomized();
  // The layout also survives the file: a new process reads it back.
  ResetRegistryStore();
  Redesign();
  Manager->LoadFromRegistry("Software\\Curvella\\Toolbars\\");
  ExpectCustomized();
}

TEST_F(LayoutFixture, RoundTripThroughAnIniFile) {
  const std::string file = IniFile("layout.ini");
  Customize();
  Manager->SaveToIniFile(file);
  Redesign();
  Manager->LoadFromIniFile(file);
  ExpectCustomized();
  TIniFile ini(file);
  EXPECT_TRUE(ini.SectionExists("TestForm.BarManager1.Main"));
  EXPECT_TRUE(ini.SectionExists("TestForm.BarManager1.Bar2.ItemLink2"));
  EXPECT_TRUE(ini.SectionExists("TestForm.BarManager1.SubItem_FileMenu.ItemLink2"));
}

TEST_F(LayoutFixture, UserGlyphsGoOnlyToTheSettingsStore) {
  TBitmap glyph(2, 2);
  glyph.Canvas().SetPixels(1, 0, clRed);
  Standard->ItemLinks().Items(0)->SetUserGlyph(&glyph);
  Manager->SaveToRegistry(kKey);
  Manager->SaveToIniFile(IniFile("glyph.ini"));
  Standard->ItemLinks().Items(0)->SetUserDefine(0);
  Manager->LoadFromRegistry(kKey);
  const TBarItemLink* link = Standard->ItemLinks().Items(0);
  ASSERT_TRUE(link->UserDefine() & udGlyph);
  EXPECT_EQ(link->UserGlyph().Width(), 2);
  EXPECT_EQ(const_cast<TBitmap&>(link->UserGlyph()).Canvas().Pixels(1, 0), clRed);
  Manager->LoadFromIniFile(IniFile("glyph.ini"));
  EXPECT_FALSE(Standard->ItemLinks().Items(0)->UserDefine() & udGlyph);
}

TEST_F(LayoutFixture, TheStandardStyleStoresNoUsage) {
  const struct {
    TBarManagerStyle style;
    bool usage;
  } cases[] = {{bmsStandard, false}, {bmsEnhanced, true}};
  for (const auto& c : cases) {
    Manager->SetStyle(c.style);
    Manager->SaveToRegistry(kKey);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    EXPECT_EQ(registry.ValueExists("MenusShowRecentItemsFirst"), c.usage) << c.style;
    EXPECT_EQ(registry.ValueExists("ShowFullMenusAfterDelay"), c.usage) << c.style;
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1\\ItemLink0", false));
    EXPECT_EQ(registry.ValueExists("UseCount"), c.usage) << c.style;
    EXPECT_EQ(registry.ValueExists("RecentIndex"), c.usage) << c.style;
    EXPECT_TRUE(registry.ValueExists("Visible"));
  }
}

TEST_F(LayoutFixture, UnnamedItemsAreCountedButNotWritten) {
  auto* unnamed = new TBarButton(Form);
  Standard->ItemLinks().Insert(1)->SetItem(unnamed);
  Manager->SaveToRegistry(kKey);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1", false));
  EXPECT_EQ(registry.ReadInteger("ItemLinkCount"), 4);
  EXPECT_FALSE(registry.KeyExists(kKey + "\\Bar1\\ItemLink1"));
  EXPECT_TRUE(registry.KeyExists(kKey + "\\Bar1\\ItemLink3"));
  Manager->LoadFromRegistry(kKey);
  EXPECT_EQ(Names(Standard->ItemLinks()), "New,Open,Save|");
}

// A link that is not written (an item without a name, as the window menu of a maximised document at
// the start of the main menu bar) wherever it stands in the order of recent use: the written links
// come back in their order, and the store written next is the one read.
TEST_F(LayoutFixture, TheRecentOrderComesBackAroundALinkThatIsNotWritten) {
  auto* unnamed = new TBarButton(Form);
  TBarItemLinks& links = Standard->ItemLinks();
  const auto recentNames = [&links] {
    std::string result;
    for (int p = 0; p < links.RecentCount(); ++p)
      result += (p > 0 ? "," : "") + links.RecentItems(p)->Item()->Name();
    return result;
  };
  const auto storedRecentIndexes = [] {
    std::string result;
    TRegistry registry;
    for (int i = 0; i < 4; ++i)
      if (registry.OpenKey(kKey + "\\Bar1\\ItemLink" + std::to_string(i), false))
        result +=
            registry.ReadString("ItemName") + "=" + std::to_string(registry.ReadInteger("RecentIndex")) + " ";
    return result;
  };
  for (const int place : {0, 1, 3}) {
    SCOPED_TRACE("the link that is not written at place " + std::to_string(place) + " of the recent order");
    TBarItemLink* window = links.Insert(0);
    window->SetItem(unnamed);
    // Used last: Save, then Open, then New; the unnamed link at its place among them.
    std::vector<TBarItemLink*> order{links.Items(3), links.Items(2), links.Items(1)};
    order.insert(order.begin() + place, window);
    for (auto link = order.rbegin(); link != order.rend(); ++link) (*link)->CountUse(false);
    ASSERT_EQ(window->RecentIndex(), place);
    Manager->SaveToRegistry(kKey);
    const std::string stored = storedRecentIndexes();
    Manager->LoadFromRegistry(kKey);
    EXPECT_EQ(recentNames(), "Save,Open,New");
    Manager->SaveToRegistry(kKey);
    EXPECT_EQ(storedRecentIndexes(), stored);
  }
}

// A bar in a dock control of its own (a status bar's, at the bottom of the form) stays in it through
// the store: the docking style read after the dock control is the dock control's own.
TEST_F(LayoutFixture, ABarInADockControlOfItsOwnStaysThere) {
  auto* dock = new TBarDockControl(Form);
  dock->SetName("StatusDock");
  dock->SetDockAlign(dalBottom);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  TBar* status = AddBar("Status");
  status->SetDockControl(dock);
  status->SetDockedDockControl(dock);
  status->SetVisible(true);
  ASSERT_EQ(status->DockingStyle(), dsBottom);
  const std::string key = kKey + "\\Bar3";
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE("save " + std::to_string(save));
    Manager->SaveToRegistry(kKey);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key, false));
    EXPECT_EQ(registry.ReadString("DockControl"), "StatusDock");
    EXPECT_EQ(registry.ReadString("DockedDockControl"), "StatusDock");
    EXPECT_EQ(registry.ReadInteger("DockingStyle"), dsBottom);
    registry.CloseKey();
    Manager->LoadFromRegistry(kKey);
    EXPECT_EQ(status->DockControl(), dock);
    EXPECT_EQ(status->DockedDockControl(), dock);
    EXPECT_EQ(status->DockingStyle(), dsBottom);
  }
}

TEST_F(LayoutFixture, ABarWhoseValuesStopEarlyKeepsWhatWasReadAndShows) {
  Standard->SetCaption("Renamed");
  Standard->SetVisible(false);
  Manager->SaveToRegistry(kKey);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1", false));
    registry.DeleteValue("Row");
  }
  Standard->SetCaption("Standard");
  Manager->LoadFromRegistry(kKey);
  EXPECT_EQ(Standard->Caption(), "Renamed");
  EXPECT_TRUE(Standard->Visible());
}

TEST_F(LayoutFixture, StoredWidthsAreClamped) {
  const int cases[][2] = {{5, 20}, {1000, 600}, {250, 250}};
  for (const auto& c : cases) {
    TBarItemLink* link = Standard->ItemLinks().Items(0);
    link->SetUserWidth(100);
    Manager->SaveToRegistry(kKey);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1\\ItemLink0", false));
    registry.WriteInteger("UserWidth", c[0]);
    registry.CloseKey();
    Manager->LoadFromRegistry(kKey);
    EXPECT_EQ(Standard->ItemLinks().Items(0)->UserWidth(), c[1]) << c[0];
  }
}

TEST_F(LayoutFixture, AnIniFileWithoutTheLayoutLeavesTheDesignAndNoStaleSectionsStay) {
  const std::string file = IniFile("other.ini");
  {
    TIniFile ini(file);
    ini.WriteString("Other.Section", "Value", "1");
    ini.WriteInteger("OtherForm.BarManager1.Main", "BarCount", 0);
    ini.UpdateFile();
  }
  Manager->LoadFromIniFile(file);
  EXPECT_TRUE(Standard->Visible());
  EXPECT_EQ(Names(Standard->ItemLinks()), "New,Open,Save|");
  // Saving with three bars, then with two: the third bar's section goes.
  Manager->SaveToIniFile(file);
  Manager->Bars().Delete(2);
  Manager->SaveToIniFile(file);
  TIniFile ini(file);
  EXPECT_FALSE(ini.SectionExists("TestForm.BarManager1.Bar2"));
  EXPECT_FALSE(ini.SectionExists("TestForm.BarManager1.Bar2.ItemLink0"));
  EXPECT_TRUE(ini.SectionExists("TestForm.BarManager1.Bar1"));
  EXPECT_TRUE(ini.SectionExists("Other.Section"));
  EXPECT_TRUE(ini.SectionExists("OtherForm.BarManager1.Main"));
}

TEST_F(LayoutFixture, SavingTwiceToTheSettingsStoreLeavesNoStaleValues) {
  TBarItemLink* link = Standard->ItemLinks().Items(0);
  link->SetUserCaption("First");
  Manager->SaveToRegistry(kKey);
  link->SetUserDefine(0);
  Manager->Bars().Delete(2);
  Manager->SaveToRegistry(kKey);
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists(kKey + "\\Bar2"));
  ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1\\ItemLink0", false));
  EXPECT_FALSE(registry.ValueExists("UserCaption"));
}

TEST_F(LayoutFixture, AStoreOfTheWrongShapeLeavesTheDesign) {
  // Each case damages a saved layout; the bars must keep their design.
  const struct {
    const char* name;
    std::function<void(TRegistry&)> damage;
  } cases[] = {
      {"caption of the wrong type",
       [](TRegistry& r) {
         r.OpenKey(kKey + "\\Bar1", false);
         r.WriteInteger("Caption", 5);
       }},
      {"bar count as text",
       [](TRegistry& r) {
         r.OpenKey(kKey, false);
         r.WriteString("BarCount", "3");
       }},
      {"link count as text",
       [](TRegistry& r) {
         r.OpenKey(kKey + "\\Bar1", false);
         r.WriteString("ItemLinkCount", "x");
       }},
      {"user bits as a number",
       [](TRegistry& r) {
         r.OpenKey(kKey + "\\Bar1\\ItemLink0", false);
         r.WriteInteger("UserDefine", 1);
       }},
  };
  for (const auto& c : cases) {
    Standard->SetCaption("Saved");
    Standard->ItemLinks().Delete(2);
    Manager->SaveToRegistry(kKey);
    Standard->SetCaption("Standard");
    Standard->ItemLinks().AddItem(Item("Save"), true);
    {
      TRegistry registry;
      c.damage(registry);
    }
    Manager->LoadFromRegistry(kKey);
    EXPECT_EQ(Standard->Caption(), "Standard") << c.name;
    EXPECT_EQ(Names(Standard->ItemLinks()), "New,Open,Save|") << c.name;
  }
}

TEST_F(LayoutFixture, HostileValuesAreBounded) {
  Manager->SaveToRegistry(kKey);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    registry.WriteInteger("BarCount", 2000000000);
    registry.WriteInteger("MenuAnimations", 77);
    registry.CloseKey();
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1", false));
    registry.WriteInteger("ItemLinkCount", 2000000000);
    registry.WriteInteger("DockingStyle", 9);
    registry.WriteInteger("DockedDockingStyle", -4);
    registry.WriteInteger("Row", 1000000);
    registry.WriteInteger("FloatClientWidth", -50);
    registry.CloseKey();
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1\\ItemLink0", false));
    const unsigned char bits = 0xFF;
    registry.WriteBinaryData("UserDefine", &bits, 1);
    registry.WriteInteger("UserPaintStyle", 12);
    registry.WriteInteger("UseCount", 2147483647);
    registry.WriteInteger("RecentIndex", 99999);
    registry.WriteBinaryData("UserGlyph", "BM garbage", 10);
    registry.CloseKey();
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar0", false));
    registry.WriteInteger("Visible", 0);  // the main menu bar
    registry.CloseKey();
    // A bar number far beyond the bars is skipped.
    ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar77", true));
    registry.WriteString("Caption", "Far");
  }
  Manager->LoadFromRegistry(kKey);
  EXPECT_EQ(Manager->Bars().Count(), 3);
  EXPECT_EQ(Manager->MenuAnimations(), maNone);
  EXPECT_EQ(Standard->DockingStyle(), dsTop);
  EXPECT_EQ(Standard->DockedDockingStyle(), dsTop);
  EXPECT_LE(Standard->Row(), Manager->Bars().Count());
  EXPECT_EQ(Standard->FloatClientWidth(), 0);
  const TBarItemLink* link = Standard->ItemLinks().Items(0);
  EXPECT_EQ(link->UserDefine() & ~udAll, 0);
  EXPECT_FALSE(link->UserDefine() & udGlyph);  // the glyph did not decode
  EXPECT_EQ(link->UserPaintStyle(), psStandard);
  EXPECT_LE(link->UseCount(), TBarLayoutStore::kMaxUseCount);
  EXPECT_TRUE(Menu->Visible());
}

TEST(LayoutStoreKeys, NormalizedKeys) {
  const struct {
    const char* key;
    const char* normalized;
  } cases[] = {{"Software\\A", "\\Software\\A"},
               {"\\Software\\A\\", "\\Software\\A"},
               {"", ""},
               {"\\", ""},
               {"\\\\", ""}};
  for (const auto& c : cases) EXPECT_EQ(TBarLayoutStore::NormalizeKey(c.key), c.normalized) << c.key;
}

// A floating bar's stored place and size, as large as the store allows, are brought inside the
// screen's work area: its window shows whole.
TEST_F(LayoutFixture, AStoredFloatingPlaceIsBroughtInsideTheWorkArea) {
  struct TScreenGuard {
    TScreenGuard() { SetScreenRects(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740)); }
    ~TScreenGuard() { SetScreenRects(TRect{}, TRect{}); }
  } screen;
  const TRect work = Rect(0, 0, 1024, 740);
  Manager->SaveToRegistry(kKey);
  const int c = TBarLayoutStore::kMaxCoordinate;
  const struct {
    int Left, Top, Width, Height;
    TRect Expected;
  } cases[] = {
      {c, -c, c, c, work},
      {-c, c, 200, 50, Rect(0, 690, 200, 740)},
      {900, 10, 300, 40, Rect(724, 10, 1024, 50)},
      {100, 100, 200, 40, Rect(100, 100, 300, 140)},
  };
  for (const auto& k : cases) {
    {
      TRegistry registry;
      ASSERT_TRUE(registry.OpenKey(kKey + "\\Bar1", false));
      registry.WriteInteger("DockingStyle", dsNone);
      registry.WriteInteger("FloatLeft", k.Left);
      registry.WriteInteger("FloatTop", k.Top);
      registry.WriteInteger("FloatClientWidth", k.Width);
      registry.WriteInteger("FloatClientHeight", k.Height);
    }
    Manager->LoadFromRegistry(kKey);
    EXPECT_EQ(Standard->DockingStyle(), dsNone);
    EXPECT_EQ(Rect(Standard->FloatLeft(), Standard->FloatTop(),
                   Standard->FloatLeft() + Standard->FloatClientWidth(),
                   Standard->FloatTop() + Standard->FloatClientHeight()),
              k.Expected)
        << k.Left << " " << k.Top << " " << k.Width << " " << k.Height;
  }
}

TEST_F(LayoutFixture, AGarbageSettingsFileLeavesTheDesign) {
  Standard->SetCaption("Saved");
  Manager->SaveToRegistry(kKey);
  Standard->SetCaption("Standard");
  // The settings file is damaged: its one value cannot be read and is dropped, and no layout is found.
  ASSERT_TRUE(platform::WriteFileAtomically(
      RegistryFileName(), "CurvellaSettings 1\nK Software\\Curvella\\Toolbars\nI BarCount=x\n"));
  ResetRegistryStore();
  Manager->LoadFromRegistry(kKey);
  EXPECT_EQ(Standard->Caption(), "Standard");
  EXPECT_TRUE(Standard->Visible());
  EXPECT_EQ(Names(Standard->ItemLinks()), "New,Open,Save|");
  EXPECT_EQ(Manager->Bars().Count(), 3);
}

TEST_F(LayoutFixture, EveryItemKindIsRegisteredAndItsLinksAreStored) {
  InitBarExtItems();
  const std::vector<std::string> extra{
      "TBarStatic",        "TBarLargeButton",          "TBarColorCombo",   "TBarFontNameCombo",
      "TBarDateCombo",     "TBarTreeViewCombo",        "TBarImageCombo",   "TBarToolbarsListItem",
      "TBarSpinEdit",      "TBarControlContainerItem", "TBarProgressItem", "TBarMRUListItem",
      "TBarInPlaceSubItem"};
  std::vector<std::string> registered;
  for (int i = 0; i < RegisteredBarItemClassCount(); ++i)
    registered.push_back(GetRegisteredBarItemClass(i)->Name);
  for (const std::string& name : extra)
    EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
  // One item of every kind on a bar of its own, each link with a caption of the user's.
  TBar* all = AddBar("All kinds");
  all->SetDockingStyle(dsBottom);
  std::string names;
  for (int i = 0; i < RegisteredBarItemClassCount(); ++i) {
    const TBarItemClass* kind = GetRegisteredBarItemClass(i);
    TBarItem* item = kind->Create(Form);
    item->SetName("Kind" + std::to_string(i));
    item->SetCaption(kind->Name);
    // Every control is made and drawn once.
    TBarItemLink* link = all->ItemLinks().AddItem(item);
    link->SetUserCaption("K" + std::to_string(i));
    names += (names.empty() ? "" : ",") + item->Name();
    if (auto* inPlace = dynamic_cast<TBarInPlaceSubItem*>(item)) inPlace->ItemLinks().AddItem(Item("Cut"));
  }
  all->SetVisible(true);
  Form->Show();
  TTestDriver driver;
  driver.ProcessMessages();
  Manager->SaveToRegistry(kKey);
  all->ItemLinks().Clear();
  TBarInPlaceSubItem* inPlace = nullptr;
  for (int i = 0; i < Form->ComponentCount() && !inPlace; ++i)
    inPlace = dynamic_cast<TBarInPlaceSubItem*>(Form->Components(i));
  ASSERT_NE(inPlace, nullptr);
  inPlace->ItemLinks().Clear();
  Manager->LoadFromRegistry(kKey);
  EXPECT_EQ(Names(all->ItemLinks()), names);
  for (int i = 0; i < all->ItemLinks().Count(); ++i)
    EXPECT_EQ(all->ItemLinks().Items(i)->UserCaption(), "K" + std::to_string(i));
  EXPECT_EQ(Names(inPlace->ItemLinks()), "Cut");
}

// Three toolbars of ten buttons docked at the top of a form 600 pixels wide, as a program designs
// them: Standard and Calculus share the first row, Graph has the second to itself. Two of them fit
// a row, three do not.
class ToolbarRows : public ::testing::Test {
 protected:
  void SetUp() override {
    InitBars();
    ResetRegistryStore();
    TRegistry registry;
    registry.DeleteKey(kKey);
  }

  TForm* ToolbarsForm() {
    auto* form = new TForm(Application);
    form->SetName("ToolbarsForm");
    auto* manager = new TBarManager(form);
    manager->SetName("BarManager1");
    manager->SetStyle(bmsEnhanced);
    form->AfterConstruction();
    const struct {
      const char* caption;
      int row;
      int left;
      bool oneOnRow;
    } bars[] = {{"Standard", 0, 0, false}, {"Graph", 1, 0, true}, {"Calculus", 0, 300, false}};
    for (const auto& b : bars) {
      TBar* bar = manager->Bars().Add();
      bar->SetCaption(b.caption);
      bar->SetDockingStyle(dsTop);
      bar->SetRow(b.row);
      bar->SetDockedLeft(b.left);
      bar->SetOneOnRow(b.oneOnRow);
      bar->SetFloatClientWidth(1000);
      for (int i = 0; i < 10; ++i) {
        auto* button = new TBarButton(form);
        button->SetName(std::string(b.caption) + std::to_string(i));
        button->SetCaption(std::string(1, b.caption[0]) + std::to_string(i));
        bar->ItemLinks().AddItem(button);
      }
      bar->SetVisible(true);
    }
    form->SetBounds(0, 0, 600, 400);
    form->Show();
    Driver.ProcessMessages();
    return form;
  }

  static TBarManager& Manager(TForm* form) {
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* manager = dynamic_cast<TBarManager*>(form->Components(i))) return *manager;
    throw Exception("no bar manager");
  }

  static TBar* BarOf(TForm* form, const std::string& caption) {
    TBars& bars = Manager(form).Bars();
    for (int i = 0; i < bars.Count(); ++i)
      if (bars.Items(i)->Caption() == caption) return bars.Items(i);
    throw Exception("no bar " + caption);
  }

  // The rows of the top dock, each its bars left to right with their windows' places; a bar cut
  // short to fit shows its mark and is said to be squeezed.
  static std::vector<std::string> Rows(TForm* form) {
    std::vector<std::string> rows;
    const TDockControl* dock = Manager(form).Bars().EdgeDockControl(dsTop);
    for (int r = 0; r < dock->RowCount(); ++r) {
      std::string row;
      for (int i = 0; i < dock->Rows(r)->ColCount(); ++i) {
        const TBarControl* window = dock->Rows(r)->Cols(i)->BarControl();
        const TRect place = window->BoundsRect();
        row += (i > 0 ? ", " : "") + window->Bar()->Caption() + " at " + std::to_string(place.Left) + "," +
               std::to_string(place.Top) + " " + std::to_string(place.Width()) + " wide" +
               (window->Truncated() ? " squeezed" : "");
      }
      rows.push_back(row);
    }
    return rows;
  }

  // A point of the screen on the Graph toolbar's row, x pixels from the dock's left end.
  TPoint GraphRowPoint(TForm* form, int x) {
    const TRect graph = BarOf(form, "Graph")->Control()->BoundsRect();
    return Driver.ScreenPoint(Manager(form).Bars().EdgeDockControl(dsTop), x, (graph.Top + graph.Bottom) / 2);
  }

  // Drags a bar by the grip at its left end to a point of the screen; the press starts the bar's drag
  // loop.
  void DragByGrip(TBar* bar, TPoint to) {
    TRect window;
    GetWindowRect(bar->Control()->Handle(), window);
    curvella::test::DragInPressLoop(Driver, Point(window.Left + 3, (window.Top + window.Bottom) / 2), to);
  }

  // A double click on the caption of a floating bar; the first press starts a drag that goes
  // nowhere.
  void DoubleClickCaption(TBar* bar) {
    TRect window;
    GetWindowRect(bar->Control()->Handle(), window);
    const TPoint caption{window.Left + 30, window.Top + 6};
    Driver.AdvanceTime(1000);
    SetTimer(0, 0, 10, [this, caption](HWND, UINT, UINT_PTR id, std::uint32_t) {
      KillTimer(0, id);
      Driver.MouseUpAt(caption, mbLeft);
    });
    Driver.MouseMoveAt(caption);
    const TPoint client = bar->Control()->ScreenToClient(caption);
    Driver.DoubleClick(bar->Control(), client.X, client.Y);
    Driver.ProcessMessages();
  }

  TTestDriver Driver;
};

// The rows a person made come back from each store as they were left, each bar at its place. A bar
// recorded its row, whether it was alone there and its place only when its own window moved, not when
// the dock arranged it anew, and those records split the rows at the new start: after Calculus went
// onto Graph's row and Standard floated and docked again into that row (the row moved up, Graph
// gained neighbours) Standard came back alone; after Standard went to the end of Graph's row (Graph
// stayed where it was, still recorded alone) Graph came back on a row of its own.
TEST_F(ToolbarRows, TheRowsComeBackAsTheyWereLeft) {
  const struct {
    const char* name;
    std::function<void(TForm* form)> make;
    std::size_t rows;
    bool squeezed;
  } cases[] = {
      {"Calculus onto Graph's row, Standard floated and docked again by a double click on its caption",
       [this](TForm* form) {
         DragByGrip(BarOf(form, "Calculus"), GraphRowPoint(form, 400));
         TBar* standard = BarOf(form, "Standard");
         DragByGrip(standard, Driver.ScreenPoint(form, 300, 300));
         ASSERT_EQ(standard->DockingStyle(), dsNone);
         DoubleClickCaption(standard);
         ASSERT_EQ(standard->DockingStyle(), dsTop);
       },
       1, true},
      {"Standard to the end of Graph's row",
       [this](TForm* form) { DragByGrip(BarOf(form, "Standard"), GraphRowPoint(form, 450)); }, 2, false},
  };
  for (const auto& c : cases)
    for (const bool ini : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ini ? ", INI file" : ", settings store"));
      TForm* left = ToolbarsForm();
      c.make(left);
      const std::vector<std::string> shown = Rows(left);
      ASSERT_EQ(shown.size(), c.rows) << testing::PrintToString(shown);
      EXPECT_EQ(testing::PrintToString(shown).find("squeezed") != std::string::npos, c.squeezed);
      // The program ends and starts again.
      const std::string file = IniFile("rows.ini");
      if (ini)
        Manager(left).SaveToIniFile(file);
      else
        Manager(left).SaveToRegistry(kKey);
      left->Free();
      TForm* restored = ToolbarsForm();
      if (ini)
        Manager(restored).LoadFromIniFile(file);
      else
        Manager(restored).LoadFromRegistry(kKey);
      Driver.ProcessMessages();
      EXPECT_EQ(Rows(restored), shown);
      restored->Free();
    }
}

}  // namespace layout_store_test
