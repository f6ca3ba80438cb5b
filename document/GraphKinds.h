// The graph kinds in one place: a row of data per kind (its formulas as the graph dialog names them,
// its relation or orientation, its name in the kind lists, what its points are and how the tools and
// the style controls show them) and one typed dispatch to the kind's part of the graph record and to
// that part's defaults in the document settings.
//
// A new kind touches, besides its row here and its part in GraphKindParts and VisitGraphKind:
//   document/RecordTypes.h              its sub-record and settings block (gk..., MaxGraphKind)
//   document/Records.cpp                its defaults and its blocks' layouts in files
//   document/OldFormat.cpp              its layout in the earlier file format
//   document/Graph.cpp, GraphCalc.cpp   its computation (TGraph::Calculate) and its block's layout
//   document/GraphDraw.cpp              its drawing (Draw, WalkPoints) and what makes it computed again
//                                       (NeedsRecalculation)
//   calculus/Trace.cpp, Tangent.cpp     how the trace reads its points and the tangent its geometry
//   calculus/DerivativeForm.cpp         its formula fields in the Derivative dialog
//   shell/StdProps.cpp                  its settings page in the graph dialog (ShowOptions, StoreOptions)
//   shell/StandardProps.cpp             its button among the new-graph defaults
//   resources/lang/Russian.cvl          the texts of its row
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "document/RecordTypes.h"

// A formula of a kind as the graph dialog shows and checks it.
struct TKindFormula {
  const char* Caption = nullptr;    // the label at its edit ("Y(x)="); nullptr when the dialog has none
  const char* Variable = nullptr;   // the variable the formula is checked with ("X")
  const char* Variable2 = nullptr;  // the second variable of a formula of two, else nullptr
};

// The axes of the view, as bits: those on which a kind's settings can narrow the graph to an interval
// of its own.
enum TKindAxes : std::uint8_t { kaNone = 0, kaX = 1, kaY = 2, kaXY = kaX | kaY };

// The data of one graph kind.
struct TGraphKindRow {
  std::int32_t Kind = 0;
  // The kind's line in the kinds lists of the dialogs: Prefix as it stands, then Name translated.
  const char* Prefix = "";
  const char* Name = nullptr;
  // The formulas, in the order of the record and of the file layouts; a table has none, its points
  // stand in their place.
  int FormulaCount = 0;
  std::array<TKindFormula, 2> Formulas{};
  // The relation or orientation that follows the formula: how many values it has (0: the kind has
  // none) and their texts in the graph dialog.
  int ChoiceCount = 0;
  std::array<const char*, 3> Choices{};
  // The axes on which the kind's settings hold an interval within the view (a function's own
  // variable, both for the grid kinds); a curve's interval is of its parameter, on no axis.
  TKindAxes OwnAxes = kaNone;
  // The graph's description in the graph lists: "%1" and "%2" stand for the formulas, "%c" for the
  // text of the relation or orientation. nullptr for the table, whose description counts its points.
  const char* Description = nullptr;
  // The axis a function's variable runs along (kaX: y(x), kaY: x(y)); kaNone for the other kinds.
  TKindAxes VariableAxis = kaNone;
  // Extended values per point in the computed block of a function or curve: 1 for a function (its
  // value at the node), 2 for a polar or parametric curve (X and Y); 0 for the other kinds.
  int PointSlots = 0;
  // A curve's parameter as the trace names it ("A", "T"); nullptr for kinds without one.
  const char* Parameter = nullptr;
  // The parameter is an angle in units of pi (polar): its bounds and the tangent's point are typed
  // in pi, and the trace shows the radius too.
  bool AngleInPi = false;
  // The trace can walk the graph's points (functions, curves and tables).
  bool Traceable = false;
  // Drawn with solid lines whatever the record's line style and line switch (equations, fields).
  bool SolidLines = false;
  // Point markers can be drawn (all but fields).
  bool PointMarkers = true;
};

// One row per kind, in the order of the kind numbers.
extern const std::array<TGraphKindRow, MaxGraphKind + 1> GraphKinds;

constexpr bool ValidGraphKind(std::int32_t kind) {
  return kind >= 0 && kind <= MaxGraphKind;
}

// The row of a valid kind.
const TGraphKindRow& GraphKindRow(std::int32_t kind);

// An equation whose relation is not "=" is an inequality: a region filled with the graph's brush, with
// no line or point styles of its own.
constexpr bool IsInequality(std::int32_t kind, std::int32_t relation) {
  return kind == gkEquation && relation != 0;
}
inline bool IsInequality(const TGraphRecord& record) {
  return IsInequality(record.Kind, record.Equation.Relation);
}

// The kind's line in the kinds lists, translated.
std::string GraphKindListText(std::int32_t kind);

// The typed part of a kind with formulas. Part is the kind's sub-record of the graph record, Settings
// the block after its formulas (and relation or orientation), whose defaults the document settings
// keep in DefaultsMember.
template <class Part, class Settings>
struct TFormulaKindPart {
  using TSettings = Settings;

  std::int32_t Kind;
  Part TGraphRecord::*Member;
  Settings TDocPropsRecord::*DefaultsMember;
  std::array<std::string Part::*, 2> FormulaMembers;  // the row's FormulaCount first ones are set
  std::int32_t Part::*ChoiceMember;                   // nullptr when the kind has no choice

  const TGraphKindRow& Row() const { return GraphKindRow(Kind); }
  int FormulaCount() const { return Row().FormulaCount; }

