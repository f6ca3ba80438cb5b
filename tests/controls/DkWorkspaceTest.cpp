// The workspace store: every site's tree and every form's placement saved in the settings store and
// restored, and stored values out of shape ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/DkDock.h"
#include "platform/Registry.h"
#include "platform/Theme.h"
#include "tests/controls/DockSupport.h"

namespace {

using curvella::test::DescribeSite;
using curvella::test::DockFixture;
using curvella::test::MakePanelForm;

const char* const kKey = "\\Software\\Curvella\\Dock";
const char* const kWorkspace = "\\Software\\Curvella\\Dock\\Workspace";

std::vector<std::string> StoredValueNames() {
  TRegistry registry;
  std::vector<std::string> names;
  if (!registry.OpenKeyReadOnly(kWorkspace)) return names;
  TStringList list;
  registry.GetValueNames(list);
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Strings(i));
  std::sort(names.begin(), names.end());
  return names;
}

void WriteValue(const std::string& name, const TDkBytes& bytes) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kWorkspace, true));
  registry.WriteBinaryData(name, bytes.data(), static_cast<int>(bytes.size()));
}

// A top-to-bottom zone holding one panel, the whole of it.
TDkZoneImage OnePanelZone(const char* name, const TRect& bounds) {
  TDkZoneImage leaf;
  leaf.Name = name;
  leaf.Size = 1;
  TDkZoneImage zone;
  zone.Kind = zkTopToBottom;
  zone.Size = 1;
  zone.Bounds = bounds;
  zone.Children.push_back(leaf);
  return zone;
}

std::vector<TDkDockForm*> FloatingHosts() {
  std::vector<TDkDockForm*> hosts;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* host = dynamic_cast<TDkDockForm*>(Screen->Forms(i))) hosts.push_back(host);
  return hosts;
}

class DkWorkspace : public DockFixture {
 protected:
  void SetUp() override {
    DockFixture::SetUp();
    C = MakePanelForm("GammaForm", "Gamma");
    Bottom = new curvella::test::TDockPanel(Main, alBottom);
    Bottom->SetName("BottomDockPanel");
    Bottom->SetHeight(80);
    Bottom->SetParent(Main);
  }
  TForm* C = nullptr;
  TWinControl* Bottom = nullptr;
};

TEST_F(DkWorkspace, WithoutInitialisationNeitherWayWorks) {
  DoneDkDockManager();
  for (int load = 0; load < 2; ++load) {
    try {
      if (load) {
        LoadDkWorkspace(kKey);
      } else {
        SaveDkWorkspace(kKey);
      }
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Missed InitDkDockManager call!");
    }
  }
  InitDkDockManager();
}

TEST_F(DkWorkspace, WithoutAStoredWorkspaceNothingChanges) {
  A->Show();
  A->ManualDock(Site);
  const TRect bounds = B->BoundsRect();
  EXPECT_FALSE(LoadDkWorkspace(kKey));
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
  EXPECT_EQ(B->BoundsRect(), bounds);
  EXPECT_TRUE(FloatingHosts().empty());
}

TEST_F(DkWorkspace, AFloatingHostOfTwoFormsAndADockedFormComeBack) {
  auto* host = CreateForm<TDkDockForm>(Main);
  host->SetBounds(600, 150, 300, 320);
  host->Show();
  for (TForm* form : {A, B, C}) form->Show();
  A->ManualDock(host);
  B->ManualDock(host, A, alBottom);
  C->ManualDock(Site);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(host), "V[AlphaForm BetaForm]");
  const TRect hostBounds = host->BoundsRect();
  const float alphaShare = GetDkDockManager(host)->FindControlZone(A)->Size();
  SaveDkWorkspace(kKey);
  // The bottom panel holds nothing and is not written; the numbers of the sites are contiguous.
  EXPECT_EQ(StoredValueNames(),
            (std::vector<std::string>{"AlphaForm", "BetaForm", "Dock0", "Dock1", "GammaForm", "MainForm"}));

  for (TForm* form : {A, B, C}) form->ManualDock(nullptr);
  Driver.ProcessMessages();
  ASSERT_TRUE(FloatingHosts().empty()) << "the emptied host freed itself";
  A->SetBounds(10, 10, 50, 50);

  EXPECT_TRUE(LoadDkWorkspace(kKey));
  Driver.ProcessMessages();
  const std::vector<TDkDockForm*> hosts = FloatingHosts();
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_TRUE(hosts[0]->Restored());
  EXPECT_EQ(hosts[0]->BoundsRect(), hostBounds);
  EXPECT_EQ(DescribeSite(hosts[0]), "V[AlphaForm BetaForm]");
  EXPECT_NEAR(GetDkDockManager(hosts[0])->FindControlZone(A)->Size(), alphaShare, 1e-5);
  EXPECT_EQ(DescribeSite(Site), "V[GammaForm]");
  for (TForm* form : {A, B, C}) EXPECT_TRUE(form->Visible()) << form->Name();
}

