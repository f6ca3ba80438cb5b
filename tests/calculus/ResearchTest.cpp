// Research of functions and intersections: scans, refinements, rounding of listed values, captions,
// the reports, the parameter checks, and the file writing they share.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calculus/Intersection.h"
#include "calculus/ResOpt.h"
#include "calculus/Research.h"
#include "document/NumberText.h"
#include "tests/calculus/CalcTestSupport.h"
#include "tests/common/TestSupport.h"

namespace {

using curvella::test::TFakeMainWindow;
using curvella::test::TRecordingProgress;

// Builds parameters directly, without the dialog checks, so a test can set any range, step count
// or digit count. Zero and extremum search default to on and derivative use to off. Digits are
// cast to Byte.
TResearchParams Params(Extended minX, Extended maxX, int steps, int digits, bool zeros = true,
                       bool extrema = true, bool derivative = false) {
  TResearchParams p;
  p.MinX = minX;
  p.MaxX = maxX;
  p.StepsNum = steps;
  p.DigitsNum = static_cast<Byte>(digits);
  p.FindZeroes = zeros;
  p.FindExtremums = extrema;
  p.UseDerivative = derivative;
  return p;
}

// Joins each extremum row as kind, X and Y with single spaces, in the order Extrema() returns
// them. For example, a minimum at 0 with value -1 becomes "min 0 -1", so a whole list compares in
// one EXPECT_EQ.
std::vector<std::string> ExtremaTexts(const TResearch& research) {
  std::vector<std::string> texts;
  for (const TExtremumRow& row : research.Extrema()) texts.push_back(row.Kind + " " + row.X + " " + row.Y);
  return texts;
}

// Each case runs a full scan with both searches on and checks the listed texts. It also checks
// that ZerosCount and ExtremaCount agree with the list sizes. Cases run once with the numeric scan
// and once with the derived formula, and expect the same lists.
TEST(Research, ScansFindZerosAndExtrema) {
  struct Case {
    const char* formula;
    Extended minX, maxX;
    int steps, digits;
    bool derivative;
    std::vector<std::string> zeros;
    std::vector<std::string> extrema;
  };
  // For sin on [0, 10], 200 steps give a step of 0.05, so pi lies between the samples 3.10 and
  // 3.15. Refining and rounding to 2 decimals lists it as 3.14.
  const Case cases[] = {
      {"x*x-1", -5, 5, 100, 3, false, {"-1", "1"}, {"min 0 -1"}},
      {"x*x-1", -5, 5, 100, 3, true, {"-1", "1"}, {"min 0 -1"}},
      // The zero at the first sample has no previous point; the others lie between samples.
      {"sin(x)", 0, 10, 200, 2, false, {"3.14", "6.28", "9.42"}, {"max 1.57 1", "min 4.71 -1", "max 7.85 1"}},
      {"sin(x)", 0, 10, 200, 2, true, {"3.14", "6.28", "9.42"}, {"max 1.57 1", "min 4.71 -1", "max 7.85 1"}},
      // A zero derivative at an inflection point is no extremum.
      {"x^3", -5, 5, 100, 2, true, {"0"}, {}},
      // A zero at a sample point is listed once.
      {"x-1", -5, 5, 100, 2, false, {"1"}, {}},
      // The pole's sign change fails the midpoint test.
      {"1/x", -1, 1, 100, 2, true, {}, {}},
  };
  // Each case gets its own progress recorder, so polls or Esc from one run cannot leak into the
  // next.
  for (const Case& c : cases) {
    TResearch research(c.formula, Params(c.minX, c.maxX, c.steps, c.digits, true, true, c.derivative));
    TRecordingProgress progress;
    research.Run(progress);
    EXPECT_EQ(research.Zeros(), c.zeros) << c.formula;
    EXPECT_EQ(ExtremaTexts(research), c.extrema) << c.formula << " derivative " << c.derivative;
    EXPECT_EQ(research.ZerosCount(), static_cast<int>(c.zeros.size()));
    EXPECT_EQ(research.ExtremaCount(), static_cast<int>(c.extrema.size()));
  }
}

// A caption shows a count when results were found, "none" when the search ran without results, and
// "not calculated" when that search was switched off. x*x+1 has no real zero, hence "none".
TEST(Research, CaptionsFollowTheRun) {
  struct Case {
    bool zeros, extrema;
    const char* formula;
    const char* zerosCaption;
    const char* extremaCaption;
  };
  const Case cases[] = {
      {true, true, "x*x-1", "Zeroes of function: 2", "Extrema: 1"},
      {false, true, "x*x+1", "Zeroes of function: not calculated", "Extrema: 1"},
      {true, false, "x*x+1", "Zeroes of function: none", "Extrema: not calculated"},
      {true, true, "x", "Zeroes of function: 1", "Extrema: none"},
  };
  for (const Case& c : cases) {
    TResearch research(c.formula, Params(-5, 5, 100, 2, c.zeros, c.extrema));
    TRecordingProgress progress;
    research.Run(progress);
    EXPECT_EQ(research.ZerosCaption(), c.zerosCaption) << c.formula;
    EXPECT_EQ(research.ExtremaCaption(), c.extremaCaption) << c.formula;
  }
  // A formula without a derivative leaves the extrema caption without a count.
  TResearch research("int(x)", Params(-5, 5, 100, 2, false, true, true));
  // With derivative use asked for on int(x), the extrema caption keeps only its prefix.
  // DerivativeLine carries the message in place of a Y'(x)= line.
  TRecordingProgress progress;
  research.Run(progress);
  EXPECT_EQ(research.ExtremaCaption(), "Extrema: ");
  EXPECT_EQ(research.DerivativeLine(), "The expression contains nondifferentiable function or operation");
}

// 1000 steps over [0, 100], with progress reported at each tenth. The recorder signals Esc at its
// third report, so only the zero scan is cut short.
TEST(Research, ProgressAtTenthsAndEscEndsTheScan) {
  TResearch research("sin(x)", Params(0, 100, 1000, 2, true, true));
  TRecordingProgress progress(3);  // Esc at the third tenth of the zero scan
  research.Run(progress);
  // An interrupted scan still reports how many zeros it listed, followed by the "(interrupted)"
  // mark.
  EXPECT_EQ(research.ZerosCaption(),
            "Zeroes of function: " + std::to_string(research.ZerosCount()) + " (interrupted)");
  ASSERT_FALSE(research.Zeros().empty());
  // Zeros of sin are multiples of pi. The last one below 30 is 9*pi, about 28.27, so 31 bounds
  // what a scan stopped at 30% can list.
  EXPECT_LT(std::stod(research.Zeros().back()), 31.0);  // nothing after 30% of [0, 100]
  // The extremum scan still ran, to the end.
  EXPECT_EQ(research.ExtremaCount(), 32);
  EXPECT_EQ(research.ExtremaCaption(), "Extrema: 32");
  const std::vector<int> firstScan(progress.Percents.begin(), progress.Percents.begin() + 3);
  EXPECT_EQ(firstScan, (std::vector<int>{10, 20, 30}));
  // Begins and Ends both equal 2, so the interrupted scan still closes its progress before the
  // second scan opens its own.
  EXPECT_EQ(progress.Percents.size(), 13u);  // 3 of the interrupted scan, 10 of the full one
  EXPECT_EQ(progress.Begins, 2);
  EXPECT_EQ(progress.Ends, 2);
}

// f(x) = x - c, evaluated directly; it refuses to evaluate after a budget, so a refinement that
// never ends fails instead of hanging.
class TCountingLine : public TRealFunction {
 public:
  // Evaluate counts every call, including refused ones, and returns false once the count passes
  // the budget. Negate flips the slope, so both sign orders of a bracket are tried. Square turns
  // the line into -(x-c)^2, a peak of 0 at c with no sign change, for the extremum refinement.
  TCountingLine(Extended zero, int budget) : FZero(zero), FBudget(budget) {}
  bool Evaluate(Extended x, Extended& value) override {
    if (++Evaluations > FBudget) return false;
    value = Negate ? FZero - x : x - FZero;
    if (Square) value = -value * value;
    return true;
  }
  // Public, so a test can bound how many evaluations a refinement used.
  int Evaluations = 0;
  bool Negate = false;
  bool Square = false;

