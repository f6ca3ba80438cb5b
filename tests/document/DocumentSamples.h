// Sample documents for the file and undo tests: one graph of every kind, a full table and labels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/DocFile.h"
#include "document/Records.h"

namespace curvella::test {

inline TGraphRecord MakeGraph(std::int32_t kind, const TDocPropsRecord& settings) {
  TGraphRecord graph;
  graph.Kind = kind;
  graph.Style() = settings.NewGraphStyle;
  CopyKindDefaults(graph, settings);
  return graph;
}

// A table whose rows are all used.
inline TGraphRecord MakeFullTable(const TDocPropsRecord& settings) {
  TGraphRecord table = MakeGraph(gkTable, settings);
  for (int row = 0; row < TablePointCount; ++row) {
    table.TablePoints[static_cast<std::size_t>(row)].X = row * 0.01L - 10;
    table.TablePoints[static_cast<std::size_t>(row)].Y = std::sin(static_cast<Extended>(row)) / 3;
  }
  table.TableOptions = TableSmoothedBit | (2 << TableQualityShift) | 1;
  return table;
}

// A document with settings off the defaults, one graph of every kind with its own style and
// settings, a 2000-row table, and two labels (one of several lines, with non-Latin text).
inline TDocumentData MakeSampleDocument() {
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

  document.Graphs.push_back(MakeFullTable(s));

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

inline bool SameLabels(const TAnnotationRecord& a, const TAnnotationRecord& b) {
  return a.Text == b.Text && a.Font == b.Font && a.BackgroundColor == b.BackgroundColor &&
         a.Transparent == b.Transparent && SameExtendedBits(a.X, b.X) && SameExtendedBits(a.Y, b.Y);
}

// Settings, every graph and every label of two documents are the same.
inline void ExpectSameDocuments(const TDocumentData& expected, const TDocumentData& actual) {
  EXPECT_TRUE(SameDocProps(expected.Settings, actual.Settings));
  ASSERT_EQ(expected.Graphs.size(), actual.Graphs.size());
  for (std::size_t i = 0; i < expected.Graphs.size(); ++i)
    EXPECT_TRUE(SameGraphRecords(expected.Graphs[i], actual.Graphs[i])) << "graph " << i;
  ASSERT_EQ(expected.Labels.size(), actual.Labels.size());
  for (std::size_t i = 0; i < expected.Labels.size(); ++i)
    EXPECT_TRUE(SameLabels(expected.Labels[i], actual.Labels[i])) << "label " << i;
}

}  // namespace curvella::test
