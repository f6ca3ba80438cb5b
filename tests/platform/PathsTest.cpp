// Configuration folder, whole-file reading (of regular files only) and atomic writing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/Classes.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "tests/common/FifoSupport.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/FolderState.h"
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

// The names in the configuration folder.
std::set<std::string> FilesInConfigDir() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(platform::UserConfigDir()))
    names.insert(entry.path().filename().string());
  return names;
}

// Runs body in a child process whose writes end at `limit` bytes with the file size signal's default
// action, as a fresh start of the program has it: the child ends with the signal unless something
// ignores it. The child's exit code, or 128 + the signal that ended it.
int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit bound{};
    getrlimit(RLIMIT_FSIZE, &bound);
    bound.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &bound) != 0) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A write beyond the file size limit fails like any other failed write: the process goes on, and
// neither the target nor a temporary changes.
TEST(Paths, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
  const std::string path = platform::JoinPath(platform::UserConfigDir(), "file.bin");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "kept"));
  const int code = RunWithFileSizeLimit(1000, [&] {
    if (platform::WriteFileAtomically(path, std::string(5000, 'x'))) return 1;
    return platform::WriteFileAtomically(path, "small") ? 0 : 2;  // the program goes on writing
  });
  EXPECT_EQ(code, 0) << (code > 128 ? "ended by signal " + std::to_string(code - 128) : "");
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "small");
  EXPECT_EQ(FilesInConfigDir(), std::set<std::string>{"file.bin"});
}

// A save cut short leaves its temporary, named for its target; the target's next save removes it and
// every other temporary of that file no writer holds, and leaves whatever else lies beside it.
TEST(Paths, TheNextSaveRemovesTheTemporariesThatCutSavesLeft) {
  const std::string folder = platform::UserConfigDir();
  const std::string path = platform::JoinPath(folder, "Graph.cvg");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
  EXPECT_EQ(platform::TemporaryFilePrefix(path), path + ".curvella-save-");
  // The process ends in the middle of the write, as a kill would end it.
  for (int i = 0; i < 2; ++i) {
    const int code = RunWithFileSizeLimit(1000, [&] {
      struct sigaction end {};
      end.sa_handler = [](int) { _exit(7); };
      sigaction(SIGXFSZ, &end, nullptr);
      platform::WriteFileAtomically(path, std::string(5000, 'x'));
      return 0;
    });
    ASSERT_EQ(code, 7);
  }
  std::set<std::string> left = FilesInConfigDir();
  left.erase("Graph.cvg");
  ASSERT_EQ(left.size(), 2u);
  for (const std::string& name : left) {
    EXPECT_EQ(name.rfind("Graph.cvg.curvella-save-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("Graph.cvg.curvella-save-XXXXXX.tmp").size()) << name;
  }

  // What must stay: other files' temporaries, names that only resemble ours, a link, a folder, and the
  // temporary of a save that is still writing (it holds its lock).
  const char* const others[] = {
      "Other.cvg.curvella-save-AbC123.tmp",  "Graph.cvg.curvella-save-AbC12.tmp",
      "Graph.cvg.curvella-save-AbC1234.tmp", "Graph.cvg.curvella-save-AbC-12.tmp",
      "Graph.cvg.curvella-save-AbC123.txt",  "Graph.cvg.AbC123",
      "xGraph.cvg.curvella-save-AbC123.tmp", "Graph.cvg.curvella-save-AbC123.tmp.tmp",
  };
  for (const char* name : others)
    ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(folder, name), "x"));
  const std::string keep = platform::JoinPath(folder, "keep.txt");
  ASSERT_TRUE(platform::WriteFileAtomically(keep, "linked"));
  std::filesystem::create_symlink(keep, platform::JoinPath(folder, "Graph.cvg.curvella-save-Link01.tmp"));
  std::filesystem::create_directory(platform::JoinPath(folder, "Graph.cvg.curvella-save-Fold01.tmp"));
  const std::string busy = platform::JoinPath(folder, "Graph.cvg.curvella-save-Busy01.tmp");
  ASSERT_TRUE(platform::WriteFileAtomically(busy, "writing"));
  const int busyFd = open(busy.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busyFd, 0);
  ASSERT_EQ(flock(busyFd, LOCK_EX), 0);

  std::set<std::string> expected = FilesInConfigDir();
  for (const std::string& name : left) expected.erase(name);
  ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
  EXPECT_EQ(FilesInConfigDir(), expected);
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "new");
  ASSERT_TRUE(platform::ReadWholeFile(keep, contents));
  EXPECT_EQ(contents, "linked");

  // Once its writer is gone, the last one goes too, at the next save.
  close(busyFd);
  ASSERT_TRUE(platform::WriteFileAtomically(path, "newer"));
  expected.erase("Graph.cvg.curvella-save-Busy01.tmp");
  EXPECT_EQ(FilesInConfigDir(), expected);
}

