// Standard controls: what the user does to them and what the program sees, through the test driver.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/CheckLst.h"
#include "platform/Clipboard.h"
#include "platform/ComCtrls.h"
#include "platform/CommonDialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Mask.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/WindowImpl.h"
#include "tests/common/AcceleratorCases.h"

namespace {

class StdCtrls : public ::testing::Test {
 protected:
  TTestDriver Driver;

  // A shown form without a frame at (100, 100), its client area 400 x 300.
  TForm* MakeForm() {
    auto* form = CreateForm<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 400, 300);
    form->Show();
    return form;
  }

  template <class T>
  T* Add(TWinControl* parent, int left, int top, int width, int height) {
    auto* control = new T(parent);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
  }
};

// A control hidden before its parent is first shown stays hidden then: its window, made early (a
// group box's size or font makes it), is not shown along with the parent's.
TEST_F(StdCtrls, AControlHiddenBeforeItsFormIsShownStaysHidden) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 300, 200);
  auto* hidden = Add<TGroupBox>(form, 20, 20, 100, 100);
  hidden->HandleNeeded();
  hidden->SetVisible(false);
  auto* shown = Add<TGroupBox>(form, 150, 20, 100, 100);
  shown->HandleNeeded();
  form->Show();
  TBitmap picture;
  Driver.WindowPicture(form, picture);
  const TColor background = picture.Canvas().Pixels(5, 5);
  int hiddenInk = 0;
  int shownInk = 0;
  for (int y = 10; y < 130; ++y) {
    for (int x = 10; x < 130; ++x) hiddenInk += picture.Canvas().Pixels(x, y) != background;
    for (int x = 140; x < 260; ++x) shownInk += picture.Canvas().Pixels(x, y) != background;
  }
  EXPECT_EQ(hiddenInk, 0);
  EXPECT_GT(shownInk, 100);
  EXPECT_FALSE(IsWindowVisible(hidden->Handle()));
}

// A button disabled before its window is made looks like one disabled later, not like an enabled one.
TEST_F(StdCtrls, AControlDisabledBeforeItsWindowIsMadeShowsDisabled) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 300, 100);
  TButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = Add<TButton>(form, 10 + i * 90, 10, 80, 25);
    buttons[i]->SetCaption("Rename");
  }
  buttons[0]->SetEnabled(false);
  form->Show();
  buttons[1]->SetEnabled(false);
  TBitmap picture;
  Driver.WindowPicture(form, picture);
  auto differing = [&picture](int a, int b) {
    int count = 0;
    for (int y = 10; y < 35; ++y)
      for (int x = 0; x < 80; ++x)
        count += picture.Canvas().Pixels(10 + a * 90 + x, y) != picture.Canvas().Pixels(10 + b * 90 + x, y);
    return count;
  };
  EXPECT_EQ(differing(0, 1), 0);
  EXPECT_GT(differing(0, 2), 20);
  EXPECT_FALSE(IsWindowEnabled(buttons[0]->Handle()));
}

TEST_F(StdCtrls, MaxLengthLimitsTypingButNeverCutsTheProgramsText) {
  TForm* form = MakeForm();
  struct Case {
    int maxLength;
    std::string set;    // by the program
    std::string typed;  // by the user afterwards, at the end
    std::string expected;
    int changes;  // OnChange calls for the typing
  };
  const Case cases[] = {
      {0, "", "hello", "hello", 5},     {3, "", "abcdef", "abc", 3}, {3, "abcdef", "", "abcdef", 0},
      {3, "abcdef", "xy", "abcdef", 0}, {1, "x", "y", "x", 0},       {5, "ab", "cdefg", "abcde", 3},
  };
  for (const Case& c : cases) {
    auto* edit = Add<TEdit>(form, 10, 10, 120, 21);
    edit->SetMaxLength(c.maxLength);
    edit->SetText(c.set);
    EXPECT_EQ(edit->Text(), c.set);
    EXPECT_FALSE(edit->Modified());
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetFocus();
    edit->SetSelStart(static_cast<int>(c.set.size()));
    Driver.TypeText(c.typed);
    EXPECT_EQ(edit->Text(), c.expected) << c.maxLength << " " << c.set << " " << c.typed;
    EXPECT_EQ(changes, c.changes) << c.maxLength << " " << c.set << " " << c.typed;
    EXPECT_EQ(edit->Modified(), c.changes > 0);
    edit->Free();
  }
}

// A memo's limit holds for what the user pastes as for what he types: what does not fit is cut to the
// room left (a line break counts as one character), and a full memo takes nothing.
TEST_F(StdCtrls, MemoMaxLengthHoldsForTypingAndPasting) {
  TForm* form = MakeForm();
  struct Case {
    int maxLength;
    std::string set;
    int selStart, selLength;  // replaced by what comes
    std::string typed;        // typed, or else pasted:
    std::string pasted;
    std::string expected;
  };
  const Case cases[] = {
      {5, "ab", 2, 0, "", "cdefgh", "abcde"},
      {5, "abcde", 5, 0, "", "xyz", "abcde"},
      {5, "abcde", 1, 3, "", "wxyz", "awxye"},
      {5, "ab", 0, 0, "", "1\r\n2\r\n3", "1\r\n2ab"},
      {5, "ab", 2, 0, "", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "ab\xD0\x9F\xD1\x80\xD0\xB8"},
      {0, "ab", 2, 0, "", "cdefgh", "abcdefgh"},
      {5, "ab", 2, 0, "cdefgh", "", "abcde"},
      {5, "abcd", 4, 0, "\r\rx", "", "abcd\r\n"},
      {5, "abcde", 1, 2, "xyz", "", "axyde"},
  };
  for (const Case& c : cases) {
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    memo->SetMaxLength(c.maxLength);
    memo->SetText(c.set);
    memo->SetFocus();
    memo->SetSelStart(c.selStart);
    memo->SetSelLength(c.selLength);
    if (c.typed.empty()) {
      Clipboard()->SetAsText(c.pasted);
      Driver.PressKey('V', TShiftState{ssCtrl});
    } else {
      Driver.TypeText(c.typed);
    }
    EXPECT_EQ(memo->Text(), c.expected) << c.maxLength << " " << c.set << " " << c.typed << c.pasted;
    memo->Free();
  }
}