 private:
  Extended FZero;
  int FBudget;
};

TEST(Research, RefinementEndsFarFromZero) {
  // Near 1E16 neighbouring numbers lie 2^-10 apart, above the tolerance of 5 decimals.
  const TResearchParams params = Params(9.9999999E15L, 1E16L, 100, 5);
  const Extended zero = 9999999912345678.25L;
  // At 5 decimals the tolerance is below 0.001.
  const Extended tol = AnalysisTolerance(params);
  EXPECT_LT(tol, 0.001L);
  for (const bool negate : {false, true}) {
    TCountingLine f(zero, 10000);
    f.Negate = negate;
    bool failed = true;
    // The bracket from 9999999900000000 to 9999999950000000 holds the zero. failed starts true, so
    // passing shows that RefineZero cleared it.
    const Extended x0 = RefineZero(f, tol, 9999999900000000.0L, 9999999950000000.0L, failed);
    EXPECT_FALSE(failed);
    // Even though the bracket cannot shrink to the tolerance, the evaluations stay under
    // MaxRefinementSteps + 3, and the result lies within 0.01 of the zero.
    EXPECT_LT(f.Evaluations, MaxRefinementSteps + 3);
    EXPECT_LE(std::fabs(x0 - zero), 0.01L);
  }
  TCountingLine peak(zero, 10000);
  peak.Square = true;
  bool failed = true;
  // The peak bracket from ...900000000 to ...925000000 holds the maximum at ...912345678.25.
  // Extremum refinement is allowed about twice the evaluations of a zero refinement.
  const Extended xe = RefineExtremum(peak, tol, 9999999900000000.0L, 9999999925000000.0L, failed);
  EXPECT_FALSE(failed);
  EXPECT_LT(peak.Evaluations, 2 * MaxRefinementSteps + 5);
  EXPECT_LE(std::fabs(xe - zero), 0.05L);

  // The whole scan over the narrow interval ends and lists the zero.
  TResearch research("x-9999999912345678", Params(9.9999999E15L, 1E16L, 100, 5, true, false));
  TRecordingProgress progress;
  research.Run(progress);
  // The listed text keeps eight significant digits in the mantissa form, as 1.2345679*10^22 does
  // below.
  EXPECT_EQ(research.Zeros(), std::vector<std::string>{"9.9999999*10^15"});
}

TEST(Research, RefinementPollsEsc) {
  TCountingLine f(0.3L, 10000);
  // The recorder signals Esc at its first poll. TEscapeWatch passes that poll on to RefineZero.
  TRecordingProgress progress(1);
  TEscapeWatch watch(progress);
  bool failed = false;
  // A tolerance far below reach: only the halving limit, or Esc, ends it.
  RefineZero(f, 1E-4000L, 0, 1, failed, &watch);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(watch.Seen());
  // Exactly one poll was made. The cap of 34 evaluations means Esc ended the loop early in the
  // halving.
  EXPECT_EQ(progress.Polls, 1);
  EXPECT_LE(f.Evaluations, 2 + 32);
}

// RoundResearchValue rounds to the given number of decimals in Extended. This keeps values beyond
// double range, such as 1E500, and integer parts beyond 64 bits. FormatNumber then writes large
// values as mantissa*10^exponent.
TEST(Research, ListedValuesRoundInExtendedArithmetic) {
  struct Case {
    Extended v;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {1E500L, 2, "1*10^500"},
      {-3.25E300L, 5, "-3.25*10^300"},
      {12345678901234567890123.4L, 2, "1.2345679*10^22"},  // beyond any 64-bit integer
      {-0.0004L, 3, "0"},                                  // no negative zero
      {1.23456L, 2, "1.23"},
      {-1.23756L, 2, "-1.24"},
      {0.5L, 0, "1"},  // half away from zero
      {-2.5L, 0, "-3"},
  };
  // Half away from zero: 0.5 gives 1 and -2.5 gives -3. -0.0004 at 3 decimals prints as 0 with no
  // sign.
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(RoundResearchValue(c.v, c.digits)), c.text) << c.text;

