// The View menu's lists: the toolbars, each with a check entry that hides and shows its bar, and the
// languages, whose entries change the interface language at once and whose last entry opens the
// language setup dialog; and F1 on a highlighted menu item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarContainerItems.h"
#include "bars/BarImageCombo.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarSubMenuControl.h"
#include "bars/Bars.h"
#include "document/Utilities.h"
#include "localization/LangSetup.h"
#include "localization/TransUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/Resources.h"
#include "shell/GraphList.h"
#include "shell/ProgramStart.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

class ViewMenu : public MainWindowTest {
 protected:
  void SetUp() override {
    // The rows of the bar framework, as the program start adds them.
    RegisterTranslationRows();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    MainWindowTest::TearDown();
    FreeTranslator();
    SetLanguages("");
  }

  TBarSubItem* Menu(const char* name) { return dynamic_cast<TBarSubItem*>(Form->FindComponent(name)); }

  // Clicks the centre of a link's row in the window that shows it.
  void ClickLink(TBarItemLink* link) {
    ASSERT_NE(link->GetBarControl(), nullptr);
    const TRect r = link->ItemRect();
    Driver.Click(link->GetBarControl(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Driver.ProcessMessages();
  }

  TBarItemLink* LinkOf(TBarItemLinks& links, const TBarItem* item) {
    for (int i = 0; i < links.Count(); ++i)
      if (links.Items(i)->Item() == item) return links.Items(i);
    return nullptr;
  }

  // Opens the View menu from the menu bar and the toolbars list in it; returns the list's entries.
  TBarItemLinks* OpenToolbarsList() {
    TBar* mainMenu = Form->BarManager->MainMenuBar();
    ClickLink(LinkOf(mainMenu->ItemLinks(), Menu("ViewMenu")));
    auto* toolbars = dynamic_cast<TBarToolbarsListItem*>(Form->FindComponent("ToolbarsListItem"));
    if (!toolbars) return nullptr;
    ClickLink(LinkOf(Menu("ViewMenu")->ItemLinks(), toolbars));
    return &toolbars->ItemLinks();
  }

  // The language file the program carries, written into the test's folder.
  static std::string RussianFile() {
    std::string text;
    EXPECT_TRUE(platform::ReadBuiltInResource("RusCVL", text));
    const std::string path = platform::JoinPath(ConfigDir(), "Russian.cvl");
    EXPECT_TRUE(platform::WriteFileAtomically(path, text));
    return path;
  }

  // The texts of the main window that a change of language replaces.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < Form->ActionList->ActionCount(); ++i) {
      auto* action = static_cast<TAction*>(Form->ActionList->Actions(i));
      texts.push_back(action->Caption());
      texts.push_back(action->Hint());
    }
    TBarManager* manager = Form->BarManager;
    for (int i = 0; i < manager->Bars().Count(); ++i) texts.push_back(manager->Bars().Items(i)->Caption());
    for (int i = 0; i < manager->Categories().Count(); ++i) texts.push_back(manager->Categories().Strings(i));
    for (int i = 0; i < manager->ItemCount(); ++i)
      if (!manager->GetItem(i)->Action() && manager->GetItem(i)->Tag() != TagNotTranslated)
        texts.push_back(manager->GetItem(i)->Caption());
    texts.push_back(GraphListForm->Caption());
    texts.push_back(Form->StatusText(0));
    return texts;
  }

  // Chooses an entry of the language list as a click on it does.
  void ChooseLanguage(int index) {
    Form->LanguageListItem->SetItemIndex(index);
    Form->LanguageListItemClick(Form->LanguageListItem);
    Driver.ProcessMessages();
  }

  std::vector<std::string> LanguageEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < Form->LanguageListItem->Items().Count(); ++i)
      entries.push_back(Form->LanguageListItem->Items().Strings(i));
    return entries;
  }
};

