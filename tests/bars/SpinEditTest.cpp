// Spin edits: numbers kept within their limits and steps, the characters they take, texts that are no
// numbers, and the buttons that step once per click and repeatedly while held.
#include <gtest/gtest.h>

#include "bars/BarSpinEdit.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

class SpinFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    ExtItemsFixture::SetUp();
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 200, 100, 24);
    Spin = Item<TBarSpinEdit>("Spin");
    Spin->SetWidth(80);
    Spin->OnButtonClick = [this](TObject*, int button) { Steps += button == 1 ? "+" : "-"; };
    Bar = Toolbar("Spins", {Spin});
    Other->SetFocus();
  }

  TBarSpinEditControl* Control() { return dynamic_cast<TBarSpinEditControl*>(Link(Bar, 0)->Control()); }
  // The middle of the up (1) or down (2) button.
  TPoint ButtonPoint(int button) {
    const TRect r = Control()->ButtonsRect();
    const int middle = (r.Top + r.Bottom) / 2;
    return Point((r.Left + r.Right) / 2, button == 1 ? (r.Top + middle) / 2 : (middle + r.Bottom) / 2);
  }

  TEdit* Other = nullptr;
  TBarSpinEdit* Spin = nullptr;
  TBar* Bar = nullptr;
  std::string Steps;
};

}  // namespace

TEST_F(SpinFixture, NumbersStayWithinTheLimitsAndTheirKind) {
  struct Case {
    const char* what;
    TBarSpinEditValueType type;
    long double min, max;
    const char* prefix;
    TBarSpinEditPrefixPlace place;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"no limits", svtInteger, 0, 0, "", ppEnd, "123456", "123456"},
      {"no limits, negative", svtInteger, 0, 0, "", ppEnd, "-40", "-40"},
      {"above the limit", svtInteger, 0, 10, "", ppEnd, "15", "10"},
      {"below the limit", svtInteger, -5, 10, "", ppEnd, "-9", "-5"},
      {"a suffix", svtInteger, 0, 10, " px", ppEnd, "15", "10 px"},
      {"typed with its suffix", svtInteger, 0, 100, " px", ppEnd, "42 px", "42 px"},
      {"a prefix", svtInteger, 0, 0, "$", ppStart, "7", "$7"},
      {"a floating number", svtFloat, 0, 0, "", ppEnd, "2.50", "2.5"},
      {"a floating number above", svtFloat, 0, 1.5L, "", ppEnd, "2.5", "1.5"},
      {"a whole number is no floating text", svtInteger, 0, 0, "", ppEnd, "2.5", "0"},
  };
  for (const Case& c : cases) {
    Spin->SetValueType(c.type);
    Spin->SetMaxValue(0);
    Spin->SetMinValue(0);
    Spin->SetPrefix("");
    Spin->SetValue(0);
    Spin->SetMaxValue(c.max);
    Spin->SetMinValue(c.min);
    Spin->SetPrefix(c.prefix);
    Spin->SetPrefixPlace(c.place);
    Spin->SetText(c.typed);
    EXPECT_EQ(Spin->Text(), c.stored) << c.what;
  }
}

TEST_F(SpinFixture, StepsAndLimitsOfTheSetters) {
  const struct {
    TBarSpinEditValueType type;
    long double increment, expected;
  } steps[] = {{svtInteger, 0, 1}, {svtInteger, 0.5L, 1}, {svtFloat, 0.5L, 0.5L},
               {svtFloat, 0, 1},   {svtInteger, 3.7L, 3}, {svtFloat, -2, 1}};
  for (const auto& s : steps) {
    Spin->SetValueType(s.type);
    Spin->SetIncrement(s.increment);
    EXPECT_EQ(Spin->Increment(), s.expected) << s.type << " " << static_cast<double>(s.increment);
  }
  // A maximum below the minimum lowers the minimum; the number follows both.
  Spin->SetValueType(svtInteger);
  Spin->SetMinValue(5);
  Spin->SetMaxValue(20);
  Spin->SetValue(12);
  Spin->SetMaxValue(3);
  EXPECT_EQ(Spin->MinValue(), 3);
  EXPECT_EQ(Spin->Value(), 3);
  Spin->SetMinValue(8);
  EXPECT_EQ(Spin->MaxValue(), 8);
  EXPECT_EQ(Spin->Value(), 8);
  // Switching to whole numbers truncates the number.
  Spin->SetMaxValue(0);
  Spin->SetMinValue(0);
  Spin->SetValueType(svtFloat);
  Spin->SetValue(7.75L);
  Spin->SetValueType(svtInteger);
  EXPECT_EQ(Spin->Text(), "7");
}

TEST_F(SpinFixture, ATextThatIsNoNumberKeepsTheNumberQuietly) {
  Spin->SetValue(5);
  ClickItem(Bar, 0, Control()->ButtonsRect().Width() + 10);
  TBarSpinEditControl* control = Control();
  ASSERT_TRUE(control && control->IsEditing());
  control->EditWindow()->SetText("--");
  Driver.PressKey(VK_RETURN);
  Driver.ProcessMessages();
  EXPECT_FALSE(Control()->IsEditing());
  EXPECT_EQ(Spin->Text(), "5");
  EXPECT_TRUE(Driver.MessageBoxes().empty());
  // The program's own texts are refused the same way.
  Spin->SetText("five");
  EXPECT_EQ(Spin->Text(), "5");
}

