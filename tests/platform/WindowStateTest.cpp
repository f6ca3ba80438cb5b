// A minimised window restored comes back in the state it was minimised from: maximised over the work
// area again with its normal place kept for a later restore, or at its normal place; by the window
// manager's restore and by the program's.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Forms.h"
#include "platform/Theme.h"
#include "tests/platform/WindowSupport.h"

namespace {

using curvella::test::MakeForm;

const TRect kNormal{120, 90, 620, 450};

class WindowState : public ::testing::Test {
 protected:
  // The form restored, not minimised: maximised at the bounds given, or at its normal place.
  void ExpectRestored(TForm* form, bool maximized, const TRect& maximizedBounds = WorkAreaRect()) {
    Driver.ProcessMessages();
    EXPECT_FALSE(IsIconic(form->Handle()));
    EXPECT_EQ(IsZoomed(form->Handle()), maximized);
    EXPECT_EQ(form->WindowState(), maximized ? wsMaximized : wsNormal);
    EXPECT_EQ(form->BoundsRect(), maximized ? maximizedBounds : kNormal);
    TWindowPlacement placement;
    ASSERT_TRUE(GetWindowPlacement(form->Handle(), placement));
    EXPECT_EQ(placement.rcNormalPosition, kNormal);
  }

  TTestDriver Driver;
};

struct TMinimizeCase {
  const char* Name;
  // Brings the shown form at its normal place into the state it is minimised from.
  std::function<void(TTestDriver&, TForm*)> Before;
  bool Maximized;
  std::function<void(TTestDriver&, TForm*)> Minimize;
  std::function<void(TTestDriver&, TForm*)> Restore;
};

TEST_F(WindowState, AMinimisedWindowRestoresToTheStateItWasMinimisedFrom) {
  const auto nothing = [](TTestDriver&, TForm*) {};
  const auto maximizeByProgram = [](TTestDriver&, TForm* form) { form->SetWindowState(wsMaximized); };
  const auto maximizeByManager = [](TTestDriver& driver, TForm* form) {
    driver.MaximizeByWindowManager(form);
  };
  const auto minimizeByManager = [](TTestDriver& driver, TForm* form) {
    driver.MinimizeByWindowManager(form);
  };
  const auto minimizeByProgram = [](TTestDriver&, TForm* form) { form->SetWindowState(wsMinimized); };
  const auto restoreByManager = [](TTestDriver& driver, TForm* form) { driver.RestoreByWindowManager(form); };
  const auto restoreByProgram = [](TTestDriver&, TForm* form) { form->SetWindowState(wsNormal); };
  const TMinimizeCase cases[] = {
      {"normal, by the window manager", nothing, false, minimizeByManager, restoreByManager},
      {"normal, by the program", nothing, false, minimizeByProgram, restoreByProgram},
      {"maximised by the window manager, by the window manager", maximizeByManager, true, minimizeByManager,
       restoreByManager},
      {"maximised by the program, by the program", maximizeByProgram, true, minimizeByProgram,
       restoreByProgram},
  };
  for (const TMinimizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = MakeForm("Window", kNormal);
    form->Show();
    Driver.ProcessMessages();
    c.Before(Driver, form);
    Driver.ProcessMessages();
    ASSERT_EQ(IsZoomed(form->Handle()), c.Maximized);
    const TRect maximizedBounds = form->BoundsRect();
    c.Minimize(Driver, form);
    Driver.ProcessMessages();
    EXPECT_TRUE(IsIconic(form->Handle()));
    EXPECT_FALSE(IsZoomed(form->Handle()));
    EXPECT_EQ(form->WindowState(), wsMinimized);
    TWindowPlacement placement;
    ASSERT_TRUE(GetWindowPlacement(form->Handle(), placement));
    EXPECT_EQ(placement.showCmd, SW_SHOWMINIMIZED);
    EXPECT_EQ(placement.flags, c.Maximized ? WPF_RESTORETOMAXIMIZED : 0u);
    c.Restore(Driver, form);
    ExpectRestored(form, c.Maximized, maximizedBounds);
    // Restored from maximised, it takes its normal place.
    form->SetWindowState(wsNormal);
    ExpectRestored(form, false);
    form->Free();
  }
}

// A window shown minimised by its placement (a placement stored at the last run) restores as the
// placement says: maximised with the placement's normal rectangle, or at that rectangle.
TEST_F(WindowState, AWindowShownMinimisedByItsPlacementRestoresAsThePlacementSays) {
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "restores maximised" : "restores normal");
    TForm* form = MakeForm("Window", TRect{10, 10, 300, 200});
    form->HandleNeeded();
    TWindowPlacement placement;
    ASSERT_TRUE(GetWindowPlacement(form->Handle(), placement));
    placement.rcNormalPosition = kNormal;
    placement.showCmd = SW_SHOWMINIMIZED;
    placement.flags = maximized ? WPF_RESTORETOMAXIMIZED : 0;
    ASSERT_TRUE(SetWindowPlacement(form->Handle(), placement));
    form->SetWindowState(wsMinimized);
    form->Show();
    Driver.ProcessMessages();
    EXPECT_TRUE(IsIconic(form->Handle()));
    form->SetWindowState(wsNormal);
    ExpectRestored(form, maximized);
    form->Free();
  }
}

}  // namespace
