// Turning the pages of a page control by keys never leaves the focus on a control the page change
// hides: it goes to the new page's first control in tab order, or to the page control (its tabs) when
// that page has none; the focus on the page control stays there.
#include <gtest/gtest.h>

#include <string>

#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"

namespace {

template <class T>
T* Add(TWinControl* parent, int left, int top) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, 100, 21);
  return control;
}

TEST(PageControlFocus, CtrlTabTakesTheFocusToAVisibleControl) {
  TTestDriver driver;
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 300);
  auto* pages = new TPageControl(form);
  pages->SetParent(form);
  pages->SetBounds(10, 10, 300, 200);
  TTabSheet* sheets[3];
  for (int i = 0; i < 3; ++i) {
    sheets[i] = new TTabSheet(form);
    sheets[i]->SetPageControl(pages);
    sheets[i]->SetCaption("Page " + std::to_string(i + 1));
  }
  // The first page: two fields. The second: a box first in tab order, then a field. The third: a label.
  auto* first = Add<TEdit>(sheets[0], 10, 10);
  auto* second = Add<TEdit>(sheets[0], 10, 40);
  auto* box = Add<TCheckBox>(sheets[1], 10, 40);
  box->SetCaption("Box");
  auto* field = Add<TEdit>(sheets[1], 10, 10);
  field->SetTabOrder(1);
  Add<TLabel>(sheets[2], 10, 10)->SetCaption("Nothing to focus");
  form->Show();
  driver.ProcessMessages();

  struct TRow {
    const char* Name;
    TWinControl* Focus;  // before the key
    bool Back;           // Ctrl+Shift+Tab
    TTabSheet* Page;     // after it
    TWinControl* Focused;
  };
  const TRow rows[] = {
      {"a field of the first page", second, false, sheets[1], box},
      {"the field of the second page", field, false, sheets[2], pages},
      {"the page control", pages, false, sheets[0], pages},
      {"the box of the second page, backwards", box, true, sheets[0], first},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Name);
    for (TTabSheet* sheet : sheets)
      if (sheet == r.Focus || sheet->ContainsControl(r.Focus)) pages->SetActivePage(sheet);
    r.Focus->SetFocus();
    driver.ProcessMessages();
    ASSERT_TRUE(r.Focus->Focused());
    driver.PressKey(VK_TAB, r.Back ? TShiftState{ssCtrl, ssShift} : TShiftState{ssCtrl});
    driver.ProcessMessages();
    EXPECT_EQ(pages->ActivePage(), r.Page);
    EXPECT_EQ(FindControl(GetFocus()), r.Focused);
  }
  // What is typed then goes to the control that shows the focus.
  driver.TypeText("5");
  EXPECT_EQ(first->Text(), "5");
  form->Free();
}

}  // namespace
