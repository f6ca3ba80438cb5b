// Edits and combos on toolbars: the in-place edit window, committing text, the drop-down list and its
// keys.
#include <gtest/gtest.h>

#include <string>

#include "bars/BarControl.h"
#include "bars/BarWinControl.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

namespace {

// Each test starts with a form holding an outside edit that has the focus, and one top-docked
// toolbar with an edit item holding "start" and a combo of Alpha, Beta and Gamma with Alpha
// selected.
class EditFixture : public BarsFixture {
 protected:
  void SetUp() override {
    BarsFixture::SetUp();
    // The fixture owns the driver and resets it only after the form is freed.
    Driver = std::make_unique<TTestDriver>();
    Form->SetBounds(100, 100, 600, 400);
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 200, 100, 24);
    Bar = AddBar("Tools");
    Bar->SetDockingStyle(dsTop);
    Edit = new TBarEdit(Form);
    Edit->SetName("Edit1");
    Edit->SetText("start");
    Combo = new TBarCombo(Form);
    Combo->SetName("Combo1");
    for (const char* s : {"Alpha", "Beta", "Gamma"}) Combo->Items().Add(s);
    Combo->SetItemIndex(0);
    Bar->ItemLinks().AddItem(Edit);
    Bar->ItemLinks().AddItem(Combo);
    Bar->SetVisible(true);
    Form->Show();
    Driver->ProcessMessages();
    Other->SetFocus();
  }
  void TearDown() override {
    // Any bar control still active is closed before the form is freed, so no editor or drop-down
    // list is left open.
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    Form->Free();
    Driver.reset();
  }

  TBarWinControl* ControlOf(int index) {
    return dynamic_cast<TBarWinControl*>(Bar->ItemLinks().Items(index)->Control());
  }

  // With dx at -1 the item's centre is clicked; otherwise the click lands dx pixels left of the
  // item's right edge. For example, ClickItem(1, 3) clicks 3 pixels inside the combo's right edge,
  // where its arrow is.
  void ClickItem(int index, int dx = -1) {
    const TRect r = Bar->ItemLinks().Items(index)->ItemRect();
    const int x = dx < 0 ? (r.Left + r.Right) / 2 : r.Right - dx;
    Driver->Click(Bar->Control(), x, (r.Top + r.Bottom) / 2);
    Driver->ProcessMessages();
  }

  std::unique_ptr<TTestDriver> Driver;
  TEdit* Other = nullptr;
  TBar* Bar = nullptr;
  TBarEdit* Edit = nullptr;
  TBarCombo* Combo = nullptr;
};

}  // namespace

TEST_F(EditFixture, AClickShowsTheEditorOverTheBoxAndEscKeepsTheText) {
  ClickItem(0);
  TBarWinControl* control = ControlOf(0);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->IsEditing());
  TEdit* editor = control->EditWindow();
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Text(), "start");
  EXPECT_EQ(GetFocus(), editor->Handle());
  // The editor stands inside the item's rectangle.
  const TRect item = Bar->ItemLinks().Items(0)->ItemRect();
  // The editor's top-left corner lies inside the item, and its right edge does not pass the item's
  // right edge.
  EXPECT_TRUE(item.Contains(editor->Left(), editor->Top()));
  EXPECT_LE(editor->Left() + editor->Width(), item.Right);
  Driver->TypeText("xyz");
  // Escape drops the typed text, ends editing and gives the focus back to the edit that had it
  // before.
  Driver->PressKey(VK_ESCAPE);
  Driver->ProcessMessages();
  EXPECT_FALSE(control->IsEditing());
  EXPECT_EQ(Edit->Text(), "start");
  EXPECT_EQ(GetFocus(), Other->Handle());
}

TEST_F(EditFixture, TypedTextIsCommittedByEnterOrWithAlwaysSaveTextOnLeaving) {
  struct Case {
    const char* what;
    bool alwaysSave;
    bool enter;
    bool kept;
  };
  const Case cases[] = {
      {"Enter", false, true, true},
      {"leaving without AlwaysSaveText", false, false, false},
      {"leaving with AlwaysSaveText", true, false, true},
  };
  // Each case resets the text and the AlwaysSaveText setting. Enter keeps the text, while a click
  // on the form keeps it only with AlwaysSaveText.
  for (const Case& c : cases) {
    Edit->SetText("start");
    Manager->SetAlwaysSaveText(c.alwaysSave);
    ClickItem(0);
    TBarWinControl* control = ControlOf(0);
    ASSERT_TRUE(control && control->IsEditing()) << c.what;
    // A text longer than any old limit: it is kept whole.
    const std::string typed(300, 'q');
    control->EditWindow()->SetText(typed);
    if (c.enter)
      Driver->PressKey(VK_RETURN);
    else
      Driver->Click(Form, 300, 300);
    Driver->ProcessMessages();
    EXPECT_FALSE(ControlOf(0)->IsEditing()) << c.what;
    EXPECT_EQ(Edit->Text(), c.kept ? typed : std::string("start")) << c.what;
  }
}