TEST_F(DkWorkspace, ValuesOutOfShapeAreIgnoredAndLeadToTheDefaultLayout) {
  const TRect alphaBounds = A->BoundsRect();
  auto tree = [](std::vector<std::string> names) {
    TDkZoneImage root;
    root.Kind = zkTopToBottom;
    root.Size = 1;
    root.Bounds = Rect(0, 0, 200, 300);
    for (const std::string& name : names) {
      TDkZoneImage leaf;
      leaf.Name = name;
      leaf.Size = 1.0f / static_cast<float>(names.size());
      root.Children.push_back(leaf);
    }
    return root;
  };
  auto site = [&](bool floating, const std::string& name, const TDkZoneImage& root) {
    TDkBytes bytes;
    EncodeDkSiteHeader(TDkSiteHeader{floating, Rect(600, 100, 800, 400), name}, bytes);
    WriteDkTree(root, bytes);
    return bytes;
  };
  TDkBytes cut = site(false, "LeftDockPanel", tree({"AlphaForm"}));
  cut.pop_back();
  TDkBytes wrongKind = site(false, "LeftDockPanel", tree({"AlphaForm"}));
  wrongKind[DkSiteHeaderSize + 4 + 4 + 16] = 9;
  WriteValue("Dock0", TDkBytes{1, 2, 3});
  WriteValue("Dock1", cut);
  WriteValue("Dock2", wrongKind);
  // Names of forms that do not dock, of no form, and of the site's own form find nothing.
  WriteValue("Dock3", site(true, "", tree({"MainForm", "NoSuchForm", "LeftDockPanel"})));
  WriteValue("Dock4", site(false, "NoSuchPanel", tree({"AlphaForm"})));
  TDkBytes shortPlacement = EncodeDkFormPlacement(TDkFormPlacement{Rect(1, 2, 3, 4), 10, 10, true, 0});
  shortPlacement.pop_back();
  WriteValue("AlphaForm", shortPlacement);
  WriteValue("BetaForm", EncodeDkFormPlacement(TDkFormPlacement{Rect(100, 120, 300, 320), 10, 10, true, 0}));
  TDkBytes badState = EncodeDkFormPlacement(TDkFormPlacement{Rect(5, 5, 60, 60), 10, 10, true, 0});
  badState[25] = 7;
  WriteValue("GammaForm", badState);

  EXPECT_FALSE(LoadDkWorkspace(kKey)) << "nothing was placed";
  Driver.ProcessMessages();
  EXPECT_EQ(DescribeSite(Site), "V[]");
  EXPECT_TRUE(FloatingHosts().empty()) << "a floating host that got nothing is freed";
  EXPECT_EQ(A->BoundsRect(), alphaBounds);
  EXPECT_EQ(B->BoundsRect(), Rect(100, 120, 300, 320)) << "a sound placement still applies";
  EXPECT_NE(C->BoundsRect(), Rect(5, 5, 60, 60));
}

