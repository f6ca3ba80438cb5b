// Opening web addresses and files through the desktop: only addresses of the kind asked for reach it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "tests/common/TestSupport.h"

namespace {

// The hook takes the place of the desktop's open call. It records each address it gets and returns
// FAnswer, so nothing is really opened; TearDown removes it.
class DesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDesktopOpenHook([this](const std::string& url) {
      FOpened.push_back(url);
      return FAnswer;
    });
  }
  void TearDown() override { SetDesktopOpenHook(nullptr); }
  std::vector<std::string> FOpened;
  // Set this to false to see the desktop's refusal come back as false.
  bool FAnswer = true;
};

TEST_F(DesktopTest, WebAddressesOnly) {
  const struct {
    const char* address;
    bool opened;
  } cases[] = {
      {"https://curvella.example.org/", true},
      {"http://curvella.example.org/help/index.html", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"curvella.example.org", false},
      {"", false},
  };
  // Only http and https addresses with a host are accepted. Each one reaches the hook exactly
  // once, unchanged; the others never reach it.
  for (const auto& c : cases) {
    FOpened.clear();
    EXPECT_EQ(OpenWebAddress(c.address), c.opened) << c.address;
    EXPECT_EQ(FOpened.size(), c.opened ? 1u : 0u) << c.address;
    if (c.opened) EXPECT_EQ(FOpened[0], c.address);
  }
  FAnswer = false;
  EXPECT_FALSE(OpenWebAddress("https://curvella.example.org/"));
}

TEST_F(DesktopTest, ExistingLocalFilesOnly) {
  // The folder's name has a blank so the test can check that the path is escaped.
  const std::string folder = (std::filesystem::path(curvella::test::ConfigDir()) / "desktop test").string();
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/Help #1.html";
  std::ofstream(file) << "<html></html>";
  EXPECT_TRUE(OpenLocalFile(file));
  ASSERT_EQ(FOpened.size(), 1u);
  // The file's absolute path as a URL, the blank and the hash escaped.
  std::string escaped = std::filesystem::canonical(folder).string();
  // Only the folder's blank is replaced here; the file name's blank and hash are expected as %20
  // and %23.
  escaped.replace(escaped.find(' '), 1, "%20");
  EXPECT_EQ(FOpened[0], "file://" + escaped + "/Help%20%231.html");
  FOpened.clear();
  EXPECT_FALSE(OpenLocalFile(folder + "/missing.html"));
  // A folder is not a file, and neither it nor a missing file reaches the hook.
  EXPECT_FALSE(OpenLocalFile(folder));
  EXPECT_TRUE(FOpened.empty());
}

}  // namespace
