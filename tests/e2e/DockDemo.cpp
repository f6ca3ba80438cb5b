// A small form with a dock panel along its left edge holding two dockable panels, one above the
// other, and an empty dock panel along its right edge that takes the size of what is docked in it,
// so that docking can be seen and driven on a real X server.
//
//   curvella_e2e_dock_demo --output <file>
//
// The output file always holds the latest report (rewritten whole whenever it changes); rectangles
// are <left> <top> <width> <height> on the screen:
//   caption <panel name> <rectangle>   a shown panel's caption strip
//   client <panel name> <rectangle>    a shown panel's place below its caption
//   tab <panel name> <rectangle>       the panel's tab in a tab strip
//   float <panel name> <rectangle>     a panel floating on its own: its window
//   tree <the left dock panel's zone tree>   V[..] top to bottom, H[..] side by side, T[..] tabs,
//                                            ~ before a hidden zone
//   right <the right dock panel's zone tree>
//   end
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controls/DkDock.h"
#include "controls/DkTabs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/WinApi.h"

namespace {

std::string Describe(const TDkZone* zone) {
  std::string text = zone->Visible() || !zone->Parent() ? "" : "~";
  if (auto* leaf = dynamic_cast<const TDkControlZone*>(zone))
    return text + (leaf->Control() ? leaf->Control()->Name() : std::string("-"));
  auto* group = dynamic_cast<const TDkZones*>(zone);
  text += group->Kind() == zkTopToBottom ? "V[" : group->Kind() == zkSideBySide ? "H[" : "T[";
  for (int i = 0; i < group->ChildCount(); ++i) text += (i > 0 ? " " : "") + Describe(group->Child(i));
  return text + "]";
}

class TDockPanel : public TCustomControl {
 public:
  explicit TDockPanel(TComponent* owner) : TCustomControl(owner) {
    SetName("LeftDockPanel");
    SetAlign(alLeft);
    SetWidth(240);
    SetDockSite(true);
    SetUseDockManager(true);
    OnGetSiteInfo = [this](TObject*, TControl*, TRect&, TPoint mousePos, bool& canDock) {
      DkDockGetSiteInfo(this, mousePos, canDock);
    };
  }

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(clAppWorkSpace);
    Canvas().FillRect(ClientRect());
  }
};

class TPanelForm : public TForm {
 public:
  TPanelForm(TComponent* owner, const std::string& name, const std::string& caption, TColor colour)
      : TForm(owner), FColour(colour) {
    SetName(name);
    SetCaption(caption);
    SetBorderStyle(bsSizeToolWin);
    SetDragKind(dkDock);
    SetDragMode(dmAutomatic);
    SetClientSize(200, 150);
    OnPaint = [this](TObject*) {
      Canvas().Brush().SetColor(FColour);
      Canvas().FillRect(ClientRect());
    };
  }

 private:
  TColor FColour;
};

class TDockDemoForm : public TForm {
 public:
  TDockDemoForm(TComponent* owner, std::string output) : TForm(owner), FOutput(std::move(output)) {
    SetName("DockDemoForm");
    SetCaption("Curvella Dock Demo");
    SetBounds(60, 60, 700, 500);
    Panel = new TDockPanel(this);
    Panel->SetParent(this);
    // As the program's dock panels: empty, it is 0 pixels wide.
    RightPanel = new TPanel(this);
    RightPanel->SetName("RightDockPanel");
    RightPanel->SetCaption("");
    RightPanel->SetShowCaption(false);
    RightPanel->SetBevelOuter(bvNone);
    RightPanel->SetAlign(alRight);
    RightPanel->SetWidth(0);
    RightPanel->SetParent(this);
    RightPanel->SetDockSite(true);
    RightPanel->SetUseDockManager(true);
    RightPanel->SetAutoSize(true);
    RightPanel->OnGetSiteInfo = [this](TObject*, TControl*, TRect& influence, TPoint mousePos,
                                       bool& canDock) {
      influence.Left -= 50;
      influence.Right += 50;
      DkDockGetSiteInfo(RightPanel, mousePos, canDock);
    };
  }

