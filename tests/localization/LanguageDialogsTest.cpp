// The language menu, the language setup dialog and the language selection mode, over the
// "Languages" value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "localization/LangSetup.h"
#include "localization/SelectLang.h"
#include "localization/TransUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/TestDriver.h"
#include "tests/common/TestSupport.h"

namespace {

// Records the language menu the dialogs fill.
class MenuServices : public TTranslatorServices {
 public:
  // The splash window calls are ignored here; only what the dialogs put into the language menu is
  // kept.
  void HideSplashWindow() override {}
  void RedisplaySplashWindow() override {}
  // Each fill replaces the recorded entries and checked index and raises Fills by one, so a test
  // can read the last menu and also count how many times it was filled.
  void SetLanguageMenu(const std::vector<std::string>& entries, int itemIndex) override {
    Entries = entries;
    ItemIndex = itemIndex;
    ++Fills;
  }
  std::vector<std::string> Entries;
  int ItemIndex = -1;
  int Fills = 0;
};

// Copies the items of a string list in order into a vector, so a whole list box compares with one
// EXPECT_EQ.
std::vector<std::string> ItemsOf(TStrings& strings) {
  std::vector<std::string> items;
  for (int i = 0; i < strings.Count(); ++i) items.push_back(strings.Strings(i));
  return items;
}

class LanguageDialogs : public testing::Test {
 protected:
  // Every test starts from an empty "Languages" value, and any menu fill the code under test makes
  // lands in Menu.
  void SetUp() override {
    SetLanguages("");
    SetTranslatorServices(&Menu);
  }
  // Frees the translator and removes the services, the dialog hook and the value, so a language
  // loaded or a hook installed by one test does not reach the next one.
  void TearDown() override {
    FreeTranslator();
    SetTranslatorServices(nullptr);
    SetCommonDialogHook(nullptr);
    SetLanguages("");
  }

  // The value with each "/l/" replaced by a folder of language files a, b and c whose "&Yes" reads
  // "&Yes a", "&Yes b" and "&Yes c".
  static std::string Real(const std::string& value) {
    // The folder "l" under the test's configuration folder receives a.cvl, b.cvl and c.cvl, each
    // one line that translates "&Yes", so OK can load whichever entry is chosen.
    const std::string folder = platform::JoinPath(curvella::test::ConfigDir(), "l");
    std::filesystem::create_directories(folder);
    for (const char* name : {"a", "b", "c"})
      EXPECT_TRUE(platform::WriteFileAtomically(platform::JoinPath(folder, std::string(name) + ".cvl"),
                                                std::string("\"&Yes\" = \"&Yes ") + name + "\"\r\n"));
    std::string result = value;
    // After each replacement the search goes on just past the inserted folder and its slash, which
    // is folder.size() + 1 characters; with folder "/t/l", "?/l/a.cvl?" becomes "?/t/l/a.cvl?" and
    // the search resumes at the "a", so the inserted folder is never searched again.
    for (std::size_t at = 0; (at = result.find("/l/", at)) != std::string::npos; at += folder.size() + 1)
      result.replace(at, 3, folder + "/");
    return result;
  }

  // The form is created without an owner, and FormActivate is called directly, so its lists are
  // filled from the value without showing the form.
  TLanguageForm* Setup(const std::string& value) {
    SetLanguages(value);
    auto* form = CreateForm<TLanguageForm>(nullptr);
    form->FormActivate(form);
    return form;
  }

