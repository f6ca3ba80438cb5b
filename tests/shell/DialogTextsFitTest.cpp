// Every dialog of the program in English and in Russian: each text fits its control (a button's text
// within its frame, a check box's beside its box, a group box's caption on its frame, a label's in
// its bounds, the tabs within their page control), no control overlaps a neighbour or runs past its
// parent's client area, and a dialog that lives through a change of language has its English layout
// again once the language is English again. Every message box and every dialog of the toolbar framework
// is as wide as the window manager's title bar needs for its title.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bars/Bar.h"
#include "bars/BarCustForm.h"
#include "bars/BarDateCombo.h"
#include "bars/BarManager.h"
#include "bars/BarNameEd.h"
#include "bars/BarTreeViewCombo.h"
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
#include "calculus/TraceForm.h"
#include "calculus/ValTableForm.h"
#include "localization/ExtUnit.h"
#include "localization/LangSetup.h"
#include "localization/SelectLang.h"
#include "localization/TransUnit.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Restore.h"
#include "platform/StdCtrls.h"
#include "platform/TextDraw.h"
#include "shell/About.h"
#include "shell/AnnotationProps.h"
#include "shell/CommonOpt.h"
#include "shell/CopyForm.h"
#include "shell/DocumentProps.h"
#include "shell/HelpError.h"
#include "shell/PageSetup.h"
#include "shell/PictForm.h"
#include "shell/PrintOpt.h"
#include "shell/ProgramStart.h"
#include "shell/ShowBmpSave.h"
#include "shell/StandardProps.h"
#include "shell/StdProps.h"
#include "tests/shell/LettersTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

// One dialog: how the program makes it (translated as its maker translates it), and whether it lives
// through a change of language (the program makes it at start and keeps it).
struct DialogRow {
  const char* name;
  std::function<TCustomForm*()> make;
  bool lives = false;
};

template <class T>
DialogRow Walked(const char* name, std::function<void(T&)> show = nullptr, bool lives = false) {
  return {name,
          [show] {
            T* form = CreateForm<T>(nullptr);
            if (Translator()) Translator()->TranslateComponent(form);
            if (show) show(*form);
            return static_cast<TCustomForm*>(form);
          },
          lives};
}

template <class T>
DialogRow Living(const char* name, std::function<void(T&)> show = nullptr) {
  return Walked<T>(name, std::move(show), true);
}

// The graph dialog showing a new graph of the kind.
DialogRow GraphDialog(const char* name, int kind) {
  return Living<TStdPropsForm>(name, [kind](TStdPropsForm& form) {
    TGraphRecord record;
    record.Kind = kind;
    record.Style() = CurrentDocProps.NewGraphStyle;
    TStdPropsForm::SetNewProps(record);
    form.SetPropsInForm(record);
  });
}

// The document properties dialog showing one of its pages.
DialogRow DocumentPage(const char* name, int page) {
  return Walked<TDocPropsForm>(name, [page](TDocPropsForm& form) { form.ShowPage(page); });
}

DialogRow Message(const char* name, const char* text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return {name, [=] { return static_cast<TCustomForm*>(ExtCreateMessageDialog(text, type, buttons)); }};
}

int TextWidthIn(const TControl& control, const std::string& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&control.Font());
  return scratch.Canvas().TextWidth(text);
}

std::string Where(const TControl& control) {
  const TRect r = control.BoundsRect();
  std::string path = control.Name().empty() ? std::string("(unnamed)") : control.Name();
  path += " \"" + control.Caption() + "\" at " + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
          std::to_string(r.Width()) + "x" + std::to_string(r.Height());
  return path;
}

// Where a control shows something: a check box or radio button its box and its text (a line high, in
// the middle), a control otherwise all over.
TRect Extent(const TControl& control) {
  TRect r = control.BoundsRect();
  if (dynamic_cast<const TCustomCheckBox*>(&control) || dynamic_cast<const TRadioButton*>(&control)) {
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(&control.Font());
    const int line = scratch.Canvas().TextHeight("0");
    r.Right = std::min(r.Right, r.Left + scratch.Canvas().TextWidth(StripHotkey(control.Caption())) + 20);
    r.Top += (r.Height() - line) / 2;
    r.Bottom = r.Top + line;
  }
  return r;
}

