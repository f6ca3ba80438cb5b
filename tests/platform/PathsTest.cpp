// Configuration folder, whole-file reading and atomic writing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/Paths.h"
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

TEST(Paths, AtomicWriteFailureLeavesTheTargetAlone) {
  const std::string folder = platform::JoinPath(platform::UserConfigDir(), "locked");
  std::filesystem::create_directory(folder);
  const std::string path = platform::JoinPath(folder, "file.bin");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "kept"));
  chmod(folder.c_str(), 0500);
  const bool privileged = geteuid() == 0;  // root writes anyway
  if (!privileged) EXPECT_FALSE(platform::WriteFileAtomically(path, "lost"));
  chmod(folder.c_str(), 0700);
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(path, contents));
  if (!privileged) EXPECT_EQ(contents, "kept");
  EXPECT_FALSE(platform::WriteFileAtomically(platform::JoinPath(folder, "missing/file.bin"), "x"));
  EXPECT_FALSE(platform::ReadWholeFile(platform::JoinPath(folder, "missing.bin"), contents));
}

}  // namespace
