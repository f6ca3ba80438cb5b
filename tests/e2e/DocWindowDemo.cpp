// A frame window with one document window showing a computed graph and a label, so that the document
// window can be seen and driven on a real X server. The frame stands in for the main window: it zooms
// to the band the user drags and shows the cursor coordinates in its caption.
//
//   curvella_e2e_docwin_demo --output <file>
//
// F2 switches the zoom mode on and off; F5 opens the trace dialog on the graph. F12 writes where things are
// on the screen:
//   plot <left> <top> <right> <bottom>        the plot rectangle
//   label <left> <top> <width> <height>       the first label's box
//   view <min x> <max x> <min y> <max y>
//   undo <steps>
//   hint <the hint shown>
// followed by "end"; Esc ends the program.
#include <cstdio>
#include <fstream>
#include <string>

#include "calculus/ToolServices.h"
#include "calculus/TraceForm.h"
#include "document/ChildServices.h"
#include "document/Childwin.h"
#include "document/NumberText.h"
#include "document/ShellServices.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/Menus.h"
#include "platform/WinApi.h"

namespace {

class TDemoMainWindow : public TChildServices, public TToolServices, public TShellServices {
 public:
  TGraphManager* ActiveManager() override { return Child ? Child->Manager() : nullptr; }
  int MDIChildCount() const override { return Child ? 1 : 0; }
  void ClearPaintOnce() override {
    if (Child) Child->SetPaintOnce(false);
  }
  int GraphListIndex() const override { return 0; }
  TZoomBand& ZoomBand() override { return FBand; }
  bool ActionChecked(TChildAction action) const override {
    return action == TChildAction::SelectInterval && ZoomMode;
  }
  void SetActionChecked(TChildAction action, bool checked) override {
    if (action == TChildAction::SelectInterval) ZoomMode = checked;
  }
  void ZoomToRect(int x1, int y1, int x2, int y2) override {
    TGraphManager* manager = Child ? Child->Manager() : nullptr;
    if (!manager) return;
    TDocPropsRecord settings = manager->Settings();
    settings.MinX = std::min(manager->ScreenToX(x1), manager->ScreenToX(x2));
    settings.MaxX = std::max(manager->ScreenToX(x1), manager->ScreenToX(x2));
    settings.MinY = std::min(manager->ScreenToY(y1), manager->ScreenToY(y2));
    settings.MaxY = std::max(manager->ScreenToY(y1), manager->ScreenToY(y2));
    manager->ApplyOptions(settings);
  }

  bool ZoomMode = false;
  TMDIChild* Child = nullptr;

 private:
  TZoomBand FBand;
};

class TDemoFrame : public TForm {
 public:
  TDemoFrame(TComponent* owner, TDemoMainWindow& main, std::string output)
      : TForm(owner), FMain(main), FOutput(std::move(output)) {
    SetCaption("Curvella Document Demo");
    SetFormStyle(fsMDIForm);
    SetBounds(40, 40, 900, 640);
    SetKeyPreview(true);
    OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) { Key(sender, key, shift); };
    Application->OnHint = [this](TObject*) {
      SetCaption("Curvella Document Demo [" + Application->Hint() + "]");
    };
  }

  // The keys of the demo, for the frame and the document window (which has the focus).
  void Key(TObject*, std::uint16_t& key, TShiftState) {
    if (key == VK_F2) {
      FMain.ZoomMode = !FMain.ZoomMode;
      key = 0;
    } else if (key == VK_F5) {
      key = 0;
      ExecuteTraceForm(Application);
    } else if (key == VK_F12) {
      Report();
      key = 0;
    } else if (key == VK_ESCAPE) {
      key = 0;
      Application->Terminate();
    }
  }

 private:
  void Report() {
    TMDIChild* child = FMain.Child;
    TGraphManager* manager = child ? child->Manager() : nullptr;
    if (!manager) return;
    std::ofstream out(FOutput, std::ios::app);
    const TRect plot = manager->GetPlotRect();
    const TPoint a = child->ClientToScreen(TPoint{plot.Left, plot.Top});
    const TPoint b = child->ClientToScreen(TPoint{plot.Right, plot.Bottom});
    out << "plot " << a.X << " " << a.Y << " " << b.X << " " << b.Y << "\n";
    if (manager->AnnotationCount() > 0) {
      TAnnotation* label = manager->GetAnnotation(0);
      const TPoint p = child->ClientToScreen(TPoint{label->PixelX(plot), label->PixelY(plot)});
      out << "label " << p.X << " " << p.Y << " " << label->TextWidth() << " " << label->TextHeight() << "\n";
    }
    const TDocPropsRecord& s = manager->Settings();
    out << "view " << FormatNumber(s.MinX) << " " << FormatNumber(s.MaxX) << " " << FormatNumber(s.MinY)
        << " " << FormatNumber(s.MaxY) << "\n";
    out << "undo " << manager->UndoManager().UndoCount() << "\n";
    out << "hint " << Application->Hint() << "\n";
    out << "end\n";
  }

  TDemoMainWindow& FMain;
  std::string FOutput;
};

}  // namespace

int main(int argc, char** argv) {
  std::string output = "docwin-demo.txt";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc) output = argv[++i];
  }
  SetCommandLineArgs(argc, argv);
  EnsureGuiApplication();
  InitPopupMenus();
  std::remove(output.c_str());
  SetDefaultDocProps();
  TDemoMainWindow main;
  SetChildServices(&main);
  SetToolServices(&main);
  SetShellServices(&main);
  auto* frame = new TDemoFrame(Application, main, output);
  frame->AfterConstruction();
  Application->SetMainForm(frame);
  frame->Show();

  auto* child = CreateForm<TMDIChild>(Application);
  main.Child = child;
  child->SetCaption("Untitled1.cvg");
  child->SetBounds(10, 10, 620, 440);
  child->Show();
  child->OnKeyDown = [frame](TObject* sender, std::uint16_t& key, TShiftState shift) {
    frame->Key(sender, key, shift);
  };
  TGraphManager* manager = child->Manager();
  TGraphRecord graph;
  graph.Kind = gkYFromX;
  graph.Style() = CurrentDocProps.NewGraphStyle;
  CopyKindDefaults(graph, CurrentDocProps);
  graph.YFromX.Formula = "3*sin(x)";
  graph.Color = 0x0000C8;
  graph.LineWidth = 2;
  manager->AddGraph(graph);
  TAnnotationRecord label;
  label.Text = "a sine wave";
  label.Font = MakeFontRecord("MS Sans Serif", 10, 0x800000);
  label.BackgroundColor = 0xC0FFFF;
  label.X = 0.55L;
  label.Y = 0.15L;
  manager->AddAnnotation(label);
  manager->FinishCalculation();

  Application->Run();
  DoneApplication();
  SetChildServices(nullptr);
  SetToolServices(nullptr);
  SetShellServices(nullptr);
  return 0;
}