bool Shown(const TControl& control) {
  for (const TControl* c = &control; c; c = c->Parent())
    if (!c->Visible() && !dynamic_cast<const TCustomForm*>(c)) return false;
  return true;
}

// A frame drawn behind the controls laid on it: a sibling inside it, or lying on its top edge as its
// caption, overlaps it by design.
bool IsFrameOf(const TControl& frame, const TControl& inner) {
  if (!dynamic_cast<const TBevel*>(&frame) && !dynamic_cast<const TCustomGroupBox*>(&frame) &&
      !dynamic_cast<const TCustomPanel*>(&frame))
    return false;
  const TRect a = frame.BoundsRect(), b = Extent(inner);
  return b.Left >= a.Left && b.Right <= a.Right && (b.Top + b.Bottom) / 2 >= a.Top && b.Bottom <= a.Bottom;
}

// What does not fit in a control and among its siblings, recursively.
void CheckTexts(TWinControl& parent, std::vector<std::string>& faults) {
  std::vector<TControl*> placed;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl& control = *parent.Controls(i);
    if (!Shown(control)) continue;
    const std::string text = StripHotkey(control.Caption());
    const int width = control.Width(), height = control.Height();
    // The text and the room each kind of control gives it.
    if (dynamic_cast<TButton*>(&control)) {
      if (TextWidthIn(control, text) + 8 > width)
        faults.push_back(Where(control) + ": the text is wider than the button's face");
    } else if (dynamic_cast<TCustomCheckBox*>(&control) || dynamic_cast<TRadioButton*>(&control)) {
      if (TextWidthIn(control, text) + 20 > width)
        faults.push_back(Where(control) + ": the text runs past the control");
    } else if (auto* label = dynamic_cast<TCustomLabel*>(&control)) {
      TBitmap scratch(1, 1);
      scratch.Canvas().Font().Assign(&label->Font());
      TRect need{0, 0, label->WordWrap() ? width : 0, 0};
      DrawText(scratch.Canvas(), label->Caption(), need,
               DT_CALCRECT | (label->WordWrap() ? unsigned{DT_WORDBREAK} : 0u) |
                   (label->ShowAccelChar() ? 0u : unsigned{DT_NOPREFIX}));
      if (need.Width() > width || need.Height() > height)
        faults.push_back(Where(control) + ": the text needs " + std::to_string(need.Width()) + " x " +
                         std::to_string(need.Height()) + ", the label is " + std::to_string(width) + " x " +
                         std::to_string(height));
    } else if (dynamic_cast<TCustomGroupBox*>(&control) && !text.empty()) {
      if (8 + TextWidthIn(control, text) + 8 > width)
        faults.push_back(Where(control) + ": the caption runs past the frame");
    } else if (auto* pages = dynamic_cast<TPageControl*>(&control)) {
      int last = -1;
      for (int p = 0; p < pages->PageCount(); ++p)
        if (pages->Pages(p)->TabVisible()) ++last;
      if (last >= 0 && pages->TabRect(last).Right > pages->ClientWidth())
        faults.push_back(Where(control) + ": the tabs are wider than the pages");
    }
    if (control.Align() == alNone && !dynamic_cast<TTabSheet*>(&control)) {
      const TRect r = Extent(control);
      if (r.Left < 0 || r.Top < 0 || r.Right > parent.ClientWidth() || r.Bottom > parent.ClientHeight())
        faults.push_back(Where(control) + ": runs past its parent " + Where(parent));
      for (TControl* other : placed) {
        const TRect o = Extent(*other);
        const bool overlap = r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom;
        if (overlap && !IsFrameOf(*other, control) && !IsFrameOf(control, *other))
          faults.push_back(Where(control) + " overlaps " + Where(*other));
      }
      placed.push_back(&control);
    }
    // Inside the containers of the dialog's design (not inside controls made of parts of their own).
    if (auto* window = dynamic_cast<TWinControl*>(&control);
        window && (window->ControlStyle() & csAcceptsControls))
      CheckTexts(*window, faults);
  }
}