  // Writes the report when it changed (a new file renamed over the old, so readers see it whole).
  void Report() {
    TDkDockManager* manager = GetDkDockManager(Panel);
    TDkDockManager* right = GetDkDockManager(RightPanel);
    if (!manager || !right) return;
    std::string text;
    for (TDkDockManager* site : {manager, right}) {
      TWinControl* control = site->Site();
      for (TDkControlZone* leaf : site->Leaves()) {
        if (!leaf->Control()) continue;
        if (leaf->Visible() && leaf->Control()->Visible()) {
          text += Line("caption", leaf->Control()->Name(), control, leaf->CaptionRect());
          text += Line("client", leaf->Control()->Name(), control, leaf->GetClientRect());
        }
        auto* tabs = dynamic_cast<TDkTabZones*>(leaf->Parent());
        TDkDockTabs* strip = tabs ? tabs->Tabs() : nullptr;
        const int index = strip ? strip->Tabs().IndexOfObject(leaf) : -1;
        if (index >= 0) text += Line("tab", leaf->Control()->Name(), strip, strip->GetTabRect(index));
      }
    }
    for (TControl* panel : Panels) {
      auto* form = dynamic_cast<TCustomForm*>(panel);
      if (!form || !form->Visible() || !form->Floating() || !form->HandleAllocated()) continue;
      TRect window;
      GetWindowRect(form->Handle(), window);
      text += "float " + form->Name() + " " + std::to_string(window.Left) + " " + std::to_string(window.Top) +
              " " + std::to_string(window.Width()) + " " + std::to_string(window.Height()) + "\n";
    }
    text += "tree " + Describe(manager->Root()) + "\nright " + Describe(right->Root()) + "\nend\n";
    if (text == FLast) return;
    FLast = text;
    const std::string temporary = FOutput + ".new";
    std::ofstream(temporary) << text;
    std::rename(temporary.c_str(), FOutput.c_str());
  }

  TDockPanel* Panel = nullptr;
  TPanel* RightPanel = nullptr;
  std::vector<TControl*> Panels;

 private:
  static std::string Line(const char* kind, const std::string& name, TWinControl* control,
                          const TRect& rect) {
    const TPoint origin = control->ClientToScreen(Point(rect.Left, rect.Top));
    return std::string(kind) + " " + name + " " + std::to_string(origin.X) + " " + std::to_string(origin.Y) +
           " " + std::to_string(rect.Width()) + " " + std::to_string(rect.Height()) + "\n";
  }

  std::string FOutput;
  std::string FLast;
};

}  // namespace

int main(int argc, char** argv) {
  std::string output = "dock-demo.txt";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc) output = argv[++i];
  }
  SetCommandLineArgs(argc, argv);
  EnsureGuiApplication();
  std::remove(output.c_str());
  InitDkDockManager();
  auto* form = new TDockDemoForm(Application, output);
  form->AfterConstruction();
  Application->SetMainForm(form);
  auto* alpha = new TPanelForm(Application, "AlphaForm", "Alpha", RGBColor(250, 230, 150));
  alpha->AfterConstruction();
  auto* beta = new TPanelForm(Application, "BetaForm", "Beta", RGBColor(160, 210, 250));
  beta->AfterConstruction();
  form->Show();
  form->Panels = {alpha, beta};
  alpha->ManualDock(form->Panel);
  beta->ManualDock(form->Panel, alpha, alBottom);
  alpha->Show();
  beta->Show();
  SetTimer(0, 0, 100, [form](HWND, UINT, UINT_PTR, std::uint32_t) { form->Report(); });
  Application->Run();
  DoneDkDockManager();
  DoneApplication();
  return 0;
}