  TResearch research("x", Params(-1, 1, 100, 2));
  // Rows added by hand are rounded with the research's own digits (2 here). The Y of 1E500
  // survives as text.
  research.AddExtremumRow(1, 2, 1E500L);
  ASSERT_EQ(research.Extrema().size(), 1u);
  EXPECT_EQ(research.Extrema()[0].Y, "1*10^500");
}

TEST(Research, RowsDropRepeatsAndKeepOrder) {
  // A kind of 0 lists as "min" and 1 as "max".
  TResearch research("x", Params(-1, 1, 100, 2));
  research.AddZeroRow(1.001L);
  // 1.001 and 0.999 both round to "1" at 2 decimals, so the second zero is dropped.
  research.AddZeroRow(0.999L);  // rounds to the same text
  research.AddExtremumRow(0, 2, 1);
  research.AddExtremumRow(1, 1.5L, 5);  // left of the last row
  // 2.001 rounds to the X text "2" of the last row. It is dropped even though its kind differs
  // from that row's.
  research.AddExtremumRow(1, 2.001L, 5);
  // -0.001 rounds to 0 and is listed without a sign, as "max 3 0".
  research.AddExtremumRow(1, 3, -0.001L);
  EXPECT_EQ(research.Zeros(), std::vector<std::string>{"1"});
  EXPECT_EQ(ExtremaTexts(research), (std::vector<std::string>{"min 2 1", "max 3 0"}));
  EXPECT_EQ(research.ZerosCaption(), "Zeroes of function: 1");
  EXPECT_EQ(research.ExtremaCaption(), "Extrema: 2");

  // 2101 zeros are offered in all, with all 2100 new ones distinct. The list stops at 2000, and
  // the caption counts the kept rows, not the offered ones.
  for (int i = 0; i < 2100; ++i) research.AddZeroRow(i + 2);
  EXPECT_EQ(research.Zeros().size(), 2000u);
  EXPECT_EQ(research.ZerosCaption(), "Zeroes of function: 2000");
}

