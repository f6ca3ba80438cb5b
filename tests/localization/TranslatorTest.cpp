// The translator: lookups against a language file, derived keys, encodings, failures and the built-in text.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/SysUtils.h"
#include "tests/common/TestSupport.h"

namespace translator_test {

// Every fixture language file is looked up in the shared test data folder, so tests name only the
// file.
std::string Fixture(const char* name) {
  return platform::JoinPath(curvella::test::DataDir(), name);
}

// Each case pairs a lookup text with the result expected after loading the fixture, and a text the
// file does not cover comes back exactly as given, blanks included.
TEST(Translator, LooksUpTheFixtureFile) {
  TTranslator translator;
  translator.LoadFromFile(Fixture("Translator.cvl"));
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"&File", "&Datei"},  // the file's line has blanks around it
      {"File", "Datei"},    // without "&"
      {"  File\t", "Datei"},
      {"FILE", "Datei"},
      {"Fi&le", "Fi&le"},
      {"Open...", "Öffnen..."},
      {"Open", "Aufmachen"},  // a later line overrides the derived key, whatever its case
      {"&Open", "&Open"},
      {"Print...", "Drucken"},
      {"Print", "Drucken"},  // the translation keeps its end: it has no "..."
      {"&Save As...", "Speichern &unter..."},
      {"Save As...", "Speichern unter..."},
      {"Save As", "Speichern unter"},
      {"&Save As", "Speichern &unter"},
      {"Exit", "Exit"},    // empty translation
      {"Close", "Close"},  // blank translation
      {"Two lines", "Zwei\rZeilen"},
      {"Say \"hi\"", "Sag \"hallo\""},
      {"Back\\slash", "Rück\\strich"},
      {"Hello", "Servus"},  // keys differing in case are one key; the later line wins
      {"hello", "Servus"},
      {"Remark", "Bemerkung"},
      {"Gap", "Lücke"},
      {"Only one", "Only one"},
      {"Unclosed", "Unclosed"},
      {"Commented", "Commented"},
      {"Padded", "Padded"},  // the source was stored with its blanks, which lookups never have
      {" Padded ", " Padded "},
      {"&", "Und"},
      {"...", "Punkte"},
      {"", ""},  // "&" and "..." derive blank texts, which are not keys
      {"   ", "   "},
      {"&Cut", "&"},
      {"Cut", "Cut"},  // its derived translation is blank
      {"GRÖßE", "Size"},
      {"Datei", "File"},  // after a line that ends in a lone LF
      {"  unknown  ", "  unknown  "},
  };
  // The failing text is printed in quotes so that leading and trailing blanks show in the message.
  for (const Case& c : cases) EXPECT_EQ(translator.Translate(c.text), c.expected) << '"' << c.text << '"';
}

// The same lookups on a file stored in Windows-1251: its Cyrillic translations compare equal to
// this source's literals, and a Cyrillic key matches whatever its case.
TEST(Translator, ReadsWindows1251Files) {
  TTranslator translator;
  translator.LoadFromFile(Fixture("Translator1251.cvl"));
  EXPECT_EQ(translator.Translate("&Yes"), "&Да");
  EXPECT_EQ(translator.Translate("Yes"), "Да");
  EXPECT_EQ(translator.Translate("ФАЙЛ"), "File");
  EXPECT_EQ(translator.Translate("файл"), "File");
}

TEST(Translator, UnescapesLineBreaksThenQuotes) {
  // A "\n" pair becomes a carriage return, not a line feed.
  EXPECT_EQ(UnescapeLanguageText("a\\nb"), "a\rb");
  EXPECT_EQ(UnescapeLanguageText("\\'q\\'"), "\"q\"");
  // The first backslash is not taken as an escape of the second, so the following "\n" still
  // becomes a line break: backslash, backslash, n gives backslash, CR.
  EXPECT_EQ(UnescapeLanguageText("\\\\n"), "\\\r");
  // Backslashes before any other character, and a lone trailing one, are kept as written.
  EXPECT_EQ(UnescapeLanguageText("c:\\temp\\x"), "c:\\temp\\x");
  EXPECT_EQ(UnescapeLanguageText("\\"), "\\");
}

// A missing file, a folder and an oversized file must each throw EInOutError and leave the earlier
// entries untouched.
TEST(Translator, AnUnreadableFileLeavesTheTranslatorUnchanged) {
  TTranslator translator;
  translator.LoadFromFile(Fixture("Translator1251.cvl"));
  const std::size_t count = translator.Count();

  const std::string folder = curvella::test::ConfigDir();
  const std::string large = platform::JoinPath(folder, "large.cvl");
  // The file starts with a valid line, so only its size can make the load fail.
  ASSERT_TRUE(platform::WriteFileAtomically(large, "\"Yes\" = \"Oui\"\r\n"));
  // 17 << 20 is 17 MiB, a size the loader must refuse.
  std::filesystem::resize_file(large, std::uintmax_t{17} << 20);  // sparse: costs no disk
  for (const std::string& path : {platform::JoinPath(folder, "missing.cvl"), folder, large}) {
    EXPECT_THROW(translator.LoadFromFile(path), EInOutError) << path;
    EXPECT_EQ(translator.Count(), count);
    // The translation from the earlier load still answers after each failure.
    EXPECT_EQ(translator.Translate("Yes"), "Да");
  }
}

