// Table text files: the reading of both layouts from hostile input, the cell number reader, the
// export forms and the atomic writing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calculus/TableFile.h"
#include "platform/Paths.h"
#include "tests/calculus/CalcTestSupport.h"
#include "tests/common/FifoSupport.h"
#include "tests/common/TestSupport.h"

namespace {

using curvella::test::TFakeMainWindow;

using TPoints = std::vector<std::pair<Extended, Extended>>;

// Copies the first count rows as pairs and checks that every later row still holds EmptyCell, so a
// reader that writes past its count fails here.
TPoints Points(const TTableRows& rows, int count) {
  TPoints points;
  for (int i = 0; i < count; ++i)
    points.emplace_back(rows[static_cast<std::size_t>(i)].X, rows[static_cast<std::size_t>(i)].Y);
  // Every row after the points read is unused.
  for (std::size_t i = static_cast<std::size_t>(count); i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].X, EmptyCell) << i;
    EXPECT_EQ(rows[i].Y, EmptyCell) << i;
  }
  return points;
}

// Values read through the "*10^" notation or rounded to what is shown may differ from the literal in
// the last bit.
bool Near(Extended a, Extended b) {
  // A relative tolerance of 1E-17 of b; when b is 0 the bound is 0 and only an exact zero passes.
  return a == b || std::fabs(a - b) <= 1E-17L * std::fabs(b);
}

::testing::AssertionResult SamePoints(const TPoints& read, const TPoints& expected) {
  // On mismatch, every point read is printed as a double so the failure shows what the reader
  // produced.
  bool same = read.size() == expected.size();
  for (std::size_t i = 0; same && i < read.size(); ++i)
    same = Near(read[i].first, expected[i].first) && Near(read[i].second, expected[i].second);
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream text;
  for (const auto& [x, y] : read)
    text << "(" << static_cast<double>(x) << ", " << static_cast<double>(y) << ") ";
  return ::testing::AssertionFailure() << "read " << read.size() << " points: " << text.str();
}

TPoints Read(const std::string& text, bool pointPerLine) {
  TTableRows rows;
  // ReadTableText fills rows and returns how many points it read.
  const int count = ReadTableText(text, pointPerLine, rows);
  return Points(rows, count);
}

// Each text is read as one cell: the number must be the whole text apart from surrounding spaces,
// within 1E100 in magnitude, in ASCII digits with a decimal point.
TEST(TableFile, CellNumbersAreWholeAndLocaleFree) {
  struct Case {
    const char* text;
    bool ok;
    Extended value;
  };
  // 1*10^100 passes and 1*10^101 fails, so the magnitude bound is 1E100 in both the *10^ and E
  // notations; Near allows about 1E-17 relative, so the long pi text must come out as 3.1415927
  // itself.
  const Case cases[] = {
      {"1.5", true, 1.5L},
      {"  7  ", true, 7},
      {"+.5", true, 0.5L},
      {"5.", true, 5},
      {"2*10^3", true, 2000},
      {"2E3", true, 2000},
      {"-1.5*10^(-3)", true, -0.0015L},
      {"3.14159265358", true, 3.1415927L},  // rounded to what is shown
      {"1*10^100", true, 1E100L},
      {"1*10^101", false, 0},
      {"1e5000", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"-INF", false, 0},
      {"0x10", false, 0},
      {"$10", false, 0},
      {"1.5abc", false, 0},
      {"1,5", false, 0},  // files turn "," into "." before reading; a cell itself keeps the point
      {".", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"1e", false, 0},
      {"1..2", false, 0},
      {"--1", false, 0},
      {"1\x01", false, 0},
      {"\xd9\xa1", false, 0},  // a digit of another script
  };
  for (const Case& c : cases) {
    bool error = false;
    // The value is checked only for accepted text; for refused text only the error flag counts.
    const Extended value = StrToTableValue(c.text, error);
    EXPECT_EQ(!error, c.ok) << c.text;
    if (c.ok) EXPECT_TRUE(Near(value, c.value)) << c.text;
  }
}

