// Configuration folder, whole-file reading and atomic writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/Paths.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestSupport.h"

namespace {

TEST(Paths, ConfigDirFollowsTheEnvironment) {
  EXPECT_EQ(platform::UserConfigDir(), curvella::test::ConfigDir());
  EXPECT_TRUE(std::filesystem::is_directory(platform::UserConfigDir()));
}

TEST(Paths, JoinPath) {
  EXPECT_EQ(platform::JoinPath("a", "b"), "a/b");
  EXPECT_EQ(platform::JoinPath("a/", "b"), "a/b");
  EXPECT_EQ(platform::JoinPath("", "b"), "b");
}

TEST(Paths, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
  const std::string path = platform::JoinPath(platform::UserConfigDir(), "file.bin");
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string("old\0data", 8)));
  ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "new");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(platform::UserConfigDir())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// A write that fails part-way leaves the old file whole and no temporary file beside it.
TEST(Paths, AtomicWriteFailureLeavesTheTargetAlone) {
  const std::string path = platform::JoinPath(platform::UserConfigDir(), "file.bin");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "kept"));
  {
    const curvella::test::TFileSizeLimit limit(1000);
    ASSERT_TRUE(limit.Active());
    EXPECT_FALSE(platform::WriteFileAtomically(path, std::string(5000, 'x')));
  }
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(platform::UserConfigDir()),
                          std::filesystem::directory_iterator()),
            1);
}

// A file where a folder is expected: nothing can be written there, whoever runs the program.
TEST(Paths, AtomicWriteIntoAFileInPlaceOfAFolderFails) {
  const std::string blocker = platform::JoinPath(platform::UserConfigDir(), "blocker");
  ASSERT_TRUE(platform::WriteFileAtomically(blocker, "x"));
  EXPECT_FALSE(platform::WriteFileAtomically(platform::JoinPath(blocker, "file.bin"), "lost"));
  EXPECT_FALSE(platform::WriteFileAtomically(platform::JoinPath(blocker, "missing/file.bin"), "lost"));
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(blocker, contents));
  EXPECT_EQ(contents, "x");
  EXPECT_FALSE(platform::ReadWholeFile(platform::JoinPath(blocker, "file.bin"), contents));
}

}  // namespace
