// Date combos: the text of a date and back, the navigator that drops down and picks a day, Enter in
// the drop-down, "+" and "-" typed into the box, the dialog of a click without a handler.
#include <gtest/gtest.h>

#include "bars/BarDateCombo.h"
#include "platform/StdCtrls.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

// Every test starts with the en_US date locale, a plain edit holding the focus, and one toolbar
// holding a single date combo whose OnChange events are counted in Changes.
class DateComboFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    // The locale is set before the base SetUp, so every date text in these tests reads month first
    // with slashes.
    SetDateLocale("en_US");
    ExtItemsFixture::SetUp();
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 200, 100, 24);
    Combo = Item<TBarDateCombo>("When");
    Combo->SetWidth(160);
    Combo->OnChange = [this](TObject*) { ++Changes; };
    Bar = Toolbar("Dates", {Combo});
    // The focus goes to the outside edit, so the combo is not editing until a test clicks it.
    Other->SetFocus();
  }
  void TearDown() override {
    ExtItemsFixture::TearDown();
    // The locale is reset only after the base TearDown has run.
    SetDateLocale("");
  }

  // Casts the control of the bar's first link; the result is null when there is no control or it
  // is another kind, which each test asserts against.
  TBarDateComboControl* Control() { return dynamic_cast<TBarDateComboControl*>(Link(Bar, 0)->Control()); }

  TEdit* Other = nullptr;
  TBarDateCombo* Combo = nullptr;
  TBar* Bar = nullptr;
  int Changes = 0;
};

}  // namespace

TEST_F(DateComboFixture, TextsBecomeTheDayNameAndTheDateOrNothing) {
  // A new combo holds today's date.
  EXPECT_EQ(Combo->Date(), Date());
  const struct {
    const char* typed;
    const char* text;
  } cases[] = {
      {"Fri 3/15/2024", "Fri 3/15/2024"},
      // The day name is dropped whatever it says; dots separate like slashes.
      {"Mon 12.31.2024", "Tue 12/31/2024"},
      {"2/29/2000", "Tue 2/29/2000"},
      {"Thu 2/29/1900", ""},
      {"soon", ""},
      {"", ""},
  };
  // Each typed text is parsed and shown back. 2/29/1900 fails because 1900 is divisible by 100 but
  // not by 400, so it is no leap year, while 2000 is; a failed parse shows an empty text.
  for (const auto& c : cases) {
    Combo->SetText(c.typed);
    EXPECT_EQ(Combo->Text(), c.text) << c.typed;
  }
  // The time of day 0.75 is dropped, so both the text and Date() show the bare day.
  Combo->SetDate(EncodeDate(2024, 12, 31) + 0.75);
  EXPECT_EQ(Combo->Text(), "Tue 12/31/2024");
  EXPECT_EQ(Combo->Date(), EncodeDate(2024, 12, 31));
  Combo->SetDate(NullDate);
  EXPECT_EQ(Combo->Text(), "");
}

