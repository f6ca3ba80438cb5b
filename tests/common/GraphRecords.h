// Graph records and documents built for tests, benchmarks and fuzz seeds, through the kind table: a
// kind's record with its formulas or its document defaults, the own ranges and steps of functions and
// curves, the grids of equations and fields, tables, and a sample document with one graph of every
// kind.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/DocFile.h"
#include "document/GraphKinds.h"
#include "document/Records.h"

namespace curvella::test {

// Sets the formulas of the record's kind (the second only where the kind has two).
inline void SetFormulas(TGraphRecord& record, const std::string& formula, const std::string& formula2 = "") {
  VisitGraphKind(record.Kind, [&](const auto& part) {
    if constexpr (!IsTableKindPart<decltype(part)>) {
      part.Formula(record, 0) = formula;
      if (part.FormulaCount() > 1) part.Formula(record, 1) = formula2;
    }
  });
}

// A record of the kind with its formulas, the rest as a new record holds it.
inline TGraphRecord FormulaGraph(std::int32_t kind, const std::string& formula,
                                 const std::string& formula2 = "") {
  TGraphRecord record;
  record.Kind = kind;
  SetFormulas(record, formula, formula2);
  return record;
}

// A record of the kind with the document's style of new graphs and its defaults for the kind.
inline TGraphRecord MakeGraph(std::int32_t kind, const TDocPropsRecord& settings) {
  TGraphRecord graph;
  graph.Kind = kind;
  graph.Style() = settings.NewGraphStyle;
  CopyKindDefaults(graph, settings);
  return graph;
}

// Gives a function or curve its own interval [from, to] (of a function's variable, of a curve's
// parameter) in its own number of steps; other kinds are left as they are.
inline void SetOwnSteps(TGraphRecord& record, Extended from, Extended to, int steps) {
  VisitGraphKind(record.Kind, [&](const auto& part) {
    if constexpr (!IsTableKindPart<decltype(part)>) {
      auto& s = part.SettingsOf(record);
      if constexpr (requires { s.StepsNum; }) {
        s.UseDocDefaults = 0;
        if constexpr (requires { s.WholeView; }) s.WholeView = 0;
        s.From = from;
        s.To = to;
        s.StepsNum = steps;
      }
    }
  });
}

// A function of x (gkYFromX) or of y (gkXFromY) over its own interval [from, to] of the variable, in
// its own number of steps.
inline TGraphRecord FunctionGraph(std::int32_t kind, const std::string& formula, Extended from, Extended to,
                                  int steps) {
  TGraphRecord r = FormulaGraph(kind, formula);
  SetOwnSteps(r, from, to, steps);
  return r;
}

// A polar (first: r) or parametric (first: x, second: y) curve over [from, to] of its parameter, in
// its own number of steps.
inline TGraphRecord CurveGraph(std::int32_t kind, const std::string& first, const std::string& second,
                               Extended from, Extended to, int steps) {
  TGraphRecord r = FormulaGraph(kind, first, second);
  SetOwnSteps(r, from, to, steps);
  return r;
}

// An equation or inequality (relation 0 "=0", 1 "<0", 2 ">0"), or a direction field, over the whole
// view in a grid of columns x rows.
inline TGraphRecord GridGraph(std::int32_t kind, const std::string& formula, int relation, int columns,
                              int rows) {
  TGraphRecord r = FormulaGraph(kind, formula);
  VisitGraphKind(kind, [&](const auto& part) {
    if constexpr (!IsTableKindPart<decltype(part)>) {
      auto& s = part.SettingsOf(r);
      if constexpr (requires { s.Columns; }) {
        s.WholeView = 1;
        s.Columns = columns;
        s.Rows = rows;
        if (kind == gkEquation) *part.Choice(r) = relation;
      }
    }
  });
  return r;
}

// A table graph whose first rows are the points.
inline TGraphRecord TableOf(const std::vector<std::pair<Extended, Extended>>& points) {
  TGraphRecord record;
  record.Kind = gkTable;
  for (std::size_t i = 0; i < points.size(); ++i) {
    record.TablePoints[i].X = points[i].first;
    record.TablePoints[i].Y = points[i].second;
  }
  return record;
}

// A smoothed table graph with the document's style and defaults whose first rows are used: row k at
// (k / 100 - 10, sin(k) / 3).
inline TGraphRecord MakeTable(const TDocPropsRecord& settings, int rows) {
  TGraphRecord table = MakeGraph(gkTable, settings);
  for (int row = 0; row < rows && row < TablePointCount; ++row) {
    TTablePoint& point = table.TablePoints[static_cast<std::size_t>(row)];
    point.X = row * 0.01L - 10;
    point.Y = std::sin(static_cast<Extended>(row)) / 3;
  }
  table.TableOptions = TableSmoothedBit | (2 << TableQualityShift) | 1;
  return table;
}

// The same with all its rows used.
inline TGraphRecord MakeFullTable(const TDocPropsRecord& settings) {
  return MakeTable(settings, TablePointCount);
}

// A document with settings off the defaults, one graph of every kind in the order of the kinds, with
// its own style and settings (the table with the given number of rows), and two labels (one of
// several lines, with non-Latin text).
inline TDocumentData MakeSampleDocument(int tableRows = TablePointCount) {
  TDocumentData document;
  TDocPropsRecord& s = document.Settings;
  SetDefaultDocProps(s);
  s.TopTitle.Text.SetText("Графики");
  s.TopTitle.Shown = 1;
  s.MinX = -7.5L;
  s.MaxX = 12.25L;
  s.LogY = 1;
  s.MinY = 0.5L;
  s.MaxY = 40;
  s.StepsNum = 1234;
  s.AxisXName.SetText("time, s");
  s.LegendShown = 1;
  s.BackgroundColor = 0xF0F0E0;

  TGraphRecord y = MakeGraph(gkYFromX, s);
  y.YFromX.Formula = "sin(x)/x";
  y.Comment = "sinc";
  y.YFromX.UseDocDefaults = 0;
  y.YFromX.WholeView = 0;
  y.YFromX.From = -3.25L;
  y.YFromX.To = 1E99L;
  y.YFromX.StepsNum = 20000;
  y.YFromX.MaxGap = 1000000;
  y.Color = 0x0000FF;
  y.LineWidth = 5;
  y.LineStyle = 3;
  document.Graphs.push_back(y);

  TGraphRecord x = MakeGraph(gkXFromY, s);
  x.XFromY.Formula = "y^2-1";
  x.PointsVisible = 1;
  x.PointStyle = 7;
  x.PointWidth = 11;
  document.Graphs.push_back(x);

  TGraphRecord polar = MakeGraph(gkPolar, s);
  polar.Polar.Formula = "cos(3*a)";
  polar.Polar.From = 0;
  polar.Polar.To = 2;
  polar.Comment = "rose";
  document.Graphs.push_back(polar);

  TGraphRecord param = MakeGraph(gkParam, s);
  param.Param.FormulaX = "cos(t)^3";
  param.Param.FormulaY = "sin(t)^3";
  param.Param.UseDocDefaults = 0;
  param.Param.StepsNum = 77;
  document.Graphs.push_back(param);

  TGraphRecord equation = MakeGraph(gkEquation, s);
  equation.Equation.Formula = "x^2+y^2-4";
  equation.Equation.Relation = 1;
  equation.Equation.Columns = 200;
  equation.BrushStyle = 6;
  document.Graphs.push_back(equation);

  TGraphRecord field = MakeGraph(gkDifField, s);
  field.DifField.Formula = "x-y";
  field.DifField.Orientation = 1;
  field.DifField.WholeView = 0;
  field.DifField.XFrom = -1;
  field.DifField.XTo = 1;
  field.Visible = 0;
  document.Graphs.push_back(field);

  document.Graphs.push_back(MakeTable(s, tableRows));

  TAnnotationRecord note;
  note.Text = "Maximum\r\nи минимум";
  note.Font = MakeFontRecord("Times New Roman", 14, 0x123456, fsBold | fsItalic);
  note.BackgroundColor = 0xFFFFFF;
  note.Transparent = 0;
  note.X = 0.25L;
  note.Y = 0.75L;
  document.Labels.push_back(note);

  TAnnotationRecord empty;
  empty.Font = MakeFontRecord("MS Sans Serif", 8);
  empty.Transparent = 1;
  empty.X = -0.5L;
  empty.Y = 1.5L;
  document.Labels.push_back(empty);
  return document;
}

}  // namespace curvella::test
