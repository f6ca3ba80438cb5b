// The value table, the function calculator and the definite integral: their checks, computations
// and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculus/Calc.h"
#include "calculus/CalcIntegral.h"
#include "calculus/ValTable.h"
#include "tests/calculus/CalcTestSupport.h"

namespace {

using curvella::test::TFakeMainWindow;
using curvella::test::TRecordingProgress;

// Builds a value-table input from five raw strings, leaving all parsing and range checks to
// CheckValueTableInput.
TValueTableInput TableInput(const char* variable, const char* formula, const char* min, const char* max,
                            const char* step) {
  TValueTableInput input;
  input.VariableName = variable;
  input.Formula = formula;
  input.Min = min;
  input.Max = max;
  input.Step = step;
  return input;
}

// Each case is either accepted (field -1, no fault) or must be rejected on the named field; a null
// message checks the field only.
TEST(ValueTable, ChecksInOrder) {
  struct Case {
    TValueTableInput input;
    int field;  // -1 accepted
    const char* message;
  };
  // The row count is (max - min) / step + 1, rounded down. For example, 0 to 4999 by 1 gives 5000
  // rows and passes, 0 to 5000 by 1 gives 5001, and 0 to 4999 by 0.9 gives 5555. Both of those are
  // rejected on the step field. Min 2*10^100 lies outside the accepted ±1*10^100 range.
  const Case cases[] = {
      {TableInput("t", "t^2", "0", "1", "0.5"), -1, ""},
      {TableInput("1", "x", "0", "1", "0.5"), vfVariableName,
       "The name of the variable must\rbe a letter of the latin alphabet"},
      {TableInput("", "x", "0", "1", "0.5"), vfVariableName, nullptr},
      {TableInput("xy", "x", "0", "1", "0.5"), vfVariableName, nullptr},
      {TableInput("x", "y+1", "0", "1", "0.5"), vfFormula, nullptr},
      {TableInput("x", " ", "0", "1", "0.5"), vfFormula, "Empty formula"},
      {TableInput("x", "x", "2*10^100", "1", "0.5"), vfMin,
       "This value must be a number\rfrom -1*10^100 up to 1*10^100"},
      {TableInput("x", "x", "1", "1", "0.5"), vfMax,
       "Maximum of the variable must be more\rthan minimum of the variable"},
      {TableInput("x", "x", "0", "1", "0"), vfStep, "This value must be a positive\rnumber up to 1*10^100"},
      {TableInput("x", "x", "0", "1", "-1"), vfStep, nullptr},
      {TableInput("x", "x", "0", "4999", "1"), -1, ""},  // 5000 values
      {TableInput("x", "x", "0", "4999", "0.9"), vfStep, "Too many values to calculate (>5000)"},
      {TableInput("x", "x", "0", "5000", "1"), vfStep, "Too many values to calculate (>5000)"},
      {TableInput("x", "x", "0", "4999.5", "1"), -1, ""},  // 5000 values, the end between two
  };
  for (const Case& c : cases) {
    TValueTableParams params;
    // A fresh params object per case, so an earlier accepted case cannot leave values behind.
    const TInputCheck fault = CheckValueTableInput(c.input, params);
    if (c.field < 0) {
      // gtest builds the streamed message only when the expectation fails, so fault->Message is
      // read only when a fault exists.
      EXPECT_FALSE(fault) << c.input.Formula << ": " << fault->Message;
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference fault and would be invalid if
    // it were empty.
    ASSERT_TRUE(fault) << c.input.VariableName << " " << c.input.Formula << " " << c.input.Step;
    EXPECT_EQ(fault->Field, c.field) << c.input.VariableName << " " << c.input.Formula;
    if (c.message) EXPECT_EQ(fault->Message, c.message);
  }
}

TEST(ValueTable, RowsAndText) {
  TValueTableParams params;
  // -1 to 1 by 0.1 is 20 steps, so 21 rows with x = 0 at index 10 and x = 1 at index 20.
  ASSERT_FALSE(CheckValueTableInput(TableInput("x", "x*10", "-1", "1", "0.1"), params));
  TValueTable table;
  TRecordingProgress progress;
  ASSERT_TRUE(table.Fill(params, progress));
  ASSERT_EQ(table.Rows().size(), 21u);
  // The row near zero is exactly 0, not a residue of the repeated addition.
  EXPECT_EQ(table.Rows()[10].X, 0);
  EXPECT_EQ(table.Rows()[10].XText, "0");
  EXPECT_EQ(table.Rows()[10].YText, "0");
  EXPECT_EQ(table.Rows()[20].XText, "1");
  EXPECT_EQ(table.Rows()[20].YText, "10");

  // The same params and table are reused. The check overwrites params and Fill replaces the
  // earlier rows, as the three-row text below shows.
  ASSERT_FALSE(CheckValueTableInput(TableInput("t", "ln(t)", "-1", "1", "1"), params));
  ASSERT_TRUE(table.Fill(params, progress));
  // The text is the heading f(name)=formula, a blank line, then a column heading and one line per
  // row. Each column is padded to 19 characters and lines end in CR LF. A point where ln fails
  // still gets a row, shown as Error.
  const std::string expected =
      "f(t)=ln(t)\r\n"
      "\r\n"
      "t                  f(t)               \r\n"
      "-1                 Error              \r\n"
      "0                  Error              \r\n"
      "1                  0                  \r\n";
  EXPECT_EQ(table.Text(), expected);

  // The largest accepted table, 5000 rows, fills completely with the last argument at 4999.
  ASSERT_FALSE(CheckValueTableInput(TableInput("x", "x", "0", "4999", "1"), params));
  ASSERT_TRUE(table.Fill(params, progress));
  EXPECT_EQ(table.Rows().size(), 5000u);
  EXPECT_EQ(table.Rows().back().XText, "4999");

  // With 3 given, the progress object interrupts the fill: Fill returns false and keeps only the
  // three rows already computed.
  TRecordingProgress esc(3);
  EXPECT_FALSE(table.Fill(params, esc));
  EXPECT_EQ(table.Rows().size(), 3u);
}

// Every range lists start + k * step up to its end: the end when a step reaches it, never a row past it.
TEST(ValueTable, RangesListEveryStepUpToTheirEnd) {
  struct Case {
    const char *min, *max, *step;
    std::vector<std::string> arguments;
  };
  // Rows stop at the last step not past the end. For example, 0 to 1 by 0.3 ends at 0.9 because
  // 1.2 > 1, and -2006 to -2003.5 ends at -2004. Large values print as mantissa*10^exponent.
  const Case cases[] = {
      {"2004", "2006", "1", {"2004", "2005", "2006"}},
      {"-2006", "-2004", "1", {"-2006", "-2005", "-2004"}},
      {"2000", "2002", "1", {"2000", "2001", "2002"}},
      {"105", "107", "1", {"105", "106", "107"}},
      {"1", "2", "0.1", {"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2"}},
      {"2004",
       "2008",
       "0.5",
       {"2004", "2004.5", "2005", "2005.5", "2006", "2006.5", "2007", "2007.5", "2008"}},
      {"1990", "2030", "10", {"1990", "2000", "2010", "2020", "2030"}},
      {"0", "1", "0.3", {"0", "0.3", "0.6", "0.9"}},
      // An end a thousandth of a step short of the next one lists no row past it.
      {"0", "9.999", "1", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"-2006", "-2003.5", "1", {"-2006", "-2005", "-2004"}},
      {"-0.9", "0.3", "0.3", {"-0.9", "-0.6", "-0.3", "0", "0.3"}},
      {"0",
       "1*10^100",
       "1*10^99",
       {"0", "1*10^99", "2*10^99", "3*10^99", "4*10^99", "5*10^99", "6*10^99", "7*10^99", "8*10^99",
        "9*10^99", "1*10^100"}},
      {"-1*10^100", "1*10^100", "1*10^99", {"-1*10^100", "-9*10^99", "-8*10^99", "-7*10^99", "-6*10^99",
                                            "-5*10^99",  "-4*10^99", "-3*10^99", "-2*10^99", "-1*10^99",
                                            "0",         "1*10^99",  "2*10^99",  "3*10^99",  "4*10^99",
                                            "5*10^99",   "6*10^99",  "7*10^99",  "8*10^99",  "9*10^99",
                                            "1*10^100"}},
      {"-7*10^99", "7*10^99", "7*10^99", {"-7*10^99", "0", "7*10^99"}},
  };
  for (const Case& c : cases) {
    TValueTableParams params;
    const TInputCheck fault = CheckValueTableInput(TableInput("x", "x^2", c.min, c.max, c.step), params);
    // The message is streamed only on failure, so fault is dereferenced only when it is set.
    ASSERT_FALSE(fault) << c.min << " " << c.max << " " << c.step << ": " << fault->Message;
    TValueTable table;
    TRecordingProgress progress;
    ASSERT_TRUE(table.Fill(params, progress));
    std::vector<std::string> arguments;
    for (const TValueRow& row : table.Rows()) arguments.push_back(row.XText);
    EXPECT_EQ(arguments, c.arguments) << c.min << " " << c.max << " " << c.step;
    // Whatever the row count, the last progress report must reach exactly 100.
    EXPECT_EQ(progress.Percents.back(), 100) << c.min << " " << c.max << " " << c.step;
  }

  // The years are the typed whole numbers, and so are their squares.
  TValueTableParams params;
  ASSERT_FALSE(CheckValueTableInput(TableInput("x", "x^2", "2004", "2006", "1"), params));
  TValueTable table;
  TRecordingProgress progress;
  ASSERT_TRUE(table.Fill(params, progress));
  ASSERT_EQ(table.Rows().size(), 3u);
  // X is compared exactly, so an argument such as 2006 must not drift after repeated addition of
  // the step.
  const Extended years[] = {2004, 2005, 2006};
  // 2004² = 4016016, printed as 4.016016*10^6 rather than as a plain integer.
  const char* squares[] = {"4.016016*10^6", "4.020025*10^6", "4.024036*10^6"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(table.Rows()[k].X, years[k]) << k;
    EXPECT_EQ(table.Rows()[k].YText, squares[k]) << k;
  }
  EXPECT_EQ(table.Text(),
            "f(x)=x^2\r\n\r\n"
            "x                  f(x)               \r\n"
            "2004               4.016016*10^6      \r\n"
            "2005               4.020025*10^6      \r\n"
            "2006               4.024036*10^6      \r\n");

  // The limit: the checks accept what lists 5000 rows, the end on a step or between two.
  for (const char* max : {"4999", "4999.5"}) {
    // params, table and progress carry over from the year check above. Each pass re-checks and
    // refills, so both ends must yield exactly 5000 rows ending at 4999.
    ASSERT_FALSE(CheckValueTableInput(TableInput("x", "x", "0", max, "1"), params)) << max;
    ASSERT_TRUE(table.Fill(params, progress));
    EXPECT_EQ(table.Rows().size(), 5000u) << max;
    EXPECT_EQ(table.Rows().back().XText, "4999") << max;
  }
}

// Graphs are added in order: a parametric pair, an equation, a y(x) formula and a blank y(x)
// formula, so the lists below show both filtering and ordering.
TEST(ValueTable, FormulaListAndOptions) {
  TFakeMainWindow window;
  TGraphRecord record;
  record.Kind = gkParam;
  record.Param.FormulaX = "cos(t)";
  record.Param.FormulaY = "sin(t)";
  window.Manager->AddGraph(record);
  record.Kind = gkEquation;
  record.Equation.Formula = "x*y";
  window.Manager->AddGraph(record);
  record.Kind = gkYFromX;
  record.YFromX.Formula = "x^2";
  window.Manager->AddGraph(record);
  record.YFromX.Formula = "  ";
  window.Manager->AddGraph(record);
  // The value-table list takes both parametric formulas and the y(x) formula in the order added.
  // It skips the equation and the blank formula.
  EXPECT_EQ(ValueTableFormulas(window.Manager.get()), (std::vector<std::string>{"cos(t)", "sin(t)", "x^2"}));
  // Only non-blank y(x) formulas count as functions here.
  EXPECT_EQ(FunctionFormulas(window.Manager.get()), std::vector<std::string>{"x^2"});

  TProgramOptions options;
  options.ValTableStep = 0.25L;
  TValueTableInput input;
  // The stored step 0.25L comes back as the text "0.25".
  ValueTableInputFromOptions(input, options);
  EXPECT_EQ(input.Step, "0.25");
  TValueTableParams params;
  params.Max = 7;
  // The checked Max goes back into the options as ValTableMax.
  StoreValueTableOptions(params, options);
  EXPECT_EQ(options.ValTableMax, 7);
}

// Each accepted case must also produce the expected result text. Each rejected case must name the
// field and leave the result empty.
TEST(Calculator, ResultsAndChecks) {
  struct Case {
    const char* formula;
    const char* variable;
    const char* value;
    int field;         // -1 accepted
    const char* text;  // the result, or the message
  };
  // 1 followed by 501 zeros, a 502-character value, is rejected with a different message from
  // 1*10^201.
  const std::string digits502 = "1" + std::string(501, '0');
  // 1*10^200 is accepted while 1*10^201 and 1*10^600 are not. An evaluation that fails, as 1/x at
  // 0, still counts as accepted and yields the text Error.
  const Case cases[] = {
      {"t^2", "t", "2", -1, "4"},
      {"1/3", "x", "0", -1, "0.3333333333"},
      {"x*1000000", "X", "12345.6789", -1, "1.2345679*10^10"},  // the value is read to 8 digits
      {"1/x", "x", "0", -1, "Error"},
      {"x", "1", "0", cfVariableName, "The name of the variable must\rbe a letter of the latin alphabet"},
      {"x", "", "0", cfVariableName, nullptr},
      {"x", "x", "1*10^600", cfVariableValue, "The value of the variable must be a number"},
      {"x", "x", "1*10^201", cfVariableValue, "The value of the variable must be a number"},
      {"x", "x", "1*10^200", -1, "1*10^200"},
      {"x", "x", digits502.c_str(), cfVariableValue, "Too large value of the variable"},
      {"y+1", "x", "0", cfFormula, nullptr},
      {" ", "x", "0", cfFormula, "Empty formula"},
  };
  for (const Case& c : cases) {
    std::string result;
    const TInputCheck fault = CheckCalcInput(c.formula, c.variable, c.value, result);
    if (c.field < 0) {
      ASSERT_FALSE(fault) << c.formula << ": " << fault->Message;
      EXPECT_EQ(result, c.text) << c.formula;
      continue;
    }
    ASSERT_TRUE(fault) << c.formula << " " << c.variable;
    EXPECT_EQ(fault->Field, c.field) << c.formula << " " << c.variable;
    // A rejected input must not leave a partial result behind.
    EXPECT_TRUE(result.empty());
    if (c.text) EXPECT_EQ(fault->Message, c.text);
  }
  // A formula that does not parse gives an empty result string instead of Error.
  EXPECT_EQ(GetResultString("x+", "x", 0), "");
}

// Same pattern as TableInput. The absolute-area flag defaults to off, so most cases compute the
// signed integral.
TIntegralInput IntegralInput(const char* f1, const char* f2, const char* minX, const char* maxX,
                             const char* steps, bool absolute = false) {
  TIntegralInput input;
  input.Formula1 = f1;
  input.Formula2 = f2;
  input.MinX = minX;
  input.MaxX = maxX;
  input.StepsNum = steps;
  input.AbsIntegrate = absolute;
  return input;
}

// Every case passes the checks first, so only the computation decides the status and the text.
TEST(Integral, ResultsByCase) {
  struct Case {
    TIntegralInput input;
    TIntegralStatus status;
    const char* text;
  };
  // The result is the integral of Formula1 - Formula2 over [MinX, MaxX], printed to 7 significant
  // digits. For example, x² - x on [0, 1] gives 1/3 - 1/2 = -0.1666667. With the absolute flag on,
  // the order of the formulas no longer matters.
  const Case cases[] = {
      {IntegralInput("x^2", "0", "0", "1", "10"), TIntegralStatus::Ok, "0.3333333"},
      // Swapping the formulas flips the sign; the area does not change.
      {IntegralInput("x^2", "x", "0", "1", "10"), TIntegralStatus::Ok, "-0.1666667"},
      {IntegralInput("x", "x^2", "0", "1", "10"), TIntegralStatus::Ok, "0.1666667"},
      {IntegralInput("x^2", "x", "0", "1", "10", true), TIntegralStatus::Ok, "0.1666667"},
      {IntegralInput("x", "x^2", "0", "1", "10", true), TIntegralStatus::Ok, "0.1666667"},
      {IntegralInput("sin(x)", "sin(x)", "-3", "5", "10"), TIntegralStatus::Ok, "0"},
      {IntegralInput("ln(x)", "0", "-1", "1", "10"), TIntegralStatus::EvaluationError,
       "Error at function evaluation"},
      // One failing node is enough (x = 0 is the middle node of [-10, 10]).
      {IntegralInput("1/x", "0", "-10", "10", "10"), TIntegralStatus::EvaluationError,
       "Error at function evaluation"},
      {IntegralInput("10^400", "0", "-1*10^100", "1*10^100", "10"), TIntegralStatus::TooLarge,
       "Too large value of the integral"},
      {IntegralInput("0", "10^400", "-1*10^100", "1*10^100", "10"), TIntegralStatus::Ok, "-2*10^500"},
  };
  for (const Case& c : cases) {
    TIntegralParams params;
    // A fresh params object and progress per case keep the poll counts of different runs apart.
    ASSERT_FALSE(CheckIntegralInput(c.input, params)) << c.input.Formula1;
    TRecordingProgress progress;
    const TIntegralResult result = ComputeIntegral(params, progress);
    EXPECT_EQ(result.Status, c.status) << c.input.Formula1 << " " << c.input.Formula2;
    EXPECT_EQ(result.Text, c.text) << c.input.Formula1 << " " << c.input.Formula2;
  }
  TIntegralParams params;
  ASSERT_FALSE(CheckIntegralInput(IntegralInput("x", "0", "0", "1", "10"), params));
  // With 5 given, the progress object interrupts after its fifth poll, and the result text reports
  // the interruption.
  TRecordingProgress esc(5);
  const TIntegralResult interrupted = ComputeIntegral(params, esc);
  EXPECT_EQ(interrupted.Text, "Calculation interrupted");
  EXPECT_EQ(esc.Polls, 5);
  TRecordingProgress all;
  ComputeIntegral(params, all);
  EXPECT_EQ(all.Polls, 21);  // Steps 10: 20 intervals, 21 nodes, Esc polled at each
}

// Each case names the field the check must reject, or -1 for an input that must pass.
TEST(Integral, ChecksAndRegion) {
  struct Case {
    TIntegralInput input;
    int field;
  };
  // The step count is accepted from 10 up to 2000. Surrounding spaces are allowed, as " 10 "
  // shows. MaxX must be strictly greater than MinX: an equal value and a smaller one are both
  // rejected on MaxX.
  const Case cases[] = {
      {IntegralInput("x+", "0", "0", "1", "10"), ifFormula1},
      {IntegralInput("x", "", "0", "1", "10"), ifFormula2},
      {IntegralInput("x", "0", "a", "1", "10"), ifMinX},
      {IntegralInput("x", "0", "0", "2*10^100", "10"), ifMaxX},
      {IntegralInput("x", "0", "1", "1", "10"), ifMaxX},
      {IntegralInput("x", "0", "2", "1", "10"), ifMaxX},
      {IntegralInput("x", "0", "0", "1", "9"), ifStepsNum},
      {IntegralInput("x", "0", "0", "1", "2001"), ifStepsNum},
      {IntegralInput("x", "0", "0", "1", "2000"), -1},
      {IntegralInput("x", "0", "0", "1", " 10 "), -1},
  };
  for (const Case& c : cases) {
    TIntegralParams params;
    const TInputCheck fault = CheckIntegralInput(c.input, params);
    if (c.field < 0)
      EXPECT_FALSE(fault) << c.input.StepsNum;
    else
      EXPECT_EQ(fault ? fault->Field : -1, c.field) << c.input.Formula1 << c.input.MinX << c.input.StepsNum;
  }

  TFakeMainWindow window;
  TIntegralParams params;
  // The spaces around " x " are dropped: the region formula below contains (x), not ( x ).
  ASSERT_FALSE(CheckIntegralInput(IntegralInput(" x ", "x^2", "-1", "2", "10"), params));
  TGraphRecord record;
  std::string message;
  ASSERT_TRUE(MakeIntegralRegionRecord(params, window.Settings, record, message));
  EXPECT_EQ(record.Kind, gkEquation);
  // The region is one equation built from (f1 - y)*(f2 - y), with each formula put in brackets so
  // its operators keep their meaning.
  EXPECT_EQ(record.Equation.Formula, "((x)-y)*((x^2)-y)");
  EXPECT_EQ(record.Equation.Relation, 1);
  EXPECT_EQ(record.Equation.WholeView, 0);
  // The region spans the integration bounds in x and the full ±1E100 range in y; other equation
  // settings come from the window's defaults.
  EXPECT_EQ(record.Equation.XFrom, -1);
  EXPECT_EQ(record.Equation.XTo, 2);
  EXPECT_EQ(record.Equation.YFrom, -1E100L);
  EXPECT_EQ(record.Equation.YTo, 1E100L);
  EXPECT_EQ(record.Equation.Columns, window.Settings.EquationDefaults.Columns);
  // params is edited directly after the check, so only MakeIntegralRegionRecord's own length limit
  // is tested here.
  params.Formula1 = std::string(238, '1');  // 13 more characters make 251
  params.Formula2 = "x";
  // When the wrapped formula is too long, no record is made and the reason goes to message.
  EXPECT_FALSE(MakeIntegralRegionRecord(params, window.Settings, record, message));
  EXPECT_EQ(message, "Too long formulas");
}

}  // namespace