TEST_F(DateComboFixture, TheNavigatorDropsDownWithTheDateAndAClickedDayBecomesIt) {
  Combo->SetDate(EncodeDate(2024, 12, 18));
  // The counter is reset after SetDate so that only the navigator's click is counted.
  Changes = 0;
  ClickItem(Bar, 0);
  TBarDateComboControl* control = Control();
  ASSERT_TRUE(control && control->IsEditing());
  // The first click may already open the navigator; if it does not, the centre of the drop-down
  // button is clicked.
  if (!control->DroppedDown()) {
    const TRect button = control->DropDownButtonRect();
    Driver.Click(Bar->Control(), (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    Driver.ProcessMessages();
  }
  ASSERT_TRUE(control->DroppedDown());
  TBarDateNavigator* navigator = Combo->Navigator();
  ASSERT_TRUE(navigator->Visible());
  EXPECT_TRUE(navigator->IsPopup());
  EXPECT_TRUE(navigator->ShowClearButton());
  EXPECT_EQ(navigator->SelStart(), EncodeDate(2024, 12, 18));
  // Below the item.
  const TPoint itemBottom = Bar->Control()->ClientToScreen(Point(0, ItemRect(Bar, 0).Bottom));
  // One pixel of overlap with the item's bottom is allowed.
  EXPECT_GE(navigator->Top(), itemBottom.Y - 1);
  // A click on the 10th chooses it and closes the drop-down.
  const TRect cell =
      navigator->DayRect(0, 0, static_cast<int>(EncodeDate(2024, 12, 10) - FirstShownDate(2024, 12)));
  Driver.Click(navigator, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  Driver.ProcessMessages();
  EXPECT_FALSE(navigator->Visible());
  EXPECT_EQ(Combo->Date(), EncodeDate(2024, 12, 10));
  // The chosen day raises exactly one OnChange.
  EXPECT_EQ(Changes, 1);
}

TEST_F(DateComboFixture, KeysGoToTheOpenNavigatorAndEnterChooses) {
  Combo->SetDate(EncodeDate(2024, 1, 31));
  ClickItem(Bar, 0);
  TBarDateComboControl* control = Control();
  ASSERT_TRUE(control && control->IsEditing());
  // F4 opens the navigator when the click did not.
  if (!control->DroppedDown()) Driver.PressKey(VK_F4);
  ASSERT_TRUE(control->DroppedDown());
  // Page Down keeps the day within February of a leap year, Right goes on to March.
  Driver.PressKey(VK_NEXT);
  Driver.PressKey(VK_RIGHT);
  // Enter is sent while the navigator is open, so it goes to the navigator, which closes and sets
  // the combo's date.
  Driver.PressKey(VK_RETURN);
  Driver.ProcessMessages();
  EXPECT_FALSE(Combo->Navigator()->Visible());
  EXPECT_EQ(Combo->Date(), EncodeDate(2024, 3, 1));
}

TEST_F(DateComboFixture, PlusAndMinusMoveTheTypedDateByADay) {
  Combo->SetShowEditor(true);
  Combo->SetDate(EncodeDate(2024, 12, 31));
  ClickItem(Bar, 0);
  TBarDateComboControl* control = Control();
  ASSERT_TRUE(control && control->IsEditing());
  // If the click dropped the navigator down, Escape closes it. The box must still be editing so
  // that the typed keys reach the text.
  if (control->DroppedDown()) Driver.PressKey(VK_ESCAPE);
  ASSERT_TRUE(control->IsEditing());
  const struct {
    char typed;
    const char* text;
  } steps[] = {{'+', "Wed 1/1/2025"}, {'+', "Thu 1/2/2025"}, {'-', "Wed 1/1/2025"}, {'-', "Tue 12/31/2024"}};
  for (const auto& step : steps) {
    Driver.TypeText(std::string(1, step.typed));
    EXPECT_EQ(control->GetText(), step.text) << step.typed;
  }
  control->SetText("no date");
  // A text that is no date is left as it is by "+".
  Driver.TypeText("+");
  EXPECT_EQ(control->GetText(), "no date");
}

TEST_F(DateComboFixture, AClickWithoutAHandlerAsksForTheDateInADialog) {
  Combo->SetDate(EncodeDate(2024, 12, 18));
  std::string caption;
  // The answer is queued before DoClick. It records the dialog's caption, clicks every button
  // tagged 1 and closes the dialog with OK.
  Driver.AnswerNextModal([&](TCustomForm* form) {
    caption = form->Caption();
    // The Today button, then OK.
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(form->Components(i)); button && button->Tag() == 1)
        button->Click();
    form->SetModalResult(mrOk);
  });
  Combo->DoClick();
  // No pending answers means the dialog was shown and answered.
  EXPECT_EQ(Driver.PendingModalAnswers(), 0);
  EXPECT_EQ(caption, "Select the date");
  EXPECT_EQ(Combo->Date(), Date());
  // A cancelled dialog leaves the date that was set before the click.
  Driver.AnswerNextModal([&](TCustomForm* form) { form->SetModalResult(mrCancel); });
  Combo->SetDate(EncodeDate(2000, 1, 1));
  Combo->DoClick();
  EXPECT_EQ(Combo->Date(), EncodeDate(2000, 1, 1));
}
