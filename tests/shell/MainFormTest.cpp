// The main window: names of new documents, the command line, opening, the recent files, the close
// question, and the enabled state of the commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/Bars.h"
#include "bars/CustomBarControl.h"
#include "calculus/ToolServices.h"
#include "document/Childwin.h"
#include "document/Options.h"
#include "localization/ExtUnit.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

TEST(MainWindowNames, NewDocumentsTakeTheFirstFreeNumberWhateverTheLetterCase) {
  const struct {
    std::vector<std::string> captions;
    std::string name;
  } cases[] = {
      {{}, "Untitled1.cvg"},
      {{"Untitled1.cvg"}, "Untitled2.cvg"},
      {{"untitled1.CVG"}, "Untitled2.cvg"},
      {{"Untitled2.cvg"}, "Untitled1.cvg"},
      {{"Untitled1.cvg", "Untitled3.cvg", "UNTITLED2.CVG"}, "Untitled4.cvg"},
      {{"Untitled1.cvg.bak", "Graphs.cvg"}, "Untitled1.cvg"},
  };
  for (const auto& c : cases) EXPECT_EQ(NewDocumentName(c.captions), c.name) << c.captions.size();
}

TEST(MainWindowNames, TheWholeRestOfTheCommandLineIsOneFileName) {
  const struct {
    std::vector<std::string> arguments;
    std::string name;
  } cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"Graphs.cvg"}, "Graphs.cvg"},
      {{"My graphs.cvg"}, "My graphs.cvg"},                    // blanks belong to the name
      {{"My", "graphs.cvg"}, "My graphs.cvg"},                 // given unquoted, as two arguments
      {{"/tmp/My", "", "graphs.cvg"}, "/tmp/My  graphs.cvg"},  // joined by single blanks
      {{" My graphs.cvg ", ""}, "My graphs.cvg"},              // trimmed
      {{"\"My graphs.cvg\""}, "My graphs.cvg"},                // the quotes enclose the name
      {{"\"My graphs.cvg\" other"}, "My graphs.cvg"},          // ... and end it
      {{"\" spaced.cvg \""}, "spaced.cvg"},
      {{"\"unclosed.cvg"}, "unclosed.cvg"},
      {{"a\"b.cvg"}, "a\"b.cvg"},  // a quote inside the name is the file's own character
      {{"file:///home/a/My%20graphs.cvg"}, "/home/a/My graphs.cvg"},
      {{"FILE://localhost/tmp/x.cvg"}, "/tmp/x.cvg"},
      {{"file:///tmp/100%25.cvg"}, "/tmp/100%.cvg"},
      {{"file:///tmp/bad%zz.cvg"}, "/tmp/bad%zz.cvg"},  // not an escape: kept
      {{"file://server/share/x.cvg"}, ""},              // no local path
      {{"file:///tmp/a%00b.cvg"}, ""},                  // a NUL cannot be in a path
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineDocument(c.arguments), c.name) << (c.arguments.empty() ? "" : c.arguments[0]);
}

class MainWindow : public MainWindowTest {};

TEST_F(MainWindow, TheFirstShowOpensAnEmptyUntitledDocument) {
  ASSERT_EQ(Form->ChildCount(), 1);
  EXPECT_EQ(Form->ActiveChild()->Caption(), "Untitled1.cvg");
  EXPECT_FALSE(Document().Modified());
  EXPECT_FALSE(Document().HasFileName());
  EXPECT_EQ(Document().GraphCount(), 0);
  Form->NewFileAction->Execute();
  ASSERT_EQ(Form->ChildCount(), 2);
  EXPECT_EQ(Form->ActiveChild()->Caption(), "Untitled2.cvg");
  // The tools name the document they work on by its window's caption.
  EXPECT_EQ(ToolServices()->ActiveChildCaption(), "Untitled2.cvg");
}

