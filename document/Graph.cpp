// One graph of a document: its record, its computed points, its effective ranges and their computation.
#include "document/Graph.h"

#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

#include "document/GraphKinds.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"

namespace {

// Base to the power of an exponent: exact repeated squaring for integral exponents, exp and ln
// otherwise.
Extended Power(Extended base, Extended exponent) {
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= std::numeric_limits<std::int32_t>::max()) {
    auto n = static_cast<std::int64_t>(std::fabs(exponent));
    Extended result = 1;
    Extended factor = base;
    while (n != 0) {
      if (n & 1) result *= factor;
      factor *= factor;
      n >>= 1;
    }
    return exponent < 0 ? 1 / result : result;
  }
  return std::exp(exponent * std::log(base));
}

Extended AxisToWorld(Extended v, bool log, Extended base, Extended coefficient) {
  const Extended t = log ? Power(base, v) : v;
  return t * coefficient;
}

Extended WorldToAxis(Extended w, bool log, Extended base, Extended coefficient) {
  const Extended t = w / coefficient;
  if (!log) return t;
  if (t <= 0) return std::numeric_limits<Extended>::infinity();
  return std::log(t) / std::log(base);
}

}  // namespace

// The block's memory is kept for the next computation, which mostly needs the same size again; a
// block much larger than the next one needs is given back (AllocateValues, AllocateCellCodes).
void TGraph::FreePoints() {
  FValues.clear();
  FCellCodes.clear();
  std::vector<Extended>().swap(FSplineKnots);
  std::vector<TLocalCubic>().swap(FLocalCubics);
  FSmoothedCount = 0;
  FPointsSize = 0;
}

int TGraph::ComputedPointCount() const {
  const int slots = ValidGraphKind(FRecord.Kind) ? GraphKindRow(FRecord.Kind).PointSlots : 0;
  return slots > 0 ? static_cast<int>(FValues.size()) / slots : 0;
}

std::size_t TGraph::GridIndex(int i, int j) const {
  const std::int64_t rows = 2 * std::int64_t{FRecord.Equation.Rows} + 1;
  return static_cast<std::size_t>((i - 1) * rows + j - 1);
}

namespace {

// Gives a vector's memory back when it is far larger than the next use needs.
template <class T>
void FitCapacity(std::vector<T>& block, std::int64_t needed) {
  if (static_cast<std::int64_t>(block.capacity()) > 2 * needed + 4096) std::vector<T>().swap(block);
}

}  // namespace

bool TGraph::AllocateValues(std::int64_t slots, std::int64_t pointsSize, bool keepLargerMemory) {
  FreePoints();
  std::vector<std::uint16_t>().swap(FCellCodes);
  if (slots <= 0 || slots > MaxGraphArrayBytes / static_cast<std::int64_t>(sizeof(Extended))) return false;
  if (!keepLargerMemory) FitCapacity(FValues, slots);
  try {
    FValues.resize(static_cast<std::size_t>(slots));
  } catch (const std::bad_alloc&) {
    FreePoints();
    return false;
  }
  FPointsSize = static_cast<std::int32_t>(pointsSize);
  return true;
}

bool TGraph::AllocateCellCodes(std::int64_t count) {
  FreePoints();
  std::vector<Extended>().swap(FValues);
  if (count <= 0 || count > MaxGraphArrayBytes / static_cast<std::int64_t>(sizeof(std::uint16_t)))
    return false;
  FitCapacity(FCellCodes, count);
  try {
    FCellCodes.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    FreePoints();
    return false;
  }
  FPointsSize = static_cast<std::int32_t>(count * 2);
  return true;
}

void TGraph::ReportOutOfMemory(TCalcProgress& progress) {
  FreePoints();
  std::vector<Extended>().swap(FValues);
  std::vector<std::uint16_t>().swap(FCellCodes);
  progress.Update();
  progress.Warning("Not enough memory");
}

bool TGraph::IsEmpty() const {
  // Empty when any formula of the kind is blank; a table is never empty.
  bool empty = false;
  VisitGraphKind(FRecord.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      for (int i = 0; i < kind.FormulaCount() && !empty; ++i) empty = Trim(kind.Formula(FRecord, i)).empty();
    }
  });
  return empty;
}

// ---- Ranges ----

