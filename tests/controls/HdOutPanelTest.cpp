// The header family: the header bar's background, border, captions and image, its drop-down caption
// button with the mouse manager, hot buttons, and header panels folding into a header.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/HdOutPanel.h"
#include "controls/MouseManager.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/TestDriver.h"
#include "platform/WinApi.h"
#include "tests/controls/ControlsSupport.h"

namespace hd_out_panel_test {

int Red(TColor colour) {
  return colour & 0xFF;
}

class HeaderFamily : public ::testing::Test {
 protected:
  HeaderFamily() {
    Form = CreateForm<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 500, 300);
    Form->SetColor(clBtnFace);
  }
  // The document-properties dialog's header: 457 x 24, button shadow to button face, white bold
  // caption.
  THdOutHeader* PropsHeader(int width = 457) {
    auto* header = new THdOutHeader(Form);
    header->SetParent(Form);
    header->SetBounds(10, 10, width, 24);
    header->SetBackgroundMode(bkmGradientHorz);
    header->SetGradientBeginColor(clBtnShadow);
    header->SetGradientEndColor(clBtnFace);
    header->SetColor(clBtnShadow);
    header->SetBorderColor(clBtnShadow);
    header->Font().SetColor(clWhite);
    header->Font().SetStyle(fsBold);
    header->SetCaption("View");
    header->SetRightCaption("Axes");
    return header;
  }

  void Show() {
    Form->Show();
    Driver.SetApplicationActive(true);
    Driver.MouseMoveAt(TPoint{0, 0});
    Driver.ProcessMessages();
  }

  int TextWidth(const TFont& font, const std::string& text) {
    TBitmap bitmap(1, 1);
    bitmap.Canvas().Font().Assign(&font);
    return bitmap.Canvas().TextWidth(text);
  }

  curvella::test::TMouseManagerReset ManagerReset;
  TTestDriver Driver;
  TForm* Form;
};

TEST_F(HeaderFamily, TheGradientRunsInBandsUnderTheCaptions) {
  THdOutHeader* header = PropsHeader();
  Show();
  // Row 1 lies above the captions' text: button shadow (160) at the left, then bands of 457 div 81 + 1
  // = 6 pixels; the buttons paint nothing of their own over it.
  EXPECT_EQ(Driver.Pixel(header, 0, 1), ColorToRGB(clBtnShadow));
  for (int x = 1; x < 457; ++x)
    EXPECT_EQ(Driver.Pixel(header, x, 1) != Driver.Pixel(header, x - 1, 1), x % 6 == 0) << x;
  EXPECT_EQ(Red(Driver.Pixel(header, 456, 1)), 239);
  // The captions are there, in white on the left and black on the right.
  bool white = false, black = false;
  for (int x = 0; x < 60; ++x)
    for (int y = 5; y < 19; ++y) white = white || Driver.Pixel(header, x, y) == clWhite;
  for (int x = 400; x < 457; ++x)
    for (int y = 5; y < 19; ++y) black = black || Red(Driver.Pixel(header, x, y)) < 60;
  EXPECT_TRUE(white);
  EXPECT_TRUE(black);

  // The caption follows the header's font, the right caption keeps its own.
  header->Font().SetColor(clYellow);
  EXPECT_EQ(header->CaptionButton()->Font().Color(), clYellow);
  EXPECT_TRUE(header->CaptionButton()->ParentFont());
  EXPECT_NE(header->RightCaptionFont().Color(), clYellow);
  header->Font().SetColor(clWhite);

  // Equal colours: one band over the whole width; no gradient: the header's colour.
  header->SetGradientBeginColor(clTeal);
  header->SetGradientEndColor(clTeal);
  Driver.ProcessMessages();
  for (int x = 0; x < 457; x += 7) EXPECT_EQ(Driver.Pixel(header, x, 1), clTeal) << x;
  header->SetBackgroundMode(bkmNone);
  header->SetColor(clNavy);
  Driver.ProcessMessages();
  for (int x = 0; x < 457; x += 7) EXPECT_EQ(Driver.Pixel(header, x, 1), clNavy) << x;
}

