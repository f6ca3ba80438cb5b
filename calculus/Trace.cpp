// The trace tool's walk along the computed points of a graph.
#include "calculus/Trace.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "document/GraphKinds.h"
#include "document/NodeGrid.h"
#include "document/NumberText.h"
#include "formula/Ipunit.h"
#include "localization/TransUnit.h"

namespace {

bool IsCurveKind(int kind) {
  return kind >= gkYFromX && kind <= gkParam;
}

bool CompleteRow(const TTablePoint& row) {
  return std::isfinite(RoundToShown(row.X)) && std::isfinite(RoundToShown(row.Y));
}

// The argument interval of a curve kind: a function's argument runs over the graph's interval on
// the kind's own axis, a polar or parametric curve's over its parameter's interval.
void ArgumentInterval(const TGraph& graph, const TDocPropsRecord& settings, Extended& a, Extended& b) {
  const TGraphRecord& record = graph.Record();
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      const auto& own = kind.SettingsOf(record);
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(own)>, TCurveSettings>) {
        a = own.From;
        b = own.To;
      } else if (kind.Row().OwnAxes == kaX) {
        a = graph.GetXMin(settings);
        b = graph.GetXMax(settings);
      } else if (kind.Row().OwnAxes == kaY) {
        a = graph.GetYMin(settings);
        b = graph.GetYMax(settings);
      }
    }
  });
}

// A coordinate shown divided by its coefficient; a missing value stays missing.
Extended Scaled(Extended v, Extended coefficient) {
  return std::isfinite(v) ? v / coefficient : v;
}

// The text "X=value", or "X: Error" for a missing value.
std::string ValueText(const char* name, Extended v, const char* unit = "") {
  if (!std::isfinite(v)) return std::string(name) + ": " + TranslateString("Error");
  return std::string(name) + "=" + FormatNumber(v) + unit;
}

}  // namespace

TTraceSetup SetupTrace(const TGraph& graph, const TDocPropsRecord& settings) {
  TTraceSetup setup;
  const int kind = graph.Record().Kind;
  if (!ValidGraphKind(kind) || !GraphKindRow(kind).Traceable) {
    setup.Message = TranslateString("The tracing is impossible");
    return setup;
  }
  if (graph.PointsSize() == 0) {
    setup.Message = TranslateString("There are no values");
    return setup;
  }
  if (kind == gkTable) {
    int count = 0;
    for (const TTablePoint& row : graph.Record().TablePoints)
      if (CompleteRow(row)) ++count;
    if (count < 1) {
      setup.Message = TranslateString("The table is empty");
      return setup;
    }
    setup.Ready = true;
    setup.Count = count;
    return setup;
  }
  // The nodes of the step count the points were computed with; a step count that gives none (a
  // stored 0) has no points, and no index may pass the computed block.
  const int steps = graph.GetStepCount(settings);
  const int computed = graph.ComputedPointCount();
  int count = graph.PastEnd() ? steps : steps + 1;
  if (count > computed) count = computed;
  if (steps < 1 || count < 1) {
    setup.Message = TranslateString("There are no values");
    return setup;
  }
  setup.Ready = true;
  setup.Count = count;
  setup.ShowAT = GraphKindRow(kind).Parameter != nullptr;
  setup.ShowR = GraphKindRow(kind).AngleInPi;
  return setup;
}

bool GetTracePoint(const TGraph& graph, const TDocPropsRecord& settings, int index, TTracePoint& point) {
  const TTraceSetup setup = SetupTrace(graph, settings);
  if (!setup.Ready || index < 1 || index > setup.Count) return false;
  const TGraphRecord& record = graph.Record();
  point = TTracePoint{};
  if (record.Kind == gkTable) {
    int found = 0;
    for (const TTablePoint& row : record.TablePoints) {
      if (!CompleteRow(row) || ++found < index) continue;
      point.X = Scaled(row.X, settings.CoeffX);
      point.Y = Scaled(row.Y, settings.CoeffY);
      return true;
    }
    return false;
  }
  if (!IsCurveKind(record.Kind)) return false;
  Extended a = 0;
  Extended b = 0;
  ArgumentInterval(graph, settings, a, b);
  // The same nodes as the computation walked, by repeated addition.
  const TNodeGrid grid(a, b, graph.GetStepCount(settings), settings.PointsAlign != 0);
  const Extended t = grid.Node(index);
  switch (record.Kind) {
    case gkYFromX:
      point.X = TGraph::AxisToWorldX(settings, NormalizeNumber(t));
      point.Y = Scaled(graph.GetValue(index), settings.CoeffY);
      break;
    case gkXFromY:
      point.X = Scaled(graph.GetValue(index), settings.CoeffX);
      point.Y = TGraph::AxisToWorldY(settings, NormalizeNumber(t));
      break;
    default: {
      const Extended x = graph.GetValue(2 * index - 1);
      const Extended y = graph.GetValue(2 * index);
      point.A = t;
      if (GraphKindRow(record.Kind).AngleInPi) {
        // R carries the sign for which X = R cos(t pi) and Y = R sin(t pi).
        Extended r = std::isfinite(x) && std::isfinite(y) ? std::sqrt(x * x + y * y) : Infinity;
        if (NormalizeNumber(x) != 0) {
          const Extended c = NormalizeNumber(std::cos(t * Pi));
          if ((x > 0 && c < 0) || (x < 0 && c > 0)) r = -r;
        } else if (NormalizeNumber(y) != 0) {
          const Extended s = NormalizeNumber(std::sin(t * Pi));
          if ((y > 0 && s < 0) || (y < 0 && s > 0)) r = -r;
        }
        point.R = r;
      }
      point.X = Scaled(x, settings.CoeffX);
      point.Y = Scaled(y, settings.CoeffY);
      break;
    }
  }
  return true;
}

TTraceTexts TracePointTexts(int kind, const TTracePoint& point) {
  TTraceTexts texts;
  texts.X = ValueText("X", point.X);
  texts.Y = ValueText("Y", point.Y);
  const TGraphKindRow* row = ValidGraphKind(kind) ? &GraphKindRow(kind) : nullptr;
  if (row && row->Parameter) texts.AT = ValueText(row->Parameter, point.A, row->AngleInPi ? " Pi" : "");
  if (row && row->AngleInPi) texts.R = ValueText("R", point.R);
  texts.MovePointer = std::isfinite(point.X) && std::isfinite(point.Y);
  return texts;
}
