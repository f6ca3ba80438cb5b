// The numeric table of a table graph as the table editing dialogs see it.
#include "calculus/TableCells.h"

#include <cmath>

#include "calculus/TableFile.h"
#include "document/NumberText.h"
#include "document/Utilities.h"
#include "formula/Ipunit.h"
#include "formula/Ipunit2Var.h"
#include "localization/TransUnit.h"
#include "platform/ModalResults.h"
#include "platform/SysUtils.h"

namespace {

// Magnitudes the find and replace values may have.
constexpr Extended MaxTableFieldValue = 1E100L;

}  // namespace

// The walk takes X then Y of each row. Forward from (2, 5) gives (1, 6); backward from (1, 1)
// gives (2, 0) and false. pos is moved even when the result is false.
bool NextTableCell(TCellPos& pos, bool forward) {
  pos.Col += forward ? 1 : -1;
  if (pos.Col <= 0) {
    pos.Col = 2;
    --pos.Row;
  } else if (pos.Col >= 3) {
    pos.Col = 1;
    ++pos.Row;
  }
  return pos.Row >= 1 && pos.Row <= TableRowCount;
}

bool ReadTableCell(std::string_view text, Extended& value) {
  int code = 0;
  value = ValNumber(text, code);
  return code == 0;
}

bool FindTableValue(const TTableCells& cells, TCellPos start, bool forward, Extended target,
                    TCellPos& found) {
  TCellPos pos = start;
  // NextTableCell steps before the first read, so start itself is never compared, and cells that
  // hold no number are passed over.
  while (NextTableCell(pos, forward)) {
    Extended value = 0;
    if (ReadTableCell(cells.Cell(pos.Col, pos.Row), value) && value == target) {
      found = pos;
      return true;
    }
  }
  return false;
}

bool ReplaceTableValues(TTableCells& cells, bool forward, Extended target, const std::string& replacement,
                        bool prompt, bool all, const TReplacePrompt& ask) {
  // pos is both the start and the result of each search, so every search resumes right after the
  // last match.
  TCellPos pos{cells.Col(), cells.Row()};
  bool matched = false;
  while (FindTableValue(cells, pos, forward, target, pos)) {
    matched = true;
    cells.SelectCell(pos.Col, pos.Row);
    bool replace = true;
    if (prompt) {
      // Without a prompt callback the answer counts as Cancel.
      const int answer = ask ? ask() : static_cast<int>(mrCancel);
      if (answer == mrCancel) break;
      if (answer == mrAll) {
        prompt = false;
        all = true;
      }
      // Yes and All replace, while No leaves the cell. The walk goes on to the next match only if
      // all is set.
      replace = answer != mrNo;
    }
    if (replace) cells.SetCell(pos.Col, pos.Row, replacement);
    if (!all) break;
  }
  return matched;
}

std::string ReplacementText(std::string_view text) {
  if (Trim(text).empty()) return std::string();
  // The text is read and formatted back, so the replacement is written the way the table shows
  // numbers.
  return FormatNumber(StrToNumber(text));
}

TInputCheck CheckTableRange(std::string_view left, std::string_view right, int& first, int& last) {
  const std::string message =
      Format(TranslateString("This value must be a natural\rnumber up to %s"), {IntToStr(TableRowCount)});
  if (!ReadIntegerField(left, first) || first < 1 || first > TableRowCount)
    return TInputFault{tfLeft, message};
  if (!ReadIntegerField(right, last) || last < 1 || last > TableRowCount)
    return TInputFault{tfRight, message};
  if (last < first) return TInputFault{tfRight, TranslateString("Lower limit cannot exceed upper limit")};
  return std::nullopt;
}

TInputCheck CheckModifyInput(std::string_view left, std::string_view right, std::string_view formula,
                             bool modifyMode, bool xColumn) {
  int first = 0;
  int last = 0;
  if (TInputCheck fault = CheckTableRange(left, right, first, last)) return fault;
  if (Trim(formula).empty()) return std::nullopt;
  // Modify uses x and y. Fill uses n, with y for the X column or x for the Y column.
  const std::string_view var1 = modifyMode ? "x" : (xColumn ? "y" : "x");
  const std::string_view var2 = modifyMode ? "y" : "n";
  Byte error = 0;
  // An error code past the end of ErrorMessages falls back to a fixed entry of that table.
  if (!CheckExpression2Var(formula, var1, var2, error))
    return TInputFault{
        tfFormula, TranslateString(error < ErrorMessages.size() ? ErrorMessages[error] : ErrorMessages[2])};
  return std::nullopt;
}

TInputCheck CheckTableValue(std::string_view text, TTableRangeField field, bool blankAllowed) {
  if (blankAllowed && Trim(text).empty()) return std::nullopt;
  Extended value = 0;
  if (!ReadTableCell(text, value)) return TInputFault{field, TranslateString("The value must be a number")};
  // The check is written as a negated <= so that NaN, for which the comparison is false, also
  // counts as too large.
  if (!(std::fabs(value) <= MaxTableFieldValue))
    return TInputFault{field, TranslateString("Too large absolute value")};
  return std::nullopt;
}

std::string TableCopyText(const TTableCells& cells, int first, int last, bool xColumn, bool yColumn,
                          bool decimalPoint) {
  std::string text;
  for (int row = first; row <= last; ++row) {
    for (int col = 1; col <= 2; ++col) {
      if (!(col == 1 ? xColumn : yColumn)) continue;
      Extended value = 0;
      if (ReadTableCell(cells.Cell(col, row), value)) text += StandardScientificText(value);
      // The tab follows X only when Y is also copied, and it is added even when the X cell holds
      // no number. Both columns give X, tab, Y per row; X alone gives just X.
      if (col == 1 && yColumn) text += '\t';
    }
    text += "\r\n";
  }
  // The comma swap runs once over the finished text, whose numbers all use the point.
  if (!decimalPoint) ReplaceChar(text, '.', ',');
  return text;
}

void ClearTableCells(TTableCells& cells, int first, int last, bool xColumn, bool yColumn) {
  for (int row = first; row <= last; ++row) {
    if (xColumn) cells.SetCell(1, row, std::string());
    if (yColumn) cells.SetCell(2, row, std::string());
  }
}
