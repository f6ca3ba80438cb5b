// The dock manager: docking, the zone tree, captions, drops by dragging, splitters and the close
// button, on the offscreen platform with the test driver.
#include <gtest/gtest.h>

#include <string>

#include "calculus/BoxCalcForm.h"
#include "controls/DkDock.h"
#include "platform/KeyCodes.h"
#include "tests/common/PressLoopDrag.h"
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
  // The docked form starts one caption height down and fills the rest of the site's client area,
  // so the caption strip is the only decoration above it.
  const int h = DkCaptionHeight();
  EXPECT_EQ(A->BoundsRect(), Rect(0, h, Site->ClientWidth(), Site->ClientHeight()));
  TDkZone* zone = nullptr;
  // The point is 50 pixels in and halfway down the caption strip, away from the close button at
  // its right end.
  EXPECT_EQ(Manager()->HitTest(Point(50, h / 2), zone), dhCaption);
  // The point lies within one caption height of the site's right edge and 4 pixels down, which the
  // manager reports as the close button rather than the caption.
  EXPECT_EQ(Manager()->HitTest(Point(Site->ClientWidth() - h + 4, 4), zone), dhClose);
}

}  // namespace

namespace {

// Presses at from (site client coordinates), moves there in steps and releases at to.
void DragOnSite(TTestDriver& driver, TWinControl* site, TPoint from, TPoint to, int steps = 6) {
  // The pointer is moved to from first, so the press lands where the pointer already is, as a real
  // press would.
  driver.MouseMove(site, from.X, from.Y);
  driver.MouseDown(site, mbLeft, from.X, from.Y);
  // Each step moves a share i/steps of the way with integer division. For example, from x=20 to
  // x=80 in 6 steps, step 3 gives 20 + 60*3/6 = 50, and step 6 reaches 80 exactly.
  for (int i = 1; i <= steps; ++i)
    driver.MouseMove(site, from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps);
  // The last step already reached to, so the release happens at rest, where the drop target was
  // last computed.
  driver.MouseUp(site, mbLeft, to.X, to.Y);
  // Queued messages are processed so that the layout after the drop is in place before the caller
  // asserts on it.
  driver.ProcessMessages();
}

// The control must be docked under manager, because the zone FindControlZone returns is used
// without a check.
TPoint CaptionPoint(TDkDockManager* manager, TControl* control) {
  const TRect strip = manager->FindControlZone(control)->CaptionRect();
  // The point is 20 pixels in from the caption strip's left and on its middle row, clear of the
  // close button at the other end.
  return Point(strip.Left + 20, strip.Top + strip.Height() / 2);
}

TEST_F(DkDock, DroppingOnACaptionMakesTabs) {
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  A->Show();
  B->Show();
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm]");
  // Dropping B's caption onto A's caption asks for a tab drop rather than an edge drop.
  DragOnSite(Driver, Site, CaptionPoint(Manager(), B), CaptionPoint(Manager(), A));
  // The dropped form comes first in the tab group and is the one shown; "~" marks the form hidden
  // under the other tab.
  EXPECT_EQ(DescribeSite(Site), "V[T[BetaForm ~AlphaForm]]");
  EXPECT_TRUE(B->Visible());
  EXPECT_FALSE(A->Visible());
  // Once the mouse is released, no drag object is left behind.
  EXPECT_FALSE(DragObject());
}

TEST_F(DkDock, ARightEdgeDropInASideBySideGroupAddsAColumnWithoutNesting) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  TForm* d = curvella::test::MakePanelForm("DeltaForm", "Delta");
  for (TForm* form : {A, B, c, d}) form->Show();
  A->ManualDock(Site);
  // An alRight dock beside A puts the two forms side by side in an H group.
  B->ManualDock(Site, A, alRight);
  // Docking right of B, the group's last column, extends the same H group instead of nesting a new
  // one.
  c->ManualDock(Site, B, alRight);
  EXPECT_EQ(DescribeSite(Site), "V[H[AlphaForm BetaForm GammaForm]]");
  // Below the group's last column a new row starts around it.
  d->ManualDock(Site, c, alBottom);
  // An alBottom dock does nest: C and D share a V group that takes C's column.
  EXPECT_EQ(DescribeSite(Site), "V[H[AlphaForm BetaForm V[GammaForm DeltaForm]]]");
}

TEST_F(DkDock, RemovingTheSecondLastControlDissolvesTheGroup) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  for (TForm* form : {A, B, c}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alRight);
  // An alBottom dock below B nests B and C in a V group inside the H group.
  c->ManualDock(Site, B, alBottom);
  ASSERT_EQ(DescribeSite(Site), "V[H[AlphaForm V[BetaForm GammaForm]]]");
  // ManualDock(nullptr) undocks and reports success. The V group is left with one member, so it
  // collapses and B becomes a direct column again.
  EXPECT_TRUE(c->ManualDock(nullptr));
  EXPECT_EQ(DescribeSite(Site), "V[H[AlphaForm BetaForm]]");
  // With B gone, the H group has only A, so it dissolves as well, and B ends up floating with no
  // parent.
  EXPECT_TRUE(B->ManualDock(nullptr));
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
  EXPECT_TRUE(B->Floating());
  EXPECT_EQ(B->Parent(), nullptr);
  // The one left fills the site again, under its caption.
  EXPECT_EQ(A->BoundsRect(), Rect(0, DkCaptionHeight(), Site->ClientWidth(), Site->ClientHeight()));
}

// The table pins the edge band at 25 pixels: a point 25 pixels inside an edge is offered and one
// 26 pixels inside is not. Caption and splitter points are always offered.
TEST_F(DkDock, DropsInsideAPanelAreOfferedOnlyNearItsEdgesAndOverDecorations) {
  A->Show();
  B->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  Driver.ProcessMessages();
  // The probes are measured against A's content rectangle, which excludes its caption and the
  // splitter below it.
  const TRect client = Manager()->FindControlZone(A)->GetClientRect();
  // Integer midpoint of the content rectangle, deep inside it and far from every edge band.
  const TPoint middle{(client.Left + client.Right) / 2, (client.Top + client.Bottom) / 2};
  struct Case {
    const char* what;
    TPoint point;  // site client coordinates
    bool offered;
  };
  // Right and Bottom are exclusive, so Right - 1 is the last column; "25 inside the right edge" is
  // therefore Right - 1 - 25. A lies above B, so client.Bottom + 1 is on the splitter between
  // them.
  const Case cases[] = {
      {"middle of the content", middle, false},
      {"25 pixels inside the left edge", Point(client.Left + 25, middle.Y), true},
      {"26 pixels inside the left edge", Point(client.Left + 26, middle.Y), false},
      {"25 pixels inside the right edge", Point(client.Right - 1 - 25, middle.Y), true},
      {"26 pixels inside the right edge", Point(client.Right - 1 - 26, middle.Y), false},
      {"26 pixels below the top edge", Point(middle.X, client.Top + 26), false},
      {"25 pixels above the bottom edge", Point(middle.X, client.Bottom - 1 - 25), true},
      {"the caption", CaptionPoint(Manager(), A), true},
      {"the splitter", Point(middle.X, client.Bottom + 1), true},
  };
  for (const Case& c : cases) {
    // canDock starts false, so a true result shows that the call set it.
    bool canDock = false;
    // DkDockGetSiteInfo takes a screen point, so each site client point is converted first.
    DkDockGetSiteInfo(Site, Site->ClientToScreen(c.point), canDock);
    EXPECT_EQ(canDock, c.offered) << c.what;
  }
}