// What of a long text a memo can hold: a memo given it is full, and typing adds nothing.
TEST_F(StdCtrls, MemoFittingTextFillsTheMemo) {
  TForm* form = MakeForm();
  struct Case {
    int maxLength;
    std::string text;
    std::string fitting;
  };
  const Case cases[] = {
      {3, "abcdef", "abc"},      {3, "a\r\nbcd", "a\r\nb"},
      {3, "ab\r\ncd", "ab\r\n"}, {2, "a\xD0\x9F\xD1\x80", "a\xD0\x9F"},
      {5, "abc", "abc"},         {0, "abcdef", "abcdef"},
  };
  for (const Case& c : cases) {
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    memo->SetMaxLength(c.maxLength);
    EXPECT_EQ(memo->FittingText(c.text), c.fitting) << c.maxLength << " " << c.text;
    memo->SetText(std::string(memo->FittingText(c.text)));
    memo->SetFocus();
    memo->SetSelStart(static_cast<int>(c.fitting.size()));
    Driver.TypeText("x");
    const bool full = c.fitting.size() < c.text.size();
    EXPECT_EQ(memo->Text(), full ? c.fitting : c.fitting + "x") << c.maxLength << " " << c.text;
    memo->Free();
  }
}

TEST_F(StdCtrls, ComboBoxTextFollowsItsItemsAndClearingThemKeepsWhatWasTyped) {
  TForm* form = MakeForm();
  auto* combo = Add<TComboBox>(form, 10, 10, 150, 21);
  combo->Items().Add("sin(x)");
  combo->Items().Add("cos(x)");
  int selects = 0;
  combo->OnSelect = [&](TObject*) { ++selects; };
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "cos(x)");
  EXPECT_EQ(selects, 0);  // the program's choice raises nothing
  combo->SetFocus();
  combo->SetText("");
  Driver.TypeText("tan(x)");
  EXPECT_EQ(combo->Text(), "tan(x)");
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Items().Clear();
  EXPECT_EQ(combo->Text(), "tan(x)");
  combo->Items().Add("x^2");
  EXPECT_EQ(combo->Text(), "tan(x)");
  // The arrow keys choose items and raise OnSelect.
  Driver.PressKey(VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Text(), "x^2");
  EXPECT_EQ(selects, 1);

  // The list drops down and closes up once each.
  std::vector<std::string> drops;
  combo->OnDropDown = [&](TObject*) { drops.push_back("down"); };
  combo->OnCloseUp = [&](TObject*) { drops.push_back("up"); };
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->DroppedDown());
  combo->SetDroppedDown(false);
  combo->SetDroppedDown(false);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(drops, (std::vector<std::string>{"down", "up"}));

  // A list-only combo box shows only items.
  auto* list = Add<TComboBox>(form, 10, 40, 150, 21);
  list->SetStyle(csDropDownList);
  list->Items().SetText("one\r\ntwo\r\nthree");
  list->SetItemIndex(2);
  EXPECT_EQ(list->Text(), "three");
  list->Items().Clear();
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->Text(), "");
}

// The field of an editable combo box whose text the program sets shows that text from its first
// character, whether the text was set before the box's window was made or into the shown box, and
// after the program refills the box's list: the left end of the field looks as that of a box whose text
// is only the start.
TEST_F(StdCtrls, AnEditableComboBoxShowsTheStartOfATextTheProgramSets) {
  const std::string start = "WMWMWM";
  const std::string text = start + std::string(60, '1');
  for (const int way : {0, 1, 2}) {
    const bool beforeWindow = way == 0;
    SCOPED_TRACE(way == 0   ? "set before the window was made"
                 : way == 1 ? "set into the shown box"
                            : "set into the shown box, then the list refilled");
    auto* form = CreateForm<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 400, 300);
    Add<TButton>(form, 200, 10, 80, 25);  // takes the focus at the showing
    auto* combo = Add<TComboBox>(form, 10, 10, 120, 21);
    auto* startOnly = Add<TComboBox>(form, 10, 40, 120, 21);
    startOnly->SetText(start);
    if (beforeWindow) combo->SetText(text);
    form->Show();
    Driver.ProcessMessages();
    ASSERT_TRUE(combo->HandleAllocated());
    if (!beforeWindow) combo->SetText(text);
    Driver.ProcessMessages();
    if (way == 2) {
      combo->Items().Add("x");
      combo->Items().Clear();
      Driver.ProcessMessages();
    }
    TBitmap shown, expected;
    Driver.WindowPicture(combo, shown);
    Driver.WindowPicture(startOnly, expected);
    int differing = 0;
    for (int y = 3; y < 18; ++y)
      for (int x = 3; x < 40; ++x) differing += shown.Canvas().Pixels(x, y) != expected.Canvas().Pixels(x, y);
    EXPECT_EQ(differing, 0);
    form->Free();
  }
}

