// Every text the main window shows has its Russian translation, and the command table holds each
// command with its caption, shortcut, image and place.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/Bars.h"
#include "localization/TransUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/ImgList.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

// Checks that the main window's texts are translated and that its commands are set up as expected.
// MainWindowSourceTexts gathers the English texts from actions, bars, categories, bar items, file
// dialogs, the graph list and a fixed set of messages and undo captions. The first test runs each
// of them through the built-in Russian translator. The second test does the same for framework
// strings fetched by id, with the bar string hook removed for the duration. The third test
// compares a table of commands with their caption, shortcut, image index and toolbars, then checks
// the image bounds and the order of the bars.
class MainWindowTexts : public MainWindowTest {};

// The texts of the main window before translation: actions, bars, menus, categories, lists,
// dialogs and the messages of its commands.
std::vector<std::string> MainWindowSourceTexts(TMainForm* form) {
  std::vector<std::string> texts;
  // An action's caption and hint are taken only when non-empty, but its category is always taken,
  // so an empty category would also reach the translation check.
  for (int i = 0; i < form->ActionList->ActionCount(); ++i) {
    auto* action = static_cast<TAction*>(form->ActionList->Actions(i));
    if (!action->Caption().empty()) texts.push_back(action->Caption());
    if (!action->Hint().empty()) texts.push_back(action->Hint());
    texts.push_back(action->Category());
  }
  TBarManager* manager = form->BarManager;
  for (int i = 0; i < manager->Bars().Count(); ++i) texts.push_back(manager->Bars().Items(i)->Caption());
  for (int i = 0; i < manager->Categories().Count(); ++i) texts.push_back(manager->Categories().Strings(i));
  for (int i = 0; i < manager->ItemCount(); ++i) {
    TBarItem* item = manager->GetItem(i);
    // Items bound to an action are skipped because their caption comes from the action, which is
    // already counted; items tagged TagNotTranslated and empty captions are left out too.
    if (item->Tag() != TagNotTranslated && !item->Action() && !item->Caption().empty())
      texts.push_back(item->Caption());
  }
  // The save and bitmap dialogs are cast to TOpenDialog so one loop can read title and filter;
  // from each filter only the descriptions are checked, never the patterns.
  for (TOpenDialog* dialog : {form->OpenDialog, static_cast<TOpenDialog*>(form->SaveDialog),
                              static_cast<TOpenDialog*>(form->SaveAsBitmapDialog), form->TableOpenDialog}) {
    if (!dialog->Title().empty()) texts.push_back(dialog->Title());
    for (const TFileFilter& filter : ParseFileFilter(dialog->Filter())) texts.push_back(filter.Description);
  }
  texts.push_back(GraphListForm->Caption());
  // Messages filled in at run time are listed in their format form, with %s left unfilled.
  for (const char* message :
       {"Save changes to %s?", "Number of graphs cannot be more than %s", "Add Graph", "Graph Properties",
        "Do you want to remove the graph?", "There are no table graphs", "Ready"})
    texts.push_back(message);
  // The captions the undo manager gives the Edit menu's commands.
  for (const char* action : {"&Undo", "&Redo"})
    for (const char* kind : {"Change options", "Delete graph", "Change graph properties", "Add graph",
                             "Change graphs order", "Delete label", "Change label properties", "Add label"})
      texts.push_back(std::string(action) + " " + kind);
  return texts;
}

TEST_F(MainWindowTexts, EveryTextHasItsRussianTranslation) {
  TTranslator translator;
  LoadBuiltInLanguage(translator);
  const std::vector<std::string> texts = MainWindowSourceTexts(Form);
  // Requiring more than 200 texts keeps the check from passing vacuously if the collection came
  // back nearly empty.
  ASSERT_GT(texts.size(), 200u);
  std::set<std::string> missing;
  // A text counts as missing when Translate hands it back unchanged; the set drops duplicates and
  // sorts them.
  for (const std::string& text : texts)
    if (translator.Translate(text) == text) missing.insert(text);
  // The streamed message is evaluated only on failure, when the set is non-empty, and reports the
  // alphabetically first missing text.
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}

// The framework's texts of run-time customizing (the customizing form, the name entry, the quick
// customization and their questions) reach the user through the main window's translation.
TEST_F(MainWindowTexts, TheCustomizingTextsHaveTheirRussianTranslation) {
  TTranslator translator;
  LoadBuiltInLanguage(translator);
  // The current hook is saved and cleared so LoadBarString yields the framework's own text rather
  // than a translated one; it is put back before the check.
  const TBarStringHook hook = BarStringHook();
  SetBarStringHook(nullptr);
  // These 16 ids plus the two ranges of 13 added below give 42 strings to check.
  std::vector<int> ids = {39001, 39002, 39006, 39011, 39211, 39300, 39301, 39302,
                          39303, 39314, 39315, 39316, 39317, 39318, 39324, 39325};
  for (int id = 39219; id <= 39231; ++id) ids.push_back(id);
  for (int id = 39340; id <= 39352; ++id) ids.push_back(id);
  std::set<std::string> missing;
  for (int id : ids)
    if (const std::string text = LoadBarString(id); translator.Translate(text) == text) missing.insert(text);
  SetBarStringHook(hook);
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}

