// The status bar: its place along the bottom, the text of its simple panel and the size grip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"

namespace {

class StatusBar : public ::testing::Test {
 protected:
  TTestDriver Driver;

  // Pixels of the bar's row that are not the face colour, between the columns.
  int Ink(TStatusBar* bar, int fromX, int toX) {
    const TColor face = ColorToRGB(clBtnFace);
    int count = 0;
    for (int y = 4; y < bar->Height() - 3; ++y)
      for (int x = fromX; x < toX; ++x)
        if (Driver.Pixel(bar, x, y) != face) ++count;
    return count;
  }
};

TEST_F(StatusBar, ShowsItsTextAlongTheBottomAndAGripOnlyWhereTheFormIsSized) {
  for (TFormBorderStyle style : {bsSizeable, bsDialog}) {
    auto* form = CreateForm<TForm>(nullptr);
    form->SetBorderStyle(style);
    form->SetClientSize(300, 200);
    auto* bar = new TStatusBar(form);
    bar->SetParent(form);
    form->Show();
    EXPECT_EQ(bar->Top(), 200 - bar->Height());
    EXPECT_EQ(bar->Width(), 300);
    EXPECT_EQ(bar->Height(), 19);

    // Without the simple panel the text is not shown.
    bar->SetSimpleText("/usr/share/curvella/German.cvl");
    EXPECT_EQ(Ink(bar, 4, 150), 0);
    bar->SetSimplePanel(true);
    const int text = Ink(bar, 4, 150);
    EXPECT_GT(text, 50);
    bar->SetSimpleText("/l/a.cvl");
    EXPECT_LT(Ink(bar, 4, 150), text);
    EXPECT_GT(Ink(bar, 4, 150), 10);

    // The grip in the bottom right corner, in the shadow colour.
    const TColor shadow = ColorToRGB(clBtnShadow);
    const auto gripPixels = [&] {
      int count = 0;
      for (int y = bar->Height() - 12; y < bar->Height(); ++y)
        for (int x = bar->Width() - 12; x < bar->Width(); ++x)
          if (Driver.Pixel(bar, x, y) == shadow) ++count;
      return count;
    };
    EXPECT_EQ(gripPixels() > 10, style == bsSizeable) << style;
    bar->SetSizeGrip(false);
    EXPECT_EQ(gripPixels(), 0) << style;
    form->Free();
  }
}

}  // namespace
