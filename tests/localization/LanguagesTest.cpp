// The "Languages" value, loading the selected language at start and the failure paths of the start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "localization/TransUnit.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/StdCtrls.h"
#include "tests/common/TestSupport.h"

namespace {

// Path of a file in the test data folder.
std::string Fixture(const char* name) {
  return platform::JoinPath(curvella::test::DataDir(), name);
}

// Records the calls of the translator into the program start and main window, and the message boxes.
class FakeServices : public TTranslatorServices {
 public:
  // Every call becomes one string in Events, in call order, so a test can compare the whole
  // sequence at once.
  void HideSplashWindow() override { Events.push_back("hide"); }
  void RedisplaySplashWindow() override { Events.push_back("redisplay"); }
  // The menu becomes a single event such as "menu English a - Setup... checked 0".
  void SetLanguageMenu(const std::vector<std::string>& entries, int itemIndex) override {
    std::string text = "menu";
    for (const std::string& entry : entries) text += " " + entry;
    Events.push_back(text + " checked " + std::to_string(itemIndex));
  }
  void LanguageApplied() override { Events.push_back("applied"); }

  std::vector<std::string> Events;
};

class LanguageStart : public testing::Test {
 protected:
  // The message hook requires a warning with an OK button only and help context 0, records
  // "message <text>" among the other events and answers OK.
  void SetUp() override {
    SetLanguages("");
    SetTranslatorServices(&FServices);
    SetMessageDlgHook([this](const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
      EXPECT_EQ(type, mtWarning);
      EXPECT_EQ(buttons, (TMsgDlgButtons{mbOK}));
      EXPECT_EQ(helpCtx, 0);
      FServices.Events.push_back("message " + msg);
      return mrOk;
    });
  }
  // Frees the translator and removes the hook and the services, so nothing loaded or installed by
  // one test reaches the next.
  void TearDown() override {
    FreeTranslator();
    SetMessageDlgHook(nullptr);
    SetTranslatorServices(nullptr);
  }

  // Writes the value where InitTranslator reads it at start.
  static void StoreLanguages(const std::string& value) {
    TRegIniFile ini("Software\\Curvella");
    ini.WriteString("Common", "Languages", value);
  }

  FakeServices FServices;
};

// A file that cannot be read hides the splash window, warns, and then shows the splash window
// again, in that order.
const std::vector<std::string> kReadError = {"hide", "message Error reading language file", "redisplay"};

TEST(LanguagesValue, EntriesAndTheirMark) {
  struct Case {
    const char* value;
    std::vector<std::string> paths;
    int selected;  // 1-based; 0 for none
  };
  const Case cases[] = {
      {"", {}, 0},
      {"!?German.cvl?", {"German.cvl"}, 1},
      {"?a.cvl?!?b.cvl?", {"a.cvl", "b.cvl"}, 2},
      {"?a.cvl??b.cvl?", {"a.cvl", "b.cvl"}, 0},
      {"?a.cvl?? ??b.cvl?", {"a.cvl", "b.cvl"}, 0},  // a blank entry is not counted
      {"!? ??a.cvl?", {"a.cvl"}, 0},                 // the mark went to the blank entry
      {"x!y?a.cvl?", {"a.cvl"}, 1},                  // other characters between entries are ignored
      {"?/l/it!s.cvl?!?/l/b!.cvl?", {"/l/it!s.cvl", "/l/b!.cvl"}, 2},
      {"?/l/a!.cvl?", {"/l/a!.cvl"}, 0},  // a "!" inside a path marks nothing
      {"?a.cvl?!", {"a.cvl"}, 0},
      {"?a.cvl?!?b.cvl", {"a.cvl"}, 0},  // an entry never closed is none
  };
  for (const Case& c : cases) {
    SetLanguages(c.value);
    ASSERT_EQ(GetLanguageCount(), static_cast<int>(c.paths.size())) << c.value;
    for (int n = 1; n <= GetLanguageCount(); ++n) {
      bool selected = true;
      std::string path;
      GetLanguageEntry(n, selected, path);
      EXPECT_EQ(path, c.paths[static_cast<std::size_t>(n - 1)]) << c.value;
      EXPECT_EQ(selected, n == c.selected) << c.value << " entry " << n;
    }
    // Outside 1 to the count, the entry comes back unselected with an empty path, overwriting
    // whatever the caller passed in.
    for (int n : {0, -1, GetLanguageCount() + 1}) {
      bool selected = true;
      std::string path = "x";
      GetLanguageEntry(n, selected, path);
      EXPECT_FALSE(selected);
      EXPECT_EQ(path, "");
    }
  }
  SetLanguages("");
}

// Only marks outside entries go; a "!" inside a path stays. In "!!?a?x!?b" both leading marks and
// the one after x are removed, while x and the unclosed "?b" are kept.
TEST(LanguagesValue, ClearingTheSelectionKeepsThePaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"!?German.cvl?", "?German.cvl?"},
      {"?/l/it!s.cvl?!?/l/b!.cvl?",
       "?/l/it!s.cvl?"
       "?/l/b!.cvl?"},
      {"!!?a?x!?b", "?a?x?b"},
      {"?a??b?", "?a??b?"},
  };
  for (const auto& [value, cleared] : cases) {
    SetLanguages(value);
    ClearLanguageSelection();
    EXPECT_EQ(Languages(), cleared) << value;
  }
  SetLanguages("");
}

