// Settings files and text files.
#include <gtest/gtest.h>

#include <string>

#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"

namespace {

std::string ConfigFile(const char* name) {
  return platform::JoinPath(platform::UserConfigDir(), name);
}

// The file mixes CRLF and LF line ends and has a comment line, spaces around "=" and a line
// without "=". The reads show that section and key names match without regard to case, and that
// "BarCount = 2" reads as 2.
TEST(IniFile, ReadsSectionsWritesThemBackWhole) {
  const std::string path = ConfigFile("bars.ini");
  ASSERT_TRUE(platform::WriteFileAtomically(path,
                                            "; layout\r\n"
                                            "[Main.Bars.Main]\r\n"
                                            "LargeIcons=1\r\n"
                                            "BarCount = 2\r\n"
                                            "junk line\r\n"
                                            "[Main.Bars.Bar0]\n"
                                            "Caption=Standard\n"));
  {
    TIniFile ini(path);
    EXPECT_TRUE(ini.ReadBool("main.bars.main", "largeicons", false));
    EXPECT_EQ(ini.ReadInteger("Main.Bars.Main", "BarCount", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Main.Bars.Main", "Missing", -1), -1);
    EXPECT_EQ(ini.ReadString("Main.Bars.Bar0", "Caption", ""), "Standard");
    TStringList sections;
    ini.ReadSections(sections);
    // Sections are listed in the order they appear in the file, and each line of the list ends in
    // CRLF.
    EXPECT_EQ(sections.Text(), "Main.Bars.Main\r\nMain.Bars.Bar0\r\n");
    ini.EraseSection("Main.Bars.Bar0");
    ini.WriteInteger("Main.Bars.Bar1", "Row", -3);
    ini.WriteString("Main.Bars.Main", "BarCount", "1");
    ini.DeleteKey("Main.Bars.Main", "LargeIcons");
  }  // written when freed
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(path, text));
  // The file is written back whole. Each key is written as key=value with no spaces, each section
  // is followed by an empty line, and every line ends in CRLF. The erased section, the deleted
  // key, the comment and the junk line are all gone, and the new section comes last.
  EXPECT_EQ(text, "[Main.Bars.Main]\r\nBarCount=1\r\n\r\n[Main.Bars.Bar1]\r\nRow=-3\r\n\r\n");
  // A file that does not exist reads as having no sections, so each read returns its default.
  TIniFile missing(ConfigFile("none.ini"));
  EXPECT_FALSE(missing.SectionExists("Main"));
  EXPECT_EQ(missing.ReadString("Main", "A", "d"), "d");
}

TEST(IniFile, UpdateFileReportsFailure) {
  // The folder in this path does not exist, so the file cannot be created there.
  TIniFile ini(platform::JoinPath(ConfigFile("no-folder"), "x.ini"));
  ini.WriteString("S", "A", "1");
  // Writing the value raised no error; the failure comes out only when the file is written, as
  // EFCreateError.
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
}

TEST(TextFiles, LinesEndInCrLfAndAnyLineEndReadsBack) {
  const std::string path = ConfigFile("report.txt");
  {
    TTextFileWriter writer(path);
    writer.Write("X=");
    writer.WriteLn("1.5");
    // A WriteLn with no text writes just the line end, giving the empty second line.
    writer.WriteLn();
    writer.WriteLn("Ω");
    writer.Close();
  }
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  // Write adds no line end, WriteLn ends the line in CRLF, and the UTF-8 bytes of the text pass
  // through unchanged.
  EXPECT_EQ(bytes, "X=1.5\r\n\r\nΩ\r\n");

  // LF, CR and CRLF each end a line. The empty line between two CRLFs is kept, and the last line
  // is read without a line end.
  ASSERT_TRUE(platform::WriteFileAtomically(path, "a\nb\rc\r\n\r\nd"));
  TTextFileReader reader(path);
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLn());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
  // Reading past the end returns an empty string and does not throw.
  EXPECT_EQ(reader.ReadLn(), "");

  EXPECT_THROW(TTextFileReader(path + ".missing"), EInOutError);
  // Here the path names a file, so this path lies under a file. Creating the writer does not
  // throw, and the failure only shows at Close.
  TTextFileWriter failing(platform::JoinPath(path, "x.txt"));
  failing.WriteLn("lost");
  try {
    failing.Close();
    ADD_FAILURE() << "Close succeeded";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.ErrorCode, 101);
  }
}

}  // namespace