TEST_F(HeaderFamily, TheBorderFramesTheButtons) {
  THdOutHeader* header = PropsHeader(200);
  header->SetBackgroundMode(bkmNone);
  header->SetBorderColor(clRed);
  header->SetBorderSideSize(1);
  Show();
  for (int x = 0; x < 200; ++x) {
    EXPECT_EQ(Driver.Pixel(header, x, 0), clRed) << x;
    EXPECT_EQ(Driver.Pixel(header, x, 23), clRed) << x;
  }
  for (int y = 0; y < 24; ++y) {
    EXPECT_EQ(Driver.Pixel(header, 0, y), clRed) << y;
    EXPECT_EQ(Driver.Pixel(header, 199, y), clRed) << y;
  }
  EXPECT_NE(Driver.Pixel(header, 1, 1), clRed);
  EXPECT_EQ(header->CaptionButton()->Top(), 1);
  EXPECT_EQ(header->CaptionButton()->Height(), 22);
  EXPECT_LE(header->RightCaptionButton()->Left() + header->RightCaptionButton()->Width(), 199);
  // Only the sides asked for.
  header->SetBorderSides(TBorderSides{bdTop, bdBottom});
  Driver.ProcessMessages();
  EXPECT_NE(Driver.Pixel(header, 0, 12), clRed);
  EXPECT_EQ(Driver.Pixel(header, 100, 0), clRed);
}

TEST_F(HeaderFamily, TheCaptionKeepsAHundredPixelsAndTheRightCaptionNeverGoesNegative) {
  const std::string longCaption = "Properties of the document view";
  struct TCase {
    int width;
    std::string caption;
    int rightWidth;  // -1: its preferred width, 8 + its text
  };
  const TCase cases[] = {
      {400, "View", -1},
      {300, longCaption, -1},
      {120, longCaption, 20},  // 100 for the caption, the rest for the right caption
      {60, longCaption, 0},    // narrower than 100: the right caption has no room, never less
  };
  for (const TCase& c : cases) {
    THdOutHeader* header = PropsHeader(c.width);
    header->SetCaption(c.caption);
    const int preferred = 8 + TextWidth(header->RightCaptionFont(), "Axes");
    const int right = c.rightWidth < 0 ? preferred : c.rightWidth;
    EXPECT_EQ(header->RightCaptionButton()->BoundsRect(), (TRect{c.width - right, 0, c.width, 24}))
        << c.width;
    EXPECT_EQ(header->CaptionButton()->BoundsRect(), (TRect{0, 0, c.width - right + 1, 24})) << c.width;
    header->Free();
  }
}

