// The translation of forms and their components: which texts of which classes, the tags that steer
// the walk, hints and filters, and the rows other units register.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/TransUnit.h"
#include "platform/ActnList.h"
#include "platform/ComCtrls.h"
#include "platform/CommonDialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Paths.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "tests/common/TestSupport.h"

namespace {

// Every test gets a fresh translator loaded from Walk.cvl, whose texts are German, and an
// ownerless form to walk.
class Walk : public testing::Test {
 protected:
  void SetUp() override {
    Translator.LoadFromFile(platform::JoinPath(curvella::test::DataDir(), "Walk.cvl"));
    // The form has no owner, so only the test's own TranslateComponent calls translate it.
    Form = CreateForm<TForm>(nullptr);
  }

  // The parent is always the form, but the owner may be another component. The walk follows
  // owners, so a passed owner decides where in the walk the control is reached.
  template <class T>
  T* Make(const std::string& caption, TComponent* owner = nullptr) {
    T* control = new T(owner ? owner : Form);
    control->SetParent(Form);
    control->SetCaption(caption);
    return control;
  }

  TTestDriver Driver;
  // A local translator, so these tests do not depend on the application's global one.
  TTranslator Translator;
  TForm* Form = nullptr;
};

// One component of each class the walk knows, each with a text that has a German entry, plus an
// edit whose class the walk does not know.
TEST_F(Walk, EachClassHasItsTextsTranslated) {
  Form->SetCaption("Options");
  auto* button = Make<TButton>("OK");
  // A hint is translated in two parts, at the bar.
  button->SetHint("Press me|Presses the button");
  auto* radio = Make<TRadioButton>("Fast");
  auto* sheet = new TTabSheet(Form);
  sheet->SetCaption("Page");
  auto* label = Make<TLabel>("Label");
  auto* group = Make<TGroupBox>("Frame");
  auto* radioGroup = Make<TRadioGroup>("Kind");
  // The caption of a radio group is translated, but its items are not.
  radioGroup->Items().Add("Item");
  auto* combo = new TComboBox(Form);
  combo->SetParent(Form);
  combo->SetHint("Pick one");
  combo->Items().Add("Item");
  auto* dialog = new TSaveDialog(Form);
  dialog->SetTitle("Open table");
  // Only the descriptions in the filter are translated; the masks between them stay as they are.
  dialog->SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  auto* action = new TAction(Form);
  action->SetCaption("Copy");
  action->SetHint("Copy|Copies the table");
  // Texts of classes the walk does not know stay.
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetText("Edit text");
  edit->SetHint("Pick one");

  Translator.TranslateComponent(Form);

  EXPECT_EQ(Form->Caption(), "Optionen");
  EXPECT_EQ(button->Caption(), "Gut");
  EXPECT_EQ(button->Hint(), "Drück mich|Drückt den Knopf");
  EXPECT_EQ(radio->Caption(), "Schnell");
  EXPECT_EQ(sheet->Caption(), "Seite");
  EXPECT_EQ(label->Caption(), "Beschriftung");
  EXPECT_EQ(group->Caption(), "Rahmen");
  EXPECT_EQ(radioGroup->Caption(), "Art");
  EXPECT_EQ(radioGroup->Items().Strings(0), "Item");
  EXPECT_EQ(combo->Hint(), "Wähle");
  EXPECT_EQ(combo->Items().Strings(0), "Item");
  EXPECT_EQ(dialog->Title(), "Tabelle öffnen");
  EXPECT_EQ(dialog->Filter(), "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
  EXPECT_EQ(action->Caption(), "Kopieren");
  EXPECT_EQ(action->Hint(), "Kopieren|Kopiert die Tabelle");
  EXPECT_EQ(edit->Text(), "Edit text");
  EXPECT_EQ(edit->Hint(), "Pick one");
}

// The width is the caption's as the box shows it (without the accelerator's "&"), and 20 pixels for
// the box and the gap.
TEST_F(Walk, ACheckBoxFitsItsWidthToATranslatedCaptionOnly) {
  struct TCase {
    // The English caption, its entry in Walk.cvl, and the text the box draws.
    const char *English, *Translated, *Shown;
  };
  const TCase cases[] = {
      {"Smooth curve", "Geglättete Kurve mit Stützpunkten", "Geglättete Kurve mit Stützpunkten"},
      {"Show &points", "&Stützpunkte zeigen", "Stützpunkte zeigen"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.English);
    auto* translated = Make<TCheckBox>(c.English);
    // Too narrow for either translation, which makes any growth visible.
    translated->SetWidth(60);
    auto* kept = Make<TCheckBox>("Unknown");
    kept->SetWidth(60);
    Translator.TranslateComponent(Form);

    EXPECT_EQ(translated->Caption(), c.Translated);
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(&translated->Font());
    const int expected = measure.Canvas().TextWidth(c.Shown) + 20;
    // Makes sure the expected width really differs from the 60 pixels that were set.
    EXPECT_GT(expected, 100);
    EXPECT_EQ(translated->Width(), expected);
    EXPECT_EQ(kept->Caption(), "Unknown");
    // A caption with no entry leaves the width as it was set.
    EXPECT_EQ(kept->Width(), 60);
    // Freed so that the next case walks only its own two boxes.
    translated->Free();
    kept->Free();
  }
}

TEST_F(Walk, ATranslationCutToNothingNeverBlanksACaption) {
  // "&Cut" = "&" leaves "Cut" without a translation; "Print..." = "..." leaves "Print" without one.
  auto* cut = Make<TButton>("Cut");
  auto* print = Make<TLabel>("Print");
  auto* printDots = Make<TLabel>("Print...");
  Translator.TranslateComponent(Form);
  // The entry for "&Cut" is "&", which is empty once the accelerator is removed, so the English
  // caption stays.
  EXPECT_EQ(cut->Caption(), "Cut");
  EXPECT_EQ(print->Caption(), "Print");
  // The entry "..." for "Print..." still applies as it is; only the form with the dots taken away,
  // which would leave "Print" empty, is refused.
  EXPECT_EQ(printDots->Caption(), "...");
}

TEST_F(Walk, TagsKeepOwnTextsOrSkipWholeBranches) {
  // Components the group boxes own, so that the walk reaches them through their owners.
  auto* keeping = Make<TGroupBox>("Frame");
  // The box keeps its own caption, while the components it owns are still translated.
  keeping->SetTag(TagOwnTextsKept);
  auto* keptChild = Make<TButton>("OK", keeping);
  auto* skipping = Make<TGroupBox>("Frame");
  // Neither the box nor anything below it in the owner chain is translated, down to grandchildren.
  skipping->SetTag(TagNotTranslated);
  auto* skippedChild = Make<TButton>("OK", skipping);
  auto* skippedGrandchild = Make<TLabel>("Label", skippedChild);
  auto* plain = Make<TLabel>("Label");
  // A tag value other than the two constants does not change the walk.
  plain->SetTag(3);

  Translator.TranslateComponent(Form);
  EXPECT_EQ(keeping->Caption(), "Frame");
  EXPECT_EQ(keptChild->Caption(), "Gut");
  EXPECT_EQ(skipping->Caption(), "Frame");
  EXPECT_EQ(skippedChild->Caption(), "OK");
  EXPECT_EQ(skippedGrandchild->Caption(), "Label");
  EXPECT_EQ(plain->Caption(), "Beschriftung");
}

TEST_F(Walk, AnotherLanguageStartsFromTheEnglishTexts) {
  // A second language; in it "Frame" and "Kind" read the same.
  const std::string french = platform::JoinPath(curvella::test::ConfigDir(), "French.cvl");
  ASSERT_TRUE(platform::WriteFileAtomically(french,
                                            "\"Options\" = \"Réglages\"\n\"OK\" = \"D'accord\"\n"
                                            "\"Press me\" = \"Appuie\"\n\"Frame\" = \"Sorte\"\n"
                                            "\"Kind\" = \"Sorte\"\n"));
  TTranslator French;
  French.LoadFromFile(french);
  // A translator without entries; walking with it restores the English texts.
  const TTranslator English;
  Form->SetCaption("Options");
  auto* button = Make<TButton>("OK");
  button->SetHint("Press me|Presses the button");
  auto* group = Make<TGroupBox>("Frame");
  auto* radioGroup = Make<TRadioGroup>("Kind");
  auto* action = new TAction(Form);
  action->SetCaption("Copy");
  auto* dialog = new TOpenDialog(Form);
  dialog->SetFilter("Text files (*.txt)|*.txt");
  const auto texts = [&] {
    return std::vector<std::string>{Form->Caption(),  button->Caption(),     button->Hint(),
                                    group->Caption(), radioGroup->Caption(), action->Caption(),
                                    dialog->Filter()};
  };
  // The English texts, taken before any walk.
  const std::vector<std::string> english = texts();

  Translator.TranslateComponent(Form);
  const std::vector<std::string> german = texts();
  EXPECT_EQ(german, (std::vector<std::string>{"Optionen", "Gut", "Drück mich|Drückt den Knopf", "Rahmen",
                                              "Art", "Kopieren", "Textdateien (*.txt)|*.txt"}));
  // The walk starts from the remembered English texts, not from the German ones now shown, which
  // is why "Optionen" does not stay.
  French.TranslateComponent(Form);
  // What French has no entry for is English again.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Réglages", "D'accord", "Appuie|Presses the button", "Sorte",
                                               "Sorte", "Copy", "Text files (*.txt)|*.txt"}));
  // const_cast only because English is declared const, so that TranslateComponent can be called on
  // it.
  const_cast<TTranslator&>(English).TranslateComponent(Form);
  EXPECT_EQ(texts(), english);
  Translator.TranslateComponent(Form);
  EXPECT_EQ(texts(), german);
  // A text the program set after a walk is taken as the English one.
  button->SetCaption("Fast");
  French.TranslateComponent(Form);
  EXPECT_EQ(button->Caption(), "Fast");
  Translator.TranslateComponent(Form);
  EXPECT_EQ(button->Caption(), "Schnell");
}

