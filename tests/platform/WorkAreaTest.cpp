// Stored rectangles brought inside the screen's work area.
#include "platform/WorkArea.h"

#include <gtest/gtest.h>

#include "platform/TestDriver.h"
#include "platform/Theme.h"

namespace {

TEST(WorkArea, ARectangleIsShrunkToTheAreaAndMovedInsideAsLittleAsPossible) {
  const TRect area = Rect(100, 50, 1100, 850);
  const struct {
    TRect Stored;
    TRect Fitted;
  } cases[] = {
      {Rect(200, 100, 400, 300), Rect(200, 100, 400, 300)},     // inside: unchanged
      {Rect(1000, 100, 1200, 300), Rect(900, 100, 1100, 300)},  // over the right edge
      {Rect(0, 800, 200, 1000), Rect(100, 650, 300, 850)},      // over the left and bottom edges
      {Rect(-32767, -32767, 32767, 32767), area},               // larger than the area
      {Rect(5000, 5000, 5300, 5100), Rect(800, 750, 1100, 850)},
      {Rect(300, 300, 200, 200), Rect(300, 300, 300, 300)},  // reversed: no extent
  };
  for (const auto& c : cases) {
    const TRect fitted = FitRectInto(c.Stored, area);
    EXPECT_EQ(fitted, c.Fitted) << fitted.Left << "," << fitted.Top << "," << fitted.Right << ","
                                << fitted.Bottom;
  }
  EXPECT_EQ(FitExtent(5000, 1000), 1000);
  EXPECT_EQ(FitExtent(-5, 1000), 0);
  EXPECT_EQ(FitExtent(700, 1000), 700);
}

TEST(WorkArea, StoredRectanglesFitTheScreensWorkArea) {
  TTestDriver driver;  // a screen of 1024 x 768 whose work area is 1024 x 740
  EXPECT_EQ(FitIntoWorkArea(Rect(-32767, -32767, 32767, 32767)), Rect(0, 0, 1024, 740));
  EXPECT_EQ(FitIntoWorkArea(Rect(900, 700, 1000, 800)), Rect(900, 640, 1000, 740));
  // Inside a window: the size at most the work area's, the place from 0.
  EXPECT_EQ(FitIntoWorkAreaSize(Rect(0, 74, 235, 32767)), Rect(0, 0, 235, 740));
  EXPECT_EQ(FitIntoWorkAreaSize(Rect(10, 20, 245, 320)), Rect(10, 20, 245, 320));
}

}  // namespace
