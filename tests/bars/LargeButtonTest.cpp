// Large buttons: their sizes in toolbars, the image they draw by state and where it stands.
#include <gtest/gtest.h>

#include "bars/BarLargeButton.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;
using curvella::test::SquareGlyph;

namespace {

// Adds nothing to the shared fixture and only groups the large-button tests.
class LargeButtonFixture : public ExtItemsFixture {};

}  // namespace

// Per the expected values, an image adds 6 pixels to the height and 10 to the width: a 32-pixel
// glyph gives 38 by 42 and a 24-pixel one gives 30 by 34. A caption on top or bottom adds its text
// height plus 1, and a caption at the left adds its width plus 6. Lowered adds 2 each way, and
// drop-down widens the button by the manager's large arrow width.
TEST_F(LargeButtonFixture, SizesInAToolbar) {
  const TSize text = curvella::test::BarTextSize(Manager, "Qq");
  const int captionWidth = curvella::test::BarTextSize(Manager, "Open").cx;
  const int largeArrow = Manager->LargeButtonArrowWidth();  // the enhanced style uses it as it is
  struct Case {
    const char* name;
    int largeGlyph;  // 0: none
    int hotGlyph;
    bool showCaption;
    TBarGlyphLayout layout;
    int fixedWidth, fixedHeight;
    bool lowered;
    bool dropDown;
    int height, width;
  };
  const Case cases[] = {
      {"no image, no caption", 0, 0, false, glTop, 0, 0, false, false, 26, 30},
      {"no image, caption on top", 0, 0, true, glTop, 0, 0, false, false, 26 + text.cy + 1,
       std::max(30, captionWidth + 6 + 10)},
      {"large image", 32, 0, false, glTop, 0, 0, false, false, 38, 42},
      {"only a hot image", 0, 24, false, glTop, 0, 0, false, false, 30, 34},
      {"large image beats the hot one", 32, 24, false, glTop, 0, 0, false, false, 38, 42},
      {"caption at the left", 32, 0, true, glLeft, 0, 0, false, false, std::max(38, text.cy + 6),
       42 + captionWidth + 6},
      {"caption at the bottom", 32, 0, true, glBottom, 0, 0, false, false, 38 + text.cy + 1,
       std::max(42, captionWidth + 16)},
      {"fixed size", 32, 0, true, glTop, 60, 50, false, false, 50, 60},
      {"lowered", 32, 0, false, glTop, 0, 0, true, false, 40, 44},
      {"drop-down", 32, 0, false, glTop, 0, 0, false, true, 38, 42 + largeArrow},
  };
  // The toolbar starts empty, and each case's button is appended and laid out before its control
  // is measured.
  TBar* bar = Toolbar("Large", {});
  for (const Case& c : cases) {
    auto* button = Item<TBarLargeButton>("B" + std::to_string(&c - cases), "Open");
    if (c.largeGlyph) SquareGlyph(button->LargeGlyph(), c.largeGlyph, clRed);
    if (c.hotGlyph) SquareGlyph(button->HotGlyph(), c.hotGlyph, clBlue);
    button->SetShowCaption(c.showCaption);
    button->SetGlyphLayout(c.layout);
    button->SetWidth(c.fixedWidth);
    button->SetHeight(c.fixedHeight);
    button->SetLowered(c.lowered);
    if (c.dropDown) button->SetButtonStyle(bsDropDown);
    bar->ItemLinks().AddItem(button);
    Driver.ProcessMessages();
    // The link just added is the last one.
    TBarItemControl* control = Link(bar, bar->ItemLinks().Count() - 1)->Control();
    ASSERT_NE(dynamic_cast<TBarLargeButtonControl*>(control), nullptr) << c.name;
    EXPECT_EQ(control->Height(), c.height) << c.name;
    EXPECT_EQ(control->Width(), c.width) << c.name;
  }
  // Negative sizes are ignored.
  auto* button = static_cast<TBarLargeButton*>(Link(bar, 7)->Item());
  button->SetHeight(-5);
  EXPECT_EQ(button->Height(), 50);
}