// A field whose text the program sets shows it from its first character whatever part of its last
// text the person had scrolled to: after End in a long text, a shorter one, still wider than the field
// but narrower than how far the field was scrolled, shows its start on the screen, in an edit as in
// the field of an editable combo box.
TEST_F(StdCtrls, AFieldShowsTheStartOfATextTheProgramSetsWhereverItWasScrolled) {
  const std::string start = "WMWMWM";
  const std::string shorter = start + std::string(30, '1');
  TForm* form = MakeForm();
  auto* button = Add<TButton>(form, 200, 100, 80, 25);
  // Each field beside one of its kind that shows only the start.
  const std::pair<TWinControl*, TWinControl*> fields[] = {
      {Add<TEdit>(form, 10, 10, 120, 21), Add<TEdit>(form, 150, 10, 120, 21)},
      {Add<TComboBox>(form, 10, 40, 120, 21), Add<TComboBox>(form, 150, 40, 120, 21)},
  };
  for (const auto& [field, startOnly] : fields) {
    SCOPED_TRACE(field->ClassName());
    startOnly->SetText(start);
    field->SetText(std::string(100, '1'));
    auto differing = [&] {
      TBitmap shown, expected;
      Driver.ScreenPicture(field, shown);
      Driver.ScreenPicture(startOnly, expected);
      EXPECT_GE(shown.Width(), 40);
      int count = 0;
      for (int y = 3; y < 18; ++y)
        for (int x = 3; x < 40; ++x) count += shown.Canvas().Pixels(x, y) != expected.Canvas().Pixels(x, y);
      return count;
    };
    Driver.Click(field, 20, 10);
    Driver.PressKey(VK_END);
    Driver.Click(button);
    EXPECT_GT(differing(), 0);
    field->SetText(shorter);
    EXPECT_EQ(differing(), 0);
  }
}

// A field the focus reaches by Tab is entered after the exit events of the control the focus left:
// the text they give it (emptied and computed again) is the one selected whole, and typing replaces
// it, in an edit as in the field of an editable combo box.
TEST_F(StdCtrls, AFieldEnteredByTabHasTheTextTheLeftControlsExitGaveItSelected) {
  TForm* form = MakeForm();
  // The control left, and the field after it.
  const std::pair<TWinControl*, TWinControl*> ways[] = {
      {Add<TEdit>(form, 10, 10, 120, 21), Add<TEdit>(form, 10, 40, 120, 21)},
      {Add<TButton>(form, 200, 100, 80, 25), Add<TComboBox>(form, 10, 70, 120, 21)},
  };
  for (const auto& [left, field] : ways) {
    SCOPED_TRACE(field->ClassName());
    field->SetText("12");
    left->OnExit = [field = field, form](TObject*) {
      field->SetText("");
      form->Update();
      field->SetText("34");
    };
    Driver.Click(left);
    Driver.PressKey(VK_TAB);
    ASSERT_TRUE(field->Focused());
    Driver.TypeText("5");
    EXPECT_EQ(field->Text(), "5");
    left->OnExit = nullptr;
  }
}

TEST_F(StdCtrls, OwnerDrawnItemsAreDrawnByTheHandlerWithTheirState) {
  TForm* form = MakeForm();
  const TColor colors[] = {clRed, clLime, clBlue};
  auto* list = Add<TListBox>(form, 10, 10, 120, 100);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  std::vector<std::pair<int, TOwnerDrawState>> drawn;
  list->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    drawn.emplace_back(index, state);
    TCanvas& canvas = static_cast<TListBox*>(control)->Canvas();
    canvas.Brush().SetColor((state & odSelected) ? clBlack : colors[index]);
    canvas.FillRect(rect);
  };
  for (const char* text : {"a", "b", "c"}) list->Items().Add(text);
  list->SetItemIndex(1);
  struct Case {
    int index;
    TColor expected;
  };
  const Case cases[] = {{0, clRed}, {1, clBlack}, {2, clBlue}};
  for (const Case& c : cases) {
    const TRect rect = list->ItemRect(c.index);
    EXPECT_EQ(rect.Height(), 20);
    EXPECT_EQ(Driver.Pixel(list, rect.Left + 5, rect.Top + 10), c.expected) << c.index;
    EXPECT_EQ(list->ItemAtPos(TPoint{rect.Left + 5, rect.Top + 10}, true), c.index);
  }
  bool sawSelected = false;
  for (const auto& [index, state] : drawn)
    if (index == 1 && (state & odSelected)) sawSelected = true;
  EXPECT_TRUE(sawSelected);
  // A click selects an item.
  const TRect third = list->ItemRect(2);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  Driver.Click(list, third.Left + 5, third.Top + 5);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Driver.Pixel(list, third.Left + 5, third.Top + 10), clBlack);

  // The owner-drawn combo box draws its chosen item in its field.
  auto* combo = Add<TComboBox>(form, 150, 10, 120, 22);
  combo->SetStyle(csOwnerDrawFixed);
  TOwnerDrawState fieldState = 0;
  combo->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    if (state & odComboBoxEdit) fieldState = state;
    TCanvas& canvas = static_cast<TComboBox*>(control)->Canvas();
    canvas.Brush().SetColor(colors[index]);
    canvas.FillRect(rect);
  };
  for (const char* text : {"a", "b", "c"}) combo->Items().Add(text);
  combo->SetItemIndex(2);
  EXPECT_EQ(Driver.Pixel(combo, 10, 11), clBlue);
  EXPECT_TRUE(fieldState & odComboBoxEdit);
}

