// Configuration folder, whole-file reading (of regular files only) and atomic writing.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "platform/Classes.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "tests/common/FifoSupport.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestSupport.h"

namespace {

template <class E>
bool Throws(const std::function<void()>& body) {
  try {
    body();
  } catch (const E&) {
    return true;
  }
  return false;
}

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

// Every way of reading a file refuses a FIFO in its place at once instead of waiting for a writer.
TEST(Paths, AFifoIsNoFileToRead) {
  curvella::test::TFifo fifo(platform::JoinPath(platform::UserConfigDir(), "fifo"));
  ASSERT_TRUE(fifo.Made());
  const struct {
    const char* name;
    std::function<bool()> refuses;  // true when the FIFO was refused
  } readers[] = {
      {"ReadWholeFile",
       [&] {
         std::string text = "kept";
         return !platform::ReadWholeFile(fifo.Path(), text) && text == "kept";
       }},
      {"ReadFilePrefix",
       [&] {
         std::string text;
         return !platform::ReadFilePrefix(fifo.Path(), 10, text);
       }},
      {"OpenRegularFile", [&] { return platform::OpenRegularFile(fifo.Path(), O_RDONLY) == -1; }},
      {"TFileStream read",
       [&] { return Throws<EFOpenError>([&] { TFileStream(fifo.Path(), fmOpenRead); }); }},
      {"TFileStream write",
       [&] { return Throws<EFOpenError>([&] { TFileStream(fifo.Path(), fmOpenWrite); }); }},
      {"TFileStream create",
       [&] { return Throws<EFCreateError>([&] { TFileStream(fifo.Path(), fmCreate); }); }},
      {"TStringList", [&] { return Throws<EFOpenError>([&] { TStringList().LoadFromFile(fifo.Path()); }); }},
      {"TMemoryStream",
       [&] { return Throws<EFOpenError>([&] { TMemoryStream().LoadFromFile(fifo.Path()); }); }},
      {"TIniFile", [&] { return TIniFile(fifo.Path()).ReadString("Section", "Name", "none") == "none"; }},
  };
  for (const auto& reader : readers) {
    bool refused = false;
    EXPECT_TRUE(fifo.ReturnsOnItsOwn([&] { refused = reader.refuses(); })) << reader.name << " waited";
    EXPECT_TRUE(refused) << reader.name;
  }
  // A regular file reads as before, and a prefix stops at its limit.
  const std::string path = platform::JoinPath(platform::UserConfigDir(), "file.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "0123456789"));
  std::string text;
  ASSERT_TRUE(platform::ReadFilePrefix(path, 4, text));
  EXPECT_EQ(text, "0123");
  ASSERT_TRUE(platform::ReadFilePrefix(path, 100, text));
  EXPECT_EQ(text, "0123456789");
  EXPECT_FALSE(platform::ReadWholeFile(platform::UserConfigDir(), text));  // a folder
}

}  // namespace
