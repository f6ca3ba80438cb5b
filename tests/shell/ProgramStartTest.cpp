// The program start: the run mode the command line asks for, and the translation of the bars.
#include <gtest/gtest.h>

#include <string>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarManager.h"
#include "bars/Bars.h"
#include "controls/StripBars.h"
#include "localization/TransUnit.h"
#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/TestDriver.h"
#include "shell/ProgramStart.h"
#include "tests/common/TestSupport.h"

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

}  // namespace
