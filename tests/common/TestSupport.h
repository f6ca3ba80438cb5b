// Helpers shared by the test suites: the fixture data folder and the per-process configuration folder.
#pragma once

#include <string>

namespace curvella::test {

// Folder of the small fixture files under tests/data.
std::string DataDir();

// The fresh configuration folder this test process runs with (CURVELLA_CONFIG_DIR).
std::string ConfigDir();

}  // namespace curvella::test