// The page controls of a form.
void PageControls(TWinControl& parent, std::vector<TPageControl*>& found) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (auto* pages = dynamic_cast<TPageControl*>(parent.Controls(i))) found.push_back(pages);
    if (auto* window = dynamic_cast<TWinControl*>(parent.Controls(i))) PageControls(*window, found);
  }
}

// What does not fit in a form, each page of its page controls shown in turn.
std::vector<std::string> FormFaults(TCustomForm& form) {
  std::vector<std::string> faults;
  CheckTexts(form, faults);
  std::vector<TPageControl*> pageControls;
  PageControls(form, pageControls);
  for (TPageControl* pages : pageControls) {
    TTabSheet* shown = pages->ActivePage();
    for (int i = 0; i < pages->PageCount(); ++i) {
      if (pages->Pages(i) == shown || !pages->Pages(i)->TabVisible()) continue;
      pages->SetActivePage(pages->Pages(i));
      CheckTexts(*pages, faults);
    }
    pages->SetActivePage(shown);
  }
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  return faults;
}

// The place of every control shown that the form's design places, each with its name (a label that
// takes the size of its text, only where it starts).
std::vector<std::pair<std::string, TRect>> Layout(TWinControl& form) {
  std::vector<std::pair<std::string, TRect>> places{
      {form.Name(), TRect{0, 0, form.ClientWidth(), form.ClientHeight()}}};
  std::function<void(TWinControl&)> add = [&](TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      TControl* control = parent.Controls(i);
      if (!Shown(*control)) continue;
      TRect place = control->BoundsRect();
      if (dynamic_cast<TCustomLabel*>(control) && control->AutoSize())
        place = TRect{place.Left, place.Top, 0, 0};
      places.emplace_back(control->Name(), place);
      if (auto* window = dynamic_cast<TWinControl*>(control);
          window && (window->ControlStyle() & csAcceptsControls))
        add(*window);
    }
  };
  add(form);
  return places;
}

class DialogTextsFit : public MainWindowTest {
 protected:
  void SetUp() override {
    RegisterTranslationRows();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    FreeTranslator();
    SetLanguages("");
  }

  // The global translator speaks Russian, or English (no texts).
  static void UseLanguage(bool russian) {
    FreeTranslator();
    SetLanguages("");
    InitTranslator();
    if (russian) LoadBuiltInLanguage(*Translator());
  }

  // Makes each dialog in English and in Russian, as the translator speaks the language, hands it to the
  // visitor and frees it.
  void ForEachDialog(const std::function<void(const DialogRow&, TCustomForm&, bool russian)>& visit) {
    for (const DialogRow& row : Dialogs()) {
      for (bool russian : {false, true}) {
        UseLanguage(russian);
        TCustomForm* form = row.make();
        ASSERT_NE(form, nullptr) << row.name;
        form->HandleNeeded();
        visit(row, *form, russian);
        if (GetCustomizingForm() == form)
          ShowCustomizingForm(MainForm->BarManager, false);
        else
          form->Free();
        Driver.ProcessMessages();
      }
    }
  }

