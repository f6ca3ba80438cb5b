// The main window's property commands: document properties, default graph properties and the label
// dialog of a document window reach the active document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/Annotations.h"
#include "document/LineBox.h"
#include "shell/AnnotationProps.h"
#include "shell/DocumentProps.h"
#include "shell/StandardProps.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

using MainProps = MainWindowTest;

TEST_F(MainProps, DocumentPropertiesReachTheActiveDocument) {
  Driver.AnswerNextModal([this](TCustomForm* shown) {
    auto* form = dynamic_cast<TDocPropsForm*>(shown);
    ASSERT_NE(form, nullptr);
    form->TopTitleEdit->SetText("From the dialog");
    form->TopTitleCheckBox->SetChecked(true);
    Driver.Click(form->OKButton);
  });
  Form->DocPropsAction->Execute();
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  EXPECT_EQ(Document().Settings().TopTitle.Text.Text(), "From the dialog");
  EXPECT_EQ(CurrentDocProps.TopTitle.Shown, 1);
  EXPECT_EQ(Document().UndoManager().UndoCount(), 1);
}

TEST_F(MainProps, DefaultGraphPropertiesGiveNewGraphsTheirKind) {
  Driver.AnswerNextModal([this](TCustomForm* shown) {
    auto* form = dynamic_cast<TStandardPropsForm*>(shown);
    ASSERT_NE(form, nullptr);
    form->GraphStyleComboBox->SetItemIndex(gkPolar);
    Driver.Click(form->OKButton);
  });
  Form->DefGraphPropsAction->Execute();
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  EXPECT_EQ(CurrentDocProps.NewGraphKind, gkPolar);
  EXPECT_EQ(Document().Settings().NewGraphKind, gkPolar);
  int kind = -1;
  DialogAnswer = [&](TGraphRecord& record) {
    kind = record.Kind;
    return false;
  };
  Form->AddGraphAction->Execute();
  EXPECT_EQ(kind, gkPolar);
}

TEST_F(MainProps, ANewLabelIsMadeWithTheLabelDialog) {
  TMDIChild* child = Form->ActiveChild();
  ASSERT_NE(child, nullptr);
  Driver.AnswerNextModal([this](TCustomForm* shown) {
    auto* form = dynamic_cast<TAnnotationPropsForm*>(shown);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "New Label");
    form->TextEdit->SetText("  note  ");
    Driver.Click(form->OKButton);
  });
  EXPECT_TRUE(child->NewLabel(20, 20));
  ASSERT_EQ(Document().AnnotationCount(), 1);
  EXPECT_EQ(Document().GetAnnotation(0)->Record().Text, "note");
}

// A label longer than the dialog's text box holds (10,000 characters, a line break counting as one),
// opened by a double click: the box shows what it holds and the note says so. OK with the shown part
// unchanged keeps the whole text and takes the other changes; an edit of the shown part replaces it.
TEST_F(MainProps, ALabelTooLongForTheDialogIsKeptWholeUnlessItsShownPartIsEdited) {
  const std::string text = "first line\r\n" + std::string(12000, 'W') + "\r\nlast";
  const std::string shown = "first line\r\n" + std::string(9989, 'W');
  struct Case {
    std::function<void(TTestDriver&)> Edit;
    std::string Stored;
  };
  const Case cases[] = {
      {[](TTestDriver&) {}, text},
      {[](TTestDriver& driver) {
         driver.PressKey(VK_END, TShiftState{ssCtrl});
         driver.PressKey(VK_BACK);
       },
       shown.substr(0, shown.size() - 1)},
      {[](TTestDriver& driver) {
         driver.PressKey('A', TShiftState{ssCtrl});
         driver.TypeText("short");
       },
       "short"},
  };
  TMDIChild* child = Form->ActiveChild();
  ASSERT_NE(child, nullptr);
  TAnnotationRecord record = TAnnotation().Record();
  record.Text = text;
  record.BackgroundColor = Palette[15];
  TAnnotation* label = Document().AddAnnotation(record);
  const TRect plot = Document().GetPlotRect();
  const int left = label->PixelX(plot);
  const int top = label->PixelY(plot);
  int shownCount = 0;
  for (const Case& c : cases) {
    label->SetRecord(record);
    Driver.AnswerNextModal([&](TCustomForm* shownForm) {
      auto* form = dynamic_cast<TAnnotationPropsForm*>(shownForm);
      ASSERT_NE(form, nullptr);
      ++shownCount;
      EXPECT_TRUE(form->TextEdit->Text() == shown) << form->TextEdit->Text().size();
      EXPECT_TRUE(form->LongTextLabel->Visible());
      EXPECT_GE(form->OKButton->Top(), form->LongTextLabel->Top() + form->LongTextLabel->Height());
      EXPECT_LE(form->OKButton->Top() + form->OKButton->Height(), form->ClientHeight());
      c.Edit(Driver);
      Driver.ProcessMessages();
      // The colour before white in the picker.
      form->ColorComboBox->SetFocus();
      Driver.PressKey(VK_UP);
      Driver.Click(form->OKButton);
    });
    Driver.DoubleClick(child, left + 3, top + 3);
    Driver.ProcessMessages();
    EXPECT_EQ(Driver.PendingModalAnswers(), 0);
    EXPECT_TRUE(label->Record().Text == c.Stored) << label->Record().Text.size();
    EXPECT_EQ(label->Record().BackgroundColor, Palette[14]);
  }
  EXPECT_EQ(shownCount, 3);
  // A text that fits shows no note, and the dialog has its own size.
  record.Text = shown;
  label->SetRecord(record);
  Driver.AnswerNextModal([&](TCustomForm* shownForm) {
    auto* form = dynamic_cast<TAnnotationPropsForm*>(shownForm);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->TextEdit->Text() == shown);
    EXPECT_FALSE(form->LongTextLabel->Visible());
    EXPECT_EQ(form->ClientHeight(), TAnnotationPropsForm::Scaled(241));
    form->SetModalResult(mrCancel);
  });
  Driver.DoubleClick(child, left + 3, top + 3);
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
}

}  // namespace
}  // namespace curvella::test
