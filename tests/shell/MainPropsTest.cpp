// The main window's property commands: document properties, default graph properties and the label
// dialog of a document window reach the active document.
#include <gtest/gtest.h>

#include <string>

#include "document/Annotations.h"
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

}  // namespace
}  // namespace curvella::test
