// The table editing dialogs' work on the table: the walk of find and replace, the replacement with
// its prompt, the range and value checks, and the text of copy and cut.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calculus/TableCells.h"
#include "platform/Dialogs.h"

namespace {

// A table of texts; cells not set are empty.
class TFakeTable : public TTableCells {
 public:
  // Cells that were never set read as the empty string.
  std::string Cell(int col, int row) const override {
    auto it = FCells.find({col, row});
    return it == FCells.end() ? std::string() : it->second;
  }
  void SetCell(int col, int row, const std::string& text) override { FCells[{col, row}] = text; }
  int Col() const override { return FCol; }
  int Row() const override { return FRow; }
  // Each selection is recorded, so tests can check which cells a walk selected and in what order.
  void SelectCell(int col, int row) override {
    FCol = col;
    FRow = row;
    Selected.push_back({col, row});
  }

  // The current cell starts at (1, 1), the first data cell.
  int FCol = 1;
  int FRow = 1;
  std::vector<TCellPos> Selected;

 private:
  std::map<std::pair<int, int>, std::string> FCells;
};

// Each row is walked X then Y, forward to the next row or backward to the previous one, and the
// walk ends before row 1 and after row 2000. For example, backward from (2, 1) it visits only (1,
// 1) and then ends.
TEST(TableWalk, VisitsXAndYOfEachRowAndEndsOutsideTheRows) {
  struct TCase {
    TCellPos Start;
    bool Forward;
    std::vector<TCellPos> Next;  // the cells visited, in order, until the walk ends or 3 are seen
    bool Ends;
  };
  const TCase cases[] = {
      {{1, 5}, true, {{2, 5}, {1, 6}, {2, 6}}, false},
      {{1, 5}, false, {{2, 4}, {1, 4}, {2, 3}}, false},
      {{2, 2000}, true, {}, true},
      {{1, 2000}, true, {{2, 2000}}, true},
      {{1, 1}, false, {}, true},
      {{2, 1}, false, {{1, 1}}, true},
  };
  for (const TCase& c : cases) {
    TCellPos pos = c.Start;
    std::vector<TCellPos> seen;
    bool ended = false;
    // Stops at three cells, so the walks that never end still finish.
    while (seen.size() < 3) {
      if (!NextTableCell(pos, c.Forward)) {
        ended = true;
        break;
      }
      seen.push_back(pos);
    }
    EXPECT_EQ(seen, c.Next) << c.Start.Col << "," << c.Start.Row;
    EXPECT_EQ(ended, c.Ends) << c.Start.Col << "," << c.Start.Row;
  }
}

// (2, 2) holds "2*10^0", which is the number 2 in power-of-ten form; "abc" is skipped as text.
TEST(TableFind, MatchesNumbersExactlyAndSkipsTheStartCellAndTexts) {
  TFakeTable table;
  table.SetCell(1, 1, "2");
  table.SetCell(2, 1, "2.0000001");
  table.SetCell(1, 2, "abc");
  table.SetCell(2, 2, "2*10^0");
  table.SetCell(1, 3, " 2 ");
  struct TCase {
    TCellPos Start;
    bool Forward;
    Extended Target;
    bool Found;
    TCellPos At;
  };
  const TCase cases[] = {
      {{1, 1}, true, 2, true, {2, 2}},   // the start cell holds 2 but is not examined
      {{2, 2}, true, 2, true, {1, 3}},   // blanks around the number are allowed
      {{1, 3}, true, 2, false, {}},      // nothing after it
      {{1, 3}, false, 2, true, {2, 2}},  // backward
      {{2, 2}, false, 2, true, {1, 1}},  // 2.0000001 is no match
      {{1, 1}, true, 3, false, {}},
  };
  for (const TCase& c : cases) {
    TCellPos found;
    const bool result = FindTableValue(table, c.Start, c.Forward, c.Target, found);
    EXPECT_EQ(result, c.Found) << c.Start.Col << "," << c.Start.Row;
    // The position is compared only when a match was both expected and found.
    if (result && c.Found) EXPECT_EQ(found, c.At) << c.Start.Col << "," << c.Start.Row;
  }
}

// Column 1 holds 5, 5, 5, 7, 5, and the walk starts after (1, 1), so row 1 is never replaced and
// row 4 (7) never prompts. "First only" stops after the first match, whether or not it was
// replaced; "All" answered once replaces the remaining matches without prompting, even when all is
// not set.
TEST(TableReplace, FollowsThePromptAnswers) {
  struct TCase {
    const char* Name;
    bool Prompt;
    bool All;
    std::vector<int> Answers;  // the prompt's answers in turn
    const char* Expected;      // the five cells of column 1 after the walk, "|"-joined
    int Asked;                 // how often the prompt was shown
  };
  const TCase cases[] = {
      {"no prompt, first match only", false, false, {}, "5|9|5|7|5", 0},
      {"no prompt, all", false, true, {}, "5|9|9|7|9", 0},
      {"prompt yes, first only", true, false, {mrYes}, "5|9|5|7|5", 1},
      {"prompt no, first only", true, false, {mrNo}, "5|5|5|7|5", 1},
      {"prompt all with all set: yes, no, yes", true, true, {mrYes, mrNo, mrYes}, "5|9|5|7|9", 3},
      {"prompt cancel ends", true, true, {mrYes, mrCancel}, "5|9|5|7|5", 2},
      {"All answers once and replaces the rest", true, false, {mrAll}, "5|9|9|7|9", 1},
      {"No, then All", true, true, {mrNo, mrAll}, "5|5|9|7|9", 2},
  };
  for (const TCase& c : cases) {
    TFakeTable table;
    for (int row = 1; row <= 5; ++row) table.SetCell(1, row, row == 4 ? "7" : "5");
    table.FCol = 1;
    table.FRow = 1;  // the walk starts after (1, 1)
    std::size_t asked = 0;
    // Once the listed answers run out, the prompt answers cancel.
    const bool matched = ReplaceTableValues(table, true, 5, "9", c.Prompt, c.All, [&] {
      return asked < c.Answers.size() ? c.Answers[asked++] : static_cast<int>(mrCancel);
    });
    EXPECT_TRUE(matched) << c.Name;
    std::string cells;
    for (int row = 1; row <= 5; ++row) cells += (row > 1 ? "|" : "") + table.Cell(1, row);
    EXPECT_EQ(cells, c.Expected) << c.Name;
    EXPECT_EQ(static_cast<int>(asked), c.Asked) << c.Name;
    ASSERT_FALSE(table.Selected.empty()) << c.Name;
    // In every case the first selection is the first match, (1, 2), even when it was not replaced.
    EXPECT_EQ(table.Selected.front(), (TCellPos{1, 2})) << c.Name;
  }
}

TEST(TableReplace, BlankReplacementClearsAndNoMatchReportsNone) {
  TFakeTable table;
  table.SetCell(2, 3, "1.5");
  table.SetCell(1, 7, "1.5");
  // The blank text becomes the empty string, so both matches are cleared, one in column 2 and one
  // in column 1.
  EXPECT_TRUE(ReplaceTableValues(table, true, 1.5L, ReplacementText("  "), false, true, nullptr));
  EXPECT_EQ(table.Cell(2, 3), "");
  EXPECT_EQ(table.Cell(1, 7), "");
  EXPECT_FALSE(ReplaceTableValues(table, true, 1.5L, "2", false, true, nullptr));
  // Two selections in all, one for each cleared cell of the first call.
  EXPECT_TRUE(table.Selected.size() == 2);
}

TEST(TableReplace, ReplacementTextIsTheNumberAsShown) {
  // Blanks are trimmed and trailing zeros dropped, so "  2.50 " becomes "2.5"; the power-of-ten
  // form is kept as written.
  EXPECT_EQ(ReplacementText("  2.50 "), "2.5");
  EXPECT_EQ(ReplacementText("1*10^7"), "1*10^7");
  EXPECT_EQ(ReplacementText(""), "");
}

// The limits must be natural numbers from 1 to 2000, with blanks around them allowed. Which
// formula variables are accepted depends on modify versus fill and on the X or Y column, as the
// case notes say. When both a limit and the formula are faulty, the limit is reported.
TEST(TableChecks, RangeFormulaAndValueFaultsNameTheirField) {
  struct TCase {
    const char *Left, *Right, *Formula;
    bool Modify, XColumn;
    int Field;  // -1: accepted
    const char* Message;
  };
  const TCase cases[] = {
      {"1", "2000", "", true, true, -1, ""},
      {"0", "10", "", true, true, tfLeft, "This value must be a natural\rnumber up to 2000"},
      {"1", "2001", "", true, true, tfRight, "This value must be a natural\rnumber up to 2000"},
      {"1.5", "10", "", true, true, tfLeft, "This value must be a natural\rnumber up to 2000"},
      {" 7 ", " 7 ", "", true, true, -1, ""},
      {"8", "7", "", true, true, tfRight, "Lower limit cannot exceed upper limit"},
      {"1", "100", "x*2", true, false, -1, ""},          // modify, Y column: x and y are the variables
      {"1", "100", "y+1", false, false, tfFormula, ""},  // fill, Y column: x and n
      {"1", "100", "y+n", false, true, -1, ""},          // fill, X column: y and n
      {"1", "100", "x+n", false, true, tfFormula, ""},
      {"1", "100", "   ", false, true, -1, ""},  // a blank formula is accepted
      {"0", "100", "((", true, true, tfLeft, "This value must be a natural\rnumber up to 2000"},
  };
  for (const TCase& c : cases) {
    const TInputCheck fault = CheckModifyInput(c.Left, c.Right, c.Formula, c.Modify, c.XColumn);
    if (c.Field < 0) {
      EXPECT_FALSE(fault) << c.Left << " " << c.Right << " " << c.Formula;
      continue;
    }
    ASSERT_TRUE(fault) << c.Left << " " << c.Right << " " << c.Formula;
    EXPECT_EQ(fault->Field, c.Field) << c.Formula;
    if (*c.Message) EXPECT_EQ(fault->Message, c.Message);
    // The formula message is not fixed here, only required to be present.
    if (c.Field == tfFormula) EXPECT_FALSE(fault->Message.empty());
  }
}

// Absolute values up to 1*10^100 pass, and 2*10^100 is too large. 1*10^300 is reported as not a
// number rather than as too large. A blank is accepted only when blanks are allowed, and each
// fault names the field passed in.
TEST(TableChecks, ValuesToFindAndReplace) {
  struct TCase {
    const char* Text;
    bool Blank;
    const char* Message;  // empty: accepted
  };
  const TCase cases[] = {
      {"2", false, ""},
      {"1*10^100", false, ""},
      {"-1*10^100", false, ""},
      {"2*10^100", false, "Too large absolute value"},
      {"1*10^300", false, "The value must be a number"},
      {"abc", false, "The value must be a number"},
      {"", false, "The value must be a number"},
      {"  ", true, ""},
      {"x", true, "The value must be a number"},
  };
  for (const TCase& c : cases) {
    const TInputCheck fault = CheckTableValue(c.Text, tfReplace, c.Blank);
    if (!*c.Message) {
      EXPECT_FALSE(fault) << c.Text;
    } else {
      ASSERT_TRUE(fault) << c.Text;
      EXPECT_EQ(fault->Message, c.Message) << c.Text;
      EXPECT_EQ(fault->Field, tfReplace);
    }
  }
}

// Each row of First..Last becomes one line ending in "\r\n". With both columns copied, X and Y are
// separated by a tab. Numbers are written with 15 significant digits and a four-digit exponent,
// led by a blank or a minus sign, with a comma as decimal mark when Point is false. Text and empty
// cells give empty fields, so row 5's "text" copies as nothing.
TEST(TableCopy, ColumnsRowsAndDecimalMark) {
  TFakeTable table;
  table.SetCell(1, 3, "0.5");
  table.SetCell(2, 3, "2");
  table.SetCell(2, 4, "-1*10^(-7)");
  table.SetCell(1, 5, "text");
  struct TCase {
    int First, Last;
    bool X, Y, Point;
    std::string Text;
  };
  const TCase cases[] = {
      {3, 4, false, true, true, " 2.00000000000000E+0000\r\n-1.00000000000000E-0007\r\n"},
      {3, 3, true, true, false, " 5,00000000000000E-0001\t 2,00000000000000E+0000\r\n"},
      {4, 5, true, true, true, "\t-1.00000000000000E-0007\r\n\t\r\n"},
      {1, 2, true, false, true, "\r\n\r\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(TableCopyText(table, c.First, c.Last, c.X, c.Y, c.Point), c.Text);
  // Clears rows 3..4 of the Y column only, so the X value 0.5 stays.
  ClearTableCells(table, 3, 4, false, true);
  EXPECT_EQ(table.Cell(1, 3), "0.5");
  EXPECT_EQ(table.Cell(2, 3), "");
  EXPECT_EQ(table.Cell(2, 4), "");
}

}  // namespace
