// Glyph tool buttons: groups, the release sequence of the table buttons, hot tracking and its end,
// drop-down menus and the presses that close them, the disabled look, and buttons freed while busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/StripBars.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/common/AcceleratorCases.h"
#include "tests/controls/ControlsSupport.h"

namespace {

using curvella::test::TRecordingMenu;

// A 16 x 16 glyph on olive: a square of the colour from (4, 4) to (11, 11).
std::unique_ptr<TBitmap> SquareGlyph(TColor colour) {
  auto bitmap = std::make_unique<TBitmap>(16, 16);
  bitmap->Canvas().Brush().SetColor(clOlive);
  bitmap->Canvas().FillRect(TRect{0, 0, 16, 16});
  bitmap->Canvas().Brush().SetColor(colour);
  bitmap->Canvas().FillRect(TRect{4, 4, 12, 12});
  return bitmap;
}

class StripButtons : public ::testing::Test {
 protected:
  StripButtons() {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 120);
    Form->SetColor(clBtnFace);
  }

  // A table tool button of the graph properties dialog: 46 x 45, glyph above the caption, group 1,
  // all up allowed.
  TStripButton* TableButton(int left, const std::string& caption) {
    auto* button = new TStripButton(Form);
    button->SetParent(Form);
    button->SetBounds(left, 10, 46, 45);
    button->SetLayout(blGlyphTop);
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->SetCaption(caption);
    return button;
  }

  void Show() {
    Form->Show();
    Driver.SetApplicationActive(true);
    Driver.ProcessMessages();
  }

  TPoint Centre(TControl* control) { return TPoint{control->Width() / 2, control->Height() / 2}; }

  TTestDriver Driver;
  TForm* Form;
};

TEST_F(StripButtons, GroupsKeepOneButtonDown) {
  struct TCase {
    bool allowAllUp;
    std::vector<int> clicks;
    std::vector<bool> down;  // of the three buttons afterwards
  };
  const TCase cases[] = {
      {true, {0}, {true, false, false}},        {true, {0, 1}, {false, true, false}},
      {true, {0, 1, 1}, {false, false, false}},  // a click on the down button raises it
      {false, {0, 1, 1}, {false, true, false}},  // ...unless all up is not allowed
      {false, {2, 2, 0}, {true, false, false}},
  };
  for (const TCase& c : cases) {
    std::vector<TStripButton*> buttons;
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(TableButton(10 + 50 * i, "B" + std::to_string(i)));
      buttons.back()->SetAllowAllUp(c.allowAllUp);
    }
    Show();
    for (int index : c.clicks) Driver.Click(buttons[static_cast<std::size_t>(index)]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->Down(), c.down[i]) << i;
    for (TStripButton* button : buttons) button->Free();
  }
}

TEST_F(StripButtons, TheReleaseSequenceShowsAPressedButtonUpAndLeavesTheOthers) {
  TStripButton* sort = TableButton(10, "Sort");
  TStripButton* fill = TableButton(60, "Fill");
  TStripButton* info = TableButton(110, "Info");
  Show();
  Driver.Click(fill);
  ASSERT_TRUE(fill->Down());
  // Another button of the group is shown released first: the one that is down stays down.
  sort->SetGroupIndex(5);
  sort->SetDown(true);
  sort->SetGroupIndex(0);
  sort->SetDown(false);
  EXPECT_FALSE(sort->Down());
  EXPECT_EQ(sort->GroupIndex(), 0);
  EXPECT_TRUE(fill->Down());
  // The pressed button itself.
  fill->SetGroupIndex(5);
  fill->SetDown(true);
  fill->SetGroupIndex(0);
  fill->SetDown(false);
  fill->Repaint();
  EXPECT_FALSE(fill->Down());
  EXPECT_EQ(fill->State(), bsUp);
  EXPECT_FALSE(info->Down());
  // Drawn up: no dither pattern of a down button behind its caption.
  Driver.MouseMoveAt(TPoint{0, 0});
  Driver.ProcessMessages();
  EXPECT_EQ(Driver.Pixel(fill, 3, 3), ColorToRGB(clBtnFace));
  EXPECT_EQ(Driver.Pixel(fill, 4, 3), ColorToRGB(clBtnFace));
  // A button out of every group is never down.
  fill->SetDown(true);
  EXPECT_FALSE(fill->Down());
}