TEST_F(MainWindow, OpeningReadsTheFileAndOnlyAReadFileJoinsTheRecentFiles) {
  const std::string good = WriteDocument("Two graphs.cvg", {FunctionRecord("sin(x)"), FunctionRecord("x^2")});
  const std::string bad = platform::JoinPath(ConfigDir(), "damaged.cvg");
  ASSERT_TRUE(platform::WriteFileAtomically(bad, "This text is not a document of any kind."));
  const std::string missing = platform::JoinPath(ConfigDir(), "missing.cvg");
  ASSERT_FALSE(good.empty());

  // A damaged file: its message, no window, nothing remembered.
  EXPECT_FALSE(Form->OpenDocument(bad, false));
  Driver.ProcessMessages();
  ASSERT_EQ(Driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(Driver.MessageBoxes().back(), "Incorrect format of the file");
  EXPECT_EQ(Form->ChildCount(), 1);
  EXPECT_TRUE(Form->RecentFiles().empty());
  EXPECT_FALSE(Form->OpenDocument(missing, false));
  Driver.ProcessMessages();
  EXPECT_EQ(Driver.MessageBoxes().back(), "Cannot load file");
  EXPECT_EQ(Form->ChildCount(), 1);
  EXPECT_TRUE(Form->RecentFiles().empty());

  // A relative name is remembered as the full path; the untouched new document gives way.
  const std::string folder = std::filesystem::current_path().string();
  std::filesystem::current_path(ConfigDir());
  const bool opened = Form->OpenDocument("Two graphs.cvg", false);
  std::filesystem::current_path(folder);
  ASSERT_TRUE(opened);
  Driver.ProcessMessages();
  EXPECT_EQ(Form->ChildCount(), 1);
  EXPECT_EQ(Form->ActiveChild()->Caption(), "Two graphs.cvg");
  EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{good});
  EXPECT_EQ(Document().GraphCount(), 2);
  EXPECT_FALSE(Document().Modified());
  EXPECT_EQ(ComboCaptions(), (std::vector<std::string>{"Y(x)=sin(x)", "Y(x)=x^2"}));
  EXPECT_EQ(ListCaptions(), ComboCaptions());
  EXPECT_EQ(Form->CurrentGraphIndex(), 0);

  // Opened again while a modified document is open: both stay.
  Document().SetModified(true);
  ASSERT_TRUE(Form->OpenDocument(good, false));
  Driver.ProcessMessages();
  EXPECT_EQ(Form->ChildCount(), 2);
  EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{good});
}

TEST_F(MainWindow, TheRecentFilesKeepEightNamesAndTellLetterCaseApart) {
  for (const std::string name : {"/a/1.cvg", "/a/2.cvg", "/a/3.cvg", "/a/4.cvg", "/a/5.cvg", "/a/6.cvg",
                                 "/a/7.cvg", "/a/8.cvg", "/a/9.cvg", "/a/3.cvg", "/a/3.CVG"})
    Form->AddRecentFile(name);
  EXPECT_EQ(Form->RecentFiles(), (std::vector<std::string>{"/a/3.CVG", "/a/3.cvg", "/a/9.cvg", "/a/8.cvg",
                                                           "/a/7.cvg", "/a/6.cvg", "/a/5.cvg", "/a/4.cvg"}));
  EXPECT_EQ(Form->EmptyRecentFilesItem->Visible(), ivNever);
  // Written with the options and read back at the next start.
  SaveOptions();
  Form->MRUFilesListItem->Items().Clear();
  Form->UpdateRecentFilesItem();
  EXPECT_EQ(Form->EmptyRecentFilesItem->Visible(), ivAlways);
  LoadOptions();
  EXPECT_EQ(Form->RecentFiles().size(), 8u);
  EXPECT_EQ(Form->RecentFiles().front(), "/a/3.CVG");
}

