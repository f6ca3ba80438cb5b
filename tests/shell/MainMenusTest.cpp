// The menus of the main window in English and in Russian, with the program's language file: each entry
// of a menu has an underlined letter of its own, and the recent files' list shows "(Empty)" only while
// it has no file, also at a start without a document and after a change of language.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarHintWindow.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarQuickControl.h"
#include "bars/BarSubMenuControl.h"
#include "bars/Bars.h"
#include "document/UndoMan.h"
#include "localization/TransUnit.h"
#include "platform/KeyCodes.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "shell/ProgramStart.h"
#include "tests/shell/LettersTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

constexpr const char* kRecentFiles[] = {"/a/One.cvg", "/a/Two.cvg"};

// The program started without a document, in Russian (chosen at an earlier start), with two recent
// files from the earlier starts.
class MainMenus : public MainWindowTest {
 protected:
  void SetUp() override {
    RegisterTranslationRows();
    std::string text;
    ASSERT_TRUE(platform::ReadBuiltInResource("RusCVL", text));
    Russian = platform::JoinPath(ConfigDir(), "Russian.cvl");
    ASSERT_TRUE(platform::WriteFileAtomically(Russian, text));
    TRegIniFile store("Software\\Curvella");
    store.WriteString("Common", "Languages", "!?" + Russian + "?");
    for (int i = 0; i < 2; ++i) store.WriteString("RecentFiles", std::to_string(i), kRecentFiles[i]);
    InitTranslator();
    MainWindowTest::SetUp();
    ApplyLanguageAtStart();
    Driver.ProcessMessages();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    MainWindowTest::TearDown();
    FreeTranslator();
    SetLanguages("");
  }

  // Chooses a language from View > Language as a click on its entry does.
  void ChooseLanguage(const std::string& name) {
    for (int i = 0; i < Form->LanguageListItem->Items().Count(); ++i)
      if (Form->LanguageListItem->Items().Strings(i) == name) {
        Form->LanguageListItem->SetItemIndex(i);
        Form->LanguageListItemClick(Form->LanguageListItem);
        Driver.ProcessMessages();
        return;
      }
    ADD_FAILURE() << "no language " << name;
  }

