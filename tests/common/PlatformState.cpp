// Resets the state the platform keeps in the process before every test of a suite that links it.
#include "platform/DateUtils.h"
#include "platform/Registry.h"
#include "platform/WinApi.h"
#include "tests/common/TestSupport.h"

namespace {

// Dates are named and written as in the United States unless a test chooses another locale.
void ResetDateLocale() {
  SetDateLocale("en_US");
}

// A menu shown by handle (a document's window menu) shows nothing until the test sets the popup menus
// up, as a program's start does: no test finds them set up by one that ran before it.
void ResetPopupMenus() {
  SetPopupMenuTracker(nullptr);
}

const bool kSettingsStoreReset = curvella::test::ResetBeforeEachTest(&ResetRegistryStore);
const bool kDateLocaleReset = curvella::test::ResetBeforeEachTest(&ResetDateLocale);
const bool kPopupMenusReset = curvella::test::ResetBeforeEachTest(&ResetPopupMenus);

}  // namespace