// The arrow part of Open, pressed with the mouse on the Standard toolbar or in the File menu, drops
// down the recent files instead of running Open (which would ask for a file); the entry chosen in the
// list opens.
TEST_F(MainWindow, TheArrowPartOfOpenDropsDownTheRecentFiles) {
  const std::string first = WriteDocument("First.cvg", {FunctionRecord("x")});
  const std::string second = WriteDocument("Second.cvg", {FunctionRecord("x^2")});
  const std::string third = WriteDocument("Third.cvg", {FunctionRecord("x^3")});
  for (const std::string& name : {first, second, third}) Form->AddRecentFile(name);
  auto openLink = [&](TBarItemLinks& links) -> TBarItemLink* {
    for (int i = 0; i < links.Count(); ++i)
      if (links.Items(i)->Item()->Action() == Form->OpenFileAction) return links.Items(i);
    return nullptr;
  };
  // The list's own loop runs while it is open: Down and Return, typed meanwhile, choose its first
  // entry, the newest file.
  std::vector<int> shownEntries;
  Form->RecentFilesPopupMenu->OnPopup = [&](TObject*) {
    shownEntries.push_back(Form->MRUFilesListItem->Items().Count());
    for (std::uint16_t key : {VK_DOWN, VK_RETURN}) {
      Driver.PostKey(key);
      Driver.PostKey(key, false);
    }
  };
  auto pressArrow = [&](TBarItemLink* link) {
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->GetBarControl(), nullptr);
    const TRect r = link->ItemRect();
    Driver.AdvanceTime(1000);
    Driver.Click(link->GetBarControl(), r.Right - 2, (r.Top + r.Bottom) / 2);
    Driver.ProcessMessages();
  };
  // On the toolbar.
  pressArrow(openLink(Form->BarManager->Bars().Items(1)->ItemLinks()));
  EXPECT_EQ(shownEntries, std::vector<int>{3});
  EXPECT_EQ(Form->ActiveChild()->Caption(), "Third.cvg");
  // In the File menu.
  TBarItem* fileMenu = dynamic_cast<TBarItem*>(Form->FindComponent("FileMenu"));
  ASSERT_NE(fileMenu, nullptr);
  TBarItemLinks& menuBar = Form->BarManager->MainMenuBar()->ItemLinks();
  for (int i = 0; i < menuBar.Count(); ++i)
    if (menuBar.Items(i)->Item() == fileMenu) {
      const TRect r = menuBar.Items(i)->ItemRect();
      Driver.Click(menuBar.Items(i)->GetBarControl(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
  Driver.ProcessMessages();
  pressArrow(openLink(static_cast<TBarSubItem*>(fileMenu)->ItemLinks()));
  EXPECT_EQ(shownEntries, (std::vector<int>{3, 3}));
  EXPECT_EQ(Form->RecentFiles().front(), third);
  // Each chosen entry opened while another document was open: Third.cvg is open twice now.
  EXPECT_EQ(Form->ChildCount(), 2);
  EXPECT_EQ(Form->ActiveChild()->Caption(), "Third.cvg");
  EXPECT_TRUE(Driver.MessageBoxes().empty());
  if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
}

TEST_F(MainWindow, TheCloseQuestionKeepsEverythingWhenCancelledAndAnEndingSessionClearsNothing) {
  Form->NewFileAction->Execute();
  Form->NewFileAction->Execute();
  ASSERT_EQ(Form->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) Form->MDIChild(i)->Manager()->SetModified(true);
  auto allModified = [this] {
    for (int i = 0; i < Form->ChildCount(); ++i)
      if (!Form->MDIChild(i)->Manager()->Modified()) return false;
    return true;
  };
  struct Case {
    std::vector<int> answers;  // one per question asked
    bool canClose;
    int questions;
  };
  const Case cases[] = {
      {{mrNo, mrCancel}, false, 2},  // Cancel at the second of three
      {{mrCancel}, false, 1},
      {{mrNo, mrNo, mrNo}, true, 3},
  };
  for (const Case& c : cases) {
    std::size_t asked = 0;
    Driver.AnswerMessageBox([&](const std::string& msg, TMsgDlgType type, TMsgDlgButtons) {
      EXPECT_EQ(type, mtConfirmation);
      EXPECT_EQ(msg.rfind("Save changes to Untitled", 0), 0u) << msg;
      return c.answers.at(asked++);
    });
    // The end of a session asks the same and changes nothing, whatever the answers.
    TMessage query{WM_QUERYENDSESSION, 0, 0, 0};
    Form->Dispatch(query);
    EXPECT_EQ(query.Result, c.canClose ? 1 : 0);
    EXPECT_EQ(asked, static_cast<std::size_t>(c.questions));
    EXPECT_TRUE(allModified());
    asked = 0;
    bool canClose = !c.canClose;
    Form->FormCloseQuery(Form, canClose);
    EXPECT_EQ(canClose, c.canClose);
    EXPECT_EQ(asked, static_cast<std::size_t>(c.questions));
    // Only a real close lets go of the changes (the windows then ask nothing more).
    EXPECT_EQ(allModified(), !c.canClose);
    for (int i = 0; i < 3; ++i) Form->MDIChild(i)->Manager()->SetModified(true);
  }
}

TEST_F(MainWindow, WithoutDocumentsTheDocumentCommandsAreDisabled) {
  auto enabledNow = [this](TAction* action) {
    Form->UpdateAllActions();
    return action->Enabled();
  };
  const struct {
    TAction* action;
    bool withDocument;  // enabled with an empty document open
    bool withGraph;     // enabled with a graph in it
  } cases[] = {
      {Form->NewFileAction, true, true},     {Form->SaveFileAction, true, true},
      {Form->AddGraphAction, true, true},    {Form->CascadeAction, true, true},
      {Form->MinimizeAllAction, true, true}, {Form->DocPropsAction, true, true},
      {Form->IncreaseXYAction, true, true},  {Form->DeleteGraphAction, false, true},
      {Form->GraphPropsAction, false, true}, {Form->GraphColorAction, false, true},
      {Form->DerivativeAction, false, true}, {Form->ExitAction, true, true},
      {Form->UndoAction, false, true},
  };
  for (const auto& c : cases) EXPECT_EQ(enabledNow(c.action), c.withDocument) << c.action->Name();
  AddFunction("x");
  for (const auto& c : cases) EXPECT_EQ(enabledNow(c.action), c.withGraph) << c.action->Name();
  EXPECT_NE(Form->UndoAction->Caption(), "&Undo");  // it names the step now

  Form->AnnotationAction->SetChecked(true);
  Form->SelectIntervalAction->SetChecked(true);
  Form->ActiveChild()->Manager()->SetModified(false);
  Form->ActiveChild()->Close();
  Driver.ProcessMessages();
  ASSERT_EQ(Form->ChildCount(), 0);
  EXPECT_EQ(ToolServices()->ActiveChildCaption(), "");
  for (const auto& c : cases) {
    const bool always = c.action == Form->NewFileAction || c.action == Form->ExitAction;
    EXPECT_EQ(enabledNow(c.action), always) << c.action->Name();
  }
  EXPECT_EQ(Form->UndoAction->Caption(), "&Undo");
  EXPECT_EQ(Form->RedoAction->Caption(), "&Redo");
  EXPECT_FALSE(Form->AnnotationAction->Checked());
  EXPECT_FALSE(Form->SelectIntervalAction->Checked());
  EXPECT_EQ(Form->GraphComboCount(), 0);
  EXPECT_EQ(GraphListForm->GraphListView->Items().Count(), 0);
}

TEST_F(MainWindow, TheStatusHintShowsOnlyTextsWithAColonInside) {
  const struct {
    std::string hint;
    std::string shown;
  } cases[] = {
      {"x: 1.5  y: 2", "x: 1.5  y: 2"},
      {"no colon here", ""},
      {"ends with colon:", ""},
      {"  ", ""},
      {":x", ":x"},
  };
  for (const auto& c : cases) {
    Form->SetStatusText(1, "before");
    Application->SetHint(c.hint);
    EXPECT_EQ(Form->StatusText(1), c.shown) << c.hint;
  }
}

}  // namespace
}  // namespace curvella::test