TEST_F(HeaderFamily, ALongCaptionEndsInAnEllipsis) {
  THdOutHeader* header = PropsHeader(120);
  header->SetBackgroundMode(bkmNone);
  header->SetCaption("Properties of the document view");
  Show();
  // The caption button (0 .. 101) keeps 4 pixels each side: the text has 93 pixels. In the pinned
  // bold font "Properties of th..." is 90 pixels wide and "Properties of the..." 96: the first is
  // drawn at (4, vertically centred).
  TBitmap expected(101, 24);
  TCanvas& canvas = expected.Canvas();
  canvas.Brush().SetColor(clBtnShadow);
  canvas.FillRect(TRect{0, 0, 101, 24});
  canvas.Font().Assign(&header->Font());
  canvas.SetBkMode(bkTransparent);
  canvas.TextOut(4, (24 - canvas.TextHeight("Ag")) / 2, "Properties of th...");
  int differing = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 100; ++x) differing += Driver.Pixel(header, x, y) != canvas.Pixels(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(HeaderFamily, TheImageMovesWithTheImageAlignment) {
  auto* imageList = new TImageList(Form);
  TImageList& images = *imageList;
  images.SetSize(16, 16);
  TBitmap image(16, 16);
  image.Canvas().Brush().SetColor(clFuchsia);
  image.Canvas().FillRect(TRect{0, 0, 16, 16});
  image.Canvas().Brush().SetColor(clRed);
  image.Canvas().FillRect(TRect{4, 4, 12, 12});
  images.AddMasked(image, clFuchsia);
  THdOutHeader* header = PropsHeader(300);
  header->SetBackgroundMode(bkmNone);
  header->SetImageList(&images);
  header->SetImageIndex(0);
  Show();
  // On the right: 4 pixels from the right edge, centred vertically (4 .. 20).
  EXPECT_EQ(Driver.Pixel(header, 300 - 4 - 8, 12), clRed);
  EXPECT_EQ(Driver.Pixel(header, 300 - 4 - 14, 12), ColorToRGB(clBtnShadow));  // transparent part
  header->SetImageAlignment(iaLeft);
  Driver.ProcessMessages();
  EXPECT_EQ(header->CaptionButton()->ImageList(), &images);
  EXPECT_EQ(header->RightCaptionButton()->ImageList(), nullptr);
  EXPECT_NE(Driver.Pixel(header, 300 - 4 - 8, 12), clRed);
  // On the left of the caption: 4 pixels in, inset one pixel at top and bottom (5 .. 21 high).
  EXPECT_EQ(Driver.Pixel(header, 4 + 8, 12), clRed);
  EXPECT_EQ(Driver.Pixel(header, 4 + 4, 12), clRed);
  EXPECT_EQ(Driver.Pixel(header, 4 + 3, 12), ColorToRGB(clBtnShadow));
  // A list that goes takes its image with it.
  header->CaptionButton()->Repaint();
  imageList->Free();
  EXPECT_EQ(header->ImageList(), nullptr);
}

TEST_F(HeaderFamily, ADownButtonComesUpOnPressesElsewhereAndOnDeactivation) {
  auto* button = new THdHeaderButton(Form);
  button->SetParent(Form);
  button->SetBounds(10, 10, 150, 24);
  button->SetCaption("Graph list");
  button->SetButtonInCaption(true);
  button->SetTrackMouse(true);
  int clicks = 0;
  button->OnButtonClick = [&clicks](TObject*) { ++clicks; };
  Show();
  TMouseManager& manager = TMouseManager::Instance();

  button->SetButtonDown(true);
  EXPECT_TRUE(manager.IsRegistered(button));
  EXPECT_EQ(clicks, 1);
  Driver.Click(Form, 300, 200);
  EXPECT_FALSE(button->ButtonDown());
  EXPECT_FALSE(manager.IsRegistered(button));
  EXPECT_EQ(clicks, 2);

  // The drop-down button's own press toggles it without the manager closing it first.
  int asked = 0;
  button->OnTrackMouse = [&asked](TObject*, bool&) { ++asked; };
  button->SetButtonDown(true);
  const TRect drop = button->ButtonRect();
  ASSERT_FALSE(drop.IsEmpty());
  Driver.MouseDown(button, mbLeft, drop.Left + 3, drop.Top + 3);
  Driver.MouseUp(button, mbLeft, drop.Left + 3, drop.Top + 3);
  EXPECT_FALSE(button->ButtonDown());
  EXPECT_EQ(asked, 0);

  // OnTrackMouse may keep it down; a deactivation closes it without asking.
  button->OnTrackMouse = [&asked](TObject*, bool& isClose) {
    ++asked;
    isClose = false;
  };
  button->SetButtonDown(true);
  Driver.AdvanceTime(1000);
  Driver.Click(Form, 300, 200);
  EXPECT_TRUE(button->ButtonDown());
  EXPECT_EQ(asked, 1);
  Driver.SetApplicationActive(false);
  EXPECT_FALSE(button->ButtonDown());
  EXPECT_EQ(asked, 1);

  // Freed while down, it leaves the manager.
  Driver.SetApplicationActive(true);
  button->SetButtonDown(true);
  ASSERT_TRUE(manager.IsRegistered(button));
  button->Free();
  EXPECT_EQ(manager.Count(), 0);
  // A button that was never down makes the manager on its way out, and nothing else happens.
  TMouseManager::FreeInstance();
  auto* idle = new THdHeaderButton(Form);
  idle->Free();
  EXPECT_TRUE(TMouseManager::HasInstance());
  EXPECT_EQ(TMouseManager::Instance().Count(), 0);
}

TEST_F(HeaderFamily, AHotButtonDraggedOutWhileHeldStaysPressedAndDoesNotClick) {
  auto* hot = new THdHotButton(Form);
  hot->SetParent(Form);
  hot->SetBounds(20, 20, 17, 17);
  int clicks = 0;
  hot->OnButtonClick = [&clicks](TObject*) { ++clicks; };
  Show();
  // The close cross, centred: the glyph rectangle is (1, 2, 15, 14), the cross's middle at (7, 8).
  EXPECT_EQ(Driver.Pixel(hot, 7, 8), clBlack);
  EXPECT_EQ(Driver.Pixel(hot, 1, 2), ColorToRGB(clBtnFace));

  Driver.MouseMove(hot, 8, 8);
  EXPECT_TRUE(hot->Hot());
  Driver.MouseDown(hot, mbLeft, 8, 8);
  EXPECT_TRUE(hot->Pressed());
  // Hot and pressed: the down frame (shadow at the top left).
  EXPECT_EQ(Driver.Pixel(hot, 0, 5), ColorToRGB(clBtnShadow));
  // Dragged out it stays held and hot; once the mouse has left it is no longer drawn pressed, and
  // back inside it is drawn pressed again.
  Driver.MouseMove(hot, 40, 8);
  EXPECT_TRUE(hot->MouseIsDown());
  EXPECT_TRUE(hot->Hot());
  EXPECT_FALSE(hot->Pressed());
  Driver.MouseMove(hot, 9, 9);
  EXPECT_TRUE(hot->Pressed());
  Driver.MouseMove(hot, 40, 8);
  // Released outside it does not click.
  Driver.MouseUp(hot, mbLeft, 40, 8);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(hot->MouseIsDown());
  EXPECT_FALSE(hot->Pressed());
  EXPECT_FALSE(hot->Hot());
  // Pressed and released inside, it clicks.
  Driver.MouseMove(hot, 8, 8);
  Driver.Click(hot, 8, 8);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HeaderFamily, HotButtonGlyphsFollowTheTypeAndThePress) {
  auto* hot = new THdHotButton(Form);
  hot->SetParent(Form);
  hot->SetBounds(20, 20, kHotButtonWidth, kHotButtonHeight);
  Show();
  // The glyph rectangle of a 16 x 15 button is (1, 1, 15, 14).
  const auto glyphPixel = [this, hot](int x, int y) { return Driver.Pixel(hot, 1 + x, 1 + y); };
  hot->SetButtonType(btPin);
  Driver.ProcessMessages();
  EXPECT_EQ(glyphPixel(2, 6), clBlack);                 // the pin lying: its needle
  EXPECT_EQ(glyphPixel(6, 10), ColorToRGB(clBtnFace));  // nothing below it
  Driver.MouseMove(hot, 5, 5);
  Driver.MouseDown(hot, mbLeft, 5, 5);
  EXPECT_EQ(glyphPixel(6, 10), clBlack);  // pushed in: the needle points down
  Driver.MouseUp(hot, mbLeft, 5, 5);

  // A custom button without a down glyph shows its up glyph while pressed.
  TBitmap up(14, 13);
  up.Canvas().Brush().SetColor(clFuchsia);
  up.Canvas().FillRect(TRect{0, 0, 14, 13});
  up.Canvas().Brush().SetColor(clBlue);
  up.Canvas().FillRect(TRect{5, 5, 9, 9});
  hot->SetButtonUpGlyph(&up);
  hot->SetButtonType(btCustom);
  Driver.ProcessMessages();
  EXPECT_EQ(glyphPixel(6, 6), clBlue);
  Driver.MouseDown(hot, mbLeft, 5, 5);
  EXPECT_EQ(glyphPixel(6, 6), clBlue);
  Driver.MouseUp(hot, mbLeft, 5, 5);
}

TEST_F(HeaderFamily, AHiddenHeaderPanelFoldsIntoTheHeaderAndDocksBackWhenShown) {
  THdOutHeader* header = PropsHeader(300);
  auto* host = new TPanel(Form);
  host->SetParent(Form);
  host->SetBounds(10, 60, 220, 200);
  auto* panel = new THdHeaderPanel(Form);
  panel->SetParent(host);
  panel->SetAlign(alClient);
  panel->SetCaption("Graph list");
  Show();
  // The title: the default 8-point font gives 16 - 5 < 15, so the hot button's 15 + 5.
  EXPECT_EQ(panel->TitleHeight(), 20);
  EXPECT_EQ(panel->TitleButton()->Caption(), "Graph list");
  // A bigger font makes the title higher: its text height and 3.
  panel->Font().SetSize(16);
  TBitmap measure(1, 1);
  measure.Canvas().Font().Assign(&panel->Font());
  EXPECT_EQ(panel->TitleHeight(), measure.Canvas().TextHeight("Ag") + 3);
  EXPECT_GT(panel->TitleHeight(), 20);
  panel->Font().SetSize(8);
  EXPECT_EQ(panel->TitleHeight(), 20);
  const TRect docked = panel->BoundsRect();

  header->SetHeaderPanel(panel);
  EXPECT_FALSE(header->ButtonInCaption());
  panel->Hide();
  EXPECT_TRUE(panel->Folded());
  EXPECT_TRUE(header->ButtonInCaption());
  EXPECT_EQ(panel->Parent(), Form);
  EXPECT_EQ(panel->HotButton()->ButtonType(), btPin);

  // The header's drop-down button drops it below the header: at the header's left less the border
  // width and one pixel, at the header's bottom.
  header->SetTrackMouse(true);
  header->SetButtonDown(true);
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Left(), 10 - 3 - 1);
  EXPECT_EQ(panel->Top(), 10 + 24);
  // A press inside the panel keeps it; a press elsewhere takes it back.
  Driver.Click(panel, 50, 60);
  EXPECT_TRUE(panel->Visible());
  Driver.AdvanceTime(1000);
  Driver.Click(Form, 450, 280);
  EXPECT_FALSE(header->ButtonDown());
  EXPECT_FALSE(panel->Visible());
  EXPECT_TRUE(panel->Folded());

  // Shown by the program, it docks back in its old place.
  panel->Show();
  EXPECT_FALSE(panel->Folded());
  EXPECT_FALSE(header->ButtonInCaption());
  EXPECT_EQ(panel->Parent(), host);
  EXPECT_EQ(panel->Align(), alClient);
  EXPECT_EQ(panel->BoundsRect(), docked);
  EXPECT_EQ(panel->HotButton()->ButtonType(), btStandard);

  // The close button folds it again; dropped down, the pin docks it back.
  Driver.Click(panel->HotButton(), 8, 7);
  EXPECT_TRUE(panel->Folded());
  EXPECT_FALSE(panel->Visible());
  header->SetButtonDown(true);
  Driver.ProcessMessages();
  Driver.MouseMove(panel->HotButton(), 8, 7);
  Driver.Click(panel->HotButton(), 8, 7);
  EXPECT_FALSE(panel->Folded());
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Parent(), host);
  EXPECT_FALSE(header->ButtonDown());
  EXPECT_FALSE(header->ButtonInCaption());

  // A panel that goes leaves the header without a drop-down button.
  panel->Hide();
  panel->Free();
  EXPECT_EQ(header->HeaderPanel(), nullptr);
  EXPECT_FALSE(header->ButtonInCaption());
}

