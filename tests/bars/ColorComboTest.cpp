// Colour and font-name combos: the entry of a colour, the automatic entry, choosing from the list, the
// "..." button and the colour dialog, the swatch drawn in the box; the font list and completing a
// typed family name.
#include <gtest/gtest.h>

#include <set>

#include "bars/BarColorCombo.h"
#include "bars/BarFontNameCombo.h"
#include "bars/BarSpinEdit.h"
#include "platform/CommonDialogs.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::BarTextSize;
using curvella::test::ExtItemsFixture;

namespace {

// Fixture that puts one colour combo, 150 pixels wide, alone on the toolbar "Colours". The focus
// is then moved to a plain edit elsewhere on the form. Changes counts every OnChange notice of the
// combo, and tests set it back to 0 before the step they measure.
class ColorComboFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    ExtItemsFixture::SetUp();
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 200, 100, 24);
    Combo = Item<TBarColorCombo>("Colour");
    Combo->SetWidth(150);
    Combo->OnChange = [this](TObject*) { ++Changes; };
    Bar = Toolbar("Colours", {Combo});
    Other->SetFocus();
  }

  // The dynamic_cast gives null when the link has no control or has a control of another type, so
  // callers check the result before they use it.
  TBarColorComboControl* Control() { return dynamic_cast<TBarColorComboControl*>(Link(Bar, 0)->Control()); }

  TEdit* Other = nullptr;
  TBarColorCombo* Combo = nullptr;
  TBar* Bar = nullptr;
  int Changes = 0;
};

}  // namespace

// Each case sets a colour and then checks the entry chosen by its red, green and blue. clHighlight
// and RGB(1,2,3) match no entry, so the index is -1 and the text is empty.
TEST_F(ColorComboFixture, AColourSelectsTheEntryOfItsRedGreenAndBlue) {
  const struct {
    const char* what;
    TColor colour;
    int index;
    const char* text;
  } cases[] = {
      {"a table colour", RGBColor(128, 0, 128), 5, "Purple"},
      {"the last table colour", RGBColor(255, 255, 255), 15, "White"},
      {"a system colour that is white here", clWindow, 15, "White"},
      {"a system colour that is black here", clWindowText, 0, "Black"},
      {"a system colour outside the table", clHighlight, -1, ""},
      {"a colour outside the table", RGBColor(1, 2, 3), -1, ""},
      {"back to a table colour", RGBColor(0, 0, 128), 4, "Navy"},
  };
  // The cases run in order, so each one starts from the colour the case before it left.
  for (const auto& c : cases) {
    Combo->SetColor(c.colour);
    EXPECT_EQ(Combo->Color(), c.colour) << c.what;
    EXPECT_EQ(Combo->ItemIndex(), c.index) << c.what;
    EXPECT_EQ(Combo->Text(), c.text) << c.what;
  }
  // Each change of the colour notified once, also white by another name.
  EXPECT_EQ(Changes, 7);
  // With no colour set for it, the custom text of the combo is "(custom)".
  EXPECT_EQ(Combo->CustomColorText(), "(custom)");
}

// A drop-down count of 16 is the length of the list without the automatic entry, and it grows to
// 17 when that entry appears. Another count, such as 10, stays as it is.
TEST_F(ColorComboFixture, TheAutomaticEntryStandsFirstAndTheListLengthFollowsIt) {
  const struct {
    int countBefore;
    int countAfter;
  } cases[] = {{16, 17}, {10, 10}};
  for (const auto& c : cases) {
    // Hiding the automatic entry first makes each case start from the 16-entry list, whatever the
    // case before it left.
    Combo->SetShowAutoColor(false);
    Combo->SetDropDownCount(c.countBefore);
    Combo->SetColor(clRed);
    Changes = 0;
    Combo->SetShowAutoColor(true);
    // Red keeps its entry; the colour did not change, and one notice says the list did.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Combo->Color(), clRed);
    EXPECT_EQ(Combo->DropDownCount(), c.countAfter) << c.countBefore;
    EXPECT_EQ(Combo->Items().Count(), 17);
    EXPECT_EQ(Combo->Items().Strings(0), "(automatic)");
    // Red keeps its entry, one further down.
    EXPECT_EQ(Combo->ItemIndex(), 10);
  }
  // The automatic entry gives the automatic colour; choosing it makes that the colour.
  Combo->SetAutoColor(RGBColor(10, 20, 30));
  // Row 0 is the automatic entry, so choosing it takes the automatic colour.
  Combo->SetItemIndex(0);
  EXPECT_EQ(Combo->Color(), RGBColor(10, 20, 30));
  // A count of 17 is set here so that hiding the entry can later be seen to shrink it back to 16.
  Combo->SetDropDownCount(17);
  // The automatic entry's text can change.
  Combo->SetAutoColorText("(by default)");
  EXPECT_EQ(Combo->Items().Strings(0), "(by default)");
  Combo->SetShowAutoColor(false);
  EXPECT_EQ(Combo->DropDownCount(), 16);
  EXPECT_EQ(Combo->Items().Count(), 16);
  // Once its entry is gone, the colour taken from the automatic entry has no row, so nothing is
  // selected.
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ColorComboFixture, AnEntryChosenInTheListBecomesTheColour) {
  Combo->SetColor(clBlack);
  Changes = 0;
  // Without an editor a click anywhere on the box drops the list down.
  ClickItem(Bar, 0);
  TBarColorComboControl* control = Control();
  ASSERT_TRUE(control && control->IsEditing());
  ASSERT_TRUE(control->DroppedDown());
  TBarDropDownListBox* list = Combo->ListBox();
  ASSERT_TRUE(list->Visible());
  // Sixteen rows, each the height of "0" and 4 pixels.
  EXPECT_EQ(list->Items().Count(), 16);
  const int row = list->ItemHeight();
  EXPECT_EQ(row, BarTextSize(Manager, "0").cy + 4);
  // The click lands in the middle of zero-based row 9, the red entry. With a text height of 13 the
  // row is 17 pixels tall, so y = 153 + 8 = 161.
  Driver.Click(list, 40, row * 9 + row / 2);
  Driver.ProcessMessages();
  EXPECT_FALSE(list->Visible());
  EXPECT_EQ(Combo->Color(), clRed);
  EXPECT_EQ(Changes, 1);
}