TEST_F(Walk, TheApplicationWalksItsFormsButKeepsTheMainFormsCaption) {
  // Both forms are owned by Application, so TranslateApplication reaches them. Only main has the
  // tag that keeps its own caption.
  auto* main = CreateForm<TForm>(Application);
  main->SetCaption("Options");
  main->SetTag(TagOwnTextsKept);
  auto* button = Make<TButton>("OK", main);
  auto* other = CreateForm<TForm>(Application);
  other->SetCaption("Options");
  // The tag keeps main's caption as it is, but the button that main owns is translated.
  Translator.TranslateApplication();
  EXPECT_EQ(main->Caption(), "Options");
  EXPECT_EQ(button->Caption(), "Gut");
  EXPECT_EQ(other->Caption(), "Optionen");
}

// A hint is split at its first bar. The part before it and everything after it are each looked up
// as a whole, and a part with no entry stays as it is.
TEST(TranslateHint, ShortAndLongPartsApart) {
  TTranslator translator;
  translator.LoadFromFile(platform::JoinPath(curvella::test::DataDir(), "Walk.cvl"));
  const std::pair<const char*, const char*> cases[] = {
      {"Press me", "Drück mich"},
      {"Press me|Presses the button", "Drück mich|Drückt den Knopf"},
      {"|Presses the button", "|Drückt den Knopf"},
      {"Press me|", "Drück mich|"},
      // Two bars: the text before the first and all the rest.
      {"Press me|Presses the button|x", "Drück mich|Presses the button|x"},
      {"Copy|Copy", "Kopieren|Kopieren"},
      {"", ""},
  };
  for (const auto& [hint, expected] : cases) EXPECT_EQ(translator.TranslateHint(hint), expected) << hint;
}

