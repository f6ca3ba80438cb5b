// The intersection points of two functions y = f1(x) and y = f2(x) on an interval: the zero scan of
// the research applied to their difference, the listed points, their caption and the report. The
// "Intersections" results dialog shows what this computes.
#pragma once

#include <string>
#include <vector>

#include "calculus/ResOpt.h"
#include "calculus/ToolServices.h"

// One listed intersection point: its x and the value of f1 there.
struct TIntersectionRow {
  std::string X;
  std::string Y;
};

class TIntersection {
 public:
  // The research values of params are used: interval, steps and decimals.
  TIntersection(std::string formula1, std::string formula2, const TResearchParams& params);

  // "Y1(x)=" + formula 1 and "Y2(x)=" + formula 2.
  std::string Formula1Line() const { return "Y1(x)=" + FFormula1; }
  std::string Formula2Line() const { return "Y2(x)=" + FFormula2; }
  std::vector<std::string> ParameterLines() const;  // as the research shows them

  // The scan of f1 - f2 (a formula that does not compile ends it without any change). The rows start
  // empty.
  void FindIntersections(TCalcProgress& progress);
  // Appends a point (both values rounded; a repeat of the last x is dropped; no order is kept).
  void AddIntersectionRow(Extended x, Extended y);
  // "Intersection points: none" for 0, else the count.
  void ShowIntersectionCount(int n);

  const std::vector<TIntersectionRow>& Rows() const { return FRows; }
  int IntersectionCount() const { return FCount; }
  const std::string& Caption() const { return FCaption; }

  // The report: the file form, or the clipboard form whose formula lines begin with a blank.
  std::vector<std::string> ReportLines(bool forClipboard) const;
  std::string ReportText(bool forClipboard) const { return JoinLines(ReportLines(forClipboard)); }
  bool WriteResults(const std::string& fileName) const {
    return WriteToolTextFile(fileName, ReportText(false));
  }

 private:
  std::string FFormula1;
  std::string FFormula2;
  TResearchParams FParams;
  std::vector<TIntersectionRow> FRows;
  int FCount = 0;
  std::string FCaption;
};
