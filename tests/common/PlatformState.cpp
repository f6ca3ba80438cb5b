// Resets the state the platform keeps in the process before every test of a suite that links it.
#include "platform/DateUtils.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

namespace {

// Dates are named and written as in the United States unless a test chooses another locale.
void ResetDateLocale() {
  SetDateLocale("en_US");
}

const bool kSettingsStoreReset = curvella::test::ResetBeforeEachTest(&ResetRegistryStore);
const bool kDateLocaleReset = curvella::test::ResetBeforeEachTest(&ResetDateLocale);

}  // namespace
