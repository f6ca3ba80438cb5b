// The research of a function on an interval: zeros and extrema found by a scan in equal steps and the
// refinement of each bracket it detects, the listed results, their captions and the report. The
// "Analysis Results" dialog shows what this computes.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calculus/FormulaFunction.h"
#include "calculus/ResOpt.h"
#include "calculus/ToolServices.h"
#include "formula/Extended.h"
#include "formula/Ipunit.h"

// At most this many results are listed per grid.
constexpr int MaxResearchResults = 2000;
// Sample values beyond this magnitude break the chain of neighbours of the extremum scan, and results
// beyond it are not listed.
constexpr Extended ResearchValueBound = 1E1000L;
// The refinements halve a bracket at most this often; far more than reaching the tolerance takes.
constexpr int MaxRefinementSteps = 128;

// Esc during a scan and its refinements. The poll drains the keyboard queue, so the answer is kept.
class TEscapeWatch {
 public:
  explicit TEscapeWatch(TCalcProgress& progress) : FProgress(progress) {}
  // Polls once; true from the first Esc on.
  bool Poll();
  bool Seen() const { return FSeen; }

 private:
  TCalcProgress& FProgress;
  bool FSeen = false;
};

// The refinement tolerance: a tenth of the last listed decimal, but no less than a 10^-12 part of the
// interval.
Extended AnalysisTolerance(const TResearchParams& params);

// Bisection of a sign change of f between a (the left end) and b: the last midpoint. The bracket is
// narrowed until it is below the tolerance, which is raised to a few units of the last place of the
// ends (far from zero a narrow bracket cannot get smaller than that), until the midpoint no longer
// lies inside, or for MaxRefinementSteps halvings. failed is set when f cannot be evaluated at an
// end or a midpoint, or when Esc (polled every 32 halvings through the watch) ends the refinement.
Extended RefineZero(TRealFunction& f, Extended tolerance, Extended a, Extended b, bool& failed,
                    TEscapeWatch* watch = nullptr);
// The abscissa of the extremum of f inside [a, b]: a maximum when the midpoint's value exceeds f(a),
// otherwise a minimum, found by comparing two probes a tolerance apart around the centre. Bounded and
// interruptible like RefineZero.
Extended RefineExtremum(TRealFunction& f, Extended tolerance, Extended a, Extended b, bool& failed,
                        TEscapeWatch* watch = nullptr);

// A listed value rounded to the decimals: half away from zero in extended arithmetic (results reach
// far beyond any integer type), and 0 for a value whose text reads as 0 (no negative zero).
Extended RoundResearchValue(Extended v, int digits);

// Calls test(xPrev, vPrev, x, v) for each pair of neighbouring sample points of f on the interval
// (StepsNum + 1 points from MinX in equal steps, by repeated addition). A point that cannot be
// evaluated, whose value's magnitude exceeds bound, or that lies beyond MaxX after normalization
// breaks the chain. Progress is shown and Esc polled at each tenth; the scan also ends once the watch
// has seen Esc in a refinement. False when Esc ended it.
template <class Test>
bool ScanInterval(TRealFunction& f, const TResearchParams& params, Extended bound, TCalcProgress& progress,
                  TEscapeWatch& watch, Test test);

// The four parameter lines the research and intersection dialogs and reports show: "Minimum of X = ",
// maximum, decimals and steps, the names translated.
std::vector<std::string> ResearchParameterLines(const TResearchParams& params);

// One extremum row as listed: "min" or "max", x and y.
struct TExtremumRow {
  std::string Kind;
  std::string X;
  std::string Y;
};

// One research run: the formula of f (without "Y(x)="), the parameters, the results and captions.
class TResearch {
 public:
  TResearch(std::string formula, const TResearchParams& params);

  const std::string& Formula() const { return FFormula; }
  const TResearchParams& Params() const { return FParams; }

