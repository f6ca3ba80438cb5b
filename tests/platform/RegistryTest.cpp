// The settings store: keys, typed values, type errors, persistence across processes, damaged files,
// files too large, files that cannot be read, links, deep keys and many keys.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/FileWriteCounter.h"
#include "tests/common/FolderState.h"

namespace {

// Runs body in a child process, as a separate run of the program would, and waits for it.
// The child's exit code is 0 when body returned normally.
int RunInChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 0;
    try {
      body();
    } catch (...) {
      code = 3;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FileCountInConfigDir() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(platform::UserConfigDir())) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(Registry, KeysArePathsWithoutRegardToCase) {
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKey("Software\\Curvella\\Research", false));
  EXPECT_FALSE(registry.HasCurrentKey());
  ASSERT_TRUE(registry.OpenKey("Software\\Curvella\\Research", true));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Curvella\\Research");
  EXPECT_TRUE(registry.KeyExists("\\SOFTWARE\\curvella"));
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella", false));
  EXPECT_TRUE(registry.KeyExists("research"));  // relative to the open key
  ASSERT_TRUE(registry.OpenKey("Toolbars\\Bar0", true));
  EXPECT_EQ(registry.CurrentPath(), "Software\\Curvella\\Toolbars\\Bar0");
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella", false));
  TStringList names;
  registry.GetKeyNames(names);
  EXPECT_EQ(names.Text(), "Research\r\nToolbars\r\n");
  EXPECT_TRUE(registry.HasSubKeys());
  EXPECT_TRUE(registry.DeleteKey("Toolbars"));
  EXPECT_FALSE(registry.KeyExists("\\Software\\Curvella\\Toolbars\\Bar0"));
  EXPECT_FALSE(registry.DeleteKey("Toolbars"));
  EXPECT_FALSE(registry.DeleteKey("\\"));  // the root stays
}

TEST(Registry, TypedValuesAndTheFailuresOfWrongTypes) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Test", true));
  registry.WriteString("Text", "Grüße\r\n=%\\");
  registry.WriteInteger("Count", -5);
  registry.WriteBool("Flag", true);
  const std::uint8_t bytes[] = {0, 1, 255, 10};
  registry.WriteBinaryData("Block", bytes, 4);

  EXPECT_EQ(registry.ReadString("text"), "Grüße\r\n=%\\");
  EXPECT_EQ(registry.ReadInteger("COUNT"), -5);
  EXPECT_TRUE(registry.ReadBool("Flag"));
  std::uint8_t out[8] = {};
  EXPECT_EQ(registry.ReadBinaryData("Block", out, 8), 4);
  EXPECT_EQ(out[2], 255);
  EXPECT_EQ(registry.GetDataSize("Block"), 4);
  EXPECT_EQ(registry.GetDataSize("Missing"), -1);
  EXPECT_EQ(registry.GetDataType("Count"), rdInteger);

  // Missing values: a string reads as empty, binary data as 0 bytes, an integer fails.
  EXPECT_EQ(registry.ReadString("Missing"), "");
  EXPECT_EQ(registry.ReadBinaryData("Missing", out, 8), 0);
  EXPECT_THROW(registry.ReadInteger("Missing"), ERegistryException);
  // Wrong types fail.
  EXPECT_THROW(registry.ReadString("Count"), ERegistryException);
  EXPECT_THROW(registry.ReadInteger("Text"), ERegistryException);
  EXPECT_THROW(registry.ReadBinaryData("Text", out, 8), ERegistryException);
  EXPECT_THROW(registry.ReadBinaryData("Block", out, 3), ERegistryException);  // too small a buffer

  // Overwriting changes the type; value names keep their order.
  registry.WriteString("Count", "7");
  EXPECT_EQ(registry.ReadString("Count"), "7");
  TStringList names;
  registry.GetValueNames(names);
  EXPECT_EQ(names.Text(), "Text\r\nCount\r\nFlag\r\nBlock\r\n");
  EXPECT_TRUE(registry.DeleteValue("flag"));
  EXPECT_FALSE(registry.ValueExists("Flag"));
}

TEST(Registry, WritingNeedsAWritableExistingKey) {
  TRegistry registry;
  EXPECT_THROW(registry.WriteString("A", "x"), ERegistryException);  // no key open
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\ReadOnly", true));
  registry.WriteInteger("A", 1);
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\Curvella\\ReadOnly"));
  EXPECT_EQ(registry.ReadInteger("A"), 1);
  EXPECT_THROW(registry.WriteInteger("A", 2), ERegistryException);
  EXPECT_FALSE(registry.DeleteValue("A"));
  ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\ReadOnly", false));
  TRegistry other;
  ASSERT_TRUE(other.DeleteKey("\\Software\\Curvella\\ReadOnly"));
  EXPECT_THROW(registry.WriteInteger("A", 2), ERegistryException);  // deleted under it
  EXPECT_FALSE(registry.ValueExists("A"));
}