  static std::vector<DialogRow> Dialogs() {
    return {
        Living<TBitmapPropsForm>("Save As Picture"),
        Walked<TCopyBitmapForm>("Copy As Picture"),
        Walked<TPrintOptForm>("Print"),
        Walked<TPageSetupForm>("Page Setup"),
        Walked<TCommonOptionsForm>("Options"),
        DocumentPage("Document Properties: Plot", 0),
        DocumentPage("Document Properties: Axes", 1),
        DocumentPage("Document Properties: Axes Style", 2),
        DocumentPage("Document Properties: Ticks", 3),
        DocumentPage("Document Properties: Labels", 4),
        DocumentPage("Document Properties: Titles", 5),
        DocumentPage("Document Properties: Legend", 6),
        DocumentPage("Document Properties: Cartesian Grid", 7),
        DocumentPage("Document Properties: Polar Grid", 8),
        GraphDialog("Graph Properties: y=f(x)", gkYFromX),
        GraphDialog("Graph Properties: x=f(y)", gkXFromY),
        GraphDialog("Graph Properties: polar", gkPolar),
        GraphDialog("Graph Properties: parametric", gkParam),
        GraphDialog("Graph Properties: equation", gkEquation),
        GraphDialog("Graph Properties: slope field", gkDifField),
        GraphDialog("Graph Properties: table", gkTable),
        Walked<TStandardPropsForm>("Default Graph Properties"),
        Walked<TAnnotationPropsForm>("Label Properties"),
        Walked<THelpErrorForm>("Help Error"),
        Living<TShowBitmapSaveForm>("Output at Work"),
        Walked<TAboutForm>("About"),
        Living<TCalcForm>("Calculator"),
        Living<TCopyTableForm>("Copy Table"),
        Walked<TDerivativeForm>("Derivative"),
        Living<TFindForm>("Find"),
        Walked<TIntegralForm>("Integral"),
        Walked<TIntersectionOptionsForm>("Intersection Options"),
        // The results' buttons show once the work has ended, in the place of its progress bar.
        Walked<TIntersectionForm>("Intersection", [](TIntersectionForm& form) { form.ProgressBar->Hide(); }),
        Living<TModifyTableForm>("Modify Table"),
        Walked<TOpenTableForm>("Open Table"),
        Walked<TRegressForm>("Regression"),
        Living<TReplaceForm>("Replace"),
        Living<TResearchForm>("Research", [](TResearchForm& form) { form.ProgressBar->Hide(); }),
        Walked<TResearchOptionsForm>("Research Options"),
        Walked<TSaveTableForm>("Save Table"),
        Walked<TTableInfoForm>("Table Information"),
        Walked<TTangentForm>("Tangent"),
        Walked<TTraceForm>("Trace"),
        Walked<TValTableForm>("Table of Values"),
        Walked<TLanguageForm>("Languages"),
        Walked<TSelLanguageForm>("Select Language"),
        {"Customize",
         [] {
           ShowCustomizingForm(MainForm->BarManager, true);
           return static_cast<TCustomForm*>(GetCustomizingForm());
         }},
        {"Toolbar Name",
         [] {
           auto* form = new TBarNameEd(Application, false, bnkRename, nullptr, MainForm->BarManager, "Bar");
           form->AfterConstruction();
           return static_cast<TCustomForm*>(form);
         }},
        Message("Warning", "Cannot save file", mtWarning, {mbOK}),
        Message("Question", "Save changes to Untitled1.cvg?", mtConfirmation, {mbYes, mbNo, mbCancel}),
        Message("Replace", "Replace this graph?", mtConfirmation, {mbYes, mbNo, mbCancel, mbAll}),
    };
  }
};

TEST_F(DialogTextsFit, EveryTextFitsItsControlInEnglishAndInRussian) {
  ForEachDialog([&](const DialogRow& row, TCustomForm& form, bool russian) {
    for (const std::string& fault : FormFaults(form))
      ADD_FAILURE() << row.name << (russian ? " (Russian): " : " (English): ") << fault;
    if (russian && row.lives) {
      // The language goes back to English while the dialog lives: its English layout comes back.
      UseLanguage(false);
      TCustomForm* english = row.make();
      english->HandleNeeded();
      Translator()->TranslateComponent(&form);
      const auto back = Layout(form), designed = Layout(*english);
      EXPECT_EQ(back.size(), designed.size()) << row.name;
      for (std::size_t i = 0; i < back.size() && i < designed.size(); ++i)
        EXPECT_TRUE(back[i] == designed[i])
            << row.name << ": " << back[i].first << " at " << back[i].second.Left << "," << back[i].second.Top
            << " " << back[i].second.Width() << "x" << back[i].second.Height() << ", designed at "
            << designed[i].second.Left << "," << designed[i].second.Top << " " << designed[i].second.Width()
            << "x" << designed[i].second.Height();
      english->Free();
    }
  });
}

// The client width the title bar of openbox (the window manager of the end-to-end tests, default theme)
// needs to show a title whole: the title in DejaVu Sans Bold at 8 points on the virtual screen's 100
// pixels per inch (11 pixels) with a pixel of shadow, in the middle of the bar between the window's icon
// and three buttons 17 pixels wide each, with 4 pixels at either end.
int OpenboxTitleNeeds(const std::string& title) {
  TFontData data;
  data.Name = "DejaVu Sans";
  data.Height = -11;
  data.Style = fsBold;
  TFont font;
  font.SetData(data);
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&font);
  return scratch.Canvas().TextWidth(title) + 1 + 2 * (4 + 3 * 17);
}

