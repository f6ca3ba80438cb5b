// The research of a function on an interval: scans, refinements, results, captions and the report.
#include "calculus/Research.h"

#include <cmath>
#include <limits>

#include "document/NumberText.h"
#include "formula/ExpTree.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

// Esc is polled during a refinement after this many halvings (and each time as many more follow).
constexpr int kRefinementPollInterval = 32;

// The tolerance raised to four units of the last place of the larger end, the smallest bracket the
// arithmetic can still halve.
Extended FloorTolerance(Extended tolerance, Extended a, Extended b) {
  // Near zero the unit is tiny and the requested tolerance usually stands. Far from zero the floor
  // of four units wins, so bisection stops before the midpoints can no longer differ from the
  // ends.
  const Extended magnitude = std::fmax(std::fabs(a), std::fabs(b));
  const Extended unit = std::nextafter(magnitude, std::numeric_limits<Extended>::infinity()) - magnitude;
  const Extended floor = 4 * unit;
  return tolerance >= floor ? tolerance : floor;
}

// Polls the watch after every kRefinementPollInterval halvings; true when the refinement must end.
bool RefinementInterrupted(TEscapeWatch* watch, int steps) {
  // Polls happen at steps 32, 64, 96 and 128 only. A null watch never interrupts.
  return watch && steps % kRefinementPollInterval == 0 && watch->Poll();
}

}  // namespace

bool TEscapeWatch::Poll() {
  // FSeen latches. After the first Esc, EscapePressed is never called again, and every later poll
  // or Seen() returns true.
  if (!FSeen && FProgress.EscapePressed()) FSeen = true;
  return FSeen;
}

Extended AnalysisTolerance(const TResearchParams& params) {
  // Computes 10^-DigitsNum / 10 through exp and log. With DigitsNum 2 and an interval from -10 to
  // 10, t1 is 0.001 and t2 is 2e-11, so 0.001 is used. An interval 1e12 wide with 5 digits gives
  // t1 1e-6 and t2 1, so 1 is used.
  const Extended t1 = std::exp(std::log(10.0L) * -static_cast<Extended>(params.DigitsNum)) / 10;
  const Extended t2 = (params.MaxX - params.MinX) * 1E-12L;
  return t1 >= t2 ? t1 : t2;
}

Extended RefineZero(TRealFunction& f, Extended tolerance, Extended a, Extended b, bool& failed,
                    TEscapeWatch* watch) {
  failed = false;
  const Extended tol = FloorTolerance(tolerance, a, b);
  Extended ga = 0;
  Extended gb = 0;
  // If either end cannot be evaluated there is no sign to follow, so a is returned with failed
  // set.
  if (!f.Evaluate(a, ga) || !f.Evaluate(b, gb)) {
    failed = true;
    return a;
  }
  // Which side a positive midpoint value replaces.
  const bool positiveLeft = ga > 0;
  // m is overwritten on the first pass; the loop always runs at least once.
  Extended m = a;
  for (int steps = 1;; ++steps) {
    m = (a + b) / 2;
    Extended gm = 0;
    if (!f.Evaluate(m, gm)) {
      failed = true;
      return m;
    }
    // inside is taken before the bracket moves. A midpoint equal to an end means no distinct
    // number is left between the ends.
    const bool inside = m != a && m != b;
    // A midpoint value with the sign of the left end replaces a; any other value replaces b, and a
    // zero value always moves b. Example: ga 2, gb -1, gm 0.5 gives a = m.
    if (positiveLeft ? gm > 0 : !(gm >= 0))
      a = m;
    else
      b = m;
    // The loop stops on a bracket narrower than tol, on a midpoint that was not inside, or after
    // 128 halvings. The last midpoint is the result, not the centre of the final bracket.
    if (!(std::fabs(b - a) >= tol) || !inside || steps >= MaxRefinementSteps) break;
    if (RefinementInterrupted(watch, steps)) {
      // An Esc sets failed and returns the current midpoint. The callers discard failed results.
      failed = true;
      break;
    }
  }
  return m;
}