// Lines end in CRLF. The header echoes the parameters and then the derivative formula, with x*x
// derived as x+x. A blank line separates sections. In the extremum table the kind column is 5
// wide, and X and Y are 19 wide each.
TEST(Research, ReportTextByteForByte) {
  TResearch research("x*x-1", Params(-5, 5, 100, 3));
  TRecordingProgress progress;
  research.Run(progress);
  const std::string expected =
      "Analysis of function Y(x)=x*x-1\r\n"
      "Minimum of X = -5\r\n"
      "Maximum of X = 5\r\n"
      "Accuracy (decimal signs) = 3\r\n"
      "Number of steps = 100\r\n"
      "Y'(x)=x+x\r\n"
      "\r\n"
      "Zeroes of function: 2\r\n"
      "-1\r\n"
      "1\r\n"
      "\r\n"
      "Extrema: 1\r\n"
      "     X                  Y                  \r\n"
      "min  0                  -1                 \r\n";
  EXPECT_EQ(research.ReportText(), expected);

  // With zero search off, the zero section is the caption alone, with no list lines.
  TResearch none("x*x+1", Params(-5, 5, 100, 3, false, true));
  none.Run(progress);
  const std::string expectedNone =
      "Analysis of function Y(x)=x*x+1\r\n"
      "Minimum of X = -5\r\n"
      "Maximum of X = 5\r\n"
      "Accuracy (decimal signs) = 3\r\n"
      "Number of steps = 100\r\n"
      "Y'(x)=x+x\r\n"
      "\r\n"
      "Zeroes of function: not calculated\r\n"
      "\r\n"
      "Extrema: 1\r\n"
      "     X                  Y                  \r\n"
      "min  0                  1                  \r\n";
  EXPECT_EQ(none.ReportText(), expectedNone);
}

// Binary mode keeps the CRLF line ends, so the file compares byte for byte with ReportText.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Research, ReportFileWritesAllOrNothing) {
  TFakeMainWindow window;
  TResearch research("x*x-1", Params(-5, 5, 100, 3));
  TRecordingProgress progress;
  research.Run(progress);
  const std::filesystem::path folder = std::filesystem::path(curvella::test::ConfigDir()) / "reports";
  std::filesystem::create_directories(folder);
  const std::string good = (folder / "report.txt").string();
  // A successful write returns true, stores exactly the report text and raises no warning.
  EXPECT_TRUE(research.WriteResults(good));
  EXPECT_EQ(ReadFile(good), research.ReportText());
  EXPECT_TRUE(window.Warnings.empty());

  // A folder that does not exist, and a target that is a folder: refused with the warning, and no
  // file or temporary file is left behind.
  const std::string missing = (folder / "no-such-folder" / "report.txt").string();
  const std::filesystem::path blocked = folder / "blocked.txt";
  std::filesystem::create_directories(blocked);
  // Each failure returns false and adds one "File write error" warning to the main window.
  EXPECT_FALSE(research.WriteResults(missing));
  EXPECT_FALSE(research.WriteResults(blocked.string()));
  EXPECT_EQ(window.Warnings, (std::vector<std::string>{"File write error", "File write error"}));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  // Only the good report and the blocking folder remain, so the failed writes left no temporary
  // file in the folder.
  EXPECT_EQ(entries, 2);  // report.txt and blocked.txt
}

