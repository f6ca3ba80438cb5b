// Helpers shared by the test suites: the fixture data folder, the per-test configuration folder and
// the reset of state kept in the process.
#pragma once

#include <string>

namespace curvella::test {

// Folder of the small fixture files under tests/data.
std::string DataDir();

// The fresh, empty configuration folder the running test has (CURVELLA_CONFIG_DIR).
std::string ConfigDir();

// Registers a routine that runs before every test, once the test's configuration folder is in effect,
// to reset state a library keeps in the process (the settings store). Returns true, so that a
// namespace-scope initializer can register it; the suites of every folder built on the platform get the
// settings store's reset from the curvella_test_platform library.
bool ResetBeforeEachTest(void (*reset)());

}  // namespace curvella::test
