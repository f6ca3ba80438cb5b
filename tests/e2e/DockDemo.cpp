// A small form with a dock panel along its left edge holding two dockable panels, one above the
// other, so that docking can be seen and driven on a real X server.
//
//   curvella_e2e_dock_demo --output <file>
//
// The output file always holds the latest report (rewritten whole whenever it changes):
//   caption <panel name> <left> <top> <width> <height>   the panel's caption strip on the screen
//   tree <the dock panel's zone tree>                    V[..] top to bottom, H[..] side by side,
//                                                        T[..] tabs, ~ before a hidden zone
//   end
#include <cstdio>
#include <fstream>
#include <string>

#include "controls/DkDock.h"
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
  }

  // Writes the report when it changed (a new file renamed over the old, so readers see it whole).
  void Report() {
    TDkDockManager* manager = GetDkDockManager(Panel);
    if (!manager) return;
    std::string text;
    for (TDkControlZone* leaf : manager->Leaves()) {
      if (!leaf->Control() || !leaf->Visible()) continue;
      const TRect strip = leaf->CaptionRect();
      const TPoint origin = Panel->ClientToScreen(Point(strip.Left, strip.Top));
      text += "caption " + leaf->Control()->Name() + " " + std::to_string(origin.X) + " " +
              std::to_string(origin.Y) + " " + std::to_string(strip.Width()) + " " +
              std::to_string(strip.Height()) + "\n";
    }
    text += "tree " + Describe(manager->Root()) + "\nend\n";
    if (text == FLast) return;
    FLast = text;
    const std::string temporary = FOutput + ".new";
    std::ofstream(temporary) << text;
    std::rename(temporary.c_str(), FOutput.c_str());
  }

  TDockPanel* Panel = nullptr;

 private:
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