// Crossings are found where the two formulas change order between samples. Each row gives X and
// the shared Y rounded to 2 decimals. For sin(x) = 0.5 on [0, 5] these are pi/6 and 5*pi/6, listed
// as 0.52 and 2.62.
TEST(Intersection, FindsCrossingsOfTwoFormulas) {
  struct Case {
    const char* f1;
    const char* f2;
    Extended minX;
    std::vector<std::string> points;
    const char* caption;
  };
  const Case cases[] = {
      {"x", "x*x", -5, {"0 0", "1 1"}, "Intersection points: 2"},
      {"x*x", "x*x", -5, {}, "Intersection points: none"},  // no sign change anywhere
      {"1/x", "0", -5, {}, "Intersection points: none"},    // the pole is no crossing
      {"sin(x)", "0.5", 0, {"0.52 0.5", "2.62 0.5"}, "Intersection points: 2"},
  };
  for (const Case& c : cases) {
    TIntersection intersection(c.f1, c.f2, Params(c.minX, 5, 100, 2));
    TRecordingProgress progress;
    intersection.FindIntersections(progress);
    std::vector<std::string> points;
    for (const TIntersectionRow& row : intersection.Rows()) points.push_back(row.X + " " + row.Y);
    EXPECT_EQ(points, c.points) << c.f1 << " " << c.f2;
    EXPECT_EQ(intersection.Caption(), c.caption);
  }
  // The second formula does not parse, so the caption has no count. No progress began, so the scan
  // never started.
  TIntersection broken("x", "x+", Params(-5, 5, 100, 2));
  TRecordingProgress progress;
  broken.FindIntersections(progress);
  EXPECT_EQ(broken.Caption(), "Intersection points:");
  EXPECT_EQ(progress.Begins, 0);
}

TEST(Intersection, ReportFileAndClipboardForms) {
  TIntersection intersection("x", "x*x", Params(-5, 5, 100, 2));
  TRecordingProgress progress;
  intersection.FindIntersections(progress);
  const std::string tail =
      "Minimum of X = -5\r\n"
      "Maximum of X = 5\r\n"
      "Accuracy (decimal signs) = 2\r\n"
      "Number of steps = 100\r\n"
      "\r\n"
      "Intersection points: 2\r\n"
      "X                  Y                  \r\n"
      "0                  0                  \r\n"
      "1                  1                  \r\n";
  // Without the table's kind column, X and Y are each 19 wide. The form with true indents each
  // formula line by one space; otherwise the two forms are equal.
  EXPECT_EQ(intersection.ReportText(false), "Intersections\r\nY1(x)=x\r\nY2(x)=x*x\r\n" + tail);
  EXPECT_EQ(intersection.ReportText(true), "Intersections\r\n Y1(x)=x\r\n Y2(x)=x*x\r\n" + tail);
}