namespace curvella::test {
namespace {

TEST_F(MainWindow, TheViewCommandsChangeTheActiveDocumentWithOneStepEach) {
  const struct {
    TAction* action;
    Extended minX, maxX, minY, maxY;
  } steps[] = {
      {Form->DecreaseXYAction, -5, 5, -5, 5},
      {Form->IncreaseXAction, -10, 10, -5, 5},
      {Form->MoveRightAction, -20, 0, -5, 5},
      {Form->MoveDownAction, -20, 0, 0, 10},  // the picture moves
      {Form->CenterIntervalAction, -10, 10, -5, 5},
      {Form->StandardIntervalsAction, -10, 10, -10, 10},
  };
  int undo = Document().UndoManager().UndoCount();
  for (const auto& step : steps) {
    step.action->Execute();
    const TDocPropsRecord& settings = Document().Settings();
    EXPECT_EQ(settings.MinX, step.minX) << step.action->Name();
    EXPECT_EQ(settings.MaxX, step.maxX) << step.action->Name();
    EXPECT_EQ(settings.MinY, step.minY) << step.action->Name();
    EXPECT_EQ(settings.MaxY, step.maxY) << step.action->Name();
    EXPECT_TRUE(SameDocProps(settings, CurrentDocProps));
    EXPECT_EQ(Document().UndoManager().UndoCount(), ++undo) << step.action->Name();
  }
  // A view beyond the bounds is refused with its warning and changes nothing.
  Document().UndoManager().ClearRedo();
  TDocPropsRecord settings = Document().Settings();
  settings.MinX = -1E100L;
  settings.MaxX = 1E100L;
  Document().ApplyOptions(settings);
  CurrentDocProps = settings;
  undo = Document().UndoManager().UndoCount();
  Form->IncreaseXYAction->Execute();
  EXPECT_EQ(Driver.MessageBoxes().back(), "Too large absolute value of the boundary of X interval");
  EXPECT_EQ(Document().Settings().MaxX, 1E100L);
  EXPECT_EQ(Document().UndoManager().UndoCount(), undo);
  // The grid and legend toggles show the document's flags.
  const bool legend = Document().Settings().LegendShown != 0;
  Form->LegendAction->Execute();
  Form->UpdateAllActions();
  EXPECT_EQ(Document().Settings().LegendShown != 0, !legend);
  EXPECT_EQ(Form->LegendAction->Checked(), !legend);
}

}  // namespace
}  // namespace curvella::test
