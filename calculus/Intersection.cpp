// The intersection points of two functions on an interval, and their report.
#include "calculus/Intersection.h"

#include <cmath>
#include <limits>

#include "calculus/Research.h"
#include "document/NumberText.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

TIntersection::TIntersection(std::string formula1, std::string formula2, const TResearchParams& params)
    : FFormula1(std::move(formula1)), FFormula2(std::move(formula2)), FParams(params) {
  FCaption = TranslateString("Intersection points:");
}

std::vector<std::string> TIntersection::ParameterLines() const {
  return ResearchParameterLines(FParams);
}

// Each formula is parenthesised before the subtraction to keep operator precedence: "x+1" and
// "2*x" become "(x+1)-(2*x)". If either formula fails to compile, the rows are already cleared,
// but the count and caption are left untouched.
void TIntersection::FindIntersections(TCalcProgress& progress) {
  FRows.clear();
  TFormulaFunction f1(FFormula1, "X");
  TFormulaFunction difference("(" + FFormula1 + ")-(" + FFormula2 + ")", "X");
  if (!f1.Valid() || !difference.Valid()) return;
  FCount = 0;
  ShowIntersectionCount(0);
  const Extended tol = AnalysisTolerance(FParams);
  TEscapeWatch watch(progress);
  // A crossing needs the difference to go from positive to at most zero, or from negative to at
  // least zero. The midpoint must lie between the two end values, which rejects jumps: with
  // dPrev=2, d=-2 and dm=5, the test dPrev>dm fails and no point is added.
  const auto test = [&](Extended xPrev, Extended dPrev, Extended x, Extended d) {
    const bool falling = dPrev > 0 && d <= 0;
    const bool rising = dPrev < 0 && d >= 0;
    if (!falling && !rising) return;
    Extended dm = 0;
    if (!difference.Evaluate((xPrev + x) / 2, dm)) return;
    if (falling ? !(dPrev > dm && dm >= d) : !(dPrev < dm && dm <= d)) return;
    bool failed = false;
    const Extended x0 = RefineZero(difference, tol, xPrev, x, failed, &watch);
    if (failed) return;
    Extended y0 = 0;
    // The y reported is f1 at the refined x; points where it is undefined or beyond
    // ResearchValueBound are dropped.
    if (f1.Evaluate(x0, y0) && std::fabs(y0) <= ResearchValueBound) AddIntersectionRow(x0, y0);
  };
  // A false return from ScanInterval marks the caption as interrupted; the rows found so far stay.
  if (!ScanInterval(difference, FParams, std::numeric_limits<Extended>::infinity(), progress, watch, test))
    FCaption = InterruptedCaption(FCaption);
}

// Once MaxResearchResults rows exist, later points are ignored. A point whose rounded x text
// equals the last row's is skipped; only the last row is compared.
void TIntersection::AddIntersectionRow(Extended x, Extended y) {
  if (static_cast<int>(FRows.size()) >= MaxResearchResults) return;
  const std::string xText = FormatNumber(RoundResearchValue(x, FParams.DigitsNum));
  if (!FRows.empty() && FRows.back().X == xText) return;
  // The count rises only for rows actually added, so it always equals the number of rows.
  ++FCount;
  ShowIntersectionCount(FCount);
  FRows.push_back({xText, FormatNumber(RoundResearchValue(y, FParams.DigitsNum))});
}

// A negative n leaves the caption unchanged.
void TIntersection::ShowIntersectionCount(int n) {
  if (n == 0)
    FCaption = TranslateString("Intersection points: none");
  else if (n > 0)
    FCaption = TranslateString("Intersection points:") + " " + IntToStr(n);
}

std::vector<std::string> TIntersection::ReportLines(bool forClipboard) const {
  const std::string lead = forClipboard ? " " : "";
  std::vector<std::string> lines{TranslateString("Intersections"), lead + Formula1Line(),
                                 lead + Formula2Line()};
  for (const std::string& line : ParameterLines()) lines.push_back(line);
  lines.emplace_back();
  lines.push_back(FCaption);
  // The X/Y table, with 19-wide columns, appears only when at least one point was found; otherwise
  // the caption ends the report.
  if (!FRows.empty()) {
    const std::vector<int> widths{19, 19};
    lines.push_back(PadColumns({"X", "Y"}, widths));
    for (const TIntersectionRow& row : FRows) lines.push_back(PadColumns({row.X, row.Y}, widths));
  }
  return lines;
}