TEST_F(DkWorkspace, AFormNamedTwiceIsPlacedOnce) {
  TDkZoneImage root;
  root.Kind = zkTopToBottom;
  root.Size = 1;
  for (const char* name : {"AlphaForm", "AlphaForm", "BetaForm"}) {
    TDkZoneImage leaf;
    leaf.Name = name;
    leaf.Size = 1.0f / 3;
    root.Children.push_back(leaf);
  }
  TDkBytes bytes;
  EncodeDkSiteHeader(TDkSiteHeader{false, Site->BoundsRect(), "LeftDockPanel"}, bytes);
  WriteDkTree(root, bytes);
  WriteValue("Dock0", bytes);
  A->Show();
  B->Show();
  EXPECT_TRUE(LoadDkWorkspace(kKey));
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm - BetaForm]");
  // The leaf that found nothing is not stored again.
  SaveDkWorkspace(kKey);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kWorkspace));
  TDkBytes stored(static_cast<std::size_t>(registry.GetDataSize("Dock0")));
  registry.ReadBinaryData("Dock0", stored.data(), static_cast<int>(stored.size()));
  const auto value = DecodeDkSiteValue(stored);
  ASSERT_TRUE(value);
  ASSERT_EQ(value->Tree.Children.size(), 2u);
  EXPECT_EQ(value->Tree.Children[0].Name, "AlphaForm");
  EXPECT_EQ(value->Tree.Children[1].Name, "BetaForm");
}

TEST_F(DkWorkspace, AMaximisedMainFormComesBackMaximisedWithItsNormalRectangle) {
  const TRect normal = Main->BoundsRect();
  Main->SetWindowState(wsMaximized);
  A->Show();
  A->ManualDock(Site);
  SaveDkWorkspace(kKey);
  Main->SetWindowState(wsNormal);
  Main->SetBounds(5, 5, 300, 300);
  EXPECT_TRUE(LoadDkWorkspace(kKey));
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  TWindowPlacement placement;
  ASSERT_TRUE(GetWindowPlacement(Main->Handle(), placement));
  EXPECT_EQ(placement.rcNormalPosition, normal);
  Main->SetWindowState(wsNormal);
  EXPECT_EQ(Main->BoundsRect(), normal);
}

// A main form closed minimised comes back minimised, and restored it takes the state it was minimised
// from: maximised with its normal rectangle kept for a later restore, or at its normal rectangle.
TEST_F(DkWorkspace, AMinimisedMainFormComesBackMinimisedAndRestoresToItsStateBeforeMinimising) {
  // The form's end clears it.
  Application->SetMainForm(Main);
  const TRect normal = Main->BoundsRect();
  A->Show();
  A->ManualDock(Site);
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized ? "minimised from maximised" : "minimised from normal");
    if (maximized) Main->SetWindowState(wsMaximized);
    Main->SetWindowState(wsMinimized);
    ASSERT_EQ(Main->WindowState(), wsMinimized);
    SaveDkWorkspace(kKey);
    // As at the next start: a normal window elsewhere (restored, and from maximised again).
    Main->SetWindowState(wsNormal);
    Main->SetWindowState(wsNormal);
    Main->SetBounds(5, 5, 300, 300);
    Driver.ProcessMessages();
    EXPECT_TRUE(LoadDkWorkspace(kKey));
    Driver.ProcessMessages();
    EXPECT_EQ(Main->WindowState(), wsMinimized);
    Main->SetWindowState(wsNormal);
    Driver.ProcessMessages();
    EXPECT_EQ(Main->WindowState(), maximized ? wsMaximized : wsNormal);
    EXPECT_EQ(Main->BoundsRect(), maximized ? WorkAreaRect() : normal);
    TWindowPlacement placement;
    ASSERT_TRUE(GetWindowPlacement(Main->Handle(), placement));
    EXPECT_EQ(placement.rcNormalPosition, normal);
    Main->SetWindowState(wsNormal);
    Driver.ProcessMessages();
    EXPECT_EQ(Main->BoundsRect(), normal);
  }
}

