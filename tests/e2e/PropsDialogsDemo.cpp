// The property dialogs of the shell on a real X server: the graph properties dialog opened on a graph
// of a chosen kind, the label dialog or the document dialog, so that they can be seen and driven.
//
//   curvella_e2e_props_demo --output <file> --kind <0..6> [--russian]
//   curvella_e2e_props_demo --output <file> --dialog label|document|defaults
//
// The label dialog writes "result <modal result>", "text <the label's lines joined by |>" and "end";
// the document dialog "result <1 when the settings changed, else 0>", "page <page shown last>" and
// "end"; the default graph dialog "result <1 when changed>", "kind <default kind>" and "end".
//
// The dialog opens as "Graph Properties"; when it closes, the output file gets
//   result <modal result>
//   kind <kind> formula <first formula> options <table options>
//   table <x>;<y> ...            (the first five table rows, for a table)
// followed by "end".
#include <cstdio>
#include <fstream>
#include <string>

#include "document/NumberText.h"
#include "document/Records.h"
#include "localization/TransUnit.h"
#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/SysUtils.h"
#include "shell/AnnotationProps.h"
#include "shell/DocumentProps.h"
#include "shell/ProgramStart.h"
#include "shell/StandardProps.h"
#include "shell/StdProps.h"

int main(int argc, char** argv) {
  std::string output;
  int kind = 0;
  bool russian = false;
  std::string dialog;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc)
      output = argv[++i];
    else if (arg == "--kind" && i + 1 < argc)
      kind = std::stoi(argv[++i]);
    else if (arg == "--dialog" && i + 1 < argc)
      dialog = argv[++i];
    else if (arg == "--russian")
      russian = true;
  }
  if (output.empty()) {
    std::fprintf(stderr, "usage: %s --output FILE --kind N [--russian]\n", argv[0]);
    return 2;
  }
  SetCommandLineArgs(argc, argv);
  EnsureGuiApplication();
  Application->SetTitle("Curvella");
  RegisterTranslationRows();
  InitTranslator();
  if (russian) LoadBuiltInLanguage(*Translator());
  SetDefaultDocProps();

  if (!dialog.empty()) {
    std::ofstream out(output);
    if (dialog == "label") {
      TAnnotationRecord label;
      label.Text = "old";
      const bool ok = ExecuteAnnotationProps("New Label", label);
      std::string text = label.Text;
      for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "|");
      out << "result " << (ok ? mrOk : mrCancel) << "\ntext " << text << "\n";
    } else if (dialog == "defaults") {
      const bool changed = ExecuteDefaultGraphProps(nullptr);
      out << "result " << (changed ? 1 : 0) << "\nkind " << CurrentDocProps.NewGraphKind << "\n";
    } else {
      const bool changed = ExecuteDocumentProps(nullptr);
      out << "result " << (changed ? 1 : 0) << "\npage " << LastDocPropsPage << "\n";
    }
    out << "end\n";
    out.close();
    DoneApplication();
    FreeTranslator();
    return 0;
  }

  Application->CreateForm(StdPropsForm);
  TGraphRecord record;
  record.Kind = kind;
  record.Style() = CurrentDocProps.NewGraphStyle;
  TStdPropsForm::SetNewProps(record);
  if (kind == gkTable) {
    for (int i = 0; i < 5; ++i)
      record.TablePoints[static_cast<std::size_t>(i)] = {Extended(i), Extended(i * i)};
  }
  const int result = ExecuteGraphDialog(record, TranslateString("Graph Properties")) ? mrOk : mrCancel;

  std::ofstream out(output);
  const TGraphRecord& edited = record;
  out << "result " << result << "\n";
  out << "kind " << edited.Kind << " formula " << edited.YFromX.Formula << " options " << edited.TableOptions
      << "\n";
  if (edited.Kind == gkTable) {
    out << "table";
    for (int i = 0; i < 5; ++i) {
      const TTablePoint& p = edited.TablePoints[static_cast<std::size_t>(i)];
      out << " " << (p.X == EmptyCell ? "-" : FormatNumber(p.X)) << ";"
          << (p.Y == EmptyCell ? "-" : FormatNumber(p.Y));
    }
    out << "\n";
  }
  out << "end\n";
  out.close();
  DoneApplication();
  FreeTranslator();
  return 0;
}