  // Every menu of the main window and of its graph list: the sub-menus and the pop-up menus.
  std::vector<std::pair<std::string, TBarItemLinks*>> Menus() const {
    std::vector<std::pair<std::string, TBarItemLinks*>> menus;
    for (TComponent* owner : {static_cast<TComponent*>(Form), static_cast<TComponent*>(GraphListForm)})
      for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* sub = dynamic_cast<TBarSubItem*>(c)) menus.emplace_back(c->Name(), &sub->ItemLinks());
        if (auto* popup = dynamic_cast<TBarPopupMenu*>(c)) menus.emplace_back(c->Name(), &popup->ItemLinks());
      }
    return menus;
  }

  // The entries File > Open's recent files show: the File menu opened with a click on the menu bar,
  // Down to New and to Open, Right to its list.
  std::vector<std::string> RecentFilesShown() {
    TBarItemLinks& menuBar = Form->BarManager->MainMenuBar()->ItemLinks();
    TBarItemLink* file = nullptr;
    for (int i = 0; i < menuBar.Count(); ++i)
      if (menuBar.Items(i)->Item()->Name() == "FileMenu") file = menuBar.Items(i);
    EXPECT_NE(file, nullptr);
    if (!file || !file->GetBarControl()) return {};
    const TRect r = file->ItemRect();
    Driver.Click(file->GetBarControl(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    for (std::uint16_t key : {VK_DOWN, VK_DOWN, VK_RIGHT}) Driver.PressKey(key);
    Driver.ProcessMessages();
    std::vector<std::string> shown;
    TCustomBarControl* list = GetActiveBarControl();
    if (list && list->ItemLinks())
      for (int i = 0; i < list->ItemLinks()->VisibleItemCount(); ++i)
        shown.push_back(list->ItemLinks()->VisibleItems(i)->GetCaption());
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Driver.ProcessMessages();
    return shown;
  }

  // Runs check while Undo and Redo show each caption they take, in a new document: their plain ones
  // while it has no step, then the captions that name an action, with newest undo and redo steps of
  // each kind in turn. The document closes again.
  void ForEachUndoCaption(const std::function<void()>& check) {
    Form->NewFileAction->Execute();
    Driver.ProcessMessages();
    TUndoManager& steps = Document().UndoManager();
    steps.UpdateActions();
    ASSERT_EQ(Form->UndoAction->Caption(), TranslateString("&Undo"));
    ASSERT_EQ(Form->RedoAction->Caption(), TranslateString("&Redo"));
    check();
    for (int kind = ukChangeOptions; kind <= ukAddLabel; ++kind) {
      steps.AddUndo(TUndoKind(kind), nullptr);
      steps.AddRedo(TUndoKind(kind), nullptr);
      steps.UpdateActions();
      ASSERT_NE(Form->UndoAction->Caption(), TranslateString("&Undo")) << kind;
      ASSERT_NE(Form->RedoAction->Caption(), TranslateString("&Redo")) << kind;
      SCOPED_TRACE(Form->UndoAction->Caption() + ", " + Form->RedoAction->Caption());
      check();
    }
    Document().SetModified(false);
    Form->ActiveChild()->Close();
    Driver.ProcessMessages();
  }

  std::string Russian;
};

// In every menu, in Russian and in English, each entry has a letter of its own, whichever caption Undo
// and Redo show; English keeps the pairs its own texts give.
TEST_F(MainMenus, EachEntryOfAMenuHasALetterOfItsOwn) {
  ASSERT_EQ(Form->NewFileAction->Caption(), "&Создать");
  for (const bool english : {false, true}) {
    if (english) ChooseLanguage("English");
    ASSERT_EQ(Form->NewFileAction->Caption(), english ? "&New" : "&Создать");
    ForEachUndoCaption([&] {
      int menus = 0;
      for (const auto& [name, links] : Menus()) {
        std::vector<std::string> captions;
        for (int i = 0; i < links->VisibleItemCount(); ++i)
          captions.push_back(links->VisibleItems(i)->GetCaption());
        if (ExpectLettersOfTheirOwn(name, captions, english) > 0) ++menus;
      }
      EXPECT_GE(menus, 10);
    });
  }
}

// The recent files' list shows "(Empty)" only while it holds no file: at a start without a document,
// after each change of language, and once the list has been emptied.
TEST_F(MainMenus, TheRecentFilesShowEmptyOnlyWithoutFiles) {
  const std::vector<std::string> files = {"&1 /a/One.cvg", "&2 /a/Two.cvg"};
  EXPECT_EQ(RecentFilesShown(), files) << "at the start";
  ChooseLanguage("English");
  EXPECT_EQ(RecentFilesShown(), files) << "in English";
  ChooseLanguage("Russian");
  EXPECT_EQ(RecentFilesShown(), files) << "in Russian again";
  Form->MRUFilesListItem->Items().Clear();
  Form->UpdateRecentFilesItem();
  EXPECT_EQ(RecentFilesShown(), std::vector<std::string>{"(Пусто)"});
  ChooseLanguage("English");
  EXPECT_EQ(RecentFilesShown(), std::vector<std::string>{"(Empty)"});
}

// The captions of a list's visible entries.
std::vector<std::string> Captions(const TBarItemLinks& links) {
  std::vector<std::string> captions;
  for (int i = 0; i < links.VisibleItemCount(); ++i) captions.push_back(links.VisibleItems(i)->GetCaption());
  return captions;
}

// Every list of the bars, in Russian and in English: the quick customization of each toolbar and its
// "Add or Remove Buttons" list, whichever caption Undo and Redo show, the toolbars popup and the
// customizing popup of a button.
TEST_F(MainMenus, EachEntryOfAListOfTheBarsHasALetterOfItsOwn) {
  for (const bool english : {false, true}) {
    if (english) ChooseLanguage("English");
    ForEachUndoCaption([&] {
      int lists = 0;
      for (int i = 0; i < Form->BarManager->Bars().Count(); ++i) {
        TBar* bar = Form->BarManager->Bars().Items(i);
        TBarControl* toolbar = bar->Control();
        if (!bar->Visible() || !toolbar || !toolbar->MarkVisible()) continue;
        const TRect mark = toolbar->GetMarkRect();
        Driver.Click(toolbar, (mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2);
        TBarQuickControl* quick = GetQuickControl();
        ASSERT_NE(quick, nullptr) << bar->Name();
        ExpectLettersOfTheirOwn(bar->Name(), Captions(quick->Links()), english);
        // "Add or Remove Buttons", the last entry, opens its list.
        TBarItemLink* entry = quick->Links().Items(quick->Links().Count() - 1);
        const TRect r = quick->GetControlRect(entry->Control());
        Driver.Click(quick, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Driver.ProcessMessages();
        if (ExpectLettersOfTheirOwn(bar->Name() + ": Add or Remove Buttons",
                                    Captions(quick->AddRemoveItem()->ItemLinks()), english) > 0)
          ++lists;
        if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
        Driver.ProcessMessages();
      }
      EXPECT_GE(lists, 3);
    });
    // A right click on a toolbar opens the toolbars popup; while the bars are customized, the
    // customizing popup of the button under the mouse.
    TBarControl* standard = Form->BarManager->BarByName("StandardBar")->Control();
    const TRect button = standard->GetControlRect(standard->Bar()->ItemLinks().Items(0)->Control());
    for (const bool customizing : {false, true}) {
      if (customizing) Form->BarManager->Customizing(true);
      Driver.ProcessMessages();
      Driver.AdvanceTime(1000);
      Driver.Click(standard, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2, mbRight);
      Driver.ProcessMessages();
      auto* popup = dynamic_cast<TBarSubMenuControl*>(GetActiveBarControl());
      ASSERT_NE(popup, nullptr) << customizing;
      EXPECT_EQ(popup == OpenCustomizingPopup(), customizing);
      EXPECT_GT(ExpectLettersOfTheirOwn(customizing ? "customizing popup" : "toolbars popup",
                                        Captions(*popup->ItemLinks()), english),
                0);
      popup->HideAll();
      if (customizing) Form->BarManager->Customizing(false);
      Driver.ProcessMessages();
    }
  }
}

}  // namespace
}  // namespace curvella::test