Extended RefineExtremum(TRealFunction& f, Extended tolerance, Extended a, Extended b, bool& failed,
                        TEscapeWatch* watch) {
  failed = false;
  const Extended tol = FloorTolerance(tolerance, a, b);
  Extended fa = 0;
  Extended fb = 0;
  Extended fm = 0;
  // The centre value is needed only to decide below whether a maximum or a minimum is sought.
  if (!f.Evaluate(a, fa) || !f.Evaluate(b, fb) || !f.Evaluate((a + b) / 2, fm)) {
    failed = true;
    return (a + b) / 2;
  }
  // The kind is decided once. For example, f(a) 1 and f(centre) 3 mean a maximum; equal values
  // mean a minimum.
  const bool maximum = fa < fm;
  // The probes p1 and p2 lie tol apart, symmetric about the centre. Each pass narrows width w to
  // (w + tol) / 2, until the bracket is no wider than 2 * tol.
  for (int steps = 1; std::fabs(b - a) > 2 * tol && steps <= MaxRefinementSteps; ++steps) {
    const Extended p1 = (a + b - tol) / 2;
    const Extended p2 = (a + b + tol) / 2;
    Extended f1 = 0;
    Extended f2 = 0;
    if (!f.Evaluate(p1, f1) || !f.Evaluate(p2, f2)) {
      failed = true;
      break;
    }
    const Extended width = b - a;
    // For a maximum, f2 >= f1 places the peak right of p1, so the left end moves to p1; otherwise
    // the right end moves to p2. A minimum mirrors this.
    if (maximum ? f2 >= f1 : f2 <= f1)
      a = p1;
    else
      b = p2;
    // A bracket that no longer narrows cannot be refined any further.
    if (!(b - a < width)) break;
    if (RefinementInterrupted(watch, steps)) {
      failed = true;
      break;
    }
  }
  // The result is the centre of the final bracket. It is evaluated once more only to set failed
  // when f is undefined there.
  const Extended m = (a + b) / 2;
  Extended test = 0;
  if (!f.Evaluate(m, test)) failed = true;
  return m;
}

Extended RoundResearchValue(Extended v, int digits) {
  // Example: v 2.345 with 2 digits gives scaled 234.5, rounded to 235, so the result is 2.35. When
  // scaling overflows to infinity, v stays unrounded.
  const Extended scale = Power10(digits);
  const Extended scaled = v * scale;
  if (std::isfinite(scaled)) v = RoundHalfAway(scaled) / scale;
  // A tiny negative such as -0.0004 with 2 digits rounds to negative zero. Its text reads as 0, so
  // it becomes plain 0.
  if (StrToNumber(FormatNumber(v)) == 0) v = 0;
  return v;
}

std::string InterruptedCaption(const std::string& caption) {
  return caption + " (" + TranslateString("interrupted") + ")";
}

std::vector<std::string> ResearchParameterLines(const TResearchParams& params) {
  return {TranslateString("Minimum of X") + " = " + FormatNumber(params.MinX),
          TranslateString("Maximum of X") + " = " + FormatNumber(params.MaxX),
          TranslateString("Accuracy (decimal signs)") + " = " + IntToStr(params.DigitsNum),
          TranslateString("Number of steps") + " = " + IntToStr(params.StepsNum)};
}

// ---- TResearch ----

TResearch::TResearch(std::string formula, const TResearchParams& params)
    : FFormula(std::move(formula)), FParams(params) {
  // These are only initial captions; Run and the scans replace them.
  FZerosCaption = TranslateString("Zeroes of function:");
  FExtremaCaption = TranslateString("Extrema:");
  Byte error = 0;
  // This uses the same depth limit as the dialog check. Deeper formulas get no derivative attempt,
  // only the explanatory line.
  if (GetExpressionDepth(FFormula, "x", error) <= MaxDerivationDepth) {
    bool notDifferentiable = false;
    std::string derivative;
    error = 0;
    GetDerivativeText(FFormula, "x", error, notDifferentiable, derivative);
    FDerivativeLine = notDifferentiable
                          ? TranslateString("The expression contains nondifferentiable function or operation")
                          : "Y'(x)=" + derivative;
  } else {
    FDerivativeLine = TranslateString("Too large expression for derivation");
  }
}

void TResearch::Run(TCalcProgress& progress) {
  // Clearing first makes a repeated Run start from empty results.
  FZeros.clear();
  FExtrema.clear();
  FZerosCount = 0;
  FExtremaCount = 0;
  // The zero caption is set here only when zeros are not requested; FindZeros sets its own.
  // Requested extrema get the -2 caption, "Extrema: " without a count, until a scan counts them.
  if (!FParams.FindZeroes) ShowZerosCount(-1);
  ShowExtremaCount(FParams.FindExtremums ? -2 : -1);
  if (FParams.FindZeroes) FindZeros(progress);
  if (FParams.FindExtremums) {
    if (FParams.UseDerivative)
      FindExtremaByDerivative(progress);
    else
      FindExtrema(progress);
  }
}

void TResearch::MarkInterrupted(std::string& caption) {
  caption = InterruptedCaption(caption);
}