// Each case sets a colour and looks for it in a box that is inset 2 pixels in the item and 38
// pixels wide. The third value is expected to draw no swatch.
TEST_F(ColorComboFixture, TheBoxShowsTheSwatchOfTheColourAndTheCustomText) {
  const struct {
    TColor colour;
    bool swatch;
  } cases[] = {{clLime, true}, {RGBColor(1, 130, 250), true}, {TColor(0x1F00C0FF), false}};
  for (const auto& c : cases) {
    Combo->SetColor(c.colour);
    const TRect r = ItemRect(Bar, 0);
    const TRect box{r.Left + 2, r.Top + 2, r.Left + 40, r.Bottom - 2};
    EXPECT_EQ(Shows(Bar, box, ColorToRGB(c.colour)), c.swatch) << c.colour;
  }
}

TEST_F(ColorComboFixture, TheDotsButtonOpensTheColourDialogWhenThereIsRoomForIt) {
  Combo->SetShowCustomColorButton(true);
  Combo->SetColor(clGreen);
  // The bar is rebuilt and messages are handled so that the control lays out the button again for
  // the new setting.
  Bar->Control()->Rebuild();
  Driver.ProcessMessages();
  const TRect item = ItemRect(Bar, 0);
  TBarColorComboControl* control = Control();
  ASSERT_NE(control, nullptr);
  const TRect dots = control->CustomButtonRect();
  ASSERT_FALSE(dots.IsEmpty());
  EXPECT_EQ(dots.Right, item.Right - 1);
  // The button is 7 * ((H - 4) div 7) + 4 wide with its two outer frames.
  EXPECT_EQ(dots.Width() + 2, TBarColorComboControl::CustomButtonWidth(item.Height()));
  // For an item 22 pixels high the formula gives 7 * (18 div 7) + 4 = 18, so the button rect is 16
  // pixels wide.
  TColor offered = clWhite;
  // The answer records the colour the dialog was offered and replies with a new one. Returning
  // true accepts the dialog, and no answer left pending proves that the dialog ran.
  Driver.AnswerNextCommonDialog([&](TCommonDialogData& data) {
    offered = data.Color;
    data.Color = RGBColor(12, 34, 56);
    return true;
  });
  // The first click starts editing the combo. The second hits the middle of the button, given in
  // the bar control's client coordinates.
  ClickItem(Bar, 0);
  Driver.Click(Bar->Control(), (dots.Left + dots.Right) / 2, (dots.Top + dots.Bottom) / 2);
  Driver.ProcessMessages();
  EXPECT_EQ(Driver.PendingCommonDialogAnswers(), 0);
  EXPECT_EQ(offered, clGreen);
  EXPECT_EQ(Combo->Color(), RGBColor(12, 34, 56));
  // The colour from the dialog matches no entry, so the list selects nothing.
  EXPECT_EQ(Combo->ItemIndex(), -1);
  // Too narrow a control has no button.
  Combo->SetWidth(30);
  Bar->Control()->Rebuild();
  Driver.ProcessMessages();
  EXPECT_TRUE(Control()->CustomButtonRect().IsEmpty());
}

