// The menus of the main window in English and in Russian, with the program's language file: each entry
// of a menu has an underlined letter of its own, and the recent files' list shows "(Empty)" only while
// it has no file, also at a start without a document and after a change of language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarSubMenuControl.h"
#include "bars/Bars.h"
#include "localization/TransUnit.h"
#include "platform/KeyCodes.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "shell/ProgramStart.h"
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

  // The key of each visible entry's underlined letter, by entry (none for an entry without a letter).
  static std::map<const TBarItemLink*, std::pair<std::string, unsigned>> Letters(const TBarItemLinks& links) {
    std::map<const TBarItemLink*, std::pair<std::string, unsigned>> letters;
    for (int i = 0; i < links.VisibleItemCount(); ++i) {
      const TBarItemLink* link = links.VisibleItems(i);
      bool upperChanged = false;
      const char32_t c = AcceleratorChar(link->GetCaption(), upperChanged);
      unsigned key = 0, shift = 0;
      if (c != 0 && CharToKey(c, key, shift)) letters[link] = {link->GetCaption(), key};
    }
    return letters;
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

  std::string Russian;
};

// In every menu, two entries share an underlined letter (the same key) in Russian only where their
// English entries share one too; English keeps its own pairs (View: Flat Interface, Full Screen).
TEST_F(MainMenus, EachEntryOfAMenuHasALetterOfItsOwn) {
  ASSERT_EQ(Form->NewFileAction->Caption(), "&Создать");
  std::map<std::string, std::map<const TBarItemLink*, std::pair<std::string, unsigned>>> russian;
  for (const auto& [name, links] : Menus()) russian[name] = Letters(*links);
  ChooseLanguage("English");
  ASSERT_EQ(Form->NewFileAction->Caption(), "&New");
  int menus = 0;
  for (const auto& [name, links] : Menus()) {
    const auto english = Letters(*links);
    const auto& translated = russian[name];
    ++menus;
    for (auto a = translated.begin(); a != translated.end(); ++a)
      for (auto b = std::next(a); b != translated.end(); ++b) {
        if (a->second.second != b->second.second) continue;
        const auto ea = english.find(a->first), eb = english.find(b->first);
        const bool englishShares =
            ea != english.end() && eb != english.end() && ea->second.second == eb->second.second;
        EXPECT_TRUE(englishShares) << name << ": \"" << a->second.first << "\" and \"" << b->second.first
                                   << "\" share their letter";
      }
  }
  EXPECT_GE(menus, 10);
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

}  // namespace
}  // namespace curvella::test
