// The workspace store with no panel docked: panels that float on their own come back floating where
// they were, the next start's panels being new forms of the same names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/DkDock.h"
#include "tests/controls/DockSupport.h"

namespace {

using curvella::test::DescribeSite;
using curvella::test::DockFixture;
using curvella::test::MakePanelForm;

const char* const kFloatingDockKey = "\\Software\\Curvella\\Dock";

using DkFloatingWorkspace = DockFixture;

// Both panels docked, then floated by a double click on their captions; one of them may be closed
// afterwards by its close button.
TEST_F(DkFloatingWorkspace, PanelsFloatingAtTheEndFloatAgainAtTheNextStart) {
  struct Case {
    const char* what;
    bool closeBeta;
  };
  const Case cases[] = {
      {"both floating", false},
      {"one floating, one closed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (TForm* form : {A, B}) form->Show();
    A->ManualDock(Site);
    B->ManualDock(Site, A, alBottom);
    Driver.ProcessMessages();
    for (TForm* form : {A, B}) {
      const TRect strip = Manager()->FindControlZone(form)->CaptionRect();
      Driver.DoubleClick(Site, strip.Left + 20, strip.Top + strip.Height() / 2);
      Driver.ProcessMessages();
      ASSERT_TRUE(form->Floating()) << form->Name();
    }
    ASSERT_EQ(DescribeSite(Site), "V[]");
    A->SetBounds(400, 120, 180, 260);
    B->SetBounds(620, 300, 200, 150);
    if (c.closeBeta) B->Close();
    Driver.ProcessMessages();
    const TRect alpha = A->BoundsRect();
    const TRect beta = B->BoundsRect();
    SaveDkWorkspace(kFloatingDockKey);

    // The next start: the panels are made anew, undocked and hidden.
    A->Free();
    B->Free();
    A = MakePanelForm("AlphaForm", "Alpha");
    B = MakePanelForm("BetaForm", "Beta");
    // A load that restores nothing makes the program apply its default layout.
    EXPECT_TRUE(LoadDkWorkspace(kFloatingDockKey));
    Driver.ProcessMessages();
    EXPECT_EQ(DescribeSite(Site), "V[]");
    EXPECT_TRUE(A->Visible());
    EXPECT_EQ(A->HostDockSite(), nullptr);
    EXPECT_EQ(A->BoundsRect(), alpha);
    EXPECT_EQ(B->Visible(), !c.closeBeta);
    EXPECT_EQ(B->HostDockSite(), nullptr);
    EXPECT_EQ(B->BoundsRect(), beta);
    A->Hide();
    B->Hide();
  }
}

}  // namespace
