// Every text of the picture, print, page setup, help and options dialogs, of the output at work and
// of the view commands has its translation in the built-in Russian text.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "localization/TransUnit.h"
#include "platform/Printers.h"
#include "platform/TestDriver.h"
#include "shell/CommonOpt.h"
#include "shell/CopyForm.h"
#include "shell/HelpError.h"
#include "shell/PageSetup.h"
#include "shell/PictForm.h"
#include "shell/PrintOpt.h"
#include "shell/ViewCommands.h"

namespace {

// Captions that read the same in every language.
const std::set<std::string> kSameInEveryLanguage = {"", "OK", "BMP", "EMF"};

// The same texts, and the file name of the help's front page that the help-error window shows.
bool SameInEveryLanguage(const std::string& text) {
  // Both checks below skip any text that is in the set or equal to the help front page's file
  // name.
  return kSameInEveryLanguage.count(text) || text == HelpFrontPage();
}

// The tree of owned components is walked depth first, collecting the caption of each label,
// button, check box, radio button, group box and form. Two walks of an unchanged tree give the
// same order, so the walks before and after translation can be compared item by item.
void CollectTexts(TComponent* component, std::vector<std::string>& texts) {
  if (auto* control = dynamic_cast<TControl*>(component)) {
    const bool captioned = dynamic_cast<TCustomLabel*>(control) || dynamic_cast<TButton*>(control) ||
                           dynamic_cast<TCustomCheckBox*>(control) || dynamic_cast<TRadioButton*>(control) ||
                           dynamic_cast<TCustomGroupBox*>(control) || dynamic_cast<TCustomForm*>(control);
    if (captioned) texts.push_back(control->Caption());
  }
  for (int i = 0; i < component->ComponentCount(); ++i) CollectTexts(component->Components(i), texts);
}

TEST(OutputTexts, EveryCaptionAndMessageIsTranslated) {
  TTestDriver driver;
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  // Each dialog is built, its captions collected, translated in place and collected again. Every
  // caption that varies by language must change.
  const std::vector<std::function<TCustomForm*()>> makers = {
      [] { return CreateForm<TBitmapPropsForm>(nullptr); },
      [] { return CreateForm<TCopyBitmapForm>(nullptr); },
      [] { return CreateForm<TPrintOptForm>(nullptr); },
      [] { return CreateForm<TPageSetupForm>(nullptr); },
      [] { return CreateForm<THelpErrorForm>(nullptr); },
      [] { return CreateForm<TCommonOptionsForm>(nullptr); },
  };
  std::vector<std::string> texts;
  for (const auto& make : makers) {
    TCustomForm* form = make();
    std::vector<std::string> english;
    CollectTexts(form, english);
    // Translation rewrites the form's captions, so the English texts must be collected before this
    // call.
    translator.TranslateComponent(form);
    std::vector<std::string> translated;
    CollectTexts(form, translated);
    // Equal sizes are needed to pair the captions by index.
    ASSERT_EQ(english.size(), translated.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      if (SameInEveryLanguage(english[i])) continue;
      EXPECT_NE(translated[i], english[i]) << form->Name();
    }
    // The English captions are kept and checked again through Translate, together with the texts
    // set while the dialogs and commands run.
    texts.insert(texts.end(), english.begin(), english.end());
    form->Free();
  }
  // Texts set while the dialogs and commands run.
  for (const char* text : {TooLargeXBoundText,
                           TooSmallXIntervalText,
                           TooLargeYBoundText,
                           TooSmallYIntervalText,
                           TooLargeLogBoundText,
                           "This value must be a number\rfrom %s up to %s",
                           "This value must be an integer\rfrom %s up to %s",
                           "File already exists. Overwrite it?",
                           "Margins (millimeters)",
                           TPrinter::PdfFileName,
                           "The margins leave no room on the paper",
                           "Creating picture...",
                           "Saving picture...",
                           "Copying picture...",
                           "Printing...",
                           "Printing",
                           "Copy As Picture",
                           "Save As Picture",
                           "File write error",
                           "File read error",
                           "Out of system resources",
                           "Print to File",
                           "PDF files (*.pdf)",
                           "Cannot print"})
    texts.push_back(text);
  for (const std::string& text : texts) {
    if (SameInEveryLanguage(text)) continue;
    // Any text that Translate returns unchanged fails.
    EXPECT_NE(translator.Translate(text), text) << text;
  }
}

}  // namespace
