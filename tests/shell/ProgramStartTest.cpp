// The program start: the run mode the command line asks for, and the translation of the bars; the
// program's end: the settings written once, and their loss told.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarManager.h"
#include "bars/Bars.h"
#include "controls/StripBars.h"
#include "localization/TransUnit.h"
#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/TestDriver.h"
#include "shell/ProgramStart.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/FileWriteCounter.h"
#include "tests/common/TestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

TEST(ProgramStart, TheLanguageSelectionModeNeedsTheExactSwitchFirst) {
  const std::pair<const char*, bool> cases[] = {
      {"/SelectLanguage", true},
      {"/SelectLanguage /usr/share/curvella/lang", true},
      {"/SelectLanguageX", true},  // any text that begins with the switch
      {"/selectlanguage /lang", false},
      {"/SELECTLANGUAGE", false},
      {" /SelectLanguage", false},
      {"/SelectLanguag", false},
      {"Graphs.cvg", false},
      {"", false},
  };
  for (const auto& [arguments, mode] : cases)
    EXPECT_EQ(IsLanguageSelectionMode(arguments), mode) << arguments;
}

TEST(ProgramStart, TheWalkTranslatesBarsAndStripButtons) {
  TTestDriver driver;
  RegisterTranslationRows();
  RegisterTranslationRows();  // once is enough: a second call adds nothing
  const std::string file = platform::JoinPath(curvella::test::ConfigDir(), "bars.cvl");
  ASSERT_TRUE(platform::WriteFileAtomically(
      file,
      "\"Standard\" = \"Standardleiste\"\n\"&File\" = \"&Datei\"\n\"Files\" = \"Dateien\"\n"
      "\"Open\" = \"Öffnen\"\n\"Main\" = \"Haupt\"\n"));
  TTranslator translator;
  translator.LoadFromFile(file);

  InitBars();
  for (int tag : {0, TagOwnTextsKept}) {
    auto* form = new TForm(Application);
    form->SetCaption("Main");
    form->SetTag(TagOwnTextsKept);
    auto* manager = new TBarManager(form);
    manager->SetTag(tag);
    form->AfterConstruction();
    TBar* bar = manager->Bars().Add();
    bar->SetCaption("Standard");
    auto* menu = new TBarSubItem(form);
    menu->SetCaption("&File");
    auto* button = new TBarButton(form);
    button->SetCaption("Open");
    manager->Categories().Add("Files");
    auto* strip = new TStripButton(form);
    strip->SetCaption("Open");
    strip->SetHint("Main|Open");
    strip->SetTag(tag);

    translator.TranslateComponent(form);
    const bool translated = tag == 0;
    EXPECT_EQ(form->Caption(), "Main");
    EXPECT_EQ(bar->Caption(), translated ? "Standardleiste" : "Standard");
    EXPECT_EQ(menu->Caption(), translated ? "&Datei" : "&File");
    EXPECT_EQ(manager->Categories().Strings(1), translated ? "Dateien" : "Files");
    EXPECT_EQ(button->Caption(), "Open");  // buttons show their actions' captions
    EXPECT_EQ(strip->Caption(), translated ? "Öffnen" : "Open");
    EXPECT_EQ(strip->Hint(), translated ? "Haupt|Öffnen" : "Main|Open");
    form->Free();
  }
}

// The settings file at the program's end, and what the person is told.
struct TEndCase {
  const char* Name;
  enum { Writable, FullDisk, Unreadable } Store;
  int Writes;  // of the settings file at the end
  bool Told;   // that the settings are lost
};

void PrintTo(const TEndCase& c, std::ostream* out) {
  *out << c.Name;
}

const TEndCase kEndCases[] = {
    {"a file that can be written", TEndCase::Writable, 1, false},
    {"a full disk", TEndCase::FullDisk, 0, true},
    // The start said that the file cannot be read and is kept as it is.
    {"a file that cannot be read", TEndCase::Unreadable, 0, false},
};

class ProgramEnd : public curvella::test::DockedMainWindowTest,
                   public ::testing::WithParamInterface<TEndCase> {
 protected:
  void SetUp() override {
    if (GetParam().Store == TEndCase::Unreadable) ASSERT_EQ(mkdir(RegistryFileName().c_str(), 0755), 0);
    DockedMainWindowTest::SetUp();
  }
};

// File > Exit, and what the program does once its loop has ended: the options, the bars and the docked
// windows are stored, and the settings file is written once. Settings that cannot be written are told
// lost, once, in an error that names the file.
TEST_P(ProgramEnd, TheSettingsFileIsWrittenOnceAndItsLossIsTold) {
  const TEndCase& c = GetParam();
  std::vector<std::pair<TMsgDlgType, std::string>> boxes;
  Driver.AnswerMessageBox([&](const std::string& msg, TMsgDlgType type, TMsgDlgButtons) {
    boxes.emplace_back(type, msg);
    return static_cast<int>(mrOk);
  });
  curvella::test::TFileWriteCounter writes(RegistryFileName());
  ASSERT_TRUE(writes.Active());
  {
    std::optional<curvella::test::TFileSizeLimit> limit;
    if (c.Store == TEndCase::FullDisk) ASSERT_TRUE(limit.emplace(10).Active());
    Driver.PressKey('F', {ssAlt});
    Driver.ProcessMessages();
    Driver.PressKey('E');
    Driver.ProcessMessages();
    ASSERT_TRUE(Application->Terminated());
    EndProgram();
  }
  EXPECT_EQ(writes.Count(), c.Writes);
  if (c.Told) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, mtError);
    EXPECT_EQ(boxes[0].second, "The settings file " + RegistryFileName() +
                                   " cannot be written. The settings of this run are lost.");
  } else {
    EXPECT_TRUE(boxes.empty()) << boxes.front().second;
  }
  if (c.Writes == 0) return;
  ResetRegistryStore();
  TRegistry registry;
  for (const char* key : {"\\Software\\Curvella\\Common", "\\Software\\Curvella\\Toolbars",
                          "\\Software\\Curvella\\Dock\\Workspace"})
    EXPECT_TRUE(registry.KeyExists(key)) << key;
}

INSTANTIATE_TEST_SUITE_P(Stores, ProgramEnd, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<TEndCase>& info) {
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
