// Entry point of every test executable: every test gets a fresh, empty configuration folder, and the
// state the suite's libraries keep in the process is reset before it, so that no test reads options or
// defaults written by another (or the user's own) and tests pass in any grouping and order. The folders
// lie in one new folder of the process, removed at its end, so that programs run at the same time
// share no file and leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestSupport.h"

namespace {

// Names the folder of the running test program to the programs it starts.
constexpr const char* kProcessDirVariable = "CURVELLA_TEST_PROCESS_DIR";

std::string gProcessDir;  // holds the folders of this process's tests
std::string gConfigDir;
int gTestCount = 0;

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

// A new folder for the process in the temporary folder. A death test runs this program again in a
// child that dies without cleaning up: a child's folder goes inside its parent's, which removes it
// with its own.
std::string MakeProcessDir() {
  std::vector<std::filesystem::path> bases;
  if (const char* parent = std::getenv(kProcessDirVariable); parent && *parent) bases.emplace_back(parent);
  std::error_code error;
  if (std::filesystem::path temp = std::filesystem::temp_directory_path(error); !error) bases.push_back(temp);
  for (const std::filesystem::path& base : bases) {
    std::string pattern = (base / "curvella-test-XXXXXX").string();
    if (const char* dir = mkdtemp(pattern.data())) return dir;
  }
  return {};
}

// Makes the next test's configuration folder the one in effect.
void StartFreshConfigDir() {
  gConfigDir = (std::filesystem::path(gProcessDir) / ("test-" + std::to_string(++gTestCount))).string();
  std::error_code ignored;
  std::filesystem::create_directories(gConfigDir, ignored);
  setenv("CURVELLA_CONFIG_DIR", gConfigDir.c_str(), 1);
  for (void (*reset)() : Resets()) reset();
}

class TFreshState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { StartFreshConfigDir(); }
};

}  // namespace

namespace curvella::test {

std::string DataDir() {
  return CURVELLA_TEST_DATA_DIR_VALUE;
}

std::string ConfigDir() {
  return gConfigDir;
}

bool ResetBeforeEachTest(void (*reset)()) {
  Resets().push_back(reset);
  return true;
}

}  // namespace curvella::test

int main(int argc, char** argv) {
  gProcessDir = MakeProcessDir();
  if (!gProcessDir.empty()) {
    setenv(kProcessDirVariable, gProcessDir.c_str(), 1);
    // The toolkit's runtime folder (it would make a shared one in the temporary folder).
    const std::string runtimeDir = gProcessDir + "/runtime";
    if (mkdir(runtimeDir.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Toolkit warnings about painting are faults: they end the test program with the message.
  setenv("CURVELLA_STRICT", "1", 0);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TFreshState);
  const int result = RUN_ALL_TESTS();
  if (!gProcessDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(gProcessDir, ignored);
  }
  return result;
}