TEST(Registry, RegIniFileStoresTextAndReadsWithDefaults) {
  {
    TRegIniFile ini("Software\\Curvella");
    ini.WriteInteger("Research", "StepsNum", 300);
    ini.WriteBool("Common", "ShowSplash", false);
    ini.WriteString("Common", "Languages", "?a.cvl?");
    EXPECT_EQ(ini.ReadInteger("Research", "StepsNum", 200), 300);
    EXPECT_EQ(ini.ReadInteger("Research", "Missing", 200), 200);
    EXPECT_EQ(ini.ReadInteger("Common", "Languages", 9), 9);  // not a number
    EXPECT_FALSE(ini.ReadBool("Common", "ShowSplash", true));
    EXPECT_TRUE(ini.ReadBool("NoSection", "ShowSplash", true));
    EXPECT_EQ(ini.ReadString("NoSection", "X", "def"), "def");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Text(), "Common\r\nResearch\r\n");
    TStringList values;
    ini.ReadSectionValues("common", values);
    EXPECT_EQ(values.Text(), "ShowSplash=0\r\nLanguages=?a.cvl?\r\n");
    ini.DeleteKey("Common", "Languages");
    EXPECT_EQ(ini.ReadString("Common", "Languages", "gone"), "gone");
    EXPECT_EQ(ini.CurrentPath(), "Software\\Curvella");  // sections never move the open key
  }
  TRegistry raw;
  ASSERT_TRUE(raw.OpenKey("\\Software\\Curvella\\Research", false));
  EXPECT_EQ(raw.ReadString("StepsNum"), "300");  // stored as text
  raw.WriteInteger("StepsNum", 5);
  TRegIniFile ini("Software\\Curvella");
  EXPECT_THROW(ini.ReadInteger("Research", "StepsNum", 200), ERegistryException);
  EXPECT_THROW(ini.ReadString("Research", "StepsNum", ""), ERegistryException);
  ini.EraseSection("Research");
  EXPECT_FALSE(ini.KeyExists("Research"));
}

