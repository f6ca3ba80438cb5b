// The picture of a window that the test driver takes: the window's own drawing and the toolkit's
// controls inside it, as the screen shows them.
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TestDriver.h"
#include "tests/platform/WindowSupport.h"

namespace {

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

}  // namespace
