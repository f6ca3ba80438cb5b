// The settings store: keys, typed values, type errors, persistence across processes, damaged files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Paths.h"
#include "platform/Registry.h"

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
    ASSERT_TRUE(platform::WriteFileAtomically(RegistryFileName(), c.Text));
    // Read as a fresh start of the program would.
    ResetRegistryStore();
    EXPECT_EQ(StoredValues(), c.Values) << c.Name;
    // The store stays usable, and what it writes back keeps the good values.
    {
      TRegistry registry;
      ASSERT_TRUE(registry.OpenKey("\\Software\\Curvella", true)) << c.Name;
      registry.WriteInteger("Ok", 1);
    }
    ResetRegistryStore();
    const std::string written = StoredValues();
    EXPECT_NE(written.find("Software\\Curvella|Ok=1\n"), std::string::npos) << c.Name;
    if (!c.Values.empty()) EXPECT_NE(written.find("Software|Name=Graph\n"), std::string::npos) << c.Name;
  }
}

}  // namespace
