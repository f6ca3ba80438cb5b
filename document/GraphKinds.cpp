// The graph kinds' table.
#include "document/GraphKinds.h"

#include "localization/TransUnit.h"

const std::array<TGraphKindRow, MaxGraphKind + 1> GraphKinds = {{
    // Kind, list prefix and name, formulas, choices, own axes, description; variable axis, point
    // slots, parameter, angle in pi, traceable, solid lines, point markers.
    {gkYFromX,
     "Y(x)",
     nullptr,
     1,
     {{{"Y(x)=", "X"}}},
     0,
     {},
     kaX,
     "Y(x)=%1",
     kaX,
     1,
     nullptr,
     false,
     true,
     false,
     true},
    {gkXFromY,
     "X(y)",
     nullptr,
     1,
     {{{"X(y)=", "Y"}}},
     0,
     {},
     kaY,
     "X(y)=%1",
     kaY,
     1,
     nullptr,
     false,
     true,
     false,
     true},
    {gkPolar,
     "R(a) - ",
     "polar coordinate system",
     1,
     {{{"R(a)=", "A"}}},
     0,
     {},
     kaNone,
     "R(a)=%1",
     kaNone,
     2,
     "A",
     true,
     true,
     false,
     true},
    {gkParam,
     "",
     "X(t) and Y(t) - parametrical equations",
     2,
     {{{"X(t)=", "T"}, {"Y(t)=", "T"}}},
     0,
     {},
     kaNone,
     "X(t)=%1; Y(t)=%2",
     kaNone,
     2,
     "T",
     false,
     true,
     false,
     true},
    // An equation reads "f(x,y)" and its relation; the formula of f is typed below.
    {gkEquation,
     "",
     "f(x,y)>|=|<0 - equation or inequality",
     1,
     {{{"=f(x,y)", "X", "Y"}}},
     3,
     {"=0", "<0", ">0"},
     kaXY,
     "%1%c",
     kaNone,
     0,
     nullptr,
     false,
     false,
     true,
     true},
    // A slope field's formula follows its orientation, which names the derivative.
    {gkDifField,
     "",
     "dy/dx or dx/dy - slope field",
     1,
     {{{nullptr, "X", "Y"}}},
     2,
     {"dy/dx", "dx/dy"},
     kaXY,
     "%c=%1",
     kaNone,
     0,
     nullptr,
     false,
     false,
     true,
     false},
    {gkTable, "", "Table", 0, {}, 0, {}, kaNone, nullptr, kaNone, 0, nullptr, false, true, false, true},
}};

const TGraphKindRow& GraphKindRow(std::int32_t kind) {
  return GraphKinds[static_cast<std::size_t>(kind)];
}

std::string GraphKindListText(std::int32_t kind) {
  const TGraphKindRow& row = GraphKindRow(kind);
  return std::string(row.Prefix) + (row.Name ? TranslateString(row.Name) : std::string());
}

namespace {

// The interval of a function's own variable.
bool IntervalOf(const TFunctionSettings& own, TKindAxes /*axis*/, Extended& from, Extended& to) {
  from = own.From;
  to = own.To;
  return !own.WholeView;
}

// The intervals of the grid kinds, one per axis.
template <class Settings>
requires requires(const Settings& own) {
  own.XFrom;
  own.XTo;
  own.YFrom;
  own.YTo;
  own.WholeView;
}
bool IntervalOf(const Settings& own, TKindAxes axis, Extended& from, Extended& to) {
  from = axis == kaX ? own.XFrom : own.YFrom;
  to = axis == kaX ? own.XTo : own.YTo;
  return !own.WholeView;
}

// A curve's interval is of its parameter, on no axis.
bool IntervalOf(const TCurveSettings& /*own*/, TKindAxes /*axis*/, Extended& /*from*/, Extended& /*to*/) {
  return false;
}

}  // namespace

bool KindOwnInterval(const TGraphRecord& record, TKindAxes axis, Extended& from, Extended& to) {
  if (!ValidGraphKind(record.Kind) || (GraphKindRow(record.Kind).OwnAxes & axis) == 0) return false;
  bool own = false;
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) own = IntervalOf(kind.SettingsOf(record), axis, from, to);
  });
  return own;
}

std::string KindFormulaDescription(const TGraphRecord& record) {
  std::string text;
  VisitGraphKind(record.Kind, [&](const auto& kind) {
    if constexpr (!IsTableKindPart<decltype(kind)>) {
      const TGraphKindRow& row = kind.Row();
      if (!row.Description) return;
      const char* choice = "";
      if (const std::int32_t* value = kind.Choice(record)) {
        if (*value < 0 || *value >= row.ChoiceCount) return;
        choice = row.Choices[static_cast<std::size_t>(*value)];
      }
      for (const char* p = row.Description; *p != 0; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
          if (p[1] - '1' < kind.FormulaCount()) text += kind.Formula(record, p[1] - '1');
          ++p;
        } else if (p[0] == '%' && p[1] == 'c') {
          text += choice;
          ++p;
        } else {
          text += *p;
        }
      }
    }
  });
  return text;
}
