// A frame with a document of two graphs, so that the calculus tool dialogs can be seen and driven on a
// real X server. The frame stands in for the main window: its Add Graph shows a small modal "Add Graph"
// form with OK and Cancel in place of the graph properties dialog.
//
//   curvella_e2e_tools_demo --output <file>
//
// F3 opens the derivative dialog, F4 the tangent dialog, F6 the analysis of a function, F7 the
// intersections, F8 the value table, F9 the integral, F11 the regression. F12 writes
// "graphs <count>", the formulas of the graphs one per line ("graph <formula>") and "end"; Esc ends
// the program.
#include <cstdio>
#include <fstream>
#include <string>

#include "calculus/DerivativeForm.h"
#include "calculus/IntegralForm.h"
#include "calculus/IntersectionForm.h"
#include "calculus/RegressForm.h"
#include "calculus/ResearchForm.h"
#include "calculus/TangentForm.h"
#include "calculus/ToolServices.h"
#include "calculus/ValTableForm.h"
#include "document/GraphManager.h"
#include "document/ShellServices.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/StdCtrls.h"

namespace {

class TDemoMainWindow : public TToolServices, public TShellServices {
 public:
  TGraphManager* ActiveManager() override { return Manager; }
  int MDIChildCount() const override { return Manager ? 1 : 0; }
  int GraphListIndex() const override { return 0; }
  std::string ActiveChildCaption() const override { return "Untitled1.cvg"; }
  void AddGraph(TGraphRecord& record) override {
    if (!Manager || Manager->GraphCount() + 1 > MaxGraphCount) return;
    TForm* props = CreateForm<TForm>(nullptr);
    props->SetCaption("Add Graph");
    props->SetBorderStyle(bsDialog);
    props->SetPosition(poScreenCenter);
    props->SetClientSize(260, 60);
    auto* ok = new TButton(props);
    ok->SetParent(props);
    ok->SetBounds(46, 18, 75, 25);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TButton(props);
    cancel->SetParent(props);
    cancel->SetBounds(138, 18, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    const bool accepted = props->ShowModal() == mrOk;
    props->Free();
    if (accepted) Manager->AddGraph(record);
  }

  TGraphManager* Manager = nullptr;
};

template <class T>
void RunTool() {
  T* form = CreateToolForm<T>(Application);
  form->ShowModal();
  form->Free();
}

class TDemoFrame : public TForm {
 public:
  TDemoFrame(TComponent* owner, TDemoMainWindow& main, std::string output)
      : TForm(owner), FMain(main), FOutput(std::move(output)) {
    SetCaption("Curvella Tools Demo");
    SetBounds(40, 40, 640, 420);
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) { Key(key); };
    FResearch = CreateToolForm<TResearchForm>(Application);
  }

 private:
  void Key(std::uint16_t& key) {
    const std::uint16_t pressed = key;
    key = 0;
    switch (pressed) {
      case VK_F3:
        RunTool<TDerivativeForm>();
        break;
      case VK_F4:
        RunTool<TTangentForm>();
        break;
      case VK_F6:
        AnalyzeFunctionCommand(FResearch);
        break;
      case VK_F7:
        IntersectionCommand();
        break;
      case VK_F8:
        RunTool<TValTableForm>();
        break;
      case VK_F9:
        RunTool<TIntegralForm>();
        break;
      case VK_F11:
        RunTool<TRegressForm>();
        break;
      case VK_F12:
        Report();
        break;
      case VK_ESCAPE:
        Application->Terminate();
        break;
      default:
        key = pressed;
    }
  }

  void Report() {
    std::ofstream out(FOutput, std::ios::app);
    out << "graphs " << FMain.Manager->GraphCount() << "\n";
    for (int i = 0; i < FMain.Manager->GraphCount(); ++i)
      out << "graph " << FMain.Manager->GetGraph(i)->Record().YFromX.Formula << "\n";
    out << "end\n";
  }

  TDemoMainWindow& FMain;
  std::string FOutput;
  TResearchForm* FResearch;
};

}  // namespace

int main(int argc, char** argv) {
  std::string output = "tools-demo.txt";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc) output = argv[++i];
  }
  EnsureGuiApplication();
  std::remove(output.c_str());
  SetDefaultDocProps();
  TGraphManager manager(CurrentDocProps);
  TDemoMainWindow main;
  main.Manager = &manager;
  SetToolServices(&main);
  SetShellServices(&main);
  TGraphRecord graph = MakeToolGraphRecord(gkYFromX, CurrentDocProps);
  graph.YFromX.Formula = "x^2";
  manager.AddGraph(graph);
  TGraphRecord table = MakeToolGraphRecord(gkTable, CurrentDocProps);
  for (int i = 0; i < 5; ++i)
    table.TablePoints[static_cast<std::size_t>(i)] = TTablePoint{i * 1.0L, i * 2.0L + 1};
  manager.AddGraph(table);

  auto* frame = new TDemoFrame(Application, main, output);
  frame->AfterConstruction();
  Application->SetMainForm(frame);
  frame->Show();
  Application->Run();
  DoneApplication();
  SetToolServices(nullptr);
  SetShellServices(nullptr);
  return 0;
}
