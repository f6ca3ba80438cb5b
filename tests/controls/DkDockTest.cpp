// The dock manager: docking, the zone tree, captions, drops by dragging, splitters and the close
// button, on the offscreen platform with the test driver.
#include <gtest/gtest.h>

#include <string>

#include "controls/DkDock.h"
#include "tests/controls/DockSupport.h"

namespace {

using curvella::test::DescribeSite;
using curvella::test::DockFixture;

using DkDock = DockFixture;

TEST_F(DkDock, OneDockedFormShowsOneCaptionAndFillsTheRest) {
  ASSERT_TRUE(Manager());
  EXPECT_TRUE(A->ManualDock(Site));
  A->Show();
  Driver.ProcessMessages();
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
  EXPECT_EQ(A->Parent(), Site);
  EXPECT_EQ(A->HostDockSite(), Site);
  const int h = DkCaptionHeight();
  EXPECT_EQ(A->BoundsRect(), Rect(0, h, Site->ClientWidth(), Site->ClientHeight()));
  TDkZone* zone = nullptr;
  EXPECT_EQ(Manager()->HitTest(Point(50, h / 2), zone), dhCaption);
  EXPECT_EQ(Manager()->HitTest(Point(Site->ClientWidth() - h + 4, 4), zone), dhClose);
}

}  // namespace

namespace {

// Presses at from (site client coordinates), moves there in steps and releases at to.
void DragOnSite(TTestDriver& driver, TWinControl* site, TPoint from, TPoint to, int steps = 6) {
  driver.MouseMove(site, from.X, from.Y);
  driver.MouseDown(site, mbLeft, from.X, from.Y);
  for (int i = 1; i <= steps; ++i)
    driver.MouseMove(site, from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps);
  driver.MouseUp(site, mbLeft, to.X, to.Y);
  driver.ProcessMessages();
}

TPoint CaptionPoint(TDkDockManager* manager, TControl* control) {
  const TRect strip = manager->FindControlZone(control)->CaptionRect();
  return Point(strip.Left + 20, strip.Top + strip.Height() / 2);
}

TEST_F(DkDock, DroppingOnACaptionMakesTabs) {
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  A->Show();
  B->Show();
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm]");
  DragOnSite(Driver, Site, CaptionPoint(Manager(), B), CaptionPoint(Manager(), A));
  EXPECT_EQ(DescribeSite(Site), "V[T[BetaForm ~AlphaForm]]");
  EXPECT_TRUE(B->Visible());
  EXPECT_FALSE(A->Visible());
  EXPECT_FALSE(DragObject());
}

}  // namespace