TEST(Registry, WhatOneProcessWritesTheNextReads) {
  const int code = RunInChild([] {
    TRegistry registry;
    registry.OpenKey("\\Software\\Curvella\\Dock\\Workspace", true);
    registry.WriteString("Name", "Graph List");
    registry.WriteInteger("Count", 42);
    const char block[] = {'\0', '\n', '%', '='};
    registry.WriteBinaryData("Dock0", block, 4);
    registry.OpenKey("\\Software\\Curvella\\Empty", true);
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(FileCountInConfigDir(), 1);  // the store file and no temporary left over

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\software\\curvella\\dock\\workspace", false));
  EXPECT_EQ(registry.ReadString("Name"), "Graph List");
  EXPECT_EQ(registry.ReadInteger("Count"), 42);
  char block[4] = {};
  ASSERT_EQ(registry.ReadBinaryData("Dock0", block, 4), 4);
  EXPECT_EQ(std::string(block, 4), std::string("\0\n%=", 4));
  EXPECT_TRUE(registry.KeyExists("\\Software\\Curvella\\Empty"));
}

TEST(Registry, TheFileIsWrittenWhenAChangingObjectIsFreedOrClosesWithoutLazyWrite) {
  const std::string file = RegistryFileName();
  {
    TRegistry reader;
    reader.OpenKey("\\Software", false);
  }
  EXPECT_FALSE(platform::FileExists(file));  // reading alone writes nothing
  TRegistry writer;
  writer.OpenKey("\\Software\\Curvella", true);
  writer.WriteString("A", "1");
  writer.CloseKey();
  EXPECT_FALSE(platform::FileExists(file));  // lazy: written when freed
  writer.SetLazyWrite(false);
  writer.OpenKey("\\Software\\Curvella", true);
  writer.WriteString("A", "2");
  writer.CloseKey();
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(file, text));
  EXPECT_NE(text.find("S A=2"), std::string::npos);
}

// The values of a store file read in a separate process, as "path|name=value" lines in file order
// (integers in decimal, binary values in hex).
std::string StoredValues() {
  std::string listing;
  std::function<void(TRegistry&, const std::string&)> walk = [&](TRegistry& registry,
                                                                 const std::string& path) {
    if (!registry.OpenKeyReadOnly("\\" + path)) return;
    TStringList values;
    registry.GetValueNames(values);
    for (int i = 0; i < values.Count(); ++i) {
      const std::string name = values.Strings(i);
      listing += path + "|" + name + "=";
      switch (registry.GetDataType(name)) {
        case rdInteger:
          listing += std::to_string(registry.ReadInteger(name));
          break;
        case rdBinary: {
          char bytes[64];
          const int size = registry.ReadBinaryData(name, bytes, sizeof bytes);
          for (int k = 0; k < size; ++k) listing += "0123456789ABCDEF"[(bytes[k] >> 4) & 15];
          break;
        }
        default:
          listing += registry.ReadString(name);
          break;
      }
      listing += "\n";
    }
    TStringList keys;
    registry.GetKeyNames(keys);
    for (int i = 0; i < keys.Count(); ++i)
      walk(registry, path.empty() ? keys.Strings(i) : path + "\\" + keys.Strings(i));
  };
  TRegistry registry;
  walk(registry, "");
  return listing;
}

TEST(Registry, ADamagedLineOfTheStoreFileIsDroppedAndEveryGoodValueKept) {
  const std::string good = "K Software\nS Name=Graph\nK Software\\Curvella\nI Count=7\n";
  const std::string kept = "Software|Name=Graph\nSoftware\\Curvella|Count=7\n";
  const struct {
    const char* Name;
    std::string Text;
    std::string Values;
  } cases[] = {
      {"whole", "CurvellaSettings 1\n" + good, kept},
      {"empty file", "", ""},
      {"garbage", "garbage", ""},
      {"no header", good, kept},
      {"another header", "CurvellaSettings 2\n" + good, kept},
      {"cut short", "CurvellaSettings 1\n" + good + "S Cut=1", kept},
      {"value before any key", "CurvellaSettings 1\nS A=1\n" + good, kept},
      {"not an integer",
       "CurvellaSettings 1\nK Software\nI A=x\nS Name=Graph\nK Software\\Curvella\nI Count=7\n", kept},
      {"integer too large",
       "CurvellaSettings 1\nK Software\nI A=99999999999\nS Name=Graph\nK Software\\Curvella\nI Count=7\n",
       kept},
      {"odd hex, then a good binary value", "CurvellaSettings 1\n" + good + "B A=0\nB B=0A\n",
       kept + "Software\\Curvella|B=0\n"},
      {"bad escape", "CurvellaSettings 1\n" + good + "S A=%4\nS B=%41\n", kept + "Software\\Curvella|B=A\n"},
      {"unknown type", "CurvellaSettings 1\n" + good + "X A=1\nZ\n", kept},
      {"a bad key drops its values", "CurvellaSettings 1\nK Software\\\\X\nS Lost=1\n" + good, kept},
      {"a duplicate keeps the first",
       "CurvellaSettings 1\nK Software\nS Name=Graph\nS name=Other\nK Software\\Curvella\nI Count=7\n", kept},
      {"binary junk between lines",
       std::string("CurvellaSettings 1\nK Software\n\x01\xFF") + std::string(1, '\0') +
           "junk\nS Name=Graph\nK Software\\Curvella\nI Count=7\n",
       kept},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(platform::WriteFileAtomically(RegistryFileName(), c.Text)) << c.Name;
    // Read as a fresh start of the program would.
    ResetRegistryStore();
    EXPECT_EQ(StoredValues(), c.Values) << c.Name;
    // The store stays usable, and what it writes back keeps the good values.
    {
      TRegistry registry;
      const bool opened = registry.OpenKey("\\Software\\Curvella", true);
      EXPECT_TRUE(opened) << c.Name;
      if (opened) registry.WriteInteger("Ok", 1);
    }
    ResetRegistryStore();
    const std::string written = StoredValues();
    EXPECT_NE(written.find("Software\\Curvella|Ok=1\n"), std::string::npos) << c.Name;
    if (!c.Values.empty()) EXPECT_NE(written.find("Software|Name=Graph\n"), std::string::npos) << c.Name;
  }
}

// A store whose lines end in CR LF (edited on another system) reads as the same store with LF: every
// key, integer, binary and text value is kept, also a text that ends in a CR of its own, which the
// store writes escaped at the end of its line and reads back.
TEST(Registry, LinesEndingInCrLfReadAsTheSameLinesEndingInLf) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Common", true));
    registry.WriteString("Name", "Graph");
    registry.WriteString("Empty", "");
    registry.WriteString("Ends in CR", "a\rb\r");
    registry.WriteInteger("Count", -7);
    const char bytes[] = {'\x0D', '\x0A', '\x01'};
    registry.WriteBinaryData("Bytes", bytes, sizeof bytes);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella\\Common\\Key ending in CR\r", true));
    registry.WriteInteger("Inner", 1);
  }
  ResetRegistryStore();
  const std::string listing = StoredValues();
  EXPECT_NE(listing.find("Common|Ends in CR=a\rb\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Key ending in CR\r|Inner=1\n"), std::string::npos) << listing;
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(RegistryFileName(), text));
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(platform::WriteFileAtomically(RegistryFileName(), crlf));
  ResetRegistryStore();
  EXPECT_EQ(StoredValues(), listing);
  {
    // A change undone: the store is written again, with LF as before.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    registry.WriteInteger("Extra", 1);
    registry.DeleteValue("Extra");
  }
  std::string written;
  ASSERT_TRUE(platform::ReadWholeFile(RegistryFileName(), written));
  EXPECT_EQ(written, text);
}