TEST_F(StripButtons, HotTrackingEndsOffTheButtonOnTheTimerAndOnDeactivation) {
  TStripButton* button = TableButton(10, "Copy");
  int entered = 0, exited = 0;
  button->OnMouseEnter = [&entered](TObject*) { ++entered; };
  button->OnMouseExit = [&exited](TObject*) { ++exited; };
  // A panel that covers the button's right part.
  auto* cover = new TPanel(Form);
  cover->SetParent(Form);
  cover->SetBounds(40, 10, 40, 45);
  Show();

  Driver.MouseMove(button, 10, 20);
  EXPECT_TRUE(button->MouseInControl());
  EXPECT_EQ(TStripButton::TimerOwner(), button);
  EXPECT_EQ(button->State(), bsMouseIn);
  // Onto the control that covers it: within one tick of the timer the button is no longer hot.
  Driver.MouseMove(cover, 5, 20);
  Driver.AdvanceTime(125);
  EXPECT_FALSE(button->MouseInControl());
  EXPECT_EQ(TStripButton::TimerOwner(), nullptr);
  EXPECT_EQ(button->State(), bsUp);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(exited, 1);

  // The cursor leaving without any message to the button: the timer sees it.
  Driver.MouseMove(button, 10, 20);
  ASSERT_TRUE(button->MouseInControl());
  SetCursorPos(5, 5);
  Driver.AdvanceTime(124);
  EXPECT_TRUE(button->MouseInControl());
  Driver.AdvanceTime(1);
  EXPECT_FALSE(button->MouseInControl());

  // Another program activated: hot tracking ends at once.
  Driver.MouseMove(button, 10, 20);
  ASSERT_TRUE(button->MouseInControl());
  Driver.SetApplicationActive(false);
  EXPECT_FALSE(button->MouseInControl());
  EXPECT_EQ(TStripButton::TimerOwner(), nullptr);
  EXPECT_EQ(exited, 3);
}

// Alt and a button's underlined letter click it in every alphabet, whichever layout the keyboard has,
// as they choose a label's control or a button of the dialogs.
TEST_F(StripButtons, AltAndTheUnderlinedLetterClickTheButtonOnLatinAndCyrillicLayouts) {
  for (const auto& c : curvella::test::kAcceleratorCases) {
    SCOPED_TRACE(c.Caption);
    TStripButton* button = TableButton(10, c.Caption);
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    Show();
    Driver.SetKeyboardLayout(c.Layout);
    Driver.PressKey(c.Key, TShiftState{ssAlt});
    Driver.ProcessMessages();
    Driver.SetKeyboardLayout(TKeyboardLayout::Us);
    EXPECT_EQ(clicks, c.Chosen ? 1 : 0) << c.Key;
    button->Free();
  }
}

