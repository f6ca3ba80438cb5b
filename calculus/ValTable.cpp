// The value table and its text.
#include "calculus/ValTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "calculus/FormulaFunction.h"
#include "document/GraphKinds.h"
#include "document/GraphManager.h"
#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"
#include "platform/SysUtils.h"

namespace {

// The value as its 20-character exponent text (twelve significant digits) reads back.
Extended TwelveDigits(Extended y) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, y, std::chars_format::scientific, 11);
  Extended value = y;
  std::from_chars(buffer, written.ptr, value, std::chars_format::scientific);
  return value;
}

// The whole steps from min that stay within max: the quotient of the range and the step rounded to 12
// digits, so that an end reached to within rounding counts. The table lists one row more.
Extended ValueTableStepCount(Extended min, Extended max, Extended step) {
  return std::floor(NormalizeNumber((max - min) / step));
}

}  // namespace

std::vector<std::string> ValueTableFormulas(const TGraphManager* manager) {
  std::vector<std::string> formulas;
  if (!manager) return formulas;
  for (int i = 0; i < manager->GraphCount(); ++i) {
    const TGraph* graph = manager->GetGraph(i);
    if (graph->IsEmpty()) continue;
    const TGraphRecord& record = graph->Record();
    VisitGraphKind(record.Kind, [&](const auto& kind) {
      if constexpr (!IsTableKindPart<decltype(kind)>) {
        // The formulas of one variable, which the table evaluates at its argument.
        if (kind.Row().Formulas[0].Variable2) return;
        for (int k = 0; k < kind.FormulaCount(); ++k) formulas.push_back(kind.Formula(record, k));
      }
    });
  }
  return formulas;
}

void ValueTableInputFromOptions(TValueTableInput& input, const TProgramOptions& options) {
  input.Min = FormatNumber(options.ValTableMin);
  input.Max = FormatNumber(options.ValTableMax);
  input.Step = FormatNumber(options.ValTableStep);
}

void StoreValueTableOptions(const TValueTableParams& params, TProgramOptions& options) {
  options.ValTableMin = params.Min;
  options.ValTableMax = params.Max;
  options.ValTableStep = params.Step;
}

TInputCheck CheckValueTableInput(const TValueTableInput& input, TValueTableParams& params) {
  if (!IsLatinLetterName(input.VariableName)) return TInputFault{vfVariableName, LatinLetterMessage()};
  const std::string message = FormulaFaultMessage(input.Formula, input.VariableName);
  if (!message.empty()) return TInputFault{vfFormula, message};
  Extended value = 0;
  if (!ReadNumberField(input.Min, value)) return TInputFault{vfMin, NumberRangeMessage()};
  if (!ReadNumberField(input.Max, value)) return TInputFault{vfMax, NumberRangeMessage()};
  const Extended minimum = StrToNumber(input.Min);
  const Extended maximum = StrToNumber(input.Max);
  if (!(maximum > minimum))
    return TInputFault{vfMax,
                       TranslateString("Maximum of the variable must be more\rthan minimum of the variable")};
  if (!ReadNumberField(input.Step, value) || !(StrToNumber(input.Step) > 0))
    return TInputFault{
        vfStep, Format(TranslateString("This value must be a positive\rnumber up to %s"), {"1*10^100"})};
  const Extended step = StrToNumber(input.Step);
  if (!(ValueTableStepCount(minimum, maximum, step) < MaxValueTableRows))
    return TInputFault{vfStep, TranslateString("Too many values to calculate") + " (>5000)"};
  params.VariableName = input.VariableName;
  params.Formula = input.Formula;
  params.Min = minimum;
  params.Max = maximum;
  params.Step = step;
  return std::nullopt;
}

bool TValueTable::Fill(const TValueTableParams& params, TCalcProgress& progress) {
  FFormula = params.Formula;
  FArgumentHeader = " " + params.VariableName;
  FValueHeader = " f(" + params.VariableName + ")";
  FRows.clear();
  TFormulaFunction f(params.Formula, params.VariableName);
  if (!f.Valid()) return false;
  const Extended step = params.Step;
  // The rows the checks counted; the first row and at most the limit for values that were not checked.
  const Extended steps = ValueTableStepCount(params.Min, params.Max, step);
  const int last = steps >= 0 ? static_cast<int>(std::fmin(steps, MaxValueTableRows - 1)) : 0;
  bool completed = true;
  progress.Begin();
  for (int k = 0; k <= last; ++k) {
    // Each argument from the start, so that no rounding of earlier steps adds up.
    Extended x = k == 0 ? params.Min : params.Min + k * step;
    if (std::fabs(x / step) < 1E-10L && k != 0) x = 0;
    Extended y = 0;
    if (f.Evaluate(NormalizeNumber(x), y))
      y = TwelveDigits(y);
    else
      y = Infinity;
    FRows.push_back({x, y, FormatNumber(x), y == Infinity ? TranslateString("Error") : FormatNumber(y)});
    progress.Progress(RoundHalfEvenInt(std::fmin((k + 1) * step / (params.Max - params.Min), 1) * 100));
    if (progress.EscapePressed()) {
      completed = false;
      break;
    }
  }
  progress.End();
  return completed;
}

std::vector<std::string> TValueTable::TextLines() const {
  std::vector<std::string> lines{Trim(FValueHeader) + "=" + FFormula, std::string()};
  const std::vector<int> widths{19, 19};
  lines.push_back(PadColumns({Trim(FArgumentHeader), Trim(FValueHeader)}, widths));
  for (const TValueRow& row : FRows) lines.push_back(PadColumns({Trim(row.XText), Trim(row.YText)}, widths));
  return lines;
}
