// The picture of a window that the test driver takes: the window's own drawing and the toolkit's
// controls inside it, as the screen shows them.
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"
#include "tests/platform/WindowSupport.h"

namespace {

// A windowless control that paints hatched rectangles on a yellow ground, one FillRect after the
// other or all in one FillRects.
class TRectsControl : public TGraphicControl {
 public:
  TRectsControl(TComponent* owner, bool together) : TGraphicControl(owner), FTogether(together) {}

 protected:
  void Paint() override {
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(clYellow);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(TRect{0, 0, Width(), Height()});
    canvas.Brush().SetColor(clBlue);
    canvas.Brush().SetStyle(bsDiagCross);
    // Overlapping, touching, and reaching past the control's edges.
    const TRect rects[] = {
        {-5, 3, 20, 30}, {18, 10, 41, 22}, {41, 10, 44, 60}, {30, 40, 90, 75}, {2, 50, 12, 51}};
    if (FTogether) {
      canvas.FillRects(rects);
    } else {
      for (const TRect& r : rects) canvas.FillRect(r);
    }
  }

 private:
  bool FTogether;
};

TEST(WindowPicture, HoldsTheClientAreaWithTheControlsInIt) {
  TTestDriver driver;
  curvella::test::TRecorderForm shown;
  shown.Recorder->Fill = clRed;
  auto* edit = new TEdit(shown.Form);
  edit->SetParent(shown.Form);
  edit->SetBounds(150, 40, 120, 24);
  edit->SetColor(clYellow);
  shown.Form->Repaint();
  TBitmap picture;
  driver.WindowPicture(shown.Form, picture);
  ASSERT_EQ(picture.Width(), shown.Form->ClientWidth());
  ASSERT_EQ(picture.Height(), shown.Form->ClientHeight());
  struct TCase {
    int X, Y;
    TColor Expected;
  };
  const TCase cases[] = {
      {60, 70, clRed},      // the self-drawn control
      {210, 52, clYellow},  // inside the edit, a control of the toolkit
      {5, 5, ColorToRGB(clBtnFace)},
  };
  for (const TCase& c : cases) EXPECT_EQ(picture.Canvas().Pixels(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
  // Every pixel as the driver reads it from the window that shows it, one by one.
  for (int y = 0; y < picture.Height(); y += 7)
    for (int x = 0; x < picture.Width(); x += 7) {
      TColor expected = driver.Pixel(shown.Form, x, y);
      if (TControl* child = shown.Form->ControlAtPos(TPoint{x, y}, true, true)) {
        const TPoint local = child->ScreenToClient(shown.Form->ClientToScreen(TPoint{x, y}));
        // The frame around a child's client area is left out.
        if (local.X < 0 || local.Y < 0 || local.X >= child->ClientWidth() || local.Y >= child->ClientHeight())
          continue;
        expected = driver.Pixel(child, local.X, local.Y);
      }
      ASSERT_EQ(picture.Canvas().Pixels(x, y), expected) << x << "," << y;
    }
}

// A control drawing in its parent's window at its own place fills rectangles together as one by one,
// the hatch aligned to the control.
TEST(WindowPicture, RectanglesFilledTogetherAsOneByOne) {
  TTestDriver driver;
  curvella::test::TRecorderForm shown;
  auto* apart = new TRectsControl(shown.Form, false);
  apart->SetParent(shown.Form);
  apart->SetBounds(131, 37, 70, 64);
  auto* together = new TRectsControl(shown.Form, true);
  together->SetParent(shown.Form);
  together->SetBounds(213, 142, 70, 64);
  shown.Form->Repaint();
  int blue = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 70; ++x) {
      const TColor expected = driver.Pixel(shown.Form, 131 + x, 37 + y);
      blue += expected == clBlue;
      ASSERT_EQ(driver.Pixel(shown.Form, 213 + x, 142 + y), expected) << x << "," << y;
    }
  EXPECT_GT(blue, 200);
}

// A window far larger than the screen gets no image larger than the screen allows (twice the extent
// of the test driver's screen of 1024 x 768 and the toolkit's own screens): what lies beyond stays
// unpainted, and no memory goes to it.
TEST(WindowPicture, AWindowFarLargerThanTheScreenHasNoLargerImage) {
  TTestDriver driver;
  const TSize limit = MaxWindowImageSize();
  ASSERT_GE(limit.cx, 2 * 1024);
  ASSERT_GE(limit.cy, 2 * 768);
  ASSERT_LT(limit.cx, 3000);
  ASSERT_LT(limit.cy, 2000);
  curvella::test::TRecorderForm shown;
  shown.Recorder->Fill = clRed;
  shown.Recorder->SetBounds(0, 0, 3000, 2000);
  ASSERT_EQ(shown.Recorder->ClientWidth(), 3000);
  shown.Recorder->Repaint();
  EXPECT_EQ(driver.Pixel(shown.Recorder, 10, 10), clRed);
  EXPECT_EQ(driver.Pixel(shown.Recorder, limit.cx - 1, limit.cy - 1), clRed);
  EXPECT_EQ(driver.Pixel(shown.Recorder, limit.cx, 10), clInvalidPixel);
  EXPECT_EQ(driver.Pixel(shown.Recorder, 10, limit.cy), clInvalidPixel);
  EXPECT_EQ(driver.Pixel(shown.Recorder, 2500, 1500), clInvalidPixel);
  // Sized back within the screen, the window's image covers it whole again.
  shown.Recorder->SetBounds(0, 0, 300, 200);
  shown.Recorder->Repaint();
  EXPECT_EQ(driver.Pixel(shown.Recorder, 299, 199), clRed);
}

}  // namespace