// Stored bounds and sizes as large as the store can hold are brought inside the screen's work area
// (here 1024 x 740) before any window takes them: forms, a floating host, a docked site and its zones.
TEST_F(DkWorkspace, StoredPlacementsAreBroughtInsideTheWorkArea) {
  const TRect work = WorkAreaRect();
  ASSERT_EQ(work, Rect(0, 0, 1024, 740));
  const int huge = MaxDkCoordinate;
  WriteValue("MainForm",
             EncodeDkFormPlacement(TDkFormPlacement{Rect(-huge, -huge, huge, huge), huge, huge, true, 0}));
  // Partly outside: moved in whole, its size kept.
  WriteValue("AlphaForm",
             EncodeDkFormPlacement(TDkFormPlacement{Rect(900, 700, 1100, 900), 300, 250, true, 0}));
  WriteValue("BetaForm",
             EncodeDkFormPlacement(TDkFormPlacement{Rect(-huge, 100, -huge + 200, 300), 20, 30, false, 0}));
  TDkZoneImage group;
  group.Kind = zkTopToBottom;
  group.Size = 1;
  group.Bounds = Rect(0, 0, huge, huge);
  TDkZoneImage leaf;
  leaf.Name = "GammaForm";
  leaf.Size = 1;
  group.Children.push_back(leaf);
  TDkZoneImage root;
  root.Kind = zkTopToBottom;
  root.Size = 1;
  root.Bounds = Rect(0, 0, huge, huge);
  root.Children.push_back(group);
  TDkBytes floating;
  EncodeDkSiteHeader(TDkSiteHeader{true, Rect(-huge, -huge, huge, huge), ""}, floating);
  WriteDkTree(root, floating);
  WriteValue("Dock0", floating);
  root.Children[0].Children[0].Name = "BetaForm";
  TDkBytes docked;
  EncodeDkSiteHeader(TDkSiteHeader{false, Rect(0, 0, huge, huge), "BottomDockPanel"}, docked);
  WriteDkTree(root, docked);
  WriteValue("Dock1", docked);

  EXPECT_TRUE(LoadDkWorkspace(kKey));
  Driver.ProcessMessages();
  const auto inside = [&](const TRect& rect) {
    return rect.Left >= work.Left && rect.Top >= work.Top && rect.Right <= work.Right &&
           rect.Bottom <= work.Bottom;
  };
  EXPECT_TRUE(inside(Main->BoundsRect())) << Main->Width() << " x " << Main->Height();
  EXPECT_EQ(Main->BoundsRect(), work);
  EXPECT_LE(Main->UndockWidth(), work.Width());
  EXPECT_LE(Main->UndockHeight(), work.Height());
  EXPECT_EQ(A->BoundsRect(), Rect(824, 540, 1024, 740));
  EXPECT_EQ(A->UndockWidth(), 300);
  EXPECT_EQ(B->UndockHeight(), 30);
  const std::vector<TDkDockForm*> hosts = FloatingHosts();
  ASSERT_EQ(hosts.size(), 1u);
  EXPECT_TRUE(inside(hosts[0]->BoundsRect())) << hosts[0]->Width() << " x " << hosts[0]->Height();
  EXPECT_EQ(DescribeSite(hosts[0]), "V[V[GammaForm]]");
  EXPECT_LE(Bottom->Height(), work.Height());
  EXPECT_LE(Bottom->Width(), work.Width());
  EXPECT_LE(B->Width(), work.Width());
  EXPECT_LE(B->Height(), work.Height());
  EXPECT_LE(C->Width(), work.Width());
  EXPECT_LE(C->Height(), work.Height());
}