bool TGraph::OwnXInterval(Extended& from, Extended& to) const {
  return KindOwnInterval(FRecord, kaX, from, to);
}

bool TGraph::OwnYInterval(Extended& from, Extended& to) const {
  return KindOwnInterval(FRecord, kaY, from, to);
}

// An own bound narrows the view's; the comparisons keep the view's bound when the own one is NaN.
Extended TGraph::GetXMin(const TDocPropsRecord& settings) const {
  Extended from, to;
  if (!OwnXInterval(from, to)) return settings.MinX;
  return from > settings.MinX ? from : settings.MinX;
}

Extended TGraph::GetXMax(const TDocPropsRecord& settings) const {
  Extended from, to;
  if (!OwnXInterval(from, to)) return settings.MaxX;
  return to < settings.MaxX ? to : settings.MaxX;
}

Extended TGraph::GetYMin(const TDocPropsRecord& settings) const {
  Extended from, to;
  if (!OwnYInterval(from, to)) return settings.MinY;
  return from > settings.MinY ? from : settings.MinY;
}

Extended TGraph::GetYMax(const TDocPropsRecord& settings) const {
  Extended from, to;
  if (!OwnYInterval(from, to)) return settings.MaxY;
  return to < settings.MaxY ? to : settings.MaxY;
}

int TGraph::GetStepCount(const TDocPropsRecord& settings) const {
  // Functions and curves have steps of their own or the document's; other kinds have none.
  int steps = 0;
  VisitGraphKind(FRecord.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      using TSettings = typename std::remove_cvref_t<decltype(kind)>::TSettings;
      if constexpr (std::is_same_v<TSettings, TFunctionSettings> ||
                    std::is_same_v<TSettings, TCurveSettings>) {
        const TSettings& own = kind.SettingsOf(FRecord);
        steps = (own.UseDocDefaults != 0 ? settings.StepsNum : own.StepsNum) & 0xFFFF;
      }
    }
  });
  return steps;
}

std::int32_t TGraph::GetBreakThreshold(const TDocPropsRecord& settings) const {
  // Functions and curves have a threshold of their own or the document's, an equation its own; the
  // other kinds break nowhere.
  std::int32_t threshold = 1000000;
  VisitGraphKind(FRecord.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      const auto& own = kind.SettingsOf(FRecord);
      if constexpr (requires {
                      own.UseDocDefaults;
                      own.MaxGap;
                    })
        threshold = own.UseDocDefaults ? settings.MaxGap : own.MaxGap;
      else if constexpr (requires { own.MaxGap; })
        threshold = own.MaxGap;
    }
  });
  return threshold;
}

Extended TGraph::AxisToWorldX(const TDocPropsRecord& settings, Extended v) {
  return AxisToWorld(v, settings.LogX != 0, settings.LogBaseX, settings.CoeffX);
}

Extended TGraph::AxisToWorldY(const TDocPropsRecord& settings, Extended v) {
  return AxisToWorld(v, settings.LogY != 0, settings.LogBaseY, settings.CoeffY);
}

Extended TGraph::WorldToAxisX(const TDocPropsRecord& settings, Extended w) {
  return WorldToAxis(w, settings.LogX != 0, settings.LogBaseX, settings.CoeffX);
}

Extended TGraph::WorldToAxisY(const TDocPropsRecord& settings, Extended w) {
  return WorldToAxis(w, settings.LogY != 0, settings.LogBaseY, settings.CoeffY);
}

// ---- Dispatch ----

bool TGraph::Calculate(const TComputeContext& context) {
  // Painting while the Esc poll lets paint messages through leaves this graph out.
  const TRestore calculating(FCalculating, true);
  const TDocPropsRecord copy = context.Settings;
  const TComputeContext own{copy, context.Progress, context.RunComplete};
  switch (FRecord.Kind) {
    case gkYFromX:
    case gkXFromY:
      return CalculateFunction(own);
    case gkPolar:
    case gkParam:
      return CalculateCurve(own);
    case gkEquation:
      return FRecord.Equation.Relation == 0 ? CalculateEquation(own) : CalculateInequality(own);
    case gkDifField:
      return CalculateDirectionField(own);
    case gkTable:
      if (context.RunComplete) CalculateTable(context.Progress);
      return context.RunComplete;
    default:
      // A kind no graph can have: nothing to compute.
      FreePoints();
      return context.RunComplete;
  }
}