TEST_F(ViewMenu, TheViewMenuHoldsTheToolbarsListAfterTheGraphList) {
  std::vector<std::string> captions;
  std::vector<bool> groups;
  TBarItemLinks& links = Menu("ViewMenu")->ItemLinks();
  for (int i = 0; i < links.Count(); ++i) {
    captions.push_back(links.Items(i)->Item()->Caption());
    groups.push_back(links.Items(i)->BeginGroup());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"&Graph List", "&Toolbars", "&Flat Interface", "&Language",
                                                "&Full Screen"}));
  EXPECT_EQ(groups, (std::vector<bool>{false, false, true, false, true}));
}

TEST_F(ViewMenu, TheToolbarsListHidesAndShowsABar) {
  TBar* standard = Form->BarManager->Bars().Items(1);
  ASSERT_EQ(standard->Caption(), "Standard");
  for (bool visible : {false, true}) {
    TBarItemLinks* entries = OpenToolbarsList();
    ASSERT_NE(entries, nullptr);
    // One check entry for each bar a user may close (not the menu bar, not the status bar), then the
    // customizing command.
    std::vector<std::string> captions;
    for (int i = 0; i < entries->Count(); ++i) captions.push_back(entries->Items(i)->Item()->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"Standard", "Graph", "Calculus", "&Customize..."}));
    auto* entry = dynamic_cast<TBarButton*>(entries->Items(0)->Item());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Down(), !visible);
    ClickLink(entries->Items(0));
    EXPECT_EQ(standard->Visible(), visible);
    EXPECT_EQ(GetActiveBarControl(), nullptr);
  }
}

TEST_F(ViewMenu, AChosenLanguageReplacesTheTextsAtOnceAndEnglishBringsThemBack) {
  const std::string russian = RussianFile();
  SetLanguages("?" + russian + "?");
  FillLanguageMenu();
  EXPECT_EQ(LanguageEntries(), (std::vector<std::string>{"English", "Russian", "-", "Setup..."}));
  const std::vector<std::string> english = Texts();
  TTranslator translator;
  translator.LoadFromFile(russian);
  std::vector<std::string> expected;
  for (const std::string& text : english) expected.push_back(translator.TranslateHint(text));
  ASSERT_NE(expected, english);

  ChooseLanguage(1);
  EXPECT_EQ(Languages(), "!?" + russian + "?");
  EXPECT_EQ(Menu("FileMenu")->Caption(), "&Файл");
  // Texts of every kind the list below holds, with their translations as the language file writes
  // them: the list is only as right as the translator that made it.
  struct Fixed {
    const char* what;
    std::string shown;
    const char* russian;
  };
  const Fixed fixed[] = {
      {"an action's caption", Form->NewFileAction->Caption(), "&Создать"},
      {"a caption with an ellipsis", Form->OpenFileAction->Caption(), "&Открыть..."},
      {"a caption with its key inside", Form->SaveAsFileAction->Caption(), "Сохранить &как..."},
      {"an action's hint", Form->BoxCalcAction->Hint(), "Калькулятор"},
      {"a toolbar", Form->BarManager->Bars().Items(1)->Caption(), "Стандартная"},
      {"a category", Form->BarManager->Categories().Strings(1), "Правка"},
      {"the graph list", GraphListForm->Caption(), "Список графиков"},
      {"the status bar", Form->StatusText(0), "Готово"},
  };
  for (const Fixed& f : fixed) EXPECT_EQ(f.shown, f.russian) << f.what;
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(Form->LanguageListItem->ItemIndex(), 1);
  // The restart notice has nothing left to say.
  EXPECT_TRUE(Driver.MessageBoxes().empty());

  ChooseLanguage(0);
  EXPECT_EQ(Languages(), "?" + russian + "?");
  EXPECT_EQ(Texts(), english);
  EXPECT_EQ(Form->LanguageListItem->ItemIndex(), 0);
  ChooseLanguage(1);
  EXPECT_EQ(Texts(), expected);
  // The separator is no choice.
  ChooseLanguage(2);
  EXPECT_EQ(Languages(), "!?" + russian + "?");
  EXPECT_EQ(Texts(), expected);
}