TEST_F(StripButtons, ThePressThatClosesTheMenuDoesNotOpenItAgain) {
  TStripButton* sort = TableButton(10, "Sort");
  auto* menu = new TRecordingMenu(Form);
  menu->SetAlignment(paCenter);
  sort->SetDropdownMenu(menu);
  auto* other = new TPanel(Form);
  other->SetParent(Form);
  other->SetBounds(150, 10, 60, 45);
  int otherPresses = 0;
  other->OnMouseDown = [&otherPresses](TObject*, TMouseButton, TShiftState, int, int) { ++otherPresses; };
  int clicks = 0;
  sort->OnClick = [&clicks](TObject*) { ++clicks; };
  Show();

  // While the menu is open the user presses on the button (which closes the menu) and, after it,
  // on another control.
  menu->WhileOpen = [&] {
    PostMessage(Form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 20));
    PostMessage(Form->Handle(), WM_LBUTTONUP, 0, MakeLParam(20, 20));
    PostMessage(other->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    PostMessage(other->Handle(), WM_LBUTTONUP, 0, MakeLParam(5, 5));
  };
  Driver.MouseDown(sort, mbLeft, 20, 20);
  ASSERT_EQ(menu->Shown.size(), 1u);
  // Below the button, aligned at its left, dropped from the button; the alignment comes back.
  EXPECT_EQ(menu->Shown[0].At, Driver.ScreenPoint(sort, 0, 45));
  EXPECT_EQ(int(menu->Shown[0].Alignment), int(paLeft));
  EXPECT_EQ(menu->Shown[0].Component, sort);
  EXPECT_EQ(menu->Alignment(), paCenter);
  menu->WhileOpen = nullptr;
  Driver.MouseUp(sort, mbLeft, 20, 20);
  Driver.ProcessMessages();
  EXPECT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(otherPresses, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(sort->InClick());
  // Up again, and hot, as the mouse stayed on it.
  EXPECT_EQ(sort->State(), bsMouseIn);

  // A combo button drops the menu only from its arrow part; the rest clicks.
  sort->SetDropdownCombo(true);
  EXPECT_EQ(sort->Width(), 57);
  Driver.Click(sort, 20, 20);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(menu->Shown.size(), 1u);
  Driver.Click(sort, 50, 20);
  EXPECT_EQ(menu->Shown.size(), 2u);
  EXPECT_EQ(clicks, 1);
  // A menu that goes leaves no reference behind.
  menu->Free();
  EXPECT_EQ(sort->DropdownMenu(), nullptr);
}

TEST_F(StripButtons, ADisabledButtonDrawsItsEmbossedGlyphAndCaption) {
  TStripButton* enabled = TableButton(10, "");
  TStripButton* disabled = TableButton(60, "Fill");
  TStripButton* plain = TableButton(110, "Fill");
  const auto glyph = SquareGlyph(clRed);
  for (TStripButton* button : {enabled, disabled, plain}) button->SetGlyph(glyph.get());
  disabled->SetEnabled(false);
  Show();
  Driver.MouseMoveAt(TPoint{0, 0});
  Driver.ProcessMessages();
  const auto bounds = [this](TStripButton* button, TColor colour) {
    TRect box{button->Width(), button->Height(), 0, 0};
    for (int y = 0; y < button->Height(); ++y)
      for (int x = 0; x < button->Width(); ++x)
        if (Driver.Pixel(button, x, y) == colour) {
          box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                      std::max(box.Bottom, y + 1)};
        }
    return box;
  };
  const TColor shadow = ColorToRGB(clBtnShadow);
  const TColor highlight = ColorToRGB(clBtnHighlight);
  // Without a caption the glyph lies in the middle of the client (1, 1, 45, 44): its cell at 15, the
  // square 4 pixels further.
  const TRect red = bounds(enabled, clRed);
  EXPECT_EQ(red, (TRect{19, 19, 27, 27}));
  // The enabled button with a caption shows its red square at the same columns.
  const TRect plainRed = bounds(plain, clRed);
  // Disabled: no red; the square in shadow, stretched by the spare pixel (its cell of 16 becomes 17
  // pixels, the square moving one pixel on), and highlight below and right of it.
  EXPECT_EQ(bounds(disabled, clRed), (TRect{46, 45, 0, 0}));
  const TRect dark = bounds(disabled, shadow);
  EXPECT_EQ(dark.Left, plainRed.Left + 1);
  EXPECT_EQ(dark.Top, plainRed.Top + 1);
  EXPECT_EQ(Driver.Pixel(disabled, dark.Left + 8, dark.Top + 8), highlight);
  EXPECT_EQ(Driver.Pixel(disabled, dark.Left + 4, dark.Top + 4), shadow);
  // The caption in highlight and shadow: ink there, but nothing darker than the shadow colour, where
  // the enabled caption is drawn in black.
  const auto darkest = [this](TStripButton* button, int top) {
    int value = 255;
    for (int y = top; y < button->Height(); ++y)
      for (int x = 0; x < button->Width(); ++x) value = std::min(value, Driver.Pixel(button, x, y) & 0xFF);
    return value;
  };
  EXPECT_LT(darkest(plain, plainRed.Bottom + 2), 100);
  EXPECT_LT(darkest(disabled, plainRed.Bottom + 2), ColorToRGB(clBtnFace) & 0xFF);
  EXPECT_GE(darkest(disabled, plainRed.Bottom + 2), shadow & 0xFF);
}

TEST_F(StripButtons, AButtonFreedWhileHeldLetsGoOfTheCaptureAndTheTimer) {
  TStripButton* button = TableButton(10, "Cut");
  Show();
  Driver.MouseMove(button, 10, 10);
  Driver.MouseDown(button, mbLeft, 10, 10);
  ASSERT_NE(GetCapture(), 0);
  ASSERT_EQ(TStripButton::TimerOwner(), button);
  button->Free();
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(TStripButton::TimerOwner(), nullptr);
  Driver.AdvanceTime(500);  // no tick reaches the freed button
  Driver.MouseUpAt(TPoint{110, 110}, mbLeft);
}

}  // namespace

