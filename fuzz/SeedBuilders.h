// Builders of the fuzz seeds: a document with one graph of every kind, labels and a table, and files
// of the earlier fixed-record format written byte by byte from their layout.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/BinaryIO.h"
#include "document/DocFile.h"
#include "document/OldFormat.h"
#include "document/Records.h"

namespace curvella::fuzz {

// ---- documents of the current format ----

inline TGraphRecord SeedGraph(std::int32_t kind, const TDocPropsRecord& settings) {
  TGraphRecord graph;
  graph.Kind = kind;
  graph.Style() = settings.NewGraphStyle;
  CopyKindDefaults(graph, settings);
  return graph;
}

// A table graph whose first `rows` rows are used.
inline TGraphRecord SeedTable(const TDocPropsRecord& settings, int rows) {
  TGraphRecord table = SeedGraph(gkTable, settings);
  for (int row = 0; row < rows && row < TablePointCount; ++row) {
    TTablePoint& point = table.TablePoints[static_cast<std::size_t>(row)];
    point.X = row * 0.01L - 10;
    point.Y = std::sin(static_cast<Extended>(row)) / 3;
  }
  table.TableOptions = TableSmoothedBit | (2 << TableQualityShift) | 1;
  return table;
}

// Settings off their defaults, one graph of every kind in the order of the kinds (the table with a
// few rows) and two labels, one of several lines with non-Latin text.
inline TDocumentData SeedDocument() {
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
  s.LegendShown = 1;

  TGraphRecord y = SeedGraph(gkYFromX, s);
  y.YFromX.Formula = "sin(x)/x";
  y.Comment = "sinc";
  y.YFromX.UseDocDefaults = 0;
  y.YFromX.WholeView = 0;
  y.YFromX.From = -3.25L;
  y.YFromX.To = 1E99L;
  y.LineWidth = 5;
  document.Graphs.push_back(y);

  TGraphRecord x = SeedGraph(gkXFromY, s);
  x.XFromY.Formula = "y^2-1";
  x.PointsVisible = 1;
  document.Graphs.push_back(x);

  TGraphRecord polar = SeedGraph(gkPolar, s);
  polar.Polar.Formula = "cos(3*a)";
  document.Graphs.push_back(polar);

  TGraphRecord param = SeedGraph(gkParam, s);
  param.Param.FormulaX = "cos(t)^3";
  param.Param.FormulaY = "sin(t)^3";
  document.Graphs.push_back(param);

  TGraphRecord equation = SeedGraph(gkEquation, s);
  equation.Equation.Formula = "x^2+y^2-4";
  equation.Equation.Relation = 1;
  document.Graphs.push_back(equation);

  TGraphRecord field = SeedGraph(gkDifField, s);
  field.DifField.Formula = "x-y";
  field.Visible = 0;
  document.Graphs.push_back(field);

  document.Graphs.push_back(SeedTable(s, 4));

  TAnnotationRecord note;
  note.Text = "Maximum\r\nи минимум";
  note.Font = MakeFontRecord("Times New Roman", 14, 0x123456, fsBold | fsItalic);
  note.Transparent = 0;
  note.X = 0.25L;
  note.Y = 0.75L;
  document.Labels.push_back(note);
  TAnnotationRecord empty;
  empty.Font = MakeFontRecord("MS Sans Serif", 8);
  empty.X = -0.5L;
  empty.Y = 1.5L;
  document.Labels.push_back(empty);
  return document;
}

// ---- files of the earlier format ----

// One zero-filled record, written by offset.
class TSeedRecord {
 public:
  TSeedRecord() : FBytes(OldRecordSize, '\0') {}
  explicit TSeedRecord(int kind) : TSeedRecord() { U8(0, static_cast<std::uint8_t>(kind)); }

