// Panels: the room their bevels and border take from their children, and how they are drawn.
#include <gtest/gtest.h>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/TestDriver.h"

namespace {

TEST(Panels, BevelsAndBorderFrameTheChildren) {
  TTestDriver driver;
  auto* form = CreateForm<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 300, 200);
  struct TCase {
    TBevelCut outer, inner;
    int border;
    int inset;                    // of the children, in client coordinates (inside the border)
    TColor topLeft, bottomRight;  // of the client area's outermost line
  };
  // From the edge in: the outer bevel, the border (outside the client area) and the inner bevel.
  const TCase cases[] = {
      {bvRaised, bvNone, 0, 1, clBtnHighlight, clBtnShadow},
      {bvLowered, bvNone, 0, 1, clBtnShadow, clBtnHighlight},
      {bvRaised, bvLowered, 2, 2, clBtnFace, clBtnFace},  // the client area starts in the border
      {bvNone, bvLowered, 3, 1, clBtnShadow, clBtnHighlight},
      {bvNone, bvNone, 3, 0, clBtnFace, clBtnFace},
  };
  form->Show();
  for (const TCase& c : cases) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 100, 60);
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    panel->SetBorderWidth(c.border);
    panel->SetCaption("Caption");
    auto* child = new TPanel(form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    const int client = 2 * c.border;
    EXPECT_EQ(panel->ClientWidth(), 100 - client);
    EXPECT_EQ(child->BoundsRect(), (TRect{c.inset, c.inset, 100 - client - c.inset, 60 - client - c.inset}))
        << c.border;
    child->Free();
    driver.ProcessMessages();
    EXPECT_EQ(driver.Pixel(panel, 0, 20), ColorToRGB(c.topLeft)) << c.border;
    EXPECT_EQ(driver.Pixel(panel, 99 - client, 20), ColorToRGB(c.bottomRight)) << c.border;
    // The caption in the middle, unless the panel hides it.
    bool ink = false;
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 80; ++x) ink = ink || (driver.Pixel(panel, x, y) & 0xFF) < 100;
    EXPECT_TRUE(ink);
    panel->SetShowCaption(false);
    driver.ProcessMessages();
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 80; ++x)
        ASSERT_EQ(driver.Pixel(panel, x, y), ColorToRGB(clBtnFace)) << x << "," << y;
    panel->Free();
  }
}

}  // namespace