namespace {

// Glyphs of the table tool buttons, drawn here: a sheet with a red cross, a sheet with a green plus,
// blue bars of falling lengths and a sheet half filled with yellow.
std::unique_ptr<TBitmap> TableGlyph(int kind) {
  auto bitmap = std::make_unique<TBitmap>(16, 16);
  TCanvas& c = bitmap->Canvas();
  c.Brush().SetColor(clOlive);
  c.FillRect(TRect{0, 0, 16, 16});
  const auto sheet = [&c] {
    c.Brush().SetColor(clBlack);
    c.FillRect(TRect{2, 1, 13, 15});
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{3, 2, 12, 14});
  };
  switch (kind) {
    case 0:
      sheet();
      for (int i = 0; i < 7; ++i) {
        c.SetPixels(4 + i, 4 + i, clRed);
        c.SetPixels(10 - i, 4 + i, clRed);
      }
      break;
    case 1:
      sheet();
      c.Brush().SetColor(clGreen);
      c.FillRect(TRect{7, 4, 9, 12});
      c.FillRect(TRect{4, 7, 12, 9});
      break;
    case 2:
      c.Brush().SetColor(clBlue);
      for (int i = 0; i < 4; ++i) c.FillRect(TRect{2, 2 + 3 * i, 14 - 3 * i, 4 + 3 * i});
      break;
    default:
      sheet();
      c.Brush().SetColor(clYellow);
      c.FillRect(TRect{3, 8, 12, 14});
      break;
  }
  return bitmap;
}

TEST_F(StripButtons, PictureOfAGroupOfTableButtons) {
  const char* captions[] = {"Delete", "Insert", "Sort", "Fill"};
  std::vector<TStripButton*> buttons;
  std::vector<std::unique_ptr<TBitmap>> glyphs;
  for (int i = 0; i < 4; ++i) {
    buttons.push_back(TableButton(10 + 50 * i, captions[i]));
    glyphs.push_back(TableGlyph(i));
    buttons.back()->SetGlyph(glyphs.back().get());
  }
  auto* menu = new TRecordingMenu(Form);
  buttons[2]->SetDropdownMenu(menu);
  buttons[3]->SetEnabled(false);
  Show();
  buttons[2]->SetDown(true);             // down in its group
  Driver.MouseMove(buttons[1], 20, 20);  // hot
  Driver.ProcessMessages();
  const curvella::test::TPicture picture = curvella::test::WindowPicture(Driver, Form, TRect{0, 0, 220, 65});
  curvella::test::ExpectReferencePicture(picture, "strip-buttons.png", 0.01);

  const TColor face = ColorToRGB(clBtnFace);
  const TColor shadow = ColorToRGB(clBtnShadow);
  const TColor highlight = ColorToRGB(clBtnHighlight);
  const auto at = [&picture](int button, int x, int y) { return picture.At(10 + 50 * button + x, 10 + y); };
  // Up and flat: no edge. Hot: a raised line, light at the top, dark at the bottom.
  EXPECT_EQ(at(0, 20, 0), face);
  EXPECT_EQ(at(1, 20, 0), highlight);
  EXPECT_EQ(at(1, 20, 44), shadow);
  // Down: a sunken line, and behind the glyph and caption the pattern of face and highlight, a pixel
  // in highlight wherever x and y have the same parity.
  EXPECT_EQ(at(2, 20, 0), shadow);
  EXPECT_EQ(at(2, 20, 44), highlight);
  EXPECT_EQ(at(2, 2, 2), highlight);
  EXPECT_EQ(at(2, 3, 2), face);
  EXPECT_EQ(at(2, 3, 3), highlight);
  // The glyphs: the blue bars moved one pixel right and down in the pressed button; the disabled
  // one without its yellow.
  bool blue = false, yellow = false;
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 46; ++x) {
      blue = blue || at(2, x, y) == clBlue;
      yellow = yellow || at(3, x, y) == clYellow;
    }
  EXPECT_TRUE(blue);
  EXPECT_FALSE(yellow);
  // The cross of Delete: the glyph above the caption in the client (1, 1, 45, 44), centred across,
  // the two with 4 pixels between them centred along.
  TBitmap measure(1, 1);
  measure.Canvas().Font().Assign(&buttons[0]->Font());
  const int textHeight = measure.Canvas().TextHeight("Delete");
  const TPoint glyph{1 + (44 - 16 + 1) / 2, 1 + (43 - (16 + 4 + textHeight) + 1) / 2};
  EXPECT_EQ(at(0, glyph.X + 4, glyph.Y + 4), clRed);
  EXPECT_EQ(at(0, glyph.X + 3, glyph.Y + 4), clWhite);
}

}  // namespace