// Every kind of message box and every dialog of the toolbar framework is as wide as the window
// manager's title bar needs for its title, in English and in Russian.
TEST_F(DialogTextsFit, EveryBoxAndFrameworkDialogIsAsWideAsItsTitleNeeds) {
  struct Row {
    const char* name;
    // Makes the form (nullptr: it is shown modally, the width is taken then).
    std::function<TCustomForm*()> make;
    // Shows it modally.
    std::function<void()> show = nullptr;
  };
  const auto box = [](const char* name, TMsgDlgType type) {
    return Row{name,
               [type] { return static_cast<TCustomForm*>(ExtCreateMessageDialog("Да", type, {mbOK})); }};
  };
  const auto layerBox = [](const char* name, TMsgDlgType type) {
    return Row{name, [type] { return CreateMessageDialog("Да", type, {mbOK}, ""); }};
  };
  const auto nameDialog = [](const char* name, bool category, TBarNameKind kind) {
    return Row{name, [category, kind] {
                 auto* form =
                     new TBarNameEd(Application, category, kind, nullptr, MainForm->BarManager, "Bar");
                 form->AfterConstruction();
                 return static_cast<TCustomForm*>(form);
               }};
  };
  // A box without a type has the program's title.
  const std::string title = Application->Title();
  Application->SetTitle("Curvella");
  const TScopeExit titleBack([&]() noexcept { Application->SetTitle(title); });
  auto* date = new TBarDateCombo(MainForm);
  auto* tree = new TBarTreeViewCombo(MainForm);
  tree->Items().Add(nullptr, "Graphs");
  const std::vector<Row> rows = {
      box("warning", mtWarning),
      box("error", mtError),
      box("information", mtInformation),
      box("question", mtConfirmation),
      box("box without a type", mtCustom),
      layerBox("the layer's warning", mtWarning),
      layerBox("the layer's error", mtError),
      layerBox("the layer's information", mtInformation),
      layerBox("the layer's question", mtConfirmation),
      {"the layer's box with the program's title",
       [] {
         return CreateMessageDialog("Да", mtWarning, {mbOK, mbCancel}, "Curvella");
       }},
      {"Customize",
       [] {
         ShowCustomizingForm(MainForm->BarManager, true);
         return static_cast<TCustomForm*>(GetCustomizingForm());
       }},
      nameDialog("new toolbar", false, bnkNew),
      nameDialog("Rename toolbar", false, bnkRename),
      nameDialog("new category", true, bnkNew),
      nameDialog("insert category", true, bnkRename),
      nameDialog("Rename category", true, bnkRenameCategory),
      {"date", nullptr, [date] { date->DoClick(); }},
      {"item", nullptr, [tree] { tree->DoClick(); }},
  };
  for (const Row& row : rows) {
    for (bool russian : {false, true}) {
      UseLanguage(russian);
      const std::string what = std::string(row.name) + (russian ? " (Russian)" : " (English)");
      std::string caption;
      int width = 0;
      if (row.make) {
        TCustomForm* form = row.make();
        ASSERT_NE(form, nullptr) << what;
        caption = form->Caption();
        width = form->ClientWidth();
        if (GetCustomizingForm() == form)
          ShowCustomizingForm(MainForm->BarManager, false);
        else
          form->Free();
      } else {
        Driver.AnswerNextModal([&](TCustomForm* form) {
          caption = form->Caption();
          width = form->ClientWidth();
          form->SetModalResult(mrCancel);
        });
        row.show();
      }
      Driver.ProcessMessages();
      EXPECT_FALSE(caption.empty()) << what;
      EXPECT_GE(width, OpenboxTitleNeeds(caption)) << what << ": \"" << caption << "\"";
    }
  }
}