TEST_F(DkDock, APanelDockedIntoADockPanelAcceptsNoDrops) {
  // A panel that is a dock site itself, as the calculator is.
  A->SetDockSite(true);
  A->SetUseDockManager(true);
  A->Show();
  bool canDock = true;
  DkDockGetSiteInfo(A, A->ClientToScreen(Point(5, 5)), canDock);
  // While A floats, no dock manager panel lies under the point inside A, so nothing is offered.
  EXPECT_FALSE(canDock) << "floating, over no panel of its own";
  A->ManualDock(Site);
  Driver.ProcessMessages();
  canDock = true;
  // Once A is docked, a point just inside its client area is still refused: the nested site does
  // not accept drops.
  DkDockGetSiteInfo(A, A->ClientToScreen(Point(2, 2)), canDock);
  EXPECT_FALSE(canDock) << "docked";
}

TEST_F(DkDock, DraggingASplitterStopsBeforeEitherLimitAndKeepsSharesNonNegative) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  for (TForm* form : {A, B, c}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  c->ManualDock(Site, B, alBottom);
  // With B hidden, A's splitter is shared with C, the next visible panel.
  B->Hide();
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[AlphaForm ~BetaForm GammaForm]");
  TDkZone* alpha = Manager()->FindControlZone(A);
  TDkZone* gamma = Manager()->FindControlZone(c);
  // The bar may travel between the top of A's zone and the bottom of C's zone.
  const int limitStart = alpha->GetBounds().Top;
  const int limitEnd = gamma->GetBounds().Bottom;
  const int extent = Site->ClientHeight();
  struct Case {
    int to;        // where the mouse goes
    int position;  // where the bar stops
  };
  // The bar stops 16 pixels inside either limit. Both -500 and limitStart + 3 clamp to limitStart
  // + 16, and limitEnd - 15 clamps to limitEnd - 16. A target of 200 lies inside the range and is
  // kept as it is.
  const Case cases[] = {{-500, limitStart + 16},
                        {limitStart + 3, limitStart + 16},
                        {limitEnd + 500, limitEnd - 16},
                        {limitEnd - 15, limitEnd - 16},
                        {200, 200}};
  for (const Case& k : cases) {
    // The splitter is found again on each pass, because the previous case moved A's bottom. A
    // point 2 pixels above A's bottom lies on the splitter that HitTest attributes to A's zone.
    const TPoint splitter{50, alpha->GetBounds().Bottom - 2};
    TDkZone* zone = nullptr;
    ASSERT_EQ(Manager()->HitTest(splitter, zone), dhBottom);
    EXPECT_EQ(zone, alpha);
    // Advancing the clock keeps this press from pairing with the previous case's press as a double
    // click, which would equalise the shares instead.
    Driver.AdvanceTime(1000);
    Driver.MouseDown(Site, mbLeft, splitter.X, splitter.Y);
    // Pressing on the splitter creates a resizer, which exists only while the button is held.
    ASSERT_TRUE(Manager()->Resizer());
    Driver.MouseMove(Site, splitter.X, k.to);
    // The resizer's position is already clamped while the mouse moves, before any release.
    EXPECT_EQ(Manager()->Resizer()->Position(), k.position) << k.to;
    Driver.MouseUp(Site, mbLeft, splitter.X, k.to);
    EXPECT_FALSE(Manager()->Resizer());
    // A's new share is its pixel extent over the site's height. For example, with limitStart 0, an
    // extent of 400 and the bar at 200, the share is 200/400 = 0.5.
    EXPECT_NEAR(alpha->Size(), static_cast<float>(k.position - limitStart) / extent, 1e-4) << k.to;
    EXPECT_GE(gamma->Size(), 0.0f);
    // The hidden zone keeps a share of exactly zero, and the two visible zones split the whole
    // between them.
    EXPECT_EQ(Manager()->FindControlZone(B)->Size(), 0.0f);
    EXPECT_NEAR(alpha->Size() + gamma->Size(), 1.0f, 1e-4);
    EXPECT_EQ(alpha->GetBounds().Bottom, k.position);
  }
}

TEST_F(DkDock, DoubleClickingASplitterGivesTheNeighboursEqualShares) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  TDkZone* alpha = Manager()->FindControlZone(A);
  TDkZone* beta = Manager()->FindControlZone(B);
  // Uneven shares of 0.2 and 0.8 are set, and Relayout turns them into bounds before the splitter
  // is located from A's bottom.
  alpha->SetSize(0.2f);
  beta->SetSize(0.8f);
  alpha->Parent()->Relayout();
  const TPoint splitter{50, alpha->GetBounds().Bottom - 2};
  // A double click on the splitter resets both neighbours to equal shares.
  Driver.DoubleClick(Site, splitter.X, splitter.Y);
  Driver.ProcessMessages();
  EXPECT_FLOAT_EQ(alpha->Size(), 0.5f);
  EXPECT_FLOAT_EQ(beta->Size(), 0.5f);
}

TEST_F(DkDock, TheCloseButtonClosesADockedFormAndHidesOtherControls) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  // A panel that is a plain control, not a form, checks how the close button treats a non-form
  // control.
  auto* plain = new curvella::test::TDockPanel(Main);
  plain->SetName("PlainControl");
  plain->SetCaption("Plain");
  // dkDock makes the panel dockable through ManualDock.
  plain->SetDragKind(dkDock);
  plain->SetBounds(0, 0, 100, 60);
  plain->ManualDock(Site, B, alBottom);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm PlainControl]");
  auto clickClose = [&](TControl* control) {
    // The click lands 2 pixels inside the top-left of the zone's close button.
    const TRect button = Manager()->FindControlZone(control)->CloseButtonRect();
    Driver.Click(Site, button.Left + 2, button.Top + 2);
    Driver.ProcessMessages();
  };
  clickClose(A);
  // Closing a docked form hides it but keeps its zone, shown as ~AlphaForm, so the form can return
  // to the same place.
  EXPECT_FALSE(A->Visible());
  EXPECT_EQ(DescribeSite(Site), "V[~AlphaForm BetaForm PlainControl]");
  clickClose(plain);
  // The plain control is hidden too, and its zone is also kept.
  EXPECT_FALSE(plain->Visible());
  EXPECT_EQ(DescribeSite(Site), "V[~AlphaForm BetaForm ~PlainControl]");
  // B, now the only visible panel, fills the site below its caption.
  EXPECT_EQ(B->BoundsRect(), Rect(0, DkCaptionHeight(), Site->ClientWidth(), Site->ClientHeight()));
  // Shown again (from its command), the form comes back in its place.
  A->Show();
  Driver.ProcessMessages();
  // Showing A again makes its kept zone visible in its old position, while the plain control stays
  // hidden.
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm ~PlainControl]");
}

TEST_F(DkDock, APressedCloseButtonWhoseZoneWentMeanwhileDoesNothing) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  const TRect button = Manager()->FindControlZone(B)->CloseButtonRect();
  // Only the press is sent, so the manager holds the zone whose close button is down until the
  // release.
  Driver.MouseDown(Site, mbLeft, button.Left + 2, button.Top + 2);
  ASSERT_TRUE(Manager()->PressedCloseZone());
  // Undocking B while the button is held removes its zone, and the manager drops its record of the
  // pressed zone.
  B->ManualDock(nullptr);
  EXPECT_FALSE(Manager()->PressedCloseZone());
  // The release over the old button position then closes nothing: A and the undocked B both stay
  // visible.
  Driver.MouseUp(Site, mbLeft, button.Left + 2, button.Top + 2);
  Driver.ProcessMessages();
  EXPECT_TRUE(A->Visible());
  EXPECT_TRUE(B->Visible());
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
}