TEST_F(SpinFixture, OnlyCharactersOfANumberAreTyped) {
  const struct {
    TBarSpinEditValueType type;
    long double min;
    const char* typed;
    const char* shown;
  } cases[] = {{svtInteger, 0, "1a-2.5", "125"},
               {svtInteger, -10, "-12.5x", "-125"},
               {svtFloat, 0, "-1.5e", "1.5"},
               {svtFloat, -1, "-0.5", "-0.5"}};
  for (const auto& c : cases) {
    Spin->SetValueType(c.type);
    Spin->SetMaxValue(0);
    Spin->SetMinValue(c.min);
    ClickItem(Bar, 0, Control()->ButtonsRect().Width() + 10);
    TBarSpinEditControl* control = Control();
    ASSERT_TRUE(control && control->IsEditing());
    control->EditWindow()->SetText("");
    Driver.TypeText(c.typed);
    EXPECT_EQ(control->GetText(), c.shown) << c.typed;
    Driver.PressKey(VK_ESCAPE);
    Driver.ProcessMessages();
  }
}

TEST_F(SpinFixture, TheButtonsStepOnceAndThenRepeatWhileHeld) {
  Spin->SetValue(0);
  TBarSpinEditControl* control = Control();
  ASSERT_FALSE(control->ButtonsRect().IsEmpty());
  // A click on the up button: one step.
  TPoint up = ButtonPoint(1);
  Driver.Click(Bar->Control(), up.X, up.Y);
  Driver.ProcessMessages();
  EXPECT_EQ(Steps, "+");
  // Held: a step at once, another after the double-click time less 100 ms, then one per 100 ms.
  Steps.clear();
  const TPoint down = ButtonPoint(2);
  Driver.MouseDown(Bar->Control(), mbLeft, down.X, down.Y);
  EXPECT_EQ(Steps, "-");
  control = Control();
  EXPECT_TRUE(control->Repeating());
  EXPECT_EQ(control->PressedButton(), 2);
  Driver.AdvanceTime(GetDoubleClickTime() - 100 - 1);
  EXPECT_EQ(Steps, "-");
  Driver.AdvanceTime(1);
  Driver.AdvanceTime(100);
  EXPECT_EQ(Steps, "--");
  Driver.AdvanceTime(300);
  EXPECT_EQ(Steps, "-----");
  // Moved off the button the steps pause without releasing it; back on they go on.
  Driver.MouseMove(Bar->Control(), down.X, down.Y + 40, TShiftState{ssLeft});
  Driver.AdvanceTime(300);
  EXPECT_EQ(Steps, "-----");
  EXPECT_TRUE(control->Repeating());
  Driver.MouseMove(Bar->Control(), down.X, down.Y, TShiftState{ssLeft});
  Driver.AdvanceTime(100);
  EXPECT_EQ(Steps, "------");
  Driver.MouseUp(Bar->Control(), mbLeft, down.X, down.Y);
  Driver.AdvanceTime(500);
  EXPECT_EQ(Steps, "------");
  EXPECT_FALSE(control->Repeating());
  // The text being edited shows the number: 1 up, 6 down.
  EXPECT_EQ(control->GetText(), "-5");
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(Spin->Text(), "-5");
}

TEST_F(SpinFixture, ASecondClickWithinTheDoubleClickTimeStepsAgain) {
  // Two quick clicks on a button are two steps, as two slow ones are, wherever the mouse was before.
  for (const bool hoveredFirst : {true, false}) {
    SCOPED_TRACE(hoveredFirst ? "hovered first" : "clicked straight away");
    Spin->SetValue(0);
    Steps.clear();
    const TPoint up = ButtonPoint(1);
    if (!hoveredFirst) Driver.MouseMove(Bar->Control(), up.X, Bar->Control()->Height() + 40);
    Driver.DoubleClick(Bar->Control(), up.X, up.Y);
    Driver.ProcessMessages();
    EXPECT_EQ(Steps, "++");
    Driver.AdvanceTime(1000);
    EXPECT_EQ(Steps, "++");
  }
}

TEST_F(SpinFixture, TheArrowKeysStepWhileEditing) {
  Spin->SetValue(3);
  Spin->SetIncrement(2);
  ClickItem(Bar, 0, Control()->ButtonsRect().Width() + 10);
  ASSERT_TRUE(Control()->IsEditing());
  Driver.PressKey(VK_UP);
  Driver.PressKey(VK_UP);
  Driver.PressKey(VK_DOWN);
  EXPECT_EQ(Steps, "++-");
  EXPECT_EQ(Control()->GetText(), "5");
  EXPECT_EQ(Spin->Text(), "3");  // committed only by Enter
  Driver.PressKey(VK_RETURN);
  EXPECT_EQ(Spin->Text(), "5");
  // A read-only spin edit does not step.
  Spin->SetReadOnly(true);
  ClickItem(Bar, 0, Control()->ButtonsRect().Width() + 10);
  Driver.PressKey(VK_UP);
  EXPECT_EQ(Steps, "++-");
}

TEST(SpinEditButtons, TheyFitOnlyWhenNarrowerThanHalfTheControl) {
  // (box height, control width) -> buttons width: A = (H div 2 - 2) div 2, W = 2A - 1, B = 2(A + 2) + W.
  const int cases[][3] = {{22, 100, 19}, {22, 40, 19}, {22, 39, 0}, {30, 100, 27}, {8, 100, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(TBarSpinEditControl::ButtonsWidth(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}
