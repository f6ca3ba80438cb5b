// Graph Properties, opened by Return in the Graph List, takes the keys in the formula, the caret after
// its last character, as Add Graph does: first in a session, and after its last use left the focus on
// the page tabs.
#include <gtest/gtest.h>

#include <string>

#include "platform/StdCtrls.h"
#include "platform/WinApi.h"
#include "shell/GraphList.h"
#include "shell/StdProps.h"
#include "tests/shell/ShellTestSupport.h"

namespace curvella::test {
namespace {

using GraphPropertiesFocus = DockedMainWindowTest;

TEST_F(GraphPropertiesFocus, TheFormulaTakesTheKeysAfterItsText) {
  Form->GraphDialog = ProgramGraphDialog;
  ASSERT_TRUE(Form->OpenDocument(WriteDocument("One.cvg", {FunctionRecord("x")}), false));
  Driver.ProcessMessages();
  TListView* list = GraphListForm->GraphListView;
  const int row = list->RowHeight();
  const struct {
    const char* Name;
    const char* Typed;
    const char* Formula;  // after OK
  } uses[] = {{"first in the session", "+1", "x+1"}, {"after the focus was left on the tabs", "*2", "x+1*2"}};
  for (const auto& use : uses) {
    SCOPED_TRACE(use.Name);
    Driver.Click(list, 120, row / 2);
    Driver.ProcessMessages();
    Driver.AnswerNextModal([&](TCustomForm* shown) {
      auto* dialog = dynamic_cast<TStdPropsForm*>(shown);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->Caption(), "Graph Properties");
      EXPECT_EQ(GetFocus(), dialog->FormulaYFromXEdit->Handle());
      Driver.TypeText(use.Typed);
      Driver.ProcessMessages();
      // The focus left on the tabs for the next use.
      dialog->PropsPageControl->SetFocus();
      Driver.ProcessMessages();
      EXPECT_TRUE(dialog->PropsPageControl->Focused());
      Driver.PressKey(VK_RETURN);
    });
    Driver.PressKey(VK_RETURN);
    Driver.ProcessMessages();
    ASSERT_EQ(Form->ActiveManager()->GraphCount(), 1);
    EXPECT_EQ(Form->ActiveManager()->GetGraph(0)->Record().YFromX.Formula, use.Formula);
  }
}

}  // namespace
}  // namespace curvella::test