TEST_F(DkDock, ADropOfAPanelOntoItselfChangesNothing) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  // The zone pointer is kept so the test can check that the drop neither rebuilt nor moved A's
  // zone.
  const TDkControlZone* before = Manager()->FindControlZone(A);
  const TRect bounds = A->BoundsRect();
  const TPoint far = CaptionPoint(Manager(), A);
  // The drag moves only 30 pixels right and 1 pixel down, so it stays on A's own caption.
  DragOnSite(Driver, Site, far, Point(far.X + 30, far.Y + 1));
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm]");
  EXPECT_EQ(Manager()->FindControlZone(A), before);
  EXPECT_EQ(A->BoundsRect(), bounds);
}

TEST_F(DkDock, ADropOnAGroupThatTheDragDissolvesLandsBesideWhatTookItsPlace) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  for (TForm* form : {A, B, c}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alRight);
  // A nullptr target with alBottom docks C below everything already in the site, that is below the
  // H group.
  c->ManualDock(Site, nullptr, alBottom);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[H[AlphaForm BetaForm] GammaForm]");
  TDkZone* group = Manager()->FindControlZone(A)->Parent();
  // A point 2 pixels above the group's bottom lies on the splitter that belongs to the group zone
  // itself, not to a member.
  const TPoint splitter{30, group->GetBounds().Bottom - 2};
  TDkZone* zone = nullptr;
  ASSERT_EQ(Manager()->HitTest(splitter, zone), dhBottom);
  ASSERT_EQ(zone, group);
  // B leaves the group it is dropped below: the group is gone before the drop lands.
  DragOnSite(Driver, Site, CaptionPoint(Manager(), B), splitter);
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm GammaForm]");
  // No drop target is left recorded after the drop.
  EXPECT_FALSE(Manager()->DropTarget());
}

TEST_F(DkDock, DoubleClickingACaptionFloatsTheForm) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  const TPoint caption = CaptionPoint(Manager(), A);
  // A double click on a zone's caption undocks that form.
  Driver.DoubleClick(Site, caption.X, caption.Y);
  Driver.ProcessMessages();
  EXPECT_EQ(DescribeSite(Site), "V[BetaForm]");
  EXPECT_TRUE(A->Floating());
  EXPECT_TRUE(A->Visible());
  // The floated form is left in automatic drag mode and is sized to its undock width.
  EXPECT_EQ(A->DragMode(), dmAutomatic);
  EXPECT_EQ(A->Width(), A->UndockWidth());
}

TEST_F(DkDock, ADragThatEndsOverNoSiteFloatsTheFormAtTheFrame) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  const TPoint from = CaptionPoint(Manager(), A);
  const TPoint fromScreen = Site->ClientToScreen(from);
  const TPoint to{800, 600};
  Driver.MouseDown(Site, mbLeft, from.X, from.Y);
  // The first 20-pixel move starts the drag. The second goes to a screen point where no site lies.
  Driver.MouseMoveAt(Point(fromScreen.X + 20, fromScreen.Y + 20));
  Driver.MouseMoveAt(to);
  ASSERT_TRUE(DragObject());
  // A floating drag object means the release will float the form instead of docking it.
  EXPECT_TRUE(DragObject()->Floating());
  // The preview frame surrounds the pointer and has the form's undock width. The release then puts
  // the form exactly there.
  const TRect frame = DragObject()->DockRect();
  EXPECT_TRUE(frame.Contains(to.X, to.Y));
  EXPECT_EQ(frame.Width(), A->UndockWidth());
  Driver.MouseUpAt(to, mbLeft);
  Driver.ProcessMessages();
  EXPECT_FALSE(DragObject());
  EXPECT_TRUE(A->Floating());
  EXPECT_EQ(A->BoundsRect(), frame);
  EXPECT_EQ(DescribeSite(Site), "V[BetaForm]");
}

TEST_F(DkDock, EscapeCancelsADragAndCtrlKeepsAPanelFromDocking) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alBottom);
  const TPoint from = CaptionPoint(Manager(), B);
  const TPoint to = CaptionPoint(Manager(), A);
  Driver.MouseDown(Site, mbLeft, from.X, from.Y);
  // The pointer moves twice, to 8 pixels below A's caption and then onto it, so the drag starts
  // and then targets A's caption.
  Driver.MouseMove(Site, to.X, to.Y + 8);
  Driver.MouseMove(Site, to.X, to.Y);
  ASSERT_TRUE(DragObject());
  EXPECT_FALSE(DragObject()->Floating());
  // Over a caption the drop would be a tab drop, which the manager reports as alClient.
  EXPECT_EQ(DragObject()->DropAlign(), alClient);
  // Escape ends the drag at once, so the later release finds no drag and the layout is unchanged.
  Driver.PressKey(VK_ESCAPE);
  EXPECT_FALSE(DragObject());
  Driver.MouseUp(Site, mbLeft, to.X, to.Y);
  Driver.ProcessMessages();
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm BetaForm]");
  EXPECT_FALSE(Manager()->DropTarget());

  // Time is advanced so the second press is not taken as a double click with the first.
  Driver.AdvanceTime(1000);
  Driver.MouseDown(Site, mbLeft, from.X, from.Y);
  // Ctrl is held on every event of this drag. Over the same caption, the drop is then a float
  // rather than a dock.
  Driver.MouseMove(Site, to.X, to.Y + 8, {ssCtrl});
  Driver.MouseMove(Site, to.X, to.Y, {ssCtrl});
  ASSERT_TRUE(DragObject());
  EXPECT_TRUE(DragObject()->Floating());
  Driver.MouseUp(Site, mbLeft, to.X, to.Y, {ssCtrl});
  Driver.ProcessMessages();
  // B is floated out, and A is left alone in the site.
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
  EXPECT_TRUE(B->Floating());
}

TEST_F(DkDock, TabsSwitchTheVisiblePanelAndFollowTheCaptions) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  // alClient onto A makes a tab group, with B shown on top.
  B->ManualDock(Site, A, alClient);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[T[BetaForm ~AlphaForm]]");
  auto* tabs = dynamic_cast<TDkTabZones*>(Manager()->FindControlZone(A)->Parent());
  ASSERT_TRUE(tabs);
  TDkDockTabs* strip = tabs->Tabs();
  ASSERT_TRUE(strip && strip->Visible());
  // Tab texts follow the zone order, joined with CRLF. Index 0, the shown tab, is Beta.
  EXPECT_EQ(strip->Tabs().Text(), "Beta\r\nAlpha\r\n");
  EXPECT_EQ(strip->TabIndex(), 0);
  // The strip lies along the bottom of the group.
  EXPECT_EQ(strip->BoundsRect().Bottom, Site->ClientHeight());
  // Tab 1 is Alpha, the second zone in the group.
  const TRect alphaTab = strip->GetTabRect(1);
  Driver.Click(strip, alphaTab.Left + 3, alphaTab.Top + 3);
  Driver.ProcessMessages();
  EXPECT_EQ(DescribeSite(Site), "V[T[~BetaForm AlphaForm]]");
  EXPECT_TRUE(A->Visible());
  EXPECT_FALSE(B->Visible());
  // Renaming a panel updates its tab's text.
  A->SetCaption("Alpha two");
  EXPECT_EQ(strip->Tabs().Strings(1), "Alpha two");
  // Closing the last but one tab leaves a lone panel without a tab strip.
  B->ManualDock(nullptr);
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
}