TEST_F(HeaderFamily, PictureOfAHeaderWithAHeaderPanel) {
  THdOutHeader* header = PropsHeader(300);
  header->SetBorderSideSize(1);
  auto* panel = new THdHeaderPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 44, 220, 120);
  panel->SetCaption("Graph list");
  auto* hot = new THdHotButton(Form);
  hot->SetParent(Form);
  hot->SetBounds(250, 50, 17, 17);
  Show();
  const TRect area{0, 0, 320, 180};
  const curvella::test::TPicture picture = curvella::test::WindowPicture(Driver, Form, area);
  curvella::test::ExpectReferencePicture(picture, "hdpanel-header.png", 0.01);
  // Independently: the gradient's first column, the title's etched line under the title row, the
  // panel's lowered bevel, and the close crosses.
  EXPECT_EQ(picture.At(11, 11), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Red(picture.At(10 + 298, 11)), 238);  // band 74 of 4 pixels: 160 + 74 * 4 * 80 div 300
  EXPECT_EQ(picture.At(10 + 100, 44), ColorToRGB(clBtnShadow));       // outer bevel, top
  EXPECT_EQ(picture.At(10 + 219, 44 + 60), clWhite);                  // outer bevel, right
  EXPECT_EQ(picture.At(10 + 100, 44 + 20), ColorToRGB(clBtnShadow));  // the title's bottom edge
  const THdHotButton* title = panel->HotButton();
  EXPECT_EQ(picture.At(10 + title->Left() + 7, 44 + title->Top() + 7), clBlack);
  EXPECT_EQ(picture.At(250 + 7, 50 + 8), clBlack);
}

}  // namespace hd_out_panel_test