// A translation longer than the bound adds nothing: its text stays English. The bound counts
// characters, not bytes.
TEST(Translator, ATranslationLongerThanTheBoundIsNotTaken) {
  const auto repeat = [](std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  // longest sits exactly at the bound, so it must still be taken.
  const std::string longest = repeat("W", MaxTranslationLength);
  // "Ж" is two bytes in UTF-8, so this text holds twice as many bytes as characters and passes
  // only because the bound counts characters.
  const std::string cyrillic = repeat("Ж", MaxTranslationLength);
  const std::string path = platform::JoinPath(curvella::test::ConfigDir(), "long.cvl");
  // "&View" is one character over the bound and "Open..." far over it; "&Help" comes last to show
  // that lines after a refused one are still read.
  ASSERT_TRUE(platform::WriteFileAtomically(path, "\"&File\" = \"" + longest +
                                                      "\"\r\n"
                                                      "\"&Edit\" = \"" +
                                                      cyrillic +
                                                      "\"\r\n"
                                                      "\"&View\" = \"" +
                                                      longest +
                                                      "W\"\r\n"
                                                      "\"Open...\" = \"" +
                                                      repeat("Ж", 100000) +
                                                      "\"\r\n"
                                                      "\"&Help\" = \"&Hilfe\"\r\n"));
  TTranslator translator;
  translator.LoadFromFile(path);
  EXPECT_EQ(translator.Translate("&File"), longest);
  EXPECT_EQ(translator.Translate("Edit"), cyrillic);
  EXPECT_EQ(translator.Translate("&View"), "&View");
  // A refused line adds no derived key either.
  EXPECT_EQ(translator.Translate("View"), "View");
  EXPECT_EQ(translator.Translate("Open..."), "Open...");
  EXPECT_EQ(translator.Translate("Open"), "Open");
  EXPECT_EQ(translator.Translate("Help"), "Hilfe");
}

// Loading merges: "YES" overrides the derived "Yes" regardless of case, while the first file's
// "&Yes" and "Файл" stay.
TEST(Translator, ALaterFileAddsToAndOverridesAnEarlierOne) {
  TTranslator translator;
  translator.LoadFromFile(Fixture("Translator1251.cvl"));
  const std::string path = platform::JoinPath(curvella::test::ConfigDir(), "later.cvl");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "\"YES\" = \"Oui\"\r\n\"No\" = \"Non\"\r\n"));
  translator.LoadFromFile(path);
  EXPECT_EQ(translator.Translate("Yes"), "Oui");
  EXPECT_EQ(translator.Translate("&Yes"), "&Да");
  EXPECT_EQ(translator.Translate("No"), "Non");
  EXPECT_EQ(translator.Translate("Файл"), "File");
}

TEST(Translator, TranslateStringNeedsTheGlobalTranslator) {
  // Before InitTranslator there is no global translator and TranslateString passes its text
  // through unchanged.
  ASSERT_EQ(Translator(), nullptr);
  EXPECT_EQ(TranslateString(" Syntax error "), " Syntax error ");
  InitTranslator();  // no language selected
  ASSERT_NE(Translator(), nullptr);
  LoadBuiltInLanguage(*Translator());
  // With the built-in language loaded, the padded text is trimmed before lookup and the
  // translation comes back without the blanks.
  EXPECT_EQ(TranslateString(" Syntax error "), "Синтаксическая ошибка");
  FreeTranslator();
  EXPECT_EQ(Translator(), nullptr);
  // After FreeTranslator the pass-through applies again.
  EXPECT_EQ(TranslateString("Syntax error"), "Syntax error");
}

// Every entry line of the built-in text is read as written: a malformed line would be dropped silently
// and a repeated text would hide the earlier translation.
TEST(BuiltInText, EveryEntryTranslates) {
  std::string bytes;
  ASSERT_TRUE(platform::ReadBuiltInResource("RusCVL", bytes));
  // The raw resource must be UTF-8 before the same resource is loaded into the translator.
  ASSERT_TRUE(IsValidUtf8(bytes));
  TTranslator translator;
  translator.LoadFromResource("RusCVL");

  // An entry is a quoted non-empty source, " = " and a quoted non-empty translation, nothing more;
  // quotes inside must be written as the \' escape.
  const std::regex entry(R"re(^"([^"]+)" = "([^"]+)"$)re");
  int entries = 0;
  TStringList lines;
  lines.SetText(bytes);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Strings(i);
    // Blank lines and lines starting with ';' are comments.
    if (line.empty() || line.front() == ';') continue;
    std::smatch match;
    // Any other line that does not match fails the test with its 1-based line number.
    ASSERT_TRUE(std::regex_match(line, match, entry)) << "line " << i + 1 << ": " << line;
    // Both sides are unescaped, so the check compares what the translator stores, not the raw
    // text.
    EXPECT_EQ(translator.Translate(UnescapeLanguageText(match[1].str())),
              UnescapeLanguageText(match[2].str()))
        << line;
    ++entries;
  }
  // Keeps a resource with no parsable entries from passing vacuously.
  EXPECT_GT(entries, 0);
  EXPECT_EQ(translator.Translate("Yes"), "Да");
}

TEST(BuiltInText, TranslatesTheFormulaMessages) {
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  // Message codes 1 to 4 must each have a translation that differs from the English text.
  for (int code = 1; code <= 4; ++code) {
    const std::string message(ErrorMessages[static_cast<std::size_t>(code)]);
    EXPECT_NE(translator.Translate(message), message) << code;
  }
}

TEST(BuiltInText, AMissingResourceLoadsNothing) {
  TTranslator translator;
  std::string bytes = "kept";
  // A missing resource makes the read return false and leaves the output string as it was.
  EXPECT_FALSE(platform::ReadBuiltInResource("NoSuchText", bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_NO_THROW(translator.LoadFromResource("NoSuchText"));
  // Neither a missing nor an empty resource name throws, and nothing is added.
  EXPECT_NO_THROW(translator.LoadFromResource(""));
  EXPECT_EQ(translator.Count(), 0u);
}

}  // namespace translator_test