// A filter is split at every bar. Parts 0, 2, 4 and so on are descriptions and are translated; the
// masks between them are kept.
TEST(TranslateFilter, DescriptionsTranslatedMasksKept) {
  TTranslator translator;
  translator.LoadFromFile(platform::JoinPath(curvella::test::DataDir(), "Walk.cvl"));
  const std::pair<const char*, const char*> cases[] = {
      {"Text files (*.txt)|*.txt|All files (*.*)|*.*", "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"},
      {"Text files (*.txt)|*.txt", "Textdateien (*.txt)|*.txt"},
      // An odd number of parts keeps the last one as it is.
      {"Text files (*.txt)|*.txt|All files (*.*)", "Textdateien (*.txt)|*.txt|All files (*.*)"},
      {"Text files (*.txt)|", "Textdateien (*.txt)|"},
      {"*.txt", "*.txt"},
      {"", ""},
  };
  for (const auto& [filter, expected] : cases)
    EXPECT_EQ(translator.TranslateFilter(filter), expected) << filter;
}

// A component class of a unit above the translator, with a text of its own.
class TBadge : public TComponent {
 public:
  using TComponent::TComponent;
  // A text that only a registered row knows how to translate.
  std::string Text;
};
// A subclass of TBadge, so the TBadge row also handles it.
class TBigBadge : public TBadge {
 public:
  using TBadge::TBadge;
};