// Two panels tabbed, their layout saved to a stream and read into a fresh site that is 8 pixels
// lower than the one saved, which then grows to that height after the read (as the main window does
// when the window manager maximises it, or a floating host sized by its frame): both panels, the shown
// one and the one under the other tab, are as high as they were when the layout was saved.
TEST_F(DkDock, TabbedPanelsReadIntoASiteThatGrowsAfterwardsAreAsHighAsWhenSaved) {
  struct Case {
    const char* what;
    bool floating;
  };
  for (const Case& c : {Case{"docked", false}, Case{"floating", true}}) {
    // Floating, the site is a TDkDockForm host of the given height. Docked, it is an alLeft dock
    // panel in a form made 180 pixels taller, so the panel's height follows from that form's
    // client area.
    auto makeSite = [&](int height) -> TWinControl* {
      if (c.floating) {
        auto* host = CreateForm<TDkDockForm>(Main);
        host->SetBounds(600, 150, 250, height);
        host->Show();
        return host;
      }
      auto* form = CreateForm<TForm>(nullptr);
      form->SetBounds(50, 50, 640, height + 180);
      auto* site = new curvella::test::TDockPanel(form, alLeft);
      site->SetWidth(200);
      site->SetParent(form);
      form->Show();
      return site;
    };
    auto grow = [&](TWinControl* site, int by) {
      // When floating, the host itself is grown. When docked, the form that holds the site is
      // grown, and the panel grows with it.
      TWinControl* window = c.floating ? site : GetParentForm(site);
      window->SetHeight(window->Height() + by);
    };
    TWinControl* saved = makeSite(300);
    for (TForm* form : {A, B}) form->Show();
    A->ManualDock(saved);
    B->ManualDock(saved, A, alClient);
    Driver.ProcessMessages();
    ASSERT_EQ(DescribeSite(saved), "V[T[BetaForm ~AlphaForm]]") << c.what;
    const TRect alpha = A->BoundsRect();
    const TRect beta = B->BoundsRect();
    // The hidden tab's panel keeps the same bounds as the shown one.
    EXPECT_EQ(alpha, beta) << c.what << ": the hidden panel lies under the shown one";
    TMemoryStream stream;
    GetDkDockManager(saved)->SaveToStream(stream);
    // Both forms are undocked before the read, so loading has to put them back itself.
    for (TForm* form : {A, B}) form->ManualDock(nullptr);
    Driver.ProcessMessages();

    // The fresh site is 292 high, 8 pixels lower than the saved one. Growing it by 8 afterwards
    // brings it back to 300.
    TWinControl* fresh = makeSite(292);
    // The stream is rewound, because saving left its position at the end.
    stream.SetPosition(0);
    GetDkDockManager(fresh)->LoadFromStream(stream);
    Driver.ProcessMessages();
    grow(fresh, 8);
    Driver.ProcessMessages();
    EXPECT_EQ(DescribeSite(fresh), "V[T[BetaForm ~AlphaForm]]") << c.what;
    EXPECT_EQ(B->BoundsRect(), beta) << c.what << ": the shown panel";
    EXPECT_EQ(A->BoundsRect(), alpha) << c.what << ": the panel under the other tab";
    // Both forms are undocked so that the next case starts from floating forms again.
    for (TForm* form : {A, B}) form->ManualDock(nullptr);
    Driver.ProcessMessages();
  }
}

TEST_F(DkDock, AnAutoSizeSiteTakesTheSizeOfWhatItShows) {
  // The third argument makes this panel a site that sizes itself to what it shows. It starts with
  // zero width.
  auto* panel = new curvella::test::TDockPanel(Main, alRight, true);
  panel->SetName("RightDockPanel");
  panel->SetWidth(0);
  panel->SetParent(Main);
  // The dock manager takes over the site's own sizing.
  ASSERT_TRUE(GetDkDockManager(panel));
  A->Show();
  A->ManualDock(panel);
  Driver.ProcessMessages();
  EXPECT_FALSE(panel->AutoSize());
  // The site is as wide as A plus one splitter, which is left for the edge facing the main form's
  // middle.
  EXPECT_EQ(panel->Width(), A->Width() + DkSplitterWidth);
  // Aligned right, the site keeps its right edge on the main form's client edge while its width
  // changes.
  EXPECT_EQ(panel->BoundsRect().Right, Main->ClientWidth());
  A->Hide();
  Driver.ProcessMessages();
  // With A hidden, the site shows nothing and shrinks back to zero width.
  EXPECT_EQ(panel->Width(), 0);
  A->Show();
  Driver.ProcessMessages();
  EXPECT_GT(panel->Width(), 0);
}

TEST_F(DkDock, DroppingOnAFloatingPanelsTitleWrapsBothInAFloatingHost) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  c->SetDockSite(true);
  c->SetUseDockManager(true);
  // Routing the form's site-info event through DkDockGetSiteInfo lets the dock manager decide
  // which points on this floating form accept drops.
  c->OnGetSiteInfo = [c](TObject*, TControl*, TRect&, TPoint pos, bool& canDock) {
    DkDockGetSiteInfo(c, pos, canDock);
  };
  c->SetBounds(700, 300, 200, 150);
  c->Show();
  A->Show();
  A->ManualDock(Site);
  Driver.ProcessMessages();
  // The point is 5 pixels above the client origin, which is in the title bar. The assertion
  // confirms that it maps to a negative client y.
  const TPoint title = c->ClientToScreen(Point(40, -5));
  ASSERT_LT(c->ScreenToClient(title).Y, 0);
  const TPoint from = CaptionPoint(Manager(), A);
  Driver.MouseDown(Site, mbLeft, from.X, from.Y);
  // The drag approaches from 10 pixels to the left before landing on the title, so the target is
  // settled at the release.
  Driver.MouseMoveAt(Point(title.X - 10, title.Y));
  Driver.MouseMoveAt(title);
  ASSERT_TRUE(DragObject());
  EXPECT_EQ(DragObject()->DragTarget(), c);
  Driver.MouseUpAt(title, mbLeft);
  Driver.ProcessMessages();
  // The drop on the title does not dock into C. It wraps A and C together in a new TDkDockForm
  // host, marked Restored.
  auto* host = dynamic_cast<TDkDockForm*>(A->HostDockSite());
  ASSERT_TRUE(host);
  EXPECT_EQ(c->HostDockSite(), host);
  EXPECT_TRUE(host->Restored());
  // Both forms are tabbed in the host, with the dropped A shown on top.
  EXPECT_EQ(DescribeSite(host), "V[T[AlphaForm ~GammaForm]]");
  // The site that A left is now empty.
  EXPECT_EQ(DescribeSite(Site), "V[]");
}

