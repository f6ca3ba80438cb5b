// Fixture of the docking tests: a main form with a dock panel along its left edge and two dockable
// panel forms, the docking manager installed, and helpers that describe a site's zone tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "controls/DkDock.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"

namespace curvella::test {

// A plain dock site that asks the docking manager where drops may go.
class TDockPanel : public TCustomControl {
 public:
  explicit TDockPanel(TComponent* owner, TAlign align = alNone, bool autoSize = false)
      : TCustomControl(owner) {
    SetAlign(align);
    SetAutoSize(autoSize);
    SetDockSite(true);
    SetUseDockManager(true);
    OnGetSiteInfo = [this](TObject*, TControl*, TRect&, TPoint mousePos, bool& canDock) {
      DkDockGetSiteInfo(this, mousePos, canDock);
    };
  }

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(clBtnFace);
    Canvas().Brush().SetStyle(bsSolid);
    Canvas().FillRect(ClientRect());
  }
};

// A dockable panel form, as the program's tool panels are.
inline TForm* MakePanelForm(const std::string& name, const std::string& caption, int width = 150,
                            int height = 100) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetName(name);
  form->SetCaption(caption);
  form->SetBorderStyle(bsSizeToolWin);
  form->SetDragKind(dkDock);
  form->SetDragMode(dmAutomatic);
  form->SetClientSize(width, height);
  form->SetUndockWidth(width + 10);
  form->SetUndockHeight(height + 30);
  return form;
}

// The zone tree of a site as text: leaves by their control's name ("-" without one), groups as
// "V[...]" (top to bottom), "H[...]" (side by side) and "T[...]" (tabs); hidden zones get "~".
inline std::string DescribeZone(const TDkZone* zone) {
  std::string text = zone->Visible() || !zone->Parent() ? "" : "~";
  if (auto* leaf = dynamic_cast<const TDkControlZone*>(zone))
    return text + (leaf->Control() ? leaf->Control()->Name() : std::string("-"));
  auto* group = dynamic_cast<const TDkZones*>(zone);
  text += group->Kind() == zkTopToBottom ? "V[" : group->Kind() == zkSideBySide ? "H[" : "T[";
  for (int i = 0; i < group->ChildCount(); ++i) {
    if (i > 0) text += " ";
    text += DescribeZone(group->Child(i));
  }
  return text + "]";
}

inline std::string DescribeSite(TWinControl* site) {
  TDkDockManager* manager = GetDkDockManager(site);
  return manager ? DescribeZone(manager->Root()) : std::string("(no manager)");
}

class DockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDkDockManager();
    Main = CreateForm<TForm>(nullptr);
    Main->SetName("MainForm");
    Main->SetBounds(50, 50, 640, 480);
    Site = new TDockPanel(Main, alLeft);
    Site->SetName("LeftDockPanel");
    Site->SetWidth(200);
    Site->SetParent(Main);
    Main->Show();
    A = MakePanelForm("AlphaForm", "Alpha");
    B = MakePanelForm("BetaForm", "Beta");
  }
  void TearDown() override {
    DoneDkDockManager();
    // An exception escaping a handler would have been shown in a message box.
    for (const std::string& text : Driver.MessageBoxes()) ADD_FAILURE() << "message box: " << text;
  }

  TDkDockManager* Manager() const { return GetDkDockManager(Site); }

  TTestDriver Driver;
  TForm* Main = nullptr;
  TDockPanel* Site = nullptr;
  TForm* A = nullptr;
  TForm* B = nullptr;
};

}  // namespace curvella::test
