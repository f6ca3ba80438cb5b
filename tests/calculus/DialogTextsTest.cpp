// Every text the tool dialogs show has its translation in the built-in Russian text, except the
// formula prompts and symbols, which read the same in every language.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calculus/CalcForm.h"
#include "calculus/CopyTableForm.h"
#include "calculus/DerivativeForm.h"
#include "calculus/FindForm.h"
#include "calculus/IntegralForm.h"
#include "calculus/IntersectOpt.h"
#include "calculus/IntersectionForm.h"
#include "calculus/ModifyTableForm.h"
#include "calculus/OpenTableForm.h"
#include "calculus/RegressForm.h"
#include "calculus/ReplaceForm.h"
#include "calculus/ResearchForm.h"
#include "calculus/ResearchOptionsForm.h"
#include "calculus/SaveTableForm.h"
#include "calculus/TableInfoForm.h"
#include "calculus/TangentForm.h"
#include "calculus/ValTableForm.h"
#include "localization/TransUnit.h"
#include "platform/TestDriver.h"

namespace {

// Captions that are formulas, variable names or symbols.
const std::set<std::string> kSameInEveryLanguage = {
    "",   "X",  "Y",  "=",  "Y(x)=", "Y1(x)=", "Y2(x)=",    "X(y)=", "R(a)=", "X(t)=", "Y(t)=", "X=",
    "Pi", "n=", "f(", ")=", "mEp",   "m*10^p", "X=f(x,y)=", "Y=",    "Y'=",   "Y1=",   "Y2=",   "OK",
};

// The walk is pre-order through owned components. It collects the captions of labels, buttons,
// check boxes, radio buttons, group boxes and forms, plus the titles of open dialogs. Two walks of
// an unchanged component tree therefore line up index by index.
void CollectTexts(TComponent* component, std::vector<std::string>& texts) {
  if (auto* control = dynamic_cast<TControl*>(component)) {
    const bool captioned = dynamic_cast<TCustomLabel*>(control) || dynamic_cast<TButton*>(control) ||
                           dynamic_cast<TCustomCheckBox*>(control) || dynamic_cast<TRadioButton*>(control) ||
                           dynamic_cast<TCustomGroupBox*>(control) || dynamic_cast<TCustomForm*>(control);
    if (captioned) texts.push_back(control->Caption());
  }
  if (auto* dialog = dynamic_cast<TOpenDialog*>(component)) texts.push_back(dialog->Title());
  for (int i = 0; i < component->ComponentCount(); ++i) CollectTexts(component->Components(i), texts);
}

TEST(DialogTexts, EveryCaptionOfEveryDialogIsTranslated) {
  TTestDriver driver;
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  // Each maker builds a fresh dialog with no owner, which the loop frees once its texts are
  // checked.
  const std::vector<std::function<TCustomForm*()>> makers = {
      [] { return CreateForm<TResearchOptionsForm>(nullptr); },
      [] { return CreateForm<TResearchForm>(nullptr); },
      [] { return CreateForm<TIntersectionOptionsForm>(nullptr); },
      [] { return CreateForm<TIntersectionForm>(nullptr); },
      [] { return CreateForm<TCalcForm>(nullptr); },
      [] { return CreateForm<TDerivativeForm>(nullptr); },
      [] { return CreateForm<TTangentForm>(nullptr); },
      [] { return CreateForm<TValTableForm>(nullptr); },
      [] { return CreateForm<TModifyTableForm>(nullptr); },
      [] { return CreateForm<TFindForm>(nullptr); },
      [] { return CreateForm<TReplaceForm>(nullptr); },
      [] { return CreateForm<TCopyTableForm>(nullptr); },
      [] { return CreateForm<TTableInfoForm>(nullptr); },
      [] { return CreateForm<TOpenTableForm>(nullptr); },
      [] { return CreateForm<TSaveTableForm>(nullptr); },
      [] { return CreateForm<TIntegralForm>(nullptr); },
      [] { return CreateForm<TRegressForm>(nullptr); },
  };
  // The translation walk replaces every caption and title of every dialog.
  std::vector<std::string> texts;
  for (const auto& make : makers) {
    TCustomForm* form = make();
    std::vector<std::string> english;
    CollectTexts(form, english);
    // The form's texts are collected before and after translating it in place, so each English
    // caption can be paired with its result.
    translator.TranslateComponent(form);
    std::vector<std::string> translated;
    CollectTexts(form, translated);
    // Translation must not change the set of captioned components. Otherwise the index pairing
    // below would compare unrelated texts, so the loop stops here.
    ASSERT_EQ(english.size(), translated.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      if (kSameInEveryLanguage.count(english[i])) continue;
      // A caption left unchanged counts as untranslated, and the form's Name shows which dialog
      // holds it.
      EXPECT_NE(translated[i], english[i]) << form->Name();
    }
    // The English texts are kept for the second pass, which asks the translator about each text
    // directly.
    texts.insert(texts.end(), english.begin(), english.end());
    form->Free();
  }
  // Texts the dialogs set while they run.
  for (const char* text : {"Fill Table",
                           "Modify",
                           "Fill",
                           "Cut Table",
                           "Y=f(x,y)=",
                           "X=f(y,n)=",
                           "Y=f(x,n)=",
                           "Calculating...",
                           "Value not found",
                           "Replace this value?",
                           "File already exists. Overwrite it?",
                           "At least one column must be selected",
                           "File read error",
                           CopyErrorText,
                           "Open Table",
                           "Information",
                           "Confirm",
                           "Text files (*.txt)",
                           "Text files (*.txt;*.csv)",
                           "All files (*.*)"})
    texts.push_back(text);
  // This guards against a walk that silently finds almost nothing, which would make the loop below
  // pass trivially.
  EXPECT_GT(texts.size(), 150u);
  for (const std::string& text : texts) {
    // Texts containing "=f(", such as "X=f(y,n)=", are formula prompts. They are skipped even
    // though they are not in the set.
    if (kSameInEveryLanguage.count(text) || text.find("=f(") != std::string::npos) continue;
    // If Translate returns its input unchanged, the text has no translation.
    EXPECT_NE(translator.Translate(text), text) << text;
  }
}

}  // namespace