TEST(Registry, AStoreFileLargerThanTheLimitIsDamagedAndNotRead) {
  const std::string store = "CurvellaSettings 1\nK Software\nS Name=Graph\n";
  const struct {
    std::uintmax_t Size;
    bool Read;
  } cases[] = {{MaxRegistryFileSize, true}, {MaxRegistryFileSize + 1, false}};
  for (const auto& c : cases) {
    // A good store padded with zero bytes to the size (a sparse file, which takes no disk space): the
    // padding is a last line cut short, dropped on its own when the file is read.
    EXPECT_TRUE(platform::WriteFileAtomically(RegistryFileName(), store)) << c.Size;
    EXPECT_EQ(truncate(RegistryFileName().c_str(), static_cast<off_t>(c.Size)), 0) << c.Size;
    ResetRegistryStore();
    EXPECT_EQ(StoredValues(), c.Read ? "Software|Name=Graph\n" : "") << c.Size;
    // The store stays usable, and what it writes replaces the file.
    {
      TRegistry registry;
      const bool opened = registry.OpenKey("\\Software\\Curvella", true);
      EXPECT_TRUE(opened) << c.Size;
      if (opened) registry.WriteInteger("Ok", 1);
    }
    std::string text;
    EXPECT_TRUE(platform::ReadFilePrefix(RegistryFileName(), 1000, text)) << c.Size;
    EXPECT_EQ(text, std::string("CurvellaSettings 1\n") + (c.Read ? "K Software\nS Name=Graph\n" : "") +
                        "K Software\\Curvella\nI Ok=1\n")
        << c.Size;
  }
}

// A key path of the given depth: "a\a\...\a".
std::string DeepPath(std::size_t depth) {
  std::string path;
  path.reserve(2 * depth);
  for (std::size_t i = 0; i < depth; ++i) path += i == 0 ? "a" : "\\a";
  return path;
}

// The most components of a key line of the store file.
std::size_t DeepestKeyLine(const std::string& text) {
  std::size_t deepest = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (line.size() > 2 && line.starts_with("K "))
      deepest = std::max<std::size_t>(deepest, std::count(line.begin(), line.end(), '\\') + 1);
    start = end + 1;
  }
  return deepest;
}

TEST(Registry, AKeyLineDeeperThanSixtyFourLevelsIsDamagedAndDroppedAlone) {
  const struct {
    std::size_t Depth;
    bool Kept;
  } cases[] = {{64, true}, {65, false}, {200000, false}};
  for (const auto& c : cases) {
    const std::string deep = DeepPath(c.Depth);
    EXPECT_TRUE(platform::WriteFileAtomically(RegistryFileName(),
                                              "CurvellaSettings 1\nK Software\nS Name=Graph\nK " + deep +
                                                  "\nS Deep=1\nK Software\\Curvella\nI Count=7\n"))
        << c.Depth;
    ResetRegistryStore();
    {
      TRegistry registry;
      EXPECT_EQ(registry.KeyExists("\\a"), c.Kept) << c.Depth;
      EXPECT_EQ(registry.OpenKeyReadOnly("\\" + deep), c.Kept) << c.Depth;
      EXPECT_TRUE(registry.OpenKeyReadOnly("\\Software")) << c.Depth;
      EXPECT_EQ(registry.ReadString("Name"), "Graph") << c.Depth;
      const bool opened = registry.OpenKey("\\Software\\Curvella", false);
      EXPECT_TRUE(opened) << c.Depth;
      if (opened) {
        EXPECT_EQ(registry.ValueExists("Count") ? registry.ReadInteger("Count") : 0, 7) << c.Depth;
        registry.WriteInteger("Ok", 1);
      }
    }
    // Written back: the good lines, and the deep key only where it was read.
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(RegistryFileName(), text)) << c.Depth;
    EXPECT_EQ(DeepestKeyLine(text), c.Kept ? c.Depth : 2) << c.Depth;
    ResetRegistryStore();
    EXPECT_EQ(StoredValues(),
              (c.Kept ? deep + "|Deep=1\n" : "") +
                  "Software|Name=Graph\nSoftware\\Curvella|Count=7\nSoftware\\Curvella|Ok=1\n")
        << c.Depth;
  }
}