void TResearch::FindZeros(TCalcProgress& progress) {
  TFormulaFunction f(FFormula, "X");
  // An invalid formula leaves the zero results and caption untouched.
  if (!f.Valid()) return;
  FZerosCount = 0;
  ShowZerosCount(0);
  const Extended tol = AnalysisTolerance(FParams);
  TEscapeWatch watch(progress);
  const auto test = [&](Extended xPrev, Extended vPrev, Extended x, Extended v) {
    // A sign change is detected in either direction; a sample exactly at zero counts on the second
    // side only.
    const bool falling = vPrev > 0 && v <= 0;
    const bool rising = vPrev < 0 && v >= 0;
    if (!falling && !rising) return;
    // A pole, where the function jumps through infinity, has its midpoint value outside the ends'.
    Extended vm = 0;
    if (!f.Evaluate((xPrev + x) / 2, vm)) return;
    // The midpoint value must lie between the ends' values. Example: 1/x sampled at -0.5 (value
    // -2) and 1.5 (value 0.667) has midpoint value 2 at 0.5, so the pole is rejected.
    if (falling ? !(vPrev > vm && vm >= v) : !(vPrev < vm && vm <= v)) return;
    bool failed = false;
    const Extended x0 = RefineZero(f, tol, xPrev, x, failed, &watch);
    // A failed refinement, from an undefined point or an Esc, is dropped. The scan notices the Esc
    // through watch.Seen().
    if (!failed && FZerosCount < MaxResearchResults) AddZeroRow(x0);
  };
  if (!ScanInterval(f, FParams, std::numeric_limits<Extended>::infinity(), progress, watch, test))
    MarkInterrupted(FZerosCaption);
}

void TResearch::FindExtrema(TCalcProgress& progress) {
  TFormulaFunction f(FFormula, "X");
  if (!f.Valid()) return;
  FExtremaCount = 0;
  ShowExtremaCount(0);
  const Extended tol = AnalysisTolerance(FParams);
  TEscapeWatch watch(progress);
  const auto test = [&](Extended xPrev, Extended vPrev, Extended x, Extended v) {
    // xNext mirrors xPrev about x, one step further, so three consecutive samples are compared.
    const Extended xNext = 2 * x - xPrev;
    Extended vNext = 0;
    if (!f.Evaluate(xNext, vNext)) return;
    // Only vNext is bounded here; the scan already bounded vPrev and v.
    const bool inRange = std::fabs(vNext) <= ResearchValueBound;
    // The comparisons are strict, so a flat run of equal neighbours is no extremum.
    const bool minimum = vPrev > v && vNext > v && inRange;
    const bool maximum = vPrev < v && vNext < v && inRange;
    if (!minimum && !maximum) return;
    bool failed = false;
    // The bracket spans two steps, from xPrev to xNext. xNext may pass MaxX, so a result beyond it
    // is discarded.
    const Extended xe = RefineExtremum(f, tol, xPrev, xNext, failed, &watch);
    if (failed || !(xe <= FParams.MaxX)) return;
    Extended ye = 0;
    // The listed y is taken at RoundToShown(xe), not at xe itself.
    if (!f.Evaluate(RoundToShown(xe), ye)) return;
    if (FExtremaCount < MaxResearchResults) AddExtremumRow(minimum ? 0 : 1, xe, ye);
  };
  if (!ScanInterval(f, FParams, ResearchValueBound, progress, watch, test)) MarkInterrupted(FExtremaCaption);
}

