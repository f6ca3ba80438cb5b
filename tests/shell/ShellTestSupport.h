// The main window in a test: made and shown as the program start does, with the graph dialog
// answered in code, and document files written for the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "calculus/BoxCalcForm.h"
#include "controls/DkDock.h"
#include "document/Childwin.h"
#include "document/GraphManager.h"
#include "document/Options.h"
#include "document/Records.h"
#include "platform/Forms.h"
#include "platform/ListView.h"
#include "platform/Menus.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "platform/TestDriver.h"
#include "shell/GraphList.h"
#include "shell/Main.h"
#include "shell/MainServices.h"
#include "shell/ProgramStart.h"
#include "tests/common/TestSupport.h"

namespace curvella::test {

// A y=f(x) graph record with the document defaults and the formula.
inline TGraphRecord FunctionRecord(const std::string& formula, TColor color = 0x0000C8) {
  TGraphRecord record;
  record.Kind = gkYFromX;
  record.Style() = CurrentDocProps.NewGraphStyle;
  CopyKindDefaults(record, CurrentDocProps);
  record.YFromX.Formula = formula;
  record.Color = color;
  return record;
}

// Writes a document file holding the graphs; returns its path in the test's folder.
inline std::string WriteDocument(const std::string& name, const std::vector<TGraphRecord>& graphs) {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  TGraphManager document(settings);
  for (const TGraphRecord& graph : graphs) document.AddGraph(graph);
  const std::string path = platform::JoinPath(ConfigDir(), name);
  if (!document.SaveToFile(path)) return {};
  return path;
}

// Two files in the test's folder that are no documents the program can read, made from a document file:
// a text ("Incorrect format of the file") and the document's first half ("Cannot load file"). Empty
// names when they could not be made.
struct TUnreadableDocuments {
  std::string Text;
  std::string Truncated;
};
inline TUnreadableDocuments WriteUnreadableDocuments(const std::string& document) {
  std::string bytes;
  if (document.empty() || !platform::ReadWholeFile(document, bytes)) return {};
  TUnreadableDocuments files{platform::JoinPath(ConfigDir(), "Text.cvg"),
                             platform::JoinPath(ConfigDir(), "Truncated.cvg")};
  if (!platform::WriteFileAtomically(files.Text, "This text is not a document of any kind.") ||
      !platform::WriteFileAtomically(files.Truncated, bytes.substr(0, bytes.size() / 2)))
    return {};
  return files;
}

class MainWindowTest : public ::testing::Test {
 protected:
  TTestDriver Driver;

  void SetUp() override {
    // The test program's own arguments are no document.
    const char* const arguments[] = {"curvella"};
    SetCommandLineArgs(1, arguments);
    // A document's window menu shows, as after the program's start.
    InitPopupMenus();
    SetDefaultDocProps();
    ProgramOptions = TProgramOptions{};
    Application->CreateForm(Form);
    Application->SetMainForm(Form);
    ProgramGraphDialog = Form->GraphDialog;
    // The graph dialog answers with what the test says: OK (with the record as edited) or Cancel.
    Form->GraphDialog = [this](TGraphRecord& record, const std::string& caption) {
      DialogCaptions.push_back(caption);
      if (!DialogAnswer) return false;
      return DialogAnswer(record);
    };
    Form->SetBounds(0, 0, 900, 700);
    Form->Show();
    Driver.ProcessMessages();
  }

  void TearDown() override {
    // Nothing asks on the way out.
    for (int i = 0; i < Form->ChildCount(); ++i)
      if (TGraphManager* manager = Form->MDIChild(i)->Manager()) manager->SetModified(false);
  }

  TMainWindowServices& Services() { return Form->Services(); }

  // The active document (fails the test when there is none).
  TGraphManager& Document() {
    TGraphManager* manager = Form->ActiveManager();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  // Adds a graph through the Add Graph road with the dialog answering OK with the formula.
  void AddFunction(const std::string& formula) {
    DialogAnswer = [formula](TGraphRecord& record) {
      record.Kind = gkYFromX;
      record.YFromX.Formula = formula;
      return true;
    };
    Form->AddGraphAction->Execute();
    Driver.ProcessMessages();
  }

  // The captions of the graph list window's items.
  std::vector<std::string> ListCaptions() const {
    std::vector<std::string> captions;
    TListItems& items = GraphListForm->GraphListView->Items();
    for (int i = 0; i < items.Count(); ++i) captions.push_back(items[i]->Caption());
    return captions;
  }
  std::vector<std::string> ComboCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < Form->GraphComboCount(); ++i) captions.push_back(Form->GraphComboText(i));
    return captions;
  }

  TMainForm* Form = nullptr;
  std::function<bool(TGraphRecord&)> DialogAnswer;
  std::vector<std::string> DialogCaptions;
  // The graph dialog the main window runs by itself.
  std::function<bool(TGraphRecord& record, const std::string& caption)> ProgramGraphDialog;
};

// The main window with the Graph List and the Calculator docked at the left, as the program shows them
// at its first start.
class DockedMainWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    InitDkDockManager();
    MainWindowTest::SetUp();
    BoxCalcForm = CreateForm<TBoxCalcForm>(Application);
    Form->ApplyDefaultDockLayout();
    Driver.ProcessMessages();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    DoneDkDockManager();
    BoxCalcForm = nullptr;
  }
};

}  // namespace curvella::test