TEST_F(DkDock, AFloatingHostFloatsItsLastPanelOutUnlessItWasRestored) {
  for (bool restored : {false, true}) {
    auto* host = CreateForm<TDkDockForm>(Main);
    host->SetBounds(600, 200, 300, 300);
    host->Show();
    A->Show();
    B->Show();
    A->ManualDock(host);
    B->ManualDock(host, A, alBottom);
    // The Restored flag decides what happens when the host is left with a single panel.
    host->SetRestored(restored);
    // The guarded pointer becomes null if the host is freed, so the test can observe the host's
    // deletion.
    TGuardedPtr<TDkDockForm> guard(host);
    // Moving A into Site leaves B as the host's only panel.
    A->ManualDock(Site);
    Driver.ProcessMessages();
    if (restored) {
      EXPECT_EQ(B->HostDockSite(), host);
      ASSERT_TRUE(guard);
      EXPECT_EQ(DescribeSite(host), "V[BetaForm]");
      // One panel: no zone caption, the panel's caption in the title.
      EXPECT_EQ(host->Caption(), "Beta");
      // A, docked among others in Site, keeps a caption strip. B, alone in the host, has none.
      EXPECT_FALSE(Manager()->FindControlZone(A)->CaptionRect().IsEmpty());
      EXPECT_TRUE(GetDkDockManager(host)->FindControlZone(B)->CaptionRect().IsEmpty());
    } else {
      // In the host that is not restored, B is floated out and the empty host frees itself.
      EXPECT_TRUE(B->Floating());
      EXPECT_FALSE(guard) << "the empty host frees itself";
    }
    // Both forms are undocked so the next case starts clean.
    A->ManualDock(nullptr);
    B->ManualDock(nullptr);
    Driver.ProcessMessages();
  }
}

TEST_F(DkDock, TheMonitorChainsTheActivationEventsAndGivesThemBack) {
  // The manager is shut down first, so the handler installed next is one it finds in place when it
  // starts.
  DoneDkDockManager();
  int activations = 0;
  Application->OnActivate = [&](TObject*) { ++activations; };
  // Starting the manager installs its own OnActivate handler, which chains to the one found.
  InitDkDockManager();
  auto* panel = new curvella::test::TDockPanel(Main);
  panel->SetParent(Main);
  ASSERT_TRUE(Application->OnActivate);
  // Calling the installed handler must still reach the earlier one.
  Application->OnActivate(Application);
  EXPECT_EQ(activations, 1) << "the handler in place before still runs";
  // Shutting the manager down puts the earlier handler back, so the count still rises. The stored
  // callable is then the capturing lambda, not a plain function pointer.
  DoneDkDockManager();
  Application->OnActivate(Application);
  EXPECT_EQ(activations, 2);
  EXPECT_FALSE(Application->OnActivate.target<void (*)(TObject*)>());
  // The manager is started again, so the fixture ends in the state in which the test began.
  InitDkDockManager();
}

}  // namespace

namespace {

using curvella::test::DockFixture;

TEST_F(DkDock, AFloatingPanelDrawsItsOwnFrameAndItsTitleDragsItIntoASite) {
  A->SetBounds(700, 200, 180, 140);
  A->Show();
  Driver.ProcessMessages();
  ASSERT_TRUE(A->Floating());
  TRect window;
  // The client origin lies below the window's top, which leaves room for a drawn frame and title
  // above the client area.
  ASSERT_TRUE(GetWindowRect(A->Handle(), window));
  const TPoint client = A->ClientToScreen(Point(0, 0));
  EXPECT_GT(client.Y, window.Top) << "the frame is inside the window";
  // The point is 30 pixels in and halfway between the window top and the client top, inside the
  // title.
  const TPoint title{window.Left + 30, (window.Top + client.Y) / 2};
  // The window reports that point as its caption to the system.
  EXPECT_EQ(SendMessage(A->Handle(), WM_NCHITTEST, 0, PointToLParam(title)), HTCAPTION);
  // A drag that ends over no site moves the panel.
  Driver.MouseMoveAt(title);
  Driver.MouseDownAt(title, mbLeft);
  // The drag ends 50 pixels left of and 20 pixels below the press. The window is expected to move
  // by exactly that offset.
  Driver.MouseMoveAt(Point(title.X - 30, title.Y + 10));
  Driver.MouseMoveAt(Point(title.X - 50, title.Y + 20));
  Driver.MouseUpAt(Point(title.X - 50, title.Y + 20), mbLeft);
  Driver.ProcessMessages();
  EXPECT_TRUE(A->Floating());
  EXPECT_EQ(A->Left(), window.Left - 50);
  EXPECT_EQ(A->Top(), window.Top + 20);
  // Dropped on the dock panel it docks.
  GetWindowRect(A->Handle(), window);
  // The grab point is 5 pixels below the window top, on the title.
  const TPoint grab{window.Left + 30, window.Top + 5};
  const TPoint into = Site->ClientToScreen(Point(60, 60));
  // Time is advanced so this press is not paired with the previous one as a double click.
  Driver.AdvanceTime(1000);
  Driver.MouseMoveAt(grab);
  Driver.MouseDownAt(grab, mbLeft);
  Driver.MouseMoveAt(Point(grab.X - 20, grab.Y));
  Driver.MouseMoveAt(into);
  ASSERT_TRUE(DragObject());
  // Over the dock panel the drag targets Site, and the release then docks A there.
  EXPECT_EQ(DragObject()->DragTarget(), Site);
  Driver.MouseUpAt(into, mbLeft);
  Driver.ProcessMessages();
  EXPECT_EQ(A->HostDockSite(), Site);
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
}

}  // namespace