TEST(Registry, AKeyMadeDeepByCallsIsWrittenDownToSixtyFourLevelsAndFreed) {
  // In a process of its own, whose end shows that writing and freeing the deep key came through.
  const int code = RunInChild([] {
    {
      TRegistry registry;
      registry.OpenKey("\\Software\\Curvella", true);
      registry.WriteString("Name", "Graph");
      if (!registry.OpenKey("\\" + DeepPath(200000), true)) throw 1;
      registry.WriteString("Deepest", "1");
      if (!registry.OpenKey("\\" + DeepPath(64), false)) throw 1;
      registry.WriteString("Bound", "1");
    }                      // written
    ResetRegistryStore();  // freed whole
    TRegistry registry;
    if (!registry.OpenKey("\\b\\" + DeepPath(200000), true)) throw 1;
    registry.CloseKey();
    if (!registry.DeleteKey("\\b")) throw 1;  // freed by itself
  });
  EXPECT_EQ(code, 0);
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(RegistryFileName(), text));
  EXPECT_EQ(DeepestKeyLine(text), 64u);
  EXPECT_EQ(StoredValues(), DeepPath(64) + "|Bound=1\nSoftware\\Curvella|Name=Graph\n");
}

// A key path of the given depth whose names are the given number of bytes long.
std::string LongNamedPath(std::size_t depth, std::size_t nameSize) {
  std::string path;
  for (std::size_t i = 0; i < depth; ++i) {
    if (i > 0) path += '\\';
    path.append(nameSize, static_cast<char>('a' + i % 26));
  }
  return path;
}

// A value of every byte the format gives a meaning to, written raw or escaped, and a deep key of long
// names: read as the text it stands for, and written back in no more room than it took, in the form the
// program writes: one key line for the key that carries the value. Earlier versions gave every key on
// the way a line of its own.
TEST(Registry, WhatIsReadIsWrittenBackInNoMoreRoomAndEarlierEscapesStillRead) {
  const std::string deep = LongNamedPath(43, 1000);
  const struct {
    const char* Name;
    std::string Line;                           // the value line
    std::string Listing;                        // as StoredValues lists it
    std::string Written;                        // the line written back
    std::string Key = "Software";               // the key of the value
    std::string KeyLines = "K \nK Software\n";  // the key lines before the value line
  } cases[] = {
      {"raw equals signs", "S Name=a=b==", "Software|Name=a=b==\n", "S Name=a=b=="},
      {"raw control characters and DEL", "S Name=\t\r\x01\x7F\x1F", "Software|Name=\t\r\x01\x7F\x1F\n",
       "S Name=\t\r\x01\x7F\x1F"},
      {"raw zero byte", std::string("S Name=a\0b", 10), std::string("Software|Name=a\0b\n", 18),
       std::string("S Name=a\0b", 10)},
      {"raw backslashes in a name and a text", "S a\\b=c\\d", "Software|a\\b=c\\d\n", "S a\\b=c\\d"},
      {"escapes of earlier versions", "S Name=%3D%0D%5C%7F%01", "Software|Name==\r\\\x7F\x01\n",
       "S Name==\r\\\x7F\x01"},
      {"line feed and percent sign stay escaped", "S Name=%0A%25", "Software|Name=\n%\n", "S Name=%0A%25"},
      {"an equals sign in a name stays escaped", "S a%3Db=x=y", "Software|a=b=x=y\n", "S a%3Db=x=y"},
      {"an escaped name of an integer", "I %41%0D=5", "Software|A\r=5\n", "I A\r=5"},
      {"a key 43 levels deep with names of 1,000 bytes", "S Name=x", deep + "|Name=x\n", "S Name=x", deep,
       "K " + deep + "\n"},
  };
  for (const auto& c : cases) {
    const std::string file = "CurvellaSettings 1\n" + c.KeyLines + c.Line + "\n";
    EXPECT_TRUE(platform::WriteFileAtomically(RegistryFileName(), file)) << c.Name;
    ResetRegistryStore();
    EXPECT_EQ(StoredValues(), c.Listing) << c.Name;
    {
      // A change undone: the store is written again, as it was read.
      TRegistry registry;
      const bool opened = registry.OpenKey("\\" + c.Key, false);
      EXPECT_TRUE(opened) << c.Name;
      if (opened) {
        registry.WriteInteger("Extra", 1);
        registry.DeleteValue("Extra");
      }
    }
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(RegistryFileName(), text)) << c.Name;
    const std::string written = "CurvellaSettings 1\nK " + c.Key + "\n" + c.Written + "\n";
    EXPECT_TRUE(text == written) << c.Name << ": written as "
                                 << (text.size() < 300 ? text : std::to_string(text.size()) + " bytes");
    EXPECT_LE(text.size(), file.size()) << c.Name;
  }
}