// The graph list and the graph box of the bar show a table's entry in the language chosen at once,
// with the same entry selected.
TEST_F(ViewMenu, AChosenLanguageRewritesTheGraphListEntries) {
  TGraphRecord table;
  table.Kind = gkTable;
  table.Style() = CurrentDocProps.NewGraphStyle;
  for (int i = 0; i < 3; ++i) table.TablePoints[static_cast<std::size_t>(i)] = {i * 1.0L, i * 2.0L};
  const std::string document = WriteDocument("Table.cvg", {FunctionRecord("x"), table});
  ASSERT_TRUE(Form->OpenDocument(document, false));
  Driver.ProcessMessages();
  GraphListForm->Show();
  GraphListForm->SetBounds(0, 0, 300, 200);
  Driver.ProcessMessages();
  TListItems& items = GraphListForm->GraphListView->Items();
  ASSERT_EQ(items.Count(), 2);
  const int row = GraphListForm->GraphListView->RowHeight();
  Driver.Click(GraphListForm->GraphListView, 120, row + row / 2);
  Driver.ProcessMessages();
  ASSERT_EQ(GraphListForm->GraphListView->Selected(), items[1]);

  const std::string russian = RussianFile();
  SetLanguages("?" + russian + "?");
  FillLanguageMenu();
  struct Step {
    int language;
    const char* entry;
  } steps[] = {{1, "Таблица: 3 элем."}, {0, "Table: 3 items"}};
  for (const Step& step : steps) {
    ChooseLanguage(step.language);
    EXPECT_EQ(ListCaptions(), (std::vector<std::string>{"Y(x)=x", step.entry}));
    EXPECT_EQ(ComboCaptions(), (std::vector<std::string>{"Y(x)=x", step.entry}));
    EXPECT_EQ(GraphListForm->GraphListView->Selected(), items[1]) << step.entry;
    EXPECT_EQ(Form->GraphComboItem->ItemIndex(), 1) << step.entry;
  }
}

// A language chosen with the mouse from View > Language: the other menus speak it at once, and the
// language menu keeps its English caption in every language.
TEST_F(ViewMenu, TheLanguageMenuKeepsItsCaptionWhenALanguageIsChosenWithTheMouse) {
  const std::string russian = RussianFile();
  SetLanguages("?" + russian + "?");
  FillLanguageMenu();
  TBarSubItem* languageMenu = Menu("LanguageMenuItem");
  ASSERT_NE(languageMenu, nullptr);
  auto choose = [&](const std::string& entry) {
    ClickLink(LinkOf(Form->BarManager->MainMenuBar()->ItemLinks(), Menu("ViewMenu")));
    ClickLink(LinkOf(Menu("ViewMenu")->ItemLinks(), languageMenu));
    TBarItemLinks& links = languageMenu->ItemLinks();
    TBarItemLink* chosen = nullptr;
    for (int i = 0; i < links.Count(); ++i)
      if (links.Items(i)->Item()->Caption() == entry) chosen = links.Items(i);
    ASSERT_NE(chosen, nullptr) << entry;
    ClickLink(chosen);
  };
  choose("Russian");
  EXPECT_EQ(Languages(), "!?" + russian + "?");
  EXPECT_EQ(Menu("FileMenu")->Caption(), "&Файл");
  EXPECT_EQ(Menu("ViewMenu")->Caption(), "&Вид");
  EXPECT_EQ(languageMenu->Caption(), "&Language");
  // The toolkit's own dialogs (open, save, font) speak it too.
  EXPECT_EQ(ToolkitLanguage(), "ru");
  choose("English");
  EXPECT_EQ(Languages(), "?" + russian + "?");
  EXPECT_EQ(Menu("FileMenu")->Caption(), "&File");
  EXPECT_EQ(languageMenu->Caption(), "&Language");
  EXPECT_EQ(ToolkitLanguage(), "");
  EXPECT_EQ(GetActiveBarControl(), nullptr);
}

