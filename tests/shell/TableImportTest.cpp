// Table import: the new table graph's record and the points it reads from text files of both layouts,
// whatever the files hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "shell/TableImport.h"
#include "tests/common/TestSupport.h"

namespace {

using TPoints = std::vector<std::pair<Extended, Extended>>;

// Collects the points the table holds as plain pairs, treating a slot whose X is infinite as
// unused.
TPoints UsedPoints(const TGraphRecord& record) {
  TPoints points;
  for (const TTablePoint& point : record.TablePoints)
    if (!std::isinf(point.X)) points.emplace_back(point.X, point.Y);
  return points;
}

// Writes the text into the test config folder and returns its path. A failed write is only
// reported, and the path is still returned. The case loop below reuses one name for every case.
std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = platform::JoinPath(curvella::test::ConfigDir(), name);
  EXPECT_TRUE(platform::WriteFileAtomically(path, text));
  return path;
}

// The record takes its colour, point width and table options from the document's new-graph
// settings and starts with no points. Index 1999 is the last of the 2000 slots, and its Y is
// infinite too.
TEST(TableImport, ANewTableGraphTakesTheDocumentDefaults) {
  TDocPropsRecord props;
  SetDefaultDocProps(props);
  props.NewGraphStyle.Color = clTeal;
  props.NewGraphStyle.PointWidth = 7;
  props.TableOptionsDefault = 2 | TableSmoothedBit;
  const TGraphRecord record = NewImportedTable(props);
  EXPECT_EQ(record.Kind, gkTable);
  EXPECT_EQ(record.Color, clTeal);
  EXPECT_EQ(record.PointWidth, 7);
  EXPECT_EQ(record.TableOptions, 2 | TableSmoothedBit);
  EXPECT_TRUE(UsedPoints(record).empty());
  EXPECT_TRUE(std::isinf(record.TablePoints[1999].Y));
}

// Each case pairs a file text and a layout with the points expected. Layout true means an X and a
// Y on each line. Layout false means a row of X values followed by a row of Y values, paired by
// position.
TEST(TableImport, PointsOfBothLayouts) {
  struct Case {
    const char* name;
    std::string text;
    bool pointPerLine;
    TPoints points;
  };
  const Case cases[] = {
      {"header, comma decimals and tabs", "X;Y\r\n1,5;2,25\r\n3\t4\r\n", true, {{1.5L, 2.25L}, {3, 4}}},
      {"further values ignored", "1.5\t2.25\t9\n", true, {{1.5L, 2.25L}}},
      {"one number alone is no point", "7\n8 9\n", true, {{8, 9}}},
      {"line ends of every kind", "1 2\r3 4\n5 6\r\n7 8", true, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "1 2\n3 4\n",
       true,
       {{1, 2}, {3, 4}}},
      {"no numbers of other forms",
       "nan 1\ninf 2\n1 -INF\n0x10 3\n$10 4\n1e5000 5\n1*10^101 6\n2 1.5e3\n3 2*10^(-2)\n",
       true,
       {{2, 1500}, {3, 0.02L}}},
      {"rows", "1 2 3\n4 5 6\n", false, {{1, 4}, {2, 5}, {3, 6}}},
      {"rows: bad entries skipped on each line", "1 a 2 3\n4 5 6\n", false, {{1, 4}, {2, 5}, {3, 6}}},
      {"rows: commas and semicolons", "1,5;2,5\r\n3;4\r\n", false, {{1.5L, 3}, {2.5L, 4}}},
      {"rows: the shorter line ends it", "1 2 3\n4 5", false, {{1, 4}, {2, 5}}},
      {"empty file", "", true, {}},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps the points of one case out of the next.
    TGraphRecord record = NewImportedTable(TDocPropsRecord{});
    ASSERT_TRUE(ReadImportedTable(WriteFile("table.txt", c.text), c.pointPerLine, record)) << c.name;
    EXPECT_EQ(UsedPoints(record), c.points) << c.name;
  }
}

// 2100 lines of "i;2i" overflow the table. Only the first 2000 are kept, so the last point is 1999
// with Y 3998.
TEST(TableImport, AtMostTheTablesPoints) {
  std::string lines;
  for (int i = 0; i < 2100; ++i) lines += std::to_string(i) + ";" + std::to_string(i * 2) + "\n";
  TGraphRecord record = NewImportedTable(TDocPropsRecord{});
  ASSERT_TRUE(ReadImportedTable(WriteFile("long.txt", lines), true, record));
  const TPoints points = UsedPoints(record);
  ASSERT_EQ(points.size(), 2000u);
  EXPECT_EQ(points.back(), (std::pair<Extended, Extended>{1999, 3998}));
}

// A missing file and a folder both return false. The point placed beforehand is still the only
// one, so a failed read leaves the record untouched.
TEST(TableImport, AFileThatCannotBeReadChangesNothing) {
  TGraphRecord record = NewImportedTable(TDocPropsRecord{});
  record.TablePoints[0] = {5, 6};
  EXPECT_FALSE(
      ReadImportedTable(platform::JoinPath(curvella::test::ConfigDir(), "missing.txt"), true, record));
  EXPECT_FALSE(ReadImportedTable(curvella::test::ConfigDir(), true, record));  // a folder
  EXPECT_EQ(UsedPoints(record), (TPoints{{5, 6}}));
}

}  // namespace