TEST_F(LargeButtonFixture, AHotButtonShowsItsHotImageAndTheOthersGoGrey) {
  auto* button = Item<TBarLargeButton>("Big");
  button->SetShowCaption(false);
  SquareGlyph(button->LargeGlyph(), 32, clRed);
  SquareGlyph(button->HotGlyph(), 32, clBlue);
  TBar* bar = Toolbar("Hot", {button});
  const TRect r = ItemRect(bar, 0);
  // Red (255, 0, 0) averages to 85 per channel.
  const TColor grey = RGBColor(85, 85, 85);  // (255 + 0 + 0) div 3 on each channel
  const struct {
    bool hot;
    bool autoGrey;
    TColor shown;
    TColor absent;
  } cases[] = {{false, true, grey, clRed}, {false, false, clRed, clBlue}, {true, true, clBlue, clRed}};
  for (const auto& c : cases) {
    button->SetAutoGrayScale(c.autoGrey);
    // Passing nullptr clears the hot control.
    bar->Control()->HotTrackControl(c.hot ? Link(bar, 0)->Control() : nullptr);
    Driver.ProcessMessages();
    EXPECT_TRUE(Shows(bar, r, c.shown)) << c.hot << c.autoGrey;
    EXPECT_FALSE(Shows(bar, r, c.absent)) << c.hot << c.autoGrey;
  }
}

// Each layout gets its own toolbar and button, told apart by the layout's number in their names.
TEST_F(LargeButtonFixture, TheImageStandsWhereTheLayoutPutsIt) {
  const struct {
    TBarGlyphLayout layout;
    bool imageLeftOfCentre, imageRightOfCentre, imageAboveCentre, imageBelowCentre;
  } cases[] = {{glLeft, true, false, false, false},
               {glRight, false, true, false, false},
               {glTop, false, false, true, false},
               {glBottom, false, false, false, true}};
  for (const auto& c : cases) {
    auto* button = Item<TBarLargeButton>("L" + std::to_string(c.layout), "Layout");
    button->SetAutoGrayScale(false);
    SquareGlyph(button->LargeGlyph(), 24, clRed);
    button->SetGlyphLayout(c.layout);
    TBar* bar = Toolbar("Layout" + std::to_string(c.layout), {button});
    const TRect r = ItemRect(bar, 0);
    const TRect image = Extent(bar, r, clRed);
    ASSERT_FALSE(image.IsEmpty()) << c.layout;
    // The 24-pixel square has a two-pixel transparent margin, so 20 red pixels remain across.
    EXPECT_EQ(image.Width(), 20) << c.layout;  // the picture at its own size, margins transparent
    // The offsets of the image's centre from the item's centre are tested with a tolerance of 2
    // pixels.
    const int cx = (image.Left + image.Right) / 2 - (r.Left + r.Right) / 2;
    const int cy = (image.Top + image.Bottom) / 2 - (r.Top + r.Bottom) / 2;
    EXPECT_EQ(cx < -2, c.imageLeftOfCentre) << c.layout;
    EXPECT_EQ(cx > 2, c.imageRightOfCentre) << c.layout;
    EXPECT_EQ(cy < -2, c.imageAboveCentre) << c.layout;
    EXPECT_EQ(cy > 2, c.imageBelowCentre) << c.layout;
    // The caption (dark text, smoothed at its edges) is drawn beside the image.
    const TRect caption = TextExtent(bar, r);
    ASSERT_FALSE(caption.IsEmpty()) << c.layout;
    if (c.imageLeftOfCentre) EXPECT_GE(caption.Left, image.Right + 3) << c.layout;
    if (c.imageRightOfCentre) EXPECT_LE(caption.Right, image.Left - 3) << c.layout;
    if (c.imageAboveCentre) EXPECT_GE(caption.Top, image.Bottom) << c.layout;
    if (c.imageBelowCentre) EXPECT_LE(caption.Bottom, image.Top) << c.layout;
    // Hiding the bar keeps it from adding to the docked bars the next cases create.
    bar->SetVisible(false);
  }
}

// On a toolbar, CaptionUsable follows ShowCaption.
TEST_F(LargeButtonFixture, InAMenuItIsAnOrdinaryButtonAndItsCaptionCountsOnlyWhenShown) {
  auto* button = Item<TBarLargeButton>("Menu", "&Menu");
  SquareGlyph(button->LargeGlyph(), 32, clRed);
  TBar* bar = Toolbar("Caption", {button});
  EXPECT_TRUE(button->CaptionUsable(Link(bar, 0)));
  button->SetShowCaption(false);
  EXPECT_FALSE(button->CaptionUsable(Link(bar, 0)));
  // Links outside bars always use the caption.
  auto* sub = Item<TBarSubItem>("Sub");
  TBarItemLink* menuLink = sub->ItemLinks().AddItem(button);
  EXPECT_TRUE(button->CaptionUsable(menuLink));
  // A disabled button makes the menu link's caption unusable as well.
  button->SetEnabled(false);
  EXPECT_FALSE(button->CaptionUsable(menuLink));
}