TEST_F(StdCtrls, ButtonsAnswerEnterAndEscAndSetTheModalResult) {
  auto* dialog = CreateForm<TForm>(nullptr);
  dialog->SetBounds(100, 100, 300, 200);
  auto* edit = Add<TEdit>(dialog, 10, 10, 100, 21);
  auto* memo = Add<TMemo>(dialog, 10, 40, 100, 60);
  auto* ok = Add<TButton>(dialog, 10, 150, 75, 25);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Add<TButton>(dialog, 100, 150, 75, 25);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  auto* other = Add<TButton>(dialog, 190, 150, 75, 25);
  int otherClicks = 0;
  other->OnClick = [&](TObject*) {
    ++otherClicks;
    dialog->SetModalResult(mrRetry);
  };
  struct Case {
    TWinControl* focus;
    std::uint16_t key;
    TModalResult expected;
    std::string memoText;
  };
  const Case cases[] = {
      {edit, VK_RETURN, mrOk, ""},        // the default button
      {edit, VK_ESCAPE, mrCancel, ""},    // the cancel button
      {other, VK_RETURN, mrRetry, ""},    // the focused button, not the default one
      {memo, VK_RETURN, mrNone, "\r\n"},  // the memo wants Enter
      {memo, VK_ESCAPE, mrNone, ""},      // and Esc too, as long as it wants Enter
  };
  for (const Case& c : cases) {
    memo->Clear();
    TModalResult result = mrNone;
    Driver.AnswerNextModal([&](TCustomForm* form) {
      c.focus->SetFocus();
      Driver.PressKey(c.key);
      result = form->ModalResult();
      form->SetModalResult(mrAbort);
    });
    dialog->ShowModal();
    EXPECT_EQ(result, c.expected) << c.key;
    EXPECT_EQ(memo->Text(), c.memoText);
  }
  EXPECT_EQ(otherClicks, 1);
  // A click on a button with a modal result ends the modal loop with it.
  Driver.AnswerNextModal([&](TCustomForm*) { Driver.Click(cancel); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);

  // A dialog opened by a click on a button takes the keys that arrive while its loop runs.
  TForm* main = MakeForm();
  auto* opener = Add<TButton>(main, 10, 10, 75, 25);
  std::vector<int> results;
  opener->OnClick = [&](TObject*) { results.push_back(dialog->ShowModal()); };
  for (std::uint16_t key : {VK_RETURN, VK_ESCAPE}) {
    Driver.AnswerNextModal([&, key](TCustomForm*) {
      edit->SetFocus();
      Driver.PostKey('A', true);
      Driver.PostKey('A', false);
      Driver.PostKey(key, true);
      Driver.PostKey(key, false);
    });
    edit->Clear();
    Driver.Click(opener);
    EXPECT_EQ(edit->Text(), "a");
  }
  EXPECT_EQ(results, (std::vector<int>{mrOk, mrCancel}));
}

// On a display the window that takes the capture on a press grabs the pointer with its host widget: the
// release then arrives at the host, not at the toolkit's button inside, and must still click it.
TEST_F(StdCtrls, AButtonsReleaseArrivingAtItsHostStillClicksIt) {
  TForm* form = MakeForm();
  auto* button = Add<TButton>(form, 10, 10, 75, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  Driver.MouseDown(button, mbLeft, 30, 12);
  ASSERT_EQ(GetCapture(), button->Handle());
  QWidget* host = winlayer::Record(button->Handle())->Host;
  ASSERT_NE(host, nullptr);
  const QPointF local(30, 12);
  const QPointF global = host->mapToGlobal(local);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(host, &release);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(StdCtrls, CheckBoxesAndRadioButtonsToggleAsTheyAreClicked) {
  TForm* form = MakeForm();
  auto* box = Add<TCheckBox>(form, 10, 10, 100, 17);
  box->SetAllowGrayed(true);
  int boxClicks = 0;
  box->OnClick = [&](TObject*) { ++boxClicks; };
  const TCheckBoxState cycle[] = {cbGrayed, cbChecked, cbUnchecked, cbGrayed};
  for (TCheckBoxState expected : cycle) {
    Driver.Click(box);
    EXPECT_EQ(box->State(), expected);
  }
  EXPECT_EQ(boxClicks, 4);
  box->SetChecked(false);  // the program's change raises OnClick too
  EXPECT_EQ(boxClicks, 5);
  box->SetAllowGrayed(false);
  EXPECT_TRUE(box->Focused());
  Driver.PressKey(VK_SPACE);  // the focus came with the clicks
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(boxClicks, 6);

  // Radio buttons of one parent exclude each other; those of another parent do not care.
  auto* group = Add<TGroupBox>(form, 10, 40, 200, 100);
  TRadioButton* radios[4];
  radios[0] = Add<TRadioButton>(form, 220, 40, 100, 17);
  radios[1] = Add<TRadioButton>(form, 220, 60, 100, 17);
  radios[2] = Add<TRadioButton>(group, 10, 20, 100, 17);
  radios[3] = Add<TRadioButton>(group, 10, 40, 100, 17);
  struct Case {
    int clicked;
    bool expected[4];
  };
  const Case cases[] = {
      {0, {true, false, false, false}}, {2, {true, false, true, false}}, {1, {false, true, true, false}},
      {3, {false, true, false, true}},  {3, {false, true, false, true}},  // clicking a checked one keeps it
                                                                          // checked
  };
  for (const Case& c : cases) {
    Driver.Click(radios[c.clicked]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(radios[i]->Checked(), c.expected[i]) << c.clicked << " " << i;
  }

  // A radio group: one button per item, in columns; ItemIndex is the checked one.
  auto* radioGroup = Add<TRadioGroup>(form, 10, 150, 200, 100);
  radioGroup->SetColumns(2);
  radioGroup->Items().SetText("a\r\nb\r\nc");
  int groupClicks = 0;
  radioGroup->OnClick = [&](TObject*) { ++groupClicks; };
  ASSERT_NE(radioGroup->Buttons(2), nullptr);
  EXPECT_EQ(radioGroup->Buttons(0)->Left(), radioGroup->Buttons(1)->Left());
  EXPECT_GT(radioGroup->Buttons(2)->Left(), radioGroup->Buttons(0)->Left());
  Driver.Click(radioGroup->Buttons(1));
  EXPECT_EQ(radioGroup->ItemIndex(), 1);
  EXPECT_EQ(groupClicks, 1);
  radioGroup->SetItemIndex(2);
  EXPECT_TRUE(radioGroup->Buttons(2)->Checked());
  EXPECT_FALSE(radioGroup->Buttons(1)->Checked());
}

TEST_F(StdCtrls, AnArrowInARadioGroupChoosesTheButtonItMovesTo) {
  TForm* form = MakeForm();
  auto* edit = Add<TEdit>(form, 10, 10, 100, 21);
  auto* group = Add<TGroupBox>(form, 10, 40, 200, 100);
  TRadioButton* radios[3];
  int clicks[3] = {};
  for (int i = 0; i < 3; ++i) {
    radios[i] = Add<TRadioButton>(group, 10, 20 + 20 * i, 100, 17);
    radios[i]->OnClick = [&clicks, i](TObject*) { ++clicks[i]; };
  }
  auto* button = Add<TButton>(form, 10, 150, 75, 25);
  radios[0]->SetChecked(true);
  clicks[0] = 0;
  edit->SetFocus();
  Driver.PressKey(VK_TAB);
  ASSERT_TRUE(radios[0]->Focused());
  // Round the group, never out of it.
  const struct {
    std::uint16_t key;
    int chosen;
  } steps[] = {{VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_LEFT, 1}};
  int expectedClicks[3] = {};
  for (const auto& step : steps) {
    Driver.PressKey(step.key);
    ++expectedClicks[step.chosen];
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(radios[i]->Focused(), i == step.chosen) << step.key << " " << i;
      EXPECT_EQ(radios[i]->Checked(), i == step.chosen) << step.key << " " << i;
      EXPECT_EQ(clicks[i], expectedClicks[i]) << step.key << " " << i;
    }
  }
  EXPECT_FALSE(button->Focused());

  // A radio group's item follows its buttons.
  auto* radioGroup = Add<TRadioGroup>(form, 220, 40, 150, 100);
  radioGroup->Items().SetText("a\r\nb\r\nc");
  radioGroup->SetItemIndex(2);
  int groupClicks = 0;
  radioGroup->OnClick = [&](TObject*) { ++groupClicks; };
  radioGroup->Buttons(2)->SetFocus();
  Driver.PressKey(VK_DOWN);
  EXPECT_EQ(radioGroup->ItemIndex(), 0);
  EXPECT_TRUE(radioGroup->Buttons(0)->Focused());
  EXPECT_EQ(groupClicks, 1);
  // The group's keys are its own: the loose buttons keep their choice.
  EXPECT_TRUE(radios[1]->Checked());
}

TEST_F(StdCtrls, AControlReachedByTheKeysShowsItsFocusFrame) {
  // Only the mouse used so far: a window shown now shows no focus frames.
  TForm* first = MakeForm();
  Driver.Click(first, 5, 5);
  first->Hide();
  TForm* form = MakeForm();
  auto* button = Add<TButton>(form, 10, 10, 90, 25);
  auto* box = Add<TCheckBox>(form, 10, 50, 120, 20);
  box->SetCaption("Box");
  auto* combo = Add<TComboBox>(form, 10, 80, 120, 24);
  combo->SetStyle(csDropDownList);
  combo->Items().SetText("one\r\ntwo");
  combo->SetItemIndex(0);
  auto* radio = Add<TRadioButton>(form, 10, 120, 120, 20);
  radio->SetCaption("Radio");
  radio->SetChecked(true);
  auto* pages = Add<TPageControl>(form, 10, 150, 180, 80);
  for (const char* caption : {"First", "Second"}) {
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  auto* other = Add<TButton>(form, 200, 10, 90, 25);
  TWinControl* controls[] = {button, box, combo, radio, pages};
  Driver.ProcessMessages();
  // The controls without the focus.
  std::vector<std::vector<TColor>> plain;
  auto picture = [this](TWinControl* control) {
    TBitmap bitmap;
    Driver.WindowPicture(control, bitmap);
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Canvas().Pixels(x, y));
    return pixels;
  };
  other->SetFocus();
  for (TWinControl* control : controls) plain.push_back(picture(control));
  ASSERT_FALSE(plain[0].empty());
  // A click focuses the button without a frame.
  Driver.Click(button);
  Driver.MouseMove(form, 300, 250);  // away from the button
  ASSERT_TRUE(button->Focused());
  EXPECT_EQ(picture(button), plain[0]);
  // From the keys on, the control with the focus shows it.
  other->SetFocus();
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    Driver.PressKey(VK_TAB);
    ASSERT_TRUE(controls[i]->Focused()) << i;
    EXPECT_NE(picture(controls[i]), plain[i]) << controls[i]->ClassName();
  }
}

// A single-line field (an edit, the field of a combo box) that gets the focus by any way but a click has
// its whole text selected, so that what is typed replaces it: Tab, an accelerator, its dialog shown
// again, the program putting the focus back on it after a message. A click places the caret; the focus
// that comes back when a dialog over the form closes leaves the text as it was.
TEST_F(StdCtrls, AFieldEnteredByAnyWayButAClickHasItsWholeTextSelected) {
  TForm* dialog = MakeForm();
  auto* label = Add<TLabel>(dialog, 10, 12, 60, 17);
  label->SetCaption("&Name");
  auto* field = Add<TEdit>(dialog, 80, 10, 120, 21);
  label->SetFocusControl(field);
  auto* combo = Add<TComboBox>(dialog, 80, 40, 120, 24);
  combo->SetStyle(csDropDown);
  combo->Items().SetText("1\r\n2");
  auto* button = Add<TButton>(dialog, 80, 80, 75, 25);
  // A box with an OK button, and a second dialog closed by Esc.
  auto boxWith = [this](int result) {
    TForm* box = CreateForm<TForm>(nullptr);
    box->SetBounds(150, 150, 200, 100);
    auto* close = Add<TButton>(box, 10, 10, 75, 25);
    close->SetDefault(true);
    close->SetCancel(true);
    close->SetModalResult(result);
    return box;
  };
  TForm* box = boxWith(mrOk);
  TForm* second = boxWith(mrCancel);
  // In either field, Return shows the box and then puts the focus back on the field, as the program does
  // after a validation error; Insert opens the second dialog.
  for (TWinControl* control : {static_cast<TWinControl*>(field), static_cast<TWinControl*>(combo)}) {
    control->OnKeyDown = [&, control](TObject*, std::uint16_t& key, TShiftState) {
      if (key != VK_RETURN && key != VK_INSERT) return;
      const bool fault = key == VK_RETURN;
      key = 0;
      Driver.AnswerNextModal([&](TCustomForm*) { Driver.PressKey(fault ? VK_RETURN : VK_ESCAPE); });
      (fault ? box : second)->ShowModal();
      if (fault) dialog->FocusControl(control);
    };
  }
  // A click at the end of the control's text, then the key (if any); a click, then the dialog hidden
  // and shown again.
  auto clickThen = [&](TWinControl* control, std::uint16_t key, TShiftState shift = {}) {
    Driver.Click(control, control->ClientWidth() - 30, 8);
    if (key) Driver.PressKey(key, shift);
  };
  auto showAgain = [&](TWinControl* control) {
    clickThen(control, 0);
    dialog->Hide();
    dialog->Show();
  };

  struct TCase {
    const char* Name;
    TWinControl* Field;
    std::function<void()> Arrive;
    const char* Text;  // after "5" is typed
  };
  const TCase cases[] = {
      {"Tab", field, [&] { clickThen(button, VK_TAB); }, "5"},
      {"Tab", combo, [&] { clickThen(field, VK_TAB); }, "5"},
      {"accelerator", field, [&] { clickThen(button, 'N', {ssAlt}); }, "5"},
      {"after a message", field, [&] { clickThen(field, VK_RETURN); }, "5"},
      {"after a message", combo, [&] { clickThen(combo, VK_RETURN); }, "5"},
      {"shown again", field, [&] { showAgain(field); }, "5"},
      {"shown again", combo, [&] { showAgain(combo); }, "5"},
      {"a click", field, [&] { clickThen(field, 0); }, "125"},
      {"a click", combo, [&] { clickThen(combo, 0); }, "125"},
      {"back from a dialog", field, [&] { clickThen(field, VK_INSERT); }, "125"},
      {"back from a dialog", combo, [&] { clickThen(combo, VK_INSERT); }, "125"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + ", " + c.Field->ClassName());
    c.Field->SetText("12");
    c.Arrive();
    Driver.ProcessMessages();
    ASSERT_TRUE(c.Field->Focused());
    Driver.TypeText("5");
    EXPECT_EQ(c.Field->Text(), c.Text);
  }
  box->Free();
  second->Free();
}

TEST_F(StdCtrls, APageControlAsksBeforeTurningAPage) {
  TForm* form = MakeForm();
  auto* pages = Add<TPageControl>(form, 10, 10, 300, 200);
  TTabSheet* sheets[3];
  const char* captions[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    sheets[i] = new TTabSheet(form);
    sheets[i]->SetPageControl(pages);
    sheets[i]->SetCaption(captions[i]);
  }
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  bool allow = true;
  std::vector<std::string> events;
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    events.push_back("changing " + pages->ActivePage()->Caption());
    allowChange = allow;
  };
  pages->OnChange = [&](TObject*) { events.push_back("change " + pages->ActivePage()->Caption()); };
  struct Case {
    int tab;
    bool allow;
    TTabSheet* expected;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {1, true, sheets[1], {"changing First", "change Second"}},
      {2, false, sheets[1], {"changing Second"}},
      {0, true, sheets[0], {"changing Second", "change First"}},
  };
  for (const Case& c : cases) {
    events.clear();
    allow = c.allow;
    const TRect tab = pages->TabRect(c.tab);
    ASSERT_FALSE(tab.IsEmpty());
    Driver.Click(pages, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    EXPECT_EQ(pages->ActivePage(), c.expected) << c.tab;
    EXPECT_EQ(events, c.events) << c.tab;
    for (TTabSheet* sheet : sheets) EXPECT_EQ(sheet->Visible(), sheet == c.expected);
  }
  // Ctrl+Tab turns the pages while the focus is on the page control or inside it.
  auto* field = Add<TEdit>(sheets[0], 0, 0, 50, 21);
  field->SetFocus();
  events.clear();
  allow = true;
  Driver.PressKey(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  // The focus left the hidden page; the new one has nothing to focus: the tabs have it.
  EXPECT_EQ(FindControl(GetFocus()), pages);
  Driver.PressKey(VK_TAB, TShiftState{ssCtrl, ssShift});
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(events,
            (std::vector<std::string>{"changing First", "change Second", "changing Second", "change First"}));
  // The program's choice asks nothing; a hidden tab leaves the row of tabs.
  events.clear();
  pages->SetActivePage(sheets[2]);
  EXPECT_TRUE(events.empty());
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  EXPECT_EQ(pages->FindNextPage(sheets[0], true, true), sheets[2]);
  // A sheet's children are laid out inside the page, below the tabs.
  auto* inner = Add<TEdit>(sheets[2], 0, 0, 50, 21);
  EXPECT_GT(inner->ClientOrigin().Y, pages->ClientOrigin().Y + pages->TabRect(0).Bottom - 1);
}

TEST_F(StdCtrls, ASplitterResizesTheControlBeforeIt) {
  TForm* form = MakeForm();
  auto* left = Add<TPanel>(form, 0, 0, 100, 300);
  left->SetAlign(alLeft);
  auto* splitter = Add<TSplitter>(form, 100, 0, 3, 300);
  splitter->SetAlign(alLeft);
  splitter->SetResizeStyle(rsUpdate);
  splitter->SetMinSize(30);
  auto* rest = Add<TPanel>(form, 103, 0, 10, 10);
  rest->SetAlign(alClient);
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  EXPECT_EQ(splitter->ResizeControl(), left);
  struct Case {
    int dx;
    int expected;  // width of the left panel
  };
  const Case cases[] = {{50, 150}, {-100, 50}, {-200, 30}, {500, 367}};
  for (const Case& c : cases) {
    const int x = splitter->Width() / 2;
    Driver.Drag(splitter, TPoint{x, 100}, TPoint{x + c.dx, 100});
    EXPECT_EQ(left->Width(), c.expected) << c.dx;
    EXPECT_EQ(splitter->Left(), c.expected);
    EXPECT_EQ(rest->Left(), c.expected + 3);
  }
  EXPECT_EQ(moved, 4);
}

TEST_F(StdCtrls, TimersTickOnTheTestClock) {
  TForm* form = MakeForm();
  auto* timer = new TTimer(form);
  timer->SetInterval(50);
  std::vector<std::uint32_t> ticks;
  const std::uint32_t start = GetTickCount();
  timer->OnTimer = [&](TObject*) { ticks.push_back(GetTickCount() - start); };
  Driver.AdvanceTime(175);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{50, 100, 150}));
  // Setting the interval starts the period again; a disabled timer is silent.
  timer->SetInterval(80);
  Driver.AdvanceTime(100);
  EXPECT_EQ(ticks.back(), 255u);
  timer->SetEnabled(false);
  Driver.AdvanceTime(400);
  EXPECT_EQ(ticks.size(), 4u);
  timer->SetEnabled(true);
  Driver.AdvanceTime(80);
  EXPECT_EQ(ticks.back(), 755u);
  timer->Free();
  Driver.AdvanceTime(400);
  EXPECT_EQ(ticks.size(), 5u);
}

TEST_F(StdCtrls, SpinEditsKeepTheirValuesInTheirLimits) {
  TForm* form = MakeForm();
  auto* spin = Add<TSpinEdit>(form, 10, 10, 80, 22);
  spin->SetMinValue(1);
  spin->SetMaxValue(10);
  spin->SetIncrement(3);
  int changes = 0;
  spin->OnChange = [&](TObject*) { ++changes; };
  struct Case {
    int set;
    std::uint16_t key;  // pressed afterwards (0: none)
    int expected;
  };
  const Case cases[] = {{5, 0, 5}, {50, 0, 10}, {-3, 0, 1}, {4, VK_UP, 7}, {9, VK_UP, 10}, {3, VK_DOWN, 1}};
  spin->SetFocus();
  for (const Case& c : cases) {
    spin->SetValue(c.set);
    if (c.key) Driver.PressKey(c.key);
    EXPECT_EQ(spin->Value(), c.expected) << c.set;
    EXPECT_EQ(spin->Text(), std::to_string(c.expected));
  }
  EXPECT_GT(changes, 0);
}

TEST_F(StdCtrls, EditMasksTranslateAndShapeTheText) {
  struct Case {
    std::string mask;
    std::string toolkit;
  };
  const Case cases[] = {
      {"!99/99/0000;1;_", "00/00/9999;_"},  // the toolkit's required digit is 9, its optional one 0
      {">LL-000;0;*", ">AA-999;*"},
      {"\\(999\\) 000;1; ", "(000) 999; "},
      {"aaa", "nnn;_"},
      {"cC#", "xX#;_"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskToToolkit(c.mask), c.toolkit) << c.mask;

  TForm* form = MakeForm();
  auto* edit = Add<TMaskEdit>(form, 10, 10, 120, 21);
  edit->SetEditMask("00-00;1;_");
  edit->SetFocus();
  edit->SetSelStart(0);
  Driver.TypeText("123");
  EXPECT_EQ(edit->EditText(), "12-3_");
  EXPECT_EQ(edit->Text(), "12-3");
  edit->SetEditMask("00-00;0;_");
  edit->SetText("1234");
  EXPECT_EQ(edit->Text(), "1234");
  EXPECT_EQ(edit->EditText(), "12-34");
}

TEST_F(StdCtrls, LabelsAndMemosLayTheirTextOut) {
  TForm* form = MakeForm();
  // An auto-sized label takes its text's size; its accelerator focuses its control.
  auto* edit = Add<TEdit>(form, 100, 100, 80, 21);
  auto* label = Add<TLabel>(form, 10, 10, 5, 5);
  label->SetAutoSize(true);
  label->SetCaption("&Name:");
  label->SetFocusControl(edit);
  TBitmap probe(1, 1);
  probe.Canvas().Font().Assign(&label->Font());
  EXPECT_EQ(label->Width(), probe.Canvas().TextWidth("Name:"));
  EXPECT_EQ(label->Height(), probe.Canvas().TextHeight("Name:"));
  Driver.PressKey('N', TShiftState{ssAlt});
  EXPECT_TRUE(edit->Focused());

  // A memo's text joins its lines with CR LF.
  auto* memo = Add<TMemo>(form, 10, 150, 150, 80);
  memo->Lines().Add("one");
  memo->Lines().Add("two");
  EXPECT_EQ(memo->Text(), "one\r\ntwo");
  memo->SetText("a\r\nb\r\nc");
  EXPECT_EQ(memo->Lines().Count(), 3);
  EXPECT_EQ(memo->Lines().Strings(2), "c");
}

// Alt and a label's underlined letter focus its control in every alphabet, whichever layout the
// keyboard has: the letter's own key types it on one layout and another letter on the other.
TEST_F(StdCtrls, ALabelsAcceleratorIsItsLettersKeyOnLatinAndCyrillicLayouts) {
  for (const auto& c : curvella::test::kAcceleratorCases) {
    TForm* form = MakeForm();
    auto* other = Add<TEdit>(form, 100, 10, 80, 21);
    auto* edit = Add<TEdit>(form, 100, 100, 80, 21);
    auto* label = Add<TLabel>(form, 10, 100, 5, 5);
    label->SetCaption(c.Caption);
    label->SetFocusControl(edit);
    other->SetFocus();
    Driver.SetKeyboardLayout(c.Layout);
    Driver.PressKey(c.Key, TShiftState{ssAlt});
    EXPECT_EQ(edit->Focused(), c.Chosen) << c.Caption << " " << c.Key;
    Driver.SetKeyboardLayout(TKeyboardLayout::Us);
    form->Free();
  }
}

TEST_F(StdCtrls, ImagesShowTheSystemIconsOfMessages) {
  TForm* form = MakeForm();
  const int icons[] = {IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION};
  std::vector<std::vector<TColor>> seen;
  for (int icon : icons) {
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(10 + 40 * static_cast<int>(seen.size()), 10, 32, 32);
    ASSERT_TRUE(LoadSystemIcon(image->Picture().Bitmap(), icon));
    EXPECT_EQ(image->Picture().Width(), 32);
    std::vector<TColor> pixels;
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        pixels.push_back(Driver.Pixel(image, x, y));
        if (pixels.back() != ColorToRGB(clBtnFace)) ++drawn;
      }
    EXPECT_GT(drawn, 100) << icon;  // the image shows the icon
    for (const auto& other : seen) EXPECT_NE(pixels, other) << icon;
    seen.push_back(pixels);
  }
  TBitmap bitmap;
  EXPECT_FALSE(LoadSystemIcon(bitmap, 1));
}

TEST_F(StdCtrls, CheckListBoxesToggleTheCheckUnderTheMouse) {
  TForm* form = MakeForm();
  auto* list = Add<TCheckListBox>(form, 10, 10, 150, 100);
  list->Items().SetText("x\r\ny\r\nz");
  list->SetItemEnabled(2, false);
  std::vector<std::string> events;
  list->OnClickCheck = [&](TObject*) { events.push_back("check"); };
  struct Case {
    int item;
    bool onBox;  // the click is on the check box, not the text
    bool expected[3];
  };
  const Case cases[] = {
      {0, true, {true, false, false}}, {1, false, {true, false, false}}, {1, true, {true, true, false}},
      {0, true, {false, true, false}}, {2, true, {false, true, false}},  // a disabled item keeps its check
  };
  for (const Case& c : cases) {
    const TRect rect = list->ItemRect(c.item);
    const int x = c.onBox ? rect.Left + 8 : rect.Left + 60;
    Driver.Click(list, x, (rect.Top + rect.Bottom) / 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->Checked(i), c.expected[i]) << c.item << " " << i;
  }
  EXPECT_EQ(events.size(), 3u);
  list->SetState(1, cbGrayed);
  EXPECT_EQ(list->State(1), cbGrayed);
  EXPECT_FALSE(list->Checked(1));
}

}  // namespace

