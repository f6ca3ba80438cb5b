// Progress items: the range and position, the bar's geometry and how much of it is filled.
#include <gtest/gtest.h>

#include "bars/BarProgressItem.h"
#include "tests/bars/ExtItemsTestSupport.h"

using curvella::test::ExtItemsFixture;

namespace {

class ProgressFixture : public ExtItemsFixture {
 protected:
  void SetUp() override {
    ExtItemsFixture::SetUp();
    Progress = Item<TBarProgressItem>("Progress", "Work");
    Bar = Toolbar("Status", {Progress}, dsBottom);
  }

  TBarProgressControl* Control() { return dynamic_cast<TBarProgressControl*>(Link(Bar, 0)->Control()); }
  TRect BarRect() { return Control()->BarRect(ItemRect(Bar, 0), dkBar); }
  // The pixels of the bar in the filled colour.
  int FilledPixels() {
    const TRect bar = BarRect();
    const int y = (bar.Top + bar.Bottom) / 2;
    int count = 0;
    for (int x = bar.Left; x < bar.Right; ++x)
      if (Pixel(Bar, x, y) == ColorToRGB(TBarProgressControl::BarColor())) ++count;
    return count;
  }

  TBarProgressItem* Progress = nullptr;
  TBar* Bar = nullptr;
};

}  // namespace

TEST_F(ProgressFixture, ThePositionStaysWithinTheRange) {
  EXPECT_EQ(Progress->BorderStyle(), sbsLowered);
  // Each step sets one value: 'n' the minimum, 'x' the maximum, 'p' the position.
  const struct {
    const char* what;
    char property;
    int value;
    int wantMin, wantMax, wantPosition;
  } steps[] = {
      {"above the maximum", 'p', 150, 0, 100, 100},
      {"the maximum lowered", 'x', 50, 0, 50, 50},
      {"below the minimum", 'p', -20, 0, 50, 0},
      {"a minimum above the maximum", 'n', 70, 70, 70, 70},
      {"a maximum below the minimum", 'x', 10, 10, 10, 10},
      {"an empty range", 'p', 99, 10, 10, 10},
      {"the range opened again", 'x', 90, 10, 90, 10},
  };
  for (const auto& s : steps) {
    if (s.property == 'n') Progress->SetMin(s.value);
    if (s.property == 'x') Progress->SetMax(s.value);
    if (s.property == 'p') Progress->SetPosition(s.value);
    EXPECT_EQ(Progress->Min(), s.wantMin) << s.what;
    EXPECT_EQ(Progress->Max(), s.wantMax) << s.what;
    EXPECT_EQ(Progress->Position(), s.wantPosition) << s.what;
  }
}

TEST_F(ProgressFixture, TheBarFillsAsThePositionSays) {
  Progress->SetSmooth(true);
  const TRect item = ItemRect(Bar, 0);
  const TRect bar = BarRect();
  // 150 long at the right of the control, two thirds of its height thick (of the same parity).
  EXPECT_EQ(bar.Width(), 150);
  EXPECT_EQ(bar.Right, item.Right - (2 + 1));
  EXPECT_EQ((bar.Height() - item.Height()) % 2, 0);
  EXPECT_EQ(item.Width(), Control()->Width());
  const struct {
    int min, max, position, filled;
  } cases[] = {{0, 100, 50, 75}, {0, 100, 0, 0}, {0, 100, 100, 150}, {0, 3, 1, 50}, {-50, 50, 0, 75}};
  for (const auto& c : cases) {
    Progress->SetMax(1000);
    Progress->SetMin(c.min);
    Progress->SetMax(c.max);
    Progress->SetPosition(c.position);
    Driver.ProcessMessages();
    EXPECT_EQ(FilledPixels(), c.filled) << c.min << ".." << c.max << " at " << c.position;
  }
}

TEST_F(ProgressFixture, AnEmptyRangeDrawsAnEmptyBar) {
  Progress->SetSmooth(true);
  Progress->SetPosition(40);
  Progress->SetMin(40);
  Progress->SetMax(40);
  ASSERT_EQ(Progress->Min(), Progress->Max());
  Driver.ProcessMessages();
  EXPECT_EQ(Control()->FilledLength(150), 0);
  EXPECT_EQ(FilledPixels(), 0);
}

TEST_F(ProgressFixture, BlocksWithGapsUpToThePosition) {
  Progress->SetPosition(50);
  Driver.ProcessMessages();
  const TRect bar = BarRect();
  const int block = (bar.Height() * 2 + 1) / 3;  // two thirds of the thickness, rounded
  const int y = (bar.Top + bar.Bottom) / 2;
  const TColor fill = ColorToRGB(TBarProgressControl::BarColor());
  // The first block, then a gap of two pixels, then the next block; nothing beyond 75 pixels.
  for (int x = 0; x < block; ++x) EXPECT_EQ(Pixel(Bar, bar.Left + x, y), fill) << x;
  EXPECT_NE(Pixel(Bar, bar.Left + block, y), fill);
  EXPECT_NE(Pixel(Bar, bar.Left + block + 1, y), fill);
  EXPECT_EQ(Pixel(Bar, bar.Left + block + 2, y), fill);
  for (int x = 75; x < bar.Width(); ++x) EXPECT_NE(Pixel(Bar, bar.Left + x, y), fill) << x;
  EXPECT_LT(FilledPixels(), 75);
  EXPECT_GT(FilledPixels(), 75 * block / (block + 2) - block);
}

TEST_F(ProgressFixture, AFixedWidthGivesTheBarWhatTheContentLeaves) {
  Progress->SetWidth(300);
  Driver.ProcessMessages();
  EXPECT_EQ(ItemRect(Bar, 0).Width(), 300);
  // The caption (and half a row of space), the border and the margins: the rest is the bar.
  const int content =
      curvella::test::BarTextSize(Manager, "Work").cx + Bar->Control()->ItemTextHeight() / 2 + 2;
  EXPECT_EQ(BarRect().Width(), 300 - content - 2);
}