TEST_F(ViewMenu, SetupOpensTheLanguageDialog) {
  const std::string russian = RussianFile();
  SetLanguages("?" + russian + "?");
  FillLanguageMenu();
  std::vector<std::string> shown;
  Driver.AnswerNextModal([&](TCustomForm* form) {
    auto* dialog = dynamic_cast<TLanguageForm*>(form);
    ASSERT_NE(dialog, nullptr);
    shown.push_back(form->Caption());
    EXPECT_EQ(dialog->LangListBox->Items().Count(), 2);
    form->SetModalResult(mrCancel);
  });
  ChooseLanguage(3);
  EXPECT_EQ(shown, std::vector<std::string>{"Languages"});
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  EXPECT_EQ(Languages(), "?" + russian + "?");
  EXPECT_EQ(LanguageEntries(), (std::vector<std::string>{"English", "Russian", "-", "Setup..."}));
  EXPECT_EQ(Form->LanguageListItem->ItemIndex(), 0);
}

TEST_F(ViewMenu, TheUnderlinedLetterRunsItsEntryAlsoTheHighlightedFirstOne) {
  if (!Form->ActiveManager()) Form->NewFileAction->Execute();
  Driver.ProcessMessages();
  // The commands the letters reach are recorded instead of run.
  std::vector<TBasicAction*> ran;
  Form->ActionList->OnExecute = [&](TBasicAction* action, bool& handled) {
    ran.push_back(action);
    handled = true;
  };
  struct Case {
    char menu;
    char letter;
    TAction* action;
    bool first;  // the entry is the one highlighted when the menu opens
  } cases[] = {
      {'F', 'N', Form->NewFileAction, true},       {'F', 'O', Form->OpenFileAction, false},
      {'E', 'C', Form->CopyAsPictureAction, true},  // Undo and Redo are disabled
      {'V', 'G', Form->GraphListAction, true},     {'G', 'A', Form->AddGraphAction, true},
      {'C', 'U', Form->BoxCalcAction, true},       {'C', 'F', Form->CalcAction, false},
      {'W', 'C', Form->CascadeAction, true},       {'H', 'C', Form->HelpContentsAction, true},
      {'H', 'A', Form->AboutAction, false},
  };
  for (const Case& c : cases) {
    const std::string what = std::string("Alt+") + c.menu + ", " + c.letter;
    ran.clear();
    Driver.PressKey(c.menu, TShiftState{ssAlt});
    Driver.ProcessMessages();
    TCustomBarControl* menu = GetActiveBarControl();
    ASSERT_NE(dynamic_cast<TBarSubMenuControl*>(menu), nullptr) << what;
    ASSERT_NE(menu->SelectedControl(), nullptr) << what;
    EXPECT_EQ(menu->SelectedControl()->Item()->Action() == c.action, c.first) << what;
    Driver.PressKey(c.letter);
    Driver.ProcessMessages();
    EXPECT_EQ(ran, std::vector<TBasicAction*>{c.action}) << what;
    EXPECT_EQ(GetActiveBarControl(), nullptr) << what << ": the menu stayed open";
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver.ProcessMessages();
  }
  Form->ActionList->OnExecute = nullptr;
}

TEST_F(ViewMenu, F1OnAHighlightedMenuItemOpensTheHelpOfItsDialog) {
  std::vector<std::string> topics;
  SetHelpServices({[&](const std::string& topic) { topics.push_back(topic); }, [] {}});
  struct Case {
    char menu;
    int downs;  // rows below the first one
    std::vector<std::string> topics;
  } cases[] = {{'C', 1, {"Dialogs/Function_Calculator.htm"}},
               {'C', 3, {"Dialogs/Analyze_Function.htm"}},
               {'F', 1, {}},  // "Open..." has no dialog page of its own
               {'V', 3, {"Dialogs/Languages.htm"}}};
  for (const Case& c : cases) {
    topics.clear();
    Driver.PressKey(c.menu, TShiftState{ssAlt});
    for (int i = 0; i < c.downs; ++i) Driver.PressKey(VK_DOWN);
    Driver.PressKey(VK_F1);
    Driver.ProcessMessages();
    EXPECT_EQ(topics, c.topics) << c.menu << c.downs;
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver.ProcessMessages();
  }
  SetHelpServices({});
}

}  // namespace
}  // namespace curvella::test
