// Resets the state the platform keeps in the process before every test of a suite that links it.
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

namespace {

const bool kSettingsStoreReset = curvella::test::ResetBeforeEachTest(&ResetRegistryStore);

}  // namespace
