// How the focus arrives at a field, and what the field hears of it: the messages of each arrival and the
// whole text selected or left as it was, through the test driver's mouse and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"

namespace {

class FocusArrival : public ::testing::Test {
 protected:
  TTestDriver Driver;

  // A shown form, its left edge at the place, with a single-line field holding "12".
  struct TFieldForm {
    TForm* Form;
    TEdit* Field;
  };
  TFieldForm MakeFieldForm(int left) {
    auto* form = CreateForm<TForm>(nullptr);
    form->SetBounds(left, 100, 300, 200);
    auto* field = new TEdit(form);
    field->SetParent(form);
    field->SetBounds(20, 20, 120, 21);
    field->SetText("12");
    form->Show();
    return TFieldForm{form, field};
  }

  // A click at the end of the field's text, well after any click before (no double click): the caret
  // stands there, nothing is selected.
  void ClickAtTheEnd(TEdit* field) {
    Driver.AdvanceTime(1000);
    Driver.Click(field, field->ClientWidth() - 10, 8);
  }

  // A modal box with one button that Return and Esc press.
  TForm* Box() {
    TForm* box = CreateForm<TForm>(nullptr);
    box->SetBounds(150, 150, 200, 100);
    auto* close = new TButton(box);
    close->SetParent(box);
    close->SetBounds(10, 10, 75, 25);
    close->SetDefault(true);
    close->SetCancel(true);
    close->SetModalResult(mrOk);
    return box;
  }
};

// Records the focus messages a field hears, in order: "kill" and "set".
void RecordFocus(TEdit* field, std::vector<std::string>& log) {
  field->SetWindowProc([field, &log](TMessage& m) {
    if (m.Msg == WM_SETFOCUS) log.push_back("set");
    if (m.Msg == WM_KILLFOCUS) log.push_back("kill");
    field->WndProc(m);
  });
}

// A key in the field shows a message box (its button answers it), as the program does for a value it
// refuses; after the box the focus comes back to the field, and the program may put it there itself, as
// it does to name the field at fault. The field hears one arrival of the focus (one WM_SETFOCUS after the
// WM_KILLFOCUS the box brought) either way. Put there by the program, the field has its whole text
// selected, so that what is typed replaces it; come back alone it keeps the caret where it was, as the
// Calculator's "5+" must go on after a dialog.
TEST_F(FocusArrival, AFieldThatGetsTheFocusBackHearsOneArrival) {
  const TFieldForm form = MakeFieldForm(100);
  TForm* box = Box();
  struct TCase {
    const char* Name;
    bool ProgramChoosesTheField;
    const char* Text;  // after "5" is typed
  };
  const TCase cases[] = {
      {"put on the field by the program", true, "5"},
      {"back alone", false, "125"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form.Field->SetText("12");
    ClickAtTheEnd(form.Field);
    Driver.ProcessMessages();
    ASSERT_TRUE(form.Field->Focused());
    form.Field->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
      if (key != VK_RETURN) return;
      key = 0;
      Driver.AnswerNextModal([&](TCustomForm*) { Driver.PressKey(VK_ESCAPE); });
      box->ShowModal();
      if (c.ProgramChoosesTheField) form.Form->FocusControl(form.Field);
    };
    std::vector<std::string> log;
    RecordFocus(form.Field, log);
    Driver.PressKey(VK_RETURN);
    Driver.ProcessMessages();
    form.Field->SetWindowProc(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"kill", "set"}));
    ASSERT_TRUE(form.Field->Focused());
    Driver.TypeText("5");
    EXPECT_EQ(form.Field->Text(), c.Text);
  }
  box->Free();
}

// The focus that came back with the activation is the person's once they use it: a key typed in the field
// after the box, and then the program putting the focus on the field it already has, selects nothing, and
// what is typed next goes on after the caret.
TEST_F(FocusArrival, AFocusThatCameBackIsThePersonsOnceInputCame) {
  const TFieldForm form = MakeFieldForm(100);
  TForm* box = Box();
  form.Field->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    if (key == VK_INSERT) {
      key = 0;
      Driver.AnswerNextModal([&](TCustomForm*) { Driver.PressKey(VK_ESCAPE); });
      box->ShowModal();
    } else if (key == VK_F2) {
      key = 0;
      form.Form->FocusControl(form.Field);
    }
  };
  ClickAtTheEnd(form.Field);
  Driver.PressKey(VK_INSERT);
  Driver.ProcessMessages();
  ASSERT_TRUE(form.Field->Focused());
  Driver.TypeText("3");
  Driver.PressKey(VK_F2);
  Driver.TypeText("4");
  EXPECT_EQ(form.Field->Text(), "1234");
  box->Free();
}

// A form whose field had the focus when another window was activated, hidden and shown again, is a new
// showing: the field it remembered gets the focus as one chosen anew, its whole text selected, not as one
// that comes back with the activation.
TEST_F(FocusArrival, AFormShownAgainChoosesItsFocusAnew) {
  const TFieldForm tool = MakeFieldForm(100);
  const TFieldForm other = MakeFieldForm(500);
  ClickAtTheEnd(tool.Field);
  Driver.ProcessMessages();
  ASSERT_TRUE(tool.Field->Focused());
  ClickAtTheEnd(other.Field);
  Driver.ProcessMessages();
  ASSERT_EQ(GetActiveWindow(), other.Form->Handle());

  tool.Form->Hide();
  tool.Form->Show();
  Driver.ProcessMessages();
  ASSERT_EQ(GetActiveWindow(), tool.Form->Handle());
  ASSERT_TRUE(tool.Field->Focused());
  Driver.TypeText("5");
  EXPECT_EQ(tool.Field->Text(), "5");
}

}  // namespace