  std::string& Formula(TGraphRecord& record, int index) const {
    return (record.*Member).*FormulaMembers[static_cast<std::size_t>(index)];
  }
  const std::string& Formula(const TGraphRecord& record, int index) const {
    return (record.*Member).*FormulaMembers[static_cast<std::size_t>(index)];
  }
  std::int32_t* Choice(TGraphRecord& record) const {
    return ChoiceMember ? &((record.*Member).*ChoiceMember) : nullptr;
  }
  const std::int32_t* Choice(const TGraphRecord& record) const {
    return ChoiceMember ? &((record.*Member).*ChoiceMember) : nullptr;
  }
  Settings& SettingsOf(TGraphRecord& record) const { return record.*Member; }
  const Settings& SettingsOf(const TGraphRecord& record) const { return record.*Member; }
  Settings& Defaults(TDocPropsRecord& props) const { return props.*DefaultsMember; }
  const Settings& Defaults(const TDocPropsRecord& props) const { return props.*DefaultsMember; }
};

// The typed part of the table kind: its points stand in place of formulas, and its settings are the
// options word, whose default the document settings keep.
struct TTableKindPart {
  using TSettings = std::int32_t;

  std::int32_t Kind = gkTable;

  const TGraphKindRow& Row() const { return GraphKindRow(Kind); }
  std::int32_t& SettingsOf(TGraphRecord& record) const { return record.TableOptions; }
  const std::int32_t& SettingsOf(const TGraphRecord& record) const { return record.TableOptions; }
  std::int32_t& Defaults(TDocPropsRecord& props) const { return props.TableOptionsDefault; }
  const std::int32_t& Defaults(const TDocPropsRecord& props) const { return props.TableOptionsDefault; }
};

// True for the table kind's part, whose points take the place of formulas.
template <class Part>
constexpr bool IsTableKindPart = std::is_same_v<std::remove_cvref_t<Part>, TTableKindPart>;

namespace GraphKindParts {
inline constexpr TFormulaKindPart<TYFromXRecord, TFunctionSettings> YFromX{gkYFromX,
                                                                           &TGraphRecord::YFromX,
                                                                           &TDocPropsRecord::YFromXDefaults,
                                                                           {&TYFromXRecord::Formula, nullptr},
                                                                           nullptr};
inline constexpr TFormulaKindPart<TXFromYRecord, TFunctionSettings> XFromY{gkXFromY,
                                                                           &TGraphRecord::XFromY,
                                                                           &TDocPropsRecord::XFromYDefaults,
                                                                           {&TXFromYRecord::Formula, nullptr},
                                                                           nullptr};
inline constexpr TFormulaKindPart<TPolarRecord, TCurveSettings> Polar{gkPolar,
                                                                      &TGraphRecord::Polar,
                                                                      &TDocPropsRecord::PolarDefaults,
                                                                      {&TPolarRecord::Formula, nullptr},
                                                                      nullptr};
inline constexpr TFormulaKindPart<TParamRecord, TCurveSettings> Param{
    gkParam,
    &TGraphRecord::Param,
    &TDocPropsRecord::ParamDefaults,
    {&TParamRecord::FormulaX, &TParamRecord::FormulaY},
    nullptr};
inline constexpr TFormulaKindPart<TEquationRecord, TEquationSettings> Equation{
    gkEquation,
    &TGraphRecord::Equation,
    &TDocPropsRecord::EquationDefaults,
    {&TEquationRecord::Formula, nullptr},
    &TEquationRecord::Relation};
inline constexpr TFormulaKindPart<TDifFieldRecord, TDifFieldSettings> DifField{
    gkDifField,
    &TGraphRecord::DifField,
    &TDocPropsRecord::DifFieldDefaults,
    {&TDifFieldRecord::Formula, nullptr},
    &TDifFieldRecord::Orientation};
inline constexpr TTableKindPart Table{};
}  // namespace GraphKindParts

// Calls f with the typed part of the kind. False, without calling f, when the kind is none of the
// known ones (a record of an unknown kind has no part).
template <class F>
bool VisitGraphKind(std::int32_t kind, F&& f) {
  switch (kind) {
    case gkYFromX:
      f(GraphKindParts::YFromX);
      return true;
    case gkXFromY:
      f(GraphKindParts::XFromY);
      return true;
    case gkPolar:
      f(GraphKindParts::Polar);
      return true;
    case gkParam:
      f(GraphKindParts::Param);
      return true;
    case gkEquation:
      f(GraphKindParts::Equation);
      return true;
    case gkDifField:
      f(GraphKindParts::DifField);
      return true;
    case gkTable:
      f(GraphKindParts::Table);
      return true;
    default:
      return false;
  }
}

// The interval the record's own kind holds on one axis (kaX or kaY); false when it has none there or
// it shows the view's whole interval. from and to are left alone when the kind has no interval there.
bool KindOwnInterval(const TGraphRecord& record, TKindAxes axis, Extended& from, Extended& to);

// The description of a record of a kind with formulas, as its row's pattern gives it: empty when the
// relation or orientation is out of range, and for the table and unknown kinds.
std::string KindFormulaDescription(const TGraphRecord& record);

// Calls f with the typed part of every kind, in the order of the kind numbers.
template <class F>
void ForEachGraphKind(F&& f) {
  for (std::int32_t kind = 0; kind <= MaxGraphKind; ++kind) VisitGraphKind(kind, f);
}