// A floating panel or floating host stored with an empty rectangle (a panel dragged by its frame to
// nothing) comes back at the stored place in the size it has by default, and shown with what it
// holds; a placement inside out is refused whole, so that its panel keeps its default place and size.
TEST_F(DkWorkspace, AFloatingWindowStoredEmptyOrInsideOutComesBackAtItsDefaultSize) {
  const TRect alphaDefault = A->BoundsRect();
  const TRect betaDefault = B->BoundsRect();
  WriteValue("AlphaForm", EncodeDkFormPlacement(TDkFormPlacement{Rect(470, 392, 470, 544), 0, 302, true, 0}));
  WriteValue("BetaForm", EncodeDkFormPlacement(TDkFormPlacement{Rect(500, 300, 400, 200), 0, 0, true, 0}));
  // A host of the third panel, stored as a dragged host would be: its bounds, and its group's, empty.
  const TDkZoneImage group = OnePanelZone("GammaForm", Rect(0, 0, 0, 280));
  TDkZoneImage root = group;
  root.Children = {group};
  TDkBytes host;
  EncodeDkSiteHeader(TDkSiteHeader{true, Rect(300, 150, 300, 450), ""}, host);
  WriteDkTree(root, host);
  WriteValue("Dock0", host);
  auto* fresh = CreateForm<TDkDockForm>(Main);
  const TRect hostDefault = fresh->BoundsRect();
  fresh->Free();

  EXPECT_TRUE(LoadDkWorkspace(kKey));
  Driver.ProcessMessages();
  struct Case {
    TWinControl* window;
    TRect expected;
  };
  const std::vector<TDkDockForm*> hosts = FloatingHosts();
  ASSERT_EQ(hosts.size(), 1u);
  const Case cases[] = {
      {A, Rect(470, 392, 470 + alphaDefault.Width(), 392 + alphaDefault.Height())},
      {B, betaDefault},
      {hosts[0], Rect(300, 150, 300 + hostDefault.Width(), 150 + hostDefault.Height())},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.window->BoundsRect(), c.expected) << c.window->Name();
    EXPECT_EQ(c.window->Visible(), c.window != B) << c.window->Name();
  }
  EXPECT_EQ(C->HostDockSite(), hosts[0]);
  EXPECT_TRUE(C->Visible());
  EXPECT_FALSE(C->ClientRect().IsEmpty());
}

// A docked site stored larger than its splitter could have made it (all of the form's room but 100
// pixels) comes back that much smaller, keeping its outer edge; a site stored within it comes back
// as it was.
TEST_F(DkWorkspace, ADockedSiteStoredLargerThanItsRoomComesBackLeavingTheMiddleItsPart) {
  const int height = Main->ClientHeight();
  const int width = Main->ClientWidth();
  struct Case {
    const char* site;
    TRect stored;
    TRect expected;
  };
  const Case cases[] = {
      {"BottomDockPanel", Rect(0, height - 150, width, height), Rect(0, height - 150, width, height)},
      {"BottomDockPanel", Rect(0, 5, width, height), Rect(0, 100, width, height)},
      {"LeftDockPanel", Rect(0, 0, width - 30, height - 80), Rect(0, 0, width - 100, height - 80)},
  };
  for (const Case& c : cases) {
    const TDkZoneImage root = OnePanelZone("AlphaForm", TRect());
    TDkBytes bytes;
    EncodeDkSiteHeader(TDkSiteHeader{false, c.stored, c.site}, bytes);
    WriteDkTree(root, bytes);
    WriteValue("Dock0", bytes);
    A->Show();
    EXPECT_TRUE(LoadDkWorkspace(kKey));
    Driver.ProcessMessages();
    TWinControl* site = c.site == std::string("LeftDockPanel") ? Site : Bottom;
    EXPECT_EQ(A->HostDockSite(), site) << c.site;
    EXPECT_EQ(site->BoundsRect(), c.expected) << c.site << " stored " << c.stored.Height() << " high";
    A->ManualDock(nullptr);
    site->SetBoundsRect(Rect(0, 0, 80, 80));
  }
}

TEST_F(DkWorkspace, SavingReplacesTheWholeOldWorkspace) {
  WriteValue("Dock5", TDkBytes{1});
  WriteValue("FormOfLastYear", TDkBytes(26, 0));
  A->Show();
  A->ManualDock(Site);
  SaveDkWorkspace(kKey);
  EXPECT_EQ(StoredValueNames(),
            (std::vector<std::string>{"AlphaForm", "BetaForm", "Dock0", "GammaForm", "MainForm"}));
}

}  // namespace