// The questions Customize asks before it resets or deletes a toolbar answer in the interface's
// language, as the program's other boxes do.
TEST_F(DialogTextsFit, CustomizesQuestionsAnswerInRussian) {
  UseLanguage(true);
  SetMessageDlgHook(nullptr);  // the real box
  ShowCustomizingForm(Form->BarManager, true);
  TBarCustomizingForm* customize = GetCustomizingForm();
  ASSERT_NE(customize, nullptr);
  // Clicks the row of a toolbar in the list.
  const auto select = [&](TBar* bar) {
    const int row = customize->BarsListBox->IndexOfBar(bar);
    ASSERT_GE(row, 0);
    const TRect r = customize->BarsListBox->ItemRect(row);
    Driver.Click(customize->BarsListBox, r.Left + 40, (r.Top + r.Bottom) / 2);
  };
  // Clicks a button that asks; the box is looked at and its Cancel pressed.
  const auto ask = [&](TButton* button) {
    std::vector<std::string> captions;
    Driver.AnswerNextModal([&](TCustomForm* box) {
      std::vector<TButton*> buttons;
      for (int i = 0; i < box->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(box->Controls(i))) buttons.push_back(b);
      std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
      for (TButton* b : buttons) captions.push_back(b->Caption());
      if (TButton* cancel = dynamic_cast<TButton*>(box->FindComponent("Cancel"))) Driver.Click(cancel);
    });
    Driver.Click(button);
    Driver.ProcessMessages();
    return captions;
  };
  TBar* standard = Form->BarManager->Bars().Items(1);
  select(standard);
  EXPECT_EQ(ask(customize->BBarReset), (std::vector<std::string>{"OK", "Отмена"}));

  Driver.AnswerNextModal([](TCustomForm* entry) { static_cast<TBarNameEd*>(entry)->BOK->Click(); });
  Driver.Click(customize->BBarNew);
  const int bars = Form->BarManager->Bars().Count();
  EXPECT_EQ(ask(customize->BBarDelete), (std::vector<std::string>{"OK", "Отмена"}));
  EXPECT_EQ(Form->BarManager->Bars().Count(), bars);  // Cancel kept it
  ShowCustomizingForm(Form->BarManager, false);
}

// The captions with a letter of the controls a form shows that take Alt and their letter: labels,
// buttons, check boxes, radio buttons and group boxes.
void LetterCaptions(TWinControl& parent, std::vector<std::string>& captions) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl& control = *parent.Controls(i);
    if (!Shown(control)) continue;
    const auto* label = dynamic_cast<const TCustomLabel*>(&control);
    if ((label && label->ShowAccelChar()) || dynamic_cast<TButton*>(&control) ||
        dynamic_cast<TCustomCheckBox*>(&control) || dynamic_cast<TRadioButton*>(&control) ||
        dynamic_cast<TCustomGroupBox*>(&control))
      captions.push_back(control.Caption());
    if (auto* window = dynamic_cast<TWinControl*>(&control)) LetterCaptions(*window, captions);
  }
}

// Every dialog in English and in Russian: Alt and a letter look for it in the whole dialog but its
// hidden pages, so each control there that shows a letter has one of its own, each page of a page
// control with the controls around the pages.
TEST_F(DialogTextsFit, EachControlOfADialogHasALetterOfItsOwn) {
  std::set<std::string> checked;
  ForEachDialog([&](const DialogRow& row, TCustomForm& form, bool russian) {
    // The places: the form, or each page of its page controls, named by the form's and the page's
    // captions. A place that several rows show alike is looked at once.
    std::vector<TPageControl*> pageControls;
    PageControls(form, pageControls);
    std::vector<TTabSheet*> pages;
    for (TPageControl* control : pageControls)
      for (int i = 0; i < control->PageCount(); ++i)
        if (control->Pages(i)->TabVisible()) pages.push_back(control->Pages(i));
    if (pages.empty()) pages.push_back(nullptr);
    for (TTabSheet* page : pages) {
      TTabSheet* shown = page ? page->PageControl()->ActivePage() : nullptr;
      if (page) page->PageControl()->SetActivePage(page);
      const std::string place = page ? form.Caption() + ": " + Trim(page->Caption()) : row.name;
      std::vector<std::string> captions;
      LetterCaptions(form, captions);
      std::string seen = place + (russian ? " (Russian)" : "");
      for (const std::string& caption : captions) seen += "\n" + caption;
      if (checked.insert(seen).second) ExpectLettersOfTheirOwn(place, captions, !russian);
      if (page) page->PageControl()->SetActivePage(shown);
    }
  });
}

}  // namespace
}  // namespace curvella::test