TEST_F(Walk, RegisteredRowsTranslateTheirClassesAndFollowTheTags) {
  std::vector<std::string> order;
  // The typed overload matches TBadge and its subclasses. It returns an id, which unregistering
  // needs later.
  const int row = RegisterComponentTranslation<TBadge>([&order](TTranslator& translator, TBadge& badge) {
    order.push_back("badge " + badge.Text);
    badge.Text = translator.Translate(badge.Text);
  });
  // A second row for the same class runs after the first.
  const int second = RegisterComponentTranslation(
      [](const TComponent& component) { return dynamic_cast<const TBigBadge*>(&component) != nullptr; },
      [&order](TTranslator&, TComponent&) { order.push_back("big"); });

  auto* badge = new TBadge(Form);
  badge->Text = "Copy";
  auto* big = new TBigBadge(Form);
  big->Text = "Page";
  auto* kept = new TBadge(Form);
  kept->Text = "Copy";
  // The badge keeps its own Text, but inner, which it owns, is still translated.
  kept->SetTag(TagOwnTextsKept);
  auto* inner = new TBadge(kept);
  inner->Text = "Frame";
  auto* skipped = new TBigBadge(Form);
  skipped->Text = "Copy";
  // Neither row runs for this component: it does not even add "big".
  skipped->SetTag(TagNotTranslated);

  Translator.TranslateComponent(Form);
  EXPECT_EQ(badge->Text, "Kopieren");
  EXPECT_EQ(big->Text, "Seite");
  EXPECT_EQ(kept->Text, "Copy");
  EXPECT_EQ(inner->Text, "Rahmen");
  EXPECT_EQ(skipped->Text, "Copy");
  // Rows run in registration order for each component, and components are visited in order, with
  // an owned component after its owner: badge, big (both rows), then inner.
  EXPECT_EQ(order, (std::vector<std::string>{"badge Copy", "badge Page", "big", "badge Frame"}));

  UnregisterComponentTranslation(row);
  UnregisterComponentTranslation(second);
  // Unregistering an id a second time does nothing.
  UnregisterComponentTranslation(second);  // twice: nothing
  badge->Text = "Copy";
  order.clear();
  Translator.TranslateComponent(Form);
  // With both rows gone, the walk leaves badge texts alone and calls no row.
  EXPECT_EQ(badge->Text, "Copy");
  EXPECT_TRUE(order.empty());
}

}  // namespace