namespace {

using curvella::test::DockFixture;

// Drags a floating form by its title bar from its window's top-left corner (+30, +5) to a screen point.
void DragByTitle(TTestDriver& driver, TWinControl* form, TPoint to) {
  TRect window;
  GetWindowRect(form->Handle(), window);
  const TPoint grab{window.Left + 30, window.Top + 5};
  // Time is advanced so this press is not taken as a double click with an earlier press.
  driver.AdvanceTime(1000);
  driver.MouseMoveAt(grab);
  driver.MouseDownAt(grab, mbLeft);
  // A small first move starts the drag before the pointer jumps to the target.
  driver.MouseMoveAt(Point(grab.X + 10, grab.Y + 10));
  driver.MouseMoveAt(to);
  driver.MouseUpAt(to, mbLeft);
  driver.ProcessMessages();
}

// An edge of a floating panel dragged past the opposite one leaves the panel its caption with the
// close box and a strip of its content: the dragged edges stop there and the others stay.
TEST_F(DkDock, AFloatingPanelSizedByItsFrameKeepsItsCaptionAndSomeContent) {
  struct Case {
    const char* edge;
    int x, y;    // the point pressed, from the window's top left (negative: from its bottom right)
    int dx, dy;  // how far the mouse goes
    bool keepsLeft, keepsTop;
  };
  // The right edge is pressed on its last column and pulled 400 pixels left, past the left edge.
  // The left edge is pressed on column 0 and pulled right, so the right edge is the one that
  // stays. In the top-left case neither left nor top stays.
  const Case cases[] = {{"right", -1, 60, -400, 0, true, true},
                        {"left", 0, 60, 400, 0, false, true},
                        {"bottom", 60, -1, 0, -400, true, true},
                        {"top left", 0, 0, 400, 400, false, false}};
  for (const Case& c : cases) {
    A->SetBounds(600, 200, 180, 140);
    A->Show();
    Driver.ProcessMessages();
    ASSERT_TRUE(A->Floating());
    TRect before;
    GetWindowRect(A->Handle(), before);
    // A negative offset counts from the far side. For example, x = -1 gives before.Right - 1, the
    // last column of the window.
    const TPoint from{c.x < 0 ? before.Right + c.x : before.Left + c.x,
                      c.y < 0 ? before.Bottom + c.y : before.Top + c.y};
    // The frame's own sizing loop runs inside the press.
    curvella::test::DragInPressLoop(Driver, from, Point(from.X + c.dx, from.Y + c.dy));
    TRect after;
    GetWindowRect(A->Handle(), after);
    // The edges that were not dragged stay where they were.
    EXPECT_EQ(c.keepsLeft ? after.Left : after.Right, c.keepsLeft ? before.Left : before.Right) << c.edge;
    EXPECT_EQ(c.keepsTop ? after.Top : after.Bottom, c.keepsTop ? before.Top : before.Bottom) << c.edge;
    // The window must actually have shrunk; otherwise the checks above would hold trivially.
    EXPECT_LT(after.Width() * after.Height(), before.Width() * before.Height()) << c.edge << ": not sized";
    // The close box in the caption, and content under the caption.
    const TPoint client = A->ClientToScreen(Point(0, 0));
    // A point 8 pixels from the right edge, halfway down the title, must still be the close box
    // after sizing.
    const TPoint closeBox{after.Right - 8, (after.Top + client.Y) / 2};
    EXPECT_EQ(SendMessage(A->Handle(), WM_NCHITTEST, 0, PointToLParam(closeBox)), HTCLOSE) << c.edge;
    // At least 100 client pixels across and one caption height down are kept.
    EXPECT_GE(A->ClientWidth(), 100) << c.edge;
    EXPECT_GE(A->ClientHeight(), DkCaptionHeight()) << c.edge;
  }
}

// A floating panel dropped at the bottom edge of the main form, into an empty dock panel that takes
// the size of what it shows: a short panel keeps its height; a tall one gets at most half of the room
// between the form's top and bottom edges, the form keeps the rest, and the panel's splitter lies on
// the form's client area.
TEST_F(DkDock, APanelDroppedIntoAnEmptyEdgePanelTakesAtMostHalfTheRoom) {
  // This empty bottom site sizes itself to what it shows and starts at zero height.
  auto* bottom = new curvella::test::TDockPanel(Main, alBottom, true);
  bottom->SetName("BottomDockPanel");
  bottom->SetHeight(0);
  bottom->SetParent(Main);
  const int room = Main->ClientHeight();
  // Docked in the site, the panel adds its caption and a splitter to its own height.
  const int decorations = DkCaptionHeight() + DkSplitterWidth;
  struct Case {
    int height;    // the floating panel's
    int expected;  // the dock panel's afterwards
  };
  // The short panel keeps its 100 pixels. The tall one is capped at half the room; for example,
  // with a room of 400 it gets 200 plus the decorations.
  for (const Case& c : {Case{100, 100 + decorations}, Case{600, room / 2 + decorations}}) {
    A->SetBounds(700, 20, 180, c.height);
    // The undock height is set to match, so the drop sizes from the panel's own height.
    A->SetUndockHeight(c.height);
    A->Show();
    Driver.ProcessMessages();
    ASSERT_TRUE(A->Floating());
    // The drop point is 3 pixels above the bottom of the main form's client area, inside the empty
    // bottom site.
    const TPoint into = Main->ClientToScreen(Point(400, room - 3));
    DragByTitle(Driver, A, into);
    ASSERT_EQ(A->HostDockSite(), bottom) << c.height;
    EXPECT_EQ(bottom->Height(), c.expected) << c.height;
    EXPECT_EQ(bottom->BoundsRect().Bottom, room) << c.height;
    TDkZone* zone = nullptr;
    // The site's top row is the splitter, facing the middle of the form.
    EXPECT_EQ(GetDkDockManager(bottom)->HitTest(Point(200, 1), zone), dhTop) << "the splitter";
    A->ManualDock(nullptr);
    // Undocking the only panel shrinks the site back to zero height.
    EXPECT_EQ(bottom->Height(), 0);
  }
}

// The main form made smaller (as the window manager does when a person drags its frame) leaves its
// middle what a drop leaves it: a dock panel at an edge takes at most all of its room but 100 pixels;
// made larger again, the form gives the panel back the size it had. The left panel as the form
// narrows, a bottom one holding a panel as it gets lower.
TEST_F(DkDock, AnEdgePanelShrinksWithTheMainFormAndGrowsBackToItsSize) {
  auto* bottom = new curvella::test::TDockPanel(Main, alBottom, true);
  bottom->SetName("BottomDockPanel");
  bottom->SetHeight(0);
  bottom->SetParent(Main);
  // An undock height of 250 gives the bottom site more than 150 pixels to lose.
  A->SetUndockHeight(250);
  A->Show();
  A->ManualDock(bottom);
  Driver.ProcessMessages();
  struct Case {
    TWinControl* site;
    int width, height;  // the main form made smaller
  };
  // The left site Site is narrowed with the form to 250 wide, and the bottom site is lowered with
  // it to 230 high.
  const Case cases[] = {{Site, 250, 480}, {bottom, 640, 230}};
  for (const Case& c : cases) {
    // The left site is measured across its width, the bottom site along its height.
    const bool across = c.site->Align() == alLeft;
    auto extent = [&] { return across ? c.site->Width() : c.site->Height(); };
    const int given = extent();
    ASSERT_GT(given, 150);
    Main->SetBounds(50, 50, c.width, c.height);
    Driver.ProcessMessages();
    const int room = across ? Main->ClientWidth() : Main->ClientHeight();
    // The site gives up whatever leaves the form's middle less than 100 pixels. For example, a
    // client 230 wide would leave the left site 130.
    EXPECT_EQ(extent(), room - 100) << c.site->Name();
    // Each site stays on its edge: the left one at x = 0, and the bottom one ending at the client
    // bottom.
    EXPECT_EQ(across ? c.site->Left() : c.site->BoundsRect().Bottom, across ? 0 : room) << c.site->Name();
    // Back at 640 by 480, the site returns to the size it had before the form shrank.
    Main->SetBounds(50, 50, 640, 480);
    Driver.ProcessMessages();
    EXPECT_EQ(extent(), given) << c.site->Name() << " grown again";
  }
}

TEST_F(DkDock, AFloatingHostDroppedOnADockedSiteHandsOverItsPanels) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  for (TForm* form : {A, B, c}) form->Show();
  c->ManualDock(Site);
  auto* host = CreateForm<TDkDockForm>(Main);
  host->SetBounds(600, 200, 250, 300);
  host->Show();
  A->ManualDock(host);
  B->ManualDock(host, A, alClient);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(host), "V[T[BetaForm ~AlphaForm]]");
  // The guarded pointer turns null when the host is freed.
  TGuardedPtr<TDkDockForm> guard(host);
  // Onto the bottom edge of Gamma's panel.
  const TRect gamma = Manager()->FindControlZone(c)->GetClientRect();
  // The drop point is 60 pixels in from Gamma's left and 5 pixels above its content bottom, in the
  // bottom edge band.
  DragByTitle(Driver, host, Site->ClientToScreen(Point(gamma.Left + 60, gamma.Bottom - 5)));
  // The host's tab group moves over whole and lands below Gamma, with B still shown on top.
  EXPECT_EQ(DescribeSite(Site), "V[GammaForm T[BetaForm ~AlphaForm]]");
  EXPECT_EQ(A->HostDockSite(), Site);
  EXPECT_EQ(B->HostDockSite(), Site);
  EXPECT_FALSE(guard) << "the emptied host is freed";
  auto* tabs = dynamic_cast<TDkTabZones*>(Manager()->FindControlZone(A)->Parent());
  ASSERT_TRUE(tabs && tabs->Tabs());
  // The tab strip moves with the group into Site, both as a child control and as a docked one.
  EXPECT_EQ(tabs->Tabs()->Parent(), Site);
  EXPECT_EQ(tabs->Tabs()->HostDockSite(), Site);
  EXPECT_TRUE(B->Visible());
  EXPECT_FALSE(A->Visible());
}