// A store holding a third of the largest file that is read in raw bytes that earlier versions wrote as
// three each: written back, it is still read whole at the next start.
TEST(Registry, AStoreOfRawBytesIsWrittenBackReadable) {
  const std::string head = "CurvellaSettings 1\nK \nK Software\nS Name=Graph\nS Junk=";
  std::string file = head;
  file.append(MaxRegistryFileSize / 6 + 1, '=');
  file.append(MaxRegistryFileSize / 6 + 1, '\t');
  file += '\n';
  ASSERT_TRUE(platform::WriteFileAtomically(RegistryFileName(), file));
  const std::size_t junk = file.size() - head.size() - 1;
  file.clear();
  file.shrink_to_fit();
  ResetRegistryStore();
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    EXPECT_EQ(registry.GetDataSize("Junk"), static_cast<int>(junk) + 1);
    registry.WriteInteger("Ok", 1);
  }
  ResetRegistryStore();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software", false));
  EXPECT_EQ(registry.ReadString("Name"), "Graph");
  EXPECT_EQ(registry.ReadInteger("Ok"), 1);
  EXPECT_EQ(registry.GetDataSize("Junk"), static_cast<int>(junk) + 1);
}

// A store that calls made larger than the largest file that is read is not written: the file keeps the
// store written before.
TEST(Registry, AStoreLargerThanTheLimitIsNotWrittenAndTheFileStaysAsItWas) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", true));
    registry.WriteString("Name", "Graph");
  }
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(RegistryFileName(), before));
  {
    // Every "%" is written as three bytes.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    registry.WriteString("Percent", std::string(MaxRegistryFileSize / 3 + 1, '%'));
  }
  EXPECT_LE(std::filesystem::file_size(RegistryFileName()), MaxRegistryFileSize);
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(RegistryFileName(), after));
  EXPECT_TRUE(after == before) << after.size() << " bytes, before " << before.size();
  EXPECT_EQ(FileCountInConfigDir(), 1);  // no temporary left over
  // The end of an update says that the changes are lost.
  BeginRegistryUpdate();
  EXPECT_FALSE(EndRegistryUpdate());
  // Once the store fits again, it is written.
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software", false));
    registry.WriteString("Percent", "%");
  }
  ResetRegistryStore();
  EXPECT_EQ(StoredValues(), "Software|Name=Graph\nSoftware|Percent=%\n");
}

// An ordinary user: a test program run by root runs what must be unreadable as "nobody", for whom root's
// files and files of mode 000 cannot be read; any other user is one already.
constexpr uid_t kOrdinaryUser = 65534;

// Runs body in a child process as an ordinary user, with the configuration folder given. The child's
// exit code: body's result, 3 when it threw, or 100 when the child could not become an ordinary user.
int RunAsOrdinaryUser(const std::string& configDir, const std::function<int()>& body) {
  return RunInChild([&] {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0))
      _exit(100);
    setenv("CURVELLA_CONFIG_DIR", configDir.c_str(), 1);
    ResetRegistryStore();
    _exit(body());
  });
}

// A folder of the ordinary user's in the temporary folder (the test's own configuration folder lies in
// one only root may enter), removed with everything in it at the end.
class TOrdinaryUserFolder {
 public:
  TOrdinaryUserFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "curvella-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    FPath = pattern;
    FMade = geteuid() != 0 || chown(FPath.c_str(), kOrdinaryUser, kOrdinaryUser) == 0;
  }
  ~TOrdinaryUserFolder() {
    std::error_code ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
  }
  TOrdinaryUserFolder(const TOrdinaryUserFolder&) = delete;
  TOrdinaryUserFolder& operator=(const TOrdinaryUserFolder&) = delete;

  bool Made() const { return FMade; }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
  bool FMade = false;
};