namespace {

TEST_F(StdCtrls, TheDriverAnswersCommonDialogsAndAnUnansweredOneIsAnErrorShownByTheLoop) {
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  auto* dialog = new TSaveDialog(form);
  dialog->SetDefaultExt("txt");
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 75, 25);
  std::vector<std::string> chosen;
  button->OnClick = [&](TObject*) {
    if (dialog->Execute()) chosen.push_back(dialog->FileName());
  };
  struct Case {
    bool answered;
    bool ok;
    std::vector<std::string> chosen;
    std::size_t boxes;  // message boxes shown so far
  };
  const std::string file = "/tmp/curvella-driver-answer";
  const Case cases[] = {
      {true, true, {file + ".txt"}, 0},
      {true, false, {file + ".txt"}, 0},
      {false, false, {file + ".txt"}, 1},  // the exception of the click is shown and the loop goes on
      {true, true, {file + ".txt", file + ".txt"}, 1},
  };
  for (const Case& c : cases) {
    if (c.answered) {
      Driver.AnswerNextCommonDialog([&, ok = c.ok](TCommonDialogData& data) {
        EXPECT_EQ(data.Kind, cdSave);
        data.FileName = file;
        return ok;
      });
    }
    Driver.Click(button);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(Driver.MessageBoxes().size(), c.boxes);
    EXPECT_EQ(Driver.PendingCommonDialogAnswers(), 0);
  }
  EXPECT_NE(Driver.MessageBoxes().back().find("common dialog"), std::string::npos);
}

}  // namespace