// Neither an empty value nor a list without a mark loads anything: the translator exists with no
// entries, the value is unchanged and no event occurs.
TEST_F(LanguageStart, WithoutASelectionTheProgramStaysEnglish) {
  for (const std::string& stored : {std::string(), "?" + Fixture("Translator.cvl") + "?"}) {
    StoreLanguages(stored);
    InitTranslator();
    EXPECT_EQ(Languages(), stored);
    ASSERT_NE(Translator(), nullptr);
    EXPECT_EQ(Translator()->Count(), 0u);
    EXPECT_EQ(TranslateString("&File"), "&File");
    FreeTranslator();
  }
  EXPECT_TRUE(FServices.Events.empty());
}

TEST_F(LanguageStart, LoadsTheSelectedFile) {
  const std::string value = "?" + Fixture("Translator1251.cvl") + "?!?" + Fixture("Translator.cvl") + "?";
  StoreLanguages(value);
  InitTranslator();
  EXPECT_EQ(Languages(), value);
  EXPECT_EQ(TranslateString("&File"), "&Datei");
  EXPECT_EQ(TranslateString("Yes"), "Yes");  // the other file is not loaded
  EXPECT_TRUE(FServices.Events.empty());
}

// The process id in the name keeps parallel runs apart. The file is removed right after
// InitTranslator, as its text is already loaded by then.
TEST_F(LanguageStart, APathWithoutAFolderIsInTheProgramFolder) {
  const std::string name = "curvella-test-" + std::to_string(getpid()) + ".cvl";
  const std::string path = platform::JoinPath(platform::ProgramDir(), name);
  std::filesystem::copy_file(Fixture("Translator.cvl"), path,
                             std::filesystem::copy_options::overwrite_existing);
  StoreLanguages("!?" + name + "?");
  InitTranslator();
  std::filesystem::remove(path);
  EXPECT_EQ(TranslateString("File"), "Datei");
  EXPECT_TRUE(FServices.Events.empty());
}

// The "!" in "a!.cvl" and in the folder "it!s" marks nothing. Only the second entry is marked and
// loaded, and the unmarked path that does not exist raises no warning.
TEST_F(LanguageStart, APathMayHoldAMark) {
  const std::string folder = platform::JoinPath(curvella::test::ConfigDir(), "it!s");
  std::filesystem::create_directory(folder);
  const std::string path = platform::JoinPath(folder, "b!.cvl");
  std::filesystem::copy_file(Fixture("Translator.cvl"), path);
  StoreLanguages("?/nowhere/a!.cvl?!?" + path + "?");
  InitTranslator();
  EXPECT_EQ(TranslateString("File"), "Datei");
  EXPECT_TRUE(FServices.Events.empty());
}