// A name too long for the temporary's additions still gets temporaries of its own.
TEST(Paths, TheTemporaryOfALongNameFitsAFolderEntry) {
  const std::string folder = platform::UserConfigDir();
  const std::string longName = std::string(240, 'a') + ".cvg";
  const std::string similar = std::string(240, 'a') + ".cvh";
  const std::string prefix = platform::TemporaryFilePrefix(platform::JoinPath(folder, longName));
  const std::string name = prefix.substr(folder.size() + 1) + "XXXXXX.tmp";
  EXPECT_LE(name.size(), 255u);
  EXPECT_NE(prefix, platform::TemporaryFilePrefix(platform::JoinPath(folder, similar)));
  ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(folder, longName), "long"));
  // A stale one of the similar name stays when the long name is saved.
  const std::string other = platform::TemporaryFilePrefix(platform::JoinPath(folder, similar)) + "AbC123.tmp";
  ASSERT_TRUE(platform::WriteFileAtomically(other, "x"));
  const std::string own = prefix + "AbC123.tmp";
  ASSERT_TRUE(platform::WriteFileAtomically(own, "x"));
  ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(folder, longName), "longer"));
  EXPECT_TRUE(platform::FileExists(other));
  EXPECT_FALSE(platform::FileExists(own));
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

// A write to a symbolic link writes the regular file the links lead to, creating it where it is missing,
// and keeps the links and the file's permissions; one whose links lead to no regular file fails and
// changes nothing.
TEST(Paths, AnAtomicWriteGoesThroughSymbolicLinksToARegularFileOnly) {
  const auto file = [](const std::string& folder, const char* name, const char* text, mode_t mode) {
    const std::string path = platform::JoinPath(folder, name);
    return platform::WriteFileAtomically(path, text) && chmod(path.c_str(), mode) == 0;
  };
  const auto link = [](const std::string& folder, const char* name, const char* named) {
    return symlink(named, platform::JoinPath(folder, name).c_str()) == 0;
  };
  const struct {
    const char* Name;
    std::function<bool(const std::string& folder)> Make;  // makes "file.txt" and "real/" in the folder
    const char* Written;  // the regular file written, none when the write fails
    mode_t Mode;          // its permissions after the write
  } cases[] = {
      {"a link to a file",
       [&](const std::string& f) {
         return file(f, "real/a.txt", "old", 0640) && link(f, "file.txt", "real/a.txt");
       },
       "real/a.txt", 0640},
      {"an absolute link to a link to a file",
       [&](const std::string& f) {
         return file(f, "real/a.txt", "old", 0600) && link(f, "real/b.txt", "a.txt") &&
                link(f, "file.txt", platform::JoinPath(f, "real/b.txt").c_str());
       },
       "real/a.txt", 0600},
      {"a link to nothing yet", [&](const std::string& f) { return link(f, "file.txt", "real/new.txt"); },
       "real/new.txt", 0644},
      {"a link to a folder", [&](const std::string& f) { return link(f, "file.txt", "real"); }, nullptr, 0},
      {"a link to a device", [&](const std::string& f) { return link(f, "file.txt", "/dev/null"); }, nullptr,
       0},
      {"a link to a FIFO",
       [&](const std::string& f) {
         return mkfifo(platform::JoinPath(f, "real/fifo").c_str(), 0644) == 0 &&
                link(f, "file.txt", "real/fifo");
       },
       nullptr, 0},
      {"a FIFO",
       [&](const std::string& f) { return mkfifo(platform::JoinPath(f, "file.txt").c_str(), 0644) == 0; },
       nullptr, 0},
      {"links in a loop", [&](const std::string& f) { return link(f, "file.txt", "file.txt"); }, nullptr, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = platform::JoinPath(platform::UserConfigDir(), std::to_string(++n));
    std::filesystem::create_directories(platform::JoinPath(folder, "real"));
    if (!c.Make(folder)) {
      ADD_FAILURE() << c.Name << ": could not be made";
      continue;
    }
    const std::string path = platform::JoinPath(folder, "file.txt");
    const std::string before = curvella::test::FolderState(folder);
    std::error_code error;
    const bool isLink = std::filesystem::is_symlink(path, error);
    const std::string named = isLink ? std::filesystem::read_symlink(path).string() : "";

    const bool written = platform::WriteFileAtomically(path, "new");
    EXPECT_EQ(written, c.Written != nullptr) << c.Name;
    if (!c.Written) {
      EXPECT_EQ(curvella::test::FolderState(folder), before) << c.Name;
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path, error)) << c.Name;
    EXPECT_EQ(std::filesystem::read_symlink(path, error).string(), named) << c.Name;
    const std::string target = platform::JoinPath(folder, c.Written);
    std::string contents;
    EXPECT_TRUE(platform::ReadWholeFile(target, contents)) << c.Name;
    EXPECT_EQ(contents, "new") << c.Name;
    struct stat info {};
    EXPECT_EQ(lstat(target.c_str(), &info), 0) << c.Name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.Name;
    EXPECT_EQ(info.st_mode & 07777, c.Mode) << c.Name;
    // Only the file written changed: no temporary stays beside it.
    std::string expected;
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(std::string(c.Written) + " ", 0) != 0) expected += line + "\n";
    std::string after;
    std::istringstream changed(curvella::test::FolderState(folder));
    for (std::string line; std::getline(changed, line);)
      if (line.rfind(std::string(c.Written) + " ", 0) != 0) after += line + "\n";
    EXPECT_EQ(after, expected) << c.Name;
  }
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
