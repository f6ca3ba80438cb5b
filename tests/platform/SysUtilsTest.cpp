// String helpers, integer conversion, text decoding and the command line.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/SysUtils.h"

namespace {

// Control characters trim like blanks: TrimRight drops the trailing \x01 together with the space,
// and a text of blanks only trims to empty.
TEST(SysUtils, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \x01"), "  a");
  EXPECT_EQ(Trim("   "), "");
}

TEST(SysUtils, IntegerTexts) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Both "$" and "0x" start hexadecimal, and "$FFFFFFFF" wraps to -1 instead of failing; leading
  // blanks and a sign are accepted, but trailing blanks, a lone sign or "$", a fraction and
  // decimal values past the int range all fail.
  const Case cases[] = {
      {"42", true, 42},
      {"  -7", true, -7},
      {"+3", true, 3},
      {"$1F", true, 31},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1.5", false, 0},
      {"$", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(value, c.value) << c.text;
    // StrToIntDef must agree with TryStrToInt on every case, giving the default -99 exactly where
    // parsing fails.
    EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
  }
  // StrToInt reports a bad text by throwing EConvertError rather than by returning a flag.
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
}

TEST(SysUtils, FormatFillsPlaceholdersInOrder) {
  struct Case {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* text;
  };
  // Placeholders are filled left to right: "%%" gives one percent sign, missing arguments become
  // empty, extra ones are dropped, and argument text is pasted as it is, never scanned for
  // placeholders.
  const Case cases[] = {
      {"from %s up to %s", {"-1", "1"}, "from -1 up to 1"},
      {"%s%s", {"a", "b"}, "ab"},
      {"100%% of %s", {"x"}, "100% of x"},
      {"%s and %s", {"one"}, "one and "},  // missing arguments give nothing
      {"no placeholder", {"unused"}, "no placeholder"},
      {"%d stays, %s", {"%s"}, "%d stays, %s"},  // arguments are not formatted again
      {"trailing %", {}, "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.args), c.text) << c.pattern;
}

TEST(SysUtils, ChangeFileExtReplacesOnlyTheNamesOwnExtension) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Only a point after the last path separator starts an extension, so the point in the folder
  // "graphs.v2" is ignored and ".txt" is appended; of "tar.gz", only the last part is replaced.
  const Case cases[] = {
      {"Untitled1.cvg", "Untitled1.txt"},
      {"/home/u/graphs.v2/plot.cvg", "/home/u/graphs.v2/plot.txt"},
      {"/home/u/graphs.v2/plot", "/home/u/graphs.v2/plot.txt"},  // a point of a folder is no extension
      {"plot", "plot.txt"},
      {"archive.tar.gz", "archive.tar.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.name, ".txt"), c.text) << c.name;
}

TEST(SysUtils, CaseHelpers) {
  // UpperCase changes ASCII letters only and leaves the Cyrillic letter untouched; the Ansi
  // helpers below fold Cyrillic letters as well.
  EXPECT_EQ(UpperCase("abc-Z ж"), "ABC-Z ж");
  EXPECT_EQ(LowerCase("ABC"), "abc");
  EXPECT_TRUE(SameText("Research", "RESEARCH"));
  EXPECT_FALSE(SameText("Research", "Researc"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
  // When one text is a prefix of the other, the shorter one compares lower.
  EXPECT_LT(CompareText("ab", "ABC"), 0);
  EXPECT_TRUE(AnsiSameText("Файл", "ФАЙЛ"));
  EXPECT_EQ(AnsiFoldCase("Файл"), AnsiFoldCase("фАЙЛ"));
  EXPECT_EQ(AnsiUpperCase("ёж"), "ЁЖ");
  EXPECT_LT(AnsiCompareText("a", "Б"), 0);
  EXPECT_TRUE(IsValidIdent("_Form1"));
  EXPECT_FALSE(IsValidIdent("1Form"));
  EXPECT_FALSE(IsValidIdent(""));
}

TEST(SysUtils, FileTextIsUtf8OrWindows1251) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("Привет €"));
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBFok"), "ok");
  // A leading UTF-8 byte order mark is dropped; bytes that are not valid UTF-8, such as the lone
  // \xC0, are decoded as Windows-1251 instead.
  EXPECT_EQ(DecodeFileText("\xC0\xFF\xA8\x88"), "АяЁ€");
}

TEST(SysUtils, CommandLine) {
  const char* args[] = {"/opt/curvella/curvella", "/SelectLanguage", "/usr/share/curvella"};
  // The first argument is the program path and is not counted, so three arguments give ParamCount
  // 2, and an index past the end gives an empty string. CmdLine quotes the path and joins the rest
  // with single spaces, unquoted.
  SetCommandLineArgs(3, args);
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), "/SelectLanguage");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(CmdLine(), "\"/opt/curvella/curvella\" /SelectLanguage /usr/share/curvella");
  // A count of 1 takes only the program path from the same array and leaves no parameters.
  SetCommandLineArgs(1, args);
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(CmdLine(), "\"/opt/curvella/curvella\"");
}

}  // namespace