// One point per line: the first two numbers of a line are X and Y and further fields are ignored;
// a line whose first two fields are not both numbers is dropped, as the header, the lone 5 and "1
// x" show.
TEST(TableFile, PointPerLineLayout) {
  struct Case {
    const char* name;
    std::string text;
    TPoints points;
  };
  // A byte-order mark is skipped only at the very start; later it spoils its line. CR, LF and CR
  // LF all end lines, and empty lines give nothing.
  const Case cases[] = {
      {"comma decimals and semicolons", "1,5;2,5", {{1.5L, 2.5L}}},
      {"tabs and a third field", "1.5\t2.25\t9", {{1.5L, 2.25L}}},
      {"header of words", "X Y\n1 2", {{1, 2}}},
      {"one number", "5\n6 7", {{6, 7}}},
      {"CR line ends", "1 2\r3 4\r", {{1, 2}, {3, 4}}},
      {"CR LF and LF", "1 2\r\n3 4\n\n5 6", {{1, 2}, {3, 4}, {5, 6}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "1 2",
       {{1, 2}}},
      {"mark later is no mark",
       "1 2\n\xEF\xBB\xBF"
       "3 4",
       {{1, 2}}},
      {"second field bad", "1 x\n2 3", {{2, 3}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_TRUE(SamePoints(Read(c.text, true), c.points)) << c.name;
}

// Two-line layout: the first line gives the X values, the second the Y values; each line loses its
// non-numbers on its own, and the two lists pair by position up to the shorter one.
TEST(TableFile, RowLayoutPairsTheNumbersOfEachLine) {
  struct Case {
    const char* name;
    std::string text;
    TPoints points;
  };
  const Case cases[] = {
      {"plain", "1 2 3\n4 5 6", {{1, 4}, {2, 5}, {3, 6}}},
      // Entries that are not numbers are skipped on each line by itself.
      {"bad first entry of the X line", "x 1 2\n9 3 4", {{1, 9}, {2, 3}}},
      {"bad entry of the Y line", "1 2 3\n4 y 6", {{1, 4}, {2, 6}}},
      {"bad entry inside", "1 a 2 3\n4 5 6", {{1, 4}, {2, 5}, {3, 6}}},
      {"shorter second line", "1 2 3\n4 5", {{1, 4}, {2, 5}}},
      {"commas and semicolons", "1,5;2,5\r\n3;4", {{1.5L, 3}, {2.5L, 4}}},
      {"CR only", "1 2\r3 4\r5 6", {{1, 3}, {2, 4}}},
      {"one line", "1 2 3", {}},
  };
  for (const Case& c : cases) EXPECT_TRUE(SamePoints(Read(c.text, false), c.points)) << c.name;
}

// Either layout stops at 2000 points although the input holds 2500.
TEST(TableFile, LimitsHoldForLargeInput) {
  std::string lines;
  for (int i = 0; i < 2500; ++i) lines += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
  TTableRows rows;
  EXPECT_EQ(ReadTableText(lines, true, rows), 2000);
  // Index 1999 is the 2000th point, the last one kept.
  EXPECT_EQ(rows[1999].X, 1999);

  std::string xs, ys;
  for (int i = 0; i < 2500; ++i) {
    xs += std::to_string(i) + " ";
    ys += std::to_string(-i) + " ";
  }
  EXPECT_EQ(ReadTableText(xs + "\n" + ys, false, rows), 2000);
  EXPECT_EQ(rows[1999].Y, -1999);

  // A line longer than the bound is cut, and the value the cut splits is not read as a shorter one.
  const std::string cut = "1 " + std::string(MaxTableLineLength - 2 - 3, ' ') + "123456\n3 4\n";
  EXPECT_EQ(Read(cut, true), (TPoints{{3, 4}}));
  const std::string longRow = "5 " + std::string(MaxTableLineLength, '9') + "\n6 7\n";
  EXPECT_EQ(Read(longRow, false), (TPoints{{5, 6}}));
}

// Path of a file in the tables folder of the test data.
std::string FixturePath(const char* name) {
  return curvella::test::DataDir() + "/tables/" + name;
}

// hostile.txt yields only its two valid points; a missing file and a FIFO both return false and
// leave rows[0] at the 42 placed beforehand.
TEST(TableFile, FixtureFiles) {
  struct Case {
    const char* file;
    bool pointPerLine;
    TPoints points;
  };
  const Case cases[] = {
      {"columns.txt", true, {{1.5L, 2.5L}, {2.5L, 3.25L}, {-1000, 2000}}},
      {"rows.txt", false, {{1, 4}, {2, 5}, {3, 6}}},
      {"hostile.txt", true, {{7, 8}, {-1E100L, -0.0005L}}},
  };
  for (const Case& c : cases) {
    TTableRows rows;
    int count = -1;
    ASSERT_TRUE(ReadTableFile(FixturePath(c.file), c.pointPerLine, rows, count)) << c.file;
    EXPECT_TRUE(SamePoints(Points(rows, count), c.points)) << c.file;
  }
  TTableRows rows;
  // A marker that shows a failed read left rows as they were.
  rows[0] = {42, 42};
  int count = -1;
  EXPECT_FALSE(ReadTableFile(FixturePath("no-such-file.txt"), true, rows, count));
  EXPECT_EQ(rows[0].X, 42);
  // A FIFO in the file's place is refused at once, never waited on.
  curvella::test::TFifo fifo((std::filesystem::path(curvella::test::ConfigDir()) / "fifo.txt").string());
  ASSERT_TRUE(fifo.Made());
  EXPECT_TRUE(fifo.ReturnsOnItsOwn([&] { EXPECT_FALSE(ReadTableFile(fifo.Path(), true, rows, count)); }));
  EXPECT_EQ(rows[0].X, 42);
}

// A file larger than any table can need is refused before it is read (the rows stay as they were);
// one of exactly the bound is read.
TEST(TableFile, AFileLargerThanTheBoundIsRefused) {
  // Sizes one byte over the bound, in both layouts, and 2 GiB are refused; a file of exactly the
  // bound is read in both layouts.
  const std::string path = (std::filesystem::path(curvella::test::ConfigDir()) / "large.txt").string();
  const struct {
    std::int64_t size;
    bool pointPerLine;
    bool read;
  } cases[] = {
      {MaxTableFileSize + 1, true, false},  {MaxTableFileSize + 1, false, false},
      {std::int64_t{2} << 30, true, false}, {MaxTableFileSize, true, true},
      {MaxTableFileSize, false, true},
  };
  for (const auto& c : cases) {
    // The points come first; the rest of the file is empty space.
    ASSERT_TRUE(platform::WriteFileAtomically(path, c.pointPerLine ? "1 2\n3 4\n" : "1 3\n2 4\n"));
    // resize_file extends the file with zero bytes after the two points.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(c.size));
    TTableRows rows;
    rows[0] = {42, 42};
    int count = -1;
    // A refused file leaves rows[0] at 42 and count at -1, so the size is judged before rows and
    // count are written.
    EXPECT_EQ(ReadTableFile(path, c.pointPerLine, rows, count), c.read) << c.size;
    if (c.read) {
      EXPECT_TRUE(SamePoints(Points(rows, count), {{1, 2}, {3, 4}})) << c.size;
    } else {
      EXPECT_EQ(rows[0].X, 42) << c.size;
      EXPECT_EQ(count, -1) << c.size;
    }
  }
}

// The scientific form: a sign place (a space for positive), one digit, a point, 14 decimals, then
// E, a sign and four exponent digits.
TEST(TableFile, ExportForms) {
  EXPECT_EQ(StandardScientificText(0.5L), " 5.00000000000000E-0001");
  EXPECT_EQ(StandardScientificText(-1234567), "-1.23456700000000E+0006");
  EXPECT_EQ(StandardScientificText(0), " 0.00000000000000E+0000");
  EXPECT_EQ(StandardScientificText(1E-100L), " 1.00000000000000E-0100");

  // Rows 0 and 3 are full points; row 5 lacks its Y and the rows between are empty, so two lines
  // are written.
  TTableRows rows;
  rows[0] = {0.5L, 2};
  rows[3] = {-1234567, 1E-7L};
  rows[5] = {1, EmptyCell};  // half a point is not written
  EXPECT_EQ(TableExportText(rows, true, true),
            " 5,00000000000000E-0001\t 2,00000000000000E+0000\r\n"
            "-1,23456700000000E+0006\t 1,00000000000000E-0007\r\n");
  // Without the scientific form values are written short, large and small ones in *10^ notation
  // with a negative exponent in brackets.
  EXPECT_EQ(TableExportText(rows, false, false), "0.5\t2\r\n-1.234567*10^6\t1*10^(-7)\r\n");
  // Five more full points in rows 10 to 14 make 2 + 5 = 7 lines.
  for (int i = 0; i < 5; ++i) rows[static_cast<std::size_t>(10 + i)] = {static_cast<Extended>(i), 1};
  std::istringstream lines(TableExportText(rows, false, true));
  int count = 0;
  for (std::string line; std::getline(lines, line);) ++count;
  EXPECT_EQ(count, 7);
}

// Every mix of scientific form and comma is written and read back as the same two points, without
// a warning.
TEST(TableFile, WriteAndReadBackOrRefuse) {
  TFakeMainWindow window;
  const std::filesystem::path folder = std::filesystem::path(curvella::test::ConfigDir()) / "tables";
  std::filesystem::create_directories(folder);
  TTableRows rows;
  rows[0] = {1.5L, -2};
  rows[1] = {1E-7L, 3E20L};
  for (const bool scientific : {true, false}) {
    for (const bool comma : {true, false}) {
      const std::string path = (folder / "export.txt").string();
      ASSERT_TRUE(WriteTableFile(path, rows, scientific, comma));
      TTableRows read;
      int count = 0;
      ASSERT_TRUE(ReadTableFile(path, true, read, count));
      EXPECT_TRUE(SamePoints(Points(read, count), {{1.5L, -2}, {1E-7L, 3E20L}})) << scientific << comma;
    }
  }
  EXPECT_TRUE(window.Warnings.empty());
  const std::filesystem::path blocked = folder / "blocked.txt";
  // A folder named blocked.txt stands where the file would go; writing there, and into a folder
  // that does not exist, each fail with one File write error warning.
  std::filesystem::create_directories(blocked);
  EXPECT_FALSE(WriteTableFile(blocked.string(), rows, true, false));
  EXPECT_FALSE(WriteTableFile((folder / "missing" / "t.txt").string(), rows, true, false));
  EXPECT_EQ(window.Warnings, (std::vector<std::string>{"File write error", "File write error"}));
  // Counts the folder's entries to show the failed writes left nothing behind.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // export.txt and the folder in the way: no temporary file is left
}

}  // namespace