// CheckResearchInput stops at the first faulty field and returns that field with its message, in
// which \r breaks the lines. A null message checks only the field. Steps must be a plain integer
// from 100 to 20000: surrounding spaces pass, while exponent or $ forms fail. Digits must lie from
// 0 to 5, and at least one search must be on.
TEST(ResearchParameters, ChecksInOrder) {
  struct Case {
    const char* formula;
    const char* minX;
    const char* maxX;
    const char* steps;
    const char* digits;
    bool zeros, extrema, derivative;
    int field;  // -1: accepted
    const char* message;
  };
  std::string nested = "x";
  // 26 nested sin calls over x. The formula parses, but it is rejected as too long for derivation
  // when extrema use the derivative.
  for (int i = 0; i < 26; ++i) nested = "sin(" + nested + ")";
  const Case cases[] = {
      {"x", "-10", "10", "200", "2", true, true, false, -1, ""},
      {"  ", "-10", "10", "200", "2", true, true, false, rfFormula, "Empty formula"},
      {"x+", "-10", "10", "200", "2", true, true, false, rfFormula, nullptr},
      {"x", "2*10^100", "10", "200", "2", true, true, false, rfMinX,
       "This value must be a number\rfrom -1*10^100 up to 1*10^100"},
      {"x", "1*10^100", "1.0001*10^100", "200", "2", true, true, false, -1, ""},
      {"x", "-10", "abc", "200", "2", true, true, false, rfMaxX, nullptr},
      {"x", "3", "3", "200", "2", true, true, false, rfMaxX, "Maximum of X must be more\rthan minimum of X"},
      {"x", "-10", "10", "99", "2", true, true, false, rfStepsNum,
       "This value must be an integer\rfrom 100 up to 20000"},
      {"x", "-10", "10", "20001", "2", true, true, false, rfStepsNum, nullptr},
      {"x", "-10", "10", "1e3", "2", true, true, false, rfStepsNum, nullptr},
      {"x", "-10", "10", "$100", "2", true, true, false, rfStepsNum, nullptr},
      {"x", "-10", "10", " 200 ", "2", true, true, false, -1, ""},
      {"x", "-10", "10", "100", "0", true, true, false, -1, ""},
      {"x", "-10", "10", "20000", "5", true, true, false, -1, ""},
      {"x", "-10", "10", "200", "6", true, true, false, rfDigitsNum,
       "This value must be an integer\rfrom 0 up to 5"},
      {"x", "-10", "10", "200", "-1", true, true, false, rfDigitsNum, nullptr},
      {"x", "-10", "10", "200", "2", false, false, false, rfNulls, nullptr},
      {"int(x)", "-10", "10", "200", "2", true, true, true, rfUseDerivative,
       "It is impossible to calculate extrema with\rthe help of analytically obtained derivative\ras the "
       "formula "
       "contains nondifferentiable function\ror operation"},
      {"int(x)", "-10", "10", "200", "2", true, false, true, -1, ""},  // no extrema: no derivative needed
      {nested.c_str(), "-10", "10", "200", "2", true, true, true, rfUseDerivative,
       "It is impossible to calculate extrema with\rthe help of analytically obtained derivative\ras the "
       "formula "
       "is too long for derivation"},
  };
  for (const Case& c : cases) {
    TResearchInput input;
    input.Formula = c.formula;
    input.MinX = c.minX;
    input.MaxX = c.maxX;
    input.StepsNum = c.steps;
    input.DigitsNum = c.digits;
    input.FindZeroes = c.zeros;
    input.FindExtremums = c.extrema;
    input.UseDerivative = c.derivative;
    TResearchParams params;
    const TInputCheck fault = CheckResearchInput(input, params);
    // A field of -1 means the input is accepted, so no fault may come back.
    if (c.field < 0) {
      EXPECT_FALSE(fault) << c.formula << " " << c.minX << " " << c.steps << " " << c.digits << ": "
                          << fault->Message;
      continue;
    }
    ASSERT_TRUE(fault) << c.formula << " " << c.minX << " " << c.maxX << " " << c.steps << " " << c.digits;
    EXPECT_EQ(fault->Field, c.field) << c.formula << " " << c.steps;
    if (c.message) EXPECT_EQ(fault->Message, c.message);
  }
}

TEST(ResearchParameters, AcceptedValuesAndIntersectionChecks) {
  // Parameters are turned back into dialog texts in the program's number form, where 1E7 becomes
  // "1*10^7". The check parses them back to the same values.
  TResearchInput input = ResearchInputFromParams(Params(-2.5L, 1E7L, 300, 4, false, true, true), "x^2");
  EXPECT_EQ(input.MinX, "-2.5");
  EXPECT_EQ(input.MaxX, "1*10^7");
  TResearchParams params;
  ASSERT_FALSE(CheckResearchInput(input, params));
  EXPECT_EQ(params.MinX, -2.5L);
  EXPECT_EQ(params.MaxX, 1E7L);
  EXPECT_EQ(params.StepsNum, 300);
  EXPECT_EQ(params.DigitsNum, 4);
  EXPECT_FALSE(params.FindZeroes);
  EXPECT_TRUE(params.UseDerivative);

  TProgramOptions options;
  // Storing into options and reading back keeps the values, shown by MaxX and StepsNum.
  StoreResearchParams(params, options);
  EXPECT_EQ(options.MaxX, 1E7L);
  EXPECT_EQ(ResearchParamsFromOptions(options).StepsNum, 300);

  TResearchParams kept = Params(0, 1, 100, 2, true, false, false);
  // Faults in the second formula report rfFormula2, while a blank first formula reports rfFormula.
  EXPECT_EQ(CheckIntersectionInput("x", "x+", input, kept)->Field, rfFormula2);
  EXPECT_EQ(CheckIntersectionInput(" ", "x", input, kept)->Field, rfFormula);
  ASSERT_FALSE(CheckIntersectionInput("x", "x*x", input, kept));
  // On success, the numeric fields are copied from input into kept, while the search switches in
  // kept stay as they were.
  EXPECT_EQ(kept.StepsNum, 300);
  EXPECT_FALSE(kept.FindExtremums);  // the check boxes are not the intersection dialog's
}

}  // namespace