// A missing file and a folder both fail as a read: warning events, the mark removed from the value
// in memory, an empty translator and English text.
TEST_F(LanguageStart, AnUnreadableFileWarnsAndClearsTheMark) {
  const std::string missing = platform::JoinPath(curvella::test::ConfigDir(), "German.cvl");
  const std::string folder = curvella::test::ConfigDir();
  for (const std::string& path : {missing, folder}) {
    FServices.Events.clear();
    StoreLanguages("?a.cvl?!?" + path + "?");
    InitTranslator();
    EXPECT_EQ(FServices.Events, kReadError) << path;
    EXPECT_EQ(Languages(), "?a.cvl??" + path + "?");
    EXPECT_EQ(Translator()->Count(), 0u);
    EXPECT_EQ(TranslateString("&File"), "&File");
    FreeTranslator();
  }
  // Only the value in memory changes; the options write it back at the end of the program.
  EXPECT_EQ(TRegIniFile("Software\\Curvella").ReadString("Common", "Languages", ""),
            "?a.cvl?!?" + folder + "?");
}

// The first marked file loads, and the second fails with a single warning. Both marks are cleared,
// while the German text already loaded stays in use.
TEST_F(LanguageStart, WhatLoadedBeforeAFailureStays) {
  // Only a hand-edited value marks two entries.
  const std::string missing = platform::JoinPath(curvella::test::ConfigDir(), "missing.cvl");
  const std::string readable = Fixture("Translator.cvl");
  StoreLanguages("!?" + readable + "?!?" + missing + "?");
  InitTranslator();
  EXPECT_EQ(FServices.Events, kReadError);
  EXPECT_EQ(Languages(), "?" + readable + "??" + missing + "?");
  EXPECT_EQ(TranslateString("File"), "Datei");
}

// An integer stored under "Languages" is read as an empty value, replacing the value set in memory
// beforehand, and raises no warning.
TEST_F(LanguageStart, AValueOfAnotherTypeCountsAsNone) {
  {
    // The registry object is closed at the end of the block, before InitTranslator reads the
    // value.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Common", true));
    registry.WriteInteger("Languages", 7);
  }
  SetLanguages("!?stale.cvl?");
  InitTranslator();
  EXPECT_EQ(Languages(), "");
  EXPECT_TRUE(FServices.Events.empty());
}

TEST_F(LanguageStart, ApplyingTheLanguageFillsTheMenu) {
  StoreLanguages("?a.cvl?!?/l/b.cvl?");
  InitTranslator();
  FServices.Events.clear();  // b.cvl cannot be read
  // b.cvl lost its mark when it failed at InitTranslator, so the menu fill at start checks English
  // at 0.
  ApplyLanguageAtStart();
  EXPECT_EQ(FServices.Events, (std::vector<std::string>{"menu English a b - Setup... checked 0"}));
}

// Language files copied into the program's folder for one test, removed at its end.
class ProgramFolderFiles {
 public:
  // Each name gets a copy of the German fixture, overwriting any file already there; the copies
  // are removed when the object goes out of scope.
  explicit ProgramFolderFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const std::string path = platform::JoinPath(platform::ProgramDir(), name);
      std::filesystem::copy_file(Fixture("Translator.cvl"), path,
                                 std::filesystem::copy_options::overwrite_existing);
      FPaths.push_back(path);
    }
  }
  ~ProgramFolderFiles() {
    for (const std::string& path : FPaths) std::filesystem::remove(path);
  }

 private:
  std::vector<std::string> FPaths;
};