void TResearch::FindExtremaByDerivative(TCalcProgress& progress) {
  TFormulaFunction f(FFormula, "X");
  if (!f.Valid()) return;
  Byte error = 0;
  bool notDifferentiable = false;
  std::unique_ptr<TFormulaFunction> derivative =
      MakeDerivativeFunction(FFormula, "x", error, notDifferentiable);
  // Without a derivative function, the extrema caption keeps the -2 form Run set.
  if (!derivative) return;
  FExtremaCount = 0;
  ShowExtremaCount(0);
  const Extended tol = AnalysisTolerance(FParams);
  TEscapeWatch watch(progress);
  const auto test = [&](Extended xPrev, Extended vPrev, Extended x, Extended v) {
    // The derivative falling through zero marks a maximum; rising through zero marks a minimum.
    const bool maximum = vPrev > 0 && v <= 0;
    const bool minimum = vPrev < 0 && v >= 0;
    if (!maximum && !minimum) return;
    Extended vm = 0;
    Extended vt = 0;
    // vt, sampled tol right of x, tells a real crossing from a zero the derivative only touches.
    if (!derivative->Evaluate((xPrev + x) / 2, vm) || !derivative->Evaluate(x + tol, vt)) return;
    // A zero sample must be followed by a real change of sign: an inflection point with a zero
    // derivative is no extremum.
    if (maximum ? !(vPrev > vm && vm >= v && (v != 0 || vt < 0))
                : !(vPrev < vm && vm <= v && (v != 0 || vt > 0)))
      return;
    bool failed = false;
    const Extended x0 = RefineZero(*derivative, tol, xPrev, x, failed, &watch);
    // Once the list is full, no further y is computed.
    if (failed || FExtremaCount >= MaxResearchResults) return;
    Extended y0 = 0;
    // The x comes from the derivative's zero and y from f. An extremum whose |y| exceeds the bound
    // is not listed.
    if (f.Evaluate(x0, y0) && std::fabs(y0) <= ResearchValueBound) AddExtremumRow(maximum ? 1 : 0, x0, y0);
  };
  // The derivative is scanned with no value bound, unlike the direct extremum scan.
  if (!ScanInterval(*derivative, FParams, std::numeric_limits<Extended>::infinity(), progress, watch, test))
    MarkInterrupted(FExtremaCaption);
}

void TResearch::AddZeroRow(Extended x) {
  // The size limit also holds for direct callers, independently of the counters the scans check.
  if (static_cast<int>(FZeros.size()) >= MaxResearchResults) return;
  const std::string text = FormatNumber(RoundResearchValue(x, FParams.DigitsNum));
  // Only the last row is compared. Neighbouring brackets that round to the same text, for example
  // 1.234 and 1.2349 with 2 digits ("1.23"), give one row.
  if (!FZeros.empty() && FZeros.back() == text) return;
  ++FZerosCount;
  ShowZerosCount(FZerosCount);
  FZeros.push_back(text);
}

void TResearch::AddExtremumRow(int kind, Extended x, Extended y) {
  if (static_cast<int>(FExtrema.size()) >= MaxResearchResults) return;
  x = RoundResearchValue(x, FParams.DigitsNum);
  y = RoundResearchValue(y, FParams.DigitsNum);
  const std::string xText = FormatNumber(x);
  // An x left of the previous row is dropped too, which keeps the rows ascending in x.
  if (!FExtrema.empty() && (FExtrema.back().X == xText || x < StrToNumber(FExtrema.back().X))) return;
  ++FExtremaCount;
  ShowExtremaCount(FExtremaCount);
  FExtrema.push_back({kind == 0 ? "min" : "max", xText, FormatNumber(y)});
}

void TResearch::ShowZerosCount(int n) {
  // Any negative n means "not calculated" here.
  if (n < 0)
    FZerosCaption = TranslateString("Zeroes of function: not calculated");
  else if (n == 0)
    FZerosCaption = TranslateString("Zeroes of function: none");
  else
    FZerosCaption = TranslateString("Zeroes of function:") + " " + IntToStr(n);
}

void TResearch::ShowExtremaCount(int n) {
  // -2 leaves a trailing space and no count.
  if (n == -1)
    FExtremaCaption = TranslateString("Extrema: not calculated");
  else if (n == -2)
    FExtremaCaption = TranslateString("Extrema:") + " ";
  else if (n == 0)
    FExtremaCaption = TranslateString("Extrema: none");
  else if (n > 0)
    FExtremaCaption = TranslateString("Extrema:") + " " + IntToStr(n);
}

std::vector<std::string> TResearch::ReportLines() const {
  std::vector<std::string> lines;
  // The order is the formula, the four parameter lines, the derivative line, a blank line, the
  // zeros, a blank line, then the extrema.
  lines.push_back(TranslateString("Analysis of function") + " Y(x)=" + FFormula);
  for (const std::string& line : ParameterLines()) lines.push_back(line);
  lines.push_back(FDerivativeLine);
  lines.emplace_back();
  lines.push_back(FZerosCaption);
  if (FParams.FindZeroes)
    for (const std::string& zero : FZeros) lines.push_back(zero);
  lines.emplace_back();
  lines.push_back(FExtremaCaption);
  if (FParams.FindExtremums && !FExtrema.empty()) {
    // The column widths are 5, 19 and 19. The header leaves the kind column blank.
    const std::vector<int> widths{5, 19, 19};
    lines.push_back(PadColumns({"", "X", "Y"}, widths));
    for (const TExtremumRow& row : FExtrema) lines.push_back(PadColumns({row.Kind, row.X, row.Y}, widths));
  }
  return lines;
}