  TSeedRecord& U8(std::size_t offset, std::uint8_t value) {
    FBytes.at(offset) = static_cast<char>(value);
    return *this;
  }
  TSeedRecord& Int32(std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
      U8(offset + i, static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  TSeedRecord& Single(std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Int32(offset, static_cast<std::int32_t>(bits));
  }
  TSeedRecord& Ext(std::size_t offset, Extended value) {
    const TExtendedBytes bytes = EncodeExtended(value);
    for (std::size_t i = 0; i < bytes.size(); ++i) U8(offset + i, bytes[i]);
    return *this;
  }
  // A length byte, then the characters.
  TSeedRecord& Text(std::size_t offset, std::string_view text) {
    U8(offset, static_cast<std::uint8_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) U8(offset + 1 + i, static_cast<std::uint8_t>(text[i]));
    return *this;
  }
  // An old font: colour, size, name (length byte and 32 characters), style.
  TSeedRecord& Font(std::size_t offset, std::int32_t color, std::int32_t size, std::string_view name) {
    return Int32(offset, color).Int32(offset + 4, size).Text(offset + 8, name);
  }
  // The 100 points of a table record from offset 24; the unused ones hold +infinity.
  TSeedRecord& Points(const std::vector<std::pair<Extended, Extended>>& points) {
    for (std::size_t i = 0; i < 100; ++i) {
      const bool used = i < points.size();
      Ext(24 + i * 20, used ? points[i].first : EmptyCell);
      Ext(34 + i * 20, used ? points[i].second : EmptyCell);
    }
    return *this;
  }

  const std::string& Bytes() const { return FBytes; }

 private:
  std::string FBytes;
};

// A settings record that passes the reader's validation: ordered ranges, nonzero steps, scale
// coefficients and log bases in range, positive font sizes and the new-graph defaults in range.
inline TSeedRecord SeedOldSettings() {
  TSeedRecord r;
  r.Ext(0, -5).Ext(10, -4).Ext(20, 6).Ext(30, 3);                    // MinX, MinY, MaxX, MaxY
  r.Ext(40, 2).Ext(50, 0.5L).Ext(60, 2).Ext(70, 3).U8(91, 1);        // coefficients, log bases, log Y
  r.Int32(80, 400).Int32(84, 150);                                   // steps, gap
  r.U8(92, 1).Ext(94, 2).Ext(104, 0.5L).U8(114, 7).U8(116, 14);      // grid and background
  r.U8(128, 1).Ext(130, 1.5L).U8(148, 1).Ext(150, 0.125L);           // circles and rays
  r.U8(168, 1).Text(174, "X axis").Font(432, 0x112233, 9, "Arial");  // X axis
  r.U8(480, 1).Text(486, "Y axis").Font(744, 0x445566, 11, "Courier New");
  r.U8(792, 1).Ext(794, 0.25L).Ext(814, 5);  // ticks
  r.U8(832, 1).Ext(836, 0.5L).Text(846, "cm").Font(1104, 0x10, 7, "Tahoma");
  r.Ext(1152, 10).Text(1162, "kg").Font(1420, 0xFF, 12, "Verdana");
  // Defaults of new graphs: ranges, steps, gaps, grid sizes.
  for (std::size_t from : {1470, 1502, 1534, 1566, 1602, 1622, 1658, 1710, 1730})
    r.Ext(from, -2).Ext(from + 10, 2);
  for (std::size_t steps : {1492, 1524, 1556, 1588, 1700}) r.Int32(steps, 300);
  for (std::size_t gap : {1496, 1528, 1560, 1592, 1652, 1704}) r.Int32(gap, 120);
  r.Int32(1644, 20).Int32(1648, 30).Int32(1752, 12).Int32(1756, 13).Int32(1760, 20);
  // Style of new graphs.
  r.U8(1764, 1).U8(1765, 1).U8(1767, 12).U8(1768, 5).Int32(1772, 2 * 16 + 3).Int32(1776, 9);
  return r;
}

// A graph record of a kind (0 to 6) with its style: colour index, point style and packed line style.
inline TSeedRecord SeedOldGraph(int kind) {
  TSeedRecord r(kind);
  r.U8(4, 1).U8(5, 1).U8(7, 10).U8(8, 2).Int32(12, 1 * 16 + 4).Int32(16, 5).U8(20, 3);
  return r;
}

// A label stream: the 2-byte count, then per label its text, a zero, the 2-byte size of its
// properties (54) and the properties: old font, background colour index, transparency, X and Y.
inline std::string SeedOldLabelStream(const std::vector<std::string>& texts) {
  std::string stream;
  stream += static_cast<char>(texts.size() & 0xFF);
  stream += static_cast<char>((texts.size() >> 8) & 0xFF);
  for (const std::string& text : texts) {
    stream += text;
    stream += '\0';
    stream += static_cast<char>(54);
    stream += '\0';
    TSeedRecord props;
    props.Font(0, 0, 8, "MS Sans Serif").U8(44, 15).Single(46, 0.5f).Single(50, 0.5f);
    stream += props.Bytes().substr(0, 54);
  }
  return stream;
}

// The label records that hold a stream, from byte 1 of each.
inline std::vector<TSeedRecord> SeedOldLabelRecords(const std::string& stream) {
  std::vector<TSeedRecord> records;
  for (std::size_t start = 0; start < stream.size(); start += OldRecordSize - 1) {
    TSeedRecord& record = records.emplace_back(OldLabelData);
    const std::string chunk = stream.substr(start, OldRecordSize - 1);
    for (std::size_t i = 0; i < chunk.size(); ++i) record.U8(1 + i, static_cast<std::uint8_t>(chunk[i]));
  }
  return records;
}

inline std::string SeedOldFile(const std::vector<TSeedRecord>& records) {
  std::string file;
  for (const TSeedRecord& record : records) file += record.Bytes();
  return file;
}

}  // namespace curvella::fuzz