// Without a stored value, the program folder's files with a .cvl extension in any case are listed
// sorted, with no mark; the "!" name and the .txt file are left out. Storing even an empty value
// stops this listing.
TEST_F(LanguageStart, AtTheFirstStartTheLanguageFilesOfTheProgramFolderAreListed) {
  const std::string stem = "curvella-test-" + std::to_string(getpid());
  const ProgramFolderFiles files({stem + "-b.CVL", stem + "-a.cvl", stem + "-it!s.cvl", stem + "-notes.txt"});
  // Nothing stored yet: the files beside the program are offered, by name, none chosen.
  InitTranslator();
  EXPECT_EQ(Languages(), "?" + stem + "-a.cvl??" + stem + "-b.CVL?");
  EXPECT_EQ(TranslateString("&File"), "&File");
  FreeTranslator();
  // A stored value, even an empty one, is the user's list.
  StoreLanguages("");
  InitTranslator();
  EXPECT_EQ(Languages(), "");
  EXPECT_TRUE(FServices.Events.empty());
}

// Each case changes the value and applies it with no restart. The caption and "&Yes" follow the
// marked file, or go back to English when nothing is marked, and each apply records two events,
// "applied" first.
TEST_F(LanguageStart, ApplyingAChoiceChangesTheLanguageAtOnce) {
  auto* form = CreateForm<TForm>(Application);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetCaption("&File");
  const std::string german = Fixture("Translator.cvl");
  const std::string russian = Fixture("Translator1251.cvl");
  StoreLanguages("?" + russian + "?!?" + german + "?");
  InitTranslator();
  ApplyLanguageAtStart();
  EXPECT_EQ(button->Caption(), "&Datei");
  struct Case {
    std::string value;
    std::string caption;
    std::string yes;
  } cases[] = {{"!?" + russian + "??" + german + "?", "&File", "&Да"},
               {"?" + russian + "??" + german + "?", "&File", "&Yes"},
               {"?" + russian + "?!?" + german + "?", "&Datei", "&Yes"}};
  for (const Case& c : cases) {
    FServices.Events.clear();
    SetLanguages(c.value);
    ApplySelectedLanguage();
    EXPECT_EQ(button->Caption(), c.caption) << c.value;
    EXPECT_EQ(TranslateString("&Yes"), c.yes) << c.value;
    EXPECT_EQ(FServices.Events.size(), 2u) << c.value;
    EXPECT_EQ(FServices.Events.front(), "applied") << c.value;
  }
  form->Free();
}

// Records the components it is asked to translate instead of translating them, and fails on every
// resource load, so the start's failure path can be driven.
class RecordingTranslator : public TTranslator {
 public:
  void TranslateComponent(TComponent* component) override { Walked.push_back(component); }
  void LoadFromResource(const std::string& /*resourceName*/) override {
    throw std::runtime_error("damaged resource");
  }
  std::vector<TComponent*> Walked;
};

// Translating the application passes exactly one component, the Application object, to
// TranslateComponent.
TEST_F(LanguageStart, TranslatingTheApplicationWalksTheApplicationObject) {
  RecordingTranslator translator;
  translator.TranslateApplication();
  EXPECT_EQ(translator.Walked, (std::vector<TComponent*>{Application}));
}

// The thrown error surfaces as EInOutError after the splash window is hidden and "CRC Error" is
// shown; the splash window is not shown again.
TEST_F(LanguageStart, AFailureOfTheBuiltInTextEndsTheStart) {
  RecordingTranslator translator;
  EXPECT_THROW(LoadBuiltInLanguage(translator), EInOutError);
  EXPECT_EQ(FServices.Events, (std::vector<std::string>{"hide", "message CRC Error"}));
}

// The built-in text translates "&No", and asking for a resource name that does not exist loads
// nothing and shows no message.
TEST_F(LanguageStart, TheBuiltInTextLoadsQuietly) {
  TTranslator translator;
  LoadBuiltInLanguage(translator);
  EXPECT_EQ(translator.Translate("&No"), "&Нет");
  LoadBuiltInLanguage(translator, "NoSuchText");  // missing: nothing, no message
  EXPECT_TRUE(FServices.Events.empty());
}

}  // namespace