  // What the dialog shows before the scans: "Y(x)=" + formula, and the derivative line,
  // "Y'(x)=" + the derivative or the message why there is none.
  std::string FormulaLine() const { return "Y(x)=" + FFormula; }
  const std::string& DerivativeLine() const { return FDerivativeLine; }
  // The four parameter lines: "Minimum of X = ...", maximum, decimals, steps (translated names).
  std::vector<std::string> ParameterLines() const { return ResearchParameterLines(FParams); }

  // The whole analysis: the captions of what is not requested, then the zero scan, then the extremum
  // scan (through the derivative when asked). The results start empty.
  void Run(TCalcProgress& progress);
  void FindZeros(TCalcProgress& progress);
  void FindExtrema(TCalcProgress& progress);
  void FindExtremaByDerivative(TCalcProgress& progress);

  // Append a result row (rounded; a repeat of the last row, and an extremum left of it, are dropped).
  void AddZeroRow(Extended x);
  void AddExtremumRow(int kind, Extended x, Extended y);  // kind 0 minimum, 1 maximum
  // The captions for a count: negative "not calculated" (zeros), -1 "not calculated" and -2 "Extrema: "
  // without a count (extrema; other negatives leave it), 0 "none", else the count.
  void ShowZerosCount(int n);
  void ShowExtremaCount(int n);

  // The result rows: the x texts of the zeros, and the extrema.
  const std::vector<std::string>& Zeros() const { return FZeros; }
  const std::vector<TExtremumRow>& Extrema() const { return FExtrema; }
  int ZerosCount() const { return FZerosCount; }
  int ExtremaCount() const { return FExtremaCount; }
  const std::string& ZerosCaption() const { return FZerosCaption; }
  const std::string& ExtremaCaption() const { return FExtremaCaption; }

  // The report as saved and copied: every line followed by CR LF.
  std::vector<std::string> ReportLines() const;
  std::string ReportText() const { return JoinLines(ReportLines()); }
  // Writes the report (warning "File write error" and false on failure; the file is then as it was).
  bool WriteResults(const std::string& fileName) const { return WriteToolTextFile(fileName, ReportText()); }

 private:
  void MarkInterrupted(std::string& caption);

  std::string FFormula;
  TResearchParams FParams;
  std::string FDerivativeLine;
  std::vector<std::string> FZeros;
  std::vector<TExtremumRow> FExtrema;
  int FZerosCount = 0;
  int FExtremaCount = 0;
  std::string FZerosCaption;
  std::string FExtremaCaption;
};

// The caption a scan gets when Esc ended it: " (interrupted)" appended, translated.
std::string InterruptedCaption(const std::string& caption);

// ---- template implementation ----

template <class Test>
bool ScanInterval(TRealFunction& f, const TResearchParams& params, Extended bound, TCalcProgress& progress,
                  TEscapeWatch& watch, Test test) {
  const Extended h = (params.MaxX - params.MinX) / params.StepsNum;
  const Extended maxX = NormalizeNumber(params.MaxX);
  const std::int64_t points = std::int64_t{params.StepsNum} + 1;
  Extended x = params.MinX;
  Extended xPrev = 0;
  Extended vPrev = 0;
  bool havePrevious = false;
  int lastShown = 0;
  bool interrupted = false;
  progress.Begin();
  for (std::int64_t i = 1; i <= points; ++i) {
    Extended v = 0;
    bool usable = f.Evaluate(x, v) && NormalizeNumber(x) <= maxX && std::fabs(v) <= bound;
    if (!usable) {
      havePrevious = false;
    } else {
      if (havePrevious) test(xPrev, vPrev, x, v);
      xPrev = x;
      vPrev = v;
      havePrevious = true;
    }
    x += h;
    const int percent = RoundHalfEvenInt(static_cast<Extended>(i) / points * 100);
    if (percent / 10 > lastShown / 10) {
      lastShown = percent;
      progress.Progress(percent);
      if (watch.Poll()) interrupted = true;
    }
    if (interrupted || watch.Seen()) {
      interrupted = true;
      break;
    }
  }
  progress.End();
  return !interrupted;
}