// DoClick opens the dialog only while no OnClick handler is set. After a handler is added, the
// second DoClick leaves the dialog count at 1.
TEST_F(ColorComboFixture, ClickedAsACommandTheComboOpensTheDialogUnlessItHasAHandler) {
  int dialogs = 0;
  Driver.AnswerNextCommonDialog([&](TCommonDialogData& data) {
    ++dialogs;
    data.Color = clYellow;
    return true;
  });
  Combo->DoClick();
  EXPECT_EQ(Combo->Color(), clYellow);
  EXPECT_EQ(Combo->Text(), "Yellow");
  Combo->SetOnClick([](TObject*) {});
  Combo->DoClick();
  EXPECT_EQ(dialogs, 1);
}

TEST_F(ExtItemsFixture, TheFontListHoldsEachFamilyOnceSortedWithItsMark) {
  auto* fonts = Item<TBarFontNameCombo>("Fonts");
  const std::vector<TFontFamily> families = EnumFontFamilies();
  std::set<std::string> names;
  // The set removes duplicate family names, so its size is the length the list must have.
  for (const TFontFamily& f : families) names.insert(f.Name);
  ASSERT_FALSE(names.empty());
  ASSERT_EQ(fonts->Items().Count(), static_cast<int>(names.size()));
  for (int i = 1; i < fonts->Items().Count(); ++i)
    EXPECT_LE(AnsiCompareText(fonts->Items().Strings(i - 1), fonts->Items().Strings(i)), 0);
  for (const TFontFamily& f : families)
    EXPECT_EQ(fonts->IsScalable(fonts->Items().IndexOf(f.Name)), f.Scalable) << f.Name;
  EXPECT_EQ(fonts->Width(), 160);
  EXPECT_EQ(fonts->DropDownCount(), 12);
  EXPECT_FALSE(fonts->ShowEditor());
}

TEST_F(ExtItemsFixture, ATypedFontPrefixBecomesTheFullNameAndOtherTextIsRefused) {
  auto* fonts = Item<TBarFontNameCombo>("Fonts");
  fonts->SetShowEditor(true);
  fonts->SetWidth(200);
  TBar* bar = Toolbar("Fonts", {fonts});
  const std::string first = fonts->Items().Strings(0);
  fonts->SetText(first);
  ASSERT_GE(first.size(), 2u);
  // The first family whose start agrees longest with the typed text, whatever its case.
  const std::string prefix = AnsiLowerCase(first.substr(0, 2));
  int expected = -1;
  // This finds the first family whose first two letters, in lower case, equal the typed prefix.
  for (int i = 0; i < fonts->Items().Count() && expected < 0; ++i)
    if (AnsiLowerCase(fonts->Items().Strings(i).substr(0, 2)) == prefix) expected = i;
  ClickItem(bar, 0);
  auto* control = dynamic_cast<TBarComboControl*>(Link(bar, 0)->Control());
  ASSERT_TRUE(control && control->IsEditing());
  control->SetText(prefix);
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(fonts->Text(), fonts->Items().Strings(expected));
  ClickItem(bar, 0);
  control = dynamic_cast<TBarComboControl*>(Link(bar, 0)->Control());
  ASSERT_TRUE(control && control->IsEditing());
  // This text starts with a control character that no family name starts with. Enter must refuse
  // it and keep the family chosen before.
  control->SetText("\x01no family starts so");
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(fonts->Text(), fonts->Items().Strings(expected));
}

TEST_F(ExtItemsFixture, AfterAColourIsPickedTheBarTakesClicksAgain) {
  // The list held the capture of the press that dropped it down; once closed it gives it up.
  auto* combo = Item<TBarColorCombo>("Colour");
  combo->SetWidth(150);
  auto* spin = Item<TBarSpinEdit>("Spin");
  spin->SetWidth(70);
  std::string steps;
  // steps records the number of each spin button that is clicked. The later "1" shows that exactly
  // one click reached the spin edit.
  spin->OnButtonClick = [&](TObject*, int button) { steps += std::to_string(button); };
  TBar* bar = Toolbar("Tools", {combo, spin});
  ClickItem(bar, 0);
  TBarDropDownListBox* list = combo->ListBox();
  ASSERT_TRUE(list->Visible());
  const int row = list->ItemHeight();
  Driver.Click(list, 40, row * 9 + row / 2);
  Driver.ProcessMessages();
  EXPECT_EQ(combo->Color(), clRed);
  // If the closed list still held the capture, the click that follows would go to the list and not
  // to the bar.
  EXPECT_NE(GetCapture(), list->Handle());
  auto* control = dynamic_cast<TBarSpinEditControl*>(Link(bar, 1)->Control());
  ASSERT_NE(control, nullptr);
  const TRect r = control->ButtonsRect();
  // The click lands 3 pixels below the top of the buttons, on the upper button.
  Driver.Click(bar->Control(), (r.Left + r.Right) / 2, r.Top + 3);
  Driver.ProcessMessages();
  EXPECT_EQ(steps, "1");
}