TEST_F(DkDock, AFloatingHostDroppedOnAFloatingPanelTakesThePanelIn) {
  TForm* c = curvella::test::MakePanelForm("GammaForm", "Gamma");
  c->SetDockSite(true);
  c->SetUseDockManager(true);
  c->OnGetSiteInfo = [c](TObject*, TControl*, TRect&, TPoint pos, bool& canDock) {
    DkDockGetSiteInfo(c, pos, canDock);
  };
  c->SetBounds(300, 420, 200, 150);
  c->Show();
  auto* host = CreateForm<TDkDockForm>(Main);
  host->SetBounds(700, 150, 250, 300);
  host->Show();
  A->Show();
  A->ManualDock(host);
  Driver.ProcessMessages();
  TRect window;
  // C's window rectangle is taken before the drop, because the host is expected to take it over.
  GetWindowRect(c->Handle(), window);
  // The drop point is 4 pixels above C's client origin, on its title.
  DragByTitle(Driver, host, c->ClientToScreen(Point(50, -4)));
  EXPECT_EQ(c->HostDockSite(), host);
  EXPECT_EQ(A->HostDockSite(), host);
  // The host takes over the rectangle of the panel's window.
  EXPECT_EQ(host->BoundsRect(), window) << "the host takes the panel's place";
  // Dropped on the panel's title: the panel joins the host's panels as a tab, on top.
  EXPECT_EQ(DescribeSite(host), "V[T[GammaForm ~AlphaForm]]");
}

}  // namespace

namespace {

using curvella::test::DockFixture;

TEST_F(DkDock, DraggingATabOutOfItsStripDragsItsPanel) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alClient);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[T[BetaForm ~AlphaForm]]");
  // The strip belongs to the tab group that B's zone sits in.
  TDkDockTabs* strip = dynamic_cast<TDkTabZones*>(Manager()->FindControlZone(B)->Parent())->Tabs();
  const TRect tab = strip->GetTabRect(0);
  // The press is inside tab 0, which is B's tab.
  Driver.MouseDown(strip, mbLeft, tab.Left + 4, tab.Top + 4);
  // Moving 30 pixels above the strip, out of it, starts a drag of B's panel rather than of the
  // strip.
  Driver.MouseMove(strip, tab.Left + 4, -30);
  ASSERT_TRUE(DragObject());
  EXPECT_EQ(DragObject()->Control(), B);
  // The drop at screen point 850,500 is over no site, so B floats there.
  Driver.MouseMoveAt(Point(850, 500));
  Driver.MouseUpAt(Point(850, 500), mbLeft);
  Driver.ProcessMessages();
  EXPECT_TRUE(B->Floating());
  EXPECT_TRUE(B->BoundsRect().Contains(850, 500));
  EXPECT_EQ(DescribeSite(Site), "V[AlphaForm]");
  // The panel left under the other tab is shown once it is alone.
  EXPECT_TRUE(A->Visible()) << "the remaining panel is shown";
}

// The shown tab of a tab group dragged out of its strip and dropped near an edge of its own panel: the
// preview and the drop take the edge nearest to the pointer, beside what is left of the group.
TEST_F(DkDock, ATabDraggedBesideItsOwnGroupPreviewsAndLandsAtTheEdgeNearestThePointer) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  struct Case {
    const char* edge;
    int dx, dy;  // the edge's direction from the middle of the panel's content
    const char* layout;
  };
  const Case cases[] = {
      {"top", 0, -1, "V[BetaForm AlphaForm]"},
      {"bottom", 0, 1, "V[AlphaForm BetaForm]"},
      {"left", -1, 0, "V[H[BetaForm AlphaForm]]"},
      {"right", 1, 0, "V[H[AlphaForm BetaForm]]"},
  };
  for (const Case& c : cases) {
    // Each case tabs B onto A again, because the previous case's drop split them apart.
    B->ManualDock(Site, A, alClient);
    Driver.ProcessMessages();
    ASSERT_EQ(DescribeSite(Site), "V[T[BetaForm ~AlphaForm]]") << c.edge;
    auto* group = dynamic_cast<TDkTabZones*>(Manager()->FindControlZone(B)->Parent());
    const TRect content = Manager()->FindControlZone(B)->GetClientRect();
    const TPoint middle{(content.Left + content.Right) / 2, (content.Top + content.Bottom) / 2};
    // 5 pixels inside that edge, off the middle along it: the edge is the nearest one.
    TPoint drop{middle.X + 20, middle.Y + 20};
    if (c.dx != 0) drop.X = c.dx < 0 ? content.Left + 5 : content.Right - 6;
    if (c.dy != 0) drop.Y = c.dy < 0 ? content.Top + 5 : content.Bottom - 6;
    const TPoint screen = Site->ClientToScreen(drop);
    TDkDockTabs* strip = group->Tabs();
    const TRect tab = strip->GetTabRect(0);
    Driver.AdvanceTime(1000);
    Driver.MouseDown(strip, mbLeft, tab.Left + 4, tab.Top + 4);
    // Moving 30 pixels above the strip starts a drag of B, the shown tab.
    Driver.MouseMove(strip, tab.Left + 4, -30);
    ASSERT_TRUE(DragObject()) << c.edge;
    // The pointer arrives from one pixel further inside the panel, so the last move settles the
    // target.
    Driver.MouseMoveAt(Point(screen.X, screen.Y - c.dy));
    Driver.MouseMoveAt(screen);
    ASSERT_TRUE(DragObject()) << c.edge;
    EXPECT_FALSE(DragObject()->Floating()) << c.edge;
    // The preview lies on the side of the drop.
    const TRect preview = DragObject()->DockRect();
    const TPoint centre = Site->ClientToScreen(middle);
    // The offset is taken on the edge's axis, from the content's middle to the preview's centre.
    // For example, for the top edge a preview centred 30 pixels above the middle gives along =
    // -30, and -30 * -1 = 30 > 0.
    const int along = c.dx != 0 ? (preview.Left + preview.Right) / 2 - centre.X
                                : (preview.Top + preview.Bottom) / 2 - centre.Y;
    EXPECT_GT(along * (c.dx + c.dy), 0) << c.edge << ": preview " << preview.Left << "," << preview.Top << " "
                                        << preview.Width() << "x" << preview.Height();
    Driver.MouseUpAt(screen, mbLeft);
    Driver.ProcessMessages();
    EXPECT_EQ(DescribeSite(Site), c.layout) << c.edge;
    EXPECT_TRUE(A->Visible() && B->Visible()) << c.edge;
  }
}

}  // namespace

