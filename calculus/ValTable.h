// The value table: a one-variable formula tabulated from a start value up to an end in equal steps,
// and its text for the clipboard and files. The "Value Table" dialog shows what this computes.
#pragma once

#include <string>
#include <vector>

#include "calculus/InputChecks.h"
#include "calculus/ToolServices.h"
#include "document/Options.h"
#include "formula/Extended.h"

class TGraphManager;

// A table holds at most this many values.
constexpr int MaxValueTableRows = 5000;

// The dialog's texts.
struct TValueTableInput {
  std::string VariableName = "x";
  std::string Formula;
  std::string Min, Max, Step;
};

enum TValueTableField { vfVariableName, vfFormula, vfMin, vfMax, vfStep };

// What a checked input reads as.
struct TValueTableParams {
  std::string VariableName = "x";
  std::string Formula;
  Extended Min = -10;
  Extended Max = 10;
  Extended Step = 1;
};

// The formulas the dialog offers: those of the non-empty graphs of kinds 0 to 3 of the document, in
// list order, a parametric graph's X(t) and then its Y(t).
std::vector<std::string> ValueTableFormulas(const TGraphManager* manager);
// The interval fields as the options hold them (FormatNumber texts).
void ValueTableInputFromOptions(TValueTableInput& input, const TProgramOptions& options = ProgramOptions);
void StoreValueTableOptions(const TValueTableParams& params, TProgramOptions& options = ProgramOptions);

// The checks of the Calculate button in their order; on success the values read. A range of more than
// MaxValueTableRows rows, as the table would list them, is refused.
TInputCheck CheckValueTableInput(const TValueTableInput& input, TValueTableParams& params);

// One row: the argument and the value (+infinity where the formula failed), and their texts.
struct TValueRow {
  Extended X = 0;
  Extended Y = 0;
  std::string XText;
  std::string YText;  // the translated "Error" where the formula failed
};

class TValueTable {
 public:
  // Tabulates the formula: rows at Min + k * Step for k from 0 to the whole steps within Max (an end
  // reached to within rounding included, never a row past it; at most MaxValueTableRows rows), an
  // argument within a 10^-10 part of a step from 0 taken as exactly 0. Progress is shown after every
  // row and Esc ends the table there. False when the formula does not compile or Esc ended the table.
  bool Fill(const TValueTableParams& params, TCalcProgress& progress);

  const std::vector<TValueRow>& Rows() const { return FRows; }
  // The header cells: " " + variable and " f(" + variable + ")".
  const std::string& ArgumentHeader() const { return FArgumentHeader; }
  const std::string& ValueHeader() const { return FValueHeader; }

  // The text saved and copied: "f(x)=" and the formula, an empty line, then the header and the rows
  // in two columns of 19 characters; every line followed by CR LF.
  std::vector<std::string> TextLines() const;
  std::string Text() const { return JoinLines(TextLines()); }
  bool WriteToFile(const std::string& fileName) const { return WriteToolTextFile(fileName, Text()); }

 private:
  std::string FFormula;
  std::string FArgumentHeader = " x";
  std::string FValueHeader = " f(x)";
  std::vector<TValueRow> FRows;
};