// A store file that exists but cannot be read starts an empty store, is told of, and is never written
// over: whatever the program changes, the file and its folder stay as they were.
TEST(Registry, AStoreFileThatCannotBeReadIsKeptAndNeverWrittenOver) {
  const struct {
    const char* Name;
    std::function<bool(const std::string& store)> Make;
  } cases[] = {
      {"a file without permission to read",
       [](const std::string& store) {
         return platform::WriteFileAtomically(store, "CurvellaSettings 1\nK Software\nS Name=Graph\n") &&
                chmod(store.c_str(), 0) == 0;
       }},
      {"a folder", [](const std::string& store) { return mkdir(store.c_str(), 0755) == 0; }},
      {"a FIFO", [](const std::string& store) { return mkfifo(store.c_str(), 0644) == 0; }},
      {"a link to a device",
       [](const std::string& store) { return symlink("/dev/zero", store.c_str()) == 0; }},
      {"a link to a folder", [](const std::string& store) { return symlink(".", store.c_str()) == 0; }},
      {"a link to nothing",
       [](const std::string& store) { return symlink("missing.txt", store.c_str()) == 0; }},
      {"links in a loop",
       [](const std::string& store) { return symlink("registry.txt", store.c_str()) == 0; }},
  };
  for (const auto& c : cases) {
    const TOrdinaryUserFolder folder;
    ASSERT_TRUE(folder.Made()) << "no folder for an ordinary user";
    if (!c.Make(platform::JoinPath(folder.Path(), "registry.txt"))) {
      ADD_FAILURE() << c.Name << ": could not be made";
      continue;
    }
    const std::string before = curvella::test::FolderState(folder.Path());
    // What went wrong in the child, one bit each, above the codes of RunAsOrdinaryUser's own failures.
    enum { kNotTold = 8, kReadSomething = 16, kStoreFailed = 32 };
    const int code = RunAsOrdinaryUser(folder.Path(), [] {
      int faults = RegistryFileUnreadable() ? 0 : kNotTold;
      {
        TRegistry registry;
        if (registry.KeyExists("\\Software")) faults |= kReadSomething;
        registry.SetLazyWrite(false);
        if (!registry.OpenKey("\\Software\\Curvella", true)) return faults | kStoreFailed;
        registry.WriteString("Name", "Lost");
        registry.CloseKey();  // written now, without lazy writing
        if (!registry.OpenKey("\\Software\\Curvella", false) || registry.ReadString("Name") != "Lost")
          faults |= kStoreFailed;  // the store itself works
      }                            // and written when freed
      // Keeping the file loses nothing it holds: the end of an update says nothing is lost.
      BeginRegistryUpdate();
      if (!EndRegistryUpdate()) faults |= kStoreFailed;
      return faults;
    });
    ASSERT_NE(code, 100) << "the test could not run as an ordinary user";
    EXPECT_FALSE(code & kNotTold) << c.Name << ": not told that the file cannot be read";
    EXPECT_FALSE(code & kReadSomething) << c.Name;
    EXPECT_FALSE(code & kStoreFailed) << c.Name;
    EXPECT_EQ(code & ~(kNotTold | kReadSomething | kStoreFailed), 0) << c.Name << ": the child failed";
    EXPECT_EQ(curvella::test::FolderState(folder.Path()), before) << c.Name;
  }
}

// Parts of the settings stored in a row while writes are held write the file once, at the end of the
// last hold; without a hold, each part writes it.
TEST(Registry, AnUpdateWritesTheStoreOnceAtItsEnd) {
  curvella::test::TFileWriteCounter writes(RegistryFileName());
  ASSERT_TRUE(writes.Active());
  const auto storePart = [](const std::string& key) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteInteger("Part", 1);
  };
  storePart("\\A");
  EXPECT_EQ(writes.Count(), 1);
  BeginRegistryUpdate();
  BeginRegistryUpdate();
  storePart("\\B");
  storePart("\\C");
  EXPECT_TRUE(EndRegistryUpdate());
  EXPECT_EQ(writes.Count(), 1);  // the outer hold goes on
  storePart("\\D");
  EXPECT_TRUE(EndRegistryUpdate());
  EXPECT_EQ(writes.Count(), 2);
  // Nothing changed, nothing held: nothing to write.
  EXPECT_TRUE(EndRegistryUpdate());
  EXPECT_EQ(writes.Count(), 2);
  ResetRegistryStore();
  EXPECT_EQ(StoredValues(), "A|Part=1\nB|Part=1\nC|Part=1\nD|Part=1\n");
}

// The end of an update says whether the changes made meanwhile are lost: the store could not be written
// to a folder the user may not write in, or to a full disk. The file stays as it was.
TEST(Registry, TheEndOfAnUpdateTellsWhetherTheChangesAreLost) {
  const struct {
    const char* Name;
    mode_t FolderMode;
    rlim_t FileSizeLimit;  // 0: none
    bool Written;
  } cases[] = {
      {"a folder the user may write in", 0755, 0, true},
      {"a folder the user may not write in", 0555, 0, false},
      {"a full disk", 0755, 10, false},
  };
  for (const auto& c : cases) {
    const TOrdinaryUserFolder folder;
    ASSERT_TRUE(folder.Made()) << "no folder for an ordinary user";
    const std::string store = platform::JoinPath(folder.Path(), "registry.txt");
    if (!platform::WriteFileAtomically(store, "CurvellaSettings 1\nK Software\nS Name=Graph\n") ||
        chmod(folder.Path().c_str(), c.FolderMode) != 0) {
      ADD_FAILURE() << c.Name << ": could not be made";
      continue;
    }
    const std::string before = curvella::test::FolderState(folder.Path());
    const int code = RunAsOrdinaryUser(folder.Path(), [&c] {
      std::optional<curvella::test::TFileSizeLimit> limit;
      if (c.FileSizeLimit > 0 && !limit.emplace(c.FileSizeLimit).Active()) return 4;
      BeginRegistryUpdate();
      {
        TRegistry registry;
        if (!registry.OpenKey("\\Software", false)) return 3;
        registry.WriteString("Name", "Run");
      }
      return EndRegistryUpdate() ? 1 : 0;
    });
    ASSERT_NE(code, 100) << "the test could not run as an ordinary user";
    EXPECT_EQ(code, c.Written ? 1 : 0) << c.Name;
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(store, text)) << c.Name;
    EXPECT_EQ(text.find("S Name=Run") != std::string::npos, c.Written) << c.Name << ": " << text;
    if (!c.Written) EXPECT_EQ(curvella::test::FolderState(folder.Path()), before) << c.Name;
    chmod(folder.Path().c_str(), 0755);
  }
}