TEST_F(MainWindowTexts, TheCommandTableHoldsEachCommandWithItsShortcutImageAndBars) {
  const struct {
    TAction* action;
    std::string caption;
    TShortCut shortCut;
    int image;
    std::vector<std::string> bars;  // the toolbars that show it
  } cases[] = {
      {Form->NewFileAction, "&New", scCtrl | 'N', 0, {"Standard"}},
      {Form->OpenFileAction, "&Open...", scCtrl | 'O', 1, {"Standard"}},
      {Form->SaveFileAction, "&Save", scCtrl | 'S', 2, {"Standard"}},
      {Form->PrintAction, "&Print...", scCtrl | 'P', 3, {"Standard"}},
      {Form->UndoAction, "&Undo", scCtrl | 'Z', 4, {"Standard"}},
      {Form->RedoAction, "&Redo", scCtrl | 'Y', 5, {"Standard"}},
      {Form->CopyAsPictureAction, "&Copy As Picture...", scCtrl | 'C', 26, {}},
      {Form->FullScreenAction, "&Full Screen", VK_F5, 6, {}},
      {Form->GraphListAction, "&Graph List", VK_F4, 8, {"Standard"}},
      {Form->AddGraphAction, "&Add Graph...", 0, 7, {"Graph"}},
      {Form->AddTableGraphAction, "Add &Table Graph...", 0, 24, {"Graph"}},
      {Form->DeleteGraphAction, "Delete Graph", 0, 21, {"Graph"}},
      {Form->DoubleGraphAction, "Duplicate Graph", 0, 42, {"Graph"}},
      {Form->GraphPropsAction, "Properties", 0, 22, {"Graph"}},
      {Form->TraceAction, "Trace", 0, 43, {"Graph"}},
      {Form->BoxCalcAction, "Calc&ulator", 0, 47, {"Calculus"}},
      {Form->RegressionAction, "&Regression...", 0, 16, {"Calculus"}},
      {Form->IncreaseXYAction, "Zoom Out X and Y", 0, 35, {"Standard"}},
      {Form->MoveDownAction, "Move Downwards", 0, 41, {"Standard"}},
      {Form->DocPropsAction, "&Document Properties...", 0, 18, {"Standard"}},
      {Form->CommonOptionsAction, "&Options...", 0, 48, {}},
      {Form->ExitAction, "&Exit", 0, -1, {}},
  };
  // Collects, in bar order, the caption of every non-menu bar once for each of its links whose
  // item runs the action; links with no item are skipped.
  auto barsShowing = [this](TAction* action) {
    std::vector<std::string> bars;
    for (int i = 0; i < Form->BarManager->Bars().Count(); ++i) {
      TBar* bar = Form->BarManager->Bars().Items(i);
      if (bar->IsMainMenu()) continue;
      TBarItemLinks& links = bar->ItemLinks();
      for (int k = 0; k < links.Count(); ++k)
        if (links.Items(k)->Item() && links.Items(k)->Item()->Action() == action)
          bars.push_back(bar->Caption());
    }
    return bars;
  };
  // The bars are compared as exact vectors, so both order and repeats matter, and an empty list
  // means the command is on no toolbar.
  for (const auto& c : cases) {
    EXPECT_EQ(c.action->Caption(), c.caption) << c.action->Name();
    EXPECT_EQ(c.action->ShortCut(), c.shortCut) << c.action->Name();
    EXPECT_EQ(c.action->ImageIndex(), c.image) << c.action->Name();
    EXPECT_EQ(barsShowing(c.action), c.bars) << c.action->Name();
  }
  // Every image index lies in the image list of our own pictures.
  EXPECT_EQ(Form->MainImageList->Count(), 49);
  // Every action's image index must be below the list's 49 images; Exit's -1 also passes this
  // check.
  for (int i = 0; i < Form->ActionList->ActionCount(); ++i)
    EXPECT_LT(static_cast<TAction*>(Form->ActionList->Actions(i))->ImageIndex(), 49);
  // The bars in their order.
  std::vector<std::string> captions;
  // The status bar comes last, at index 4, which is the bar the status bar tests read.
  for (int i = 0; i < Form->BarManager->Bars().Count(); ++i)
    captions.push_back(Form->BarManager->Bars().Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Main Menu", "Standard", "Graph", "Calculus", "Status bar"}));
}

}  // namespace
}  // namespace curvella::test