TEST_F(EditFixture, TheEditorsLimitIsItsOwn) {
  Edit->SetMaxLength(5);
  Edit->SetText("a text longer than five");
  // The bar is rebuilt after the limit and the text change, before the editor is opened.
  Bar->Control()->Rebuild();
  ClickItem(0);
  TBarWinControl* control = ControlOf(0);
  ASSERT_TRUE(control && control->IsEditing());
  // The limit reaches the edit window, but text set by the program that is longer than the limit
  // is cut neither in the editor nor by Enter.
  EXPECT_EQ(control->EditWindow()->MaxLength(), 5);
  // The program's text stays whole in the editor and in the item.
  EXPECT_EQ(control->GetText(), "a text longer than five");
  Driver->PressKey(VK_RETURN);
  EXPECT_EQ(Edit->Text(), "a text longer than five");
}

TEST_F(EditFixture, F4AndAltDownToggleTheListAltUpClosesIt) {
  ClickItem(1);
  auto* control = dynamic_cast<TCustomBarComboControl*>(ControlOf(1));
  ASSERT_TRUE(control && control->IsEditing());
  EXPECT_FALSE(control->DroppedDown());
  struct Step {
    std::uint16_t key;
    TShiftState shift;
    bool dropped;
  };
  // F4 and Alt+Down each toggle the list, and Alt+Up only closes it. After each key, the combo's
  // state and the visibility of the list window must agree.
  const Step steps[] = {
      {VK_F4, {}, true},
      {VK_F4, {}, false},
      {VK_DOWN, TShiftState{ssAlt}, true},
      {VK_DOWN, TShiftState{ssAlt}, false},
      {VK_DOWN, TShiftState{ssAlt}, true},
      {VK_UP, TShiftState{ssAlt}, false},
  };
  for (const Step& step : steps) {
    Driver->PressKey(step.key, step.shift);
    Driver->ProcessMessages();
    EXPECT_EQ(control->DroppedDown(), step.dropped) << step.key;
    HWND list = Combo->GetDropDownWindow();
    EXPECT_EQ(IsWindowVisible(list), step.dropped) << step.key;
  }
  // Neither Alt combination reached the editor.
  EXPECT_EQ(control->GetText(), "Alpha");
}

TEST_F(EditFixture, UpAndDownStepThroughTheStringsWithinTheirRange) {
  ClickItem(1);
  auto* control = dynamic_cast<TBarComboControl*>(ControlOf(1));
  ASSERT_TRUE(control && control->IsEditing());
  EXPECT_EQ(control->LocalItemIndex(), 0);
  // Up at index 0 stays at 0, and three presses of Down from 0 stop at the last index, 2.
  Driver->PressKey(VK_UP);
  EXPECT_EQ(control->LocalItemIndex(), 0);
  Driver->PressKey(VK_DOWN);
  Driver->PressKey(VK_DOWN);
  Driver->PressKey(VK_DOWN);
  EXPECT_EQ(control->LocalItemIndex(), 2);
  EXPECT_EQ(control->GetText(), "Gamma");
  // The item's index changes only when the user accepts.
  EXPECT_EQ(Combo->ItemIndex(), 0);
  // Enter copies the local index and its string to the combo.
  Driver->PressKey(VK_RETURN);
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Text(), "Gamma");
}

TEST_F(EditFixture, AReadOnlyComboNeverDropsDown) {
  Combo->SetReadOnly(true);
  ClickItem(1);
  auto* control = dynamic_cast<TCustomBarComboControl*>(ControlOf(1));
  ASSERT_TRUE(control && control->IsEditing());
  // F4 is ignored for a read-only combo, whose edit window is itself read-only.
  Driver->PressKey(VK_F4);
  EXPECT_FALSE(control->DroppedDown());
  EXPECT_TRUE(control->EditWindow()->ReadOnly());
}

TEST_F(EditFixture, AClickOnTheArrowDropsTheListAndAClickInTheListChooses) {
  ClickItem(1, 3);
  auto* control = dynamic_cast<TCustomBarComboControl*>(ControlOf(1));
  ASSERT_TRUE(control && control->IsEditing());
  ASSERT_TRUE(control->DroppedDown());
  TBarDropDownListBox* list = Combo->ListBox();
  ASSERT_TRUE(IsWindowVisible(list->Handle()));
  EXPECT_EQ(list->Items().Count(), 3);
  // The list opens under the combo's box.
  const TRect item = Bar->ItemLinks().Items(1)->ItemRect();
  // The list's top equals the item's bottom in screen coordinates.
  EXPECT_EQ(list->Top(), Bar->Control()->ClientToScreen(Point(0, item.Bottom)).Y);
  const TRect second = list->ItemRect(1);
  // The mouse is moved onto the second row before the click, where a user's pointer would be.
  Driver->MouseMove(list, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
  Driver->Click(list, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
  Driver->ProcessMessages();
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Combo->Text(), "Beta");
  // Choosing a row closes the list and leaves no active bar control.
  EXPECT_FALSE(IsWindowVisible(list->Handle()));
  EXPECT_EQ(GetActiveBarControl(), nullptr);
}
