// The frame of sizable drop-down windows: the corner away from the item and the parts of the frame.
#include <gtest/gtest.h>

#include "bars/BarDropDownFrame.h"
#include "platform/Theme.h"

TEST(DropDownFrame, TheGripGoesToTheCornerAwayFromTheItem) {
  const TRect control{100, 100, 200, 122};
  const struct {
    const char* where;
    TRect dropDown;
    TSizingCorner corner;
    int hit;
  } cases[] = {
      {"below, to the right", {100, 122, 250, 322}, scBottomRight, HTBOTTOMRIGHT},
      {"above, to the right", {100, -100, 250, 100}, scTopRight, HTTOPRIGHT},
      {"below, to the left", {-50, 122, 100, 322}, scBottomLeft, HTBOTTOMLEFT},
      {"above, to the left", {-50, -100, 100, 100}, scTopLeft, HTTOPLEFT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizingCorner(control, c.dropDown), c.corner) << c.where;
    EXPECT_EQ(CornerHitTest(c.corner), c.hit) << c.where;
  }
}

TEST(DropDownFrame, PartsOfTheFrame) {
  // The bar: a scroll bar's height plus 2, or a caption button's, whichever is larger, plus 1.
  const int bar = std::max(GetSystemMetrics(SM_CYHSCROLL) + 2, GetSystemMetrics(SM_CYSIZE)) + 1;
  EXPECT_EQ(SizingBarHeight(), bar);
  const TSize window{150, 200};
  const TDropDownFrame plain = CalcDropDownFrame(window, scBottomRight, false);
  EXPECT_EQ(plain.Client, (TRect{1, 1, 149, 199}));
  EXPECT_TRUE(plain.SizingBar.IsEmpty());

  const TDropDownFrame below = CalcDropDownFrame(window, scBottomRight, true);
  EXPECT_EQ(below.Client, (TRect{1, 1, 149, 199 - bar}));
  EXPECT_EQ(below.SizingBar, (TRect{1, 199 - bar, 149, 199}));
  // The grip in the bar's bottom-right corner, the close button at its left end.
  EXPECT_EQ(below.Grip.Right, 149);
  EXPECT_EQ(below.Grip.Bottom, 199);
  EXPECT_EQ(below.Grip.Width(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_LT(below.CloseButton.Left, 10);
  EXPECT_GE(below.CloseButton.Top, below.SizingBar.Top);
  EXPECT_LE(below.CloseButton.Bottom, below.SizingBar.Bottom);

  const TDropDownFrame above = CalcDropDownFrame(window, scTopLeft, true);
  EXPECT_EQ(above.Client, (TRect{1, 1 + bar, 149, 199}));
  EXPECT_EQ(above.Grip.Left, 1);
  EXPECT_EQ(above.Grip.Top, 1);
  EXPECT_GT(above.CloseButton.Left, 130);
  EXPECT_EQ(above.CloseButton.Width(), GetSystemMetrics(SM_CYSIZE) - 2);
  EXPECT_EQ(above.CloseButton.Height(), GetSystemMetrics(SM_CYSIZE) - 4);
}

TEST(DropDownFrame, TheGripIsMirroredForItsCorner) {
  // The grip's lines are nearest to the corner: the pixel next to it is a line, the opposite one is
  // the face colour.
  const struct {
    TSizingCorner corner;
    int nearX, nearY, farX, farY;
  } cases[] = {{scBottomRight, 13, 14, 2, 2},
               {scBottomLeft, 2, 14, 13, 2},
               {scTopRight, 13, 1, 2, 13},
               {scTopLeft, 2, 1, 13, 13}};
  for (const auto& c : cases) {
    TBitmap picture(16, 16);
    const TRect grip{0, 0, 16, 16};
    DrawSizeGrip(picture.Canvas(), grip, c.corner);
    EXPECT_NE(picture.Canvas().Pixels(c.nearX, c.nearY), ColorToRGB(clBtnFace)) << c.corner;
    EXPECT_EQ(picture.Canvas().Pixels(c.farX, c.farY), ColorToRGB(clBtnFace)) << c.corner;
  }
}