// A store file that is a link to a regular file (into a folder of the user's dotfiles) is read through
// the link, and written through it: the link stays, the file it leads to keeps its permissions, and no
// temporary stays in either folder.
TEST(Registry, AStoreThatIsALinkToAFileIsReadAndWrittenThroughIt) {
  const std::string config = platform::UserConfigDir();
  const std::string dotfiles = platform::JoinPath(config, "dotfiles");
  const std::string target = platform::JoinPath(dotfiles, "curvella-registry.txt");
  const struct {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links;  // link, what it names
  } cases[] = {
      {"relative", {{"registry.txt", "dotfiles/curvella-registry.txt"}}},
      {"absolute", {{"registry.txt", target}}},
      {"a link to a link",
       {{"registry.txt", "dotfiles/link.txt"}, {"dotfiles/link.txt", "curvella-registry.txt"}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dotfiles);
    std::filesystem::remove(RegistryFileName());
    std::filesystem::create_directory(dotfiles);
    EXPECT_TRUE(platform::WriteFileAtomically(target, "CurvellaSettings 1\nK Software\nS Name=Graph\n"))
        << c.Name;
    EXPECT_EQ(chmod(target.c_str(), 0600), 0) << c.Name;
    for (const auto& [link, named] : c.Links)
      std::filesystem::create_symlink(named, platform::JoinPath(config, link));
    ResetRegistryStore();
    EXPECT_FALSE(RegistryFileUnreadable()) << c.Name;
    {
      TRegistry registry;
      const bool opened = registry.OpenKey("\\Software", false);
      EXPECT_TRUE(opened) << c.Name;
      if (opened) {
        EXPECT_EQ(registry.ReadString("Name"), "Graph") << c.Name;
        registry.WriteInteger("Ok", 1);
      }
    }
    for (const auto& [link, named] : c.Links) {
      const std::string path = platform::JoinPath(config, link);
      std::error_code error;
      EXPECT_TRUE(std::filesystem::is_symlink(path, error)) << c.Name << ": " << link;
      EXPECT_EQ(std::filesystem::read_symlink(path, error).string(), named) << c.Name;
    }
    struct stat info {};
    EXPECT_EQ(stat(target.c_str(), &info), 0) << c.Name;
    EXPECT_EQ(info.st_mode & 07777, 0600u) << c.Name;
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(target, text)) << c.Name;
    EXPECT_EQ(text, "CurvellaSettings 1\nK Software\nS Name=Graph\nI Ok=1\n") << c.Name;
    EXPECT_EQ(FileCountInConfigDir(), 2) << c.Name;  // the link and the dotfiles folder
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dotfiles), std::filesystem::directory_iterator()),
        static_cast<std::ptrdiff_t>(c.Links.size()))
        << c.Name;
  }
}

// Written back without the lines of the keys on the way, which earlier versions wrote.
TEST(Registry, AStoreOfManyKeysIsReadAndWrittenBackAsItWas) {
  constexpr int kKeys = 20000;
  std::string keys;
  for (int i = 0; i < kKeys; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 5 - name.size(), '0');
    keys += "K Many\\Key" + name + "\nI Number=" + std::to_string(i) + "\nK Many\\Key" + name +
            "\\Sub\nS Text=" + name + "\n";
  }
  const std::string file = "CurvellaSettings 1\n" + keys;
  ASSERT_TRUE(platform::WriteFileAtomically(RegistryFileName(), "CurvellaSettings 1\nK \nK Many\n" + keys));
  ResetRegistryStore();
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Many", false));
    TStringList names;
    registry.GetKeyNames(names);
    EXPECT_EQ(names.Count(), kKeys);
    ASSERT_TRUE(registry.OpenKey("\\Many\\Key19999\\Sub", false));
    EXPECT_EQ(registry.ReadString("Text"), "19999");
    ASSERT_TRUE(registry.OpenKey("\\Many\\Key12345", false));
    EXPECT_EQ(registry.ReadInteger("Number"), 12345);
    // A change undone: the store is written again, as it was read.
    registry.WriteInteger("Extra", 1);
    registry.DeleteValue("Extra");
  }
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(RegistryFileName(), text));
  EXPECT_EQ(text, file);
}

}  // namespace
