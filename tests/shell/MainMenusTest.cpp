// The menus of the main window in English and in Russian, with the program's language file: each entry
// of a menu has an underlined letter of its own.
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

}  // namespace
}  // namespace curvella::test
