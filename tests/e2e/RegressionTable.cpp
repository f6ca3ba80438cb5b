// The tables of the regression test and the check of the formula a person copied from the dialog:
//
//   curvella_e2e_regression_table make <rows> <document>   writes a document with one table graph of
//                                                           the rows' X and Y
//   curvella_e2e_regression_table check <rows> <formula>   evaluates the formula with the program's
//                                                           formula engine at each row's X, as a graph is
//                                                           drawn, and prints the greatest distance from
//                                                           the exact fit in units of the spread of Y;
//                                                           status 1 when it exceeds a millionth
//
// A rows file holds one row a line: X, Y and the exact least-squares fit's value at X, in decimals.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calculus/FormulaFunction.h"
#include "document/DocFile.h"
#include "document/Records.h"

namespace {

struct TRow {
  Extended X = 0, Y = 0, Fitted = 0;
};

Extended ReadNumber(const std::string& text) {
  Extended value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    std::fprintf(stderr, "not a number: %s\n", text.c_str());
    std::exit(2);
  }
  return value;
}

std::vector<TRow> ReadRows(const char* fileName) {
  std::ifstream in(fileName);
  std::vector<TRow> rows;
  std::string x, y, fitted;
  while (in >> x >> y >> fitted) rows.push_back({ReadNumber(x), ReadNumber(y), ReadNumber(fitted)});
  if (rows.empty() || rows.size() > TablePointCount) {
    std::fprintf(stderr, "no rows in %s\n", fileName);
    std::exit(2);
  }
  return rows;
}

int Make(const std::vector<TRow>& rows, const char* fileName) {
  TDocumentData document;
  SetDefaultDocProps(document.Settings);
  TGraphRecord table;
  table.Kind = gkTable;
  table.Style() = document.Settings.NewGraphStyle;
  CopyKindDefaults(table, document.Settings);
  for (std::size_t i = 0; i < rows.size(); ++i) table.TablePoints[i] = {rows[i].X, rows[i].Y};
  document.Graphs.push_back(table);
  return WriteDocumentFile(fileName, document) ? 0 : 1;
}

int Check(const std::vector<TRow>& rows, const std::string& formula) {
  TFormulaFunction function(formula, "x");
  if (!function.Valid()) {
    std::printf("the formula does not compile: %s\n", formula.c_str());
    return 1;
  }
  Extended low = rows.front().Y, high = rows.front().Y, miss = 0;
  for (const TRow& row : rows) {
    low = std::min(low, row.Y);
    high = std::max(high, row.Y);
    Extended value = 0;
    if (!function.Evaluate(row.X, value)) {
      std::printf("the formula fails at x=%.6Lg\n", row.X);
      return 1;
    }
    miss = std::max(miss, std::fabs(value - row.Fitted));
  }
  const Extended relative = miss / (high - low);
  std::printf("miss %.3Lg of the spread\n", relative);
  return relative <= 1E-6L ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc == 4 ? argv[1] : "";
  if (command == "make") return Make(ReadRows(argv[2]), argv[3]);
  if (command == "check") return Check(ReadRows(argv[2]), argv[3]);
  std::fputs("usage: curvella_e2e_regression_table make <rows> <document> | check <rows> <formula>\n",
             stderr);
  return 2;
}
