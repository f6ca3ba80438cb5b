// Entry point of every test executable: each test process gets a fresh, empty configuration folder
// so that no test reads options or defaults written by another, nor the user's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/TestSupport.h"

namespace {
std::string gConfigDir;
}

namespace curvella::test {

std::string DataDir() {
  return CURVELLA_TEST_DATA_DIR_VALUE;
}

std::string ConfigDir() {
  return gConfigDir;
}

}  // namespace curvella::test

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "curvella-test-XXXXXX").string();
  if (char* dir = mkdtemp(pattern.data())) {
    gConfigDir = dir;
    setenv("CURVELLA_CONFIG_DIR", dir, 1);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!gConfigDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(gConfigDir, ignored);
  }
  return result;
}
