// The toolbar layout store: round trips through the settings store and INI files, and stores that are
// damaged or hostile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bars/BarExtItems.h"
#include "bars/BarInPlaceSubItem.h"
#include "bars/BarLayoutStore.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"
#include "tests/bars/BarsTestSupport.h"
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

}  // namespace layout_store_test