  // A file in the test's folder.
  static std::string MakeFile(const std::string& name) {
    // Creates the parent folders as needed and writes a one-line language file that translates
    // "Yes", returning the full path.
    const std::string path = platform::JoinPath(curvella::test::ConfigDir(), name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(platform::WriteFileAtomically(path, "\"Yes\" = \"Ja\"\r\n"));
    return path;
  }

  static std::string StoredLanguages() {
    return TRegIniFile("Software\\Curvella").ReadString("Common", "Languages", "<none>");
  }

  // Supplies the clicks, double clicks and message loop used below, and records the message boxes
  // the tests check.
  TTestDriver Driver;
  MenuServices Menu;
};

// The name drops blanks around the path, the folder and only the last extension ("de.utf8.cvl"
// gives "de.utf8"); a dot in a folder name is not an extension, and a path ending in a slash gives
// an empty name.
TEST(LanguageNames, TheFileNameWithoutExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/share/curvella/German.cvl", "German"},
      {"  /l/German.cvl \t", "German"},
      {"German.cvl", "German"},
      {"/l/de.utf8.cvl", "de.utf8"},
      {"/l.x/Readme", "Readme"},
      {"/l/", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(LanguageDisplayName(path), name) << path;
}

TEST_F(LanguageDialogs, TheMenuListsEnglishTheLanguagesAndSetup) {
  struct Case {
    const char* value;
    std::vector<std::string> entries;
    int itemIndex;
  };
  const Case cases[] = {
      {"", {"English", "-", "Setup..."}, 0},
      {"?/l/a.cvl?!?/l/b.cvl?", {"English", "a", "b", "-", "Setup..."}, 2},
      {"!?/l/a.cvl?? ?"
       "?/l/b.cvl?",
       {"English", "a", "b", "-", "Setup..."},
       1},
      {"?/l/a.cvl?"
       "?/l/b.cvl?",
       {"English", "a", "b", "-", "Setup..."},
       0},
  };
  for (const Case& c : cases) {
    SetLanguages(c.value);
    FillLanguageMenu();
    EXPECT_EQ(Menu.Entries, c.entries) << c.value;
    EXPECT_EQ(Menu.ItemIndex, c.itemIndex) << c.value;
  }
  // Without the main window there is no menu to fill.
  SetTranslatorServices(nullptr);
  EXPECT_NO_THROW(FillLanguageMenu());
}

// LangListBox shows names and HiddenListBox the paths at the same positions, with English at 0 in
// both. The blank entry is skipped, so the mark on b gives Selected 2, while the highlight starts
// on English with Delete disabled. The status bar shows the highlighted path, and Select makes the
// highlighted row the choice.
TEST_F(LanguageDialogs, TheSetupDialogListsTheValue) {
  TLanguageForm* form = Setup("?/l/a.cvl?? ?!?/l/b.cvl?");
  EXPECT_EQ(form->Tag(), TagNotTranslated);
  EXPECT_EQ(ItemsOf(form->LangListBox->Items()), (std::vector<std::string>{"English", "a", "b"}));
  EXPECT_EQ(ItemsOf(form->HiddenListBox->Items()),
            (std::vector<std::string>{"English", "/l/a.cvl", "/l/b.cvl"}));
  EXPECT_EQ(form->Selected, 2);
  EXPECT_EQ(form->LangListBox->ItemIndex(), 0);
  EXPECT_FALSE(form->DeleteButton->Enabled());
  EXPECT_EQ(form->FileNameBar->SimpleText(), "English");

  form->LangListBox->SetItemIndex(1);
  form->LangListBoxClick(form->LangListBox);
  EXPECT_TRUE(form->DeleteButton->Enabled());
  EXPECT_EQ(form->FileNameBar->SimpleText(), "/l/a.cvl");
  form->SelectButtonClick(form->SelectButton);
  EXPECT_EQ(form->Selected, 1);
}

TEST_F(LanguageDialogs, OkStoresTheListsWithTheChoiceAndAppliesIt) {
  struct Case {
    const char* value;
    int deleteIndex;  // -1: none
    int choose;       // -1: keep the choice
    const char* stored;
    int highlight;    // after the deletion
    const char* yes;  // "&Yes" in the language applied
  };
  // Tracing the third case: a, b, c with c chosen gives Selected 3; deleting row 3 removes c, the
  // choice falls back to English, and the list English, a, b leaves the highlight on row 2. In the
  // second case, deleting a moves the choice from 3 to 2, so c stays chosen.
  const Case cases[] = {
      // OK without a change rewrites the value, without its blank entries.
      {"?/l/a.cvl?? ?!?/l/b.cvl?", -1, -1, "?/l/a.cvl?!?/l/b.cvl?", 0, "&Yes b"},
      // Deleting above the choice keeps the language chosen.
      {"?/l/a.cvl?"
       "?/l/b.cvl?!?/l/c.cvl?",
       1, -1, "?/l/b.cvl?!?/l/c.cvl?", 1, "&Yes c"},
      // Deleting the chosen one makes English the choice; the highlight goes to the new last item.
      {"?/l/a.cvl?"
       "?/l/b.cvl?!?/l/c.cvl?",
       3, -1,
       "?/l/a.cvl?"
       "?/l/b.cvl?",
       2, "&Yes"},
      // Deleting below the choice changes nothing else.
      {"!?/l/a.cvl?"
       "?/l/b.cvl?",
       2, -1, "!?/l/a.cvl?", 1, "&Yes a"},
      // Choosing English stores no mark.
      {"?/l/a.cvl?!?/l/b.cvl?", -1, 0,
       "?/l/a.cvl?"
       "?/l/b.cvl?",
       0, "&Yes"},
      {"?/l/a.cvl?"
       "?/l/b.cvl?",
       -1, 1,
       "!?/l/a.cvl?"
       "?/l/b.cvl?",
       0, "&Yes a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Real makes every path in the value an existing file, so OK can load the chosen language.
    TLanguageForm* form = Setup(Real(c.value));
    if (c.deleteIndex >= 0) {
      form->LangListBox->SetItemIndex(c.deleteIndex);
      form->DeleteButtonClick(form->DeleteButton);
      EXPECT_EQ(form->LangListBox->ItemIndex(), c.highlight);
    }
    // Assigning Selected chooses a row without the Select button.
    if (c.choose >= 0) form->Selected = c.choose;
    // The count is taken just before OK, so the check below asks for exactly one menu fill by OK.
    const int fills = Menu.Fills;
    form->OKButtonClick(form->OKButton);
    // The stored value is compared in its Real form, because the dialog writes the real folder
    // paths it was given.
    EXPECT_EQ(Languages(), Real(c.stored));
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(Menu.Fills, fills + 1);
    // The language is there at once: nothing waits for a restart.
    EXPECT_EQ(TranslateString("&Yes"), c.yes);
    // Every file in these cases can be read, so OK shows no message box.
    EXPECT_TRUE(Driver.MessageBoxes().empty());
    form->Free();
  }
}

// The missing file is chosen and OK is clicked: a single read error is shown, the value is stored
// with no mark at all, the text stays English and the menu checks English at 0.
TEST_F(LanguageDialogs, AChosenFileThatCannotBeReadWarnsAndLeavesEnglish) {
  TLanguageForm* form = Setup(Real("!?/l/a.cvl?") + "?/l/missing.cvl?");
  form->Selected = 2;
  form->OKButtonClick(form->OKButton);
  EXPECT_EQ(Driver.MessageBoxes(), std::vector<std::string>{"Error reading language file"});
  EXPECT_EQ(Languages(), Real("?/l/a.cvl?") + "?/l/missing.cvl?");
  EXPECT_EQ(TranslateString("&Yes"), "&Yes");
  EXPECT_EQ(Menu.ItemIndex, 0);
  form->Free();
}

// With English highlighted, Delete removes nothing, and the choice of a at 1 is kept.
TEST_F(LanguageDialogs, EnglishStaysInTheList) {
  TLanguageForm* form = Setup("!?/l/a.cvl?");
  form->LangListBox->SetItemIndex(0);
  form->DeleteButtonClick(form->DeleteButton);
  EXPECT_EQ(ItemsOf(form->LangListBox->Items()), (std::vector<std::string>{"English", "a"}));
  EXPECT_EQ(form->Selected, 1);
}

// The hook answers each Add dialog with `answer` and records its title. German is added twice; the
// paths holding "!" or "?", the characters the value uses for its mark and its entry bounds, are
// refused with a message box naming the path.
TEST_F(LanguageDialogs, AddingTakesTheChosenFileUnlessItsPathHoldsAMark) {
  const std::string german = MakeFile("lang/German.cvl");
  const std::string marked = MakeFile("it!s/French.cvl");
  const std::string asked = MakeFile("what?/Dutch.cvl");
  std::string answer;
  std::vector<std::string> titles;
  SetCommonDialogHook([&](TCommonDialogData& data) {
    titles.push_back(data.Title);
    data.FileName = answer;
    return true;
  });
  TLanguageForm* form = Setup(Real("!?/l/a.cvl?"));
  for (const std::string& path : {german, german, marked, asked}) {
    answer = path;
    form->AddButtonClick(form->AddButton);
  }
  EXPECT_EQ(titles, (std::vector<std::string>(4, "Add Language")));
  // The same file may be added twice; the highlight and the choice stay.
  EXPECT_EQ(ItemsOf(form->LangListBox->Items()),
            (std::vector<std::string>{"English", "a", "German", "German"}));
  EXPECT_EQ(ItemsOf(form->HiddenListBox->Items()),
            (std::vector<std::string>{"English", Real("/l/a.cvl"), german, german}));
  EXPECT_EQ(form->Selected, 1);
  EXPECT_EQ(form->LangListBox->ItemIndex(), 0);
  ASSERT_EQ(Driver.MessageBoxes().size(), 2u);
  EXPECT_NE(Driver.MessageBoxes()[0].find(marked), std::string::npos);
  EXPECT_NE(Driver.MessageBoxes()[1].find(asked), std::string::npos);

  form->OKButtonClick(form->OKButton);
  // The stored value keeps the mark on a, followed by the German path twice, each entry closed by
  // its own "?".
  EXPECT_EQ(Languages(), Real("!?/l/a.cvl??") + german + "??" + german + "?");
}

// With item height 16, y = 2 * 16 + 8 = 40 falls in row 2 (32 to 47), so the double click chooses
// b. At y = 96 the point is below the three rows, which end at 48, and the choice stays.
TEST_F(LanguageDialogs, ADoubleClickChoosesTheItemUnderTheMouse) {
  TLanguageForm* form = Setup(
      "?/l/a.cvl?"
      "?/l/b.cvl?");
  form->Show();
  const int itemHeight = form->LangListBox->ItemHeight();
  ASSERT_EQ(itemHeight, 16);
  Driver.DoubleClick(form->LangListBox, 30, 2 * itemHeight + itemHeight / 2);
  EXPECT_EQ(form->Selected, 2);
  // Below the last item: nothing.
  Driver.DoubleClick(form->LangListBox, 30, 6 * itemHeight);
  EXPECT_EQ(form->Selected, 2);
}

// The display name of "/l/English.cvl" is "English", so both rows read the same and any difference
// in ink comes from the bold font alone.
TEST_F(LanguageDialogs, TheChosenLanguageIsDrawnBold) {
  TLanguageForm* form = Setup("?/l/English.cvl?");
  TListBox* list = form->LangListBox;
  const int itemHeight = list->ItemHeight();
  // The items are drawn into a picture as the list draws them; both read "English", and the chosen
  // one has more ink.
  TBitmap picture(100, 2 * itemHeight);
  // The list's own canvas target is saved and drawing is sent into the picture; the target is put
  // back at the end, so the list draws onto itself again.
  TCanvasTarget* listTarget = list->Canvas().Target();
  list->Canvas().SetTarget(picture.Canvas().Target());
  list->Canvas().Font().Assign(&list->Font());
  list->Canvas().Brush().SetColor(clWhite);
  // Draws one row through DrawItemFor into its band of the picture and counts the pixels whose
  // three colour bytes are all below 100.
  const auto ink = [&](int item) {
    list->DrawItemFor(item, TRect{0, item * itemHeight, 100, (item + 1) * itemHeight}, 0);
    int dark = 0;
    for (int y = item * itemHeight; y < (item + 1) * itemHeight; ++y)
      for (int x = 0; x < 100; ++x) {
        const auto c = static_cast<std::uint32_t>(picture.Canvas().Pixels(x, y));
        if ((c & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100) ++dark;
      }
    return dark;
  };
  form->Selected = 1;
  const int normal = ink(0);
  const int bold = ink(1);
  // More than 20 dark pixels shows the text was drawn at all; the bold row needs over a fifth
  // more, so 100 plain pixels requires over 120 bold ones.
  EXPECT_GT(normal, 20);
  EXPECT_GT(bold, normal + normal / 5);
  // When the choice moves to row 0 the counts swap exactly, so the bold follows Selected and not
  // the row's position.
  form->Selected = 0;
  EXPECT_EQ(ink(0), bold);
  EXPECT_EQ(ink(1), normal);
  list->Canvas().SetTarget(listTarget);
}

// Choosing a language by a double click or with Select repaints the list at once: the new choice is
// drawn bold and the old one plain, though neither row changes its highlight.
TEST_F(LanguageDialogs, ChoosingALanguageRepaintsTheBoldMark) {
  for (const bool byDoubleClick : {true, false}) {
    const char* how = byDoubleClick ? "double click" : "Select";
    // "b" is the choice; the dialog opens with English highlighted.
    TLanguageForm* form =
        Setup(Real("?/l/a.cvl?"
                   "!?/l/b.cvl?"));
    form->Show();
    Driver.ProcessMessages();
    ASSERT_EQ(form->Selected, 2) << how;
    ASSERT_EQ(form->LangListBox->ItemIndex(), 0) << how;
    // The rows the list draws from now on, each with whether it was drawn bold.
    std::map<int, bool> drawn;
    // The list's own draw handler is kept and wrapped, so the rows are still drawn as usual while
    // the wrapper records whether the canvas font was bold after each row.
    const TDrawItemEvent draw = form->LangListBox->OnDrawItem;
    form->LangListBox->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect,
                                        TOwnerDrawState state) {
      draw(control, index, rect, state);
      drawn[index] = (form->LangListBox->Canvas().Font().Style() & fsBold) != 0;
    };
    // Half an item height lies in row 0, and Select takes the highlighted row, also 0, so both
    // ways make English the choice; rows 0 and 2 must then be drawn again.
    if (byDoubleClick)
      Driver.DoubleClick(form->LangListBox, 30, form->LangListBox->ItemHeight() / 2);
    else
      Driver.Click(form->SelectButton);
    Driver.ProcessMessages();
    EXPECT_EQ(form->Selected, 0) << how;
    EXPECT_TRUE(drawn.count(0) && drawn.count(2)) << how << ": the list was not drawn again";
    EXPECT_TRUE(drawn[0]) << how << ": the new choice is not drawn bold";
    EXPECT_FALSE(drawn[2]) << how << ": the old choice is still drawn bold";
    form->Free();
  }
}

TEST_F(LanguageDialogs, ShownModallyItFillsItselfAndEndsWithOk) {
  SetLanguages(Real("?/l/a.cvl?"));
  auto* form = CreateForm<TLanguageForm>(nullptr);
  // The answer runs inside ShowModal after the form has filled itself; choosing row 1 and clicking
  // OK end the modal loop with mrOk.
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_EQ(ItemsOf(form->LangListBox->Items()), (std::vector<std::string>{"English", "a"}));
    // The clicks arrive through the loop, in order.
    form->LangListBox->SetItemIndex(1);
    Driver.Click(form->SelectButton);
    Driver.Click(form->OKButton);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(Languages(), Real("!?/l/a.cvl?"));
  EXPECT_EQ(TranslateString("&Yes"), "&Yes a");
}

// ---------------------------------------------------------------------------------------------
// The selection mode

class SelectionMode : public LanguageDialogs {
 protected:
  // Creates the selection form without an owner and activates it directly, without showing it.
  TSelLanguageForm* Form() {
    auto* form = CreateForm<TSelLanguageForm>(nullptr);
    form->FormActivate(form);
    return form;
  }
};

// Only files with a .cvl extension in any case are listed, sorted with case ignored (a, b, C);
// notes.txt, the file named "cvl" and the folder "sub.cvl" are left out. Blanks and a trailing
// slash in the arguments do not matter, and the name stops at the first dot, so "de.utf8.cvl"
// shows "de".
TEST_F(SelectionMode, ListsTheLanguageFilesOfTheFolderSorted) {
  const std::string folder = platform::JoinPath(curvella::test::ConfigDir(), "Lang");
  for (const char* name : {"b.cvl", "a.cvl", "C.CVL", "de.utf8.cvl", "notes.txt", "cvl"})
    MakeFile("Lang/" + std::string(name));
  std::filesystem::create_directory(platform::JoinPath(folder, "sub.cvl"));
  const std::string dir = folder + "/";
  const std::string list = "?" + dir + "a.cvl??" + dir + "b.cvl??" + dir + "C.CVL??" + dir + "de.utf8.cvl?";
  // For each row, WriteLanguageChoice stores the listed value with a "!" before the chosen entry;
  // row 0, English, stores no mark. With choose = 2 the "!" goes before the entry of b.cvl.
  for (int choose = 0; choose <= 4; ++choose) {
    TSelLanguageForm* form = Form();
    FillSelectLanguageList(*form, "/SelectLanguage  " + folder + "/ ");
    EXPECT_EQ(ItemsOf(form->LanguageListBox->Items()),
              (std::vector<std::string>{"English", "a", "b", "C", "de"}));
    EXPECT_EQ(form->SelectLanguageList, list);
    form->LanguageListBox->SetItemIndex(choose);
    form->WriteLanguageChoice();
    const char* const names[] = {"", "a.cvl", "b.cvl", "C.CVL", "de.utf8.cvl"};
    std::string expected = list;
    // The search includes the opening "?", so the "!" lands just before the entry's first bound.
    if (choose > 0) expected.insert(expected.find("?" + dir + names[choose]), "!");
    EXPECT_EQ(StoredLanguages(), expected) << choose;
    form->Free();
  }
}

// No folder given, a folder that does not exist and blanks alone all offer English only, store an
// empty value and show no message box.
TEST_F(SelectionMode, WithoutLanguageFilesOnlyEnglishIsOffered) {
  for (const std::string arguments :
       {"/SelectLanguage", "/SelectLanguage /no/such/folder", "/SelectLanguage   "}) {
    TSelLanguageForm* form = Form();
    FillSelectLanguageList(*form, arguments);
    EXPECT_EQ(ItemsOf(form->LanguageListBox->Items()), (std::vector<std::string>{"English"}));
    EXPECT_EQ(form->SelectLanguageList, "");
    form->WriteLanguageChoice();
    EXPECT_EQ(StoredLanguages(), "");
    form->Free();
  }
  EXPECT_TRUE(Driver.MessageBoxes().empty());
}

// The relative folder is resolved against the current folder at the time of the call, which is put
// back right after the call.
TEST_F(SelectionMode, ARelativeFolderIsTakenFromTheCurrentOne) {
  MakeFile("rel/x.cvl");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(curvella::test::ConfigDir());
  TSelLanguageForm* form = Form();
  FillSelectLanguageList(*form, "/SelectLanguage rel");
  std::filesystem::current_path(before);
  const std::string folder = std::filesystem::path(curvella::test::ConfigDir()).lexically_normal().string();
  EXPECT_EQ(form->SelectLanguageList, "?" + platform::JoinPath(folder, "rel/x.cvl") + "?");
}

// The two files whose names hold "!" or "?" are left out, and one message box names both of them.
TEST_F(SelectionMode, FilesWhosePathsHoldAMarkAreLeftOut) {
  MakeFile("Mark/ok.cvl");
  MakeFile("Mark/it!s.cvl");
  MakeFile("Mark/what?.cvl");
  const std::string folder = platform::JoinPath(curvella::test::ConfigDir(), "Mark");
  TSelLanguageForm* form = Form();
  FillSelectLanguageList(*form, "/SelectLanguage " + folder);
  EXPECT_EQ(ItemsOf(form->LanguageListBox->Items()), (std::vector<std::string>{"English", "ok"}));
  EXPECT_EQ(form->SelectLanguageList, "?" + folder + "/ok.cvl?");
  ASSERT_EQ(Driver.MessageBoxes().size(), 1u);
  EXPECT_NE(Driver.MessageBoxes()[0].find(folder + "/it!s.cvl"), std::string::npos);
  EXPECT_NE(Driver.MessageBoxes()[0].find(folder + "/what?.cvl"), std::string::npos);
}

// The form is created through Application and shown, so activation highlights English.
// Double-clicking row 2 stores the mark on b, hides the form and ends the application.
TEST_F(SelectionMode, OkStoresTheChoiceAndEndsTheMode) {
  MakeFile("Two/a.cvl");
  MakeFile("Two/b.cvl");
  const std::string folder = platform::JoinPath(curvella::test::ConfigDir(), "Two");
  TSelLanguageForm* form = nullptr;
  Application->CreateForm(form);
  FillSelectLanguageList(*form, "/SelectLanguage " + folder);
  form->Show();
  EXPECT_EQ(form->LanguageListBox->ItemIndex(), 0);  // activated: English highlighted
  form->LanguageListBox->SetItemIndex(2);
  form->LanguageListBoxDblClick(form->LanguageListBox);
  Driver.ProcessMessages();
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(StoredLanguages(), "?" + folder + "/a.cvl?!?" + folder + "/b.cvl?");
}

}  // namespace
