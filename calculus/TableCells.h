// The numeric table of a table graph as the table editing dialogs see it: column 1 holds X and
// column 2 Y of rows 1 to 2000. The walk of find and replace, the replacement itself, the range
// checks and the text that copy and cut put on the clipboard.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calculus/InputChecks.h"
#include "formula/Extended.h"

// The last row of the table.
constexpr int TableRowCount = 2000;

// The cells of the table being edited (the graph properties dialog's grid).
class TTableCells {
 public:
  virtual ~TTableCells() = default;
  // Column 1 (X) or 2 (Y) of a row 1..TableRowCount.
  virtual std::string Cell(int col, int row) const = 0;
  virtual void SetCell(int col, int row, const std::string& text) = 0;
  // The current cell.
  virtual int Col() const = 0;
  virtual int Row() const = 0;
  // Makes the cell current and gives the table the focus.
  virtual void SelectCell(int col, int row) = 0;
};

// A cell of the table.
struct TCellPos {
  int Col = 1;
  int Row = 1;
  bool operator==(const TCellPos&) const = default;
};

// One step of the walk: X and Y of each row in turn, forward or backward; false when the walk
// leaves rows 1..TableRowCount.
bool NextTableCell(TCellPos& pos, bool forward);

// The cell's text read as a number of the program's notation; false when it is none.
bool ReadTableCell(std::string_view text, Extended& value);

// The first cell after start (start itself is not examined) whose number equals the target exactly;
// false when the walk ends without one.
bool FindTableValue(const TTableCells& cells, TCellPos start, bool forward, Extended target, TCellPos& found);

// The answers of the replace prompt: mrYes, mrNo, mrCancel or mrAll.
using TReplacePrompt = std::function<int()>;

// Replaces matches of the target from the cell after the current one on: each match becomes the
// current cell; with prompt set the prompt decides (Cancel ends the walk, Yes replaces, All replaces
// this and every later match without asking, No leaves the cell). The walk goes on after a match
// only while all is set. replacement is the new text (empty clears the cell). True when some cell
// matched.
bool ReplaceTableValues(TTableCells& cells, bool forward, Extended target, const std::string& replacement,
                        bool prompt, bool all, const TReplacePrompt& ask);

// The text of a replacement: the number as the table shows it, or empty for a blank text.
std::string ReplacementText(std::string_view text);

// The fields of the range dialogs.
enum TTableRangeField { tfLeft, tfRight, tfFormula, tfColumns, tfValue, tfReplace };

// The row range of the modify, fill, copy and cut dialogs: two natural numbers up to TableRowCount,
// the second not below the first.
TInputCheck CheckTableRange(std::string_view left, std::string_view right, int& first, int& last);

// The checks of the modify and fill dialog: the range, then a formula that is not blank must be one
// of the two variables: x and y to modify, y and n (X column) or x and n (Y column) to fill.
TInputCheck CheckModifyInput(std::string_view left, std::string_view right, std::string_view formula,
                             bool modifyMode, bool xColumn);

// The value to find (field tfValue) or the replacement (tfReplace; blank allowed when blankAllowed):
// a number of magnitude up to 1*10^100.
TInputCheck CheckTableValue(std::string_view text, TTableRangeField field, bool blankAllowed);

// The text copy and cut put on the clipboard: rows first..last, for each the chosen columns in the
// standard scientific form (nothing for a cell that is no number), a tab between X and Y, every row
// ended by CR LF; "," for "." unless decimalPoint.
std::string TableCopyText(const TTableCells& cells, int first, int last, bool xColumn, bool yColumn,
                          bool decimalPoint);
// Empties the chosen columns of rows first..last (cut, once the clipboard holds the text).
void ClearTableCells(TTableCells& cells, int first, int last, bool xColumn, bool yColumn);