namespace {

using curvella::test::DockFixture;

TEST_F(DkDock, PanelsDockedHiddenAndShownAfterwardsStackInTheirOrder) {
  auto* panel = new curvella::test::TDockPanel(Main, alLeft, true);
  panel->SetName("AutoPanel");
  panel->SetWidth(0);
  panel->SetParent(Main);
  // The forms are docked before they are ever shown, so their zones are listed as hidden.
  A->ManualDock(panel);
  B->ManualDock(panel, nullptr, alBottom);
  EXPECT_EQ(DescribeSite(panel), "V[~AlphaForm ~BetaForm]");
  // Nothing is visible yet, so the self-sizing site stays at zero width.
  EXPECT_EQ(panel->Width(), 0);
  A->Show();
  B->Show();
  Driver.ProcessMessages();
  EXPECT_EQ(DescribeSite(panel), "V[AlphaForm BetaForm]");
  // Once shown, A and B stack in docking order, with B at the bottom, and the site sizes to A plus
  // a splitter.
  EXPECT_EQ(panel->Width(), A->Width() + DkSplitterWidth);
  EXPECT_LT(A->Top(), B->Top());
  EXPECT_EQ(B->BoundsRect().Bottom, panel->ClientHeight());
}

}  // namespace

namespace {

using curvella::test::DockFixture;

TEST_F(DkDock, TheInnerEdgeOfAnAutoSizeSiteResizesTheSiteWithinItsParent) {
  auto* panel = new curvella::test::TDockPanel(Main, alRight, true);
  panel->SetName("RightDockPanel");
  panel->SetWidth(0);
  panel->SetParent(Main);
  A->Show();
  A->ManualDock(panel);
  Driver.ProcessMessages();
  // The bound leaves the form's middle at least 100 pixels beside the left site Site.
  const int limit = Main->ClientWidth() - 100 - Site->Width();
  // Column 1 of the right-aligned site is its inner edge, facing the form's middle, which HitTest
  // reports as dhLeft.
  const TPoint edge{1, 50};
  TDkZone* zone = nullptr;
  ASSERT_EQ(GetDkDockManager(panel)->HitTest(edge, zone), dhLeft);
  struct Case {
    int to;     // mouse x in the panel's coordinates
    int width;  // the panel's width afterwards
  };
  // Pulling far left stops 16 pixels short of the limit. Pulling far right leaves 16 pixels of
  // width.
  for (const Case& c : {Case{-5000, limit - 16}, Case{5000, 16}}) {
    const int right = panel->BoundsRect().Right;
    Driver.AdvanceTime(1000);
    Driver.MouseDown(panel, mbLeft, edge.X, edge.Y);
    ASSERT_TRUE(GetDkDockManager(panel)->Resizer());
    Driver.MouseMove(panel, c.to, edge.Y);
    Driver.MouseUp(panel, mbLeft, c.to, edge.Y);
    EXPECT_EQ(panel->Width(), c.width) << c.to;
    // Only the inner edge moves; the site stays against the form's right edge.
    EXPECT_EQ(panel->BoundsRect().Right, right) << "the far edge stays";
  }
}

TEST_F(DkDock, TheCursorShowsWhichWayASplitterMoves) {
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(Site);
  B->ManualDock(Site, A, alRight);
  Driver.ProcessMessages();
  const TRect alpha = Manager()->FindControlZone(A)->GetBounds();
  // Two pixels inside A's right boundary is the splitter to B, which moves sideways and shows
  // crHSplit.
  Driver.MouseMove(Site, alpha.Right - 2, 100);
  EXPECT_EQ(Site->Cursor(), crHSplit);
  // Thirty pixels in is A's content, where the default cursor returns.
  Driver.MouseMove(Site, alpha.Right - 30, 100);
  EXPECT_EQ(Site->Cursor(), crDefault);
}

}  // namespace

namespace {

using curvella::test::DockFixture;

TEST_F(DkDock, TheBoxCalculatorEvaluatesItsLinesDockedAndFloating) {
  // The calculator asks this hook about drops on it, and the hook defers to the dock manager. It
  // is cleared at the end.
  BoxCalcSiteInfo() = [](TWinControl* site, TPoint pos, bool& canDock) {
    DkDockGetSiteInfo(site, pos, canDock);
  };
  auto* calc = CreateForm<TBoxCalcForm>(nullptr);
  calc->Show();
  calc->ManualDock(Site);
  Driver.ProcessMessages();
  ASSERT_EQ(DescribeSite(Site), "V[BoxCalcForm]");
  // The memo is focused and the caret moved to the end before typing, so each line is appended and
  // Return evaluates it.
  auto enter = [&](const std::string& line) {
    TMemo* memo = calc->CalcMemo;
    memo->SetFocus();
    memo->SetSelStart(static_cast<int>(memo->Text().size()));
    Driver.TypeText(line);
    Driver.PressKey(VK_RETURN);
    Driver.ProcessMessages();
  };
  enter("2+3");
  // The result follows the line on its own CRLF-terminated line, prefixed with "= ".
  EXPECT_EQ(calc->CalcMemo->Text(), "2+3\r\n= 5\r\n");
  // Floating, it keeps its lines and goes on evaluating.
  EXPECT_TRUE(calc->ManualDock(nullptr));
  Driver.ProcessMessages();
  EXPECT_TRUE(calc->Floating());
  EXPECT_EQ(calc->CalcMemo->Text(), "2+3\r\n= 5\r\n");
  enter("1/0");
  // Division by zero yields the line "Error" rather than a number.
  EXPECT_EQ(calc->CalcMemo->Text(), "2+3\r\n= 5\r\n1/0\r\nError\r\n");
  // As a floating site it takes a panel on its title, and no panel in its middle.
  bool canDock = true;
  TRect influence;
  // While floating, the calculator's middle is refused as a drop target.
  calc->GetSiteInfo(A, influence, calc->ClientToScreen(Point(60, 60)), canDock);
  EXPECT_FALSE(canDock);
  canDock = false;
  // A point 4 pixels above the client origin, on its title, is accepted.
  calc->GetSiteInfo(A, influence, calc->ClientToScreen(Point(60, -4)), canDock);
  EXPECT_TRUE(canDock);
  // The hook is cleared so no later code calls into it.
  BoxCalcSiteInfo() = nullptr;
}

}  // namespace

namespace {

using curvella::test::DockFixture;

TEST_F(DkDock, ClosingAFloatingHostHidesItsPanelsAndShowingOneBringsTheHostBack) {
  auto* host = CreateForm<TDkDockForm>(Main);
  host->SetBounds(600, 200, 250, 300);
  host->Show();
  for (TForm* form : {A, B}) form->Show();
  A->ManualDock(host);
  B->ManualDock(host, A, alBottom);
  // Restored keeps the host alive, because it never empties here.
  host->SetRestored(true);
  Driver.ProcessMessages();
  // With two panels the host's title joins their captions with ", ".
  ASSERT_EQ(host->Caption(), "Alpha, Beta");
  // Closing the host hides it and its panels, but their zones stay in the host.
  host->Close();
  Driver.ProcessMessages();
  EXPECT_FALSE(host->Visible());
  EXPECT_FALSE(A->Visible());
  EXPECT_FALSE(B->Visible());
  EXPECT_EQ(DescribeSite(host), "V[~AlphaForm ~BetaForm]");
  // Showing one panel shows the host again, with only that panel visible.
  A->Show();
  Driver.ProcessMessages();
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(DescribeSite(host), "V[AlphaForm ~BetaForm]");
  // The title now names only the visible panel.
  EXPECT_EQ(host->Caption(), "Alpha");
  EXPECT_EQ(A->BoundsRect(), host->ClientRect()) << "one panel: no zone caption";
}

}  // namespace
