// The window layer's calls by window handle lie below the controls, menus and dialogs built on them:
// what those must give the calls (the popup menu that shows a window menu, the translated texts) comes
// through a hook that they set. The sources are read from the source tree at test time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/common/UnitIncludes.h"

namespace {

TEST(LayerTies, TheCallsByWindowHandleIncludeNoControlMenuOrDialog) {
  const curvella::test::TUnitIncludes units =
      curvella::test::FolderUnitIncludes(CURVELLA_SOURCE_DIR, "platform");
  ASSERT_TRUE(units.count("WinApi"));
  const std::set<std::string>& included = units.at("WinApi");
  ASSERT_TRUE(included.count("Messages"));  // the walk sees the includes
  const char* built[] = {"StdCtrls", "ExtCtrls",      "ComCtrls", "CheckLst", "Grids",
                         "ListView", "TreeView",      "Spin",     "Mask",     "Menus",
                         "Dialogs",  "CommonDialogs", "TextFit",  "DockTree", "TestDriver"};
  for (const char* unit : built) {
    ASSERT_TRUE(units.count(unit)) << unit;
    EXPECT_FALSE(included.count(unit)) << "platform/WinApi includes platform/" << unit << ".h";
  }
}

}  // namespace
